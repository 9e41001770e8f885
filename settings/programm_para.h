// The program parameters, kept in "pparam.ini".
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/archive.h"
#include "chart/horoskop.h"

namespace storage {

inline constexpr std::string_view kPparamDatei = "pparam.ini";

struct programm_para {
  std::int16_t haus_system = 0;  // 0 "Koch", 1 "Placidus", 2 "30 Grad"
  std::int16_t wort2 = 0;        // not edited by the dialog, kept as read
  std::int16_t sonnenbogen = 0;  // 0 "Naibod", 1 "1 Grad", 2 "Individuell"
  std::int16_t sek_aufenthaltsort = 0;
  std::int16_t wort5 = 0;
  double hs_orb = 1.0;  // half-sum orb, decimal degrees
  std::int16_t methode_taeger = 0;
  std::int16_t erw_elemente = 0;
  std::int16_t spannung_ac_mc = 0;
  std::int16_t orb_rule = 0;  // 0 larger orb, 1 mean (takes the larger), 2 smaller orb
  std::int16_t listen_hauswechsel = 0;
  std::int16_t listen_zeichenwechsel = 0;
  std::int16_t wort13 = 0;
  std::string benutzer_name;
  std::string text15;       // not edited by the dialog, kept as read
  double zeit_diff = -1.0;  // of the computer location: universal time minus clock time
  std::int16_t hier_und_jetzt = 0;
  std::int16_t auto_speichern = 0;
  std::array<std::int16_t, 4> worte19_22{};
  chart::geo_daten standort;
  std::string ephem_pfad = "..\\ephem";                    // with a trailing separator
  std::string atlas_pfad;                                  // "TR" root, with a trailing separator
  std::array<std::int16_t, 16> verwendet = filled<16>(1);  // "Verwendet?"
  std::array<std::int16_t, 16> transit_langsam = filled<16>(1);  // "Transit langs."
  std::array<std::int16_t, 25> sekundaer = filled<25>(1);        // "Sekundär"
  std::array<std::int16_t, 25> element_werte = filled<25>(1);    // `Element-Werte`
  std::array<std::int16_t, 25> hausvorlauf = filled<25>(1);      // `Hausvorlauf`, degrees

  // Values that select among fixed choices (house system, solar-arc key, orb rule) must hold
  // one of them; a file with another value is damaged and the field keeps its old value.
  void serialize(base::Archive& ar);
  friend bool operator==(const programm_para&, const programm_para&) = default;

  // The body switches that decide `selected_bodies` and the chart slots.
  chart::BodySwitches body_switches() const;

 private:
  template <std::size_t N>
  static constexpr std::array<std::int16_t, N> filled(std::int16_t v) {
    std::array<std::int16_t, N> a{};
    a.fill(v);
    return a;
  }
  void fields(base::Archive& ar);
};

// The conversions the dialog "Allgemeine Einstellungen" makes when it shows and applies.

// "Zone:" shows the magnitude, with "West" when the stored difference is positive.
struct zone_anzeige {
  double betrag = 0.0;
  bool west = false;
};
zone_anzeige zone_zeigen(double zeit_diff);
// Stored negated when "Ost" is chosen.
double zone_uebernehmen(double betrag, bool west);

// A path field on applying: trimmed, and a non-empty path gets a trailing separator (a
// backslash, or '/' when the path uses only forward slashes).
std::string pfad_uebernehmen(std::string_view eingabe);

// "Planeten Parameter" on applying: `Element-Werte` of bodies 16..22 become 0, those of
// 19 and 20 then 10; `Hausvorlauf` of bodies 16..24 becomes 0.
void planeten_werte_ergaenzen(programm_para& p);

}  // namespace storage
