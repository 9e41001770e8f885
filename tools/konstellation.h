// The constellation search: the moment at which a body of one chart reaches a sign boundary, a
// house cusp of another (or the same) chart, or an aspect to a body or a half-sum there. The
// moving chart's time is stepped until the deviation vanishes, with a step control for
// retrograde bodies and stations. Headless: a dialog drives it through the parameters, the
// progress callback and the result texts.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "chart/calc.h"
#include "chart/horoskop.h"

namespace tools {

// Outcomes of konstellation_suchen.
namespace such_ergebnis_code {
inline constexpr int Gefunden = 1;
inline constexpr int AmStillstand = 2;     // at a station within 1 degree of the target
inline constexpr int AusserhalbZeit = -2;  // outside -5000..3000
inline constexpr int NichtGefunden = 0;    // not possible, cancelled or no convergence
}  // namespace such_ergebnis_code

inline constexpr std::uint16_t kTargetFlag = 0x80;
inline constexpr std::uint16_t kAspectMaskBits = 0x3FFF;

// The ten 16-bit search parameters the document keeps, in their stored order, so that the next
// search starts from the last one.
struct SearchParameters {
  std::uint16_t direction = 0;                 // 0 both ways, 1 forward only, 2 backward only
  std::array<std::uint16_t, 3> aspect_sets{};  // bit k = aspect index k
  std::uint16_t moving_body = 0;               // position in selected_bodies
  std::uint16_t sign = 0;                      // bit 7: sign target; bits 0..6 the sign
  std::uint16_t house = 0;             // bit 7: house target; bits 0..6 the house (0 = house 1)
  std::int16_t aspect_set_choice = 0;  // 0..2 for a body target, -1 for sign and house
  std::uint16_t target_body = 0;       // bit 7: body target; bits 0..6 its list position
  std::uint16_t partner = 0;           // bit 7: half-sum with this body (list position)

  static SearchParameters from_stored(const std::array<std::uint16_t, 10>& stored);
  std::array<std::uint16_t, 10> to_stored() const;

  // The dialog's choices: a sign or a house clears the other targets and the partner; a body
  // clears sign and house.
  void choose_sign(int index);
  void choose_house(int index);
  void choose_target_body(int position, int set_choice);
  void choose_partner(std::optional<int> position);

  bool is_sign_target() const { return (sign & kTargetFlag) != 0; }
  bool is_house_target() const { return !is_sign_target() && (house & kTargetFlag) != 0; }
  bool is_body_target() const {
    return !is_sign_target() && !is_house_target() && (target_body & kTargetFlag) != 0;
  }
  bool has_partner() const { return is_body_target() && (partner & kTargetFlag) != 0; }
  int sign_index() const { return sign & 0x7F; }
  int house_index() const { return house & 0x7F; }
  int target_position() const { return target_body & 0x7F; }
  int partner_position() const { return partner & 0x7F; }
  // The aspects searched: the chosen set for a body target (an empty set is the conjunction),
  // the conjunction alone for sign and house targets.
  std::uint16_t search_mask() const;
};

// Days per degree of each body index: the scale of the time steps.
double days_per_degree(int body);

struct SearchOptions {
  // Called once per iteration with the iteration number (the progress window shows it modulo
  // 100); false cancels the search (result 0).
  std::function<bool(int iteration)> progress;
  // A search that has not converged after this many iterations ends with result 0.
  int max_iterations = 3000;
};

struct SearchOutcome {
  int result = such_ergebnis_code::NichtGefunden;
  int iterations = 0;
  int aspect = -1;          // index of the aspect reached
  double deviation = 0.0;   // last deviation, degrees
  double target_lon = 0.0;  // the target point at the end (sign, cusp, body or half-sum)
  double time = 0.0;        // the time variable at the end (t_1900 or prog_t)
  double jd_ut = 0.0;       // the found moment of the moving chart (its own date of interest)
  bool cancelled = false;
  std::string message;  // why nothing was found, German; empty otherwise
};

// Searches the moment; `target` and `moving` may be the same object (the same chart). On
// result 1 or 2 the moving chart is recalculated completely for the found moment; on the
// other results it is left at the last trial moment (the caller restores its copy).
int konstellation_suchen(const chart::horoskop& target, chart::horoskop& moving,
                         const SearchParameters& p, chart::CalcContext& ctx,
                         const SearchOptions& options = {}, SearchOutcome* outcome = nullptr);

// The working copy of the moving chart carries "Suchen" in its title while the search runs.
void mark_search_copy(chart::horoskop& moving);

// The lines of the result dialog "Suchen Ergebnis".
struct SearchResultText {
  std::string heading = "Die gesuchte Auslösung";
  std::string state;   // "ist gefunden und geschieht", or why not
  bool found = false;  // the buttons that take the result are enabled
  bool at_station = false;
  std::string date;        // "am": universal date DD.MM.YYYY
  std::string time;        // "um": universal time HH:MM, followed by "Uhr GMT"
  std::string local_date;  // the moment in the chart's own clock and zone
  std::string local_time;  // HH:MM:SS
  std::string zone;        // zone difference of the chart, "±H:MM" (universal minus local)
  std::string ut_time;     // universal time HH:MM:SS
};
SearchResultText search_result_text(int result, const chart::horoskop& moving);

// The name of a chart made from a search result: trailing blanks removed, then " S01" appended,
// or a trailing counter " S<nn>" increased, until `taken` knows no chart of that name.
std::string search_result_name(std::string_view name,
                               const std::function<bool(const std::string&)>& taken);

}  // namespace tools
