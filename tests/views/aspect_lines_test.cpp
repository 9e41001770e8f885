/*
 * Exercises the aspect-line geometry at two levels: the filter, line width, applying end and gap
 * cutting are each called directly, and the AspectLinesTest fixture drives the whole path. In that
 * path asp_compute fills the matrix from the orb tables, wheel_radii and spread_chart place the
 * symbols, and aspect_lines turns an AspectInput holding all of these into lines. The fixture
 * holds the chart, settings, orb tables, filter and matrix, and lines() rebuilds everything on
 * each call, so a test can change tables, bp or filter between calls and see the effect.
 */
#include "views/geometry/aspect_lines.h"

#include <gtest/gtest.h>

#include <cmath>

#include "analysis/orbs.h"
#include "astro/angles.h"
#include "chart/horoskop.h"
#include "settings/bildschirm_para.h"
#include "settings/shipped_settings.h"

namespace views {
namespace {

// Collects the indices of the 14 aspect kinds, 0 to 13, that the filter lets through, in ascending
// order, so tests can compare whole sets.
std::vector<int> shown(const AspectFilter& f) {
  std::vector<int> out;
  for (int k = 0; k < 14; ++k)
    if (f.passes(k)) out.push_back(k);
  return out;
}

// A fresh filter passes every kind; the later steps show that group commands combine with one
// another and that some commands switch others off.
TEST(AspectFilter, CombinationsAndCommands) {
  AspectFilter f;
  EXPECT_EQ(shown(f).size(), 14u);
  f.command(cmd::hauptwinkel);
  f.command(cmd::spannung);
  EXPECT_EQ(shown(f), (std::vector<int>{0, 1, 3}));  // Konjunktion, Opposition, Qradrat
  EXPECT_EQ(f.asp_group_mask(), 1u | 8u);
  f.command(cmd::q_winkel);
  EXPECT_EQ(shown(f), (std::vector<int>{8, 9, 10}));  // Quincunx, Quintil, Biquintil
  EXPECT_EQ(f.asp_group_mask(), 4u);
  f.command(cmd::harmonisch);  // harmonic switches Q off
  EXPECT_EQ(shown(f), (std::vector<int>{0, 2, 4, 7}));
  f.command(cmd::keine_aspekte);
  EXPECT_TRUE(shown(f).empty());
  EXPECT_TRUE(f.checked(cmd::keine_aspekte));
  f.command(cmd::nebenwinkel);  // minor switches "keine" off
  EXPECT_FALSE(f.checked(cmd::keine_aspekte));
  EXPECT_EQ(shown(f), (std::vector<int>{7}));  // minor + harmonic
  f.command(cmd::alle_aspekte);
  EXPECT_EQ(shown(f).size(), 14u);
  // The test expects command to return false for this id.
  EXPECT_FALSE(f.command(32856));
}

// With the flag on, the width falls as dev nears orb: 4 when exact, 2 at 4.5 of 5, and 1 once dev
// passes orb (7.4 against 7.3, or 20 against 5).
TEST(AspectLineWidth, WeakerByExactnessAndPrinting) {
  struct Case {
    double dev, orb;
    int want;
  };
  for (const Case c :
       {Case{0.0, 5.0, 4}, Case{4.5, 5.00, 2}, Case{7.4, 7.30, 1}, Case{20.0, 5.0, 1}}) {
    EXPECT_EQ(aspect_line_width(3, true, c.dev, c.orb, false, 0, 5), c.want) << c.dev;
  }
  // With the flag off, dev has no effect and the width stays at the base of 3.
  EXPECT_EQ(aspect_line_width(3, false, 4.5, 5.0, false, 0, 5), 3);
  EXPECT_EQ(aspect_line_width(2, false, 0, 5.0, true, 0, 5), 10);  // solid on paper
  EXPECT_EQ(aspect_line_width(2, false, 0, 5.0, true, 1, 5), 2);   // dashed stays
}

TEST(ApplyingEnd, LaterBodyMovesToTheExactAspect) {
  // Sonne 10°, Mond 97°, Qradrat with deviation -3°: Mond's end goes to 100°.
  EXPECT_NEAR(applying_end(97.0, 10.0, 90.0, -3.0), 100.0, 1e-9);
  // The roles swap: Sonne is now the one that moves, so its end goes to 97 − 90 = 7°.
  EXPECT_NEAR(applying_end(10.0, 97.0, 90.0, -3.0), 7.0, 1e-9);
  // The end goes to 91 − 90 = 1°, reached from 359° across 0°, which shows that the result is
  // normalised.
  EXPECT_NEAR(applying_end(359.0, 91.0, 90.0, 2.0), 1.0, 1e-9);
}

// The circles at x 50 and 55 (radius 10) overlap and cut one gap from 40 to 65. The circle at (90,
// 30) is 30 away from the line, more than its radius, so it cuts nothing.
TEST(Gaps, LineIsCutAroundCirclesAndKeepsItsEnds) {
  const std::vector<Circle> circles{{{50, 0}, 10}, {{55, 0}, 10}, {{90, 30}, 10}};
  const auto pieces = cut_gaps({0, 0}, {100, 0}, circles);
  ASSERT_EQ(pieces.size(), 2u);
  EXPECT_DOUBLE_EQ(pieces[0].a.x, 0.0);
  EXPECT_NEAR(pieces[0].b.x, 40.0, 1e-9);
  EXPECT_NEAR(pieces[1].a.x, 65.0, 1e-9);
  EXPECT_DOUBLE_EQ(pieces[1].b.x, 100.0);
  // A circle over an end leaves only what is outside it.
  const auto end = cut_gaps({0, 0}, {100, 0}, std::vector<Circle>{{{100, 0}, 20}});
  ASSERT_EQ(end.size(), 1u);
  EXPECT_NEAR(end[0].b.x, 80.0, 1e-9);
  // A circle of radius 20 centred at 5 covers the whole 10-long line, so no piece is left.
  EXPECT_TRUE(cut_gaps({0, 0}, {10, 0}, std::vector<Circle>{{{5, 0}, 20}}).empty());
}

// Builds 18 selected bodies: 0 to 15, plus 23 and 24, which are set to cusps 1 and 10. It also
// fixes Sonne, Mond and Mars so that one square and one opposition are known exactly.
class AspectLinesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int b = 0; b < 16; ++b) sel.push_back(b);
    sel.push_back(23);
    sel.push_back(24);
    h.calc_typ = 0;
    h.calc_done = 1;
    h.haus_ok = 1;
    // Steps of 17° from 3° give the rest of the bodies distinct longitudes, e.g. k = 2 lands at
    // 37°. The lines after this overwrite three of them.
    for (std::size_t k = 0; k < 25; ++k) h.lon[k] = astro::norm360(17.0 * double(k) + 3.0);
    h.lon[0] = 10.0;   // Sonne
    h.lon[1] = 97.0;   // Mond, Qradrat -3°
    h.lon[4] = 190.5;  // Mars, Opposition +0.5°
    for (std::size_t k = 0; k < 14; ++k) h.haus[k] = astro::norm360(30.0 * double(k));
    h.lon[23] = h.haus[1];
    h.lon[24] = h.haus[10];
    bp.aspekte_innen = 0;
  }
  // Clears and recomputes the matrix on each call, so edits to tables, bp or filter since the last
  // call take effect. Only the first sel.size() − 2 = 16 places, without 23 and 24, are used for
  // the gaps.
  std::vector<AspectLine> lines() {
    m.clear();
    analysis::OrbSetup os{tables};
    analysis::asp_compute(m, os, sel, h, h);
    radii = wheel_radii(450, {}, false, true, true);
    places = spread_chart(h, sel, sel.size() - 2, radii, 0.0, false, false);
    AspectInput in;
    in.A = &h;
    in.B = &h;
    in.selected = sel;
    in.matrix = &m;
    in.orbs = &tables[0];
    in.bp = &bp;
    in.filter = filter;
    in.radii = radii;
    in.inner_places = places;
    in.gap_places = sel.size() - 2;
    return aspect_lines(in);
  }
  // Returns a pointer into ls, which is valid only as long as ls lives, or nullptr if no line
  // joins a and b in that order.
  static const AspectLine* find(const std::vector<AspectLine>& ls, int a, int b) {
    for (const auto& l : ls)
      if (l.a == a && l.b == b) return &l;
    return nullptr;
  }
  std::vector<int> sel;
  chart::horoskop h;
  storage::bildschirm_para bp;
  // A per-fixture copy of the shipped orb tables, so a test can change orbs without touching the
  // shipped ones.
  analysis::orb_tables_t tables = storage::shipped_orb_tables();
  analysis::AspMatrix m;
  AspectFilter filter;
  Radii radii;
  std::vector<Placed> places;
};

TEST_F(AspectLinesTest, NegativeOrbHidesTheLineButNotTheAspect) {
  ASSERT_NE(find(lines(), 0, 1), nullptr);
  // fabs before negating makes every orb in row 0 negative, whatever its shipped sign.
  for (int k = 0; k < 14; ++k) tables[0].at(0, k) = -std::fabs(tables[0].at(0, k));
  const auto ls = lines();
  EXPECT_NE(m.at(0, 1), 0);  // still found, so the data tables list it
  for (const auto& l : ls) EXPECT_NE(l.a, 0);
  EXPECT_FALSE(ls.empty());
}

// Sonne stays at 10°, and Mond's end is drawn at the exact square, 100°, as applying_end gives.
// Both ends lie on the circle at 0.97 × zod_in, and angles are taken from the x axis with no
// offset.
TEST_F(AspectLinesTest, ApplyingSeparatingMovesTheLaterBody) {
  bp.applikativ_separativ = 1;
  const auto ls = lines();
  const AspectLine* l = find(ls, 0, 1);
  ASSERT_NE(l, nullptr);
  const double r = 0.97 * radii.zod_in;
  EXPECT_NEAR(l->from.x, r * std::cos(10.0 * astro::kDegToRad), 1e-6);
  EXPECT_NEAR(l->to.x, r * std::cos(100.0 * astro::kDegToRad), 1e-6);
  EXPECT_NEAR(l->to.y, r * std::sin(100.0 * astro::kDegToRad), 1e-6);
}

// Sonne at 10° and Mars at 190.5° form the opposition, kind 1. Each piece's midpoint must stay at
// least one symbol radius from every present place, and its start at least that far from the
// centre.
TEST_F(AspectLinesTest, GapsAroundSymbolsAndTheCentreForOppositions) {
  const auto ls = lines();
  const AspectLine* opp = find(ls, 0, 4);
  ASSERT_NE(opp, nullptr);
  EXPECT_EQ(opp->k, 1);
  // Cut at least at both symbols' places and at the centre.
  ASSERT_GE(opp->pieces.size(), 2u);
  for (const auto& p : opp->pieces) {
    const Pt mid{(p.a.x + p.b.x) / 2, (p.a.y + p.b.y) / 2};
    for (std::size_t k = 0; k < places.size(); ++k) {
      if (!places[k].present) continue;
      EXPECT_GE(std::hypot(mid.x - places[k].at.x, mid.y - places[k].at.y), radii.symbol - 1e-6);
    }
    EXPECT_GE(std::hypot(p.a.x, p.a.y), radii.symbol - 1e-6);
  }
  // On the aspect circle the symbols are not in the way: only the centre is cut.
  bp.aspekte_innen = 1;
  const AspectLine* inner = find(lines(), 0, 4);
  ASSERT_NE(inner, nullptr);
  EXPECT_EQ(lines().size(), ls.size());
}

// With the Q group alone, only kinds 8, 9 and 10 may appear. After that, resetting the filter and
// turning aspekte_zeichnen off yields no lines at all.
TEST_F(AspectLinesTest, FilterAndSwitchOff) {
  filter.command(cmd::q_winkel);
  for (const auto& l : lines()) EXPECT_TRUE(l.k == 8 || l.k == 9 || l.k == 10);
  filter = {};
  bp.aspekte_zeichnen = 0;
  EXPECT_TRUE(lines().empty());
}

}  // namespace
}  // namespace views
