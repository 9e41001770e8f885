// Readers of the typed entry fields (date, clock time or zone, longitude or latitude, orb)
// as pure functions: each gives the stored value and the text the field shows afterwards,
// or nothing when the input is not valid (the field then beeps and takes the focus back).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace astro {

// Limits of the chart input form.
inline constexpr int kClockTimeLimit = 24;
inline constexpr int kZoneLimit = 13;
inline constexpr int kLongitudeLimit = 180;  // a field with this limit is a longitude field
inline constexpr int kLatitudeLimit = 85;

struct Today {
  int day = 1;
  int month = 1;
  int year = 2000;
};

struct DateField {
  int day = 1;
  int month = 1;
  int year = 2000;
  bool gregorian = true;
  std::string text;  // "%02d.%02d.%04d%c", blank or "j"
};

// Reads "day, separator, month, separator, year". A year 0..99 written with at most two
// digits in a text shorter than 9 characters is taken in the century of `today`, or in the
// one before when that date would lie after `today`. A trailing "j" marks a Julian date.
std::optional<DateField> read_date_field(std::string_view text, const Today& today);
std::string date_field_text(int day, int month, int year, bool gregorian);
// What an invalid date field is reset to.
DateField today_date_field(const Today& today);

struct PackedField {
  double value = 0.0;  // packed h.mmss, d.mmss or D.MM
  std::string text;
};

// Clock time or zone: hours, minutes, seconds with any separators; |hours| <= limit,
// minutes and seconds 0..59. Shown as "%02d:%02d:%02d".
std::optional<PackedField> read_time_field(std::string_view text, int limit);
std::string time_field_text(double packed);

// Longitude (limit 180) or latitude (any other limit): degrees, a letter or separator,
// two-digit minutes, separator, seconds. "w" (longitude) or "s" (latitude) makes a positive
// value negative; "e" and "o" are east. The whole angle may not exceed the limit. Shown as
// "%d%s%02d'%02d\"" with "o"/"w" or "n"/"s".
std::optional<PackedField> read_long_lat_field(std::string_view text, int limit);
std::string long_lat_field_text(double packed, int limit);

// Orb in degrees and minutes: whole degrees, separator, minutes (0 <= minutes < 60),
// stored as D.MM. Shown as "%d°%02d'".
std::optional<PackedField> read_orb_field(std::string_view text);
std::string orb_field_text(double value);

// The characters each kind of field lets through as they are typed.
bool date_field_accepts(char c);  // also the orb field
bool int_field_accepts(char c);
bool time_field_accepts(char c);
bool long_lat_field_accepts(char c);
std::string filter_typed(std::string_view text, bool (*accepts)(char));

}  // namespace astro
