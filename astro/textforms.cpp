/*
 * Turns chart values into short fixed-form text: dates, angles, positions within a zodiac sign,
 * clock and sidereal times, and place lines. Each formatter first splits its value with a
 * calendar.h helper (decimal or packed, into degrees or hours, minutes and seconds). It then
 * prints the parts through a small snprintf wrapper. Sign handling is shared, so a value that
 * rounds to all zeros never shows a minus.
 */
#include "astro/textforms.h"

#include <cmath>
#include <cstdio>

#include "astro/calendar.h"

namespace astro {
namespace {

template <typename... Args>
std::string format(const char* fmt, Args... args) {
  // snprintf cuts the text at 127 characters plus the terminator; every format here stays far
  // below that.
  char buf[128];
  std::snprintf(buf, sizeof buf, fmt, args...);
  return buf;
}

// Feeds int fields to the "%u" conversions, which need an unsigned argument.
unsigned u(int v) {
  return static_cast<unsigned>(v);
}

// Two digits of the year; a year before 0 keeps its sign ("-44" stays recognisable).
int mod100(int year) {
  // C++ remainder truncates toward zero: 1987 gives 87, and -44 gives -44, so the negative year
  // keeps its minus.
  return year % 100;
}

// A negative value shows its sign only when something non-zero is shown.
bool shows_negative(double x, bool shown_nonzero) {
  // For example, -0.001 degrees splits to 0°00', so it prints a blank instead of "-00°00".
  return x < 0.0 && shown_nonzero;
}

// A longitude in whole units (60 = minutes, 3600 = seconds), reduced to one circle after
// rounding: the sign index always stays 0..11.
long long circle_units(double lon, long long per_degree) {
  // Non-finite input becomes 0. fmod before scaling keeps the product small, and the final %
  // catches a value that rounds up to a full circle: 359.9999° × 60 = 21599.994 rounds to 21600,
  // which becomes 0, so the sign index is 0 and not 12.
  double a = std::isfinite(lon) ? std::fabs(lon) : 0.0;
  a = std::fmod(a, 360.0);
  return std::llround(a * static_cast<double>(per_degree)) % (360 * per_degree);
}

}  // namespace

std::string chart_date_text(int day, int month, int year, bool gregorian) {
  return format("%02d.%02d.%04d", day, month, year) + (gregorian ? "" : "j");
}

std::string chart_date_text_short(int day, int month, int year, bool gregorian) {
  return format("%02d.%02d.%02d", day, month, mod100(year)) + (gregorian ? "" : "j");
}

std::string angle_dm_text(double deg) {
  const DegMin s = split_decimal_dm(deg);
  const char c = shows_negative(deg, s.deg != 0 || s.min != 0) ? '-' : ' ';
  return format("%c%02d°%02u", c, s.deg, u(s.min));
}

std::string angle_dm_mark_text(double deg) {
  return angle_dm_text(deg) + "'";
}

std::string angle_dms_text(double deg) {
  const HourMinSec s = split_decimal_hms(deg);
  const char c = shows_negative(deg, s.hours != 0 || s.min != 0 || s.sec != 0) ? '-' : ' ';
  return format("%c%02u° %02u' %02u\" ", c, u(s.hours), u(s.min), u(s.sec));
}

SignPositionText sign_position_dm_text(double lon) {
  const long long minutes = circle_units(lon, 60);
  SignPositionText r;
  // Each sign holds 1800 minutes. For example, 95.5° is 5730 minutes, which is sign 3 with 330
  // minutes left, printed as " 05°30'".
  r.sign = static_cast<int>(minutes / (30 * 60));
  const int within = static_cast<int>(minutes % (30 * 60));
  r.text = format(" %02d°%02u'", within / 60, u(within % 60));
  return r;
}

SignPositionText sign_position_dms_text(double lon, double speed) {
  const long long seconds = circle_units(lon, 3600);
  SignPositionText r;
  r.sign = static_cast<int>(seconds / (30 * 3600));
  const int within = static_cast<int>(seconds % (30 * 3600));
  r.text = format(" %02u° %02u' %02u\" ", u(within / 3600), u(within / 60 % 60), u(within % 60)) +
           (speed < 0.0 ? "r" : "  ");
  return r;
}

std::string clock_time_text(double packed) {
  const HourMinSec s = split_packed_hms(packed);
  const bool neg = shows_negative(packed, s.hours != 0 || s.min != 0 || s.sec != 0);
  return (neg ? "-" : "") + format("%02d:%02d:%02d", s.hours, s.min, s.sec);
}

std::string hours_text(double hours) {
  if (!std::isfinite(hours)) hours = 0.0;
  // Wraps into [0, 24): -1.5 becomes -1.5 - 24 × floor(-0.0625) = 22.5.
  hours -= 24.0 * std::floor(hours / 24.0);
  const HourMinSec s = split_decimal_hms(hours);
  return format("%02d:%02u:%02u", s.hours, u(s.min), u(s.sec));
}

std::string signed_hours_text(double hours) {
  const HourMinSec s = split_decimal_hms(hours);
  // Non-negative values, and negatives that show only zeros, get '+'.
  const char c = shows_negative(hours, s.hours != 0 || s.min != 0 || s.sec != 0) ? '-' : '+';
  return format("%c%02d:%02u:%02u", c, s.hours, u(s.min), u(s.sec));
}

std::string latitude_text(double packed) {
  const DegMin s = split_packed_dm(packed);
  // The sign of the packed value picks the hemisphere letter.
  return format("%02d%c%02d", s.deg, packed < 0.0 ? 's' : 'n', s.min);
}

std::string longitude_text(double packed) {
  const DegMin s = split_packed_dm(packed);
  return format("%02d%c%02d", s.deg, packed < 0.0 ? 'w' : 'e', s.min);
}

std::string time_line(double zeit_packed) {
  return "Zeit: " + clock_time_text(zeit_packed);
}

std::string date_time_line(std::string_view datum, double zeit_packed) {
  return std::string(datum) + "  Zeit: " + clock_time_text(zeit_packed);
}

std::string greenwich_time_line(double gr_time) {
  return "GZ: " + hours_text(gr_time);
}

std::string sidereal_time_line(double sid_time) {
  return "SZ: " + hours_text(sid_time);
}

std::string place_text(std::string_view ort, std::string_view land) {
  // An empty place name yields empty text even when a country is given.
  if (ort.empty()) return {};
  std::string s(ort);
  if (!land.empty()) {
    s += " /";
    s += land;
  }
  return s;
}

std::string place_coordinates_text(std::string_view ort, std::string_view land,
                                   double laenge_packed, double breite_packed) {
  return place_text(ort, land) + ", Länge: " + longitude_text(laenge_packed) +
         ", Breite: " + latitude_text(breite_packed);
}

}  // namespace astro
