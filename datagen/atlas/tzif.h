// Time-zone histories from TZif files (RFC 8536) and their form as atlas zone tables.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace atlasgen {

struct zone_type {
  std::int32_t utoff = 0;  // seconds east of Greenwich
  bool isdst = false;
  std::string abbr;
};

struct zone_change {
  std::int64_t at;  // universal time, seconds since 1970
  zone_type type;
};

struct zone_history {
  zone_type initial;                 // in force before the first change
  std::vector<zone_change> changes;  // first change of offset or name, then of the offset
};

// Reads a TZif file; changes after last_year are dropped, and when the file's transitions end
// early its POSIX rule string supplies the rest up to last_year.
std::optional<zone_history> read_tzif(const std::filesystem::path& file, int last_year);

// The zone table text: a comment with the zone name, the "<" entry (local mean time of the
// place before the first change when the zone starts with it), one entry per change at the
// local clock time of the change (read on the clock before it, rounded up to the minute), a
// closing entry at 1 January of end_year repeating the last value, and the "#" end mark.
// Entries that would go backwards in time are moved to the previous one; they are counted.
std::string zone_table(const std::string& name, const zone_history& history, int end_year,
                       int* reordered);

// Zone difference text in the table's convention: universal time minus local time, h.mm or
// h.mmss when there are seconds, e.g. -1.00, 5.00, -0.1932.
std::string zeit_diff_text(std::int32_t utoff);

// Days since 1970-01-01 of a civil date, and back.
std::int64_t days_from_civil(std::int64_t y, unsigned m, unsigned d);
void civil_from_days(std::int64_t z, std::int64_t& y, unsigned& m, unsigned& d);

}  // namespace atlasgen
