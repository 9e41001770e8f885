// The input data of a chart from its typed fields, read strictly: each field must have the
// shape of its kind as a whole, and a date must exist in its month.
#pragma once

#include <optional>
#include <string>

#include "astro/typed_input.h"
#include "chart/horoskop.h"

namespace chart {

// The shapes of the typed fields, the whole text: angle "13e24", "52n3115", "-13.24:15"
// (degrees, a letter or separator, two digits of minutes, seconds); time "14:30", "-1:00",
// "12.5.3" (hours, minutes, seconds).
bool is_angle_field(const std::string& text);
bool is_time_field(const std::string& text);

// A date field whose day exists in its month (Julian leap years for a Julian date).
std::optional<astro::DateField> read_calendar_date(const std::string& text,
                                                   const astro::Today& today);

struct TypedFields {
  std::string date, time = "00:00", zone = "0:00", lon, lat;
};

// Date, clock time, zone and coordinates of `typed` into `data`; the German reason, naming the
// field, when one does not read (and `data` is left as it was).
std::optional<std::string> input_from_typed(const TypedFields& typed, const astro::Today& today,
                                            grund_daten& data);

}  // namespace chart
