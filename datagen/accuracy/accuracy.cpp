// Measures our positions, Delta T and sidereal time against the reference ephemeris.
// Positions are compared at the same ephemeris time, so that Delta T does not blur them:
// apparent geocentric longitude of the true equinox of date.
//
//   tarvic-accuracy [--moments N] [--ephem DIR] [--analytic-only]
#include <swephexp.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "astro/angles.h"
#include "astro/bodies.h"
#include "astro/calendar.h"
#include "astro/ephemeris.h"
#include "datagen/reference/reference.h"

namespace {

struct Stat : refeph::ErrorStat {
  long failed = 0;
};

struct Target {
  int code;  // our ephemeris code
  int ref;   // reference body
  const char* name;
  double bar;  // arcseconds, 0 = reported only
};

constexpr Target kTargets[] = {
    {0, SE_SUN, "Sonne", 1},
    {1, SE_MOON, "Mond", 5},
    {2, SE_MERCURY, "Merkur", 2},
    {3, SE_VENUS, "Venus", 2},
    {4, SE_MARS, "Mars", 2},
    {5, SE_JUPITER, "Jupiter", 1},
    {6, SE_SATURN, "Saturn", 1},
    {7, SE_URANUS, "Uranus", 1},
    {8, SE_NEPTUNE, "Neptun", 1},
    {9, SE_PLUTO, "Pluto", 1},
    {12, SE_CHIRON, "Chiron", 1},
    {14, SE_CERES, "Ceres", 1},
    {15, SE_PALLAS, "Pallas", 1},
    {16, SE_JUNO, "Juno", 1},
    {17, SE_VESTA, "Vesta", 1},
    {10, SE_MEAN_NODE, "Mknoten (mittl. Knoten)", 0},
    {11, SE_TRUE_NODE, "TrueNode (oskul. Knoten)", 0},
    {13, SE_MEAN_APOG, "Lilith (mittl. Apogäum)", 0},
};

double jd_of_year(int y) {
  return astro::julian_day(1, 1, y, 0.0, y >= 1583);
}

void positions(int y0, int y1, int moments, bool files_available, const std::string& dir) {
  astro::Ephemeris eph(dir);
  std::vector<Stat> stats(std::size(kTargets)), clear(std::size(kTargets));
  Stat moon_speed;  // degrees a day
  const double j0 = jd_of_year(y0), j1 = jd_of_year(y1);
  char err[AS_MAXCH];
  for (int i = 0; i < moments; ++i) {
    // Evenly spread, with an irrational offset so that the moments do not lock to a cycle.
    const double jd_tt = j0 + (j1 - j0) * (i + 0.5) / moments + 0.318309886 * (i % 7);
    const double t = jd_tt - astro::kJdDayCountOrigin;
    for (std::size_t k = 0; k < std::size(kTargets); ++k) {
      const Target& tg = kTargets[k];
      if (!files_available && (tg.code >= 5 && tg.code != 10 && tg.code != 11 && tg.code != 13))
        continue;
      astro::BodyPosition ours;
      if (eph.position(tg.code, t, ours) != 0) {
        ++stats[k].failed;
        continue;
      }
      double xx[6];
      if (swe_calc(jd_tt, tg.ref, SEFLG_SWIEPH | SEFLG_SPEED, xx, err) < 0) {
        ++stats[k].failed;
        continue;
      }
      const double err_arcsec = astro::diff_180(ours.lon, xx[0]) * 3600.0;
      stats[k].add(err_arcsec);
      if (tg.code == 1) moon_speed.add(ours.speed - xx[3]);
      // Behind and just beside the solar disc the light deflection is a matter of the
      // Sun's inner mass model; the second column leaves those moments out.
      astro::BodyPosition sun;
      eph.position(0, t, sun);
      const double elong =
          std::acos(astro::cosd(ours.lat) * astro::cosd(ours.lon - sun.lon)) * astro::kRadToDeg;
      if (tg.code == 0 || tg.code == 1 || elong > 0.5) clear[k].add(err_arcsec);
    }
  }
  std::printf("\n### Positionen %d..%d, %d Zeitpunkte (Bogensekunden)\n\n", y0, y1, moments);
  std::printf(
      "| Körper | max | RMS | max ohne Sonnennähe (< 0,5°) | Grenze | ohne Daten |\n"
      "|---|---|---|---|---|---|\n");
  for (std::size_t k = 0; k < std::size(kTargets); ++k) {
    const Stat& s = stats[k];
    if (s.n == 0 && s.failed == 0) continue;
    char bar[32] = "-";
    if (kTargets[k].bar > 0) std::snprintf(bar, sizeof bar, "%.0f\"", kTargets[k].bar);
    std::printf("| %s | %.3f | %.3f | %.3f | %s | %ld |\n", kTargets[k].name, s.max, s.rms(),
                clear[k].max, bar, s.failed);
  }
  std::printf("\nTagesbewegung des Mondes: max %.5f, RMS %.5f Grad/Tag\n", moon_speed.max,
              moon_speed.rms());
}

void delta_t() {
  Stat s;
  for (int y = 1637; y <= 2000; ++y) {
    const double jd = jd_of_year(y);
    const double ours = astro::delta_t_seconds(jd - astro::kJdDayCountOrigin);
    const double ref = swe_deltat(jd) * 86400.0;
    s.add(ours - ref);
  }
  std::printf("\n### Delta T 1637..2000, je 1. Januar (Sekunden)\n\nmax %.3f s, RMS %.3f s\n",
              s.max, s.rms());
  // From 2001 on the observed values, which the reference holds up to 2022.
  Stat now;
  for (int y = 2001; y <= 2022; ++y) {
    const double jd = jd_of_year(y);
    now.add(astro::delta_t_seconds(jd - astro::kJdDayCountOrigin) - swe_deltat(jd) * 86400.0);
  }
  std::printf("\n### Delta T 2001..2022, je 1. Januar (Sekunden)\n\nmax %.3f s, RMS %.3f s\n",
              now.max, now.rms());
}

void sidereal(int moments) {
  astro::Ephemeris eph;
  Stat s;
  const double j0 = jd_of_year(1800), j1 = jd_of_year(2200);
  for (int i = 0; i < moments; ++i) {
    const double jd = j0 + (j1 - j0) * (i + 0.5) / moments + 0.1234567 * (i % 11);
    const double d = jd - astro::kJdDayCountOrigin;
    const double t = d + astro::delta_t_days(d);
    const astro::ElementSet& el = eph.elements(t);
    const double ours = astro::sidereal_time(d, el.eps, el.dpsi);
    double ref = swe_sidtime(jd);
    double diff = ours - ref;
    if (diff > 12) diff -= 24;
    if (diff < -12) diff += 24;
    s.add(diff * 3600.0);
  }
  std::printf(
      "\n### Sternzeit 1800..2200, %d Zeitpunkte (Zeitsekunden)\n\nmax %.4f s, RMS %.4f s\n",
      moments, s.max, s.rms());
}

}  // namespace

int main(int argc, char** argv) {
  int moments = 20000;
  bool files = true;
  std::string dir = "ephem";
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--moments") && i + 1 < argc) moments = std::atoi(argv[++i]);
    if (!std::strcmp(argv[i], "--analytic-only")) files = false;
    if (!std::strcmp(argv[i], "--ephem") && i + 1 < argc) dir = argv[++i];
  }
  const refeph::Session session;
  positions(1800, 2200, moments, files, dir);
  positions(-1000, 3000, moments, files, dir);
  delta_t();
  sidereal(moments);
  return 0;
}
