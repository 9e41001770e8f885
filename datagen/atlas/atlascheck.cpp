// Checks a built atlas through the program's own look-up (libtrva.so, place files, zone
// tables) against GeoNames and the system's time-zone library:
//   coverage: every place of cities500 is in its country's files, the country list is complete;
//   truth: for random places and local date-times 1890-2037 the zone difference equals the
//   offset glibc computes from tzdata (universal time minus local time), leaving out the hour
//   skipped or repeated at a change; before a zone's first change (glibc "LMT") and before
//   1890 the value must be the local mean time of the place's own longitude.
//
//   tarvic-atlascheck --cities cities500.txt --root INSTALL_DIR [--samples 100000] [--seed 1]

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "datagen/atlas/tzif.h"
#include "places/laender.h"
#include "places/oem.h"
#include "places/terrava.h"
#include "places/zonen.h"

namespace fs = std::filesystem;

namespace {

// One filtered row of cities500: the name converted to OEM bytes, the atlas country code (not the
// ISO code), the IANA zone name and the coordinates in degrees.
struct city {
  std::string oem_name, country, zone;
  double lat = 0, lon = 0;
};

// local_minute lies in 1890..2037 and early_minute in 1700..1889, both as local clock minutes
// counted from 1970; got and got_early stay empty when the place is not found or zeit_diff returns
// nothing.
struct sample {
  std::size_t city = 0;
  std::int64_t local_minute = 0;  // minutes since 1970, local clock
  std::int64_t early_minute = 0;  // a moment before 1890
  bool reachable = false;
  std::optional<double> got, got_early;  // seconds, universal minus local
};

// Lets the look-up run unattended: messages are counted and the first five are printed, and a
// choice among hits always takes the first.
class counting_ui : public places::atlas_ui {
 public:
  void meldung(const std::string& text) override {
    if (++count <= 5) std::fprintf(stderr, "message: %s\n", text.c_str());
  }
  std::optional<std::size_t> ort_waehlen(const std::vector<places::ort_treffer>&) override {
    return 0;
  }
  int count = 0;
};

// Empty fields between adjacent tabs are kept, so column indices stay fixed; an empty line gives
// one empty field.
std::vector<std::string> split(const std::string& line) {
  std::vector<std::string> f;
  std::size_t start = 0;
  for (;;) {
    const auto p = line.find('\t', start);
    f.push_back(line.substr(start, p == std::string::npos ? std::string::npos : p - start));
    if (p == std::string::npos) return f;
    start = p + 1;
  }
}

// Rounds to whole arc minutes before splitting, e.g. 13.4 gives 804 minutes and the text "13E24";
// a negative value that rounds to zero minutes takes the positive letter.
std::string coordinate(double value, char positive, char negative) {
  const long minutes = std::lround(std::fabs(value) * 60.0);
  return std::to_string(minutes / 60) + (value < 0 && minutes > 0 ? negative : positive) +
         std::to_string(minutes % 60);
}

void date_time(std::int64_t minute, std::string& date, double& time) {
  // Floor division, so minutes before 1970 fall on the earlier day: minute -1 gives day -1 and
  // in_day 1439.
  const std::int64_t day = minute >= 0 ? minute / 1440 : -((-minute + 1439) / 1440);
  const auto in_day = static_cast<int>(minute - day * 1440);
  std::int64_t y = 0;
  unsigned m = 0, d = 0;
  atlasgen::civil_from_days(day, y, m, d);
  char b[32];
  std::snprintf(b, sizeof b, "%02u.%02u.%04lld", d, m, static_cast<long long>(y));
  date = b;
  // Time is packed as hours plus minutes/100, e.g. 14:30 becomes 14.30 and in_day 1439 becomes
  // 23.59.
  time = in_day / 60 + (in_day % 60) / 100.0;
}

struct oracle_answer {
  // valid is 0 for a clock reading skipped at a change and 2 for one repeated at a change.
  int valid = 0;           // number of universal times with this local clock reading
  std::int32_t utoff = 0;  // seconds east, when valid == 1
};

// tm_gmtoff is local minus universal time in seconds, for the zone currently set in TZ.
std::int32_t offset_at(std::int64_t ut) {
  const auto t = static_cast<std::time_t>(ut);
  std::tm tm{};
  localtime_r(&t, &tm);
  return static_cast<std::int32_t>(tm.tm_gmtoff);
}

// When the zone set in TZ first changes its offset or name, found by glibc alone; whether it
// starts as "LMT".
struct zone_start {
  // Stays at the maximum when no change is found before 2040.
  std::int64_t first_change = std::numeric_limits<std::int64_t>::max();
  bool lmt = false;
};

zone_start find_start() {
  auto state = [](std::int64_t ut) {
    const auto t = static_cast<std::time_t>(ut);
    std::tm tm{};
    localtime_r(&t, &tm);
    return std::make_pair(static_cast<long>(tm.tm_gmtoff),
                          std::string(tm.tm_zone != nullptr ? tm.tm_zone : ""));
  };
  zone_start z;
  std::int64_t lo = atlasgen::days_from_civil(1700, 1, 1) * 86400;
  const auto first = state(lo);
  z.lmt = first.second == "LMT";
  const std::int64_t end = atlasgen::days_from_civil(2040, 1, 1) * 86400;
  std::int64_t hi = lo;
  // Coarse scan in 30-day steps from 1700; lo ends as the last step still in the first state.
  while (hi < end && state(hi) == first) {
    lo = hi;
    hi += 30 * 86400;
  }
  if (hi >= end) return z;
  // Bisects to one second, so hi becomes the first second whose offset or abbreviation differs
  // from 1700.
  while (hi - lo > 1) {
    const std::int64_t mid = lo + (hi - lo) / 2;
    (state(mid) == first ? lo : hi) = mid;
  }
  z.first_change = hi;
  return z;
}

// The offsets o with offset(L - o) == o, for the zone set in TZ.
oracle_answer oracle(std::int64_t local_seconds) {
  // Collects every offset in force within 30 hours either side of the reading taken as universal
  // time; true offsets lie within that window.
  std::set<std::int32_t> candidates;
  for (int h = -30; h <= 30; ++h) candidates.insert(offset_at(local_seconds + h * 3600));
  oracle_answer a;
  for (std::int32_t o : candidates) {
    // Fixed-point test: Berlin in winter, o = 3600, L - 3600 has offset 3600, so valid. In the
    // spring gap no candidate passes, giving 0; in the autumn fold both 3600 and 7200 pass, giving
    // 2.
    if (offset_at(local_seconds - o) == o) {
      ++a.valid;
      a.utoff = o;
    }
  }
  return a;
}

}  // namespace

int main(int argc, char** argv) {
  std::map<std::string, std::string> opt = {{"--samples", "100000"}, {"--seed", "1"}};
  // Arguments are read as flag/value pairs; a later repeat overrides, and a lone trailing flag is
  // ignored.
  for (int i = 1; i + 1 < argc; i += 2) opt[argv[i]] = argv[i + 1];
  if (!opt.count("--cities") || !opt.count("--root")) {
    std::fprintf(stderr, "usage: tarvic-atlascheck --cities FILE --root DIR [--samples N]\n");
    return 2;
  }
  const auto t0 = std::chrono::steady_clock::now();
  const fs::path root = opt["--root"];
  const fs::path atlas = root / "atlas";

  // Country list: atlas code and (in the ignored rest of the line) the ISO code.
  std::map<std::string, std::string> code_of;
  std::string list_bytes;
  {
    // Fixed-width lines: lines shorter than 93 bytes are skipped, the atlas code is the first five
    // bytes with trailing spaces removed, and columns 91-92 key the map.
    std::ifstream f(root / "LandList98.txt", std::ios::binary);
    list_bytes.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    std::size_t pos = 0;
    while (pos < list_bytes.size()) {
      const auto end = list_bytes.find('\n', pos);
      const std::string line = list_bytes.substr(pos, end - pos);
      pos = end == std::string::npos ? list_bytes.size() : end + 1;
      if (line.size() < 93) continue;
      std::string code = line.substr(0, 5);
      code.erase(code.find_last_not_of(' ') + 1);
      code_of[line.substr(91, 2)] = code;
    }
  }
  const auto tree = places::laender_baum(places::laender_lesen(list_bytes), atlas);
  std::size_t listed = 0;
  for (const auto& r : tree) listed += r.laender.size();

  std::vector<city> cities;
  std::map<std::string, std::size_t> expected_per_code;
  {
    std::ifstream f(opt["--cities"]);
    std::string line;
    while (std::getline(f, line)) {
      const auto c = split(line);
      // Rows need column 17 for the zone; countries missing from the list are dropped before
      // counting, so they count neither as expected nor as short.
      if (c.size() < 18 || !code_of.count(c[8])) continue;
      city x;
      bool ok = true;
      // Column 1 is converted to OEM; if it cannot be represented, the ASCII name in column 2 is
      // used instead.
      x.oem_name = places::utf8_to_oem(c[1], &ok);
      if (!ok) x.oem_name = places::utf8_to_oem(c[2]);
      // Truncated to 50 bytes; the search and the hit comparison below both use this truncated
      // form.
      if (x.oem_name.size() > 50) x.oem_name.resize(50);
      x.country = code_of[c[8]];
      x.lat = std::atof(c[4].c_str());
      x.lon = std::atof(c[5].c_str());
      x.zone = c[17];
      ++expected_per_code[x.country];
      cities.push_back(std::move(x));
    }
  }

  places::atlas_einstellungen cfg;
  cfg.wurzel = atlas.string();
  counting_ui ui;

  // Coverage: records per country over all its place files.
  std::size_t records = 0;
  std::size_t short_countries = 0;
  for (const auto& [code, expected] : expected_per_code) {
    places::terrava_suche s(cfg, ui);
    // A country whose directory or library cannot be set up counts as short without comparing
    // records.
    if (!s.land_setzen(code) || !s.bibliothek_laden()) {
      ++short_countries;
      continue;
    }
    std::size_t n = 0;
    for (const auto& e : fs::directory_iterator(s.land_verzeichnis())) {
      const std::string name = e.path().filename().string();
      if (name.rfind(code, 0) == 0 && name.size() == code.size() + 7) continue;  // zone file
      const auto bytes = s.atlas_entpacken(e.path());
      if (!bytes) continue;
      // Records are 71 bytes each; a trailing remainder is not counted.
      n += bytes->size() / 71;
    }
    records += n;
    if (n != expected) {
      ++short_countries;
      std::printf("coverage: %s has %zu records, cities500 %zu\n", code.c_str(), n, expected);
    }
  }

  // Samples.
  const auto n_samples = static_cast<std::size_t>(std::atol(opt["--samples"].c_str()));
  // A fixed seed reproduces the same sample set and the same moments.
  std::mt19937_64 rng(static_cast<std::uint64_t>(std::atoll(opt["--seed"].c_str())));
  std::vector<std::size_t> order(cities.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  // Shuffle then truncate draws cities without replacement, so there is at most one sample per
  // city.
  std::shuffle(order.begin(), order.end(), rng);
  order.resize(std::min(n_samples, order.size()));
  const std::int64_t first_day = atlasgen::days_from_civil(1890, 1, 1);
  const std::int64_t end_day = atlasgen::days_from_civil(2038, 1, 1);
  const std::int64_t early_first = atlasgen::days_from_civil(1700, 1, 1);
  std::vector<sample> samples;
  for (std::size_t idx : order) {
    sample s;
    s.city = idx;
    s.local_minute = (first_day + static_cast<std::int64_t>(
                                      rng() % static_cast<std::uint64_t>(end_day - first_day))) *
                         1440 +
                     static_cast<std::int64_t>(rng() % 1440);
    s.early_minute =
        (early_first +
         static_cast<std::int64_t>(rng() % static_cast<std::uint64_t>(first_day - early_first))) *
            1440 +
        static_cast<std::int64_t>(rng() % 1440);
    samples.push_back(s);
  }

  // The look-up, one country (and one unpacked place file) at a time.
  std::sort(samples.begin(), samples.end(), [&](const sample& a, const sample& b) {
    return cities[a.city].country < cities[b.city].country;
  });
  std::size_t unreachable = 0;
  // The inner loop advances i, so each pass covers one country's run of the sorted samples with
  // one search object.
  for (std::size_t i = 0; i < samples.size();) {
    const std::string& code = cities[samples[i].city].country;
    places::terrava_suche s(cfg, ui);
    s.land_setzen(code);
    s.bibliothek_laden();
    // Each place file is unpacked at most once per country.
    std::map<std::string, std::string> unpacked;  // place file -> content
    for (; i < samples.size() && cities[samples[i].city].country == code; ++i) {
      sample& smp = samples[i];
      const city& c = cities[smp.city];
      const std::string key = places::name_normieren(c.oem_name);
      // A whole-country terrava.trd is used if present; otherwise the letter file chosen by the
      // first byte of the normalized key.
      fs::path file = places::finde_eintrag(s.land_verzeichnis(), "terrava.trd");
      if (file.empty() && !key.empty()) {
        file = places::finde_eintrag(s.land_verzeichnis(),
                                     places::buchstaben_datei(static_cast<unsigned char>(key[0])));
      }
      auto it = unpacked.find(file.string());
      if (it == unpacked.end()) {
        // A failed unpack is cached as empty, so later samples in that file find no hits rather
        // than retrying.
        it = unpacked.emplace(file.string(), s.atlas_entpacken(file).value_or(std::string{})).first;
      }
      const auto hits = places::orte_suchen_in(
          std::span(reinterpret_cast<const unsigned char*>(it->second.data()), it->second.size()),
          key);
      const std::string lon = coordinate(c.lon, 'E', 'W');
      const std::string lat = coordinate(c.lat, 'N', 'S');
      const places::ort_treffer* hit = nullptr;
      for (const auto& h : hits) {
        // A match needs the name after the OEM round trip and both coordinates in the same
        // arc-minute text that coordinate builds.
        if (h.name == places::oem_to_utf8(c.oem_name) && h.laenge == lon && h.breite == lat) {
          hit = &h;
          break;
        }
      }
      if (hit == nullptr) {
        ++unreachable;
        continue;
      }
      smp.reachable = true;
      std::string date;
      double time = 0;
      date_time(smp.local_minute, date, time);
      if (const auto v = s.zeit_diff(*hit, date, time)) {
        // The packed result is converted to decimal hours and then to seconds, so it compares
        // directly with glibc offsets.
        smp.got = places::packed_to_decimal(*v) * 3600.0;
      }
      date_time(smp.early_minute, date, time);
      if (const auto v = s.zeit_diff(*hit, date, time)) {
        smp.got_early = places::packed_to_decimal(*v) * 3600.0;
      }
    }
  }

  // The oracle, one zone at a time.
  std::sort(samples.begin(), samples.end(), [&](const sample& a, const sample& b) {
    return cities[a.city].zone < cities[b.city].zone;
  });
  std::size_t exact = 0, lmt_checked = 0, early_lmt = 0, early_exact = 0, skipped = 0;
  std::size_t mismatches = 0;
  double worst_lmt = 0;
  std::string current_zone;
  zone_start start;
  // Every mismatch is counted but only the first 20 are printed; a label starting with 'e' selects
  // the early moment.
  auto report = [&](const sample& s, const char* what, double want, std::optional<double> got) {
    if (++mismatches > 20) return;
    const city& c = cities[s.city];
    std::string date;
    double time = 0;
    date_time(what[0] == 'e' ? s.early_minute : s.local_minute, date, time);
    std::printf("mismatch (%s): %s / %s (%s) %s %05.2f: want %.0f s, got %s\n", what,
                places::oem_to_utf8(c.oem_name).c_str(), c.country.c_str(), c.zone.c_str(),
                date.c_str(), time, want, got ? std::to_string(*got).c_str() : "nothing");
  };
  for (const sample& s : samples) {
    if (!s.reachable) continue;
    const city& c = cities[s.city];
    if (c.zone != current_zone) {
      current_zone = c.zone;
      // The leading colon names a tzdata file. tzset is called because localtime_r need not reread
      // TZ, and samples are sorted by zone so this runs once per zone.
      setenv("TZ", (":" + c.zone).c_str(), 1);
      tzset();
      start = find_start();
    }
    // Local mean time is 240 s per degree: at 13 E universal minus local is -3120 s.
    const double lmt = -c.lon * 240.0;
    for (int pass = 0; pass < 2; ++pass) {
      const std::int64_t minute = pass == 0 ? s.local_minute : s.early_minute;
      const std::optional<double>& got = pass == 0 ? s.got : s.got_early;
      // The local clock reading in seconds is passed as though it were universal time; oracle
      // solves for the real offset.
      const oracle_answer a = oracle(minute * 60);
      // Readings skipped or repeated at a change have no single answer and are counted as skipped.
      if (a.valid != 1) {
        ++skipped;
        continue;
      }
      // The place is in its LMT period when the implied universal time comes before the zone's
      // first change and the zone starts as LMT.
      const bool place_lmt = start.lmt && minute * 60 - a.utoff < start.first_change;
      // Early moments in zones that do not start as LMT fall through to the IANA comparison and
      // count as early_exact.
      if (place_lmt || pass == 1) {
        // Before the zone's first change the atlas gives the place's own mean time.
        if (place_lmt) {
          (pass == 0 ? lmt_checked : early_lmt) += 1;
          // LMT values may differ by up to about two seconds.
          if (!got || std::fabs(*got - lmt) > 2.01) {
            report(s, pass == 0 ? "LMT after 1890" : "early LMT", lmt, got);
          } else {
            worst_lmt = std::max(worst_lmt, std::fabs(*got - lmt));
          }
          continue;
        }
        ++early_exact;
      } else {
        ++exact;
      }
      // Negated because the atlas gives universal minus local while tm_gmtoff is local minus
      // universal; the tolerance is half a second.
      const double want = -a.utoff;
      if (!got || std::fabs(*got - want) > 0.5)
        report(s, pass == 0 ? "1890-2037" : "early", want, got);
    }
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  std::printf(
      "coverage: %zu of %zu places of cities500 in the atlas, %zu countries with places, "
      "%zu countries listed in LandList98.txt with a directory, %zu countries short\n"
      "folder test (\"D\" and \"Ch\"): %s\n"
      "truth: %zu samples, %zu not among the first 80 hits of their own name\n"
      "       1890-2037: %zu compared with the IANA offset, %zu in the zone's LMT period "
      "compared with the place's longitude\n"
      "       before 1890: %zu LMT compared with the place's longitude (worst %.2f s), %zu zones "
      "without LMT compared with the IANA offset\n"
      "       %zu moments skipped or repeated at a change left out; %zu mismatches; %d messages\n"
      "time: %.1f s\n",
      records, cities.size(), expected_per_code.size(), listed, short_countries,
      places::ist_terrava_verzeichnis(atlas) ? "passed" : "FAILED", samples.size(), unreachable,
      exact, lmt_checked, early_lmt, worst_lmt, early_exact, skipped, mismatches, ui.count,
      seconds);
  // Success also needs the coverage count to equal the number of listed cities across all
  // countries.
  return mismatches == 0 && short_countries == 0 && records == cities.size() ? 0 : 1;
}
