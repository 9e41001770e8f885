// Julian day and calendar in both directions, the century count, Delta T, sidereal time and
// the packed sexagesimal form h.mmss of stored clock times, zone differences and coordinates.
#pragma once

#include <optional>
#include <string>

namespace astro {

// Julian day (universal time) of a calendar date; hours may lie outside 0..24. The
// Gregorian rule applies whenever the flag is set, also before 1582 (proleptic).
double julian_day(int month, int day, int year, double hours, bool gregorian);

// T: Julian centuries since 1900 January 0.5, and back.
double century_count(double jd);
double jd_from_century(double T);

struct CalendarDate {
  int month = 1;
  int day = 1;
  int year = 2000;
  double hours = 0.0;  // decimal, [0, 24)
};

// Calendar date and hour of a Julian day. Exact for every day number; the hour is
// always in [0, 24).
CalendarDate calendar_from_jd(double jd, bool gregorian);

// The stored date text "%02d.%02u.%04d%c" with a blank (Gregorian) or "j" (Julian).
std::string date_text(int day, int month, int year, bool gregorian);
std::string date_text(const CalendarDate& date, bool gregorian);

struct DateParts {
  int day = 1;
  int month = 1;
  int year = 2000;
};

// Reads a date text "day, separator, month, separator, year, optional character". Blanks
// around it are removed from the text and its trailing "j" is brought in line with the
// calendar flag. Fails on empty or malformed text, on more than one character after the
// year besides the "j", and on values out of range (day 1..31, month 1..12, year -5000..3000); the
// text is left unchanged then. A day beyond the month's length is accepted (31.02. counts as
// 3 March).
std::optional<DateParts> parse_date_text(std::string& text, bool gregorian);

inline constexpr int kMinYear = -5000;
inline constexpr int kMaxYear = 3000;

// Days in a month of the Gregorian calendar; a month outside 1..12 moves the year.
int days_in_month(int month, int year);

// Packed sexagesimal h.mmss <-> decimal. The sign of the packed value is the sign of the
// quantity.
double packed_from_decimal(double x);
double decimal_from_packed(double v);

// Rounding splits of a magnitude (the caller supplies the sign). Non-finite input counts as
// zero; magnitudes are capped far beyond any angle or time so that no split overflows.
struct DegMin {
  int deg = 0;
  int min = 0;
};
struct HourMinSec {
  int hours = 0;
  int min = 0;
  int sec = 0;
};
DegMin split_decimal_dm(double magnitude);       // minutes rounded
HourMinSec split_decimal_hms(double magnitude);  // seconds rounded
DegMin split_packed_dm(double magnitude);        // d.mm, minutes rounded
HourMinSec split_packed_hms(double magnitude);   // h.mmss, seconds rounded

// Delta T = TT - UT for the day count d = JD - 2433282.0, in seconds and in days.
double delta_t_seconds(double d);
double delta_t_days(double d);

// Greenwich apparent sidereal time in hours, [0, 24), for the day count d (universal time),
// the true obliquity and the nutation in longitude (degrees).
double sidereal_time(double d, double eps_deg, double dpsi_deg);

}  // namespace astro
