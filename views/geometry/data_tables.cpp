/*
 * Computes and lays out the data tables for the screen view and the print. compute_tables fills a
 * TableData with the sections a mask selects; section_lines, header_lines and paginate count lines
 * to split the sections over printed pages, and page_sections turns a page back into a mask.
 * screen_metrics and print_metrics set the grid of line height, character unit and font sizes.
 * layout_tables then lets Builder place TableCells and strokes top to bottom for one page, and the
 * cell_* functions measure cells by character count times the per-font advance.
 */
#include "views/geometry/data_tables.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "astro/bodies.h"
#include "astro/houses.h"
#include "astro/textforms.h"

namespace views {
namespace {

using chart::horoskop;

// Turns a body or row number into an array index.
std::size_t idx(int v) {
  return static_cast<std::size_t>(v);
}

double norm360(double x) {
  // fmod keeps the sign, so -30 becomes 330 only through the addition below.
  x = std::fmod(x, 360.0);
  return x < 0 ? x + 360.0 : x;
}

constexpr int kAsc = 23;
constexpr int kMc = 24;
// Members listed by name in a group chart's header; the rest are counted in "und %d andere.",
// so that the header never fills a printed page.
constexpr int kMaxMemberLines = 10;

std::string_view house_system_name(const horoskop& h) {
  // A house flag of 3 or more uses the name at index 0.
  return astro::house_system_names[h.hausflg < 3 ? h.hausflg : 0];
}

bool has_houses(const horoskop& h) {
  return h.haus_ok != 0;
}

int house_in(const horoskop& h, double lon) {
  const int n = astro::house_of(norm360(lon), h.haus);
  // Results of house_of outside 1..12 become 0.
  return n >= 1 && n <= 12 ? n : 0;
}

// Degrees, minutes and seconds within the sign, rounded to the second first.
struct SignDms {
  int sign = 0, deg = 0, min = 0, sec = 0;
};
SignDms sign_dms(double lon) {
  // Rounding comes first, so it can carry into the next sign: 29.99999 degrees rounds to 108000
  // seconds, sign 1 at 0 00 00. The modulo brings 359.9999 degrees back to 0.
  long total = std::lround(norm360(lon) * 3600.0) % (360L * 3600L);
  SignDms s;
  s.sec = static_cast<int>(total % 60);
  total /= 60;
  s.min = static_cast<int>(total % 60);
  total /= 60;
  s.sign = static_cast<int>(total / 30);
  s.deg = static_cast<int>(total % 30);
  return s;
}
// The same split at minute precision, without seconds.
SignDms sign_dm(double lon) {
  long total = std::lround(norm360(lon) * 60.0) % (360L * 60L);
  SignDms s;
  s.min = static_cast<int>(total % 60);
  total /= 60;
  s.sign = static_cast<int>(total / 30);
  s.deg = static_cast<int>(total % 30);
  return s;
}

std::string fmt(const char* f, int a) {
  char buf[64];
  // Output longer than the 64-byte buffer is cut off by snprintf.
  std::snprintf(buf, sizeof buf, f, a);
  return buf;
}
std::string fmt(const char* f, int a, int b) {
  char buf[64];
  std::snprintf(buf, sizeof buf, f, a, b);
  return buf;
}

TextRun text(std::string t) {
  return TextRun{Glyph::none, 0, std::move(t)};
}
TextRun glyph(Glyph g, int code) {
  return TextRun{g, code, {}};
}

// A house number; a one-digit number takes the width of a digit more (a figure space), so
// that the digits line up.
std::string house_number(int n) {
  return n < 10 ? "\u2007" + std::to_string(n) : std::to_string(n);
}

// Walks the selection together with the chart's slots; lon is read by body number, daily motion
// and latitude only for bodies below kDetailCount. With one chart the second house is that of the
// position shifted by the body's hausvorlauf; with two charts it is the house in the other chart.
std::vector<PositionEntry> positions(const horoskop& h, const horoskop& other, bool two,
                                     std::span<const int> selected,
                                     const analysis::AnalysisParams& p) {
  std::vector<PositionEntry> v;
  const bool houses = has_houses(h);
  for (std::size_t k = 0; k < selected.size() && k < chart::kBodyCount; ++k) {
    if (h.body_slot[k] < 0) continue;
    PositionEntry e;
    e.body = selected[k];
    e.lon = h.lon[idx(e.body)];
    if (idx(e.body) < chart::kDetailCount) {
      e.daymot = h.daymot[idx(e.body)];
      e.lat = h.lat[idx(e.body)];
    }
    // Only bodies below 16 with negative daily motion are marked retrograde.
    e.retro = e.body < 16 && e.daymot < 0;
    if (houses) e.house = house_in(h, e.lon);
    if (!two && houses) e.house2 = house_in(h, e.lon + p.hausvorlauf[idx(e.body)]);
    if (two && has_houses(other)) e.house2 = house_in(other, e.lon);
    v.push_back(e);
  }
  return v;
}

}  // namespace

// Mode 1..5 to its sections; any other mode selects none.
unsigned mode_sections(int mode) {
  switch (mode) {
    case 1:
      return sec_planeten;
    case 2:
      return sec_elemente | sec_spannung;
    case 3:
      return sec_aspekte;
    case 4:
      return sec_halbsummen;
    case 5:
      return sec_baum;
    default:
      return 0;
  }
}

// Drops bits outside the known sections, and with one chart the second chart's element and tension
// sections.
unsigned usable_sections(unsigned mask, bool two_charts) {
  mask &= kAllTableSections;
  return two_charts ? mask : mask & ~(sec_elemente2 | sec_spannung2);
}

bool has_motion_columns(int calc_typ) {
  return chart::has_own_positions_type(calc_typ);
}

bool is_group_chart(int calc_typ) {
  return chart::is_partnership_type(calc_typ);
}

// Bodies 16..22 under fixed names, then two points built from the Ascendant. Glückspunkt is
// Ascendant + lon[1] - lon[0]: 100 + 50 - 200 = -50 becomes 310. The houses stay 0 when the chart
// has no cusps.
std::vector<ExtraPoint> extra_points(const horoskop& A) {
  static constexpr std::array<std::string_view, 7> names{"Ceres", "Pallas", "Juno",   "Er-Mond",
                                                         "Erde",  "Apex",   "Ga-Cent"};
  std::vector<ExtraPoint> v;
  const bool houses = has_houses(A);
  for (int b = 16; b <= 22; ++b) v.push_back({names[idx(b - 16)], A.lon[idx(b)], 0});
  const double asc = A.lon[kAsc];
  v.push_back({"Glückspunkt", norm360(asc + A.lon[1] - A.lon[0]), 0});
  // The Sun in houses 1..6 lies below the horizon; without cusps the horizon decides.
  const bool below = houses ? house_in(A, A.lon[0]) >= 1 && house_in(A, A.lon[0]) <= 6
                            : norm360(A.lon[0] - asc) < 180.0;
  const double saturn = A.lon[6], mars = A.lon[4];
  // Below the horizon Saturn is added and Mars taken off, above it the other way round.
  v.push_back({"Substanzpkt.", norm360(below ? asc + saturn - mars : asc + mars - saturn), 0});
  if (houses) {
    for (ExtraPoint& e : v) e.house = house_in(A, e.lon);
  }
  return v;
}

TableData compute_tables(const TableInput& in, unsigned mask) {
  TableData d;
  // Without a chart or parameters every section stays empty.
  if (in.A == nullptr || in.params == nullptr) return d;
  const horoskop& A = *in.A;
  const horoskop& B = in.second();
  const analysis::AnalysisParams& p = *in.params;
  d.two = in.two();
  mask = usable_sections(mask, d.two);
  d.N = static_cast<int>(in.selected.size());
  d.houses_a = has_houses(A);
  d.houses_b = d.two && has_houses(B);
  // Motion columns only for a single chart whose calculation type keeps its own positions.
  d.motion = !d.two && has_motion_columns(A.calc_typ);
  if (mask & sec_planeten) {
    d.pos_a = positions(A, B, d.two, in.selected, p);
    if (d.two) d.pos_b = positions(B, A, true, in.selected, p);
    if (!d.two) d.extras = extra_points(A);
  }
  auto ruler = [&](const horoskop& h) {
    std::vector<analysis::TensionEntry> r = analysis::tension_ruler(h, in.selected, p);
    // Entries scoring 0 are left out of the ruler list.
    std::erase_if(r, [](const analysis::TensionEntry& e) { return e.score == 0; });
    return r;
  };
  if (mask & sec_elemente) {
    analysis::element_count(d.elements_a, A, in.selected, p);
    d.two_houses_a = analysis::two_houses_list(A, in.selected, p);
  }
  if (mask & sec_elemente2) {
    analysis::element_count(d.elements_b, B, in.selected, p);
    d.two_houses_b = analysis::two_houses_list(B, in.selected, p);
  }
  if (mask & sec_spannung) d.ruler_a = ruler(A);
  if (mask & sec_spannung2) d.ruler_b = ruler(B);
  // The aspect grid is computed only when orb tables are given; the orb method used is kept for
  // the print.
  if ((mask & sec_aspekte) && in.orbs != nullptr) {
    d.orb_method =
        analysis::asp_compute(d.aspects, {*in.orbs, p.orb_rule}, in.selected, A, in.second());
  }
  return d;
}

// Lines a section takes, where section s stands for bit s of the mask. The element tables take 7
// lines, 9 with extended elements and 11 with Täger labels as well. The grids take N + 2 lines and
// the trees N + 1; the second chart's sections take 0 when only one chart is shown.
int section_lines(int section, int N, bool two, const analysis::AnalysisParams& p) {
  switch (section) {
    case 0:
      return std::max(12, N) + 1;  // twelve rows for the cusps even with fewer bodies
    case 1:
    case 2:
      if (section == 2 && !two) return 0;
      return 7 + (p.extended_elements ? 2 + (p.taeger ? 2 : 0) : 0);
    case 3:
    case 4:
      return section == 4 && !two ? 0 : 3;
    case 5:
    case 6:
      return N + 2;
    case 7:
      return N + 1;
    default:
      return 0;
  }
}

namespace {
// Members drawn by name and the "und %d andere." line.
int member_header_lines(const horoskop& A, bool two) {
  // At most kMaxMemberLines names plus the line of the others: a group of 25 takes 11 lines, a
  // group of 4 takes 4.
  if (two || !is_group_chart(A.calc_typ)) return 0;
  return std::min<int>(A.h_anzahl, kMaxMemberLines + 1);
}
}  // namespace

int header_lines(const horoskop& A, bool two, bool first_page) {
  // Two charts: 4 header lines on the first page and 6 on later ones.
  if (two) return first_page ? 4 : 6;
  return (first_page ? 2 : 3) + member_header_lines(A, two);
}

int clamp_lines_per_page(int lines) {
  return std::clamp(lines, 50, 80);
}

// Returns the first section index of each page. A section moves to a new page when it and the gap
// line before it would pass the clamped lines per page. With 60 lines, a header of 2 and N = 14,
// sections 0, 1, 5 and 6 fill 56 lines; section 7 would need 72, so it opens page 2 with a used
// count of 3 + 15.
std::vector<int> paginate(unsigned mask, int lines_per_page, const horoskop& A, bool two, int N,
                          const analysis::AnalysisParams& p) {
  mask = usable_sections(mask, two);
  const int lpp = clamp_lines_per_page(lines_per_page);
  std::vector<int> pages;
  int used = header_lines(A, two, true);
  for (int s = 0; s < kTableSectionCount; ++s) {
    if (!(mask & (1u << s))) continue;
    const int lines = section_lines(s, N, two, p);
    // The first section always opens page 1: a header too tall never leaves a page empty.
    if (pages.empty()) {
      pages.push_back(s);
    } else if (lpp < used + 1 + lines) {
      pages.push_back(s);
      used = header_lines(A, two, false);
    }
    used += lines;
  }
  return pages;
}

// A page covers its first section up to the next page's first one, masked; pages {0, 7} give page
// 0 sections 0..6. Pages past the end give 0.
unsigned page_sections(const std::vector<int>& pages, std::size_t page, unsigned mask) {
  if (page >= pages.size()) return 0;
  const int from = pages[page];
  const int to = page + 1 < pages.size() ? pages[page + 1] : kTableSectionCount;
  unsigned m = 0;
  for (int s = from; s < to; ++s) m |= 1u << s;
  return m & mask;
}

namespace {
// Advance of a character relative to the font height: digits of common sans-serif faces take
// 0.55 to 0.64 of it.
constexpr double kCharPerPx = 0.64;
}  // namespace

// The page is at least 630 x 380 and at least 1.33 times as wide as it is tall. Font sizes are in
// tenths of a point, so px = dpi / 720 per tenth: at 96 dpi and 100 tenths the three sizes are 16,
// 13.3 and 10.7 pixels, each capped by its share of a line.
TableMetrics screen_metrics(int client_w, int client_h, int content_lines, double dpi_y) {
  TableMetrics m;
  m.W = std::max(client_w, 630);
  m.H = std::max(client_h, 380);
  if (m.W / m.H < 1.33) m.W = std::trunc(m.H * 1.33);
  // The larger base size 100 only when the page is wider than 700 and taller than 540.
  m.font_tenths = m.W > 700 && m.H > 540 ? 100 : 80;
  m.X0 = 5;
  m.Y0 = 10;
  m.L = m.H / std::max(content_lines, 1);
  m.C = m.W / 100.0;
  m.S = m.L;
  // Base size F in points at the screen's resolution, never taller than a line.
  const double px = dpi_y / 720.0;
  m.font_px = {std::min((m.font_tenths + 20) * px, 0.95 * m.L),
               std::min(m.font_tenths * px, 0.8 * m.L),
               std::min((m.font_tenths - 20) * px, 0.6 * m.L)};
  for (std::size_t k = 0; k < 3; ++k) m.char_w[k] = kCharPerPx * m.font_px[k];
  return m;
}

TableMetrics print_metrics(double width, double height, int lines_per_page, int N) {
  TableMetrics m;
  m.W = width;
  m.H = height;
  // The line height divides the printable height by the clamped line count, so 60 lines on 3000
  // pixels gives 50.
  m.L = height / clamp_lines_per_page(lines_per_page);
  m.C = width / 120.0;
  m.S = 1.1 * m.L;
  m.font_tenths = 0;
  double normal = 0.85 * m.L;
  // A normal font taller than three character units is shrunk by a tenth.
  if (normal > 3 * m.C) normal *= 0.9;
  m.font_px = {m.L, normal, 0.6 * m.L};
  // The printer fonts have a set character width: normal the character unit, small eleven
  // characters to a grid column.
  m.char_w = {kCharPerPx * m.L, m.C, width / ((std::max(N, 1) + 1) * 11.0)};
  return m;
}

int screen_lines(int mode, const TableInput& in) {
  // Without a chart or parameters the screen counts a single line.
  if (in.A == nullptr || in.params == nullptr) return 1;
  const bool two = in.two();
  const int N = static_cast<int>(in.selected.size());
  // The header block, its blank line and the gaps above the headings.
  const int E = two ? 7 : header_lines(*in.A, false, true) + 2;
  int body = 0;
  const unsigned mask = usable_sections(mode_sections(mode), two);
  for (int s = 0; s < kTableSectionCount; ++s) {
    if (mask & (1u << s)) body += section_lines(s, N, two, *in.params) + 1;
  }
  // One chart with N = 14 in mode 1 and no members: E = 4, the body 15 + 1 = 16, so 4 + max(15,
  // 16) = 20 lines.
  return E + std::max(N + 1, body);
}

namespace {

// Lays out one page: y_ is the cursor that starts at Y0, each section writes its cells at the
// cursor and moves it down.
class Builder {
 public:
  Builder(const TableInput& in, const TableData& d, const TableMetrics& m)
      : in_(in), d_(d), m_(m), A_(*in.A), B_(in.second()), y_(m.Y0) {
    page_.m = m;
  }

  TablePage run(unsigned sections) {
    header();
    sections = usable_sections(sections, d_.two);
    if (sections & sec_planeten) positions_table();
    if (sections & sec_elemente) element_table(A_, d_.elements_a, d_.two_houses_a);
    if (sections & sec_elemente2) element_table(B_, d_.elements_b, d_.two_houses_b);
    if (sections & sec_spannung) tension(A_, d_.ruler_a);
    if (sections & sec_spannung2) tension(B_, d_.ruler_b);
    if (sections & sec_aspekte) grid(false);
    if (sections & sec_halbsummen) grid(true);
    // The bottom is set before the trees, which set their own bottom after them.
    page_.bottom = y_;
    if (sections & sec_baum) trees();
    return std::move(page_);
  }

 private:
  const TableInput& in_;
  const TableData& d_;
  const TableMetrics& m_;
  const horoskop& A_;
  const horoskop& B_;
  double y_;
  TablePage page_;

  // A negative y places the cell at the cursor; a max_width of 0 means no shrinking.
  TableCell& add(double x, TableFont f, std::vector<TextRun> runs, double max_width = 0,
                 double y = -1) {
    TableCell c;
    c.x = x;
    c.y = y < 0 ? y_ : y;
    c.height = m_.L;
    c.font = f;
    c.runs = std::move(runs);
    c.max_width = max_width;
    c.symbol = m_.S;
    return fit(std::move(c));
  }
  // Shrinks a cell that is wider than its room: a width of 120 in a room of 100 gets scale 0.833.
  // The returned reference holds only until the next cell is added.
  TableCell& fit(TableCell c) {
    const double w = cell_width(c, m_);
    if (c.max_width > 0 && w > c.max_width) c.scale = c.max_width / w;
    page_.cells.push_back(std::move(c));
    return page_.cells.back();
  }
  void add_text(double x, TableFont f, std::string t, double max_width = 0) {
    std::vector<TextRun> r;
    r.push_back(text(std::move(t)));
    add(x, f, std::move(r), max_width);
  }
  double room(double x) const { return m_.W - x; }
  // A third of a line, truncated to whole pixels.
  void gap() { y_ += std::trunc(m_.L / 3); }

  // Group composite charts show no local or Greenwich time.
  std::string details(const horoskop& h) const {
    std::string s;
    if (!h.daten.Datum.empty()) s += h.daten.Datum + ",  ";
    if (h.calc_typ != chart::typ::GroupComposite) {
      s += astro::time_line(h.daten.Zeit) + ",  " + astro::greenwich_time_line(h.gr_time) + ",  ";
    }
    s += astro::sidereal_time_line(h.sid_time) + ",  ";
    s += astro::place_coordinates_text(h.daten.geo.Ort, h.daten.geo.Land, h.daten.geo.Laenge,
                                       h.daten.geo.Breite);
    return s;
  }

  void header() {
    const double x0 = m_.X0;
    add_text(x0, TableFont::heading,
             std::string(d_.two ? "(A) " : "") + A_.Bezeichnung + " (" +
                 std::string(house_system_name(A_)) + ")  " + A_.daten.Name,
             room(x0));
    y_ += m_.L;
    add_text(x0 + 10, TableFont::normal, details(A_), room(x0 + 10));
    y_ += m_.L;
    if (!d_.two && is_group_chart(A_.calc_typ)) {
      int listed = 0;
      // Names come from the members the caller supplied, at most kMaxMemberLines of them; the
      // member count of the chart decides how many are named as others.
      const int shown = std::min<int>(A_.h_anzahl, kMaxMemberLines);
      for (const horoskop& member : in_.members) {
        if (listed >= shown) break;
        const chart::grund_daten& g = member.daten;
        add_text(x0 + 20, TableFont::normal,
                 g.Name + ",  " + g.Datum + ",  " + astro::time_line(g.Zeit) + ",  " +
                     astro::greenwich_time_line(member.gr_time) + ",  " +
                     astro::sidereal_time_line(member.sid_time) + ",  " +
                     astro::place_text(g.geo.Ort, g.geo.Land),
                 room(x0 + 20));
        y_ += m_.L;
        ++listed;
      }
      const int others = static_cast<int>(A_.h_anzahl) - listed;
      if (others > 0) {
        add_text(x0 + 20, TableFont::normal, fmt("und %d andere.", others), room(x0 + 20));
        y_ += m_.L;
      }
    }
    if (d_.two) {
      add_text(x0, TableFont::heading,
               "(B) " + B_.Bezeichnung + " (" + std::string(house_system_name(B_)) + ")   " +
                   B_.daten.Name,
               room(x0));
      y_ += m_.L;
      add_text(x0 + 10, TableFont::normal, details(B_), room(x0 + 10));
      y_ += m_.L;
    }
    y_ += m_.L;
  }

  // Column k of a 61-column grid from X0 to W: with W 630 and X0 5, column 11 starts at 5 +
  // trunc(625 * 11 / 61) = 117.
  double col61(int k) const { return m_.X0 + std::trunc((m_.W - m_.X0) * k / 61.0); }

  // Two-digit degrees, the sign glyph, minutes and seconds, and "r" when retrograde.
  std::vector<TextRun> position_runs(double lon, bool retro) const {
    const SignDms s = sign_dms(lon);
    std::vector<TextRun> r;
    r.push_back(text(fmt(" %02d ", s.deg)));
    r.push_back(glyph(Glyph::sign, s.sign));
    r.push_back(text(fmt(" %02d' %02d", s.min, s.sec) + "\" " + (retro ? "r" : "")));
    return r;
  }

  void body_cell(const PositionEntry& e, double x, double right) {
    std::vector<TextRun> r{glyph(Glyph::body, e.body)};
    for (TextRun& t : position_runs(e.lon, e.retro)) r.push_back(std::move(t));
    add(x, TableFont::normal, std::move(r), right - x);
  }

  // "in  " with the house in the cell's own chart (when it has houses) and the other number.
  void house_cell(double x, double right, int own, bool own_shown, int other, bool other_shown) {
    std::string s = "in  ";
    if (own_shown) s += house_number(own);
    if (other_shown) s += "  (" + house_number(other) + ")";
    add_text(x, TableFont::normal, s, right - x);
  }

  // Row r reads cusp r + 1, so the cusps are stored at indices 1..12. The label sits at column k,
  // the position three columns further right.
  void cusp_cells(const horoskop& h, int r, int k, double right) {
    static constexpr std::array<std::string_view, 12> labels{"AC", "02", "03", "04", "05", "06",
                                                             "DC", "08", "09", "MC", "11", "12"};
    add_text(col61(k), TableFont::normal, "*  " + std::string(labels[idx(r)]),
             col61(k + 3) - col61(k));
    const SignDms s = sign_dms(h.haus[idx(r + 1)]);
    add(col61(k + 3), TableFont::normal,
        {text(fmt(" %02d ", s.deg)), glyph(Glyph::sign, s.sign),
         text(fmt(" %02d' %02d", s.min, s.sec) + "\" ")},
        right - col61(k + 3));
  }

  void positions_table() {
    gap();
    const bool two = d_.two;
    const bool any_houses = d_.houses_a || d_.houses_b;
    add_text(col61(0), TableFont::normal, two ? "* Planeten (A)" : "* Planeten",
             col61(11) - col61(0));
    // The houses column starts at 18 for two charts, at 30 with motion columns and at 25
    // otherwise.
    const int hk = two ? 18 : d_.motion ? 30 : 25;
    if (any_houses)
      add_text(col61(11), TableFont::normal,
               std::string("in Haus") + (two && d_.houses_b ? " (B)" : ""),
               col61(d_.motion || two ? 18 : hk) - col61(11));
    if (d_.motion) {
      add_text(col61(18), TableFont::normal, "Beweg/Tag", col61(25) - col61(18));
      add_text(col61(25), TableFont::normal, "Latitude", col61(hk) - col61(25));
    }
    const std::string houses_head = "Häuser " + std::string(house_system_name(A_));
    if (d_.houses_a)
      add_text(col61(hk), TableFont::normal, houses_head, col61(two ? 30 : 42) - col61(hk));
    if (two) {
      add_text(col61(30), TableFont::normal, "* Planeten (B)", col61(41) - col61(30));
      if (d_.houses_a) add_text(col61(41), TableFont::normal, "in Haus (A)", col61(48) - col61(41));
      if (any_houses) add_text(col61(48), TableFont::normal, houses_head, room(col61(48)));
    }
    // At least 12 rows so that all cusps appear even with fewer bodies.
    const int rows = std::max(12, d_.N);
    const double first_right = col61(any_houses ? 11 : d_.motion ? 18 : two ? 30 : 42);
    for (int r = 0; r < rows; ++r) {
      y_ += m_.L;
      const std::size_t ur = idx(r);
      if (ur < d_.pos_a.size()) {
        const PositionEntry& e = d_.pos_a[ur];
        body_cell(e, col61(0), first_right);
        if (any_houses)
          house_cell(col61(11),
                     col61(two         ? 18
                           : d_.motion ? 18
                                       : hk),
                     e.house, d_.houses_a, e.house2, two ? d_.houses_b : d_.houses_a);
        // The Ascendant and MC get no motion or latitude cells.
        if (d_.motion && e.body != kAsc && e.body != kMc) {
          add_text(col61(18), TableFont::normal, astro::angle_dms_text(e.daymot),
                   col61(25) - col61(18));
          add_text(col61(25), TableFont::normal,
                   astro::angle_dm_text(std::fabs(e.lat)) + (e.lat >= 0 ? "N" : "S"),
                   col61(hk) - col61(25));
        }
      }
      if (r < 12 && d_.houses_a) cusp_cells(A_, r, hk, col61(two ? 30 : 42));
      if (two) {
        if (ur < d_.pos_b.size()) {
          const PositionEntry& e = d_.pos_b[ur];
          body_cell(e, col61(30), col61(41));
          if (any_houses)
            house_cell(col61(41), col61(48), e.house, d_.houses_b, e.house2, d_.houses_a);
        }
        if (r < 12 && d_.houses_b) cusp_cells(B_, r, 48, m_.W);
      } else if (ur < d_.extras.size()) {
        const ExtraPoint& x = d_.extras[ur];
        add_text(col61(42), TableFont::normal, "* " + std::string(x.name), col61(51) - col61(42));
        const SignDms s = sign_dm(x.lon);
        add(col61(51), TableFont::normal,
            {text(fmt("%02d ", s.deg)), glyph(Glyph::sign, s.sign), text(fmt(" %02d'", s.min))},
            col61(57) - col61(51));
        if (d_.houses_a)
          add_text(col61(57), TableFont::normal, "in  " + house_number(x.house), room(col61(57)));
      }
    }
    y_ += m_.L;
  }

  // Each count is right-aligned at its column end and may fill the room back to the previous
  // column's end.
  void count_cells(const analysis::ElementCounts& c, int row, double x, double label_end,
                   std::array<double, 3> ends) {
    double from = label_end;
    for (int col = 0; col < 3; ++col) {
      TableCell& cell = add(x + ends[idx(col)], TableFont::normal,
                            {text(std::to_string(c.at(row, col)))}, ends[idx(col)] + x - from);
      cell.right_align = true;
      from = x + ends[idx(col)];
    }
  }

  void element_table(const horoskop& h, const analysis::ElementCounts& c,
                     const std::string& two_houses) {
    const analysis::AnalysisParams& p = *in_.params;
    gap();
    add_text(m_.X0, TableFont::heading, "* Elemente Verteilung im " + h.Bezeichnung + h.daten.Name,
             room(m_.X0));
    y_ += m_.L;
    const double C = m_.C;
    const std::array<double, 3> ends{std::trunc(15 * C), std::trunc(22 * C), std::trunc(29 * C)};
    // Four lines of three groups, rows g * 4 + line; row 7 is skipped, so 11 counts are shown.
    for (int line = 0; line < 4; ++line) {
      for (int g = 0; g < 3; ++g) {
        const int row = g * 4 + line;
        if (row == 7) continue;
        const double x = m_.X0 + std::trunc((m_.W - m_.X0) * g / 3.0);
        add_text(x, TableFont::normal, std::string(analysis::element_names[idx(row)]), ends[0]);
        count_cells(c, row, x, x, ends);
      }
      y_ += m_.L;
    }
    if (p.extended_elements) {
      gap();
      const auto& labels = p.taeger ? analysis::element_labels_taeger : analysis::element_labels;
      const std::array<double, 3> ends2{std::trunc(31 * C), std::trunc(38 * C), std::trunc(45 * C)};
      // Extended elements: rows from 12 on in two groups, two lines per group, or four with the
      // Täger labels.
      for (int line = 0; line < (p.taeger ? 4 : 2); ++line) {
        for (int g = 0; g < 2; ++g) {
          const int row = 12 + g * 4 + line;
          const double x = m_.X0 + std::trunc((m_.W - m_.X0) * g / 2.0);
          add_text(x, TableFont::normal, std::string(analysis::element_names[idx(row)]),
                   std::trunc(16 * C));
          add_text(x + std::trunc(16 * C), TableFont::normal, std::string(labels[idx(row - 12)]),
                   std::trunc(7 * C));
          count_cells(c, row, x, x + std::trunc(23 * C), ends2);
        }
        y_ += m_.L;
      }
    }
    add_text(m_.X0, TableFont::normal, two_houses, room(m_.X0));
    y_ += m_.L;
  }

  void tension(const horoskop& h, const std::vector<analysis::TensionEntry>& ruler) {
    const analysis::AnalysisParams& p = *in_.params;
    gap();
    add_text(m_.X0, TableFont::heading,
             "* Spannungs-Herrscher im " + h.Bezeichnung + " " + h.daten.Name + " (Meier-Parm)",
             room(m_.X0));
    y_ += m_.L;
    // The axes are left out of the count unless the parameters include them. N = 14 without axes
    // gives n = 12, 6 entries per line and, at W 630, a step of trunc(1260 / 13) = 96.
    const int n = std::max(1, d_.N - (p.tension_with_axes ? 0 : 2));
    const int per_line = std::max(1, (n + 1) / 2);
    const double step = std::trunc(m_.W * 2 / (n + 1));
    for (std::size_t k = 0; k < ruler.size(); ++k) {
      const int col = static_cast<int>(k) % per_line;
      if (k > 0 && col == 0) y_ += m_.L;
      const double x = m_.X0 + col * step;
      add(x, TableFont::normal, {glyph(Glyph::body, static_cast<int>(ruler[k].body))}, m_.S);
      char buf[32];
      std::snprintf(buf, sizeof buf, ":%3.0f", ruler[k].score);
      add_text(x + 1.1 * m_.L, TableFont::normal, buf, step - 1.1 * m_.L);
    }
    y_ += m_.L;
  }

  // The selected bodies this chart has, in the order of the selection.
  std::vector<int> present_bodies(const horoskop& h) const {
    std::vector<int> v;
    for (std::size_t k = 0; k < in_.selected.size() && k < chart::kBodyCount; ++k) {
      if (h.body_slot[k] >= 0) v.push_back(in_.selected[k]);
    }
    return v;
  }

  void grid(bool halfsums) {
    gap();
    std::string head = halfsums ? "* Halbsummen " : "* Aspekte ";
    head += (d_.two ? "zwischen " : "im ") + A_.Bezeichnung;
    if (d_.two) head += "und " + B_.Bezeichnung;
    add_text(m_.X0, TableFont::heading, head, room(m_.X0));
    y_ += m_.L;
    // N + 1 equal columns: column 0 for the row bodies, the rest for the column bodies.
    const double colw = (m_.W - m_.X0) / (d_.N + 1);
    auto xcol = [&](int j) { return m_.X0 + std::trunc((m_.W - m_.X0) * j / (d_.N + 1)); };
    const std::vector<int> rows = present_bodies(A_);
    const std::vector<int> cols = present_bodies(B_);
    for (std::size_t c = 0; c < cols.size(); ++c) {
      std::vector<TextRun> r{glyph(Glyph::body, cols[c])};
      if (c == 0 && d_.two) r.push_back(text("(B)"));
      const int j = static_cast<int>(c) + 1;
      add(xcol(j), TableFont::normal, std::move(r), xcol(j + 1) - xcol(j));
    }
    y_ += m_.L + std::trunc(0.2 * m_.L);
    for (std::size_t i = 0; i < rows.size(); ++i) {
      std::vector<TextRun> r{glyph(Glyph::body, rows[i])};
      if (i == 0 && d_.two) r.push_back(text("(A)"));
      // Half-sum cells begin a sixth of a column early.
      add(xcol(0), TableFont::normal, std::move(r),
          xcol(1) - xcol(0) - (halfsums ? colw / 6 : 0.0));
      for (std::size_t c = 0; c < cols.size(); ++c) {
        const double x = xcol(static_cast<int>(c) + 1);
        if (halfsums) {
          const SignDms s = sign_dm(analysis::hs_point(A_, rows[i], B_, cols[c]));
          // The sign in the size of the small digits, and a gap before the next column.
          TableCell cell;
          cell.x = x - colw / 6;
          cell.y = y_ + 0.1 * m_.L;
          cell.height = m_.L;
          cell.font = TableFont::small;
          cell.runs = {text(fmt("%02d", s.deg)), glyph(Glyph::sign, s.sign),
                       text(fmt("%02d", s.min))};
          // Half-sums use the small font, start a sixth of a column early and keep a tenth of a
          // column free on the right.
          cell.max_width = 0.9 * colw;
          cell.symbol = std::min(m_.S, 1.35 * m_.font_px[idx(static_cast<int>(TableFont::small))]);
          fit(std::move(cell));
          continue;
        }
        const analysis::asp_code code = d_.aspects.at(rows[i], cols[c]);
        // A pair without an aspect shows a dash.
        if (code == 0) {
          add_text(x, TableFont::normal, "-", colw);
          continue;
        }
        add(x, TableFont::normal, {glyph(Glyph::aspect, analysis::asp_index(code))}, 0.65 * m_.L);
        // The deviation follows the aspect glyph in the small font, set a quarter line lower.
        add(x + 0.65 * m_.L, TableFont::small,
            {text(astro::angle_dm_text(std::fabs(analysis::asp_deviation(code))))},
            0.85 * colw - 0.65 * m_.L, y_ + 0.255 * m_.L);
      }
      y_ += m_.L;
    }
  }

  void trees() {
    gap();
    std::string head = "* Halbsummen-Baum ";
    head += (d_.two ? "zwischen (A) " : "im ") + A_.Bezeichnung + A_.daten.Name;
    if (d_.two) head += " und (B) " + B_.Bezeichnung + " " + B_.daten.Name;
    add_text(m_.X0, TableFont::heading, head, room(m_.X0));
    y_ += std::trunc(2 * m_.L);
    std::vector<analysis::hs_tree> trees;
    int sym = static_cast<int>(m_.L);
    int per_band = 0;
    const int Wp = std::max(0, static_cast<int>(m_.W - m_.X0 - m_.L));
    // sym and per_band are read back after the call; the result is the number of bands, and none
    // leaves the section at its heading.
    const int bands =
        analysis::hs_trees_build(trees, A_, B_, in_.selected, in_.params->hs_orb, Wp,
                                 std::max(0, static_cast<int>(m_.H - y_)), sym, per_band);
    if (bands <= 0 || per_band <= 0) {
      page_.bottom = y_;
      return;
    }
    const double s = sym;
    double top = y_;
    auto symbol_at = [&](int body, double cx, double cy, double size) {
      TableCell c;
      c.x = cx - size / 2;
      c.y = cy - size / 2;
      c.height = size;
      c.symbol = size;
      c.runs = {glyph(Glyph::body, body)};
      page_.cells.push_back(std::move(c));
    };
    for (int band = 0; band < bands; ++band) {
      std::size_t longest = 1;
      for (int col = 0; col < per_band; ++col) {
        const std::size_t t = idx(band * per_band + col);
        if (t >= trees.size()) break;
        const analysis::hs_tree& tree = trees[t];
        // Trees of a band are spread over the width Wp, leaving two symbol widths on the left.
        const double x = m_.X0 + 2 * s + static_cast<double>((Wp - 2 * sym - 5) * col / per_band);
        // The root symbol is 1.21 times the size and sits above the band's top; each further level
        // holds two symbols with a bar above them, joined by a vertical stroke.
        symbol_at(in_.selected[tree[0]], x, top - s / 3.4, 1.21 * s);
        double y = top;
        for (std::size_t k = 1; k < tree.size(); ++k) {
          y += s;
          symbol_at(in_.selected[idx(analysis::hs_left(tree[k]))], x - s, y, s);
          symbol_at(in_.selected[idx(analysis::hs_right(tree[k]))], x + s, y, s);
          page_.strokes.push_back({x - 0.4 * s, y - 0.3 * s, x + 0.4 * s, y - 0.3 * s});
        }
        if (tree.size() > 1) page_.strokes.push_back({x, top + 0.3 * s, x, y - 0.3 * s});
        longest = std::max(longest, tree.size());
      }
      // A band is as tall as its longest tree plus half a symbol.
      top += static_cast<double>(longest) * s + s / 2;
    }
    page_.bottom = top;
  }
};

}  // namespace

TablePage layout_tables(const TableInput& in, const TableData& data, const TableMetrics& m,
                        unsigned sections) {
  // Without a chart or parameters the page has no cells and a bottom of 0.
  if (in.A == nullptr || in.params == nullptr) return TablePage{m, {}, {}, 0};
  return Builder(in, data, m).run(sections);
}

ClockFace clock_face(int client_w, int client_h, int hour, int minute) {
  ClockFace f;
  // The clock's radius is a 28th of the client height; it sits in the top right corner, 1 pixel in
  // from both edges.
  f.r = client_h / 28.0;
  f.cx = client_w - f.r - 1;
  f.cy = f.r + 1;
  f.hour_length = 0.66 * f.r;
  const double hours = (hour % 12) + minute / 60.0;
  // Angles in degrees with 90 taken off: 14:30 gives 2.5 hours, so the hour hand is at -15 and the
  // minute hand at 90.
  f.hour_deg = hours * 30.0 - 90.0;
  f.minute_deg = minute * 6.0 - 90.0;
  return f;
}

namespace {
// Counts UTF-8 characters by skipping continuation bytes: "Glückspunkt" has 12 bytes but 11
// characters.
std::size_t code_points(std::string_view t) {
  return static_cast<std::size_t>(
      std::count_if(t.begin(), t.end(), [](char ch) { return (ch & 0xC0) != 0x80; }));
}
}  // namespace

// Text is its character count times the advance of the cell's font, a glyph is the cell's symbol
// size, and both are multiplied by the cell's scale.
double run_width(const TableCell& c, const TextRun& r, const TableMetrics& m) {
  const double w = r.glyph == Glyph::none ? static_cast<double>(code_points(r.text)) *
                                                m.char_w[idx(static_cast<int>(c.font))]
                                          : c.symbol;
  return w * c.scale;
}

double cell_width(const TableCell& c, const TableMetrics& m) {
  double w = 0;
  for (const TextRun& r : c.runs) w += run_width(c, r, m);
  return w;
}

// A right-aligned cell's x is its right edge.
double cell_left(const TableCell& c, const TableMetrics& m) {
  return c.right_align ? c.x - cell_width(c, m) : c.x;
}

double cell_right(const TableCell& c, const TableMetrics& m) {
  return c.right_align ? c.x : c.x + cell_width(c, m);
}

// A plain-text form of the cell: glyphs become body and aspect abbreviations, and a sign becomes
// the first three characters of its name.
std::string cell_text(const TableCell& c) {
  std::string s;
  for (const TextRun& r : c.runs) {
    switch (r.glyph) {
      case Glyph::none:
        s += r.text;
        break;
      case Glyph::body:
        s += astro::body_abbrev[idx(r.code)];
        break;
      case Glyph::sign:
        s += astro::sign_names[idx(r.code)].substr(0, 3);
        break;
      case Glyph::aspect:
        s += analysis::aspects[idx(r.code)].abbrev;
        break;
    }
  }
  return s;
}

}  // namespace views
