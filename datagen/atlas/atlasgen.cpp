// Builds the installed atlas: country directories with packed place and zone files, and the
// country list "LandList98.txt".
//
//   tarvic-atlasgen --cities cities500.txt --countries countries.tsv --codes kennzeichen.tsv
//                   --names /usr/share/locale --german deutsche_namen.tsv
//                   --zoneinfo /usr/share/zoneinfo
//                   --out ATLAS_DIR --list LandList98.txt
//
// Places of German-speaking countries are shown under their German name; every place can also
// be found under its German name, the names in its country's languages and its main name, by
// further records with the same zone and coordinates.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <unordered_map>
#include <vector>

#include "datagen/atlas/lzhuf_encoder.h"
#include "datagen/atlas/place_names.h"
#include "datagen/atlas/tzif.h"
#include "places/oem.h"
#include "places/terrava.h"

namespace fs = std::filesystem;

namespace {

// A country whose places take more than this many bytes unpacked gets one file per initial.
constexpr std::size_t kSplitBytes = 64 * 1024;
constexpr int kLastYear = 2037;
// Countries whose places are shown under their German name.
const std::set<std::string> kGermanShown = {"DE", "AT", "CH", "LI", "LU"};

struct place {
  std::string oem_name;
  std::string zone;
  double lat = 0, lon = 0;
  long long population = 0;
};

struct country {
  std::string iso2, iso3, name, continent, code;
  std::vector<std::string> languages;
  std::vector<place> places;
};

struct stats {
  std::size_t places = 0, unrepresentable = 0, skipped = 0, german = 0, more_names = 0;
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

std::string fixed(std::string s, std::size_t width) {
  if (s.size() > width) s.resize(width);
  s.resize(width, ' ');
  return s;
}

}  // namespace

int main(int argc, char** argv) {
  std::map<std::string, std::string> opt;
  for (int i = 1; i + 1 < argc; i += 2) opt[argv[i]] = argv[i + 1];
  for (const char* k : {"--cities", "--countries", "--codes", "--names", "--german", "--zoneinfo",
                        "--out", "--list"}) {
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
      std::vector<std::string> languages;
      if (c.size() > 4 && !c[4].empty()) languages = split(c[4], ',');
      countries[c[0]] = {c[0], c[1], c[2], c[3], "", languages, {}};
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

  // Place names in German and in the countries' languages.
  std::vector<std::string> languages;
  for (const auto& [iso2, c] : countries)
    languages.insert(languages.end(), c.languages.begin(), c.languages.end());
  std::string why;
  const auto catalogues = atlasgen::load_name_catalogues(opt["--names"], languages, &why);
  if (!catalogues) fail(why);
  std::unordered_map<std::string, std::vector<std::string>> more_german;
  {
    std::ifstream f(opt["--german"], std::ios::binary);
    if (!f) fail("cannot read " + opt["--german"]);
    const std::string text((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    auto table = atlasgen::read_german_names(text, &why);
    if (!table) fail(opt["--german"] + ": " + why);
    more_german = std::move(*table);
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
      atlasgen::PlaceSource source{
          c[0], c[1], c[2], it->second.languages, kGermanShown.count(c[8]) != 0, {}};
      if (const auto more = more_german.find(c[0]); more != more_german.end())
        source.more_german = more->second;
      const atlasgen::PlaceNames names = atlasgen::place_names(source, *catalogues);
      place p;
      p.oem_name = names.shown;
      st.german += names.german ? 1 : 0;
      st.unrepresentable += names.unrepresentable ? 1 : 0;
      st.more_names += names.also.size();
      p.lat = std::atof(c[4].c_str());
      p.lon = std::atof(c[5].c_str());
      p.population = std::atoll(c[14].c_str());
      p.zone = c[17];
      // The records of the further names follow the place's own, with its zone and coordinates.
      auto& records = it->second.places;
      records.push_back(p);
      for (const std::string& other : names.also) {
        records.push_back(p);
        records.back().oem_name = other;
      }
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
    // Where the names come from, with their licence; its presence marks an atlas with names.
    std::ofstream f(out / "QUELLEN.txt", std::ios::binary);
    f << "Orte, Koordinaten und Namen: GeoNames (geonames.org), Lizenz CC BY 4.0;\n"
         "deutsche und landessprachliche Namen aus den GeoNames-Namenskatalogen (geonames.mo)\n"
         "des Debian-Pakets libgeonames-common; Zeitzonen: IANA-Zeitzonendatenbank (tzdata).\n";
    if (!f) fail("cannot write " + (out / "QUELLEN.txt").string());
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
      "       names: %zu shown in German, %zu further names from %zu languages, %zu with '?'; "
      "%zu records skipped\n"
      "       %zu files, %.1f MB unpacked, %.1f MB packed, %d zone entries moved; %.1f s\n",
      st.places, country_count, split_countries, st.zone_files, zone_text_cache.size(), st.german,
      st.more_names, catalogues->by_language.size(), st.unrepresentable, st.skipped, st.files,
      static_cast<double>(st.raw_bytes) / 1e6, static_cast<double>(st.packed_bytes) / 1e6,
      st.reordered, seconds);
  return 0;
}
