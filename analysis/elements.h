// Element distribution (signs and houses, weighted) and the tension ruler after Meier-Parm.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/params.h"

namespace chart {
class horoskop;
}

namespace analysis {

inline constexpr int kElementRows = 20;

// Display names of the rows; row 7 is an empty place.
inline constexpr std::array<std::string_view, kElementRows> element_names{
    "Feuer",         "Erde",          "Luft",         "Wasser",
    "Kardinal",      "Fix",           "Labil",        "",
    "Frühling",      "Sommer",        "Herbst",       "Winter",
    "Yin",           "Yang",          "Introversion", "Extroversion",
    "Individuation", "Sozialisation", "Denkachse",    "Gefühlsachse"};

// Labels after the names of the derived rows 12..19.
inline constexpr std::array<std::string_view, 8> element_labels{
    "(E/W)", "(L/F)", "(E/W)", "(L/F)", "(1-6)", "(7-12)", "(E/L)", "(W/F)"};
inline constexpr std::array<std::string_view, 8> element_labels_taeger{
    "(W/L)", "(E/F)", "(E/W)", "(L/F)", "(1-6)", "(7-12)", "(E/L)", "(W/F)"};

// Rows 14, 15, 18, 19 exist in Taeger mode only.
inline constexpr bool element_row_shown(int row, bool taeger) {
  return row != 7 && (taeger || (row != 14 && row != 15 && row != 18 && row != 19));
}

enum ElementColumn { col_sign = 0, col_house = 1, col_total = 2 };  // "Tkz", "Haus", "Total"
inline constexpr std::array<std::string_view, 3> element_column_names{"Tkz", "Haus", "Total"};

struct ElementCounts {
  // 32-bit cells: weights are 16-bit, and their sums over 25 bodies must not wrap.
  std::array<std::array<std::int32_t, 3>, kElementRows> v{};

  std::int32_t at(int row, int col) const {
    return v[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)];
  }
};

// Recomputes c for the chart; `selected` gives N, the number of slots that count.
void element_count(ElementCounts& c, const chart::horoskop& h, std::span<const int> selected,
                   const AnalysisParams& p);

// +1 emphasised, -1 weak, 0 otherwise, for Feuer, Erde, Luft, Wasser (sign column).
std::array<int, 4> element_emphasis(const ElementCounts& c);

struct TensionEntry {
  double score = 0.0;
  double body = 0.0;  // body index
};

// One entry per scored list position, highest score first (ties keep list order).
// Entries with score 0 are not shown.
std::vector<TensionEntry> tension_ruler(const chart::horoskop& h, std::span<const int> selected,
                                        const AnalysisParams& p);

// "Zwei Feldern zugerechnet: " and "%3.3s (%u/%u)  " for each body whose house lead reaches
// into the next house.
std::string two_houses_list(const chart::horoskop& h, std::span<const int> selected,
                            const AnalysisParams& p);

}  // namespace analysis
