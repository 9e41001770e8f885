// Writes the ephemeris data files "LRZ5_", "CHI_" and "CPJ2_" from the reference ephemeris:
// heliocentric ecliptic longitude of the mean equinox of date, distance and height above the
// ecliptic, geometric (no light time), at JDe = n * 100000 + k * step + 0.5 in ephemeris time.
//
//   tarvic-ephemgen OUTDIR [--from JD --to JD]
//
// Only files that are not there yet are written, so the call is cheap once the data exist.
// A file is written whole or not at all (through a temporary name). A record moment that the
// reference cannot serve (outside its data) holds kMissingField in all three fields of the
// body, which the reader rejects; files at the edges of the range are therefore partly marked.
#include <swephexp.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "astro/angles.h"
#include "astro/ephemeris_files.h"
#include "datagen/reference/reference.h"

namespace {

namespace fs = std::filesystem;

constexpr int kBodies[3][5] = {
    {SE_JUPITER, SE_SATURN, SE_URANUS, SE_NEPTUNE, SE_PLUTO},
    {SE_CHIRON},
    {SE_CERES, SE_PALLAS, SE_JUNO, SE_VESTA},
};

// Heliocentric longitude, latitude (degrees) and distance (AU); false when the reference
// cannot serve the moment from its data files (no fall-back to another theory).
bool reference(int body, double jde, double x[6]) {
  return refeph::calc_from_files(jde, body, refeph::kHeliocentricFlags, x) && x[2] > 0;
}

struct Range {
  double lo, hi;  // first and last moment served
};

// The served range of a body, found by bisection from a moment inside it.
bool served_range(int body, Range& out) {
  double x[6];
  const double inside = 2451545.0;
  if (!reference(body, inside, x)) return false;
  auto edge = [&](double good, double bad) {
    while (std::fabs(bad - good) > 1e-3) {
      const double mid = 0.5 * (good + bad);
      (reference(body, mid, x) ? good : bad) = mid;
    }
    return good;
  };
  out = {edge(inside, -1e7), edge(inside, 2e7)};
  return true;
}

void put_be(unsigned char* p, std::int32_t v) {
  const auto u = static_cast<std::uint32_t>(v);
  p[0] = static_cast<unsigned char>(u >> 24);
  p[1] = static_cast<unsigned char>(u >> 16);
  p[2] = static_cast<unsigned char>(u >> 8);
  p[3] = static_cast<unsigned char>(u);
}

std::int32_t to_units(double v, double scale) {
  return static_cast<std::int32_t>(std::llround(v * scale));
}

std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

int usage() {
  std::fprintf(stderr, "usage: tarvic-ephemgen OUTDIR [--from JD --to JD]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return usage();
  const fs::path out = argv[1];
  double from = -1e9, to = 1e9;
  for (int i = 2; i < argc; ++i) {
    if (i + 1 < argc && std::strcmp(argv[i], "--from") == 0) {
      from = std::atof(argv[++i]);
    } else if (i + 1 < argc && std::strcmp(argv[i], "--to") == 0) {
      to = std::atof(argv[++i]);
    } else {
      return usage();
    }
  }
  const auto start = std::chrono::steady_clock::now();
  const refeph::Session session;

  std::error_code ec;
  fs::create_directories(out, ec);
  std::set<std::string> present;
  for (fs::directory_iterator it(out, ec), end; !ec && it != end; it.increment(ec)) {
    present.insert(lower(it->path().filename().string()));
  }
  if (ec) {
    std::fprintf(stderr, "tarvic-ephemgen: cannot read %s: %s\n", out.c_str(),
                 ec.message().c_str());
    return 1;
  }

  long written = 0, skipped = 0;
  std::uintmax_t bytes = 0;
  for (int family = 0; family < 3; ++family) {
    const astro::EphemerisFamily& fam = astro::kEphemerisFamilies[family];
    Range range[5];
    Range all{1e30, -1e30};
    for (int b = 0; b < fam.bodies; ++b) {
      if (!served_range(kBodies[family][b], range[b])) {
        std::fprintf(stderr, "tarvic-ephemgen: the reference data in %s do not serve body %d\n",
                     TARVIC_SWE_EPHE_PATH, kBodies[family][b]);
        return 1;
      }
      all.lo = std::min(all.lo, range[b].lo);
      all.hi = std::max(all.hi, range[b].hi);
      std::printf("%s body %d: JDe %.1f .. %.1f\n", std::string(fam.prefix).c_str(),
                  kBodies[family][b], range[b].lo, range[b].hi);
    }
    const double lo = std::max(all.lo, from), hi = std::min(all.hi, to);
    if (lo > hi) continue;
    const int per_file = astro::kEphemerisFileDays / fam.step;
    const int rec = fam.record_bytes();
    for (std::int64_t n = astro::ephemeris_file_number(lo); n <= astro::ephemeris_file_number(hi);
         ++n) {
      const std::string name = astro::ephemeris_file_name(fam.prefix, n);
      if (present.count(lower(name))) {
        ++skipped;
        continue;
      }
      std::vector<unsigned char> data(static_cast<std::size_t>(per_file) * rec);
      long served = 0;
      for (int k = 0; k < per_file; ++k) {
        const double jde = static_cast<double>(n * astro::kEphemerisFileDays + k * fam.step) + 0.5;
        for (int b = 0; b < fam.bodies; ++b) {
          std::int32_t f[3] = {astro::kMissingField, astro::kMissingField, astro::kMissingField};
          double x[6];
          if (jde >= range[b].lo && jde <= range[b].hi && reference(kBodies[family][b], jde, x)) {
            std::int32_t lon = to_units(astro::norm360(x[0]), astro::kLonUnitsPerDegree);
            if (lon >= 360 * 3600000) lon -= 360 * 3600000;
            f[0] = lon;
            f[1] = to_units(x[2], astro::kDistUnitsPerAu);
            f[2] = to_units(x[2] * astro::sind(x[1]), astro::kDistUnitsPerAu);
            ++served;
          }
          unsigned char* p = data.data() + static_cast<std::size_t>(k) * rec + b * 12;
          for (int i = 0; i < 3; ++i) put_be(p + 4 * i, f[i]);
        }
      }
      if (served == 0) continue;
      const fs::path tmp = out / ("." + name + ".tmp");
      {
        std::ofstream file(tmp, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(data.data()), std::ssize(data));
        if (!file.flush()) {
          std::fprintf(stderr, "tarvic-ephemgen: cannot write %s\n", tmp.c_str());
          return 1;
        }
      }
      fs::rename(tmp, out / name, ec);
      if (ec) {
        std::fprintf(stderr, "tarvic-ephemgen: cannot write %s: %s\n", name.c_str(),
                     ec.message().c_str());
        return 1;
      }
      ++written;
      bytes += data.size();
    }
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("tarvic-ephemgen: %ld files written (%ju bytes), %ld present, %.1f s\n", written,
              bytes, skipped, seconds);
  return 0;
}
