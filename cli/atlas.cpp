// tarvic-cli atlas / countries: the atlas look-up and the country list without a screen.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "astro/calendar.h"
#include "base/file_io.h"
#include "cli/command_line.h"
#include "cli/commands.h"
#include "cli/installation.h"
#include "cli/json.h"
#include "cli/parse.h"
#include "cli/text.h"
#include "document/zone_derivation.h"
#include "places/laender.h"
#include "places/terrava.h"
#include "places/zonen.h"

namespace cli {
namespace {

// The country list is a few kilobytes; nothing larger is read.
constexpr std::size_t kMaxCountryList = 4u << 20;

// Messages go to standard error (or into the JSON answer); the place choice is not asked,
// every hit is listed.
class cli_ui : public places::atlas_ui {
 public:
  // With quiet set, as in JSON mode, messages are only collected in meldungen and later emitted
  // inside the JSON answer, keeping stdout pure JSON.
  explicit cli_ui(bool quiet) : quiet_(quiet) {}
  void meldung(const std::string& text) override {
    meldungen.push_back(text);
    if (!quiet_) std::fprintf(stderr, "%s\n", text.c_str());
  }
  // Answers any place choice with the first hit, without asking.
  std::optional<std::size_t> ort_waehlen(const std::vector<places::ort_treffer>&) override {
    return 0;
  }
  std::vector<std::string> meldungen;

 private:
  bool quiet_;
};

// Packed h.mmss as [-]HH:MM:SS.
std::string hms(double packed) {
  // Packed h.mmss: hours in the integer part, minutes in the first two decimals, seconds in the
  // next two. For 1.3045: h=1, f=30.45, m=30, s=lround(45.01-0.01)=45, giving "+01:30:45". The
  // +0.0001 and -0.01 nudge against binary error such as 0.4499999. A rounded 60 seconds or 60
  // minutes carries upward.
  const double a = std::fabs(packed);
  int h = static_cast<int>(a);
  const double f = (a - h) * 100.0;
  int m = static_cast<int>(f);
  int s = static_cast<int>(std::lround((f - m + 0.0001) * 100.0 - 0.01));
  if (s >= 60) {
    s -= 60;
    ++m;
  }
  if (m >= 60) {
    m -= 60;
    ++h;
  }
  char b[64];
  std::snprintf(b, sizeof b, "%s%02d:%02d:%02d", packed < 0 ? "-" : "+", h, m, s);
  return b;
}

struct AtlasOptions {
  std::string land, ort, datum, zeit_text, root;
  bool json = false;
};

// Returns 2 for an unreadable date or time, 1 when there is no hit, 0 otherwise.
int atlas(AtlasOptions o) {
  places::atlas_einstellungen cfg;
  std::string& land = o.land;
  std::string& ort = o.ort;
  const std::string& datum = o.datum;
  const std::string& zeit_text = o.zeit_text;
  const bool json = o.json;
  land = argument_text(land);
  ort = argument_text(ort);
  const bool have_root = !o.root.empty();
  cfg.wurzel = o.root;
  // An empty --root falls back to the installed atlas folder.
  if (!have_root) cfg.wurzel = installed_folders().atlas.string();
  // Without --time the diff is taken at noon, kept in packed HH.MM form like parse_clock_time's
  // result.
  double zeit = 12.0;
  // An empty date is accepted; only a given one must parse.
  if (!datum.empty() && !parse_day_month_year(datum)) {
    std::fprintf(stderr, "atlas: Datum '%s' ist kein Kalenderdatum der Form TT.MM.JJJJ\n",
                 valid_utf8(datum).c_str());
    return 2;
  }
  if (!zeit_text.empty()) {
    const auto t = parse_clock_time(zeit_text);
    if (!t) {
      std::fprintf(stderr, "atlas: Zeit '%s' nicht in der Form HH.MM (00.00 bis 23.59)\n",
                   valid_utf8(zeit_text).c_str());
      return 2;
    }
    zeit = *t;
  }
  cli_ui ui(json);

  // The steps of the look-up up to the place choice; every hit is shown instead.
  auto trim = [](std::string s) {
    // An all-blank string is emptied by the first erase; find_last_not_of then returns npos, and
    // npos + 1 wraps to 0, so the second erase is harmless.
    s.erase(0, s.find_first_not_of(" \t"));
    s.erase(s.find_last_not_of(" \t") + 1);
    return s;
  };
  ort = trim(ort);
  land = trim(land);
  // Only ASCII letters are upper-cased in the country code.
  for (char& c : land) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  std::vector<places::ort_treffer> treffer;
  std::vector<std::optional<double>> diffs;
  std::vector<std::vector<std::string>> herleitungen;  // how each hit's zone came about
  places::terrava_suche suche(cfg, ui);
  // Each failed step records exactly one message and leaves treffer empty, so the command ends
  // with status 1.
  if (ort.empty() || land.empty()) {
    ui.meldung(places::meldung::kOhneOrt);
  } else if (!suche.land_setzen(land)) {
    ui.meldung(places::meldung::kKeinLand);
  } else if (!suche.bibliothek_laden()) {
    ui.meldung(places::meldung::kKeineBibliothek);
  } else {
    treffer = suche.orte_lesen(places::suchschluessel(ort));
    if (treffer.empty()) ui.meldung(places::meldung::kKeinOrt);
    // One diff per hit, aligned by index, computed even when the date is empty.
    for (const auto& t : treffer) diffs.push_back(suche.zeit_diff(t, datum, zeit));
    // Zone derivations are built only for a parsable date; otherwise herleitungen stays empty,
    // which is why the output loops check i < herleitungen.size().
    if (const auto tag = parse_day_month_year(datum)) {
      const auto ortszeit =
          document::seconds_of(tag->day, tag->month, tag->year,
                               std::llround(astro::decimal_from_packed(zeit) * 3600.0), true);
      for (std::size_t i = 0; i < treffer.size(); ++i) {
        const auto& t = treffer[i];
        std::vector<std::string> zeilen;
        const auto v = places::zonen_verlauf_lesen(suche, land, t);
        // A hit without a readable zone history still pushes an empty line list, keeping
        // herleitungen aligned with treffer.
        if (const auto h = v ? document::zone_history(*v) : std::nullopt) {
          const document::LocalReading r = document::read_local(*h, ortszeit);
          // Of two readings the one the look-up took.
          const document::ZoneStep& schritt =
              r.unique != nullptr                                                ? *r.unique
              : diffs[i] && document::same_zone(*diffs[i], r.earlier->zeit_diff) ? *r.earlier
                                                                                 : *r.later;
          zeilen = document::derivation_lines(*h, schritt);
          char zt[16];
          // Rebuilds HH:MM from packed time: 14.30 gives "14:30".
          std::snprintf(zt, sizeof zt, "%02d:%02d", static_cast<int>(zeit),
                        static_cast<int>(std::lround((zeit - std::trunc(zeit)) * 100.0)));
          const std::string w = document::local_reading_warning(r, datum, zt);
          if (!w.empty()) zeilen.push_back(w);
        }
        herleitungen.push_back(std::move(zeilen));
      }
    }
  }

  if (json) {
    Json out = {{"land", json_string(land)}, {"ort", json_string(ort)}};
    if (!datum.empty()) {
      char zt[16];
      // Packed time with two decimals and zero padding: 9.3 gives "09.30".
      std::snprintf(zt, sizeof zt, "%05.2f", zeit);
      out["datum"] = json_string(datum);
      out["zeit"] = json_string(zt);
    }
    Json& hits = out["treffer"] = Json::array();
    for (std::size_t i = 0; i < treffer.size(); ++i) {
      const auto& t = treffer[i];
      Json hit = {{"name", json_string(t.name)},
                  {"zonen_ref", json_string(t.zonen_ref)},
                  {"laenge_text", json_string(t.laenge)},
                  {"breite_text", json_string(t.breite)},
                  {"laenge", json_number(places::koordinate_lesen(t.laenge, true), 2)},
                  {"breite", json_number(places::koordinate_lesen(t.breite, false), 2)},
                  {"genau", t.genau}};
      if (!datum.empty()) {
        // Null where the look-up found no diff for that hit.
        hit["zeit_diff"] = diffs[i] ? json_number(*diffs[i], 6) : Json(nullptr);
        hit["zeit_diff_hms"] = diffs[i] ? json_string(hms(*diffs[i])) : Json(nullptr);
        Json& zeilen = hit["zone_derivation"] = Json::array();
        if (i < herleitungen.size())
          for (const std::string& z : herleitungen[i]) zeilen.push_back(json_string(z));
      }
      hits.push_back(std::move(hit));
    }
    // The hit the input sheet takes without asking; null where it shows the choice.
    const auto eindeutig = places::eindeutiger_treffer(treffer);
    // Index of the hit taken without asking, or null.
    out["eindeutig"] = eindeutig ? Json(*eindeutig) : Json(nullptr);
    Json& messages = out["meldungen"] = Json::array();
    for (const std::string& m : ui.meldungen) messages.push_back(json_string(m));
    std::fputs((json_text(out) + "\n").c_str(), stdout);
  } else {
    if (!treffer.empty()) std::printf("%zu Ort(e) gefunden\n", treffer.size());
    // What the input sheet would do: take the one hit of that very name, or ask.
    const bool genau = std::any_of(treffer.begin(), treffer.end(),
                                   [](const places::ort_treffer& t) { return t.genau; });
    // With several hits and none unique, the wording depends on whether any hit matches the name
    // exactly.
    if (!treffer.empty() && !places::eindeutiger_treffer(treffer)) {
      std::printf(genau ? "Mehrere Orte: einer ist zu wählen\n"
                        : "Kein Ort heißt genau so: einer der Orte ist zu wählen\n");
    }
    for (std::size_t i = 0; i < treffer.size(); ++i) {
      const auto& t = treffer[i];
      std::printf("%s\t%s\t%s\tZone %s%s", t.name.c_str(), t.laenge.c_str(), t.breite.c_str(),
                  t.zonen_ref.c_str(), t.genau ? "\tgenau" : "");
      if (!datum.empty()) {
        if (diffs[i]) {
          std::printf("\tZeit-Diff %s (%.4f)", hms(*diffs[i]).c_str(), *diffs[i]);
        } else {
          std::printf("\tZeit-Diff unbekannt");
        }
      }
      std::printf("\n");
      if (i < herleitungen.size())
        for (const std::string& z : herleitungen[i]) std::printf("\t%s\n", z.c_str());
    }
  }
  // The status is 1 without hits in JSON mode too, even though an answer was printed.
  return treffer.empty() ? 1 : 0;
}

struct CountriesOptions {
  std::string list, root;
  bool json = false;
  bool all = false;
};

int countries(CountriesOptions o) {
  std::string& list = o.list;
  std::string& root = o.root;
  const bool json = o.json;
  const bool all = o.all;
  if (list.empty()) list = installed_folders().country_list.string();
  if (root.empty()) root = installed_folders().atlas.string();
  std::string error;
  // Reads at most kMaxCountryList bytes (4 << 20, i.e. 4194304); a missing or larger file leaves
  // bytes empty with a message in error.
  const auto bytes = base::read_input_file(list, kMaxCountryList, error);
  if (!bytes) {
    std::fprintf(stderr, "Länderliste nicht gefunden. Abbruch!\n%s\n", valid_utf8(error).c_str());
    return 1;
  }
  const auto laender = places::laender_lesen(*bytes);
  std::vector<places::land_region> baum;
  if (all) {
    // Every line of the list, in file order, whether or not its directory exists.
    for (const auto& l : laender) baum.push_back({l.region, {l}});
  } else {
    // Otherwise countries are grouped into regions and kept only when their folder exists under
    // the atlas root.
    baum = places::laender_baum(laender, places::atlas_wurzel(root));
  }
  // An empty answer would look like an empty atlas; it is a wrong list or atlas folder.
  if (laender.empty()) {
    std::fprintf(stderr, "countries: die Länderliste %s enthält kein Land\n",
                 valid_utf8(list).c_str());
    return 1;
  }
  if (baum.empty()) {
    std::fprintf(stderr, "countries: kein Land der Liste %s hat einen Ordner im Atlas %s\n",
                 valid_utf8(list).c_str(), valid_utf8(root).c_str());
    return 1;
  }
  if (json) {
    Json out = Json::array();
    for (const auto& r : baum) {
      for (const auto& l : r.laender) {
        out.push_back({{"code", json_string(l.code)},
                       {"name", json_string(l.name)},
                       {"region", json_string(l.region)}});
      }
    }
    std::fputs((json_text(out) + "\n").c_str(), stdout);
    return 0;
  }
  for (const auto& r : baum) {
    if (all) {
      std::printf("%s\t%s\t%s\n", r.laender[0].code.c_str(), r.laender[0].name.c_str(),
                  r.name.c_str());
      continue;
    }
    std::printf("%s\n", r.name.c_str());
    for (const auto& l : r.laender) std::printf("  %s\n", places::land_eintrag_text(l).c_str());
  }
  return 0;
}

}  // namespace

void add_atlas(CLI::App& app, int& status) {
  // Shared ownership keeps the options alive inside the callback after add_atlas returns; CLI11
  // writes parsed values into them before the callback runs.
  auto o = std::make_shared<AtlasOptions>();
  CLI::App* sub =
      add_command(app, "atlas", "Orte im Atlas (höchstens 80) mit Koordinaten, Zone und Zeit-Diff");
  sub->add_option("--country", o->land, "Länderkürzel")->type_name("LAND");
  sub->add_option("--place", o->ort, "Ortsname oder sein Anfang")->type_name("ORT");
  sub->add_option("--date", o->datum, "Datum der Zeit-Diff")->type_name("TT.MM.JJJJ");
  sub->add_option("--time", o->zeit_text, "Uhrzeit der Zeit-Diff")->type_name("HH.MM");
  sub->add_option("--root", o->root, "Wurzel des Atlas")->type_name("VERZ");
  sub->add_flag("--json", o->json, "als JSON");
  sub->callback([sub, o, &status] {
    // status is set by atlas only when no unknown arguments were given.
    if (no_unknown_arguments(*sub, "atlas", status)) status = atlas(*o);
  });
}

void add_countries(CLI::App& app, int& status) {
  // Same shared-options pattern as add_atlas, so parsed values outlive this function.
  auto o = std::make_shared<CountriesOptions>();
  CLI::App* sub = add_command(app, "countries", "die Länderliste des Atlas");
  sub->add_option("--list", o->list, "die Länderliste")->type_name("DATEI");
  sub->add_option("--root", o->root, "Wurzel des Atlas")->type_name("VERZ");
  sub->add_flag("--all", o->all, "jede Zeile der Liste, auch ohne Ordner im Atlas");
  sub->add_flag("--json", o->json, "als JSON");
  sub->callback([sub, o, &status] {
    if (no_unknown_arguments(*sub, "countries", status)) status = countries(*o);
  });
}

}  // namespace cli
