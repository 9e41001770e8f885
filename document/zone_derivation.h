// How the zone difference of a birth comes about: the atlas zone history of the place read in
// universal time, the reading of a typed local clock time (unique, skipped at a clock change or
// repeated), the derivation in words, and the present moment at a place.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "places/terrava.h"

namespace document {

// Seconds since 1 January 1970 00:00 of a calendar date and a time of day in seconds; the same
// count serves local clock times and universal time.
std::int64_t seconds_of(int day, int month, int year, std::int64_t second_of_day, bool gregorian);

// One value of a zone history, in force from `from_ut` on (seconds, universal time).
struct ZoneStep {
  std::int64_t from_ut = 0;
  double zeit_diff = 0;   // packed h.mmss, universal time minus local time
  bool lmt = false;       // local mean time of the place
  std::size_t entry = 0;  // index of its atlas table entry
};

struct ZoneHistory {
  places::zonen_verlauf atlas;
  std::vector<ZoneStep> steps;  // steps[0] is in force since ever
};

// nullopt when an entry's date or value cannot be read.
std::optional<ZoneHistory> zone_history(const places::zonen_verlauf& atlas);

// The step in force at a universal-time instant.
const ZoneStep& step_at_ut(const ZoneHistory& h, std::int64_t ut);

// A typed local clock time: one step reads it (unique); none does, as the clock jumped over it
// (skipped); or two do, as the clock was set back over it (repeated). For a skipped or repeated
// time `earlier` is the step before the change and `later` the one after it.
struct LocalReading {
  enum class Kind { Unique, Skipped, Repeated };
  Kind kind = Kind::Unique;
  const ZoneStep* earlier = nullptr;
  const ZoneStep* later = nullptr;
  const ZoneStep* unique = nullptr;
  std::int64_t change_ut = 0;  // universal time of the change (skipped, repeated)
};
LocalReading read_local(const ZoneHistory& h, std::int64_t local);

// Two zone differences (packed) that agree to the second.
bool same_zone(double a, double b);

// "−1:00", "+0:39:56", "0:00": a packed h.mmss value with its sign (true minus sign).
std::string signed_hours_text(double packed);

// The lines of the derivation of `step` for the place: the zone time ("Zonenzeit MEZ −1:00"),
// the summer time ("Sommerzeit +1:00") or the local mean time ("Ortszeit von Ulm −0:39:56"),
// the result and the atlas table entry.
std::vector<std::string> derivation_lines(const ZoneHistory& h, const ZoneStep& step);

// What the sheet says of a skipped or repeated clock time; empty for a unique one.
std::string local_reading_warning(const LocalReading& r, const std::string& date_text,
                                  const std::string& time_text);

// The present moment at a place: its local clock and the zone difference in force.
struct PresentMoment {
  int year = 2000, month = 1, day = 1, hour = 0, minute = 0, second = 0;
  double zeit_diff = 0;  // packed h.mmss
};
// `ut` in seconds since 1970; the zone from the history when there is one, else `fallback`.
PresentMoment present_moment(std::int64_t ut, const ZoneHistory* h, double fallback);

}  // namespace document
