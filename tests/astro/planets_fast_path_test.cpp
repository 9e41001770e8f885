// The built-in tables are evaluated with multiple-angle recurrences; the plain evaluation of
// the same rows must agree with them to far below a milliarcsecond.
#include <gtest/gtest.h>

#include "astro/angles.h"
#include "astro/planets.h"

namespace astro {
namespace {

TEST(PlanetsFastPath, AgreesWithTermByTermEvaluation) {
  for (ElementBlock block : {kEarth, kMercury, kVenus, kMars}) {
    for (double t = -2500000.0; t < 400000.0; t += 7919.37) {
      const ElementSet el = evaluate_elements(t);
      const HelioPlace fast = heliocentric_orbit(el, block);
      const HelioPlace plain =
          heliocentric_orbit(el, block, perturbation_table(block), secular_table(block));
      ASSERT_NEAR(diff_180(fast.lon, plain.lon) * 3600.0, 0.0, 1e-6) << block << " " << t;
      ASSERT_NEAR(fast.r / plain.r, 1.0, 1e-13) << block << " " << t;
      ASSERT_EQ(fast.z, plain.z);
    }
  }
}

}  // namespace
}  // namespace astro
