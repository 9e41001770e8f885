/*
 * Renders the aspect, half-sum, half-sum-tree and element sections for chart a against chart b,
 * either as German plain text or as a JSON object. Both entry points first call compute, which
 * fills a Computed record only for the sections whose AnalysisShow flag is set, so a section's
 * data is meaningful only under that flag. Rows come from chart a and columns from chart b through
 * present, as positions into selected. selected maps those positions to the body numbers used for
 * names and for the aspect matrix. When a and b are the same object, pairs are restricted to one
 * triangle so each pair is listed once.
 */
#include "cli/analysis.h"

#include <cmath>
#include <cstdio>
#include <string_view>
#include <vector>

#include "analysis/elements.h"
#include "analysis/halfsums.h"
#include "analysis/orbs.h"
#include "analysis/scratch.h"
#include "astro/bodies.h"
#include "astro/textforms.h"
#include "chart/horoskop.h"
#include "cli/installation.h"
#include "cli/json.h"
#include "cli/text.h"

namespace cli {
namespace {

using chart::horoskop;

// Casts a signed body, sign or row number to an array index; callers must pass non-negative
// values.
std::size_t idx(int v) {
  return static_cast<std::size_t>(v);
}
// Full name and abbreviation of a body number; both tables are indexed directly, so body must lie
// within their size.
std::string_view name_of(int body) {
  return astro::body_names[idx(body)];
}
std::string_view abbrev_of(int body) {
  return astro::body_abbrev[idx(body)];
}

// Removes trailing spaces only; leading spaces, tabs and other whitespace stay, which suits the
// fixed-width chart titles.
std::string trimmed(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// "+1°05'" from decimal degrees, minutes rounded.
std::string signed_dm(double deg) {
  // Rounds the absolute value to whole minutes before splitting, so the carry goes into degrees:
  // 1.9999 gives 120 minutes and prints "+2°00'". The sign comes from deg itself, so -0.001 rounds
  // to 0 minutes yet prints "-0°00'".
  const long minutes = std::lround(std::fabs(deg) * 60.0);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%c%ld°%02ld'", deg < 0 ? '-' : '+', minutes / 60, minutes % 60);
  return buf;
}

// Sign name padded to 11 columns, then the degree-minute text; the % 12 keeps non-negative sign
// numbers within the twelve names.
std::string position_dm(double lon) {
  const astro::SignPositionText p = astro::sign_position_dm_text(lon);
  return padded(astro::sign_names[idx(p.sign % 12)], 11) + p.text;
}

// List positions whose slot is present in h.
std::vector<std::size_t> present(const horoskop& h, std::span<const int> selected) {
  std::vector<std::size_t> v;
  // Tests body_slot at position k, not at the body number selected[k], and returns positions
  // capped by both selected.size() and kBodyCount; callers map back with selected[k].
  for (std::size_t k = 0; k < selected.size() && k < chart::kBodyCount; ++k) {
    if (h.body_slot[k] >= 0) v.push_back(k);
  }
  return v;
}

// Scratch holds both the aspect matrix and the element counts; method is the orb method index
// returned by asp_compute and stays 0 when aspects are off.
struct Computed {
  analysis::Scratch scratch;
  int method = 0;
  std::vector<analysis::hs_tree> trees;
  std::vector<analysis::TensionEntry> ruler;
  std::array<int, 4> emphasis{};
  std::string two_houses;
};

// Half-sums are not precomputed; they are evaluated on the fly while printing, so only aspects,
// trees and elements cost work here.
Computed compute(const AnalysisShow& show, const horoskop& a, const horoskop& b,
                 std::span<const int> selected, const analysis::AnalysisParams& p) {
  Computed c;
  if (show.aspects) {
    c.method = analysis::asp_compute(c.scratch, {orb_tables(), p.orb_rule}, selected, a, b);
  }
  if (show.trees) c.trees = analysis::hs_trees(a, b, selected, p.hs_orb);
  if (show.elements) {
    analysis::element_count(c.scratch, a, selected, p);
    // Must follow element_count, because emphasis and the later element output read the counts it
    // just wrote into scratch.
    c.emphasis = analysis::element_emphasis(c.scratch.element_counts);
    c.ruler = analysis::tension_ruler(a, selected, p);
    c.two_houses = analysis::two_houses_list(a, selected, p);
  }
  return c;
}

// Rows below 12 have no label; from row 12 on the label table is indexed at row - 12, e.g. row 14
// takes entry 2 of the taeger or the plain table.
std::string_view element_label(int row, bool taeger) {
  if (row < 12) return "";
  return (taeger ? analysis::element_labels_taeger : analysis::element_labels)[idx(row - 12)];
}

// A row is listed when element_row_shown allows it for the taeger setting and, for rows 12 and up,
// only when extended_elements is also set.
bool element_row_listed(int row, const analysis::AnalysisParams& p) {
  return analysis::element_row_shown(row, p.taeger) && (row < 12 || p.extended_elements);
}

}  // namespace

// Sections are appended in a fixed order (aspects, half-sums, trees, elements), each starting with
// a blank line and a "* " heading.
std::string analysis_text(const AnalysisShow& show, const horoskop& a, const horoskop& b,
                          std::span<const int> selected, const analysis::AnalysisParams& p) {
  const Computed c = compute(show, a, b, selected, p);
  // Compares addresses, not contents: two equal copies of one chart are treated as two charts.
  const bool same = &a == &b;
  const auto rows = present(a, selected);
  const auto cols = present(b, selected);
  std::string out;
  if (show.aspects) {
    out += "\n* Aspekte: " + std::string(analysis::orb_method_names[idx(c.method)]);
    if (!same) out += "  (A) " + trimmed(a.Bezeichnung) + " - (B) " + trimmed(b.Bezeichnung);
    std::string head = "\n    ";
    for (std::size_t j : cols) head += padded(abbrev_of(selected[j]), 4);
    out += trimmed(head) + "\n";
    for (std::size_t i : rows) {
      std::string line = padded(abbrev_of(selected[i]), 4);
      for (std::size_t j : cols) {
        // A zero code means no aspect and leaves a blank four-column cell; otherwise asp_index
        // selects the aspect whose abbreviation is shown.
        const analysis::asp_code code = c.scratch.asp_matrix.at(selected[i], selected[j]);
        line += padded(code ? analysis::aspects[idx(analysis::asp_index(code))].abbrev : "", 4);
      }
      while (!line.empty() && line.back() == ' ') line.pop_back();
      out += line + "\n";
    }
    out += "\n";
    for (std::size_t i : rows) {
      for (std::size_t j : cols) {
        // For a chart with itself the diagonal and lower triangle are skipped (j <= i), so no body
        // is paired with itself and each pair appears once.
        if (same && j <= i) continue;
        const analysis::asp_code code = c.scratch.asp_matrix.at(selected[i], selected[j]);
        if (!code) continue;
        out += padded(name_of(selected[i]), 10) +
               padded(analysis::aspects[idx(analysis::asp_index(code))].name, 15) +
               padded(name_of(selected[j]), 10) + signed_dm(analysis::asp_deviation(code)) + "\n";
      }
    }
  }
  if (show.halfsums) {
    out += "\n* Halbsummen\n";
    for (std::size_t i : rows) {
      for (std::size_t j : cols) {
        // Unlike the aspect list, j < i keeps the diagonal: for positions 0 and 1 of one chart the
        // pairs are 0/0, 0/1 and 1/1.
        if (same && j < i) continue;
        const std::string pair =
            std::string(name_of(selected[i])) + "/" + std::string(name_of(selected[j]));
        out += padded(pair, 20) + position_dm(analysis::hs_point(a, selected[i], b, selected[j])) +
               "\n";
      }
    }
  }
  if (show.trees) {
    // substr(1) drops the sign character, so an orb of 1.5 prints as 1°30'.
    out += "\n* Halbsummen-Baum  (Orbis " + signed_dm(p.hs_orb).substr(1) + ")\n";
    for (const analysis::hs_tree& t : c.trees) {
      // t[0] is a position into selected for the root; each later element encodes a pair whose two
      // positions hs_left and hs_right decode.
      std::string line = padded(name_of(selected[t[0]]), 10) + "=";
      for (std::size_t k = 1; k < t.size(); ++k) {
        line += " " + std::string(abbrev_of(selected[idx(analysis::hs_left(t[k]))])) + "/" +
                std::string(abbrev_of(selected[idx(analysis::hs_right(t[k]))]));
      }
      out += line + "\n";
    }
  }
  if (show.elements) {
    const analysis::ElementCounts& e = c.scratch.element_counts;
    out += "\n* Elemente Verteilung im " + trimmed(a.Bezeichnung) + "\n";
    out += padded("", 22) + "  Tkz  Haus Total\n";
    char buf[64];
    for (int r = 0; r < analysis::kElementRows; ++r) {
      // Row 7 always prints an empty line instead of counts, before the element_row_listed check.
      if (r == 7) {
        out += "\n";
        continue;
      }
      if (!element_row_listed(r, p)) continue;
      std::string label(analysis::element_names[idx(r)]);
      if (r >= 12) label += " " + std::string(element_label(r, p.taeger));
      std::snprintf(buf, sizeof buf, "%5d %5d %5d\n", e.at(r, analysis::col_sign),
                    e.at(r, analysis::col_house), e.at(r, analysis::col_total));
      out += padded(label, 22) + buf;
    }
    out += "\n" + trimmed(c.two_houses) + "\n";
    std::string who = trimmed(a.Bezeichnung);
    if (!a.daten.Name.empty()) who += " " + a.daten.Name;
    out += "\n* Spannungs-Herrscher im " + who + " (Meier-Parm)\n";
    for (const analysis::TensionEntry& t : c.ruler) {
      // Entries with a zero score are skipped; the rest print with no decimals, four columns wide.
      if (t.score == 0) continue;
      std::snprintf(buf, sizeof buf, "%4.0f\n", t.score);
      out += padded(name_of(static_cast<int>(t.body)), 10) + buf;
    }
  }
  return out;
}

// Emits the sections under "aspects", "halfsums", "trees" and "elements"; "second" appears only
// when b is another object and carries all kBodyCount longitudes of b.
Json analysis_json(const AnalysisShow& show, const horoskop& a, const horoskop& b,
                   std::span<const int> selected, const analysis::AnalysisParams& p) {
  const Computed c = compute(show, a, b, selected, p);
  const bool same = &a == &b;
  const auto rows = present(a, selected);
  const auto cols = present(b, selected);
  // A body as "KEY" and "KEY_name".
  auto add_body = [&](Json& into, const std::string& key, int bd) {
    into[key] = bd;
    into[key + "_name"] = json_string(name_of(bd));
  };
  Json s = Json::object();
  if (!same) {
    Json second = {{"title", json_string(b.Bezeichnung)},
                   {"calc_typ", static_cast<int>(b.calc_typ)},
                   {"name", json_string(b.daten.Name)},
                   {"datum", json_string(b.daten.Datum)}};
    Json& lon = second["lon"] = Json::array();
    for (std::size_t k = 0; k < chart::kBodyCount; ++k) lon.push_back(json_number(b.lon[k]));
    s["second"] = std::move(second);
  }
  if (show.aspects) {
    Json aspects = {{"method", c.method},
                    {"method_name", json_string(analysis::orb_method_names[idx(c.method)])}};
    Json& list = aspects["list"] = Json::array();
    for (std::size_t i : rows) {
      for (std::size_t j : cols) {
        // Same triangle rules as the text output: aspects exclude the diagonal, half-sums include
        // it.
        if (same && j <= i) continue;
        const analysis::asp_code code = c.scratch.asp_matrix.at(selected[i], selected[j]);
        if (!code) continue;
        const int k = analysis::asp_index(code);
        Json entry = Json::object();
        add_body(entry, "a", selected[i]);
        add_body(entry, "b", selected[j]);
        entry["aspect"] = k;
        entry["abbrev"] = json_string(analysis::aspects[idx(k)].abbrev);
        entry["name"] = json_string(analysis::aspects[idx(k)].name);
        entry["code"] = code;
        entry["deviation"] = json_number(analysis::asp_deviation(code), 3);
        list.push_back(std::move(entry));
      }
    }
    s["aspects"] = std::move(aspects);
  }
  if (show.halfsums) {
    Json& list = s["halfsums"] = Json::array();
    for (std::size_t i : rows) {
      for (std::size_t j : cols) {
        if (same && j < i) continue;
        Json entry = Json::object();
        add_body(entry, "a", selected[i]);
        add_body(entry, "b", selected[j]);
        entry["lon"] = json_number(analysis::hs_point(a, selected[i], b, selected[j]));
        list.push_back(std::move(entry));
      }
    }
  }
  if (show.trees) {
    Json trees = {{"orb", json_number(p.hs_orb, 4)}};
    Json& list = trees["list"] = Json::array();
    for (const analysis::hs_tree& tree : c.trees) {
      Json entry = Json::object();
      add_body(entry, "root", selected[tree[0]]);
      Json& pairs = entry["pairs"] = Json::array();
      for (std::size_t k = 1; k < tree.size(); ++k) {
        // Pairs are written as body numbers mapped through selected, not as the internal
        // positions.
        pairs.push_back({selected[idx(analysis::hs_left(tree[k]))],
                         selected[idx(analysis::hs_right(tree[k]))]});
      }
      list.push_back(std::move(entry));
    }
    s["trees"] = std::move(trees);
  }
  if (show.elements) {
    const analysis::ElementCounts& e = c.scratch.element_counts;
    Json elements = {{"taeger", p.taeger}};
    Json& list = elements["rows"] = Json::array();
    for (int r = 0; r < analysis::kElementRows; ++r) {
      if (!element_row_listed(r, p)) continue;
      list.push_back({{"row", r},
                      {"name", json_string(analysis::element_names[idx(r)])},
                      {"label", json_string(element_label(r, p.taeger))},
                      {"tkz", e.at(r, analysis::col_sign)},
                      {"haus", e.at(r, analysis::col_house)},
                      {"total", e.at(r, analysis::col_total)}});
    }
    elements["emphasis"] = c.emphasis;
    elements["two_houses"] = json_string(c.two_houses);
    Json& ruler = elements["tension_ruler"] = Json::array();
    for (const analysis::TensionEntry& t : c.ruler) {
      if (t.score == 0) continue;
      Json entry = Json::object();
      add_body(entry, "body", static_cast<int>(t.body));
      // The score is converted to int toward zero.
      entry["score"] = static_cast<int>(t.score);
      ruler.push_back(std::move(entry));
    }
    s["elements"] = std::move(elements);
  }
  return s;
}

}  // namespace cli
