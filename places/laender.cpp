/*
 * Reads the fixed-column country list and builds the region tree from which a country is picked.
 * laender_lesen cuts each record into columns with spalte, then trims each field and converts it
 * from code page 850 with feld. laender_baum keeps only the countries whose directory exists below
 * the atlas root and groups them by region in the order first seen. It then sorts regions and
 * countries with vor. land_eintrag_text and land_code_aus_text build and take apart the item text,
 * so a one- to three-letter code comes back as written: "Deutschland   D" ends in "  D", which
 * gives "D".
 */
#include "places/laender.h"

#include <algorithm>

#include "places/oem.h"
#include "places/terrava.h"

namespace places {

namespace {

// A bounded line read: at most width bytes, ending after a line break.
std::string_view spalte(std::string_view datei, std::size_t& pos, std::size_t width) {
  // Reading stops after width bytes or just past a '\n', whichever comes first, and pos is left at
  // the start of the next column.
  const std::size_t start = pos;
  while (pos < datei.size() && pos - start < width) {
    if (datei[pos++] == '\n') break;
  }
  return datei.substr(start, pos - start);
}

std::string feld(std::string_view s) {
  std::size_t n = s.size();
  while (n > 0 && (s[n - 1] == ' ' || s[n - 1] == '\n' || s[n - 1] == '\r')) --n;
  return oem_to_utf8(s.substr(0, n));
}

// Sort key: case and the German accented letters folded.
std::string sortier_schluessel(const std::string& utf8) {
  return name_normieren(utf8_to_oem(utf8));
}

bool vor(const std::string& a, const std::string& b) {
  const std::string ka = sortier_schluessel(a);
  const std::string kb = sortier_schluessel(b);
  // The folded key decides first, so case and accents don't separate neighbours; equal keys fall
  // back to plain byte order, which keeps the order strict for std::sort.
  return ka != kb ? ka < kb : a < b;
}

}  // namespace

std::vector<land_eintrag> laender_lesen(std::string_view datei) {
  std::vector<land_eintrag> result;
  std::size_t pos = 0;
  while (pos < datei.size()) {
    land_eintrag e;
    e.code = feld(spalte(datei, pos, 5));
    e.name = feld(spalte(datei, pos, 59));
    e.region = feld(spalte(datei, pos, 27));
    spalte(datei, pos, 9);
    // Records with an empty code, such as blank lines, are dropped.
    if (!e.code.empty()) result.push_back(std::move(e));
  }
  return result;
}

std::vector<land_region> laender_baum(const std::vector<land_eintrag>& laender,
                                      const std::filesystem::path& wurzel) {
  std::vector<land_region> baum;
  for (const land_eintrag& land : laender) {
    const auto dir = finde_eintrag(wurzel, land.code);
    std::error_code ec;
    // The error_code overload doesn't throw: a missing, unreadable or non-directory entry just
    // leaves the country out.
    if (dir.empty() || !std::filesystem::is_directory(dir, ec)) continue;
    // Linear search by region name, so each region appears once and the std::sort below never
    // meets two equal names.
    auto it = std::find_if(baum.begin(), baum.end(),
                           [&](const land_region& r) { return r.name == land.region; });
    if (it == baum.end()) {
      baum.push_back({land.region, {}});
      it = baum.end() - 1;
    }
    it->laender.push_back(land);
  }
  std::sort(baum.begin(), baum.end(),
            [](const land_region& a, const land_region& b) { return vor(a.name, b.name); });
  for (land_region& r : baum) {
    // stable_sort keeps the list order for countries whose item texts compare equal.
    std::stable_sort(r.laender.begin(), r.laender.end(),
                     [](const land_eintrag& a, const land_eintrag& b) {
                       return vor(land_eintrag_text(a), land_eintrag_text(b));
                     });
  }
  return baum;
}

std::string land_eintrag_text(const land_eintrag& land) {
  return land.name + "   " + land.code;
}

std::string land_code_aus_text(std::string_view text) {
  std::string_view code = text.size() > 3 ? text.substr(text.size() - 3) : text;
  while (!code.empty() && code.front() == ' ') code.remove_prefix(1);
  return std::string(code);
}

}  // namespace places
