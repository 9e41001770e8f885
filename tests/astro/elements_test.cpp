#include "astro/elements.h"

#include <gtest/gtest.h>

#include "astro/angles.h"

namespace astro {
namespace {

TEST(Elements, EarthMeanLongitudeAtEpoch) {
  // t = -18262 is 1900 January 0.5: the polynomials reduce to their constants.
  ElementSet s = evaluate_elements(-18262.0);
  EXPECT_DOUBLE_EQ(s.body[kEarth].L, 99.696678);
  EXPECT_NEAR(s.body[kMoon].node, 259.183275, 1e-12);
  EXPECT_NEAR(s.eps0, 23.452294, 1e-12);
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

}  // namespace
}  // namespace astro
