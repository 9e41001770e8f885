// The local clock the document reads for presets, "Hier und Jetzt" and the clock chart; tests
// give a fixed moment.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace document {

struct LocalTime {
  int year = 2000, month = 1, day = 1, hour = 0, minute = 0, second = 0;
  // The zone difference (h.mmss) this clock time was read in; without it the settings' zone.
  std::optional<double> zeit_diff;
};
using Clock = std::function<LocalTime()>;

// The computer's local time; a leap second reads as 59.
LocalTime system_clock_now();

// "%02d.%02d.%d", the form of `Datum`.
std::string date_text(const LocalTime& t);
// The clock time as `Zeit` holds it: hours + minutes / 100 + seconds / 10000.
double clock_time(const LocalTime& t);

}  // namespace document
