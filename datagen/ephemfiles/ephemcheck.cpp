// Checks the ephemeris data files and their reader against the reference ephemeris, all at
// the same ephemeris time:
//  - heliocentric longitude (mean equinox of date), distance and motion as interpolated by
//    the reader, against the reference's heliocentric place;
//  - apparent geocentric longitude (true equinox of date) from the reader's place with our
//    analytic Earth and nutation, and again with the reference's Earth and nutation, so that
//    the error of the files and of the geocentric step separates from that of the Earth.
// With --scan it also walks every window of every file and reports where the reader serves.
//
//   tarvic-ephemcheck EPHEMDIR [--moments N] [--from YEAR --to YEAR] [--bars] [--scan]
//
// --bars makes the exit status 1 when a body is missing or its heliocentric interpolation error
// exceeds the bar of the table below (the check of the files and the reader alone).
#include <swephexp.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "astro/angles.h"
#include "astro/apparent.h"
#include "astro/elements.h"
#include "astro/ephemeris_files.h"
#include "astro/planets.h"
#include "datagen/ephemfiles/reference_helio.h"
#include "datagen/reference/reference.h"

namespace {

using refeph::reference_helio;

using Stat = refeph::ErrorStat;

struct Target {
  int code;
  int ref;
  const char* name;
  double bar;        // arcseconds, apparent geocentric longitude
  double helio_bar;  // arcseconds, heliocentric longitude as interpolated
};

constexpr Target kTargets[] = {
    // Fourth differences keep even Pallas near perihelion (20 degrees in one 20-day step)
    // within a few tenths of an arc second heliocentric.
    // With the Sun's pull by the inner planets taken out before the interpolation the outer
    // bodies stay within a few thousandths (0.02" without).
    {5, SE_JUPITER, "Jupiter", 1, 0.01}, {6, SE_SATURN, "Saturn", 1, 0.01},
    {7, SE_URANUS, "Uranus", 1, 0.01},   {8, SE_NEPTUNE, "Neptun", 1, 0.01},
    {9, SE_PLUTO, "Pluto", 1, 0.01},     {12, SE_CHIRON, "Chiron", 1, 0.02},
    {14, SE_CERES, "Ceres", 1, 0.05},    {15, SE_PALLAS, "Pallas", 1.5, 0.3},
    {16, SE_JUNO, "Juno", 1, 0.1},       {17, SE_VESTA, "Vesta", 1, 0.05},
};

std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

double year_to_jd(double year) {
  return 2451545.0 + (year - 2000.0) * 365.25;
}

void compare(const char* dir, double y0, double y1, int moments, bool bars, int& exit_code) {
  astro::EphemerisFiles files(dir);
  files.set_smooth_sun(true);
  const double j0 = year_to_jd(y0), j1 = year_to_jd(y1);
  constexpr std::size_t kN = std::size(kTargets);
  Stat helio_lon[kN], helio_r[kN], helio_dlon[kN], geo_ours[kN], geo_ref_earth[kN], geo_no_defl[kN];
  long missing[kN] = {};
  Stat earth_lon;
  std::uint64_t seed = 88172645463325252ull;
  char err[AS_MAXCH];
  for (int i = 0; i < moments; ++i) {
    seed ^= seed << 13;
    seed ^= seed >> 7;
    seed ^= seed << 17;
    const double u = static_cast<double>(seed >> 11) / 9007199254740992.0;
    const double jde = j0 + (j1 - j0) * u;
    const double t = jde - astro::kJdDayCountOrigin;

    const astro::ElementSet el = astro::evaluate_elements(t);
    const astro::HelioPlace earth = astro::heliocentric_orbit(el, astro::kEarth);
    astro::HelioPlace ref_earth;
    double nut[6];
    if (!reference_helio(SE_EARTH, jde, ref_earth) || swe_calc(jde, SE_ECL_NUT, 0, nut, err) < 0) {
      std::fprintf(stderr, "reference fails at JDe %.3f: %s\n", jde, err);
      exit_code = 1;
      return;
    }
    earth_lon.add(astro::diff_180(earth.lon, ref_earth.lon) * 3600.0);

    for (std::size_t k = 0; k < kN; ++k) {
      astro::HelioPlace ours, ref;
      if (!files.helio(kTargets[k].code, t, ours)) {
        ++missing[k];
        continue;
      }
      if (!reference_helio(kTargets[k].ref, jde, ref)) continue;
      helio_lon[k].add(astro::diff_180(ours.lon, ref.lon) * 3600.0);
      helio_r[k].add((ours.r - ref.r) * 1e7);
      helio_dlon[k].add((ours.dlon - ref.dlon) * 3600.0);
      double app[6], plain[6];
      if (swe_calc(jde, kTargets[k].ref, SEFLG_SWIEPH, app, err) < 0 ||
          swe_calc(jde, kTargets[k].ref, SEFLG_SWIEPH | SEFLG_NOGDEFL, plain, err) < 0) {
        continue;
      }
      const astro::BodyPosition a =
          astro::geocentric_apparent(ours, earth, el.dpsi, astro::kPrecessionPerDay);
      const astro::BodyPosition b =
          astro::geocentric_apparent(ours, ref_earth, nut[2], astro::kPrecessionPerDay);
      geo_ours[k].add(astro::diff_180(a.lon, app[0]) * 3600.0);
      geo_ref_earth[k].add(astro::diff_180(b.lon, app[0]) * 3600.0);
      geo_no_defl[k].add(astro::diff_180(a.lon, plain[0]) * 3600.0);
    }
  }
  std::printf("\n### %g..%g, %d moments (arcseconds; distance in 1e-7 AU)\n\n", y0, y1, moments);
  std::printf(
      "| body | helio lon max | RMS | helio r max | helio motion max (\"/d) | apparent max | RMS "
      "| bar | with reference Earth: max | RMS | against reference without light deflection: "
      "max | missing |\n|---|---|---|---|---|---|---|---|---|---|---|---|\n");
  for (std::size_t k = 0; k < kN; ++k) {
    const bool over = geo_ours[k].max > kTargets[k].bar;
    if (bars && (helio_lon[k].max > kTargets[k].helio_bar || missing[k] > 0 || helio_lon[k].n == 0))
      exit_code = 1;
    std::printf(
        "| %s | %.4f | %.4f | %.1f | %.4f | %.3f | %.3f | %.0f%s | %.3f | %.3f | %.3f | %ld |\n",
        kTargets[k].name, helio_lon[k].max, helio_lon[k].rms(), helio_r[k].max, helio_dlon[k].max,
        geo_ours[k].max, geo_ours[k].rms(), kTargets[k].bar, over ? " over" : "",
        geo_ref_earth[k].max, geo_ref_earth[k].rms(), geo_no_defl[k].max, missing[k]);
  }
  std::printf(
      "\nour Earth against the reference (heliocentric longitude): max %.3f\", RMS %.3f\"\n",
      earth_lon.max, earth_lon.rms());
}

// Every tabulation interval of every family: where does the reader serve each body?
void scan(const char* dir) {
  astro::EphemerisFiles files(dir);
  std::printf("\n### Served range per body (JDe of the first and last served interval)\n\n");
  for (const Target& tg : kTargets) {
    const astro::EphemerisSlot s = astro::ephemeris_slot(tg.code);
    const int step = astro::kEphemerisFamilies[s.family].step;
    double first = 0, last = 0;
    long served = 0, gaps = 0;
    bool in_run = false;
    const std::string prefix = lower(std::string(astro::kEphemerisFamilies[s.family].prefix));
    std::int64_t lo = INT64_MAX, hi = INT64_MIN;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
      const std::string name = lower(it->path().filename().string());
      if (name.rfind(prefix, 0) != 0) continue;
      std::string num = name.substr(prefix.size());
      const bool negative = !num.empty() && num[0] == 'm';
      if (negative) num.erase(0, 1);
      if (num.empty() || num.find_first_not_of("0123456789") != std::string::npos) continue;
      const std::int64_t number = negative ? -std::stoll(num) : std::stoll(num);
      lo = std::min(lo, number);
      hi = std::max(hi, number);
    }
    if (lo > hi) {
      std::printf("%-8s no files\n", tg.name);
      continue;
    }
    const std::int64_t per_file = astro::kEphemerisFileDays / step;
    for (std::int64_t n = (lo - 1) * per_file; n < (hi + 2) * per_file; ++n) {
      const double jde = static_cast<double>(n * step) + 0.5;
      astro::HelioPlace h;
      const bool ok = files.helio(tg.code, jde - astro::kJdDayCountOrigin, h);
      if (ok) {
        if (served == 0) first = jde;
        if (!in_run && served > 0) ++gaps;
        last = jde + step;
        ++served;
      }
      in_run = ok;
    }
    std::printf("%-8s JDe %.1f .. %.1f, %ld intervals, %ld gaps\n", tg.name, first, last, served,
                gaps);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr,
                 "usage: tarvic-ephemcheck EPHEMDIR [--moments N] [--from YEAR --to YEAR] "
                 "[--bars] [--scan]\n");
    return 2;
  }
  int moments = 20000;
  double y0 = 1800, y1 = 2200;
  bool bars = false, do_scan = false;
  for (int i = 2; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--moments") && i + 1 < argc)
      moments = std::atoi(argv[++i]);
    else if (!std::strcmp(argv[i], "--from") && i + 1 < argc)
      y0 = std::atof(argv[++i]);
    else if (!std::strcmp(argv[i], "--to") && i + 1 < argc)
      y1 = std::atof(argv[++i]);
    else if (!std::strcmp(argv[i], "--bars"))
      bars = true;
    else if (!std::strcmp(argv[i], "--scan"))
      do_scan = true;
  }
  const refeph::Session session;
  int exit_code = 0;
  compare(argv[1], y0, y1, moments, bars, exit_code);
  if (do_scan) scan(argv[1]);
  return exit_code;
}
