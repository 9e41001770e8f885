// Koch, Placidus and equal houses against the reference ephemeris for the same RAMC,
// obliquity and latitude.
#include <gtest/gtest.h>
#include <swephexp.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "astro/angles.h"
#include "astro/houses.h"

namespace astro {
namespace {

// Pairs our house system with the one-letter code that the reference expects for the same system.
struct System {
  HouseSystem sys;
  int code;
};

constexpr System kSystems[] = {{kKoch, 'K'}, {kPlacidus, 'P'}, {kEqual, 'E'}};
// The bound is 0.01 arc second and applies to all twelve cusps, the ascendant and the MC alike.
constexpr double kToleranceArcsec = 0.01;

class HousesReference : public testing::TestWithParam<System> {};

TEST_P(HousesReference, CuspsAndAxesUpTo66Degrees) {
  const System s = GetParam();
  double worst = 0.0;
  double worst_ramc = 0.0, worst_lat = 0.0, worst_eps = 0.0;
  // The obliquities include the J2000 mean value 23.4392911 and values on either side of it.
  for (double eps : {22.0, 23.0, 23.4392911, 23.44, 23.5, 24.0}) {
    // Every latitude up to 66 degrees, and at most half a degree short of the polar circle.
    const double limit = std::min(66.0, 89.5 - eps);
    for (double lat = -limit; lat <= limit; lat += 0.25) {
      for (double ramc = 0.0; ramc < 360.0; ramc += 2.75) {
        double ref_cusps[13] = {};
        double ref_ascmc[10] = {};
        // The reference works in degrees and fills cusps[1..12] and ascmc[0] = ascendant, ascmc[1]
        // = MC.
        swe_houses_armc(ramc, lat, eps, s.code, ref_cusps, ref_ascmc);
        double lat_rad = lat * kDegToRad;
        // Ours takes radians but returns degrees, and these are compared after turning the
        // difference into arc seconds.
        const Houses h = compute_houses(ramc * kDegToRad, eps * kDegToRad, lat_rad, s.sys);
        ASSERT_FALSE(h.fallback) << lat << " " << ramc;
        double dev = 0.0;
        for (int n = 1; n <= 12; ++n) {
          dev = std::max(dev, std::fabs(diff_180(h.haus[n], ref_cusps[n])) * 3600.0);
        }
        dev = std::max(dev, std::fabs(diff_180(h.asc, ref_ascmc[0])) * 3600.0);
        dev = std::max(dev, std::fabs(diff_180(h.mc, ref_ascmc[1])) * 3600.0);
        // Keeps the case with the worst deviation so that the printed line can name it.
        if (dev > worst) {
          worst = dev;
          worst_ramc = ramc;
          worst_lat = lat;
          worst_eps = eps;
        }
      }
    }
  }
  std::printf("%s: max deviation %.2e\" (RAMC %.2f, latitude %.1f, obliquity %.7f)\n",
              house_system_names[s.sys], worst, worst_ramc, worst_lat, worst_eps);
  EXPECT_LT(worst, kToleranceArcsec);
}

// Gives each instantiation a readable test name.
std::string system_label(const testing::TestParamInfo<System>& p) {
  return p.param.sys == kKoch ? "Koch" : p.param.sys == kPlacidus ? "Placidus" : "Equal";
}

INSTANTIATE_TEST_SUITE_P(AllSystems, HousesReference, testing::ValuesIn(kSystems), system_label);

TEST(HousesReference, ReferenceFallsBackInsidePolarCircleToo) {
  // Both programs refuse the quadrant systems there; ours keeps the ascendant exact.
  double cusps[13] = {}, ascmc[10] = {};
  // Latitude 70 lies inside the polar circle, where the reference returns ERR for Placidus.
  const int rc = swe_houses_armc(90.0, 70.0, 23.44, 'P', cusps, ascmc);
  double lat = 70.0 * kDegToRad;
  const Houses h = compute_houses(90.0 * kDegToRad, 23.44 * kDegToRad, lat, kPlacidus);
  EXPECT_EQ(rc, ERR);
  EXPECT_TRUE(h.fallback);
  // Only the ascendant is compared, because the cusps fall back.
  EXPECT_NEAR(diff_180(h.asc, ascmc[0]) * 3600.0, 0.0, kToleranceArcsec);
}

}  // namespace
}  // namespace astro
