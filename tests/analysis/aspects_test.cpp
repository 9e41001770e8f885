/*
 * Checks the aspect code against hand-computed cases: degree-minute conversion, the size and round
 * trip of the eight orb tables, the mapping of bodies to orb rows, and the choice of orb method
 * from two charts. It also covers the packing of aspect codes and asp_pair and asp_compute on
 * placed bodies. zero_tables and pair_result build tables with only the tested cells set and run a
 * single Sun–Moon pair.
 */
#include "analysis/aspects.h"

#include <gtest/gtest.h>

#include <vector>

#include "analysis/orbs.h"
#include "analysis/scratch.h"
#include "base/archive.h"
#include "fixture.h"

namespace analysis {
namespace {

using testing::chart_with;

// Aspect columns of the orb tables, also the indices carried inside asp_code.
constexpr int Con = 0, Opp = 1, Tri = 2, Sqr = 3, Sxt = 4, Ssq = 5;
const std::vector<int> kSunMoon{0, 1};

// Every cell 0 (nothing found) except what a test sets.
orb_tables_t zero_tables() {
  orb_tables_t t;
  for (orben_para& p : t) {
    for (auto& row : p.orb) row.fill(0.0);
  }
  return t;
}

struct Found {
  int aspect;
  double deviation;
};

// Places the Sun at lon_a in chart A and the Moon at lon_b in chart B. It checks that asp_pair's
// return agrees with the stored code (-1 when the cell stays 0), then decodes it; the tests fill
// only t[1].
Found pair_result(const orb_tables_t& t, OrbRule rule, double lon_a, double lon_b) {
  chart::horoskop A = chart_with(kSunMoon, {{0, lon_a}});
  chart::horoskop B = chart_with(kSunMoon, {{1, lon_b}});
  AspMatrix m;
  const int k = asp_pair(m, {t, rule}, A, B, 0, 1, 1);
  const asp_code c = m.at(0, 1);
  EXPECT_EQ(k, c == 0 ? -1 : asp_index(c));
  return {asp_index(c), asp_deviation(c)};
}

TEST(DmToDeg, DegreesAndMinutes) {
  struct Case {
    double dm, deg;
  } cases[] = {{7.30, 7.5},
               {0.45, 0.75},
               {5.00, 5.0},
               {-6.00, -6.0},
               {-0.30, -0.5},
               {0.0, 0.0},
               {10.14, 10 + 14 / 60.0},
               {1.59, 1 + 59 / 60.0}};
  // dm values are packed degrees.minutes: 7.30 is 7 + 30/60 = 7.5, and -0.30 is -0.5, with the
  // sign applying to the whole value.
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(dm_to_deg(c.dm), c.deg) << c.dm;
  // Whole orbs stay exact, so that a deviation of exactly the orb is outside it.
  EXPECT_EQ(dm_to_deg(5.00), 5.0);
  EXPECT_EQ(dm_to_deg(7.30), 7.5);
}

TEST(OrbTables, NewTableHoldsOneDegreeAndEightTablesMakeTheFileSize) {
  const orben_para fresh;
  for (const auto& row : fresh.orb) {
    for (double v : row) EXPECT_EQ(v, 1.0);
  }
  // The archive form of the eight tables: cells only, each a little-endian double.
  orb_tables_t tables;
  for (std::size_t m = 0; m < tables.size(); ++m) {
    for (std::size_t r = 0; r < kOrbRowCount; ++r) {
      for (std::size_t k = 0; k < kAspectCount; ++k) {
        // Distinct, partly negative values, so the round trip also catches swapped cells and lost
        // signs.
        tables[m].orb[r][k] = (k % 3 == 2 ? -1.0 : 1.0) *
                              (static_cast<double>(m + r) + 0.01 * static_cast<double>(k));
      }
    }
  }
  base::Archive out;
  for (orben_para& t : tables) out.io(t.orb);
  // 16128 bytes over 8 tables is 2016 bytes per table, which is 252 doubles of 8 bytes.
  ASSERT_EQ(out.bytes().size(), 16128u);
  const std::vector<std::uint8_t> bytes = out.take_bytes();
  orb_tables_t back;
  base::Archive in(bytes);
  for (orben_para& t : back) in.io(t.orb);
  EXPECT_TRUE(in.at_end());
  EXPECT_EQ(back, tables);
}

TEST(OrbRow, BodiesAxesAndBodiesWithoutRow) {
  for (int b = 0; b <= 15; ++b) EXPECT_EQ(orb_row(b), b);
  // Bodies 23 and 24, Asc and MC in the fixture below, take rows 16 and 17, right after the
  // sixteen body rows.
  EXPECT_EQ(orb_row(23), 16);
  EXPECT_EQ(orb_row(24), 17);
  for (int b : {16, 19, 22, -1, 25}) EXPECT_EQ(orb_row(b), -1) << b;
}

TEST(OrbMethod, FirstMatchingRuleDecides) {
  using namespace chart::typ;
  struct Case {
    int a, b, method;
  } cases[] = {
      {Radix, Radix, 1},          {Composite, Radix, 1},    {Transit, Solar, 2},
      {Radix, Personar, 2},       {Lunar, Sonnenbogen, 2},  {Sonnenbogen, Sekundaer, 4},
      {Radix, Tertiaer, 5},       {Transit, Sekundaer, 5},  {PAKonvers, Radix, 6},
      {MultipleI, Transit, 6},    {Radix, Alterspunkt1, 7}, {Rhythmus, Transit, 7},
      {TransitLangsam, Radix, 3}, {MultipleII, Radix, 1},   {Alterspunkt2, Radix, 1},
      {Radix, Transit, 3},
  };
  for (const Case& c : cases) {
    chart::horoskop A = chart_with(kSunMoon, {}, c.a);
    chart::horoskop B = chart_with(kSunMoon, {}, c.b);
    EXPECT_EQ(orb_method(A, B), c.method) << c.a << " " << c.b;
  }
  chart::horoskop A = chart_with(kSunMoon, {}, Transit);
  // The same object yields method 0 while an equal copy yields 3, so identity decides, not equal
  // content.
  EXPECT_EQ(orb_method(A, A), 0);
  chart::horoskop copy = A;
  EXPECT_EQ(orb_method(A, copy), 3);  // an equal chart is not the same chart
}

TEST(AspCode, PacksIndexAndSignedDeviation) {
  for (int k = 0; k < kAspectCount; ++k) {
    for (int units : {-2048, -59, -1, 0, 1, 60, 2047}) {
      const asp_code c = make_asp_code(k, units);
      EXPECT_EQ(asp_index(c), k);
      EXPECT_EQ(asp_units(c), units);
    }
  }
  EXPECT_EQ(make_asp_code(Tri, 0), 3);
  // Units stay within -2048..2047; 5000 is clamped to the top rather than overflowing into the
  // sign.
  EXPECT_EQ(asp_units(make_asp_code(Con, 5000)), 2047);  // never wraps into the sign
}

TEST(AspPair, OrbRuleStrictTestAndRounding) {
  orb_tables_t t = zero_tables();
  // Trigon orbs are 7°30' for the Sun and 5° for the Moon. larger uses 7.5 and smaller uses 5, so
  // an arc of 127.4 (deviation 7.4) passes under larger and mean but not under smaller.
  t[1].at(0, Tri) = 7.30;
  t[1].at(1, Tri) = 5.00;
  t[1].at(0, Sqr) = 1.00;
  // Square orbs of 1° show the deviation grid: 0.2975° decodes as 0.3, and -0.2975° decodes as
  // -0.295.
  t[1].at(1, Sqr) = 1.00;
  struct Case {
    OrbRule rule;
    double lon_b;
    int aspect;        // -1: none
    double deviation;  // degrees as decoded
  } cases[] = {
      {OrbRule::larger, 127.4, Tri, 7.4},   {OrbRule::mean, 127.4, Tri, 7.4},
      {OrbRule::smaller, 127.4, -1, 0.0},   {OrbRule::smaller, 124.99, Tri, 4.99},
      {OrbRule::smaller, 125.0, -1, 0.0},  // exactly the orb: outside
      {OrbRule::larger, 127.5, -1, 0.0},   // exactly 7°30'
      {OrbRule::larger, 112.6, Tri, -7.4},  {OrbRule::larger, 89.7025, Sqr, -0.295},
      {OrbRule::larger, 90.2975, Sqr, 0.3}, {OrbRule::larger, 89.703, Sqr, -0.295},
  };
  for (const Case& c : cases) {
    const Found f = pair_result(t, c.rule, 0.0, c.lon_b);
    EXPECT_EQ(f.aspect, c.aspect) << c.lon_b;
    if (c.aspect >= 0) {
      EXPECT_NEAR(f.deviation, c.deviation, 1e-12) << c.lon_b;
    }
  }
}

TEST(AspPair, NegativeDeviationRoundsToNearestUnit) {
  orb_tables_t t = zero_tables();
  t[1].at(0, Sqr) = 1.00;
  t[1].at(1, Sqr) = 1.00;
  struct Case {
    double dev;
    int units;
  } cases[] = {{-0.2975, -59}, {0.2975, 60}, {-0.297, -59}, {-0.2976, -60},
               {0.0024, 0},    {-0.0024, 0}, {-0.0026, -1}};
  // Units are 1/200°: 0.2975° is 59.5 units and rounds to 60, and -59.5 rounds up to -59, while
  // -0.2976 (-59.52) gives -60; ties go toward positive.
  for (const Case& c : cases) {
    chart::horoskop A = chart_with(kSunMoon, {{0, 10.0}});
    chart::horoskop B = chart_with(kSunMoon, {{1, 100.0 + c.dev}});
    AspMatrix m;
    ASSERT_EQ(asp_pair(m, {t, OrbRule::larger}, A, B, 0, 1, 1), Sqr) << c.dev;
    EXPECT_EQ(asp_units(m.at(0, 1)), c.units) << c.dev;
  }
}

TEST(AspPair, NegativeOrbCountsZeroOrbSkipsFirstQualifyingWins) {
  orb_tables_t t = zero_tables();
  // The Moon's 8° admits an arc of 7 under larger; under smaller, the -6 cell gives no aspect.
  t[1].at(0, Con) = -6.00;
  t[1].at(1, Con) = 8.00;
  EXPECT_EQ(pair_result(t, OrbRule::larger, 0.0, 7.0).aspect, Con);
  EXPECT_EQ(pair_result(t, OrbRule::smaller, 0.0, 7.0).aspect, -1);

  // Arc 52: both Sextil (60) and 1/2 Quadrat (45) qualify; the lower index wins.
  t[1].at(0, Sxt) = t[1].at(1, Sxt) = 10.00;
  t[1].at(0, Ssq) = t[1].at(1, Ssq) = 10.00;
  Found f = pair_result(t, OrbRule::larger, 0.0, 52.0);
  EXPECT_EQ(f.aspect, Sxt);
  EXPECT_NEAR(f.deviation, -8.0, 1e-12);
  // A zero cell for one body skips that aspect for the pair.
  t[1].at(1, Sxt) = 0.0;
  EXPECT_EQ(pair_result(t, OrbRule::larger, 0.0, 52.0).aspect, Ssq);
}

TEST(AspPair, OrbsBeyondTheCodeAreCut) {
  orb_tables_t t = zero_tables();
  t[1].at(0, Opp) = t[1].at(1, Opp) = 15.00;
  // 2047 units are 10.235°, so a 15° orb is cut there. A deviation of 12 fails, -10.23 (2046
  // units) passes, and 10°14' = 10.2333° fits uncut.
  EXPECT_EQ(pair_result(t, OrbRule::larger, 0.0, 168.0).aspect, -1);  // dev 12 > 10°14'
  Found f = pair_result(t, OrbRule::larger, 0.0, 169.77);
  EXPECT_EQ(f.aspect, Opp);
  EXPECT_NEAR(f.deviation, -10.23, 1e-12);
  t[1].at(0, Opp) = t[1].at(1, Opp) = 10.14;  // the largest orb that fits stays whole
  EXPECT_EQ(pair_result(t, OrbRule::larger, 0.0, 180.0 - 10.233).aspect, Opp);
}

// Rows 0, 1, 4, 16 and 17 are Sun, Moon, Mars, Asc and MC through orb_row; table 0 narrows the
// conjunction to 1°.
class AspCompute : public ::testing::Test {
 protected:
  // Sonne, Mond, Mars, Asc, MC.
  const std::vector<int> selected{0, 1, 4, 23, 24};
  orb_tables_t tables = zero_tables();
  OrbSetup orbs{tables, OrbRule::larger};
  Scratch s;

  AspCompute() {
    for (orben_para& p : tables) {
      for (int r : {0, 1, 4, 16, 17}) {
        p.at(r, Con) = 2.30;
        p.at(r, Tri) = 5.00;
        p.at(r, Sqr) = 3.00;
      }
    }
    for (int r : {0, 1, 4, 16, 17}) tables[0].at(r, Con) = 1.00;
  }
  chart::horoskop radix() const {
    return chart_with(selected, {{0, 10.0}, {1, 130.0}, {4, 100.0}, {23, 221.0}, {24, 10.5}});
  }
};

TEST_F(AspCompute, OneChartEveryUnorderedPairBothHalves) {
  const chart::horoskop h = radix();
  // asp_compute must clear stale cells, or the count of 14 below would fail.
  s.asp_matrix.code[4][4] = 99;  // left over from an earlier computation
  // orb_method gives 0 for the same object, so table 0 applies, and its 1° conjunction still
  // admits Sun–MC at 0.5° (100 units).
  EXPECT_EQ(asp_compute(s, orbs, selected, h, h), 0);
  const AspMatrix& m = s.asp_matrix;
  struct Expect {
    int a, b, aspect, units;
  } expected[] = {{0, 1, Tri, 0},     {0, 4, Sqr, 0},    {0, 24, Con, 100}, {1, 23, Sqr, 200},
                  {1, 24, Tri, -100}, {4, 23, Tri, 200}, {4, 24, Sqr, -100}};
  int found = 0;
  for (const Expect& e : expected) {
    EXPECT_EQ(m.at(e.a, e.b), make_asp_code(e.aspect, e.units)) << e.a << "-" << e.b;
    EXPECT_EQ(m.at(e.b, e.a), m.at(e.a, e.b)) << e.a << "-" << e.b;
  }
  for (const auto& row : m.code) {
    for (asp_code c : row) found += c != 0;
  }
  // Seven of the ten unordered pairs form an aspect. For example, Moon 130 and MC 10.5 give arc
  // 119.5, a Trigon at -0.5° = -100 units. Each pair is stored in both halves, and the diagonal
  // stays 0.
  EXPECT_EQ(found, 2 * 7);
  EXPECT_EQ(m.at(0, 1), 3);  // Trigon, deviation 0
}

TEST_F(AspCompute, AbsentSlotsTakeNoPart) {
  chart::horoskop h = radix();
  // Slot 2 is Mars, third in selected; the matrix is still indexed by its body number 4.
  h.body_slot[2] = -1;  // Mars
  asp_compute(s, orbs, selected, h, h);
  for (int b : {0, 1, 23, 24}) {
    EXPECT_EQ(s.asp_matrix.at(4, b), 0);
    EXPECT_EQ(s.asp_matrix.at(b, 4), 0);
  }
  EXPECT_NE(s.asp_matrix.at(0, 1), 0);
}

TEST_F(AspCompute, TwoChartsEveryOrderedPairOnce) {
  const chart::horoskop A =
      chart_with(selected, {{0, 359.0}, {1, 123.0}, {4, 60.0}, {23, 200.0}, {24, 290.0}});
  chart::horoskop B = chart_with(selected, {{0, 1.0}, {1, 241.0}});
  B.body_slot[2] = B.body_slot[3] = B.body_slot[4] = -1;
  EXPECT_EQ(asp_compute(s, orbs, selected, A, B), 1);
  const AspMatrix& m = s.asp_matrix;
  // Each cell holds A's body (row) against B's body (column), once. A's Moon at 123 against B's
  // Sun at 1 is arc 122, +2° = 400 units, while the mirrored cell is a different pair.
  EXPECT_EQ(m.at(0, 0), make_asp_code(Con, 400));  // 359 and 1: arc 2 within 2°30', once
  EXPECT_EQ(m.at(0, 1), make_asp_code(Tri, -400));
  EXPECT_EQ(m.at(1, 0), make_asp_code(Tri, 400));
  EXPECT_EQ(m.at(1, 1), make_asp_code(Tri, -400));
  int found = 0;
  for (const auto& row : m.code) {
    for (asp_code c : row) found += c != 0;
  }
  // Only B's Sun and Moon have slots, so there are 2 × 2 ordered pairs, and every one has an
  // aspect.
  EXPECT_EQ(found, 4);
}

}  // namespace
}  // namespace analysis
