// When the countries of the atlas took up the Gregorian calendar, for warning about a date
// typed without the Julian marker before that day.
#pragma once

#include <optional>
#include <string>

namespace document {

struct CalendarReform {
  const char* country;   // atlas country code
  int day, month, year;  // first Gregorian day
  const char* name;      // the country in the warning
  const char* note;      // what the single date leaves out, or ""
};

// The reform of an atlas country code (any case); nullopt for a country not in the table.
std::optional<CalendarReform> calendar_reform(const std::string& country);

// The warning for a date before the reform of its country typed as Gregorian; empty when the
// date is Julian, on or after the reform, or the country is not in the table.
std::string calendar_warning(const std::string& country, int day, int month, int year,
                             bool gregorian);

}  // namespace document
