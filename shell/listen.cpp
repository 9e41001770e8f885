/*
 * Computes the period lists with the program's settings, and reads and writes the list values of
 * the user profile in QSettings under the profile section. liste_berechnen copies the period
 * fields of the settings into the ListContent and builds a CalcContext from the program
 * parameters. It then takes one of two paths: the transit search over the daily position cache in
 * the program folder, or one of three progression lists. Each failure leaves nullopt with a German
 * message in `fehler`.
 */
#include "shell/listen.h"

#include "analysis/transit_cache.h"
#include "base/stored_path.h"
#include "chart/calc.h"
#include "document/period_lists.h"
#include "shell/anwendung.h"
#include "views/qt_text.h"

namespace shell {
namespace {

// A profile key is "section/key", the form QSettings uses for a key inside a group.
QString profil_schluessel(std::string_view key) {
  return QStringLiteral("%1/%2").arg(views::to_qstring(document::kProfileSection),
                                     views::to_qstring(key));
}

// A missing or non-numeric value gives nullopt rather than 0, so ListProfile can tell "not stored"
// apart from a stored zero.
std::optional<int> zahl(QSettings& profil, std::string_view key) {
  bool ok = false;
  const int v = profil.value(profil_schluessel(key)).toInt(&ok);
  if (!ok) return std::nullopt;
  return v;
}

}  // namespace

document::ListProfile listen_profil(QSettings& profil) {
  return {zahl(profil, document::kListAspekte), zahl(profil, document::kTransitDarstellung),
          zahl(profil, document::kProgressionsDarstellung)};
}

void listen_profil_schreiben(QSettings& profil, const analysis::ListSettings& s) {
  for (const auto& [key, value] : document::list_profile_values(s))
    profil.setValue(profil_schluessel(key), value);
}

std::optional<views::ListContent> liste_berechnen(Anwendung& app, const chart::horoskop& radix,
                                                  const analysis::ListSettings& s,
                                                  std::string& fehler, bool vorschau) {
  using namespace analysis;
  // Both paths need the ephemerides, so nothing is computed without them.
  if (!app.ephemeris) {
    fehler = "Die Ephemeriden sind nicht geladen.";
    return std::nullopt;
  }
  views::ListContent c;
  c.kind = s.kind;
  c.start_month = s.start_month;
  c.start_year = s.start_year;
  c.months = s.months;
  c.first_year = s.progression_start_year;
  c.years = s.years;
  // Any nonzero Gregorianisch counts as the Gregorian calendar; the transit cache is given the
  // same flag.
  c.gregorian = radix.daten.Gregorianisch != 0;
  const storage::programm_para& para = app.programm;
  chart::CalcContext ctx(*app.ephemeris, para.body_switches());
  document::apply_list_parameters(ctx, para);
  c.headings = list_headings(list_heading_input(radix, s, ctx.solar_arc));
  if (s.kind == list_kind::Transit) {
    c.display = s.transit_display;
    EphemerisPositions positions(*app.ephemeris);
    TransitCache cache(transit_cache_folder(base::path_from_stored(kProgrammVerzeichnis)),
                       positions, c.gregorian);
    TransitSetup setup;
    setup.switches = ctx.switches;
    setup.aspect_mask = s.aspect_mask;
    setup.display = c.display;
    setup.preview = vorschau;
    // transit_list fills c.transits, or writes its own message into `fehler` and returns false.
    if (!transit_list(cache, radix, s, setup, true, c.transits, fehler)) return std::nullopt;
    return c;
  }
  c.display = s.progression_display;
  ProgressionSetup setup;
  setup.display = c.display;
  setup.house_changes = para.listen_hauswechsel != 0;
  setup.sign_changes = para.listen_zeichenwechsel != 0;
  // Any kind that is neither Transit, Sonnenbogen nor Sekundaer ends in alterspunkt_liste, which
  // receives the kind itself.
  if (s.kind == list_kind::Sonnenbogen) {
    c.progressions =
        sonnenbogen_liste(radix, s.progression_start_year, s.years, s.aspect_mask, setup, ctx);
  } else if (s.kind == list_kind::Sekundaer) {
    // Only the secondary progression reports a failure; the other lists are taken as they come
    // back.
    bool failed = false;
    c.progressions = sekundaer_liste(radix, s.progression_start_year, s.years, s.aspect_mask, setup,
                                     ctx, failed);
    if (failed) {
      fehler = "Die sekundär progressierten Horoskope ließen sich nicht berechnen.";
      return std::nullopt;
    }
  } else {
    // In time order, grouped by quadrant.
    c.progressions = alterspunkt_liste(radix, s.kind, s.aspect_mask, ctx);
  }
  return c;
}

}  // namespace shell
