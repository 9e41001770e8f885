/*
 * Finds when a country code took up the Gregorian calendar, using a fixed table, and builds a
 * German warning for a date typed as Gregorian before that day. calendar_warning goes through
 * calendar_reform, which upper-cases the code and scans the table. It then compares the date with
 * the reform day and formats both into the message.
 */
#include "document/calendar_reform.h"

#include <array>
#include <cstdio>
#include <tuple>

namespace document {

namespace {

// First Gregorian days from the literature on the calendar reform. A country whose parts
// changed at different times carries the last change, with the earlier ones in its note.
constexpr std::array kReforms{
    CalendarReform{"I", 15, 10, 1582, "Italien", ""},
    CalendarReform{"E", 15, 10, 1582, "Spanien", ""},
    CalendarReform{"P", 15, 10, 1582, "Portugal", ""},
    CalendarReform{"PL", 15, 10, 1582, "Polen", ""},
    CalendarReform{"F", 20, 12, 1582, "Frankreich", ""},
    CalendarReform{"L", 25, 12, 1582, "Luxemburg", ""},
    CalendarReform{"A", 16, 10, 1583, "Österreich", ""},
    CalendarReform{"CZ", 17, 1, 1584, "Böhmen", ""},
    CalendarReform{"H", 1, 11, 1587, "Ungarn", ""},
    CalendarReform{"D", 1, 3, 1700, "den protestantischen deutschen Ländern",
                   " Die katholischen Länder rechneten schon seit 1583/84 gregorianisch."},
    CalendarReform{"DK", 1, 3, 1700, "Dänemark", ""},
    CalendarReform{"N", 1, 3, 1700, "Norwegen", ""},
    CalendarReform{"NL", 12, 1, 1701, "den nördlichen Niederlanden",
                   " Holland und Zeeland rechneten schon seit 1583 gregorianisch."},
    CalendarReform{"CH", 12, 1, 1701, "den reformierten Kantonen",
                   " Die katholischen Kantone rechneten schon seit 1584 gregorianisch, Teile "
                   "Graubündens erst ab 1812."},
    CalendarReform{"GB", 14, 9, 1752, "Großbritannien", ""},
    CalendarReform{"IRL", 14, 9, 1752, "Irland", ""},
    CalendarReform{"S", 1, 3, 1753, "Schweden", ""},
    CalendarReform{"FIN", 1, 3, 1753, "Finnland", ""},
    CalendarReform{"BG", 14, 4, 1916, "Bulgarien", ""},
    CalendarReform{"RUS", 14, 2, 1918, "Russland", ""},
    CalendarReform{"UA", 14, 2, 1918, "der Ukraine", ""},
    CalendarReform{"SRB", 28, 1, 1919, "Serbien", ""},
    CalendarReform{"RO", 14, 4, 1919, "Rumänien", ""},
    CalendarReform{"GR", 1, 3, 1923, "Griechenland", ""},
};

// Only ASCII a to z are changed; every other byte, including the bytes of multibyte UTF-8
// characters, passes through unchanged, so "gb" and "Gb" both become "GB".
std::string upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

}  // namespace

// A linear scan over the table; all codes in it are distinct, so at most one entry matches. The
// copy returned holds pointers to string literals, which stay valid for the whole run.
std::optional<CalendarReform> calendar_reform(const std::string& country) {
  const std::string code = upper(country);
  for (const CalendarReform& r : kReforms)
    if (code == r.country) return r;
  return std::nullopt;
}

std::string calendar_warning(const std::string& country, int day, int month, int year,
                             bool gregorian) {
  // A date marked as Julian never warns, and then the table is not even read.
  if (!gregorian) return {};
  const auto r = calendar_reform(country);
  // std::tie compares year, then month, then day. For "I", 05.10.1582 gives (1582,10,5) <
  // (1582,10,15) and warns, while 15.10.1582 is equal and returns empty. The date itself is not
  // checked for validity.
  if (!r || std::tie(year, month, day) >= std::tie(r->year, r->month, r->day)) return {};
  char datum[32], ab[32];
  // Zero-padded, so day 5, month 10, year 1582 gives "05.10.1582".
  std::snprintf(datum, sizeof datum, "%02d.%02d.%04d", day, month, year);
  std::snprintf(ab, sizeof ab, "%02d.%02d.%04d", r->day, r->month, r->year);
  // Each non-empty note starts with its own space, so it joins straight after the closing full
  // stop; an empty note adds nothing.
  return std::string("Am ") + datum + " galt in " + r->name +
         " noch der julianische Kalender (gregorianisch ab " + ab + ")." + r->note +
         " Ist das Datum julianisch gemeint, hängen Sie ein \xE2\x80\x9Ej\xE2\x80\x9C an.";
}

}  // namespace document
