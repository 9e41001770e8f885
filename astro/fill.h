// Filling the positions of a chart for a range of body indices.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "astro/ephemeris.h"

namespace astro {

// The position arrays of one chart, with the moment they are computed for.
struct FillTarget {
  double T = 0;  // century count used for TrPluto, Apex and Ga-Cent
  double t = 0;  // ephemeris day count
  std::span<double, 25> lon;
  std::span<double, 19> lat, radius, daymot;
  std::string_view date_text;  // the chart's date, for the missing-data question
};

// Asked when a body's data are missing or damaged; returns true to stop the calculation.
using MissingDataQuestion = std::function<bool(int body, const std::string& message)>;

// The question put to the user for a body whose data are missing.
std::string missing_data_message(int body, std::string_view date_text);

// Fills bodies first..last (0 <= first <= last <= 22). Returns 1, or 0 when the question
// answered to stop.
int fill_positions(Ephemeris& eph, FillTarget& target, int first, int last,
                   const MissingDataQuestion& ask);

}  // namespace astro
