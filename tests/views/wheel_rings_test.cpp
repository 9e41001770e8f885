#include "views/geometry/wheel_rings.h"

#include <gtest/gtest.h>

#include <cmath>

#include "chart/horoskop.h"
#include "views/geometry/wheel_aspects.h"

namespace views {
namespace {

double length(const Segment& s) {
  return std::hypot(s.b.x - s.a.x, s.b.y - s.a.y);
}

TEST(DegreeTicks, CountFollowsTheSwitchesAndSignTicksSpanTheBand) {
  const Radii r = wheel_radii(900.0, {}, true, true, true);
  RingSwitches s;
  EXPECT_EQ(degree_ticks(r, 0.0, s).size(), 72u);  // every fifth degree
  s.one_degree = true;
  EXPECT_EQ(degree_ticks(r, 0.0, s).size(), 360u);
  s.decans = true;           // + 36 on the decan circle
  s.degrees_outside = true;  // + 360 outside
  s.concentric = true;       // + 360 on the outer chart's edge
  ASSERT_NE(r.outer_edge, r.house_out);
  const auto all = degree_ticks(r, 10.0, s);
  EXPECT_EQ(all.size(), 360u + 36u + 360u + 360u);
  // The first tick of a degree is the inner one, turned by the rotation; at a sign boundary it
  // reaches the outer zodiac circle, elsewhere it stays short.
  EXPECT_DOUBLE_EQ(all.front().theta, 10.0);
  EXPECT_DOUBLE_EQ(all.front().r0, r.zod_in);
  EXPECT_DOUBLE_EQ(all.front().r1, r.zod_out);
  const auto& one_degree = all[4];  // degree 0 has four ticks, degree 1 begins here
  EXPECT_DOUBLE_EQ(one_degree.theta, 11.0);
  EXPECT_DOUBLE_EQ(one_degree.r1, r.zod_in * 1.015);
}

TEST(RingCircles, OptionalCirclesByTheirSwitches) {
  const Radii r = wheel_radii(900.0, {}, false, true, true);
  RingSwitches s;
  EXPECT_EQ(ring_circles(r, s).size(), 4u);
  s.decans = s.outer_circle = s.aspect_circle = true;
  const auto c = ring_circles(r, s);
  ASSERT_EQ(c.size(), 7u);
  EXPECT_DOUBLE_EQ(c[4], 0.982 * r.zod_out);
  EXPECT_DOUBLE_EQ(c[5], r.house_out);
  EXPECT_DOUBLE_EQ(c[6], r.aspect + 0.1 * r.P);
}

TEST(BodyStrokes, ConnectorIsCappedAndStubsOnlyForTheInnerChart) {
  const Radii r = wheel_radii(900.0, {}, false, true, true);
  Placed far;
  far.present = true;
  far.at = polar(r.planets, 40.0);  // the symbol moved 10 degrees away
  const BodyStrokes inner = body_strokes(r, 30.0, far, false, false, false, true);
  ASSERT_TRUE(inner.connector.has_value());
  EXPECT_NEAR(length(*inner.connector), 2.0 * r.P / 10.0, 1e-9);
  ASSERT_TRUE(inner.stub.has_value());
  EXPECT_DOUBLE_EQ(inner.stub->r1 - inner.stub->r0, aspect_stub_length(r, false));
  EXPECT_TRUE(inner.stub_connector.has_value());
  // Aspects inside the wheel shorten the connector; the outer chart has no stub.
  EXPECT_NEAR(length(*body_strokes(r, 30.0, far, false, false, true, true).connector),
              0.7 * 2.0 * r.P / 10.0, 1e-9);
  const BodyStrokes outer = body_strokes(r, 30.0, far, true, true, false, true);
  EXPECT_FALSE(outer.stub.has_value());
  // A symbol right at the tick's end needs no connector.
  Placed here;
  here.at = polar(r.zod_in - r.P / 10.0, 30.0);
  EXPECT_FALSE(body_strokes(r, 30.0, here, false, false, false, false).connector.has_value());
}

TEST(AxisArrow, TipOnTheHouseCircleAndBaseSymmetric) {
  const Radii r = wheel_radii(900.0, {}, false, true, true);
  const auto head = axis_arrow(r, 90.0, false);
  EXPECT_NEAR(head[0].x, 0.0, 1e-9);
  EXPECT_NEAR(head[0].y, r.house_out, 1e-9);
  EXPECT_NEAR(head[1].x, -head[2].x, 1e-9);
  EXPECT_NEAR(head[1].y, head[2].y, 1e-9);
}

TEST(WheelPairs, SideBySideOnlyForTwoCharts) {
  chart::horoskop a, b;
  const auto side = wheel_pairs(a, b, true);
  ASSERT_EQ(side.size(), 2u);
  EXPECT_EQ(side[0].a, &a);
  EXPECT_EQ(side[0].b, &a);
  EXPECT_EQ(side[1].a, &b);
  EXPECT_EQ(side[1].b, &b);
  const auto one = wheel_pairs(a, a, true);
  ASSERT_EQ(one.size(), 1u);
  EXPECT_EQ(one[0].b, &a);
  const auto inside = wheel_pairs(a, b, false);
  ASSERT_EQ(inside.size(), 1u);
  EXPECT_EQ(inside[0].b, &b);
}

}  // namespace
}  // namespace views
