#include "astro/elements.h"

#include <gtest/gtest.h>

#include <cmath>

#include "astro/angles.h"

namespace astro {
namespace {

TEST(Elements, EarthMeanLongitudeAtEpoch) {
  // t = -18262 is 1900 January 0.5: the polynomials reduce to their constants.
  ElementSet s = evaluate_elements(-18262.0);
  EXPECT_DOUBLE_EQ(s.body[kEarth].L, 99.696678);
  EXPECT_NEAR(s.eps0, 23.452294, 1e-12);
}

TEST(Elements, MoonFollowsThePublishedPolynomialsAboutJ2000) {
  // The Moon's polynomials are published in centuries from J2000.0; evaluated in ours they
  // must give back their constants there and their values a millennium away (the mean
  // longitude and with it the anomaly with our secular adjustment of -0.0457" tau^2).
  struct Row {
    double tau, L, M, node;
  };
  auto poly = [](double t, double c0, double c1, double c2, double c3, double c4) {
    return norm360(c0 + t * (c1 + t * (c2 + t * (c3 + t * c4))));
  };
  for (double tau : {0.0, -10.0, 3.7, 10.0}) {
    const ElementSet s = evaluate_elements(2451545.0 + tau * kDaysPerCentury - kJdDayCountOrigin);
    const MeanElements& m = s.body[kMoon];
    const double L =
        poly(tau, 218.3164477, 481267.88123421, -0.0015786, 1 / 538841.0, -1 / 65194000.0);
    const double M =
        poly(tau, 134.9633964, 477198.8675055, 0.0087414, 1 / 69699.0, -1 / 14712000.0);
    const double node =
        poly(tau, 125.0445479, -1934.1362891, 0.0020754, 1 / 467441.0, -1 / 60616000.0);
    const double adjust = -0.0457 * tau * tau;
    EXPECT_NEAR(diff_180(m.L, L) * 3600.0, adjust, 1e-4) << tau;
    EXPECT_NEAR(diff_180(m.M, M) * 3600.0, adjust, 1e-4) << tau;
    EXPECT_NEAR(diff_180(m.node, node) * 3600.0, 0.0, 1e-4) << tau;
  }
}

TEST(Elements, CacheReturnsSameSetForSameMoment) {
  ElementCache cache;
  const ElementSet& a = cache.get(1000.0);
  const double l = a.body[kMars].L;
  const ElementSet& b = cache.get(1000.0);
  EXPECT_EQ(&a, &b);
  EXPECT_EQ(b.body[kMars].L, l);
  EXPECT_NE(cache.get(1001.0).body[kMars].L, l);
}

TEST(Elements, NutationAndObliquityAreModernAtJ2000) {
  // J2000.0: mean obliquity 23.4393 degrees, nutation within 20 arcseconds.
  ElementSet s = evaluate_elements(2451545.0 - kJdDayCountOrigin);
  EXPECT_NEAR(s.eps0, 23.4393, 2e-4);
  EXPECT_LT(std::fabs(s.dpsi) * 3600.0, 20.0);
}

TEST(Nutation, PublishedValues) {
  // 1987 April 10, 0h TT: -3.781" and +9.445" by the modern series (the 1980 series of the
  // textbook example gives -3.788" and +9.443").
  const Nutation n = nutation((2446895.5 - 2451545.0) / 36525.0);
  EXPECT_NEAR(n.dpsi, -3.781, 0.01);
  EXPECT_NEAR(n.deps, 9.445, 0.01);
  // The set carries them in degrees, the obliquity as the mean one plus the nutation.
  const ElementSet s = evaluate_elements(2446895.5 - kJdDayCountOrigin);
  EXPECT_NEAR(s.dpsi * 3600.0, n.dpsi, 1e-12);
  EXPECT_NEAR((s.eps - s.eps0) * 3600.0, n.deps, 1e-9);
  // The node's argument at J2000.0: 125.0445550 degrees.
  EXPECT_NEAR(nutation_arguments(0.0)[4] * 180.0 / kPi, 125.0445550, 1e-7);
}

}  // namespace
}  // namespace astro
