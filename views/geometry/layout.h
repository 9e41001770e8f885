// Layout of a drawing pass: areas, wheel squares, panel strips, line height; panel choices and
// the print switches.
#pragma once

#include <string>
#include <vector>

namespace chart {
class horoskop;
}

namespace views {

struct Rect {
  double x = 0, y = 0, w = 0, h = 0;  // device units, y down
  double right() const { return x + w; }
  double bottom() const { return y + h; }
};

struct PartLayout {
  Rect area;
  Rect wheel;  // the wheel's square
  Rect panel;  // the side panel strip
  double L = 0;
  double step = 0;      // line step
  double text_top = 0;  // top of the text block
  double cx = 0, cy = 0;
  double R = 0;  // outer radius
};

struct PassSetup {
  Rect area;
  double dpi_x = 96, dpi_y = 96;
  bool printing = false;
  bool side_by_side = false;  // after the flag was cleared for one chart
  bool concentric = false;
  int N = 0;  // length of selected_bodies
};

// Portrait when height / vertical resolution exceeds width / horizontal resolution.
bool is_portrait(const Rect& r, double dpi_x, double dpi_y);

// One part per wheel: A first.
std::vector<PartLayout> layout_pass(const PassSetup& s);

// Side by side only with two different charts.
inline bool side_by_side_effective(bool flag, bool same_chart) {
  return flag && !same_chart;
}

// Panels 5, 6, 7 become 1, 2, 3 with one chart.
int effective_panel(int choice, bool one_chart);

// Panel commands: the choice after the command (a toggle with none).
int panel_command(int current, int id);
// Command id of a panel choice, 0 for none.
int panel_command_id(int choice);

// A side panel is drawn only when L >= 10 and (L + 9 × width of "5") × 2 < strip width.
bool panel_fits(double L, double digit_width, double strip_width);

// "Grafik-Elemente": aspects × 16 + elements × 4 + 1 + listing.
int grafik_elemente(bool aspects, bool elements, bool listing);
struct PrintSwitches {
  bool aspects = true;
  int element_code = 1;  // 1/2 off with count/listing chosen, 5/6 on
  bool elements_on() const { return element_code >= 5; }
  bool listing() const { return element_code == 2 || element_code == 6; }
};
// A stored value 0 keeps the current switches.
PrintSwitches read_grafik_elemente(int value, PrintSwitches current);

// The aspect grid of panel 3.
struct GridLayout {
  int h = 0;  // row height and line step
  int c = 0;  // column width
  int z = 0;  // symbol size
  int x_first = 0;
  int column(int k) const { return x_first + k * c; }
};
GridLayout grid_layout(double strip_w, double strip_h, int x0, int N);

// Lines of a title block (screen and landscape pages); prefix "Innen: ", "Außen: " or empty.
std::vector<std::string> title_lines(const chart::horoskop& h, const std::string& prefix,
                                     bool long_form, bool paper);
// The two lines of a portrait page.
std::vector<std::string> title_lines_portrait(const chart::horoskop& h, const std::string& prefix);

// How wide a title line starting at x0 may run within the band [top, bottom] (device units):
// up to the wheel's outer circle where the band meets it, else to the area's right edge. ky is
// the vertical scale of the circle (device units per horizontal unit); margin keeps clear of
// the outline. Negative when the circle reaches x0.
double title_room(const PartLayout& lay, double ky, double x0, double top, double bottom,
                  double margin);

// Names of the house systems by hausflg.
std::string house_system_name(int hausflg);

}  // namespace views
