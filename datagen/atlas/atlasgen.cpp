// Builds the installed atlas: country directories with packed place and zone files, and the
// country list "LandList98.txt".
//
//   tarvic-atlasgen --cities cities500.txt --countries countries.tsv --codes kennzeichen.tsv
//                   --zoneinfo /usr/share/zoneinfo --out ATLAS_DIR --list LandList98.txt
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "datagen/atlas/lzhuf_encoder.h"
#include "datagen/atlas/tzif.h"
#include "places/oem.h"
#include "places/terrava.h"

namespace fs = std::filesystem;

namespace {

// A country whose places take more than this many bytes unpacked gets one file per initial.
constexpr std::size_t kSplitBytes = 64 * 1024;
constexpr int kLastYear = 2037;

struct place {
  std::string oem_name;
  std::string zone;
  double lat = 0, lon = 0;
  long long population = 0;
};

struct country {
  std::string iso2, iso3, name, continent, code;
  std::vector<place> places;
};

struct stats {
  std::size_t places = 0, ascii_fallback = 0, unrepresentable = 0, cut = 0, skipped = 0;
  std::size_t files = 0, raw_bytes = 0, packed_bytes = 0, zone_files = 0;
  int reordered = 0;
};

std::vector<std::string> split(const std::string& line, char sep) {
  std::vector<std::string> f;
  std::size_t start = 0;
  for (;;) {
    const auto p = line.find(sep, start);
    f.push_back(line.substr(start, p == std::string::npos ? std::string::npos : p - start));
    if (p == std::string::npos) return f;
    start = p + 1;
  }
}

[[noreturn]] void fail(const std::string& msg) {
  std::fprintf(stderr, "tarvic-atlasgen: %s\n", msg.c_str());
  std::exit(1);
}

bool valid_code(const std::string& c) {
  return !c.empty() && c.size() <= 3 &&
         std::all_of(c.begin(), c.end(), [](char ch) { return ch >= 'A' && ch <= 'Z'; });
}

// d.mm text: integer degrees, hemisphere letter, integer minutes (rounded to the minute).
std::string coordinate(double value, char positive, char negative) {
  long minutes = std::lround(std::fabs(value) * 60.0);
  char b[48];
  std::snprintf(b, sizeof b, "%ld%c%ld", minutes / 60,
                value < 0 && minutes > 0 ? negative : positive, minutes % 60);
  return b;
}

std::string field(const std::string& text, std::size_t room) {
  std::string f(1, static_cast<char>(text.size()));
  f += text;
  f.resize(room + 1, '\0');
  return f;
}

std::size_t write_packed(const fs::path& p, const std::string& content, stats& st) {
  const auto packed = atlasgen::lzhuf_encode(
      std::span(reinterpret_cast<const unsigned char*>(content.data()), content.size()));
  std::ofstream f(p, std::ios::binary);
  f.write(reinterpret_cast<const char*>(packed.data()),
          static_cast<std::streamsize>(packed.size()));
  if (!f) fail("cannot write " + p.string());
  ++st.files;
  st.raw_bytes += content.size();
  st.packed_bytes += packed.size();
  return packed.size();
}

// Last resort for a name without an ASCII form: letters of Latin Extended-A lose their
// accents, typographic quotes become plain ones, anything else '?'.
std::string fold_to_oem(const std::string& utf8, bool& ok) {
  static const char kLatinA[] =
      "AaAaAaCcCcCcCcDdDdEeEeEeEeEeGgGgGgGgHhHhIiIiIiIiIiJjJjKkkLlLlLlLlLlNnNnNnnNnOoOoOoOoRrRrRrSs"
      "SsSsSs"
      "TtTtTtUuUuUuUuUuUuWwYyYZzZzZzs";
  ok = true;
  std::string out;
  for (std::size_t pos = 0; pos < utf8.size();) {
    const auto b0 = static_cast<unsigned char>(utf8[pos]);
    const std::size_t len = b0 < 0x80 ? 1 : (b0 >> 5) == 6 ? 2 : (b0 >> 4) == 14 ? 3 : 4;
    const std::string ch = utf8.substr(pos, len);
    pos += len;
    bool one = true;
    const std::string oem = places::utf8_to_oem(ch, &one);
    if (one) {
      out += oem;
      continue;
    }
    char32_t cp = len == 2 ? (b0 & 0x1Fu) << 6 | (static_cast<unsigned char>(ch[1]) & 0x3Fu)
                  : len == 3
                      ? (b0 & 0x0Fu) << 12 | (static_cast<unsigned char>(ch[1]) & 0x3Fu) << 6 |
                            (static_cast<unsigned char>(ch[2]) & 0x3Fu)
                      : 0;
    if (cp >= 0x100 && cp < 0x100 + sizeof kLatinA - 1) {
      out += kLatinA[cp - 0x100];
    } else if (cp == 0x2018 || cp == 0x2019 || cp == 0x201A || cp == 0x02BB || cp == 0x02BC) {
      out += '\'';
    } else if (cp == 0x201C || cp == 0x201D || cp == 0x201E) {
      out += '"';
    } else {
      out += '?';
      ok = false;
    }
  }
  return out;
}

std::string fixed(std::string s, std::size_t width) {
  if (s.size() > width) s.resize(width);
  s.resize(width, ' ');
  return s;
}

}  // namespace

int main(int argc, char** argv) {
  std::map<std::string, std::string> opt;
  for (int i = 1; i + 1 < argc; i += 2) opt[argv[i]] = argv[i + 1];
  for (const char* k : {"--cities", "--countries", "--codes", "--zoneinfo", "--out", "--list"}) {
    if (!opt.count(k)) fail(std::string("missing option ") + k);
  }
  const auto t0 = std::chrono::steady_clock::now();

  // Countries: German names and continents, then the atlas codes.
  std::map<std::string, country> countries;
  {
    std::ifstream f(opt["--countries"]);
    std::string line;
    while (std::getline(f, line)) {
      const auto c = split(line, '\t');
      if (c.size() < 4) continue;
      countries[c[0]] = {c[0], c[1], c[2], c[3], "", {}};
    }
    if (countries.empty()) fail("no countries in " + opt["--countries"]);
  }
  std::map<std::string, std::string> vehicle;
  {
    std::ifstream f(opt["--codes"]);
    std::string line;
    while (std::getline(f, line)) {
      if (line.empty() || line[0] == '#') continue;
      const auto c = split(line, '\t');
      if (c.size() >= 2) vehicle[c[0]] = c[1];
    }
  }
  std::set<std::string> used_codes;
  for (auto& [iso2, c] : countries) {
    c.code = vehicle.count(iso2) ? vehicle[iso2] : c.iso3;
    if (!valid_code(c.code)) fail("no valid code for " + iso2);
    if (!used_codes.insert(c.code).second) fail("code used twice: " + c.code);
  }

  stats st;
  {
    std::ifstream f(opt["--cities"]);
    if (!f) fail("cannot read " + opt["--cities"]);
    std::string line;
    while (std::getline(f, line)) {
      const auto c = split(line, '\t');
      if (c.size() < 18) continue;
      auto it = countries.find(c[8]);
      if (it == countries.end() || c[17].empty()) {
        ++st.skipped;
        continue;
      }
      place p;
      bool ok = true;
      p.oem_name = places::utf8_to_oem(c[1], &ok);
      if (!ok) {
        ++st.ascii_fallback;
        p.oem_name = places::utf8_to_oem(c[2], &ok);
        if (!ok || p.oem_name.empty()) {
          p.oem_name = fold_to_oem(c[1], ok);
          if (!ok) ++st.unrepresentable;
        }
      }
      if (p.oem_name.size() > 50) {
        p.oem_name.resize(50);
        ++st.cut;
      }
      p.lat = std::atof(c[4].c_str());
      p.lon = std::atof(c[5].c_str());
      p.population = std::atoll(c[14].c_str());
      p.zone = c[17];
      it->second.places.push_back(std::move(p));
      ++st.places;
    }
  }

  const fs::path out = opt["--out"];
  fs::remove_all(out);
  fs::create_directories(out);
  std::map<std::string, std::string> zone_text_cache;
  std::string list;
  std::size_t country_count = 0;
  std::size_t split_countries = 0;
  for (auto& [iso2, c] : countries) {
    if (c.places.empty()) continue;
    ++country_count;
    const fs::path dir = out / c.code;
    fs::create_directories(dir);
    // Zone files numbered by how many places use them.
    std::map<std::string, std::size_t> zone_use;
    for (const place& p : c.places) ++zone_use[p.zone];
    std::vector<std::pair<std::string, std::size_t>> zones(zone_use.begin(), zone_use.end());
    std::stable_sort(zones.begin(), zones.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    if (zones.size() > 999) fail("too many zones in " + iso2);
    std::map<std::string, std::string> zone_ref;
    for (std::size_t i = 0; i < zones.size(); ++i) {
      const std::string& z = zones[i].first;
      char number[24];
      std::snprintf(number, sizeof number, "%03zu", i + 1);
      zone_ref[z] = number;
      auto cached = zone_text_cache.find(z);
      if (cached == zone_text_cache.end()) {
        const auto history = atlasgen::read_tzif(fs::path(opt["--zoneinfo"]) / z, kLastYear);
        if (!history) fail("no zone data for " + z);
        cached = zone_text_cache
                     .emplace(z, atlasgen::zone_table(z, *history, kLastYear + 1, &st.reordered))
                     .first;
      }
      write_packed(dir / (c.code + number + ".trd"), cached->second, st);
      ++st.zone_files;
    }
    // Places: the most populous first, so the likeliest place leads the hits.
    std::stable_sort(c.places.begin(), c.places.end(),
                     [](const place& a, const place& b) { return a.population > b.population; });
    std::map<std::string, std::string> files;
    const bool split_by_initial = c.places.size() * 71 > kSplitBytes;
    if (split_by_initial) ++split_countries;
    for (const place& p : c.places) {
      const std::string rec = field(p.oem_name, 50) + field(zone_ref[p.zone], 5) +
                              field(coordinate(p.lon, 'E', 'W'), 6) +
                              field(coordinate(p.lat, 'N', 'S'), 6);
      std::string name = "terrava.trd";
      if (split_by_initial) {
        const std::string key = places::name_normieren(p.oem_name);
        if (key.empty() || key[0] == '/' || key[0] == '\0') {
          ++st.skipped;
          continue;
        }
        name = places::buchstaben_datei(static_cast<unsigned char>(key[0]));
      }
      files[name] += rec;
    }
    for (const auto& [name, content] : files) write_packed(dir / name, content, st);
    // LandList98.txt: code, name, region in fixed columns, the ISO code in the ignored rest.
    static const std::map<std::string, std::string> kRegion = {
        {"AF", "Afrika"},      {"AN", "Antarktis"}, {"AS", "Asien"},      {"EU", "Europa"},
        {"NA", "Nordamerika"}, {"OC", "Ozeanien"},  {"SA", "Südamerika"},
    };
    const auto region =
        kRegion.count(c.continent) ? kRegion.at(c.continent) : std::string("Andere");
    list += fixed(c.code, 5) + fixed(places::utf8_to_oem(c.name), 59) +
            fixed(places::utf8_to_oem(region), 27) + iso2 + "\r\n";
  }
  {
    std::ofstream f(opt["--list"], std::ios::binary);
    f << list;
    if (!f) fail("cannot write " + opt["--list"]);
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  std::printf(
      "atlas: %zu places in %zu countries (%zu split by initial), %zu zone files of %zu zones\n"
      "       names: %zu in ASCII (no code page 850 form), %zu with '?', %zu cut to 50 bytes; "
      "%zu records skipped\n"
      "       %zu files, %.1f MB unpacked, %.1f MB packed, %d zone entries moved; %.1f s\n",
      st.places, country_count, split_countries, st.zone_files, zone_text_cache.size(),
      st.ascii_fallback, st.unrepresentable, st.cut, st.skipped, st.files,
      static_cast<double>(st.raw_bytes) / 1e6, static_cast<double>(st.packed_bytes) / 1e6,
      st.reordered, seconds);
  return 0;
}
