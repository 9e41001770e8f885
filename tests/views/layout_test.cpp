/*
 * Tests the pure geometry and labelling helpers behind the chart views. layout_pass splits a
 * drawing area into one or two parts and places the wheel, the panel and the text block on screen
 * or paper. Other helpers choose the panel for a one-chart view, decide whether a panel fits, pack
 * the print switches into one number, give symbol codes, and build the title blocks and their
 * room. Each test fills its inputs by hand and checks numbers derived from the area and the line
 * count N.
 */
#include "views/geometry/layout.h"

#include <gtest/gtest.h>

#include "chart/horoskop.h"
#include "views/geometry/symbols.h"

namespace views {
namespace {

TEST(Layout, SideBySideWithOneChartDrawsOneWheel) {
  // The second argument being true is the one-chart case: side by side is then turned off, so
  // layout_pass below yields a single part.
  EXPECT_FALSE(side_by_side_effective(true, true));
  EXPECT_TRUE(side_by_side_effective(true, false));
  PassSetup s;
  s.area = {0, 0, 1600, 1200};
  s.N = 18;
  s.side_by_side = side_by_side_effective(true, true);
  EXPECT_EQ(layout_pass(s).size(), 1u);
}

// Split parts are whole pixels with a gap between them: 1600 * 15 / 31 is 774.19, so the width is
// 774 and the right part starts at 826, leaving 52 between. A portrait area of 800x1200 splits by
// height instead, 1200 * 15 / 31 = 580.6 giving 580, with the lower part at 1200 - 580.
TEST(Layout, SplitsTakeFifteenThirtyFirstsAtTheirEnds) {
  PassSetup s;
  s.area = {0, 0, 1600, 1200};
  s.N = 18;
  s.side_by_side = true;
  auto parts = layout_pass(s);
  ASSERT_EQ(parts.size(), 2u);
  EXPECT_DOUBLE_EQ(parts[0].area.w, 774.0);  // 1600 * 15 / 31
  EXPECT_DOUBLE_EQ(parts[1].area.x, 1600.0 - 774.0);
  s.area = {0, 0, 800, 1200};
  parts = layout_pass(s);
  EXPECT_DOUBLE_EQ(parts[0].area.h, 580.0);  // portrait: upper and lower
  EXPECT_DOUBLE_EQ(parts[1].area.y, 620.0);
}

// On a 1600x1200 screen the wheel is the full-height square flush right, starting at x 400, so the
// panel keeps the 400 on the left. L is the height over N + 16 lines (18 + 16 = 34), and the text
// starts 23 lines above the bottom. R is 595, five below half the wheel.
TEST(Layout, ScreenWheelInTheBottomRightWithThePanelLeft) {
  PassSetup s;
  s.area = {0, 0, 1600, 1200};
  s.N = 18;
  const PartLayout p = layout_pass(s)[0];
  EXPECT_DOUBLE_EQ(p.wheel.x, 400.0);
  EXPECT_DOUBLE_EQ(p.wheel.w, 1200.0);
  EXPECT_DOUBLE_EQ(p.L, 1200.0 / 34.0);
  EXPECT_DOUBLE_EQ(p.text_top, 1200.0 - 23.0 * p.L);
  EXPECT_DOUBLE_EQ(p.panel.w, 400.0);
  EXPECT_DOUBLE_EQ(p.R, 595.0);
  // Landscape paper with one chart: L from N + 25 lines; step at least 9.
  s.printing = true;
  EXPECT_DOUBLE_EQ(layout_pass(s)[0].L, 1200.0 / 43.0);
  s.printing = false;
  s.area = {0, 0, 300, 200};
  // A 300x200 area would give a smaller step, so this checks the floor of 9.
  EXPECT_DOUBLE_EQ(layout_pass(s)[0].step, 9.0);
}

// On a 4800x6600 portrait page at 600 dpi the square wheel takes the full width. The 1800 left
// below it, less 33, is shared by 20 lines, which end at the page bottom. The wheel centre sits
// midway between 3 L and the text top, and the wheel must not reach into the text.
TEST(Layout, PortraitPagePutsThePrintBlockBelowTheWheel) {
  PassSetup s;
  s.area = {0, 0, 4800, 6600};
  s.dpi_x = s.dpi_y = 600;
  s.printing = true;
  s.N = 18;
  const PartLayout p = layout_pass(s)[0];
  EXPECT_DOUBLE_EQ(p.L, (6600.0 - 4800.0 - 33.0) / 20.0);
  EXPECT_DOUBLE_EQ(p.text_top, 6600.0 - 20.0 * p.L);
  EXPECT_DOUBLE_EQ(p.panel.w, 4800.0);
  EXPECT_DOUBLE_EQ(p.cx, 2400.0);
  EXPECT_DOUBLE_EQ(p.cy, (3 * p.L + p.text_top) / 2);
  EXPECT_LE(p.wheel.bottom(), p.text_top + 1e-9);
}

// With one chart the two-chart panels 5, 6 and 7 fall back to 1, 2 and 3, while -1 passes through.
// panel_command maps the current panel and a command id to the new panel: the same command on
// panel 0 gives -1, a toggle.
TEST(Panels, OneChartTurnsTwoChartPanelsIntoTheirOneChartForms) {
  EXPECT_EQ(effective_panel(7, true), 3);
  EXPECT_EQ(panel_command_id(effective_panel(7, true)), 32858);  // "Aspekte"
  EXPECT_EQ(effective_panel(5, true), 1);
  EXPECT_EQ(effective_panel(6, true), 2);
  EXPECT_EQ(effective_panel(7, false), 7);
  EXPECT_EQ(effective_panel(-1, true), -1);
  EXPECT_EQ(panel_command(-1, 32856), 0);
  EXPECT_EQ(panel_command(0, 32856), -1);  // toggle
  EXPECT_EQ(panel_command(0, 32865), 7);
}

// The boundary cases pin the thresholds: a first argument of 9.9 fails even with ample room, and
// with 10 and 5 the third argument must be at least 111.
TEST(Panels, FitTest) {
  EXPECT_FALSE(panel_fits(9.9, 5, 1000));
  EXPECT_TRUE(panel_fits(10, 5, 111));
  EXPECT_FALSE(panel_fits(10, 5, 110));
}

// 22 is the packing of all three switches. Reading 0 does not give all off: aspects stay on with
// element code 1, whereas the packed all-false value does turn aspects off.
TEST(Printing, GrafikElemente) {
  EXPECT_EQ(grafik_elemente(true, true, true), 22);
  const PrintSwitches p = read_grafik_elemente(22, {});
  EXPECT_TRUE(p.aspects);
  EXPECT_EQ(p.element_code, 6);
  EXPECT_TRUE(p.elements_on());
  EXPECT_TRUE(p.listing());
  const PrintSwitches zero = read_grafik_elemente(0, {});
  EXPECT_TRUE(zero.aspects);
  EXPECT_EQ(zero.element_code, 1);
  EXPECT_FALSE(zero.elements_on());
  const PrintSwitches off = read_grafik_elemente(grafik_elemente(false, false, false), {});
  EXPECT_FALSE(off.aspects);
  EXPECT_EQ(off.element_code, 1);
}

TEST(Symbols, EveryBodySignAndAspectHasAGlyphAndVariantsDiffer) {
  const std::array<std::uint8_t, 4> plain{};
  for (int b = 0; b < 25; ++b) {
    const std::uint8_t c = body_code(b, plain);
    EXPECT_TRUE(!glyph_of_code(c).empty() || vector_glyph(c)) << b;
  }
  for (int s = 0; s < 12; ++s) EXPECT_FALSE(glyph_of_code(sign_code(s)).empty()) << s;
  EXPECT_EQ(sign_code(0), 0x9A);
  EXPECT_EQ(sign_code(3), 0x9F);
  EXPECT_EQ(sign_code(11), 0xA7);
  for (int c : {0xB2, 0xB3, 0xB7, 0xB4, 0xB8, 0xB5, 0xB6, 0xB9, 0xBA, 0xBB, 0xBF, 0x4E, 0x42, 0x54})
    EXPECT_FALSE(glyph_of_code(static_cast<std::uint8_t>(c)).empty()) << c;
  // Uranus, Neptun, Pluto, TrPluto: each variant a different code and drawing.
  for (int slot = 0; slot < 4; ++slot) {
    // Variant slots 0 to 2 belong to bodies 7 to 9 and slot 3 to body 14; v[slot] holds the
    // variant, 0 being the plain form.
    const int body = slot < 3 ? 7 + slot : 14;
    std::array<std::uint8_t, 4> v{};
    const std::uint8_t base = body_code(body, v);
    for (int k = 1; k < kVariantCounts[static_cast<std::size_t>(slot)]; ++k) {
      v[static_cast<std::size_t>(slot)] = static_cast<std::uint8_t>(k);
      const std::uint8_t c = body_code(body, v);
      EXPECT_NE(c, base) << body;
      EXPECT_TRUE(vector_glyph(c) || glyph_of_code(c) != glyph_of_code(base)) << body << " " << k;
    }
  }
  // Only the slot of the body asked for counts: variant 1 in slot 2 changes body 9, and variant 1
  // in slot 1 changes body 8.
  EXPECT_EQ(body_code(9, {0, 0, 1, 0}), 0xE5);
  EXPECT_EQ(body_code(8, {0, 1, 0, 0}), 0xE2);
}

// The two flags set the block size: both false gives 2 lines, the first alone 5, both 6. hausflg 0
// adds "(Koch)" to the label line, and calc_typ 7 drops the clock time from the date line. The
// portrait form joins label and name on one line.
TEST(Title, BlocksOfScreenAndPortraitPage) {
  chart::horoskop h;
  h.calc_typ = 0;
  h.Bezeichnung = "Radix ";
  h.hausflg = 0;
  h.daten.Name = "Muster";
  h.daten.Datum = "15.05.1970 ";
  h.daten.Zeit = 14.30;
  h.daten.geo.Ort = "Berlin";
  h.daten.geo.Land = "D";
  const auto lines = title_lines(h, "Innen: ", true, false);
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0], "Innen: Radix (Koch) ");
  EXPECT_EQ(lines[1], "Muster");
  EXPECT_EQ(lines[2].rfind("15.05.1970 , 14:30", 0), 0u);
  EXPECT_EQ(lines[4], "Berlin /D");
  EXPECT_EQ(title_lines(h, "", false, false).size(), 2u);
  EXPECT_EQ(title_lines(h, "", true, true).size(), 6u);
  h.calc_typ = 7;  // a composite has no clock time
  EXPECT_EQ(title_lines(h, "", true, false)[2], "15.05.1970 ");
  const auto p = title_lines_portrait(h, "");
  ASSERT_EQ(p.size(), 2u);
  EXPECT_EQ(p[0], "Radix (Koch) Muster");
}

TEST(Title, RoomEndsAtTheWheelCircleOrTheAreaEdge) {
  PartLayout lay;
  lay.area = {0, 0, 900, 1000};
  lay.cx = 450;
  lay.cy = 550;
  lay.R = 400;
  const struct {
    double top, bottom, room;
  } cases[] = {
      {10, 30, 893},    // above the circle: the area's width less margin and x0
      {540, 560, 43},   // across the centre row: 450 - 402 - 5
      {250, 270, 156},  // the band's lower edge is nearest: 280 above the centre
      {830, 850, 156},  // below the centre the upper edge is nearest
  };
  // Expected rooms are allowed an error of one pixel.
  for (const auto& c : cases)
    EXPECT_NEAR(title_room(lay, 1.0, 5, c.top, c.bottom, 2), c.room, 1.0) << c.top;
  // The circle reaching past x0 leaves no room.
  lay.cx = 300;
  // With the centre moved left to 300 the circle's edge lies past the text start, and the room
  // comes out negative.
  EXPECT_LT(title_room(lay, 1.0, 5, 540, 560, 2), 0);
}

}  // namespace
}  // namespace views
