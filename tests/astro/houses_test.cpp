/*
 * Tests the house code through its public calls: compute_houses (RAMC, obliquity, latitude,
 * system) returns a Houses with cusps haus[1..12], wrap copies in haus[0] and haus[13], asc, mc
 * and a fallback flag, while midheaven, ascendant and the point helpers are checked against it.
 * The latitude is passed so that compute_houses can write it back, which Placidus does on the
 * equator. Koch and Placidus are checked against their defining conditions, and beyond the polar
 * circle against equal houses from the true ascendant. house_of maps a longitude to a house
 * through the haus array, including arrays that cross 0 degrees.
 */
#include "astro/houses.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "astro/angles.h"

namespace astro {
namespace {

// One obliquity for every test; placidus_residual_11 also uses it, so it only fits houses computed
// with this default.
constexpr double kEps = 23.44 * kDegToRad;
constexpr HouseSystem kSystems[] = {kKoch, kPlacidus, kEqual};

// Takes degrees and converts to radians; lat is a local so the write-back of compute_houses never
// reaches the caller.
Houses houses_at(double ramc_deg, double lat_deg, HouseSystem sys, double eps = kEps) {
  double lat = lat_deg * kDegToRad;
  return compute_houses(ramc_deg * kDegToRad, eps, lat, sys);
}

// Placidus cusp 11 by its definition: the hour angle of the point is a third of its
// diurnal semi-arc.
double placidus_residual_11(const Houses& h, double ramc_deg, double lat_deg) {
  // Reduces cusp 11 (ecliptic latitude 0) to right ascension and declination, then its diurnal
  // semi-arc from cos SA = -tan dec tan phi.
  const double lon = h.haus[11] * kDegToRad;
  const double ra = std::atan2(std::sin(lon) * std::cos(kEps), std::cos(lon));
  const double dec = std::asin(std::sin(lon) * std::sin(kEps));
  const double semi_arc = std::acos(-std::tan(dec) * std::tan(lat_deg * kDegToRad));
  const double hour_angle = ramc_deg * kDegToRad - ra;
  // Residual in degrees between the hour angle east of the meridian and a third of the semi-arc;
  // diff_180 keeps a wrap of RA at 0/360 from showing as 360.
  return diff_180(-hour_angle * kRadToDeg, semi_arc * kRadToDeg / 3.0);
}

TEST(Axes, RamcZeroOnTheEquator) {
  for (HouseSystem sys : kSystems) {
    SCOPED_TRACE(house_system_names[sys]);
    Houses h = houses_at(0.0, 0.0, sys);
    EXPECT_NEAR(diff_180(h.mc, 0.0), 0.0, 1e-12);
    EXPECT_NEAR(h.asc, 90.0, 1e-7);  // Placidus works at 1e-9 radians
    EXPECT_NEAR(h.haus[1], 90.0, 1e-7);
    EXPECT_NEAR(diff_180(h.haus[10], 0.0), 0.0, 1e-12);
    EXPECT_FALSE(h.fallback);
  }
}

TEST(Axes, QuadrantRulesFollowTheSineAndCosineOfRamc) {
  // The midheaven stays in the half of the right ascension; the ascendant follows RAMC + 90.
  for (double ramc = 5.0; ramc < 360.0; ramc += 10.0) {
    const double mc = midheaven(ramc * kDegToRad, kEps);
    EXPECT_LT(std::fabs(diff_180(mc, ramc)), 3.0) << ramc;
    // At latitude 0 the ascendant is the oblique ascension point of RAMC + 90, compared in the
    // next check.
    const double asc = ascendant(ramc * kDegToRad, kEps, 0.0);
    EXPECT_LT(std::fabs(diff_180(asc, ramc + 90.0)), 3.0) << ramc;
    EXPECT_NEAR(asc, oblique_ascension_point((ramc + 90.0) * kDegToRad, kEps, 0.0), 1e-9);
  }
  // At RA 90 and 270 the ecliptic and equator run parallel, so RA and longitude agree exactly.
  EXPECT_NEAR(right_ascension_point(90.0 * kDegToRad, kEps), 90.0, 1e-12);
  EXPECT_NEAR(right_ascension_point(270.0 * kDegToRad, kEps), 270.0, 1e-12);
}

TEST(Houses, PlacidusOnTheEquatorWritesTheLatitudeBack) {
  double lat = 0.0;
  // Placidus replaces latitude 0 with 1e-9 and writes it back; Koch and Equal leave the variable
  // at 0.
  Houses h = compute_houses(1.0, kEps, lat, kPlacidus);
  EXPECT_EQ(lat, 1e-9);
  for (double c : h.haus) EXPECT_TRUE(std::isfinite(c));
  double other = 0.0;
  compute_houses(1.0, kEps, other, kKoch);
  compute_houses(1.0, kEps, other, kEqual);
  EXPECT_EQ(other, 0.0);
}

TEST(Houses, EqualHousesKeepTheTrueMidheaven) {
  Houses h = houses_at(24.0, 48.0, kEqual);
  const double mc = midheaven(24.0 * kDegToRad, kEps);
  EXPECT_DOUBLE_EQ(h.mc, mc);
  // haus[10] is Asc + 270, not the MC; at 48 degrees latitude the two differ by over a degree.
  EXPECT_NEAR(h.haus[10], norm360(h.asc + 270.0), 1e-12);
  EXPECT_GT(std::fabs(diff_180(h.haus[10], h.mc)), 1.0);
  for (int n = 1; n <= 12; ++n) {
    EXPECT_NEAR(diff_180(h.haus[n], h.asc + (n - 1) * 30.0), 0.0, 1e-12) << n;
  }
}

TEST(Houses, LayoutAndOppositeCusps) {
  for (HouseSystem sys : kSystems) {
    for (double lat : {-66.0, -40.0, 0.0, 35.5, 52.5, 66.0}) {
      for (double ramc = 0.0; ramc < 720.0; ramc += 37.0) {  // RAMC is not reduced
        Houses h = houses_at(ramc, lat, sys);
        SCOPED_TRACE(testing::Message() << house_system_names[sys] << " " << lat << " " << ramc);
        for (int n = 1; n <= 3; ++n) {
          // Exact equality: opposite cusps must come from adding 180 and reducing, not from a
          // separate computation.
          EXPECT_EQ(h.haus[n + 6], norm360(h.haus[n] + 180.0));
          EXPECT_EQ(h.haus[n + 3], norm360(h.haus[n + 9] + 180.0));
        }
        EXPECT_EQ(h.haus[0], h.haus[12]);
        EXPECT_EQ(h.haus[13], h.haus[1]);
        EXPECT_EQ(h.asc, h.haus[1]);
        if (sys != kEqual) {
          EXPECT_EQ(h.mc, h.haus[10]);
        }
        // Cusps follow each other in the order of the signs.
        double total = 0.0;
        // The twelve forward gaps, each in [0, 360), add to a multiple of 360; exactly 360 means
        // one turn with no cusp out of order.
        for (int n = 1; n <= 12; ++n) total += norm360(h.haus[n + 1] - h.haus[n]);
        EXPECT_NEAR(total, 360.0, 1e-9);
        for (int n = 1; n <= 13; ++n) {
          EXPECT_GE(h.haus[n], 0.0);
          EXPECT_LT(h.haus[n], 360.0);
        }
      }
    }
  }
}

TEST(Houses, KochTrisectsTheOpenArcOfTheMidheaven) {
  // The cusps 11, 12 and 1 rise at equal steps of oblique ascension after the midheaven.
  const double ramc = 123.0, lat = 50.0;
  Houses h = houses_at(ramc, lat, kKoch);
  // Ascensional difference of the MC, since tan dec = sin RA tan eps. For RAMC 123 and 50 degrees:
  // ad about 25.69, s about 38.56, OA of MC about 97.31, so cusp 11 sits at OA about 135.87.
  const double ad =
      std::asin(std::sin(ramc * kDegToRad) * std::tan(kEps) * std::tan(lat * kDegToRad));
  const double s = (90.0 + ad * kRadToDeg) / 3.0;
  const double oa_mc = ramc - ad * kRadToDeg;
  EXPECT_NEAR(h.haus[10], midheaven(ramc * kDegToRad, kEps), 1e-9);
  EXPECT_NEAR(h.haus[1], ascendant(ramc * kDegToRad, kEps, lat * kDegToRad), 1e-9);
  EXPECT_NEAR(h.haus[11], oblique_ascension_point((oa_mc + s) * kDegToRad, kEps, lat * kDegToRad),
              1e-12);
}

TEST(Houses, PlacidusConvergesAtHighLatitudes) {
  // Ten fixed iterations leave cusp 11 wrong by arc minutes here; the residual of the
  // semi-arc condition must be negligible.
  for (double lat : {60.0, 62.0, 64.0, 65.0, 66.0, -66.0}) {
    for (double ramc = 0.0; ramc < 360.0; ramc += 15.0) {
      Houses h = houses_at(ramc, lat, kPlacidus);
      ASSERT_FALSE(h.fallback);
      EXPECT_LT(std::fabs(placidus_residual_11(h, ramc, lat)), 1e-8) << lat << " " << ramc;
    }
  }
}

TEST(Houses, PolarLatitudesFallBackToEqualHouses) {
  for (HouseSystem sys : {kKoch, kPlacidus}) {
    // The polar circle lies at 90 - 23.44 = 66.56 degrees, so 66.57 is just beyond it and 66.5
    // just inside.
    for (double lat : {66.57, 67.0, 70.0, 78.2, 89.0, 90.0, -70.0, -90.0}) {
      for (double ramc = 0.0; ramc < 360.0; ramc += 7.5) {
        Houses h = houses_at(ramc, lat, sys);
        SCOPED_TRACE(testing::Message() << house_system_names[sys] << " " << lat << " " << ramc);
        EXPECT_TRUE(h.fallback);
        for (double c : h.haus) ASSERT_TRUE(std::isfinite(c));
        EXPECT_TRUE(std::isfinite(h.mc));
        EXPECT_EQ(h.asc, ascendant(ramc * kDegToRad, kEps, lat * kDegToRad));
        EXPECT_EQ(h.mc, midheaven(ramc * kDegToRad, kEps));
        for (int n = 1; n <= 12; ++n)
          EXPECT_NEAR(diff_180(h.haus[n], h.asc + (n - 1) * 30.0), 0.0, 1e-9);
      }
    }
  }
  // Just outside the polar circle the quadrant systems still work.
  EXPECT_FALSE(houses_at(90.0, 66.5, kKoch).fallback);
  EXPECT_FALSE(houses_at(90.0, -66.5, kPlacidus).fallback);
  // Equal houses need no semi-arcs and never fall back, even at 80 degrees.
  EXPECT_FALSE(houses_at(90.0, 80.0, kEqual).fallback);
}

TEST(Houses, NonNumbersDoNotHang) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  for (HouseSystem sys : kSystems) {
    for (double ramc : {nan, inf, 1.0}) {
      // Each system gets a non-finite RAMC and, with RAMC 1, a NaN latitude; the result must still
      // come back, and house_of must answer 13, outside 1..12.
      double lat = ramc == 1.0 ? nan : 0.5;
      Houses h = compute_houses(ramc, kEps, lat, sys);
      EXPECT_EQ(house_of(10.0, h.haus), 13);
    }
  }
}

TEST(HouseOf, CuspsBelongToTheFollowingHouse) {
  Houses h = houses_at(200.0, 52.0, kKoch);
  for (int n = 1; n <= 12; ++n) EXPECT_EQ(house_of(h.haus[n], h.haus), n) << n;
  // A point exactly on a cusp opens that house; 1e-9 before cusp 1 still lies in house 12.
  EXPECT_EQ(house_of(norm360(h.haus[1] - 1e-9), h.haus), 12);
  EXPECT_EQ(house_of(norm360(h.haus[1] + 1e-9), h.haus), 1);
  EXPECT_EQ(house_of(h.haus[4] + 0.5 * norm360(h.haus[5] - h.haus[4]), h.haus), 4);
}

TEST(HouseOf, CuspOneJustAfterZeroAries) {
  // Houses crossing 0/360 on both sides of a cusp.
  std::array<double, 14> haus{};
  // Cusps at 0.25 + 30(n - 1): 0.0 and 359.9 fall before cusp 1 in house 12, 330.25 is cusp 12
  // itself, 330.2 just before it in house 11.
  for (int n = 1; n <= 12; ++n) haus[n] = norm360(0.25 + (n - 1) * 30.0);
  haus[0] = haus[12];
  haus[13] = haus[1];
  EXPECT_EQ(house_of(0.0, haus), 12);
  EXPECT_EQ(house_of(359.9, haus), 12);
  EXPECT_EQ(house_of(0.25, haus), 1);
  EXPECT_EQ(house_of(330.25, haus), 12);
  EXPECT_EQ(house_of(330.2, haus), 11);
}

}  // namespace
}  // namespace astro
