// The period lists as the document keeps them: the settings the dialog starts from and
// stores, the profile values of section "Generell", and the chart's record of its last list.
#pragma once

#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "analysis/orbs.h"
#include "analysis/period_lists.h"
#include "chart/calc.h"
#include "chart/horoskop.h"
#include "settings/programm_para.h"

namespace document {

inline constexpr std::string_view kProfileSection = "Generell";
inline constexpr std::string_view kListAspekte = "List-Aspekte";
inline constexpr std::string_view kTransitDarstellung = "Transit-Darstellung";
inline constexpr std::string_view kProgressionsDarstellung = "Progressions-Darstellung";

// Shown by the list view when the chart of the last list has gone.
inline constexpr const char* kListChartGone =
    "Das Horoskop, für das zuletzt eine Liste berechnet worden ist, ist nicht mehr gültig!\n\n"
    "Wählen Sie über die Namensleiste ein neues Horoskop aus.";
// The profile values as read (absent ones empty).
struct ListProfile {
  std::optional<int> aspects, transit_display, progression_display;
};

// What the dialog starts with: the document's settings, or the current month and year when
// the document has none; the profile's mask and displays where they are valid.
analysis::ListSettings list_dialog_start(const std::optional<analysis::ListSettings>& document,
                                         const ListProfile& profile, int this_month, int this_year);

// The profile values a list button stores: the mask only when not 0, both displays.
std::vector<std::pair<std::string_view, int>> list_profile_values(const analysis::ListSettings& s);

// A list button: the settings become the document's (clamped to their ranges) and the chart
// records the first month and year of the list. False, with nothing changed, for an empty
// aspect mask (no list).
bool store_list_settings(std::optional<analysis::ListSettings>& document,
                         const analysis::ListSettings& chosen, chart::horoskop& list_chart);

// The program parameters' choices for computing lists (solar-arc method, secondary
// progressions at the residence), which both programs apply to their calculation context;
// a list never asks questions.
void apply_list_parameters(chart::CalcContext& ctx, const storage::programm_para& para);

}  // namespace document
