/*
 * Tests element_count, two_houses_list, element_emphasis and tension_ruler on fixture charts whose
 * longitudes are set by hand. The ElementCount fixture keeps one chart with equal houses from 15°
 * and one Scratch. Each count() call refills the Scratch's element_counts and returns a reference
 * into it, so a later read of s.element_counts sees the most recent call. Small helpers give a
 * single body all the weight, read the house column and build expected columns from (row, amount)
 * cells. Rows 12..19 hold derived sums and are checked by number.
 */
#include "analysis/elements.h"

#include <gtest/gtest.h>

#include <vector>

#include "analysis/scratch.h"
#include "fixture.h"

namespace analysis {
namespace {

using testing::chart_with;
using testing::set_houses;

// Names rows 0..11 of the ElementCounts table: four elements, three qualities, Leer, then four
// seasons. The expected columns below rely on these indices matching the rows element_count fills.
enum Row {
  Feuer,
  Erde,
  Luft,
  Wasser,
  Kardinal,
  Fix,
  Labil,
  Leer,
  Fruehling,
  Sommer,
  Herbst,
  Winter
};

// Sonne..Vesta without Vesta, then Asc and MC.
const std::vector<int> kSelected{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 23, 24};

// Zeroes every element weight so only `body` adds to the table, with weight w. All other
// AnalysisParams fields keep their defaults.
AnalysisParams only_weight(int body, std::int16_t w) {
  AnalysisParams p;
  p.element_werte.fill(0);
  p.element_werte[static_cast<std::size_t>(body)] = w;
  return p;
}

// The house column, rows 0..11.
std::vector<int> house_column(const ElementCounts& c) {
  std::vector<int> v;
  // Reads only rows 0..11, so the derived rows above 11 never enter the comparison.
  for (int r = 0; r < 12; ++r) v.push_back(c.at(r, col_house));
  return v;
}

// Repeated rows add up. For example, {Herbst, 2} and {Herbst, 2} give 4 in the Herbst row.
std::vector<int> rows_with(std::initializer_list<std::pair<Row, int>> cells) {
  std::vector<int> v(12, 0);
  for (auto [r, n] : cells) v[static_cast<std::size_t>(r)] += n;
  return v;
}

class ElementCount : public ::testing::Test {
 protected:
  chart::horoskop h = chart_with(kSelected, {});
  Scratch s;
  // Cusp k lies at 15 + 30(k - 1), so cusp 7 is at 195°, cusp 8 at 225°, cusp 9 at 255° and cusp
  // 10 at 285°.
  ElementCount() { set_houses(h, 15.0); }  // cusp 1 at 15°, cusp 8 at 225°
  // The returned reference points into s, so the next call overwrites what an earlier call
  // returned.
  const ElementCounts& count(const AnalysisParams& p) { return element_count(s, h, kSelected, p); }
};

TEST_F(ElementCount, WeightOneCountsSignsOnly) {
  // Body b sits at 12b + 3, which puts every body at some longitude. With weight 1 and no taeger,
  // each of the 17 selected bodies adds 1 to one element, one quality and one season, which gives
  // the sums of 17 below.
  for (int b = 0; b < 25; ++b) h.lon[static_cast<std::size_t>(b)] = 12.0 * b + 3.0;
  AnalysisParams p;
  p.element_werte.fill(1);
  const ElementCounts& c = count(p);
  EXPECT_EQ(house_column(c), std::vector<int>(12, 0));
  int elements = 0, qualities = 0, seasons = 0;
  for (int r = 0; r < 4; ++r) elements += c.at(r, col_sign);
  for (int r = 4; r < 7; ++r) qualities += c.at(r, col_sign);
  for (int r = 8; r < 12; ++r) seasons += c.at(r, col_sign);
  EXPECT_EQ(elements, 17);  // the slots, Vesta and 16..22 not among them
  EXPECT_EQ(qualities, 17);
  EXPECT_EQ(seasons, 17);
  EXPECT_EQ(c.at(Leer, col_sign), 0);

  p.taeger = true;  // every body, plus the axis bonus of Asc and MC
  const ElementCounts& t = count(p);
  elements = 0;
  int bonus = 0;
  // The comma operator sums the sign column and the house column in one pass.
  for (int r = 0; r < 4; ++r) elements += t.at(r, col_sign), bonus += t.at(r, col_house);
  EXPECT_EQ(elements, 25);
  EXPECT_EQ(bonus, 2);
}

TEST_F(ElementCount, HouseLeadAcrossACusp) {
  h.lon[4] = 223.0;  // Mars 2° before the cusp of house 8
  AnalysisParams p = only_weight(4, 4);
  // A lead of 3° reaches past the cusp 2° away. The weight 4 is split 2 and 2 between house 7
  // (Luft, Kardinal, Herbst) and house 8 (Wasser, Fix, Herbst), so Herbst receives 2 + 2.
  p.hausvorlauf[4] = 3;
  EXPECT_EQ(house_column(count(p)),
            rows_with({{Luft, 2}, {Kardinal, 2}, {Herbst, 2}, {Wasser, 2}, {Fix, 2}, {Herbst, 2}}));
  // Mars in Skorpion: Wasser, Fix, Herbst in the sign column with the full weight.
  EXPECT_EQ(s.element_counts.at(Herbst, col_sign), 4);
  // The total is sign plus house. For Herbst that is 4 + 4 = 8. For Wasser it is 4 + 2 = 6, since
  // Wasser has only house 8's half.
  EXPECT_EQ(s.element_counts.at(Herbst, col_total), 8);
  EXPECT_EQ(s.element_counts.at(Wasser, col_total), 6);
  // The list ends in two spaces after each entry.
  EXPECT_EQ(two_houses_list(h, kSelected, p), "Zwei Feldern zugerechnet: Mar (7/8)  ");

  p.hausvorlauf[4] = 1;  // stays in house 7: both halves there
  // Both halves of the weight 4 land in house 7, so each of its rows gets 4.
  EXPECT_EQ(house_column(count(p)), rows_with({{Luft, 4}, {Kardinal, 4}, {Herbst, 4}}));
  EXPECT_EQ(two_houses_list(h, kSelected, p), "Zwei Feldern zugerechnet: ");
}

TEST_F(ElementCount, AscendantAndTaegerAxisBonus) {
  h.lon[23] = 45.0;  // Asc in Stier
  AnalysisParams p = only_weight(23, 6);
  const std::vector<int> stier = rows_with({{Erde, 6}, {Fix, 6}, {Fruehling, 6}});
  const ElementCounts& c = count(p);
  EXPECT_EQ(c.at(Erde, col_sign), 6);
  EXPECT_EQ(house_column(c), std::vector<int>(12, 0));  // never in the house pass
  p.taeger = true;
  // With taeger, the Asc adds its full weight, in the rows of its sign, to the house column as an
  // axis bonus.
  EXPECT_EQ(house_column(count(p)), stier);
  // 6 from the sign column plus the 6 from the axis bonus.
  EXPECT_EQ(s.element_counts.at(Fix, col_total), 12);
}

TEST_F(ElementCount, MidheavenByHouseSystem) {
  h.lon[24] = 280.0;  // Steinbock; house 9 of these houses
  AnalysisParams p = only_weight(24, 4);
  const std::vector<int> steinbock = rows_with({{Erde, 4}, {Kardinal, 4}, {Winter, 4}});
  // 280° lies between cusp 9 (255°) and cusp 10 (285°), so the MC sits in house 9.
  const std::vector<int> house9 = rows_with({{Feuer, 4}, {Labil, 4}, {Herbst, 4}});
  // hausflg 0 without taeger counts the MC in no house. hausflg 0 or 1 with taeger adds the
  // Steinbock bonus. hausflg 2 places it in house 9 whether or not taeger is set.
  struct Case {
    std::uint8_t hausflg;
    bool taeger;
    std::vector<int> house;
  } cases[] = {{0, false, std::vector<int>(12, 0)},
               {0, true, steinbock},
               {1, true, steinbock},
               {2, false, house9},
               {2, true, house9}};
  for (const Case& k : cases) {
    h.hausflg = k.hausflg;
    p.taeger = k.taeger;
    // Widens hausflg to int, since a uint8_t would be streamed as a character.
    EXPECT_EQ(house_column(count(p)), k.house) << int{k.hausflg} << " " << k.taeger;
  }
}

TEST_F(ElementCount, WithoutOwnHousesOnlyTheAxisBonus) {
  // With no houses there is no house pass, and the lead of Mars has nothing to cross. Only the
  // taeger axis bonus of the Asc is left.
  h.haus_ok = 0;
  h.lon[4] = 223.0;
  h.lon[23] = 45.0;
  AnalysisParams p = only_weight(4, 4);
  p.element_werte[23] = 6;
  p.hausvorlauf[4] = 3;
  EXPECT_EQ(house_column(count(p)), std::vector<int>(12, 0));
  EXPECT_EQ(two_houses_list(h, kSelected, p), "Zwei Feldern zugerechnet: ");
  p.taeger = true;
  EXPECT_EQ(house_column(count(p)), rows_with({{Erde, 6}, {Fix, 6}, {Fruehling, 6}}));
}

TEST_F(ElementCount, TaegerCountsBodiesOutsideTheSlots) {
  h.lon[19] = 100.0;  // Er-Mond in Krebs
  h.lon[15] = 200.0;  // Vesta in Waage, switched off
  AnalysisParams p = only_weight(19, 10);
  p.element_werte[15] = 2;
  // Bodies 19 and 15 are not in kSelected, so without taeger they count nowhere.
  EXPECT_EQ(count(p).at(Wasser, col_sign), 0);
  EXPECT_EQ(s.element_counts.at(Luft, col_sign), 0);
  p.taeger = true;
  count(p);
  EXPECT_EQ(s.element_counts.at(Wasser, col_sign), 10);
  EXPECT_EQ(s.element_counts.at(Sommer, col_sign), 10);
  EXPECT_EQ(s.element_counts.at(Luft, col_sign), 2);
  // Houses 3 (Er-Mond) and 7 (Vesta), half weight twice.
  EXPECT_EQ(s.element_counts.at(Luft, col_house), 10 + 2);
  // Only the Er-Mond's house 3 is Labil: 5 + 5 from its two halves.
  EXPECT_EQ(s.element_counts.at(Labil, col_house), 10);
}

TEST_F(ElementCount, DerivedRowsByMode) {
  // One body in each element, weights 1, 2, 4, 8 (Feuer, Erde, Luft, Wasser), no houses.
  h.haus_ok = 0;
  AnalysisParams p;
  p.element_werte.fill(0);
  const int bodies[] = {0, 1, 2, 3};
  const double lons[] = {5.0, 35.0, 65.0, 95.0};  // Widder, Stier, Zwilling, Krebs
  for (int k = 0; k < 4; ++k) {
    h.lon[static_cast<std::size_t>(bodies[k])] = lons[k];
    // The weights 1, 2, 4 and 8 are distinct bits, so each derived row's sum shows which elements
    // it contains.
    p.element_werte[static_cast<std::size_t>(bodies[k])] = static_cast<std::int16_t>(1 << k);
  }
  const ElementCounts& c = count(p);
  auto sign = [&](int r) { return c.at(r, col_sign); };
  EXPECT_EQ(sign(12), 2 + 8);  // Yin: Erde + Wasser
  EXPECT_EQ(sign(13), 1 + 4);  // Yang: Feuer + Luft
  // Row 16 sums all four elements, and row 17 stays empty in this mode.
  EXPECT_EQ(sign(16), 1 + 2 + 4 + 8);
  EXPECT_EQ(sign(17), 0);
  for (int r : {14, 15, 18, 19}) EXPECT_EQ(sign(r), 0) << r;
  // With no houses, the total equals the sign value: 1 + 4.
  EXPECT_EQ(c.at(13, col_total), 5);

  p.taeger = true;
  count(p);
  EXPECT_EQ(sign(12), 4 + 8);  // Luft + Wasser
  EXPECT_EQ(sign(13), 1 + 2);  // Feuer + Erde
  EXPECT_EQ(sign(14), 2 + 8);
  EXPECT_EQ(sign(15), 1 + 4);
  EXPECT_EQ(sign(18), 2 + 4);
  EXPECT_EQ(sign(19), 1 + 8);
  // Switching back leaves no stale Taeger rows behind.
  p.taeger = false;
  count(p);
  for (int r : {14, 15, 18, 19}) EXPECT_EQ(sign(r), 0) << r;
}

// With T as the sum of the four sign counts, a count above a third of T is marked 1 and one below
// an eighth is marked -1. For {8, 3, 1, 0}, T = 12: 8 > 4 gives 1, and 0 < 1.5 gives -1. When all
// counts are zero, nothing is marked.
TEST(ElementEmphasis, MarksByThirdAndEighth) {
  struct Case {
    int counts[4];
    std::array<int, 4> marks;
  } cases[] = {{{8, 3, 1, 0}, {1, 0, 0, -1}},
               {{0, 0, 0, 0}, {0, 0, 0, 0}},
               {{7, 5, 3, 1}, {1, 0, 0, -1}},  // T = 16: above 5, below 2
               {{4, 4, 4, 4}, {0, 0, 0, 0}}};
  for (const Case& k : cases) {
    ElementCounts c;
    for (int r = 0; r < 4; ++r) c.v[static_cast<std::size_t>(r)][col_sign] = k.counts[r];
    EXPECT_EQ(element_emphasis(c), k.marks) << k.counts[0];
  }
}

TEST(TensionRuler, ThreeBodiesAtZeroNinetyAndOneEighty) {
  const std::vector<int> sel{0, 1, 2, 23, 24};
  const chart::horoskop h =
      chart_with(sel, {{0, 0.0}, {1, 90.0}, {2, 180.0}, {23, 45.0}, {24, 300.0}});
  AnalysisParams p;
  const auto r = tension_ruler(h, sel, p);
  // Without tension_with_axes, only the three planets are listed. They come ordered by falling
  // score, which is why the Mond at r[2] has the lowest score.
  ASSERT_EQ(r.size(), 3u);
  // The Sonne sees the Mond at 90° (8) and Merkur at 180° (15), so 8 + 15 = 23. The Mond has two
  // squares: 8 + 8 = 16.
  EXPECT_EQ(r[0].score, 23);
  EXPECT_EQ(r[1].score, 23);
  EXPECT_EQ(r[2].score, 16);
  EXPECT_EQ(r[2].body, 1);
  EXPECT_EQ(r[0].body + r[1].body, 2);  // Sonne and Merkur, in either order

  p.tension_with_axes = true;
  const auto axes = tension_ruler(h, sel, p);
  ASSERT_EQ(axes.size(), 5u);
  // Asc at 45: 45, 45, 135 -> 4 + 4 + 11, plus the MC at 105 -> 9: 28.
  double asc = -1;
  for (const TensionEntry& e : axes) {
    // Finds the Asc by its body number rather than by its place in the list.
    if (e.body == 23) asc = e.score;
  }
  EXPECT_EQ(asc, 28);
}

TEST(TensionRuler, MondknotenIsScoredButNoPartnerAbsentBodiesScoreZero) {
  const std::vector<int> sel{0, 10, 4, 23, 24};
  chart::horoskop h = chart_with(sel, {{0, 0.0}, {10, 90.0}, {4, 180.0}});
  const auto r = tension_ruler(h, sel, AnalysisParams{});
  ASSERT_EQ(r.size(), 3u);
  // The node at 90° squares both the Sonne and Mars, scoring 8 + 8, yet it does not add to their
  // scores.
  EXPECT_EQ(r[0].score, 16);  // Mknoten: 8 + 8
  EXPECT_EQ(r[0].body, 10);
  EXPECT_EQ(r[1].score, 15);  // Sonne and Mars only see each other
  EXPECT_EQ(r[2].score, 15);
  // A slot of -1 marks Mars as absent. It stays in the list with score 0, and the node keeps only
  // its square to the Sonne.
  h.body_slot[2] = -1;  // Mars absent
  const auto without = tension_ruler(h, sel, AnalysisParams{});
  EXPECT_EQ(without[0].score, 8);
  EXPECT_EQ(without[2].score, 0);
  EXPECT_EQ(without[2].body, 4);
}

}  // namespace
}  // namespace analysis
