/*
 * Checks the typed date, time, zone and coordinates of a chart before converting them into its
 * input data. Each text must first match a whole-text shape, and then the astro readers convert it
 * within their limits. A date must also exist in its month. The fields are written only after all
 * five have been read.
 */
#include "chart/typed_chart.h"

#include <regex>

namespace chart {

bool is_angle_field(const std::string& text) {
  if (text.size() > 16) return false;  // longer than any field; keeps the matcher short
  // One to three digits of degrees, optionally followed by a letter or separator and minutes, then
  // optional seconds; "52n3115", for example, splits into 52, n, 31 and 15.
  static const std::regex shape(R"(-?[0-9]{1,3}(?:[A-Za-z.:,][0-9]{1,2}(?:[.:,']?[0-9]{1,2})?)?)");
  return std::regex_match(text, shape);
}

bool is_time_field(const std::string& text) {
  if (text.size() > 16) return false;
  // One or two digits of hours with an optional sign, then optional minutes and seconds, each
  // after a dot, colon or comma.
  static const std::regex shape(R"([+-]?[0-9]{1,2}(?:[.:,][0-9]{1,2}(?:[.:,][0-9]{1,2})?)?)");
  return std::regex_match(text, shape);
}

std::optional<astro::DateField> read_calendar_date(const std::string& text,
                                                   const astro::Today& today) {
  auto date = astro::read_date_field(text, today);
  if (!date || date->month < 1 || date->month > 12 || date->day < 1) return std::nullopt;
  // February is listed with 29 days; the 29th is then checked against the leap rule.
  static constexpr int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const int y = date->year;
  // Under the Gregorian rule 1900 is not a leap year and 2000 is; under the Julian rule every
  // fourth year is, so 29 February 1900 is accepted only as a Julian date.
  const bool leap = date->gregorian ? (y % 4 == 0 && y % 100 != 0) || y % 400 == 0 : y % 4 == 0;
  if (date->day > kDays[date->month - 1] || (date->month == 2 && date->day == 29 && !leap))
    return std::nullopt;
  return date;
}

std::optional<std::string> input_from_typed(const TypedFields& typed, const astro::Today& today,
                                            grund_daten& data) {
  const auto date = read_calendar_date(typed.date, today);
  if (!date) return "ungültiges Datum '" + typed.date + "'";
  // A failed shape check gives nullopt just like a failed read, so both produce the same message.
  const auto time = is_time_field(typed.time)
                        ? astro::read_time_field(typed.time, astro::kClockTimeLimit)
                        : std::nullopt;
  if (!time) return "ungültige Zeit '" + typed.time + "' (HH:MM[:SS], 0:00 bis 23:59:59)";
  const auto zone = is_time_field(typed.zone)
                        ? astro::read_time_field(typed.zone, astro::kZoneLimit)
                        : std::nullopt;
  if (!zone) return "ungültige Zeit-Diff '" + typed.zone + "' (±H:MM)";
  const auto lon = is_angle_field(typed.lon)
                       ? astro::read_long_lat_field(typed.lon, astro::kLongitudeLimit)
                       : std::nullopt;
  if (!lon) return "ungültige Länge '" + typed.lon + "' (z. B. 13e24 oder 73w59, höchstens 180°)";
  const auto lat = is_angle_field(typed.lat)
                       ? astro::read_long_lat_field(typed.lat, astro::kLatitudeLimit)
                       : std::nullopt;
  if (!lat) return "ungültige Breite '" + typed.lat + "' (z. B. 52n31 oder 33s52, höchstens 90°)";
  // All reads have succeeded at this point, so data changes either completely or not at all.
  data.Datum = date->text;
  data.Gregorianisch = date->gregorian ? 1 : 0;
  data.Zeit = time->value;
  data.Zeit_Diff = zone->value;
  data.geo.Laenge = lon->value;
  data.geo.Breite = lat->value;
  return std::nullopt;
}

}  // namespace chart
