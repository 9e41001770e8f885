/*
 * Archives the program parameters. After loading, it checks three choice fields, each with 3
 * choices. It also provides the conversions the general-settings dialog uses to show and apply the
 * zone, paths and planet values.
 */
#include "settings/programm_para.h"

#include <cmath>

#include "base/stored_path.h"
#include "settings/settings_file.h"

namespace storage {
namespace {

// Valid values are 0 to anzahl-1.
bool waehlbar(std::int16_t v, int anzahl) {
  return v >= 0 && v < anzahl;
}

// Puts a choice back to its old value when it holds none of the choices.
bool zurueck_wenn_ungueltig(std::int16_t& feld, std::int16_t alt, int anzahl) {
  if (waehlbar(feld, anzahl)) return false;
  feld = alt;
  return true;
}

}  // namespace

void programm_para::fields(base::Archive& ar) {
  // This order is the byte layout of "pparam.ini".
  ar.io(haus_system, wort2, sonnenbogen, sek_aufenthaltsort, wort5, hs_orb, methode_taeger,
        erw_elemente, spannung_ac_mc, orb_rule, listen_hauswechsel, listen_zeichenwechsel, wort13,
        benutzer_name, text15, zeit_diff, hier_und_jetzt, auto_speichern, worte19_22, standort,
        ephem_pfad, atlas_pfad, verwendet, transit_langsam, sekundaer, element_werte, hausvorlauf);
}

void programm_para::serialize(base::Archive& ar) {
  auswahl_geprueft_archivieren(
      ar, *this, &programm_para::fields,
      [this](const programm_para& alt) {
        // `|=` does not short-circuit, so all three fields are checked and restored even after the
        // first one fails.
        bool ungueltig = zurueck_wenn_ungueltig(haus_system, alt.haus_system, 3);
        ungueltig |= zurueck_wenn_ungueltig(sonnenbogen, alt.sonnenbogen, 3);
        ungueltig |= zurueck_wenn_ungueltig(orb_rule, alt.orb_rule, 3);
        return ungueltig;
      },
      "Programm-Parameter");
}

chart::BodySwitches programm_para::body_switches() const {
  chart::BodySwitches s;
  for (std::size_t b = 0; b < s.used.size(); ++b) {
    // Any nonzero stored value counts as on.
    s.used[b] = verwendet[b] != 0;
    s.slow_transit[b] = transit_langsam[b] != 0;
  }
  for (std::size_t b = 0; b < s.secondary.size(); ++b) s.secondary[b] = sekundaer[b] != 0;
  return s;
}

zone_anzeige zone_zeigen(double zeit_diff) {
  // For example, -1.0 gives magnitude 1.0 with `west` false, that is east.
  return {std::fabs(zeit_diff), zeit_diff > 0.0};
}

double zone_uebernehmen(double betrag, bool west) {
  // This is the inverse of `zone_zeigen`: (1.0, false) gives back -1.0.
  return west ? betrag : -betrag;
}

std::string pfad_uebernehmen(std::string_view eingabe) {
  // Only space, tab, CR and LF are trimmed.
  const auto leer = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!eingabe.empty() && leer(eingabe.front())) eingabe.remove_prefix(1);
  while (!eingabe.empty() && leer(eingabe.back())) eingabe.remove_suffix(1);
  return base::with_end_separator(std::string(eingabe), '\\');
}

void planeten_werte_ergaenzen(programm_para& p) {
  // Order matters: bodies 16..22 are zeroed first, then 19 and 20 set to 10. The result is
  // 0,0,0,10,10,0,0 for 16..22.
  for (std::size_t b = 16; b <= 22; ++b) p.element_werte[b] = 0;
  p.element_werte[19] = 10;
  p.element_werte[20] = 10;
  for (std::size_t b = 16; b <= 24; ++b) p.hausvorlauf[b] = 0;
}

}  // namespace storage
