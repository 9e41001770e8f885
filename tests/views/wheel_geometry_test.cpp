/*
 * Checks the wheel geometry. It covers the rotation taken from orientation and first cusp, and the
 * ring radii for one chart and for a concentric pair. It covers spreading crowded symbols apart
 * inside quadrant sectors or around the full circle, the same spreading applied to a whole chart,
 * and the hit test on symbol places. The expected numbers follow from the radius 900, where P is
 * 100 for one chart and 90 for two, and from spread margins E of 0.9 D.
 */
#include "views/geometry/wheel_geometry.h"

#include <gtest/gtest.h>

#include <cmath>

#include "astro/angles.h"
#include "chart/horoskop.h"

namespace views {
namespace {

TEST(WheelRotation, AscendantLeftPutsTheAscendantAt180) {
  // With orientation 0 and houses, rho is 180 − cusp1 = 170. screen_angle adds rho to the
  // longitude, so 10° lands at 180 and 40° at 210.
  const double rho = wheel_rotation(0, true, 10.0);
  EXPECT_DOUBLE_EQ(rho, 170.0);
  EXPECT_DOUBLE_EQ(screen_angle(10.0, rho), 180.0);  // the ascendant on the left
  EXPECT_DOUBLE_EQ(screen_angle(0.0, rho), 170.0);   // 0° Widder
  EXPECT_DOUBLE_EQ(screen_angle(40.0, rho), 210.0);  // signs follow counter-clockwise
  // polar gives x = r·cos and y = r·sin, so 180° is the point (−100, 0).
  const Pt asc = polar(100.0, screen_angle(10.0, rho));
  EXPECT_NEAR(asc.x, -100.0, 1e-9);
  EXPECT_NEAR(asc.y, 0.0, 1e-9);
}

TEST(WheelRotation, OrientationTable) {
  struct Case {
    int orientation;
    bool houses;
    double cusp1, rho;
  };
  // Orientation 0 with houses turns cusp 1 to 180: a cusp of 200 gives −20, taken as 340. Without
  // houses, and for orientations 1 and 2, the cusp is ignored and rho is 0 or 180.
  for (const Case c :
       {Case{0, true, 200.0, 340.0}, Case{0, false, 10.0, 0.0}, Case{1, true, 10.0, 0.0},
        Case{2, true, 10.0, 180.0}, Case{2, false, 10.0, 180.0}}) {
    EXPECT_DOUBLE_EQ(wheel_rotation(c.orientation, c.houses, c.cusp1), c.rho)
        << c.orientation << " " << c.houses;
  }
}

TEST(WheelRadii, OneChartAndConcentric) {
  // With P at 100, the planet ring lies 70 inside the inner zodiac circle and the aspect circle
  // lies 140 inside the planet ring.
  const Radii one = wheel_radii(900.0, {}, false, true, true);
  EXPECT_DOUBLE_EQ(one.house_out, 900.0);
  EXPECT_DOUBLE_EQ(one.P, 100.0);
  EXPECT_DOUBLE_EQ(one.zod_out, 900.0 - 1.1 * one.H);
  EXPECT_DOUBLE_EQ(one.zod_in, one.zod_out - 1.25 * one.Z);
  EXPECT_DOUBLE_EQ(one.planets, one.zod_in - 70.0);
  EXPECT_DOUBLE_EQ(one.aspect, one.planets - 140.0);
  // Without houses the zodiac touches the outer edge; sizes below 50 % act as 100 %.
  const Radii bare = wheel_radii(900.0, {10, 20, 30}, false, false, false);
  EXPECT_DOUBLE_EQ(bare.zod_out, 900.0);
  EXPECT_DOUBLE_EQ(bare.P, 100.0);
  // For two charts P drops to 90. The outer planets sit 36 in from 900, and the outer edge is
  // another 45 further in, at 819.
  const Radii two = wheel_radii(900.0, {}, true, true, false);
  EXPECT_DOUBLE_EQ(two.P, 90.0);
  EXPECT_DOUBLE_EQ(two.outer_planets, 900.0 - 36.0);
  EXPECT_DOUBLE_EQ(two.outer_edge, 864.0 - 45.0);
  // The last flag decides B's houses. Without them the house circle is the outer edge; with them
  // it lies one H further in.
  EXPECT_DOUBLE_EQ(two.house_out, two.outer_edge);  // B without houses
  const Radii two_h = wheel_radii(900.0, {}, true, true, true);
  EXPECT_DOUBLE_EQ(two_h.house_out, two_h.outer_edge - two_h.H);
}

// Values in one quadrant of 0..90..180..270..360.
std::vector<SpreadValue> values(std::initializer_list<double> vs) {
  std::vector<SpreadValue> out;
  // The fields are value, inner-ring mark and present. Each body here starts on the outer ring and
  // present.
  for (double v : vs) out.push_back({v, false, true});
  return out;
}

// D is the least symbol distance and E is the margin kept from a sector boundary. The bounds cut
// the circle into quadrants.
SpreadSetup quadrants(double D) {
  SpreadSetup s;
  s.D = D;
  s.E = 0.9 * D;
  s.bounds = {0, 90, 180, 270, 360};
  return s;
}

TEST(Spreading, TwoBodiesOneDegreeApartEndAtLeastDApartAndTheLaterOnTheInnerRing) {
  auto v = values({40.0, 41.0});
  spread_values(v, quadrants(3.4));
  EXPECT_GE(v[1].v - v[0].v, 3.4 - 1e-9);
  EXPECT_LT(v[1].v - v[0].v, 2 * 3.4);
  EXPECT_FALSE(v[0].ring);
  EXPECT_TRUE(v[1].ring);
  // Spread about their middle.
  EXPECT_NEAR((v[0].v + v[1].v) / 2, 40.5, 0.5);
}

TEST(Spreading, QuadrantBoundaryPinsAndCrowdsStayInside) {
  // Five bodies crowd just after the ascendant: the first is pinned at E, none crosses 0.
  auto v = values({0.2, 0.5, 1.0, 1.5, 2.0});
  const SpreadSetup s = quadrants(3.4);
  spread_values(v, s);
  EXPECT_DOUBLE_EQ(v[0].v, s.E);
  for (std::size_t k = 1; k < v.size(); ++k) {
    EXPECT_GE(v[k].v - v[k - 1].v, 3.4 - 1e-6) << k;
    EXPECT_LE(v[k].v, 90.0 - s.E);
  }
}

TEST(Spreading, BodyOnTheMcBoundaryBelongsToTheSectorEndingThere) {
  // MC 270° after the ascendant: a body exactly there is pinned below it, not after it.
  auto v = values({268.0, 270.0, 272.0});
  const SpreadSetup s = quadrants(3.0);
  spread_values(v, s);
  EXPECT_DOUBLE_EQ(v[1].v, 270.0 - s.E);
  EXPECT_LT(v[0].v, v[1].v - 3.0 + 1e-9);
  EXPECT_GE(v[2].v, 270.0 + s.E - 1e-9);  // the next sector keeps its own margin
}

TEST(Spreading, ImpossibleSectorEndsWithoutLooping) {
  std::vector<SpreadValue> v;
  // 40 bodies 5 apart need 195°, more than a 90° quadrant holds. The test only asks that the call
  // returns and that every body stays within 4.5 .. 85.5.
  for (int k = 0; k < 40; ++k) v.push_back({10.0 + 0.1 * k, false, true});
  spread_values(v, quadrants(5.0));
  for (const auto& e : v) {
    EXPECT_GE(e.v, 4.5 - 1e-9);
    EXPECT_LE(e.v, 85.5 + 1e-9);
  }
}

TEST(Spreading, CircularModeSpreadsAcrossZeroAndLeavesAbsentBodies) {
  SpreadSetup s;
  s.D = 3.0;
  s.E = 2.7;
  s.circular = true;
  auto v = values({0.5, 120.0, 359.5});
  v.push_back({400.0, false, false});
  spread_values(v, s);
  // The body at 0.5 may be pushed below zero, so norm360 brings it back before the gap across 0°
  // to 359.5 is measured.
  const double gap = astro::norm360(v[0].v) + 360.0 - v[2].v;
  EXPECT_GE(gap, 3.0 - 1e-9);
  EXPECT_DOUBLE_EQ(v[1].v, 120.0);
  EXPECT_DOUBLE_EQ(v[3].v, 400.0);
}

chart::horoskop chart_with(bool houses, std::initializer_list<double> lons) {
  chart::horoskop h;
  h.calc_typ = 0;
  h.calc_done = 1;
  h.haus_ok = houses ? 1 : 0;
  // The cusps lie at 100 + 30 (k − 1), so haus[1] is 100, matching the ascendant in lon[23].
  for (std::size_t k = 0; k < 13; ++k) h.haus[k] = astro::norm360(100.0 + 30.0 * (double(k) - 1));
  std::size_t k = 0;
  for (double l : lons) h.lon[k++] = l;
  h.lon[23] = 100.0;
  h.lon[24] = 10.0;
  return h;
}

TEST(Spreading, ChartWithoutHousesRunsCircularOverTheAscendantCusp) {
  // Cusp 1 at 100°: with houses the bodies at 99° and 101° are split by the ascendant
  // boundary; without houses they simply move apart.
  const std::vector<int> sel{0, 1, 2, 23, 24};
  const Radii r = wheel_radii(450.0, {}, false, true, true);
  chart::horoskop with = chart_with(true, {99.0, 101.0, 200.0});
  chart::horoskop without = chart_with(false, {99.0, 101.0, 200.0});
  const auto a = spread_chart(with, sel, 3, r, 0.0, false, false);
  const auto b = spread_chart(without, sel, 3, r, 0.0, false, false);
  // Expected angles use E = 0.9 D. With houses, 99 and 101 are held on either side of the 100°
  // cusp; without houses they move apart freely.
  const double D = spread_distance(r.P, r.planets, false);
  EXPECT_NEAR(a[1].angle, 100.0 + 0.9 * D, 1e-9);  // pinned after the ascendant
  EXPECT_NEAR(a[0].angle, 100.0 - 0.9 * D, 1e-9);  // pinned before it
  EXPECT_GE(b[1].angle - b[0].angle, D - 1e-9);
  EXPECT_LT(b[0].angle, 99.0);
  EXPECT_GT(b[1].angle, 101.0);
  EXPECT_DOUBLE_EQ(b[2].angle, 200.0);
  // The ring-marked symbol sits 0.73 P further in.
  if (b[1].ring) {
    EXPECT_NEAR(std::hypot(b[1].at.x, b[1].at.y), r.planets - 0.73 * r.P, 1e-9);
  }
}

TEST(HitTest, ClearedPlacesNeverHit) {
  const std::vector<Pt> places{{0, 0}, {100, 100}, {130, 100}};
  // The place at the origin never hits, even under the pointer. The point (108, 92) is 11.3 from
  // (100, 100) in a straight line yet still hits, so the test keeps within 10 on each axis. (125,
  // 100) hits only place 2, and (115, 120) is 15 and 20 off both places, so it misses.
  EXPECT_EQ(hit_test(places, {0, 0}, 10), -1);
  EXPECT_EQ(hit_test(places, {108, 92}, 10), 1);
  EXPECT_EQ(hit_test(places, {125, 100}, 10), 2);
  EXPECT_EQ(hit_test(places, {115, 120}, 10), -1);
}

}  // namespace
}  // namespace views
