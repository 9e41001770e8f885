/*
 * Works out where a drawing pass puts its wheels, side panels and text, and supplies the small
 * helpers the painting code calls around that layout. layout_pass splits the pass area into one or
 * two parts, and layout_part fits each part with a wheel square, a text and panel strip, a line
 * height and an outer radius. The panel helpers convert between choice indices and command ids
 * through kPanelIds, so both directions depend on that one table. The other helpers pack and
 * unpack the "Grafik-Elemente" print switches, size the aspect grid, measure how far a title line
 * may run beside the wheel, and build the title text of a chart.
 */
#include "views/geometry/layout.h"

#include <algorithm>
#include <cmath>

#include "astro/houses.h"
#include "astro/textforms.h"
#include "chart/horoskop.h"

namespace views {

// Compares physical sizes in inches, so pages whose dots are not square are judged correctly: 800
// wide by 1000 high at 100 by 200 dpi is 8 in wide and 5 in tall, which is landscape.
bool is_portrait(const Rect& r, double dpi_x, double dpi_y) {
  return r.h / dpi_y > r.w / dpi_x;
}

namespace {

// Portrait pages put the wheel on top with the text block below it. Landscape parts put the wheel
// square in the bottom-right corner, with the panel strip filling the space to its left.
PartLayout layout_part(const Rect& a, const PassSetup& s, bool portrait_page) {
  PartLayout p;
  p.area = a;
  const double N = s.N;
  if (portrait_page) {
    // The width is converted into vertical device units through the dpi ratio, then capped by the
    // height.
    const double hw = std::min(a.h, a.w * s.dpi_y / s.dpi_x);
    const double k = s.concentric ? 4.0 : 2.0;
    const double m = s.concentric ? 5.0 : 3.0;
    // The height left after the wheel and a 1/200 margin is shared among N + k lines. For example,
    // a.h = 2000, hw = 1200, N = 12 and not concentric give (2000 - 1200 - 10) / 14 = 56.4.
    p.L = (a.h - hw - a.h / 200.0) / (N + k);
    p.step = p.L;
    p.text_top = a.bottom() - (N + 2.0) * p.L;
    p.panel = {a.x, p.text_top, a.w, a.bottom() - p.text_top};
    // m lines are kept free above the wheel, and the wheel is centred between that top and the
    // text block.
    const double top = a.y + m * p.L;
    p.cx = a.x + a.w / 2.0;
    p.cy = (top + p.text_top) / 2.0;
    // Clamped at 0, so a very short area gives an empty wheel rather than a negative size.
    const double side = std::max(0.0, std::min(a.w, p.text_top - top));
    p.wheel = {p.cx - side / 2.0, p.cy - side / 2.0, side, side};
  } else {
    const double side = std::min(a.w, a.h);
    p.wheel = {a.right() - side, a.bottom() - side, side, side};
    const bool big_print = s.printing && !s.side_by_side;
    // A single printed chart divides the height into N + 25 lines, other cases into N + 16. For
    // example, a.h = 600 and N = 14 on screen give L = 20. The line step never drops below 9
    // units.
    p.L = a.h / (N + (big_print ? 25.0 : 16.0));
    p.step = std::max(p.L, 9.0);
    p.text_top = a.bottom() - (N + 5.0) * p.L;
    // The panel runs up to the wheel's left edge, and its width is clamped at 0 when the wheel
    // takes the whole width.
    p.panel = {a.x, p.text_top, std::max(0.0, p.wheel.x - a.x), a.bottom() - p.text_top};
    p.cx = p.wheel.x + side / 2.0;
    p.cy = p.wheel.y + side / 2.0;
  }
  // Keeps 5 units inside half the square, then takes 5% off when printing. For example, side 400
  // when printing gives (200 - 5) × 0.95 = 185.25.
  p.R = std::max(0.0, p.wheel.w / 2.0 - 5.0) * (s.printing ? 0.95 : 1.0);
  return p;
}

}  // namespace

// Parts are returned in A, B order. Portrait is judged on the whole area, not on each part.
std::vector<PartLayout> layout_pass(const PassSetup& s) {
  const Rect& a = s.area;
  const bool portrait = is_portrait(a, s.dpi_x, s.dpi_y);
  std::vector<Rect> parts;
  if (s.side_by_side) {
    if (portrait) {
      // Each half is 15/31 of the long side, truncated to whole units, so a gap is left between
      // the two. For example, a.h = 1000 gives 483 per part and a 34-unit gap.
      const double len = static_cast<double>(static_cast<long long>(a.h) * 15 / 31);
      parts.push_back({a.x, a.y, a.w, len});
      parts.push_back({a.x, a.bottom() - len, a.w, len});
    } else {
      const double len = static_cast<double>(static_cast<long long>(a.w) * 15 / 31);
      parts.push_back({a.x, a.y, len, a.h});
      parts.push_back({a.right() - len, a.y, len, a.h});
    }
  } else {
    parts.push_back(a);
  }
  std::vector<PartLayout> out;
  // The portrait layout is used only when printing. A tall window on screen still takes the
  // landscape branch.
  for (const Rect& r : parts) out.push_back(layout_part(r, s, s.printing && portrait));
  return out;
}

// For example, choice 6 becomes 2 with one chart. Every other choice passes through unchanged.
int effective_panel(int choice, bool one_chart) {
  if (one_chart && choice >= 5 && choice <= 7) return choice - 4;
  return choice;
}

namespace {
// The command id of each panel choice, indexed by choice 0 to 7.
constexpr int kPanelIds[8] = {32856, 32857, 32861, 32858, 32859, 32863, 32864, 32865};
}

// Choosing the current panel's id again gives -1, which means no panel. An id not in the table
// leaves the choice as it is.
int panel_command(int current, int id) {
  for (int k = 0; k < 8; ++k) {
    if (kPanelIds[k] == id) return current == k ? -1 : k;
  }
  return current;
}

// Any index outside 0 to 7, including -1, gives 0.
int panel_command_id(int choice) {
  return choice >= 0 && choice < 8 ? kPanelIds[choice] : 0;
}

// For example, L = 12 with a digit width of 8 gives (12 + 72) × 2 = 168, so the panel fits a strip
// wider than 168.
bool panel_fits(double L, double digit_width, double strip_width) {
  return L >= 10.0 && (L + 9.0 * digit_width) * 2.0 < strip_width;
}

// For example, all three switches on give 16 + 4 + 1 + 1 = 22.
int grafik_elemente(bool aspects, bool elements, bool listing) {
  return (aspects ? 16 : 0) + (elements ? 4 : 0) + 1 + (listing ? 1 : 0);
}

// Decodes 22 as aspects on with element_code 6, that is elements on with listing. A value of 5
// decodes as aspects off with elements on and no listing.
PrintSwitches read_grafik_elemente(int value, PrintSwitches current) {
  if (value == 0) return current;
  PrintSwitches p;
  p.aspects = value / 16 != 0;
  p.element_code = value % 8;
  return p;
}

// The strip is divided into N + 2 rows and columns with integer truncation. For example, a 300 ×
// 240 strip with N = 10 gives h = 20, c = 25, z = 18 and x_first = x0 + 9.
GridLayout grid_layout(double strip_w, double strip_h, int x0, int N) {
  GridLayout g;
  g.h = static_cast<int>(strip_h) / (N + 2);
  g.c = static_cast<int>(strip_w) / (N + 2);
  g.z = static_cast<int>(0.9 * g.h);
  g.x_first = x0 + g.z / 2;
  return g;
}

// The wheel outline is treated as an ellipse with horizontal radius R + margin and vertical radius
// R × ky + margin. When the band misses it, the line may run to the right edge less the margin.
double title_room(const PartLayout& lay, double ky, double x0, double top, double bottom,
                  double margin) {
  const double right = lay.area.right() - margin - x0;
  const double ry = lay.R * ky + margin;
  if (lay.R <= 0 || bottom <= lay.cy - ry || top >= lay.cy + ry) return right;
  // The band's point nearest the centre row bounds the line.
  const double dy = (std::clamp(lay.cy, top, bottom) - lay.cy) / ry;
  // For example, R = 100, ky = 1, margin 0, cy = 200 and a band from 250 to 270 give dy = 0.5 and
  // half = 86.6, so the line ends 86.6 left of cx.
  const double half = (lay.R + margin) * std::sqrt(std::max(0.0, 1.0 - dy * dy));
  return std::min(right, lay.cx - half - x0);
}

// A hausflg outside 0 to 2 gives an empty name.
std::string house_system_name(int hausflg) {
  if (hausflg < 0 || hausflg > 2) return "";
  return astro::house_system_names[hausflg];
}

namespace {

// Composite charts leave out the clock time and the Greenwich time in the title lines.
bool composite(const chart::horoskop& h) {
  return h.calc_typ == chart::typ::GroupComposite || h.calc_typ == chart::typ::Composite;
}

std::string first_line(const chart::horoskop& h, const std::string& prefix) {
  return prefix + h.Bezeichnung + "(" + house_system_name(h.hausflg) + ") ";
}

}  // namespace

// The short form gives two lines. The long form adds the date and clock time, the time line and
// the place, and paper adds the coordinates.
std::vector<std::string> title_lines(const chart::horoskop& h, const std::string& prefix,
                                     bool long_form, bool paper) {
  std::vector<std::string> out;
  out.push_back(first_line(h, prefix));
  out.push_back(h.daten.Name);
  if (!long_form) return out;
  std::string date = h.daten.Datum;
  if (!composite(h)) {
    // The separator is added only after a non-empty date, so the line never starts with a comma.
    if (!date.empty()) date += ", ";
    date += astro::clock_time_text(h.daten.Zeit);
  }
  out.push_back(date);
  std::string times;
  if (!composite(h)) times = astro::greenwich_time_line(h.gr_time) + ",  ";
  times += astro::sidereal_time_line(h.sid_time);
  out.push_back(times);
  out.push_back(astro::place_text(h.daten.geo.Ort, h.daten.geo.Land));
  if (paper) {
    out.push_back("Länge: " + astro::longitude_text(h.daten.geo.Laenge) +
                  ", Breite: " + astro::latitude_text(h.daten.geo.Breite));
  }
  return out;
}

// Fits everything into two lines, and the coordinates are always included.
std::vector<std::string> title_lines_portrait(const chart::horoskop& h, const std::string& prefix) {
  std::vector<std::string> out;
  out.push_back(first_line(h, prefix) + h.daten.Name);
  std::string l2;
  if (!h.daten.Datum.empty()) l2 += h.daten.Datum + ", ";
  if (!composite(h)) {
    l2 += astro::clock_time_text(h.daten.Zeit) + ", ";
    l2 += astro::greenwich_time_line(h.gr_time) + ", ";
  }
  l2 += astro::sidereal_time_line(h.sid_time) + ", ";
  l2 += astro::place_text(h.daten.geo.Ort, h.daten.geo.Land) + ", ";
  l2 += "Länge: " + astro::longitude_text(h.daten.geo.Laenge) +
        ", Breite: " + astro::latitude_text(h.daten.geo.Breite);
  out.push_back(l2);
  return out;
}

}  // namespace views
