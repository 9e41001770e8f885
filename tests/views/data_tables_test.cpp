/*
 * Checks the data tables from computed content down to placed cells. compute_tables gathers
 * TableData for a section mask, and layout_tables places it as TableCells on a TablePage, using
 * metrics from screen_metrics or print_metrics. paginate and page_sections split sections across
 * printed pages, and section_lines and header_lines give the line counts they rely on. The Fixture
 * pairs the example chart A with a copy turned by 100° as B. After any change to the body
 * switches, reslot must run so that the selected list and both charts' slots agree.
 */
#include "views/geometry/data_tables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "astro/houses.h"
#include "chart/example_chart.h"
#include "settings/shipped_settings.h"

namespace views {
namespace {

using chart::horoskop;

// a and b start from the same example chart, with b turned by 100°. params and orbs are
// per-fixture copies that tests may edit.
struct Fixture {
  horoskop a = chart::example_chart();
  horoskop b = chart::example_chart_turned(100.0);
  chart::BodySwitches switches;
  std::vector<int> selected;
  analysis::AnalysisParams params;
  analysis::orb_tables_t orbs = storage::shipped_orb_tables();

  Fixture() { reslot(); }
  // Rebuilds selected from switches and assigns slots in both charts from that same list; without
  // it, a change to switches would leave the charts' slots stale.
  void reslot() {
    selected = chart::selected_bodies(switches);
    a.assign_slots(selected, switches);
    b.assign_slots(selected, switches);
  }
  // With two false, B points at A, so a one-chart layout still gets a non-null B.
  TableInput input(bool two) const {
    TableInput in;
    in.A = &a;
    in.B = two ? &b : &a;
    in.selected = selected;
    in.params = &params;
    in.orbs = &orbs;
    return in;
  }
  // Computes and lays out in one step, on a 1600×1200 screen with 60 lines unless told otherwise.
  TablePage page(const TableInput& in, unsigned sections, int w = 1600, int h = 1200) const {
    const TableData d = compute_tables(in, sections);
    return layout_tables(in, d, screen_metrics(w, h, 60), sections);
  }
};

std::vector<std::string> texts(const TablePage& p) {
  std::vector<std::string> v;
  for (const TableCell& c : p.cells) v.push_back(cell_text(c));
  return v;
}
bool has_text(const TablePage& p, const std::string& t) {
  const auto v = texts(p);
  return std::find(v.begin(), v.end(), t) != v.end();
}
// rfind(prefix, 0) == 0 is true only when the text starts with prefix.
int count_prefix(const TablePage& p, const std::string& prefix) {
  int n = 0;
  for (const std::string& t : texts(p)) n += t.rfind(prefix, 0) == 0 ? 1 : 0;
  return n;
}
const TableCell* cell_starting(const TablePage& p, const std::string& prefix) {
  for (const TableCell& c : p.cells) {
    if (cell_text(c).rfind(prefix, 0) == 0) return &c;
  }
  return nullptr;
}

// With 7 bodies, section 0 still counts 13 lines, so the twelve cusp rows, not the body count, set
// its height.
TEST(DataTables, FewBodiesStillGetTwelveRowsForTheCusps) {
  Fixture f;
  for (int k = 5; k < 16; ++k) f.switches.used[static_cast<std::size_t>(k)] = false;
  f.reslot();
  ASSERT_EQ(f.selected.size(), 7u);  // Sonne..Mars, Asc, MC
  const TablePage p = f.page(f.input(false), sec_planeten);
  EXPECT_EQ(count_prefix(p, "*  "), 12);  // cusps AC..12
  EXPECT_TRUE(has_text(p, "*  12"));
  EXPECT_EQ(section_lines(0, 7, false, f.params), 13);
  // The screen makes room for all twelve rows.
  const TableMetrics m = screen_metrics(630, 380, screen_lines(1, f.input(false)));
  const TablePage small = layout_tables(f.input(false), compute_tables(f.input(false), 1), m, 1);
  EXPECT_LE(small.bottom, m.H);
}

// One chart: "in Haus" follows A's houses. Two charts: "(B)" follows B's houses, "(A)" and a plain
// "in Haus" follow A's, and "Häuser Koch" appears when either chart has houses. There is one "*
// AC" row for each chart with houses, and B counts only when two charts are shown.
TEST(DataTables, InHausHeadingsFollowTheChartsWithHouses) {
  struct Case {
    bool two, houses_a, houses_b;
    bool in_haus, in_haus_b, in_haus_a_of_b, haeuser;
  };
  const Case cases[] = {
      {false, true, true, true, false, false, true},
      {false, false, false, false, false, false, false},
      {true, true, true, false, true, true, true},
      {true, false, true, false, true, false, true},  // B's houses bring in the heading
      {true, true, false, true, false, true, true},
      {true, false, false, false, false, false, false},
  };
  for (const Case& c : cases) {
    Fixture f;
    f.a.haus_ok = c.houses_a;
    f.b.haus_ok = c.houses_b;
    const TablePage p = f.page(f.input(c.two), sec_planeten);
    SCOPED_TRACE(testing::Message() << c.two << c.houses_a << c.houses_b);
    EXPECT_EQ(has_text(p, "in Haus"), c.in_haus);
    EXPECT_EQ(has_text(p, "in Haus (B)"), c.in_haus_b);
    EXPECT_EQ(has_text(p, "in Haus (A)"), c.in_haus_a_of_b);
    EXPECT_EQ(has_text(p, "Häuser Koch"), c.haeuser);
    EXPECT_EQ(count_prefix(p, "*  AC"), (c.houses_a ? 1 : 0) + (c.two && c.houses_b ? 1 : 0));
  }
}

// B is set to Placidus, yet both house headings read "Koch", A's system, and a heading starting
// "(B) " marks B's.
TEST(DataTables, TheSecondChartsHousesHeadingNamesTheFirstChartsSystem) {
  Fixture f;
  f.b.hausflg = astro::kPlacidus;
  const TablePage p = f.page(f.input(true), sec_planeten);
  EXPECT_EQ(count_prefix(p, "Häuser Koch"), 2);
  EXPECT_EQ(count_prefix(p, "Häuser Placidus"), 0);
  EXPECT_TRUE(cell_starting(p, "(B) ") != nullptr);
}

// The motion columns appear only for radix, solar, transit and combine charts shown alone. They
// are absent for the derived types and for any two-chart page.
TEST(DataTables, MotionColumnsByChartType) {
  struct Case {
    int type;
    bool two;
    bool motion;
  };
  const Case cases[] = {
      {chart::typ::Radix, false, true},           {chart::typ::Solar, false, true},
      {chart::typ::Transit, false, true},         {chart::typ::Combine, false, true},
      {chart::typ::GroupComposite, false, false}, {chart::typ::Composite, false, false},
      {chart::typ::Sonnenbogen, false, false},    {chart::typ::Sekundaer, false, false},
      {chart::typ::Transit, true, false}};
  for (const Case& c : cases) {
    Fixture f;
    f.a.calc_typ = static_cast<std::int8_t>(c.type);
    const TablePage p = f.page(f.input(c.two), sec_planeten);
    SCOPED_TRACE(c.type);
    EXPECT_EQ(has_text(p, "Beweg/Tag"), c.motion);
    EXPECT_EQ(has_text(p, "Latitude"), c.motion);
    // The houses column moves left when the motion columns are absent.
    const TableCell* h = cell_starting(p, "Häuser ");
    ASSERT_NE(h, nullptr);
    // Positions are measured in 1/61ths of the usable width from X0. The houses column is expected
    // at 30 with motion columns, 25 without and 18 with two charts, within just under one unit.
    const double x61 = (p.m.W - p.m.X0) / 61.0;
    EXPECT_NEAR((h->x - p.m.X0) / x61, c.two ? 18 : c.motion ? 30 : 25, 0.99);
  }
}

TEST(DataTables, RetrogradeBodiesEndWithRAndTheAxesNever) {
  Fixture f;
  // A negative daily motion is what makes Mars retrograde here. Body 2 is expected to be
  // retrograde in the example chart itself.
  f.a.daymot[4] = -0.3;  // Mars
  const TableData d = compute_tables(f.input(false), sec_planeten);
  struct Case {
    int body;
    bool retro;
  };
  for (const Case c :
       {Case{2, true}, Case{4, true}, Case{0, false}, Case{23, false}, Case{24, false}}) {
    const auto it = std::find_if(d.pos_a.begin(), d.pos_a.end(),
                                 [&](const PositionEntry& e) { return e.body == c.body; });
    ASSERT_NE(it, d.pos_a.end());
    EXPECT_EQ(it->retro, c.retro) << c.body;
  }
  const TablePage p = layout_tables(f.input(false), d, screen_metrics(1600, 1200, 40), 1);
  // A position text is taken to be one containing an apostrophe. The number of such cells ending
  // in 'r' must equal the number of retrograde entries, and no "AS" cell may end in 'r'.
  int r_cells = 0;
  for (const TableCell& c : p.cells) {
    const std::string t = cell_text(c);
    if (t.size() > 2 && t.back() == 'r' && t.find('\'') != std::string::npos) ++r_cells;
    if (t.rfind("AS", 0) == 0) {
      EXPECT_NE(t.back(), 'r');
    }
  }
  EXPECT_EQ(r_cells, std::count_if(d.pos_a.begin(), d.pos_a.end(),
                                   [](const PositionEntry& e) { return e.retro; }));
}

// With the Sun in houses 1 to 6, the point is Asc + Saturn − Mars, otherwise Asc + Mars − Saturn.
// Without houses, the expected choice still follows the Sun's distance from the Asc: 30° gives the
// first formula and 200° the second.
TEST(DataTables, SubstanzpunktTurnsWithTheSunsHouse) {
  struct Case {
    double sun_from_asc;  // degrees along the zodiac from the Asc
    bool houses;
    bool saturn_minus_mars;
  };
  const Case cases[] = {{30, true, true},   {150, true, true}, {200, true, false},
                        {330, true, false}, {30, false, true}, {200, false, false}};
  for (const Case& c : cases) {
    Fixture f;
    horoskop& a = f.a;
    a.haus_ok = c.houses;
    const double asc = a.lon[23];
    a.lon[0] = std::fmod(asc + c.sun_from_asc, 360.0);
    if (c.houses) {
      ASSERT_EQ(astro::house_of(a.lon[0], a.haus) <= 6, c.saturn_minus_mars) << c.sun_from_asc;
    }
    const std::vector<ExtraPoint> x = extra_points(a);
    ASSERT_EQ(x.size(), 9u);
    EXPECT_EQ(x[7].name, "Glückspunkt");
    EXPECT_EQ(x[8].name, "Substanzpkt.");
    const double want = c.saturn_minus_mars ? asc + a.lon[6] - a.lon[4] : asc + a.lon[4] - a.lon[6];
    // The double fmod brings a negative sum into [0, 360): −20 becomes −20 + 360 = 340.
    EXPECT_NEAR(x[8].lon, std::fmod(std::fmod(want, 360.0) + 360.0, 360.0), 1e-9)
        << c.sun_from_asc << " " << c.houses;
    EXPECT_EQ(x[8].house != 0, c.houses);
  }
}

// paginate returns the index of each page's first section. page_sections turns page k into the
// mask of sections from that index up to the next page's start, limited to the mask it is given.
// An empty result means that nothing in the mask can be printed.
TEST(DataTables, PaginationBySectionMaskAndLinesPerPage) {
  struct Case {
    unsigned mask;
    int lines;
    int switched_off;  // bodies 0..15 switched off from the top
    bool two;
    bool extended;
    std::vector<int> pages;
  };
  const Case cases[] = {
      // Elemente and Aspekte, 60 lines, 14 bodies (N 16): 2 + 7 + 18 = 27, one page.
      {sec_elemente | sec_aspekte, 60, 2, false, false, {1}},
      // Everything, one chart, N 18: 2 + 19 + 7 + 3 = 31; Aspekte 20 does not fit 50.
      {kAllTableSections, 50, 0, false, false, {0, 5, 7}},
      {kAllTableSections, 80, 0, false, false, {0, 7}},
      // The sections of B count only with two charts; the header takes 4, further pages 6.
      {kAllTableSections, 50, 0, true, true, {0, 5, 7}},
      {sec_planeten | sec_elemente2 | sec_aspekte | sec_halbsummen, 51, 0, true, false, {0, 6}},
      // Out of range: kept within 50..80.
      {kAllTableSections, 20, 0, false, false, {0, 5, 7}},
      {sec_elemente2, 60, 0, false, false, {}},
      {0, 60, 0, false, false, {}},
  };
  for (const Case& c : cases) {
    Fixture f;
    for (int k = 0; k < c.switched_off; ++k)
      f.switches.used[static_cast<std::size_t>(15 - k)] = false;
    f.reslot();
    f.params.extended_elements = c.extended;
    const int N = static_cast<int>(f.selected.size());
    EXPECT_EQ(paginate(c.mask, c.lines, f.a, c.two, N, f.params), c.pages)
        << c.mask << " " << c.lines << " " << c.two;
  }
  // The same 27 as the first case, summed from its parts: header, elements and aspects for 16
  // bodies.
  Fixture f;
  EXPECT_EQ(header_lines(f.a, false, true) + section_lines(1, 16, false, f.params) +
                section_lines(5, 16, false, f.params),
            27);
  const std::vector<int> pages{0, 5, 7};
  // Page 0 runs from section 0 up to section 5, which is bits 0 to 4, 0x1F. Page 3 lies past the
  // last start and gets nothing.
  EXPECT_EQ(page_sections(pages, 0, kAllTableSections), 0x1Fu);
  EXPECT_EQ(page_sections(pages, 1, sec_aspekte), unsigned{sec_aspekte});
  EXPECT_EQ(page_sections(pages, 2, kAllTableSections), unsigned{sec_baum});
  EXPECT_EQ(page_sections(pages, 3, kAllTableSections), 0u);
}

TEST(DataTables, ElementLinesWithExtendedAnalysisAndTaeger) {
  Fixture f;
  // Extended elements add 2 lines and taeger 2 more: 7, 9, 11.
  EXPECT_EQ(section_lines(1, 18, false, f.params), 7);
  f.params.extended_elements = true;
  EXPECT_EQ(section_lines(1, 18, false, f.params), 9);
  f.params.taeger = true;
  EXPECT_EQ(section_lines(1, 18, false, f.params), 11);
  const TablePage p = f.page(f.input(false), sec_elemente);
  for (const char* t : {"Feuer", "Frühling", "Yin", "Extroversion", "Gefühlsachse", "(W/L)"})
    EXPECT_TRUE(has_text(p, t)) << t;
  EXPECT_TRUE(cell_starting(p, "Zwei Feldern zugerechnet: ") != nullptr);
}

// At most 10 members are named. The rest, h_anzahl minus those listed, go into one "und N andere."
// line: 5 − 2 = 3, 3 − 0 = 3, 30 − 10 = 20.
TEST(DataTables, GroupChartsListTheirMembersAndCountTheRest) {
  struct Case {
    int h_anzahl;
    int found;  // members the database returned
    int listed;
    int others;  // 0: no "und %d andere." line
  };
  const Case cases[] = {{2, 2, 2, 0}, {5, 2, 2, 3}, {3, 0, 0, 3}, {30, 30, 10, 20}};
  for (const Case& c : cases) {
    Fixture f;
    f.a.calc_typ = chart::typ::GroupCombine;
    f.a.h_anzahl = static_cast<std::uint16_t>(c.h_anzahl);
    TableInput in = f.input(false);
    for (int k = 0; k < c.found; ++k) {
      horoskop m = chart::example_chart();
      m.daten.Name = "Mitglied" + std::to_string(k);
      in.members.push_back(m);
    }
    const TablePage p = f.page(in, 0);
    SCOPED_TRACE(c.h_anzahl);
    EXPECT_EQ(count_prefix(p, "Mitglied"), c.listed);
    EXPECT_EQ(has_text(p, "und " + std::to_string(c.others) + " andere."), c.others > 0);
    EXPECT_EQ(count_prefix(p, "und "), c.others > 0 ? 1 : 0);
    // The group composite shows no clock time for itself.
    EXPECT_EQ(header_lines(f.a, false, true), 2 + std::min(c.h_anzahl, 11));
  }
  Fixture f;
  f.a.calc_typ = chart::typ::GroupComposite;
  const TablePage p = f.page(f.input(false), 0);
  EXPECT_EQ(cell_starting(p, "15.05.1970")->runs[0].text.find("Zeit: "), std::string::npos);
}

// Nothing runs past the page or into the next section, at the smallest window and at the
// densest print.
TEST(DataTables, EveryModeFitsTheSmallestWindowAndEightyLinesAPage) {
  // Runs one and two charts, modes 1 to 4, on a 100×100 screen and on an 80-line print. Cell tops
  // plus heights may reach one line, L, past H, and left-aligned cells with a known width must end
  // within W.
  for (bool two : {false, true}) {
    for (int mode = 1; mode <= 4; ++mode) {
      Fixture f;
      const TableInput in = f.input(two);
      const unsigned sec = mode_sections(mode);
      const TableData d = compute_tables(in, sec);
      const TableMetrics screen = screen_metrics(100, 100, screen_lines(mode, in));
      const TableMetrics print =
          print_metrics(1800, 2700, 80, static_cast<int>(in.selected.size()));
      for (const TableMetrics& m : {screen, print}) {
        const TablePage p = layout_tables(in, d, m, sec);
        SCOPED_TRACE(testing::Message() << "two " << two << " mode " << mode);
        EXPECT_LE(p.bottom, m.H + 1e-9);
        for (const TableCell& c : p.cells) {
          EXPECT_LE(c.y + c.height, m.H + m.L);
          if (c.max_width > 0 && !c.right_align) {
            EXPECT_LE(c.x + c.max_width, m.W + 1e-9) << cell_text(c);
          }
        }
      }
    }
  }
}

// Every pair of selected bodies gets a cell. The pairs with no aspect in the matrix must be
// exactly the cells that start with "-", and at least one pair must have an aspect.
TEST(DataTables, AspectGridOfTwoChartsHasEveryCell) {
  Fixture f;
  const TableInput in = f.input(true);
  const TableData d = compute_tables(in, sec_aspekte);
  const TablePage p = layout_tables(in, d, screen_metrics(1600, 1200, 40), sec_aspekte);
  int cells = 0, dashes = 0;
  for (int a : f.selected) {
    for (int b : f.selected) {
      ++cells;
      dashes += d.aspects.at(a, b) == 0 ? 1 : 0;
    }
  }
  EXPECT_EQ(count_prefix(p, "-"), dashes);
  EXPECT_GT(cells - dashes, 0);
  EXPECT_TRUE(cell_starting(p, "* Aspekte zwischen ") != nullptr);
  EXPECT_TRUE(has_text(p, "SU(B)"));
  EXPECT_TRUE(has_text(p, "SU(A)"));
}

TEST(DataTables, ClockHandsInTheTopRightCorner) {
  struct Case {
    int hour, minute;
    double hour_deg, minute_deg;
  };
  // The expected angles follow hour_deg = 30·(hour mod 12) + minute/2 − 90 and minute_deg =
  // 6·minute − 90. For example, 9:30 gives 270 + 15 − 90 = 195 and 90. In every case the face has
  // r 20, its centre lies at 700 − 21 across and 21 down, and the hour hand is 0.66 r = 13.2.
  const Case cases[] = {{3, 0, 0, -90}, {12, 0, -90, -90}, {9, 30, 195, 90}, {15, 45, 22.5, 180}};
  for (const Case& c : cases) {
    const ClockFace f = clock_face(700, 560, c.hour, c.minute);
    EXPECT_DOUBLE_EQ(f.r, 20);
    EXPECT_DOUBLE_EQ(f.cx, 679);
    EXPECT_DOUBLE_EQ(f.cy, 21);
    EXPECT_DOUBLE_EQ(f.hour_length, 13.2);
    EXPECT_DOUBLE_EQ(f.hour_deg, c.hour_deg) << c.hour << ":" << c.minute;
    EXPECT_DOUBLE_EQ(f.minute_deg, c.minute_deg) << c.hour << ":" << c.minute;
  }
}

TEST(DataTables, MissingChartDrawsNothing) {
  Fixture f;
  TableInput in = f.input(false);
  in.A = nullptr;
  const TableData d = compute_tables(in, kAllTableSections);
  // With no chart A, computing and laying out all sections must produce no cells.
  EXPECT_TRUE(layout_tables(in, d, screen_metrics(800, 600, 30), kAllTableSections).cells.empty());
}

}  // namespace
}  // namespace views

namespace views {
namespace {

// One layout scenario: which charts, how many bodies, screen or print, and the area and lines to
// use.
struct FitCase {
  const char* name;
  bool two;
  int bodies_off;  // bodies 16 - k .. 15 switched off
  bool print;
  int w, h;   // screen client area, or printable area in device pixels
  int lines;  // lines per page when printing
};

// Every text run, by the layout's own measure, ends inside the page and no cell runs into the
// next one on its line: for one and two charts, all and few bodies, the smallest window the
// view allows, a large window and A4 at 300 dpi with 50 and 80 lines.
TEST(DataTables, EveryCellFitsThePageWidthAndItsLine) {
  static constexpr FitCase cases[] = {
      {"eins, alle, kleinstes Fenster", false, 0, false, 100, 100, 0},
      {"zwei, alle, kleinstes Fenster", true, 0, false, 100, 100, 0},
      {"eins, wenige, kleinstes Fenster", false, 11, false, 630, 380, 0},
      {"zwei, alle, breites Fenster", true, 0, false, 1600, 1200, 0},
      {"eins, alle, 80 Zeilen", false, 0, true, 2244, 3272, 80},
      {"zwei, alle, 80 Zeilen", true, 0, true, 2244, 3272, 80},
      {"eins, alle, 50 Zeilen", false, 0, true, 2244, 3272, 50},
      {"zwei, alle, 50 Zeilen", true, 0, true, 2244, 3272, 50},
      {"zwei, wenige, 50 Zeilen", true, 11, true, 2244, 3272, 50},
  };
  for (const FitCase& fc : cases) {
    SCOPED_TRACE(fc.name);
    Fixture f;
    for (int k = 0; k < fc.bodies_off; ++k)
      f.switches.used[static_cast<std::size_t>(15 - k)] = false;
    f.reslot();
    const TableInput in = f.input(fc.two);
    const int N = static_cast<int>(in.selected.size());
    std::vector<std::pair<TableMetrics, unsigned>> pages;
    // For print, there is one page for each start that paginate returns, and its sections are
    // those page_sections gives, limited by usable_sections. For the screen, each of modes 1 to 5
    // is one page with that mode's sections.
    if (fc.print) {
      const TableMetrics m = print_metrics(fc.w, fc.h, fc.lines, N);
      const std::vector<int> table =
          paginate(kAllTableSections, fc.lines, f.a, fc.two, N, f.params);
      for (std::size_t k = 0; k < table.size(); ++k)
        pages.emplace_back(m, page_sections(table, k, usable_sections(kAllTableSections, fc.two)));
    } else {
      for (int mode = 1; mode <= 5; ++mode)
        pages.emplace_back(screen_metrics(fc.w, fc.h, screen_lines(mode, in)), mode_sections(mode));
    }
    for (const auto& [m, sections] : pages) {
      SCOPED_TRACE(testing::Message() << "Abschnitte " << sections);
      const TableData d = compute_tables(in, sections);
      const TablePage p = layout_tables(in, d, m, sections);
      ASSERT_FALSE(p.cells.empty());
      for (const TableCell& c : p.cells) {
        EXPECT_GE(cell_left(c, m), -1e-9) << cell_text(c);
        EXPECT_LE(cell_right(c, m), m.W + 1e-9) << cell_text(c);
      }
      // The trees place their symbols by the centre, off the lines.
      const TablePage rows = layout_tables(in, d, m, sections & ~unsigned{sec_baum});
      // The line-overlap check uses the layout without the trees, so the centred tree symbols
      // cannot count as neighbours.
      std::vector<const TableCell*> lined;
      for (const TableCell& c : rows.cells) lined.push_back(&c);
      // Cells of one line (tops less than half a line apart) never overlap.
      for (std::size_t i = 0; i < lined.size(); ++i) {
        for (std::size_t k = i + 1; k < lined.size(); ++k) {
          const TableCell& a = *lined[i];
          const TableCell& b = *lined[k];
          // Tops less than half a line apart count as one line: with L = 20, cells 9 apart are
          // compared and cells 10 apart are not.
          if (std::fabs(a.y - b.y) >= 0.5 * m.L) continue;
          // Touching edges, within 1e-9, still count as apart.
          const bool apart = cell_right(a, m) <= cell_left(b, m) + 1e-9 ||
                             cell_right(b, m) <= cell_left(a, m) + 1e-9;
          EXPECT_TRUE(apart) << "\"" << cell_text(a) << "\" und \"" << cell_text(b)
                             << "\" überdecken sich";
        }
      }
    }
  }
}

}  // namespace
}  // namespace views
