// The period lists of a birth chart: transits over months (from the daily position cache),
// solar-arc directions and secondary progressions over years, the age point and the
// seven-year rhythm over a life; their order, groups, headings and entry texts.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/transit_cache.h"
#include "chart/calc.h"
#include "chart/horoskop.h"

namespace analysis {

// List kinds: the chart-type codes whose names they carry.
namespace list_kind {
inline constexpr int Alterspunkt1 = 18;
inline constexpr int Alterspunkt2 = 19;
inline constexpr int Rhythmus = 20;
inline constexpr int Transit = 21;
inline constexpr int Sonnenbogen = 22;
inline constexpr int Sekundaer = 23;
}  // namespace list_kind

// Target codes: body 0..24, house 30 + h, sign boundary 50 + s.
inline constexpr int kHouseTarget = 30;
inline constexpr int kSignTarget = 50;

// Display (and order) of a list: "Transit-Darstellung", "Progressions-Darstellung".
enum ListDisplay : int { by_date = 0, by_moving = 1, by_target = 2, graphic = 3 };

// The settings of the period lists, kept by the document; the masks and displays also in the
// profile (section "Generell").
struct ListSettings {
  int kind = list_kind::Transit;      // 18..23
  std::uint16_t aspect_mask = 0x1F;   // "List-Aspekte": bit k = aspect k
  int start_month = 1;                // transit lists, 1..12
  int start_year = 2000;              // transit lists, -5000..3000
  int months = 12;                    // 1..24
  int progression_start_year = 2000;  // solar-arc and secondary lists
  int years = 10;                     // 1..99
  int transit_display = by_date;      // "Transit-Darstellung", 0..3
  int progression_display = by_date;  // "Progressions-Darstellung", 0..3

  // Values out of range are brought into it; false when something had to change.
  bool clamp();
};

// Step factors of the transit scan, days per degree of distance, by body 0..15.
inline constexpr std::array<double, kTransitBodies> kTransitStepFactor{
    0.8, 0.0, 0.4, 0.6, 1.0, 2.0, 5.0, 9.0, 14.0, 19.0, 5.0, 5.0, 6.0, 4.0, 12.0, 1.5};

// Motion classes of a pass.
inline constexpr std::array<std::string_view, 4> motion_names{
    "direkt", "rückläufig", "nähert sich direkt", "nähert sich rückläufig"};

// One pass of a transit body through the 1° orb of an aspect point.
struct TransitHit {
  int moving = 0;
  int target = 0;
  int aspect = 0;
  int motion = 0;                    // 0..3
  double exact_day_jd = 0.0;         // 12:00 of the day of the smallest distance
  double entry_jd = 0.0;             // 12:00 of the last day before the orb
  double exit_jd = 0.0;              // 12:00 of the last day inside the orb
  double exact_jd = 0.0;             // the moment found between the days around exact_day_jd
  int day = 0, month = 0, year = 0;  // of exact_day_jd
  bool fixed = false;                // one of the two house entries of the yearly preview
  // The code of the stored hit table: moving body × 256 + target.
  std::uint16_t code() const { return static_cast<std::uint16_t>(moving * 256 + target); }
};

// A solar-arc, secondary, age-point or seven-year hit.
struct ProgressionHit {
  int moving = 0;
  int target = 0;
  int aspect = 0;
  double t_1900 = 0.0;  // Julian centuries since 1900 January 0.5
  double jd = 0.0;
  int day = 0, month = 0, year = 0;  // shown date (kind 19: of the second round)
  int quadrant = 0;                  // age-point lists: 1..4
};

// What the transit search reads of the program settings.
struct TransitSetup {
  chart::BodySwitches switches;  // "Verwendet?" targets, "Transit langs." transit bodies
  std::uint16_t aspect_mask = 0x1F;
  int display = by_date;
  bool preview = false;  // the two fixed house entries first (yearly preview)
};

// The transit search over a loaded series. With `exact` the exact moment of each hit is
// searched between the days around its exact day; without it exact_jd is the exact day.
std::vector<TransitHit> transit_suche(const DailySeries& series, const chart::horoskop& radix,
                                      const TransitSetup& setup, TransitPositions* exact);

// Loads the series of the settings' months from the cache, then searches. Empty with the
// message in `error` when the cache fails.
bool transit_list(TransitCache& cache, const chart::horoskop& radix, const ListSettings& settings,
                  const TransitSetup& setup, bool with_exact, std::vector<TransitHit>& hits,
                  std::string& error);

// What the progression lists read of the program settings.
struct ProgressionSetup {
  bool house_changes = false;  // "Listen mit Häuser-Wechsel?"
  bool sign_changes = false;   // "Listen mit Zeichen-Wechsel?"
  int display = by_date;
};

// Solar arc, by ctx.solar_arc (SekundaerDirektionen computes as Individuell).
std::vector<ProgressionHit> sonnenbogen_liste(const chart::horoskop& radix, int start_year,
                                              int years, std::uint16_t mask,
                                              const ProgressionSetup& setup,
                                              chart::CalcContext& ctx);
// Secondary progressions. Empty with `failed` set when a progressed chart cannot be made.
std::vector<ProgressionHit> sekundaer_liste(const chart::horoskop& radix, int start_year, int years,
                                            std::uint16_t mask, const ProgressionSetup& setup,
                                            chart::CalcContext& ctx, bool& failed);
// Age point (kind 18, 19) or seven-year rhythm (20), in time order.
std::vector<ProgressionHit> alterspunkt_liste(const chart::horoskop& radix, int kind,
                                              std::uint16_t mask, const chart::CalcContext& ctx);

// Order by display: date; moving body, then date (also for the graphic overview); target
// (all houses one target after the bodies, signs after them), then date. Stable.
void sort_transits(std::vector<TransitHit>& hits, int display);
void sort_progressions(std::vector<ProgressionHit>& hits, int display);

// Names and texts.
extern const std::array<std::string_view, 12> month_names;
std::string target_name(int target);  // body name, "10. Feld", sign name
std::string list_kind_name(int kind);

// A group of consecutive hits under one name.
struct ListGroup {
  std::string name;
  std::size_t first = 0;
  std::size_t count = 0;
};
std::vector<ListGroup> transit_groups(const std::vector<TransitHit>& hits, int display);
std::vector<ListGroup> progression_groups(const std::vector<ProgressionHit>& hits, int kind,
                                          int display);

// The date as the lists show it, "22.12.24".
std::string list_date(int day, int month, int year);
// "15.03.25  Satu  ra Con  Sonn" / "15.03.25  Jupi  d   10. Feld".
std::string transit_entry(const TransitHit& h);
// "15.03.25\tSon\tCon\tMar", "...\tin 04. Feld", "...\tin Stier    ".
std::string progression_entry(const ProgressionHit& h);

// The first lines of a list.
struct ListHeadingInput {
  const chart::horoskop* radix = nullptr;
  int kind = list_kind::Transit;
  int start_month = 1, start_year = 2000, months = 12;  // transit lists
  int first_year = 2000, years = 10;                    // solar-arc and secondary lists
  chart::SolarArcMethod solar_arc = chart::SolarArcMethod::Naibod;
};
std::vector<std::string> list_headings(const ListHeadingInput& in);
// The heading input of the list `s` of `radix`.
ListHeadingInput list_heading_input(const chart::horoskop& radix, const ListSettings& s,
                                    chart::SolarArcMethod solar_arc);

// The list as text: headings, then each group's name and its entries, one per line.
std::string transit_list_text(const std::vector<std::string>& headings,
                              const std::vector<TransitHit>& hits, int display);
std::string progression_list_text(const std::vector<std::string>& headings,
                                  const std::vector<ProgressionHit>& hits, int kind, int display);

// The list part of "AAF Export" after the chart's record: "#VR_KENNUNG:Transit-Liste", the
// start line, the groups with their entries two per line.
std::string transit_export_text(const std::vector<TransitHit>& hits, int display, int start_month,
                                int start_year);

}  // namespace analysis
