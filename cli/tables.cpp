// tarvic-cli tables: the data tables of one or two charts as text, JSON or printed pages.
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "analysis/halfsums.h"
#include "analysis/orbs.h"
#include "astro/bodies.h"
#include "astro/houses.h"
#include "base/file_io.h"
#include "chart/horoskop.h"
#include "cli/chart_build.h"
#include "cli/command_line.h"
#include "cli/commands.h"
#include "cli/installation.h"
#include "cli/json.h"
#include "cli/parse.h"
#include "cli/tables_print.h"
#include "cli/text.h"
#include "views/geometry/data_tables.h"

namespace cli {
namespace {

using chart::horoskop;

// Turns an int index into a size_t for indexing name tables; it does no range check.
std::size_t idx(int v) {
  return static_cast<std::size_t>(v);
}

// Holds the raw command-line text of each option; tables() parses and range-checks them so it can
// print its own German messages.
struct TablesOptions {
  ChartOptions chart;
  std::string mode_text, sections_text, lines_text, page_text, size_text, out;
  bool bw = false;
};

enum class TablesFormat { Text, Pdf, Png };

// Picks the output format from the last four characters of --out, ignoring case. An empty path
// means text on stdout, and a path shorter than four characters cannot be told apart, so it is
// rejected. For example "Tab.PDF" lowers to ".pdf" and gives Pdf, while "a.jpg" gives nullopt.
std::optional<TablesFormat> tables_format(const std::string& path) {
  if (path.empty()) return TablesFormat::Text;
  if (path.size() < 4) return std::nullopt;
  std::string ext = path.substr(path.size() - 4);
  for (char& c : ext) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  if (ext == ".txt") return TablesFormat::Text;
  if (ext == ".pdf") return TablesFormat::Pdf;
  if (ext == ".png") return TablesFormat::Png;
  return std::nullopt;
}

// hausflg values 0 to 2 pick their own name; any larger value falls back to entry 0.
std::string_view house_system(const horoskop& h) {
  return astro::house_system_names[h.hausflg < 3 ? h.hausflg : 0];
}

// Removes trailing spaces only, so padded columns leave no blanks at the end of a line.
std::string trimmed(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// "12°34'56\" Stier" style for the text output: degrees in the sign, sign name.
std::string sign_position(double lon, bool seconds) {
  const double l = std::fmod(std::fmod(lon, 360.0) + 360.0, 360.0);
  // The longitude is normalised to [0, 360), rounded to whole seconds or minutes, and taken modulo
  // a full circle, so that 359.99999° rounds to 0° rather than 360°. Example without seconds: lon
  // 45.5 gives 2730 minutes, so min 30 and units 45. That prints 45 % 30 = 15 as "15°30' ", and
  // the sign index is 45 / 30 = 1.
  long units = std::lround(l * (seconds ? 3600.0 : 60.0)) % (seconds ? 360L * 3600L : 360L * 60L);
  char buf[64];
  if (seconds) {
    const long sec = units % 60;
    units /= 60;
    const long min = units % 60;
    units /= 60;
    std::snprintf(buf, sizeof buf, "%02ld°%02ld'%02ld\" ", units % 30, min, sec);
  } else {
    const long min = units % 60;
    units /= 60;
    std::snprintf(buf, sizeof buf, "%02ld°%02ld' ", units % 30, min);
  }
  return buf + padded(astro::sign_names[idx(static_cast<int>(units / 30))], 10);
}

Json body_json(int body) {
  return json_string(astro::body_names[idx(body)]);
}

// One chart's header fields for JSON. A negative calc_typ takes type name 0, and has_houses
// reflects haus_ok.
Json chart_json(const horoskop& h) {
  return {{"title", json_string(h.Bezeichnung)},
          {"calc_typ", static_cast<int>(h.calc_typ)},
          {"type_name", json_string(chart::chart_type_names[idx(h.calc_typ < 0 ? 0 : h.calc_typ)])},
          {"name", json_string(h.daten.Name)},
          {"datum", json_string(h.daten.Datum)},
          {"house_system", json_string(house_system(h))},
          {"has_houses", h.haus_ok != 0}};
}

// Keeps the selected body numbers whose slot in this chart is non-negative, in selection order. It
// walks selection positions k, stopping at whichever of the selection and kBodyCount is shorter.
// The result gives the rows (chart A) and columns (chart B) of the aspect and half-sum grids.
std::vector<int> present(const horoskop& h, std::span<const int> selected) {
  std::vector<int> v;
  for (std::size_t k = 0; k < selected.size() && k < chart::kBodyCount; ++k) {
    if (h.body_slot[k] >= 0) v.push_back(selected[k]);
  }
  return v;
}

// Rows below 12 depend only on element_row_shown. Rows from 12 up also need extended_elements.
bool element_row_listed(int row, const analysis::AnalysisParams& p) {
  return analysis::element_row_shown(row, p.taeger) && (row < 12 || p.extended_elements);
}
// Rows 0 to 11 have no label. Row 12 and up take entry row - 12 from the Taeger or the plain label
// table.
std::string_view element_label(int row, bool taeger) {
  if (row < 12) return "";
  return (taeger ? analysis::element_labels_taeger : analysis::element_labels)[idx(row - 12)];
}

// Builds the JSON form of the tables. It includes only the sections whose bits are set in mask,
// plus the chart headers, the mask with its section names, and the pagination, where pages holds
// each page's first section. Chart B is included only when the input has two charts.
Json tables_json(const views::TableInput& in, const views::TableData& d, unsigned mask,
                 const std::vector<int>& pages, int lines_per_page) {
  const horoskop& A = *in.A;
  const horoskop& B = in.second();
  const analysis::AnalysisParams& p = *in.params;
  Json out = Json::object();
  Json& charts = out["charts"] = Json::array();
  charts.push_back(chart_json(A));
  if (d.two) charts.push_back(chart_json(B));
  out["sections"] = mask;
  Json& names = out["section_names"] = Json::array();
  for (int s = 0; s < views::kTableSectionCount; ++s) {
    if (mask & (1u << s)) names.push_back(json_string(views::table_section_labels[idx(s)]));
  }
  out["lines_per_page"] = lines_per_page;
  out["page_first_sections"] = pages;
  if (mask & views::sec_planeten) {
    auto rows = [&](const std::vector<views::PositionEntry>& v) {
      Json list = Json::array();
      for (const views::PositionEntry& e : v) {
        Json r = {{"body", e.body},
                  {"body_name", body_json(e.body)},
                  {"lon", json_number(e.lon)},
                  {"retrograde", e.retro}};
        r["house"] = e.house;
        // In a single chart house2 is the house with the lead; in two charts it is the house in
        // the other chart, so the key is renamed to match.
        r[d.two ? "house_in_other" : "house_with_lead"] = e.house2;
        // Daily motion and latitude exist only for body numbers below 23, and only when the table
        // has motion columns.
        if (d.motion && e.body < 23) {
          r["daymot"] = json_number(e.daymot);
          r["lat"] = json_number(e.lat);
        }
        list.push_back(std::move(r));
      }
      return list;
    };
    auto cusps = [](const horoskop& h) {
      Json c = Json::array();
      // A chart without houses yields an empty array. Otherwise cusps 1 through 12 are listed, and
      // haus[0] is skipped.
      if (h.haus_ok == 0) return c;
      for (std::size_t k = 1; k <= 12; ++k) c.push_back(json_number(h.haus[k]));
      return c;
    };
    Json pos = {{"motion_columns", d.motion}, {"a", rows(d.pos_a)}, {"cusps_a", cusps(A)}};
    if (d.two) {
      pos["b"] = rows(d.pos_b);
      pos["cusps_b"] = cusps(B);
    } else {
      // Extra points are listed only for a single chart; a pair of charts lists B's rows and cusps
      // instead.
      Json& extra = pos["extra_points"] = Json::array();
      for (const views::ExtraPoint& x : d.extras)
        extra.push_back(
            {{"name", json_string(x.name)}, {"lon", json_number(x.lon)}, {"house", x.house}});
    }
    out["positions"] = std::move(pos);
  }
  auto elements = [&](const char* which, const analysis::ElementCounts& c,
                      const std::string& two_houses) {
    Json e = {{"chart", which}, {"taeger", p.taeger}};
    Json& list = e["rows"] = Json::array();
    for (int r = 0; r < analysis::kElementRows; ++r) {
      // The same visibility test as the text output, so both list the same rows.
      if (!element_row_listed(r, p)) continue;
      list.push_back({{"row", r},
                      {"name", json_string(analysis::element_names[idx(r)])},
                      {"label", json_string(element_label(r, p.taeger))},
                      {"tkz", c.at(r, analysis::col_sign)},
                      {"haus", c.at(r, analysis::col_house)},
                      {"total", c.at(r, analysis::col_total)}});
    }
    e["two_houses"] = json_string(two_houses);
    return e;
  };
  if (mask & (views::sec_elemente | views::sec_elemente2)) {
    Json& list = out["elements"] = Json::array();
    if (mask & views::sec_elemente) list.push_back(elements("a", d.elements_a, d.two_houses_a));
    if (mask & views::sec_elemente2) list.push_back(elements("b", d.elements_b, d.two_houses_b));
  }
  auto ruler = [&](const char* which, const std::vector<analysis::TensionEntry>& r) {
    Json e = {{"chart", which}};
    Json& list = e["entries"] = Json::array();
    for (const analysis::TensionEntry& t : r) {
      const int body = static_cast<int>(t.body);
      list.push_back(
          {{"body", body}, {"body_name", body_json(body)}, {"score", static_cast<int>(t.score)}});
    }
    return e;
  };
  if (mask & (views::sec_spannung | views::sec_spannung2)) {
    Json& list = out["tension_ruler"] = Json::array();
    if (mask & views::sec_spannung) list.push_back(ruler("a", d.ruler_a));
    if (mask & views::sec_spannung2) list.push_back(ruler("b", d.ruler_b));
  }
  // Rows come from the bodies present in A and columns from those present in B. With one chart
  // both are A, so the grid is A against itself.
  const std::vector<int> rows = present(A, in.selected);
  const std::vector<int> cols = present(B, in.selected);
  if (mask & views::sec_aspekte) {
    Json asp = {{"method", d.orb_method},
                {"method_name", json_string(analysis::orb_method_names[idx(d.orb_method)])}};
    Json& cells = asp["cells"] = Json::array();
    for (int a : rows) {
      for (int b : cols) {
        const analysis::asp_code code = d.aspects.at(a, b);
        // Code 0 means no aspect, and those cells are left out rather than written as null.
        if (code == 0) continue;
        const int k = analysis::asp_index(code);
        cells.push_back({{"a", a},
                         {"a_name", body_json(a)},
                         {"b", b},
                         {"b_name", body_json(b)},
                         {"aspect", k},
                         {"abbrev", json_string(analysis::aspects[idx(k)].abbrev)},
                         {"code", code},
                         {"deviation", json_number(analysis::asp_deviation(code), 3)}});
      }
    }
    out["aspects"] = std::move(asp);
  }
  if (mask & views::sec_halbsummen) {
    Json& cells = out["halfsums"] = Json::array();
    for (int a : rows) {
      for (int b : cols)
        cells.push_back({{"a", a}, {"b", b}, {"lon", json_number(analysis::hs_point(A, a, B, b))}});
    }
  }
  if (mask & views::sec_baum) {
    Json trees = {{"orb", json_number(p.hs_orb, 4)}};
    Json& list = trees["list"] = Json::array();
    for (const analysis::hs_tree& t : analysis::hs_trees(A, B, in.selected, p.hs_orb)) {
      Json pairs = Json::array();
      // Entry 0 of a tree is its root; entries 1 and up are pairs whose two selection indices are
      // mapped back to body numbers through in.selected.
      for (std::size_t k = 1; k < t.size(); ++k)
        pairs.push_back({in.selected[idx(analysis::hs_left(t[k]))],
                         in.selected[idx(analysis::hs_right(t[k]))]});
      list.push_back({{"root", in.selected[t[0]]}, {"pairs", std::move(pairs)}});
    }
    out["trees"] = std::move(trees);
  }
  return out;
}

// Builds the plain-text form of the same sections as tables_json, in the same order. Headings
// start with "* ", columns are padded, and trailing spaces are trimmed.
std::string tables_text(const views::TableInput& in, const views::TableData& d, unsigned mask,
                        const std::vector<int>& pages, int lines_per_page) {
  const horoskop& A = *in.A;
  const horoskop& B = in.second();
  const analysis::AnalysisParams& p = *in.params;
  std::string out;
  // The header block as the view and the print lay it out.
  const views::TablePage header =
      views::layout_tables(in, d, views::screen_metrics(1600, 1200, 40), 0);
  for (const views::TableCell& c : header.cells) out += trimmed(views::cell_text(c)) + "\n";
  // One buffer is shared by all lambdas below; each snprintf fills it right before its text is
  // appended.
  char buf[160];
  std::snprintf(buf, sizeof buf, "Ausdruck auf %zu Seite(n) mit %d Zeilen\n", pages.size(),
                lines_per_page);
  out += buf;
  auto position_rows = [&](const char* title, const std::vector<views::PositionEntry>& v) {
    out += std::string("\n* Planeten") + title + "\n";
    for (const views::PositionEntry& e : v) {
      // Name in 10 columns, position to the second, then "r " for retrograde or two spaces. A
      // house of 0 and a house2 of 0 are left out.
      std::string line = padded(astro::body_names[idx(e.body)], 10) + sign_position(e.lon, true) +
                         (e.retro ? "r " : "  ");
      if (e.house) line += "in " + padded(std::to_string(e.house), 3);
      if (e.house2) line += "(" + std::to_string(e.house2) + ")";
      if (d.motion && e.body < 23) {
        std::snprintf(buf, sizeof buf, "  %+9.5f° %+8.4f°", e.daymot, e.lat);
        // Motion and latitude start at column 44, so the columns line up however long the house
        // part is.
        line = padded(line, 44) + buf;
      }
      out += trimmed(line) + "\n";
    }
  };
  if (mask & views::sec_planeten) {
    position_rows(d.two ? " (A)" : "", d.pos_a);
    if (d.two) position_rows(" (B)", d.pos_b);
    // One pass for A, and a second for B only with two charts; charts without houses print no cusp
    // block.
    for (int k = 0; k < (d.two ? 2 : 1); ++k) {
      const horoskop& h = k == 0 ? A : B;
      if (h.haus_ok == 0) continue;
      // Both blocks name the first chart's house system, as the table does.
      out += "\n* Häuser " + std::string(house_system(A)) +
             (d.two ? k == 0 ? " (A)" : " (B)" : "") + "\n";
      for (std::size_t c = 1; c <= 12; ++c)
        out += padded(std::to_string(c), 4) + sign_position(h.haus[c], true) + "\n";
    }
    if (!d.two) {
      out += "\n";
      for (const views::ExtraPoint& x : d.extras) {
        std::string line = "* " + padded(x.name, 14) + sign_position(x.lon, false);
        if (x.house) line += "in " + std::to_string(x.house);
        out += trimmed(line) + "\n";
      }
    }
  }
  auto elements = [&](const horoskop& h, const analysis::ElementCounts& c,
                      const std::string& two_houses) {
    // The chart title and person's name are joined without a separator.
    out += "\n* Elemente Verteilung im " + h.Bezeichnung + h.daten.Name + "\n";
    out += padded("", 22) + "  Tkz  Haus Total\n";
    for (int r = 0; r < analysis::kElementRows; ++r) {
      if (!element_row_listed(r, p)) continue;
      std::string label(analysis::element_names[idx(r)]);
      if (r >= 12) label += " " + std::string(element_label(r, p.taeger));
      std::snprintf(buf, sizeof buf, "%5d %5d %5d\n", c.at(r, analysis::col_sign),
                    c.at(r, analysis::col_house), c.at(r, analysis::col_total));
      out += padded(label, 22) + buf;
    }
    out += trimmed(two_houses) + "\n";
  };
  if (mask & views::sec_elemente) elements(A, d.elements_a, d.two_houses_a);
  if (mask & views::sec_elemente2) elements(B, d.elements_b, d.two_houses_b);
  auto ruler = [&](const horoskop& h, const std::vector<analysis::TensionEntry>& r) {
    out += "\n* Spannungs-Herrscher im " + h.Bezeichnung + " " + h.daten.Name + " (Meier-Parm)\n";
    for (const analysis::TensionEntry& t : r) {
      // The tension score is printed rounded to whole units in four columns.
      std::snprintf(buf, sizeof buf, "%4.0f\n", t.score);
      out += padded(astro::body_names[idx(static_cast<int>(t.body))], 10) + buf;
    }
  };
  if (mask & views::sec_spannung) ruler(A, d.ruler_a);
  if (mask & views::sec_spannung2) ruler(B, d.ruler_b);
  const std::vector<int> rows = present(A, in.selected);
  const std::vector<int> cols = present(B, in.selected);
  // Prints the grid heading and the column header of body abbreviations from cols. The heading
  // reads "zwischen A und B" for two charts and "im A" for one.
  auto grid_head = [&](const char* title) {
    out += std::string("\n* ") + title + (d.two ? "zwischen " : "im ") + A.Bezeichnung +
           (d.two ? "und " + B.Bezeichnung : "") + "\n";
    std::string h = padded("", 4);
    for (int b : cols) h += padded(astro::body_abbrev[idx(b)], 10);
    out += trimmed(h) + "\n";
  };
  if (mask & views::sec_aspekte) {
    grid_head("Aspekte ");
    for (int a : rows) {
      std::string line = padded(astro::body_abbrev[idx(a)], 4);
      for (int b : cols) {
        const analysis::asp_code code = d.aspects.at(a, b);
        if (code == 0) {
          line += padded("-", 10);
          continue;
        }
        const double dev = std::fabs(analysis::asp_deviation(code));
        // Only the size of the orb deviation is shown, in degrees and minutes. Example: a
        // deviation of -1.25 becomes 75 minutes, printed "01°15".
        const long minutes = std::lround(dev * 60.0);
        std::snprintf(buf, sizeof buf, "%02ld°%02ld", minutes / 60, minutes % 60);
        line += padded(
            std::string(analysis::aspects[idx(analysis::asp_index(code))].abbrev) + " " + buf, 10);
      }
      out += trimmed(line) + "\n";
    }
  }
  if (mask & views::sec_halbsummen) {
    grid_head("Halbsummen ");
    for (int a : rows) {
      std::string line = padded(astro::body_abbrev[idx(a)], 4);
      for (int b : cols) {
        const double h = analysis::hs_point(A, a, B, b);
        // The half-sum point in whole minutes, modulo a full circle, gives the degree within the
        // sign, the first three bytes of the sign name, and the minutes. Example: 100.5° becomes
        // 6030 minutes, so 100 % 30 = 10 degrees, sign 6030 / 1800 = 3, and 30 minutes.
        const long minutes = std::lround(h * 60.0) % (360L * 60L);
        std::snprintf(buf, sizeof buf, "%02ld%.3s%02ld", minutes / 60 % 30,
                      std::string(astro::sign_names[idx(static_cast<int>(minutes / 1800))]).c_str(),
                      minutes % 60);
        line += padded(buf, 10);
      }
      out += trimmed(line) + "\n";
    }
  }
  if (mask & views::sec_baum) {
    out += "\n* Halbsummen-Baum " + std::string(d.two ? "zwischen (A) " : "im ") + A.Bezeichnung +
           A.daten.Name + (d.two ? " und (B) " + B.Bezeichnung + " " + B.daten.Name : "") + "\n";
    for (const analysis::hs_tree& t : analysis::hs_trees(A, B, in.selected, p.hs_orb)) {
      // Each tree is one line: the root body's name, "=", then each pair as abbreviations joined
      // by "/".
      std::string line = padded(astro::body_names[idx(in.selected[t[0]])], 10) + "=";
      for (std::size_t k = 1; k < t.size(); ++k)
        line +=
            " " + std::string(astro::body_abbrev[idx(in.selected[idx(analysis::hs_left(t[k]))])]) +
            "/" + std::string(astro::body_abbrev[idx(in.selected[idx(analysis::hs_right(t[k]))])]);
      out += line + "\n";
    }
  }
  return out;
}

// Runs the tables command: it checks options, builds the charts, computes and paginates the
// tables, and writes text, JSON, PDF or PNG. It returns 2 for usage errors, 1 when printing or
// writing fails, build_charts' own code when that fails, and 0 otherwise.
int tables(TablesOptions& o, const CLI::App& sub, const SecondChartArgs& second_args) {
  const bool has_mode = sub.count("--mode") > 0;
  const bool has_sections = sub.count("--sections") > 0;
  // Exactly one of --mode and --sections is required; giving both or neither is the same error.
  if (has_mode == has_sections) {
    std::fputs("tables: genau eines von --mode 1..5 oder --sections MASKE angeben\n", stderr);
    return 2;
  }
  unsigned mask = 0;
  if (has_mode) {
    const auto m = parse_whole(o.mode_text, 1, 5);
    if (!m) {
      std::fprintf(stderr, "tables: --mode '%s': eine Zahl von 1 bis 5\n",
                   valid_utf8(o.mode_text).c_str());
      return 2;
    }
    // A display mode 1 to 5 is turned into its set of section bits.
    mask = views::mode_sections(static_cast<int>(*m));
  } else {
    const auto m = parse_whole(o.sections_text, 1, 255);
    if (!m) {
      std::fprintf(stderr, "tables: --sections '%s': eine Maske von 1 bis 255\n",
                   valid_utf8(o.sections_text).c_str());
      return 2;
    }
    // --sections is taken as a raw mask whose eight bits are the sections listed in the option
    // help.
    mask = static_cast<unsigned>(*m);
  }
  // Defaults to 60 lines per print page; --lines accepts only 50 to 80.
  int lines = 60;
  if (sub.count("--lines")) {
    const auto l = parse_whole(o.lines_text, 50, 80);
    if (!l) {
      std::fputs("tables: --lines: Anzahl Zeilen (50 - 80)\n", stderr);
      return 2;
    }
    lines = static_cast<int>(*l);
  }
  // An empty --out yields Text, so PDF and PNG always come with a file path.
  const auto format = tables_format(o.out);
  if (!format) {
    std::fputs("tables: --out braucht die Endung .txt, .pdf oder .png\n", stderr);
    return 2;
  }
  // JSON is only produced in place of plain text, never for PDF or PNG.
  if (*format != TablesFormat::Text && o.chart.json) {
    std::fputs("tables: --json gilt nur für die Textausgabe\n", stderr);
    return 2;
  }
  // Options left after parsing are checked together with the chart options before any chart is
  // built.
  if (const auto err = check_chart_options(sub.remaining(), o.chart)) {
    std::fprintf(stderr, "tables: %s\n", valid_utf8(*err).c_str());
    return 2;
  }
  BuiltCharts charts;
  if (const int rc = build_charts(o.chart, second_args, charts, "tables")) return rc;
  // Missing ephemeris data only produces a warning; the tables are still made.
  if (!charts.missing.empty())
    std::fprintf(stderr, "tables: Ephemeriden-Daten fehlen für %s\n", charts.missing.c_str());
  const bool two = charts.with;
  // Drops sections that need a second chart when there is none. If nothing is left, the request
  // named only such sections.
  mask = views::usable_sections(mask, two);
  if (mask == 0) {
    std::fputs(
        "tables: die Abschnitte \"Elemente 2\" und \"Spannungsherrscher 2\" brauchen ein "
        "zweites Horoskop (--with)\n",
        stderr);
    return 2;
  }
  const analysis::AnalysisParams params = cli_analysis_params();
  views::TableInput in;
  in.A = &charts.first;
  // With one chart, B points at the first chart too, so code that reads both charts still has a
  // valid B.
  in.B = two ? &charts.second : &charts.first;
  in.selected = charts.selected;
  in.params = &params;
  in.orbs = &orb_tables();
  const views::TableData data = views::compute_tables(in, mask);
  // The page list is computed here for the page count shown in text and JSON; print_tables
  // computes it again from the same inputs.
  const std::vector<int> pages = views::paginate(mask, lines, charts.first, two,
                                                 static_cast<int>(charts.selected.size()), params);
  std::string bytes;
  if (*format == TablesFormat::Text) {
    bytes = o.chart.json ? json_text(tables_json(in, data, mask, pages, lines)) + "\n"
                         : tables_text(in, data, mask, pages, lines);
  } else {
#ifdef TARVIC_HAVE_VIEWS
    TablesPicture what;
    what.pdf = *format == TablesFormat::Pdf;
    // The view mode is passed only for PNG with --mode; it was already validated above, so the
    // dereference holds. For PDF, or PNG from --sections, it is 0, which selects the print pages.
    what.mode = has_mode && !what.pdf ? static_cast<int>(*parse_whole(o.mode_text, 1, 5)) : 0;
    what.lines = lines;
    what.mask = mask;
    what.black_white = o.bw;
    // --page accepts 1 to 100 here; print_tables then checks it against the real page count.
    if (sub.count("--page")) {
      const auto page = parse_whole(o.page_text, 1, 100);
      if (!page) {
        std::fputs("tables: --page braucht eine Seitennummer ab 1\n", stderr);
        return 2;
      }
      what.page = static_cast<int>(*page);
    }
    if (sub.count("--size")) {
      const auto size = parse_size(o.size_text, 50, 20000);
      if (!size) {
        std::fputs("tables: --size BxH mit 50..20000 Pixeln\n", stderr);
        return 2;
      }
      what.width = size->first;
      what.height = size->second;
    }
    std::string error;
    if (!print_tables(in, data, what, bytes, error)) {
      std::fprintf(stderr, "tables: %s\n", valid_utf8(error).c_str());
      return 1;
    }
#else
    std::fputs("tables: PDF und PNG gibt es nur mit der Qt-Zeichenschicht\n", stderr);
    return 2;
#endif
  }
  // Without --out, only text or JSON can arrive here, and it goes to stdout.
  if (o.out.empty()) {
    std::fputs(bytes.c_str(), stdout);
    return 0;
  }
  std::string error;
  if (!base::write_output_file(o.out, bytes, error)) {
    std::fprintf(stderr, "tables: %s\n", valid_utf8(error).c_str());
    return 1;
  }
  return 0;
}

}  // namespace

// Registers the tables subcommand and its options.
void add_tables(CLI::App& app, int& status, const SecondChartArgs& second_args) {
  // The options live in a shared_ptr captured by the callback, so they outlive this function until
  // parsing runs the command.
  auto o = std::make_shared<TablesOptions>();
  CLI::App* sub = add_command(app, "tables",
                              "die Datentabellen: Positionen, Elemente, Spannungs-Herrscher, "
                              "Aspekte, Halbsummen, Halbsummen-Bäume");
  add_chart_options(*sub, o->chart);
  // The tables choose their sections by --mode or --sections.
  for (const char* flag : {"--aspects", "--halfsums", "--trees", "--elements"})
    sub->remove_option(sub->get_option(flag));
  sub->add_option("--mode", o->mode_text,
                  "1 Planetenpositionen, 2 Elemente-Spannungsherrscher, 3 Aspekte, 4 Halbsummen, "
                  "5 Halbsummenbaum")
      ->type_name("1..5");
  sub->add_option("--sections", o->sections_text,
                  "Druckabschnitte als Bitmaske: 1 Planeten, 2 Elemente, 4 Elemente 2, "
                  "8 Spannungsherrscher, 16 Spannungsherrscher 2, 32 Aspekte, 64 Halbsummen, "
                  "128 Halbsummen-Baum")
      ->type_name("MASKE");
  sub->add_option("--lines", o->lines_text, "Anzahl Zeilen je Druckseite (Vorgabe 60)")
      ->type_name("50..80");
  sub->add_option("--out", o->out,
                  "Text, PDF (die Druckseiten, A4) oder PNG (mit --mode die Ansicht, mit "
                  "--sections eine Druckseite)")
      ->type_name("DATEI.txt|.pdf|.png");
  sub->add_option("--page", o->page_text, "PNG: die Druckseite (Vorgabe 1)")->type_name("N");
  sub->add_option("--size", o->size_text, "PNG der Ansicht: Größe in Pixeln (Vorgabe 1600x1200)")
      ->type_name("BxH");
  sub->add_flag("--bw", o->bw, "schwarz-weiß");
  sub->footer("--with CHART-OPTIONEN (am Ende): ein zweites Horoskop, dieselben Angaben");
  // status and second_args are captured by reference and must outlive the parse that fires this
  // callback.
  sub->callback([sub, o, &status, &second_args] { status = tables(*o, *sub, second_args); });
}

}  // namespace cli
