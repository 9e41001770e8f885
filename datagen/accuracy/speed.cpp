// Times our chart computation (23 bodies and Koch houses at 52°N 13°E) against the
// reference ephemeris computing the same bodies and houses, in one run.
//
//   tarvic-speed EPHEMDIR [MOMENTS]
#include <swephexp.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "astro/angles.h"
#include "astro/calendar.h"
#include "astro/ephemeris.h"
#include "astro/fill.h"
#include "astro/houses.h"
#include "astro/moment.h"
#include "datagen/reference/reference.h"

namespace {

constexpr double kLat = 52.0, kLon = 13.0;

double seconds_since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double ours(const std::string& dir, long n, double jd0) {
  astro::Ephemeris eph(dir);
  std::array<double, 25> lon{};
  std::array<double, 19> lat{}, radius{}, daymot{};
  double check = 0;
  const auto start = std::chrono::steady_clock::now();
  for (long i = 0; i < n; ++i) {
    const double jd = jd0 + 1.37 * static_cast<double>(i);
    const double T = astro::century_count(jd);
    const astro::Moment m = astro::prepare_moment(T, kLon);
    astro::FillTarget target{T, m.t_eph, lon, lat, radius, daymot, {}};
    astro::fill_positions(eph, target, 0, 22, {});
    double geolat = kLat * astro::kDegToRad;
    check += astro::compute_houses(m.ramc, m.obliquity, geolat, astro::kKoch).haus[1] + lon[9];
  }
  const double s = seconds_since(start);
  if (check == 0) std::puts("");
  return s;
}

double reference(long n, double jd0) {
  // The bodies the reference serves of our 23: Sun..Pluto, both nodes, Chiron, the mean
  // apogee and the four asteroids, each with its speed, apparent.
  constexpr int bodies[] = {SE_SUN,       SE_MOON,      SE_MERCURY, SE_VENUS,     SE_MARS,
                            SE_JUPITER,   SE_SATURN,    SE_URANUS,  SE_NEPTUNE,   SE_PLUTO,
                            SE_MEAN_NODE, SE_TRUE_NODE, SE_CHIRON,  SE_MEAN_APOG, SE_VESTA,
                            SE_CERES,     SE_PALLAS,    SE_JUNO};
  char err[AS_MAXCH];
  double xx[6], cusps[13], ascmc[10];
  double check = 0;
  const auto start = std::chrono::steady_clock::now();
  for (long i = 0; i < n; ++i) {
    const double jd = jd0 + 1.37 * static_cast<double>(i);
    for (int b : bodies) {
      swe_calc_ut(jd, b, SEFLG_SWIEPH | SEFLG_SPEED, xx, err);
      check += xx[0];
    }
    swe_houses(jd, kLat, kLon, 'K', cusps, ascmc);
    check += cusps[1];
  }
  const double s = seconds_since(start);
  if (check == 0) std::puts("");
  return s;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fputs("usage: tarvic-speed EPHEMDIR [MOMENTS]\n", stderr);
    return 2;
  }
  const long n = argc > 2 ? std::strtol(argv[2], nullptr, 10) : 100000;
  const refeph::Session session;
  const double jd0 = astro::julian_day(1, 1, 1900, 0.0, true);
  // Both sides in alternating blocks over the same moments, so that the load of a shared
  // machine, which changes from second to second, weighs on both alike.
  constexpr long kBlocks = 20;
  double t_ours = 0, t_ref = 0;
  for (long b = 0; b < kBlocks; ++b) {
    const long first = n * b / kBlocks, count = n * (b + 1) / kBlocks - first;
    const double start = jd0 + 1.37 * static_cast<double>(first);
    t_ours += ours(argv[1], count, start);
    t_ref += reference(count, start);
  }
  std::printf(
      "moments %ld\nours %.3f s (%.2f us per chart)\nreference %.3f s (%.2f us per chart)\n"
      "ratio ours/reference %.3f\n",
      n, t_ours, 1e6 * t_ours / static_cast<double>(n), t_ref, 1e6 * t_ref / static_cast<double>(n),
      t_ours / t_ref);
  return 0;
}
