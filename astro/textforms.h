// The fixed text forms in which dates, times, angles and places are shown. All output is
// UTF-8 ("°" is two bytes).
#pragma once

#include <string>
#include <string_view>

namespace astro {

// Date of a chart: "%02d.%02d.%04d", and "%02d.%02d.%02d" with the year modulo 100; both
// followed by "j" for a Julian-calendar chart.
std::string chart_date_text(int day, int month, int year, bool gregorian);
std::string chart_date_text_short(int day, int month, int year, bool gregorian);

// Signed angle, degrees and minutes: "%c%02d°%02u" with "-" or a blank.
std::string angle_dm_text(double deg);
// The same followed by "'".
std::string angle_dm_mark_text(double deg);
// "%c%02u° %02u' %02u\" " with "-" or a blank.
std::string angle_dms_text(double deg);

struct SignPositionText {
  int sign = 0;  // 0 = Widder .. 11 = Fische
  std::string text;
};
// Position of a longitude in its sign, degrees and minutes with the minute mark. The
// longitude is rounded before it is split, so 29°59.7' Widder shows as 00°00' Stier.
SignPositionText sign_position_dm_text(double lon);
// The same with seconds, followed by "r" when the daily motion is negative, else two blanks.
SignPositionText sign_position_dms_text(double lon, double speed);

// Clock time from packed h.mmss: "%02d:%02d:%02d".
std::string clock_time_text(double packed);
// Decimal hours brought into [0, 24): "%02d:%02u:%02u".
std::string hours_text(double hours);
// Signed decimal hours: "%c%02d:%02u:%02u" with "-" or "+".
std::string signed_hours_text(double hours);

// Packed d.mm coordinates: "%02d%c%02d" with "n"/"s" and "e"/"w".
std::string latitude_text(double packed);
std::string longitude_text(double packed);

// "Zeit: " and the clock time; the date text, "  Zeit: " and the clock time.
std::string time_line(double zeit_packed);
std::string date_time_line(std::string_view datum, double zeit_packed);
// "GZ: " and the Greenwich time, "SZ: " and the sidereal time, as hours 0..24.
std::string greenwich_time_line(double gr_time);
std::string sidereal_time_line(double sid_time);

// Empty when the place is empty, else the place followed by " /" and the country when there
// is one; the coordinate form adds ", Länge: ", the longitude, ", Breite: " and the latitude.
std::string place_text(std::string_view ort, std::string_view land);
std::string place_coordinates_text(std::string_view ort, std::string_view land,
                                   double laenge_packed, double breite_packed);

}  // namespace astro
