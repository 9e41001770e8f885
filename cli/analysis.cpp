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

namespace cli {
namespace {

using chart::horoskop;

std::size_t idx(int v) {
  return static_cast<std::size_t>(v);
}
std::string_view name_of(int body) {
  return astro::body_names[idx(body)];
}
std::string_view abbrev_of(int body) {
  return astro::body_abbrev[idx(body)];
}

std::string padded(std::string_view s, std::size_t width) {
  std::size_t chars = 0;
  for (unsigned char c : s) chars += (c & 0xC0) != 0x80 ? 1 : 0;
  std::string out(s);
  if (chars < width) out.append(width - chars, ' ');
  return out;
}

std::string trimmed(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// "+1°05'" from decimal degrees, minutes rounded.
std::string signed_dm(double deg) {
  const long minutes = std::lround(std::fabs(deg) * 60.0);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%c%ld°%02ld'", deg < 0 ? '-' : '+', minutes / 60, minutes % 60);
  return buf;
}

std::string position_dm(double lon) {
  const astro::SignPositionText p = astro::sign_position_dm_text(lon);
  return padded(astro::sign_names[idx(p.sign % 12)], 11) + p.text;
}

// List positions whose slot is present in h.
std::vector<std::size_t> present(const horoskop& h, std::span<const int> selected) {
  std::vector<std::size_t> v;
  for (std::size_t k = 0; k < selected.size() && k < chart::kBodyCount; ++k) {
    if (h.body_slot[k] >= 0) v.push_back(k);
  }
  return v;
}

struct Computed {
  analysis::Scratch scratch;
  int method = 0;
  std::vector<analysis::hs_tree> trees;
  std::vector<analysis::TensionEntry> ruler;
  std::array<int, 4> emphasis{};
  std::string two_houses;
};

Computed compute(const AnalysisShow& show, const horoskop& a, const horoskop& b,
                 std::span<const int> selected, const analysis::AnalysisParams& p) {
  Computed c;
  if (show.aspects) {
    c.method = analysis::asp_compute(c.scratch, {orb_tables(), p.orb_rule}, selected, a, b);
  }
  if (show.trees) c.trees = analysis::hs_trees(a, b, selected, p.hs_orb);
  if (show.elements) {
    analysis::element_count(c.scratch, a, selected, p);
    c.emphasis = analysis::element_emphasis(c.scratch.element_counts);
    c.ruler = analysis::tension_ruler(a, selected, p);
    c.two_houses = analysis::two_houses_list(a, selected, p);
  }
  return c;
}

std::string_view element_label(int row, bool taeger) {
  if (row < 12) return "";
  return (taeger ? analysis::element_labels_taeger : analysis::element_labels)[idx(row - 12)];
}

bool element_row_listed(int row, const analysis::AnalysisParams& p) {
  return analysis::element_row_shown(row, p.taeger) && (row < 12 || p.extended_elements);
}

}  // namespace

std::string analysis_text(const AnalysisShow& show, const horoskop& a, const horoskop& b,
                          std::span<const int> selected, const analysis::AnalysisParams& p) {
  const Computed c = compute(show, a, b, selected, p);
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
        const analysis::asp_code code = c.scratch.asp_matrix.at(selected[i], selected[j]);
        line += padded(code ? analysis::aspects[idx(analysis::asp_index(code))].abbrev : "", 4);
      }
      while (!line.empty() && line.back() == ' ') line.pop_back();
      out += line + "\n";
    }
    out += "\n";
    for (std::size_t i : rows) {
      for (std::size_t j : cols) {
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
        if (same && j < i) continue;
        const std::string pair =
            std::string(name_of(selected[i])) + "/" + std::string(name_of(selected[j]));
        out += padded(pair, 20) + position_dm(analysis::hs_point(a, selected[i], b, selected[j])) +
               "\n";
      }
    }
  }
  if (show.trees) {
    out += "\n* Halbsummen-Baum  (Orbis " + signed_dm(p.hs_orb).substr(1) + ")\n";
    for (const analysis::hs_tree& t : c.trees) {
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
      if (t.score == 0) continue;
      std::snprintf(buf, sizeof buf, "%4.0f\n", t.score);
      out += padded(name_of(static_cast<int>(t.body)), 10) + buf;
    }
  }
  return out;
}

std::string analysis_json(const AnalysisShow& show, const horoskop& a, const horoskop& b,
                          std::span<const int> selected, const analysis::AnalysisParams& p) {
  const Computed c = compute(show, a, b, selected, p);
  const bool same = &a == &b;
  const auto rows = present(a, selected);
  const auto cols = present(b, selected);
  auto body = [&](const char* key, int bd) {
    return "\"" + std::string(key) + "\":" + std::to_string(bd) + ",\"" + key +
           "_name\":" + json_string(name_of(bd));
  };
  std::string s;
  if (!same) {
    s += ",\"second\":{\"title\":" + json_string(b.Bezeichnung) +
         ",\"calc_typ\":" + std::to_string(b.calc_typ) + ",\"name\":" + json_string(b.daten.Name) +
         ",\"datum\":" + json_string(b.daten.Datum) + ",\"lon\":[";
    for (std::size_t k = 0; k < chart::kBodyCount; ++k) s += (k ? "," : "") + json_number(b.lon[k]);
    s += "]}";
  }
  if (show.aspects) {
    s += ",\"aspects\":{\"method\":" + std::to_string(c.method) +
         ",\"method_name\":" + json_string(analysis::orb_method_names[idx(c.method)]) +
         ",\"list\":[";
    bool first = true;
    for (std::size_t i : rows) {
      for (std::size_t j : cols) {
        if (same && j <= i) continue;
        const analysis::asp_code code = c.scratch.asp_matrix.at(selected[i], selected[j]);
        if (!code) continue;
        const int k = analysis::asp_index(code);
        s += first ? "{" : ",{";
        first = false;
        s += body("a", selected[i]) + "," + body("b", selected[j]) +
             ",\"aspect\":" + std::to_string(k) +
             ",\"abbrev\":" + json_string(analysis::aspects[idx(k)].abbrev) +
             ",\"name\":" + json_string(analysis::aspects[idx(k)].name) +
             ",\"code\":" + std::to_string(code) +
             ",\"deviation\":" + json_number(analysis::asp_deviation(code), 3) + "}";
      }
    }
    s += "]}";
  }
  if (show.halfsums) {
    s += ",\"halfsums\":[";
    bool first = true;
    for (std::size_t i : rows) {
      for (std::size_t j : cols) {
        if (same && j < i) continue;
        s += first ? "{" : ",{";
        first = false;
        s += body("a", selected[i]) + "," + body("b", selected[j]) +
             ",\"lon\":" + json_number(analysis::hs_point(a, selected[i], b, selected[j])) + "}";
      }
    }
    s += "]";
  }
  if (show.trees) {
    s += ",\"trees\":{\"orb\":" + json_number(p.hs_orb, 4) + ",\"list\":[";
    for (std::size_t t = 0; t < c.trees.size(); ++t) {
      const analysis::hs_tree& tree = c.trees[t];
      s += (t ? ",{" : "{") + body("root", selected[tree[0]]) + ",\"pairs\":[";
      for (std::size_t k = 1; k < tree.size(); ++k) {
        s += (k > 1 ? ",[" : "[") + std::to_string(selected[idx(analysis::hs_left(tree[k]))]) +
             "," + std::to_string(selected[idx(analysis::hs_right(tree[k]))]) + "]";
      }
      s += "]}";
    }
    s += "]}";
  }
  if (show.elements) {
    const analysis::ElementCounts& e = c.scratch.element_counts;
    s += ",\"elements\":{\"taeger\":" + std::string(p.taeger ? "true" : "false") + ",\"rows\":[";
    bool first = true;
    for (int r = 0; r < analysis::kElementRows; ++r) {
      if (!element_row_listed(r, p)) continue;
      s += first ? "{" : ",{";
      first = false;
      s += "\"row\":" + std::to_string(r) +
           ",\"name\":" + json_string(analysis::element_names[idx(r)]) +
           ",\"label\":" + json_string(element_label(r, p.taeger)) +
           ",\"tkz\":" + std::to_string(e.at(r, analysis::col_sign)) +
           ",\"haus\":" + std::to_string(e.at(r, analysis::col_house)) +
           ",\"total\":" + std::to_string(e.at(r, analysis::col_total)) + "}";
    }
    s += "],\"emphasis\":[";
    for (std::size_t k = 0; k < 4; ++k) s += (k ? "," : "") + std::to_string(c.emphasis[k]);
    s += "],\"two_houses\":" + json_string(c.two_houses) + ",\"tension_ruler\":[";
    first = true;
    for (const analysis::TensionEntry& t : c.ruler) {
      if (t.score == 0) continue;
      s += first ? "{" : ",{";
      first = false;
      s += body("body", static_cast<int>(t.body)) +
           ",\"score\":" + std::to_string(static_cast<int>(t.score)) + "}";
    }
    s += "]}";
  }
  return s;
}

}  // namespace cli
