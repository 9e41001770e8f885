#include "analysis/halfsums.h"

#include <gtest/gtest.h>

#include <vector>

#include "fixture.h"

namespace analysis {
namespace {

using testing::chart_with;

std::uint16_t pair(int i, int j) {
  return static_cast<std::uint16_t>((j << 8) | i);
}

TEST(HsPoint, NearerMidpoint) {
  struct Case {
    double p, q, h;
  } cases[] = {{350, 10, 0}, {10, 350, 0},    {10, 190, 100}, {190, 10, 100}, {300, 100, 20},
               {359, 1, 0},  {100, 100, 100}, {0, 0, 0},      {179, 359, 269}};
  const std::vector<int> sel{0, 1};
  for (const Case& c : cases) {
    const chart::horoskop P = chart_with(sel, {{0, c.p}});
    const chart::horoskop Q = chart_with(sel, {{1, c.q}});
    const double h = hs_point(P, 0, Q, 1);
    EXPECT_DOUBLE_EQ(h, c.h) << c.p << " " << c.q;
    EXPECT_LT(h, 360.0);
  }
}

TEST(HsTrees, MembershipIsStrictForConjunctionAndOpposition) {
  const std::vector<int> sel{0, 1, 2};  // root Sonne, pair Mond/Merkur
  struct Case {
    double mid;  // midpoint of the pair, the root at 0
    double orb;
    bool listed;
  } cases[] = {{1.0, 1.0, false},   {59.0 / 60.0, 1.0, true},
               {-1.0, 1.0, false},  {359.0 + 1.0 / 60, 1.0, true},
               {179.5, 0.5, false}, {179.5, 0.51, true},
               {180.5, 0.6, true},  {181.0, 1.0, false}};
  for (const Case& c : cases) {
    // Mond and Merkur 20° either side of the midpoint.
    const chart::horoskop h = chart_with(sel, {{0, 0.0},
                                               {1, c.mid - 20.0 + (c.mid < 20 ? 360 : 0)},
                                               {2, c.mid + 20.0 - (c.mid >= 340 ? 360 : 0)}});
    const auto trees = hs_trees(h, h, sel, c.orb);
    ASSERT_EQ(trees.size(), 3u);
    const bool listed = trees[0].size() == 2 && trees[0][1] == pair(1, 2);
    EXPECT_EQ(listed, c.listed) << c.mid << " orb " << c.orb;
  }
}

TEST(HsTrees, OneChartSkipsTheRootTwoChartsDoNot) {
  // Four bodies: each tree of one chart tests the three pairs of the other three.
  const std::vector<int> sel{0, 1, 2, 3};
  const chart::horoskop h = chart_with(sel, {{0, 0.0}, {1, 0.0}, {2, 10.0}, {3, 350.0}});
  const auto one = hs_trees(h, h, sel, 1.0);
  ASSERT_EQ(one.size(), 4u);
  // Sonne at 0: (Merkur, Venus) meet at 0; (Mond, Merkur) at 5 and (Mond, Venus) at 355 do not.
  EXPECT_EQ(one[0], (hs_tree{0, pair(2, 3)}));
  EXPECT_EQ(one[1], (hs_tree{1, pair(2, 3)}));
  EXPECT_EQ(one[2], (hs_tree{2}));  // a tree without pairs still exists
  EXPECT_EQ(one[3], (hs_tree{3}));

  const chart::horoskop copy = h;  // equal, but a second chart
  const auto two = hs_trees(h, copy, sel, 1.0);
  EXPECT_EQ(two[0], (hs_tree{0, pair(0, 1), pair(2, 3)}));
  EXPECT_EQ(two[2], (hs_tree{2}));
}

TEST(HsTrees, RootsFromAPairsFromPresentBodiesOfB) {
  const std::vector<int> sel{0, 1, 2, 3};
  chart::horoskop A = chart_with(sel, {{0, 100.0}, {1, 5.0}});
  A.body_slot[2] = A.body_slot[3] = -1;
  chart::horoskop B = chart_with(sel, {{0, 90.0}, {1, 110.0}, {2, 200.0}, {3, 0.0}});
  const auto trees = hs_trees(A, B, sel, 1.0);
  ASSERT_EQ(trees.size(), 2u);
  EXPECT_EQ(trees[0], (hs_tree{0, pair(0, 1), pair(2, 3)}));  // at 100, and at 280 opposite
  EXPECT_EQ(trees[1], (hs_tree{1}));
  B.body_slot[3] = -1;
  EXPECT_EQ(hs_trees(A, B, sel, 1.0)[0], (hs_tree{0, pair(0, 1)}));
}

std::vector<hs_tree> trees_of_sizes(std::initializer_list<std::size_t> sizes) {
  std::vector<hs_tree> trees;
  for (std::size_t s : sizes) trees.emplace_back(s, std::uint16_t{0});
  return trees;
}

TEST(HsLayout, BandsShrinkingAndGivingUp) {
  const auto six = trees_of_sizes({3, 3, 3, 3, 3, 3});
  struct Case {
    int width, height, symbol;
    HsLayout expected;
  } cases[] = {
      {100, 0, 10, {3, 2, 10}},    // 35 per tree: two per band
      {210, 0, 10, {1, 6, 10}},    // all in one band
      {34, 0, 10, {0, 0, 0}},      // not even one tree fits the width
      {100, 106, 10, {3, 2, 10}},  // 10 x 9 lines < 106 - 5 x 3
      {100, 105, 10, {2, 3, 9}},   // one pixel less: size 9, 31 per tree, two bands
      {100, 3, 10, {0, 0, 0}},     // fits at no size of 1 or more
  };
  for (const Case& c : cases) {
    const HsLayout l = hs_layout(six, c.width, c.height, c.symbol);
    EXPECT_EQ(l.bands, c.expected.bands) << c.width << "x" << c.height;
    EXPECT_EQ(l.per_band, c.expected.per_band) << c.width << "x" << c.height;
    EXPECT_EQ(l.symbol, c.expected.symbol) << c.width << "x" << c.height;
  }
  EXPECT_EQ(hs_layout({}, 1000, 1000, 10).bands, 0);  // no present body
  // The longest tree of each band counts: bands {5, 1} and {1, 1} give 5 + 1 lines.
  const auto mixed = trees_of_sizes({5, 1, 1, 1});
  EXPECT_EQ(hs_layout(mixed, 70, 71, 10).bands, 2);  // 60 < 71 - 10
  EXPECT_EQ(hs_layout(mixed, 70, 70, 10).symbol, 9);
}

TEST(HsTreesBuild, FillsAndLaysOut) {
  const std::vector<int> sel{0, 1, 2, 3};
  const chart::horoskop h = chart_with(sel, {{0, 0.0}, {1, 0.0}, {2, 10.0}, {3, 350.0}});
  std::vector<hs_tree> trees;
  int symbol = 10;
  int per_band = -1;
  EXPECT_EQ(hs_trees_build(trees, h, h, sel, 1.0, 70, 0, symbol, per_band), 2);
  EXPECT_EQ(trees.size(), 4u);
  EXPECT_EQ(per_band, 2);
  EXPECT_EQ(symbol, 10);
  EXPECT_EQ(hs_trees_build(trees, h, h, sel, 1.0, 20, 0, symbol, per_band), 0);
  EXPECT_EQ(per_band, 2);  // left alone when nothing fits
}

}  // namespace
}  // namespace analysis
