// tarvic-cli atlas / countries: the atlas look-up and the country list without a screen.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "cli/json.h"
#include "places/laender.h"
#include "places/terrava.h"
#include "places/zonen.h"

namespace cli {
namespace {

namespace fs = std::filesystem;

// Messages go to standard error (or into the JSON answer); the place choice is not asked,
// every hit is listed.
class cli_ui : public places::atlas_ui {
 public:
  explicit cli_ui(bool quiet) : quiet_(quiet) {}
  void meldung(const std::string& text) override {
    meldungen.push_back(text);
    if (!quiet_) std::fprintf(stderr, "%s\n", text.c_str());
  }
  std::optional<std::size_t> ort_waehlen(const std::vector<places::ort_treffer>&) override {
    return 0;
  }
  std::vector<std::string> meldungen;

 private:
  bool quiet_;
};

// Packed h.mmss as [-]HH:MM:SS.
std::string hms(double packed) {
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

bool parse_time(std::string text, double& zeit) {
  for (char& c : text) {
    if (c == ':') c = '.';
  }
  int h = 0, m = 0;
  char extra = 0;
  const int n = std::sscanf(text.c_str(), "%d.%d%c", &h, &m, &extra);
  if (n < 1 || n > 2 || h < 0 || h > 23 || m < 0 || m > 59) return false;
  zeit = h + m / 100.0;
  return true;
}

bool parse_date(const std::string& text) {
  int d = 0, m = 0, y = 0;
  char extra = 0;
  return text.size() == 10 && std::sscanf(text.c_str(), "%2d.%2d.%4d%c", &d, &m, &y, &extra) == 3 &&
         d >= 1 && d <= 31 && m >= 1 && m <= 12;
}

}  // namespace

int cmd_atlas(const std::vector<std::string>& args) {
  places::atlas_einstellungen cfg;
  cfg.wurzel = "atlas";
  std::string land, ort, datum, zeit_text;
  bool json = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    const bool has_value = i + 1 < args.size();
    if (a == "--json") {
      json = true;
    } else if (a == "--country" && has_value) {
      land = args[++i];
    } else if (a == "--place" && has_value) {
      ort = args[++i];
    } else if (a == "--date" && has_value) {
      datum = args[++i];
    } else if (a == "--time" && has_value) {
      zeit_text = args[++i];
    } else if (a == "--root" && has_value) {
      cfg.wurzel = args[++i];
    } else {
      std::fprintf(stderr, "atlas: unbekanntes Argument '%s'\n", a.c_str());
      return 2;
    }
  }
  double zeit = 12.0;
  if (!datum.empty() && !parse_date(datum)) {
    std::fprintf(stderr, "atlas: Datum '%s' nicht in der Form TT.MM.JJJJ\n", datum.c_str());
    return 2;
  }
  if (!zeit_text.empty() && !parse_time(zeit_text, zeit)) {
    std::fprintf(stderr, "atlas: Zeit '%s' nicht in der Form HH.MM\n", zeit_text.c_str());
    return 2;
  }
  cli_ui ui(json);

  // The steps of the look-up up to the place choice; every hit is shown instead.
  auto trim = [](std::string s) {
    s.erase(0, s.find_first_not_of(" \t"));
    s.erase(s.find_last_not_of(" \t") + 1);
    return s;
  };
  ort = trim(ort);
  land = trim(land);
  for (char& c : land) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  std::vector<places::ort_treffer> treffer;
  std::vector<std::optional<double>> diffs;
  places::terrava_suche suche(cfg, ui);
  if (ort.empty() || land.empty()) {
    ui.meldung(places::meldung::kOhneOrt);
  } else if (!suche.land_setzen(land)) {
    ui.meldung(places::meldung::kKeinLand);
  } else if (!suche.bibliothek_laden()) {
    ui.meldung(places::meldung::kKeineBibliothek);
  } else {
    treffer = suche.orte_lesen(places::suchschluessel(ort));
    if (treffer.empty()) ui.meldung(places::meldung::kKeinOrt);
    for (const auto& t : treffer) diffs.push_back(suche.zeit_diff(t, datum, zeit));
  }

  if (json) {
    std::string out = "{\"land\":" + json_string(land) + ",\"ort\":" + json_string(ort);
    if (!datum.empty()) {
      char zt[16];
      std::snprintf(zt, sizeof zt, "%05.2f", zeit);
      out += ",\"datum\":" + json_string(datum) + ",\"zeit\":" + json_string(zt);
    }
    out += ",\"treffer\":[";
    for (std::size_t i = 0; i < treffer.size(); ++i) {
      const auto& t = treffer[i];
      out += i ? "," : "";
      out += "{\"name\":" + json_string(t.name) + ",\"zonen_ref\":" + json_string(t.zonen_ref) +
             ",\"laenge_text\":" + json_string(t.laenge) +
             ",\"breite_text\":" + json_string(t.breite) +
             ",\"laenge\":" + json_number(places::koordinate_lesen(t.laenge, true), 2) +
             ",\"breite\":" + json_number(places::koordinate_lesen(t.breite, false), 2);
      if (!datum.empty()) {
        out += ",\"zeit_diff\":" + (diffs[i] ? json_number(*diffs[i], 6) : std::string("null"));
        out +=
            ",\"zeit_diff_hms\":" + (diffs[i] ? json_string(hms(*diffs[i])) : std::string("null"));
      }
      out += "}";
    }
    out += "],\"meldungen\":[";
    for (std::size_t i = 0; i < ui.meldungen.size(); ++i) {
      out += (i ? "," : "") + json_string(ui.meldungen[i]);
    }
    out += "]}\n";
    std::fputs(out.c_str(), stdout);
  } else {
    if (!treffer.empty()) std::printf("%zu Ort(e) gefunden\n", treffer.size());
    for (std::size_t i = 0; i < treffer.size(); ++i) {
      const auto& t = treffer[i];
      std::printf("%s\t%s\t%s\tZone %s", t.name.c_str(), t.laenge.c_str(), t.breite.c_str(),
                  t.zonen_ref.c_str());
      if (!datum.empty()) {
        if (diffs[i]) {
          std::printf("\tZeit-Diff %s (%.4f)", hms(*diffs[i]).c_str(), *diffs[i]);
        } else {
          std::printf("\tZeit-Diff unbekannt");
        }
      }
      std::printf("\n");
    }
  }
  return treffer.empty() ? 1 : 0;
}

int cmd_countries(const std::vector<std::string>& args) {
  std::string list = "LandList98.txt";
  std::string root = "atlas";
  bool json = false;
  bool all = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--json") {
      json = true;
    } else if (args[i] == "--all") {
      all = true;
    } else if (args[i] == "--list" && i + 1 < args.size()) {
      list = args[++i];
    } else if (args[i] == "--root" && i + 1 < args.size()) {
      root = args[++i];
    } else {
      std::fprintf(stderr, "countries: unbekanntes Argument '%s'\n", args[i].c_str());
      return 2;
    }
  }
  std::ifstream f(list, std::ios::binary);
  if (!f) {
    std::fputs("Länderliste nicht gefunden. Abbruch!\n", stderr);
    return 1;
  }
  const std::string bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  const auto laender = places::laender_lesen(bytes);
  std::vector<places::land_region> baum;
  if (all) {
    // Every line of the list, in file order, whether or not its directory exists.
    for (const auto& l : laender) baum.push_back({l.region, {l}});
  } else {
    baum = places::laender_baum(laender, places::atlas_wurzel(root));
  }
  if (json) {
    std::string out = "[";
    bool first = true;
    for (const auto& r : baum) {
      for (const auto& l : r.laender) {
        out += first ? "" : ",";
        first = false;
        out += "{\"code\":" + json_string(l.code) + ",\"name\":" + json_string(l.name) +
               ",\"region\":" + json_string(l.region) + "}";
      }
    }
    std::fputs((out + "]\n").c_str(), stdout);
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

}  // namespace cli
