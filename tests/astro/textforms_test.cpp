/*
 * Checks the text formatting helpers against fixed expected strings. The helpers cover dates that
 * end in "j" when not Gregorian, packed clock values and decimal hours shown as hh:mm:ss, angles
 * in degrees with minutes or seconds, hemisphere-lettered coordinates, positions within a zodiac
 * sign, and place lines. Each table row runs its formatter once, and a loop then compares the
 * result with the wanted text.
 */
#include "astro/textforms.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

namespace astro {
namespace {

// got is produced while the array is built, so each formatter runs once per row and the loop only
// compares.
struct FormCase {
  std::string got;
  std::string want;
};

// clock_time_text reads packed hours.minutesseconds (13.2430 is 13 h 24 min 30 s), while
// hours_text takes decimal hours and wraps into a day, so 25.5 gives 01:30 and -1 gives 23:00,
// though rounding may still reach 24:00. NaN gives 00:00:00, and signed_hours_text drops the minus
// once the value rounds to zero.
TEST(TextForms, DatesAndTimes) {
  const FormCase cases[] = {
      {chart_date_text(5, 10, 1582, false), "05.10.1582j"},
      {chart_date_text(1, 1, 2000, true), "01.01.2000"},
      {chart_date_text_short(1, 1, 1999, true), "01.01.99"},
      {chart_date_text_short(24, 12, 2005, false), "24.12.05j"},
      {chart_date_text_short(1, 1, -44, false), "01.01.-44j"},
      {clock_time_text(13.2430), "13:24:30"},
      {clock_time_text(13.29), "13:29:00"},  // stored as 13.28999...
      {clock_time_text(23.5959), "23:59:59"},
      {clock_time_text(0.0), "00:00:00"},
      {clock_time_text(-5.30), "-05:30:00"},
      {hours_text(12.5), "12:30:00"},
      {hours_text(25.5), "01:30:00"},
      {hours_text(-1.0), "23:00:00"},
      {hours_text(73.25), "01:15:00"},
      {hours_text(23.99999), "24:00:00"},  // rounds up to the end of the day
      {hours_text(std::nan("")), "00:00:00"},
      {signed_hours_text(-1.5), "-01:30:00"},
      {signed_hours_text(2.25), "+02:15:00"},
      {signed_hours_text(-0.00001), "+00:00:00"},
      {time_line(13.2430), "Zeit: 13:24:30"},
      {date_time_line("01.01.2000", 12.0), "01.01.2000  Zeit: 12:00:00"},
      {greenwich_time_line(12.5), "GZ: 12:30:00"},
      {sidereal_time_line(25.0), "SZ: 01:00:00"},
  };
  for (const FormCase& c : cases) EXPECT_EQ(c.got, c.want);
}

// Rounding carries minutes into degrees (5°59.6' gives 06°00), and a negative angle that rounds to
// zero is shown with a space instead of a minus. latitude_text and longitude_text take packed
// degrees.minutes and drop the seconds: -122.2545 is 122°25'45", shown as 122w25.
TEST(TextForms, Angles) {
  const FormCase cases[] = {
      {angle_dm_text(12.5), " 12°30"},
      {angle_dm_text(-0.5), "-00°30"},
      {angle_dm_text(-0.001), " 00°00"},
      {angle_dm_text(5.0 + 59.6 / 60.0), " 06°00"},
      {angle_dm_text(123.25), " 123°15"},
      {angle_dm_mark_text(12.5), " 12°30'"},
      {angle_dms_text(12.5 + 1.0 / 3600.0), " 12° 30' 01\" "},
      {angle_dms_text(-(1.0 + 59.0 / 60.0 + 59.6 / 3600.0)), "-02° 00' 00\" "},
      {latitude_text(52.31), "52n31"},
      {latitude_text(-33.52), "33s52"},
      {latitude_text(52.3130), "52n31"},
      {longitude_text(13.24), "13e24"},
      {longitude_text(-0.05), "00w05"},
      {longitude_text(-122.2545), "122w25"},
  };
  for (const FormCase& c : cases) EXPECT_EQ(c.got, c.want);
}

TEST(TextForms, PositionInSign) {
  // sign is the index 0 to 11; the seconds form ends in " r" for negative speed and three spaces
  // otherwise.
  struct Case {
    double lon, speed;
    int sign;
    const char* dm;
    const char* dms;
  };
  const Case cases[] = {
      {45.5, 1.0, 1, " 15°30'", " 15° 30' 00\"   "},
      {45.5, -0.1, 1, " 15°30'", " 15° 30' 00\" r"},
      {0.0, 0.0, 0, " 00°00'", " 00° 00' 00\"   "},
      // Rounding carries into the next sign, and past 360 back to Widder.
      {29.9999, 1.0, 1, " 00°00'", " 00° 00' 00\"   "},
      {359.99999, 1.0, 0, " 00°00'", " 00° 00' 00\"   "},
      {329.0 + 59.0 / 60 + 20.0 / 3600, 1.0, 10, " 29°59'", " 29° 59' 20\"   "},
  };
  for (const Case& c : cases) {
    const SignPositionText a = sign_position_dm_text(c.lon);
    EXPECT_EQ(a.sign, c.sign) << c.lon;
    EXPECT_EQ(a.text, c.dm) << c.lon;
    const SignPositionText b = sign_position_dms_text(c.lon, c.speed);
    EXPECT_EQ(b.text, c.dms) << c.lon;
  }
  // The carry of the minutes may cross a sign a moment before the seconds form does.
  EXPECT_EQ(sign_position_dm_text(59.0 + 59.7 / 60.0).sign, 2);
  // The seconds form rounds 59°59'42" only to the second and stays in sign 1, while the minutes
  // form rounds to 60°00' and reaches sign 2.
  EXPECT_EQ(sign_position_dms_text(59.0 + 59.7 / 60.0, 0).sign, 1);
  // Non-finite, huge and negative longitudes must still give a sign index from 0 to 11.
  for (double lon : {std::nan(""), 1e300, -1e300, -45.5}) {
    const int s = sign_position_dm_text(lon).sign;
    EXPECT_TRUE(s >= 0 && s < 12) << lon;
  }
}

// Without a place name the result is empty; " /" and the second part are added only when that part
// is not empty, and the coordinate line appends longitude before latitude.
TEST(TextForms, Places) {
  EXPECT_EQ(place_text("", "D"), "");
  EXPECT_EQ(place_text("Berlin", ""), "Berlin");
  EXPECT_EQ(place_text("Berlin", "D"), "Berlin /D");
  EXPECT_EQ(place_coordinates_text("Berlin", "D", 13.24, 52.31),
            "Berlin /D, Länge: 13e24, Breite: 52n31");
  EXPECT_EQ(place_coordinates_text("Zürich", "", 8.33, 47.22),
            "Zürich, Länge: 08e33, Breite: 47n22");
}

}  // namespace
}  // namespace astro
