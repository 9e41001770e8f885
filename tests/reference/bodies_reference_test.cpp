// The analytic bodies and the Moon's daily motion against the reference ephemeris, at the
// same ephemeris time: apparent geocentric longitude of the true equinox of date.
#include <gtest/gtest.h>
#include <swephexp.h>

#include <algorithm>
#include <cmath>

#include "astro/angles.h"
#include "astro/ephemeris.h"

namespace astro {
namespace {

struct Bound {
  int code;            // our ephemeris code
  int ref;             // reference body
  double core_arcsec;  // 1800..2200
  double wide_arcsec;  // -1000..3000
};

constexpr Bound kBounds[] = {
    {0, SE_SUN, 0.42, 4.5},        {1, SE_MOON, 4.6, 17.0}, {2, SE_MERCURY, 1.05, 10.0},
    {3, SE_VENUS, 1.3, 21.0},      {4, SE_MARS, 1.5, 72.0}, {10, SE_MEAN_NODE, 0.5, 7.0},
    {13, SE_MEAN_APOG, 2.5, 16.0},
};

double jd_of_year(double year) {
  return 2451545.0 + (year - 2000.0) * 365.25;
}

struct Worst {
  double lon[std::size(kBounds)]{};
  double moon_speed = 0;
  double min_speed = 1e9, max_speed = -1e9;
};

Worst compare(double y0, double y1, int moments) {
  swe_set_ephe_path(TARVIC_SWE_EPHE_PATH);
  Ephemeris eph("");
  Worst w;
  char err[AS_MAXCH];
  const double j0 = jd_of_year(y0), j1 = jd_of_year(y1);
  for (int i = 0; i < moments; ++i) {
    // An irrational offset keeps the moments from locking to a lunar or solar cycle.
    const double jd = j0 + (j1 - j0) * (i + 0.5) / moments + 0.318309886 * (i % 7);
    const double t = jd - kJdDayCountOrigin;
    for (std::size_t k = 0; k < std::size(kBounds); ++k) {
      BodyPosition ours;
      double xx[6];
      EXPECT_EQ(eph.position(kBounds[k].code, t, ours), 0);
      EXPECT_GE(swe_calc(jd, kBounds[k].ref, SEFLG_SWIEPH | SEFLG_SPEED, xx, err), 0) << err;
      w.lon[k] = std::max(w.lon[k], std::fabs(diff_180(ours.lon, xx[0])) * 3600.0);
      if (kBounds[k].code == 1) {
        w.moon_speed = std::max(w.moon_speed, std::fabs(ours.speed - xx[3]));
        w.min_speed = std::min(w.min_speed, ours.speed);
        w.max_speed = std::max(w.max_speed, ours.speed);
      }
    }
  }
  return w;
}

TEST(BodiesReference, AnalyticBodiesAndMoonMotion1800To2200) {
  const Worst w = compare(1800, 2200, 3000);
  for (std::size_t k = 0; k < std::size(kBounds); ++k)
    EXPECT_LE(w.lon[k], kBounds[k].core_arcsec) << "code " << kBounds[k].code;
  EXPECT_LT(w.moon_speed, 0.001);
  EXPECT_GT(w.min_speed, 11.7);
  EXPECT_LT(w.max_speed, 15.5);
  EXPECT_LT(w.min_speed, 12.0);  // the motion is measured, not a nominal value
  EXPECT_GT(w.max_speed, 15.0);
}

TEST(BodiesReference, AnalyticBodiesAndMoonMotionMinus1000To3000) {
  const Worst w = compare(-1000, 3000, 1500);
  for (std::size_t k = 0; k < std::size(kBounds); ++k)
    EXPECT_LE(w.lon[k], kBounds[k].wide_arcsec) << "code " << kBounds[k].code;
  EXPECT_LT(w.moon_speed, 0.0012);
}

}  // namespace
}  // namespace astro
