/*
 * Starts the list dialog from the document's stored settings, or else from the current month and
 * year, and then overlays the profile's aspects and display modes when they are in range. The
 * chosen settings are stored back into the document and the list chart, and turned into profile
 * values. A calculation context is set from the program parameters.
 */
#include "document/period_lists.h"

#include <string>

namespace document {

analysis::ListSettings list_dialog_start(const std::optional<analysis::ListSettings>& document,
                                         const ListProfile& profile, int this_month,
                                         int this_year) {
  analysis::ListSettings s;
  if (document) {
    s = *document;
  } else {
    s.start_month = this_month;
    s.start_year = s.progression_start_year = this_year;
  }
  // The mask must be nonzero and use only the kAspectCount known bits; otherwise it stays as it
  // is.
  if (profile.aspects && *profile.aspects > 0 && *profile.aspects < (1 << analysis::kAspectCount))
    s.aspect_mask = static_cast<std::uint16_t>(*profile.aspects);
  auto display = [](const std::optional<int>& v, int& out) {
    if (v && *v >= 0 && *v <= 3) out = *v;
  };
  display(profile.transit_display, s.transit_display);
  display(profile.progression_display, s.progression_display);
  s.clamp();
  return s;
}

std::vector<std::pair<std::string_view, int>> list_profile_values(const analysis::ListSettings& s) {
  std::vector<std::pair<std::string_view, int>> out;
  if (s.aspect_mask != 0) out.emplace_back(kListAspekte, s.aspect_mask);
  out.emplace_back(kTransitDarstellung, s.transit_display);
  out.emplace_back(kProgressionsDarstellung, s.progression_display);
  return out;
}

bool store_list_settings(std::optional<analysis::ListSettings>& document,
                         const analysis::ListSettings& chosen, chart::horoskop& list_chart) {
  analysis::ListSettings s = chosen;
  s.clamp();
  // With no aspects left, nothing is stored and the document keeps its settings.
  if (s.aspect_mask == 0) return false;
  document = s;
  const bool transit = s.kind == analysis::list_kind::Transit;
  // Transit lists keep their start month and year; other lists use month 1 and the progression
  // start year.
  list_chart.list_monat = static_cast<std::int16_t>(transit ? s.start_month : 1);
  list_chart.list_jahr =
      static_cast<std::int16_t>(transit ? s.start_year : s.progression_start_year);
  return true;
}

void apply_list_parameters(chart::CalcContext& ctx, const storage::programm_para& para) {
  // Every question of the calculation is answered no.
  ctx.ask = [](int, const std::string&) { return false; };
  // Only 0 to 2 map onto SolarArcMethod; any other value leaves the context's method unchanged.
  if (para.sonnenbogen >= 0 && para.sonnenbogen <= 2)
    ctx.solar_arc = static_cast<chart::SolarArcMethod>(para.sonnenbogen);
  ctx.secondary_at_residence = para.sek_aufenthaltsort != 0;
}

}  // namespace document
