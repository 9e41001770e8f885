// Measures the apparent Moon, the nodes and Lilith against the reference ephemeris at the
// same ephemeris time.
//
//   check_moon EPHE_PATH            accuracy table (arcsec) over 1800..2200 and -1000..3000
//   check_moon EPHE_PATH --table    reference rows for the unit test
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "astro/angles.h"
#include "astro/apparent.h"
#include "astro/elements.h"
#include "astro/moon.h"
#include "datagen/fit_moon/reference.h"
#include "datagen/reference/reference.h"

namespace {

constexpr int kMoments = 20000;

struct Acc {
  const char* name;
  const char* unit = "\"";
  double sum2 = 0, max = 0;
  double at = 0;
  long n = 0;
  void add(double err, double jd) {
    sum2 += err * err;
    ++n;
    if (std::fabs(err) > max) max = std::fabs(err), at = jd;
  }
  void print() const {
    std::printf("  %-34s max %10.3f%s  rms %9.3f%s  (max at JD %.3f)\n", name, max, unit,
                std::sqrt(sum2 / static_cast<double>(n)), unit, at);
  }
};

double arcsec(double a, double b) {
  return astro::diff_180(a, b) * 3600.0;
}

// Mean longitude of the Moon of a modern theory (Chapront et al. 2002 in the form of
// Meeus, Astronomical Algorithms 2nd ed., 47.1), degrees, TT.
double modern_mean_longitude(double jd_tt) {
  const double T = (jd_tt - fitmoon::kJ2000) / 36525.0;
  return 218.3164477 + 481267.88123421 * T - 0.0015786 * T * T + T * T * T / 538841.0 -
         T * T * T * T / 65194000.0;
}

void span(double y0, double y1) {
  const double jd0 = fitmoon::year_to_jd(y0), jd1 = fitmoon::year_to_jd(y1);
  const double step = (jd1 - jd0) / kMoments;
  Acc moon{"Mond, apparent longitude"};
  Acc moon_geo{"Mond, longitude before nutation"};
  Acc moon_modern{"Mond, apparent, modern mean long."};
  Acc nut{"nutation (ours - reference)"};
  Acc moon_lat{"Mond, latitude"};
  Acc moon_dist{"Mond, distance", " km"};
  Acc drift{"mean longitude vs modern (drift)"};
  Acc mnode{"Mknoten vs mean node"};
  Acc tnode{"TrueNode vs osculating node"};
  Acc lil{"Lilith vs mean apogee"};
  for (int i = 0; i < kMoments; ++i) {
    const double jd = jd0 + (i + 0.5) * step;
    const astro::ElementSet el = astro::evaluate_elements(jd - astro::kJdDayCountOrigin);
    const astro::MoonPlace p = astro::lunar_theory(el);
    const fitmoon::RefPlace app = fitmoon::reference(jd, SE_MOON, 0);
    const fitmoon::RefPlace mean = fitmoon::reference(jd, SE_MOON, SEFLG_NONUT);
    // Our places carry the light time (distance times motion), the theory gives geometric.
    const double light_time = p.dist * astro::kLightTimePerAu * app.speed;
    moon.add(arcsec(p.lon - light_time + el.dpsi, app.lon), jd);
    moon_geo.add(arcsec(p.lon - light_time, mean.lon), jd);
    // The same with the drift of the mean longitude taken out: what the series achieve.
    const double drift_deg = astro::diff_180(modern_mean_longitude(jd), el.body[astro::kMoon].L);
    moon_modern.add(arcsec(p.lon - light_time + el.dpsi + drift_deg, app.lon), jd);
    nut.add(el.dpsi * 3600.0 - arcsec(app.lon, mean.lon), jd);
    moon_lat.add(std::asin(p.z / p.dist) * astro::kRadToDeg * 3600.0 - mean.lat * 3600.0, jd);
    moon_dist.add((p.dist - mean.dist) * 149597870.7, jd);
    drift.add(arcsec(el.body[astro::kMoon].L, modern_mean_longitude(jd)), jd);
    mnode.add(
        arcsec(astro::mean_node(el).lon + el.dpsi, fitmoon::reference(jd, SE_MEAN_NODE, 0).lon),
        jd);
    tnode.add(
        arcsec(astro::true_node(el, &p).lon + el.dpsi, fitmoon::reference(jd, SE_TRUE_NODE, 0).lon),
        jd);
    lil.add(arcsec(astro::lilith(el).lon + el.dpsi, fitmoon::reference(jd, SE_MEAN_APOG, 0).lon),
            jd);
  }
  std::printf("%.0f..%.0f, %d moments evenly spread, ephemeris time:\n", y0, y1, kMoments);
  for (const Acc* a :
       {&moon, &moon_geo, &moon_modern, &nut, &moon_lat, &moon_dist, &drift, &mnode, &tnode, &lil})
    a->print();
}

void table() {
  // Moments spread over 1800..2200 at uneven steps, so the lunar phases vary.
  for (int i = 0; i < 16; ++i) {
    const double jd = fitmoon::year_to_jd(1800.0 + 25.0 * i) + 11.37 * i * i + 0.123 * i;
    const double moon = fitmoon::reference(jd, SE_MOON, 0).lon;
    const double mn = fitmoon::reference(jd, SE_MEAN_NODE, 0).lon;
    const double tn = fitmoon::reference(jd, SE_TRUE_NODE, 0).lon;
    const double ap = fitmoon::reference(jd, SE_MEAN_APOG, 0).lon;
    std::printf("    {%.4f, %.6f, %.6f, %.6f, %.6f},\n", jd, moon, mn, tn, ap);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: check_moon EPHE_PATH [--table]\n");
    return 2;
  }
  const refeph::Session session(argv[1]);
  if (argc > 2 && std::strcmp(argv[2], "--table") == 0) {
    table();
    return 0;
  }
  span(1800.0, 2200.0);
  span(-1000.0, 3000.0);
  return 0;
}
