// The data tables of one or two charts: their values, line counts, pages and the layout of a
// page as positioned text runs and strokes, without Qt. The drawing layer only measures and
// strokes what this layout says.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/aspects.h"
#include "analysis/elements.h"
#include "analysis/halfsums.h"
#include "analysis/params.h"
#include "chart/horoskop.h"

namespace views {

// Printable sections, bit i of the section mask; the labels are those of the print dialog.
inline constexpr int kTableSectionCount = 8;
inline constexpr std::array<std::string_view, kTableSectionCount> table_section_labels{
    "Planeten", "Elemente",   "Elemente 2",     "Spannungsherrscher", "Spannungsherrscher 2",
    "Aspekte",  "Halbsummen", "Halbsummen-Baum"};
enum TableSection : unsigned {
  sec_planeten = 1u << 0,
  sec_elemente = 1u << 1,
  sec_elemente2 = 1u << 2,
  sec_spannung = 1u << 3,
  sec_spannung2 = 1u << 4,
  sec_aspekte = 1u << 5,
  sec_halbsummen = 1u << 6,
  sec_baum = 1u << 7,
};
inline constexpr unsigned kAllTableSections = 0xFFu;

// Table modes of the view: 1 positions, 2 elements and tension ruler, 3 aspects, 4 half-sums,
// 5 half-sum trees.
inline constexpr std::array<std::string_view, 5> table_mode_names{
    "Planetenpositionen", "Elemente-Spannungsherrscher", "Aspekte", "Halbsummen", "Halbsummenbaum"};
// The sections a mode shows (0 for a mode out of range).
unsigned mode_sections(int mode);
// Sections whose label has a "2" need a second chart.
unsigned usable_sections(unsigned mask, bool two_charts);

// What the tables are made of; B null or equal to A means one chart.
struct TableInput {
  const chart::horoskop* A = nullptr;
  const chart::horoskop* B = nullptr;
  std::span<const int> selected;
  const analysis::AnalysisParams* params = nullptr;
  const analysis::orb_tables_t* orbs = nullptr;
  // The members of A (a group chart) that the database returned, in the order of ref_id.
  std::vector<chart::horoskop> members;

  bool two() const { return B != nullptr && B != A; }
  const chart::horoskop& second() const { return two() ? *B : *A; }
};

// Chart types whose bodies have their own daily motion and latitude.
bool has_motion_columns(int calc_typ);
bool is_group_chart(int calc_typ);

struct PositionEntry {
  int body = 0;  // body index
  double lon = 0.0;
  bool retro = false;  // bodies 0..15 only
  int house = 0;       // house in its own chart (0: no houses)
  int house2 = 0;      // one chart: with the house lead; two charts: in the other chart (0: none)
  double daymot = 0.0;
  double lat = 0.0;
};

struct ExtraPoint {
  std::string_view name;
  double lon = 0.0;
  int house = 0;  // 0: A has no houses
};

// Every value the tables show, from the analysis code; computed once per drawing or print.
struct TableData {
  bool two = false;
  int N = 0;  // length of selected_bodies
  bool houses_a = false, houses_b = false;
  bool motion = false;  // one chart with the daily motion and latitude columns
  std::vector<PositionEntry> pos_a, pos_b;
  std::vector<ExtraPoint> extras;  // one chart only
  analysis::ElementCounts elements_a, elements_b;
  std::string two_houses_a, two_houses_b;
  std::vector<analysis::TensionEntry> ruler_a, ruler_b;  // scores other than 0, highest first
  int orb_method = 0;
  analysis::AspMatrix aspects;
};

// Computes what the sections in `mask` need (empty data when A is missing).
TableData compute_tables(const TableInput& in, unsigned mask);

// The extra points of a chart: bodies 16..22, "Glückspunkt" and "Substanzpkt.".
std::vector<ExtraPoint> extra_points(const chart::horoskop& A);

// Lines a section counts for pagination.
int section_lines(int section, int N, bool two, const analysis::AnalysisParams& p);
// Lines of the header block on the first page and on every further page.
int header_lines(const chart::horoskop& A, bool two, bool first_page);
// First section (bit number) of each page; empty when no usable section is in the mask.
std::vector<int> paginate(unsigned mask, int lines_per_page, const chart::horoskop& A, bool two,
                          int N, const analysis::AnalysisParams& p);
// Sections of page `page` (0-based) of a pagination.
unsigned page_sections(const std::vector<int>& pages, std::size_t page, unsigned mask);
// Lines per page kept within 50..80.
int clamp_lines_per_page(int lines);

// Page metrics in device units.
struct TableMetrics {
  double W = 0, H = 0;    // logical page
  double X0 = 0, Y0 = 0;  // left margin, top
  double L = 0;           // line height
  double C = 0;           // character unit
  double S = 0;           // symbol size
  int font_tenths = 80;   // screen: base font size F in tenths of a point; 0 when printing
  // Heading, normal and small font: pixel height and the advance a character may take. The
  // painter squeezes a text that its face draws wider, so these widths are what a run takes.
  std::array<double, 3> font_px{};
  std::array<double, 3> char_w{};
};
// Screen: the logical page of a client area for the lines a mode needs (content_lines
// including the header block).
TableMetrics screen_metrics(int client_w, int client_h, int content_lines, double dpi_y = 96.0);
// Print: the printable area, the lines per page and N, the length of the body list (the small
// font fits eleven characters into a grid column of N + 1).
TableMetrics print_metrics(double width, double height, int lines_per_page, int N);
// Lines the screen needs for a mode: header block (with its blank line) and the sections.
int screen_lines(int mode, const TableInput& in);

enum class TableFont : std::uint8_t { heading, normal, small };
enum class Glyph : std::uint8_t { none, body, sign, aspect };
struct TextRun {
  Glyph glyph = Glyph::none;  // none: `text`; else the symbol of `code`
  int code = 0;               // body index, sign 0..11 or aspect index
  std::string text;
};
// Runs drawn left to right from x; `y` is the line's top. A cell wider than `max_width`
// (when > 0) is laid out smaller (`scale`) so that it never runs into the next column.
struct TableCell {
  double x = 0, y = 0;
  double height = 0;  // the line box; glyphs and text are centred in it
  double max_width = 0;
  bool right_align = false;  // x is the right edge
  TableFont font = TableFont::normal;
  std::vector<TextRun> runs;
  double symbol = 0;  // size of glyph runs
  double scale = 1;   // fonts, character widths and symbols of this cell
};
struct TableStroke {
  double x1, y1, x2, y2;
};
struct TablePage {
  TableMetrics m;
  std::vector<TableCell> cells;
  std::vector<TableStroke> strokes;  // the half-sum trees' lines
  double bottom = 0;                 // the line position after the last section
};

// The header block and the sections of `sections` in section order, from the top.
TablePage layout_tables(const TableInput& in, const TableData& data, const TableMetrics& m,
                        unsigned sections);

// The small clock in the top right corner of the view while the event clock runs: radius
// client height / 28, centre r + 1 from the top and the right edge; angles in degrees
// clockwise from 3 o'clock (screen coordinates). The hands follow the clock time in hours and
// minutes, so the hour hand stands between the hours as the minutes pass.
struct ClockFace {
  double cx = 0, cy = 0, r = 0;
  double hour_deg = 0, minute_deg = 0;
  double hour_length = 0;  // 0.66 r; the minute hand is r long
};
ClockFace clock_face(int client_w, int client_h, int hour, int minute);

// The width a run takes in its cell, and the whole cell: characters at the font's character
// width, glyphs at the symbol size, all times the cell's scale.
double run_width(const TableCell& c, const TextRun& r, const TableMetrics& m);
double cell_width(const TableCell& c, const TableMetrics& m);
// The horizontal extent [left, right) of a cell.
double cell_left(const TableCell& c, const TableMetrics& m);
double cell_right(const TableCell& c, const TableMetrics& m);

// All runs of a cell as plain text, glyphs as their abbreviations (for tests and text output).
std::string cell_text(const TableCell& c);

}  // namespace views
