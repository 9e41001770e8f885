#include "astro/elements1900.h"

#include <gtest/gtest.h>

#include <cmath>

#include "astro/angles.h"
#include "astro/calendar.h"
#include "astro/elements.h"

namespace astro {
namespace {

// The composite chart evaluated the node with (c2 + c3 T) T T, the TrPluto orbit with
// (c2 + c3 T) (T T): both orders agree far below a micro-arcsecond over five millennia.
TEST(Elements1900, CompositeFormOfTheNodeAndObliquityAgrees) {
  for (double T : {-30.0, -7.25, -1.0, -0.3, 0.0, 0.6012, 1.2, 3.0, 21.0}) {
    const double omega = 259.183275 - 1934.142 * T + (0.002078 + 0.000002 * T) * T * T;
    const double eps = (23.45229444 - 0.0130125 * T) * kDegToRad + 4.465e-5 * cosd(omega);
    EXPECT_NEAR(node_1900(T), omega, 1e-9) << T;
    EXPECT_NEAR(obliquity_1900(T), eps, 1e-15) << T;
  }
}

// Against the full nutation theory: the main term of the node carries the obliquity within
// an arc second in the centuries the composite is used in.
TEST(Elements1900, ObliquityFollowsTheNutationTheory) {
  for (double T : {-1.0, -0.5, 0.0, 0.5, 1.0, 1.3}) {
    const double t = kJd1900 + T * kDaysPerCentury - kJdDayCountOrigin;
    const ElementSet s = evaluate_elements(t);
    EXPECT_NEAR(obliquity_1900(T) * kRadToDeg * 3600.0, s.eps * 3600.0, 1.0) << T;
    EXPECT_NEAR(diff_180(norm360(node_1900(T)), s.body[kMoon].node) * 3600.0, 0.0, 10.0) << T;
  }
}

}  // namespace
}  // namespace astro
