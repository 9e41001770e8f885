/*
 * Tests the parsers for typed form fields, each returning an optional result with the parsed value
 * and a rewritten text. Dates become day, month, year and a calendar flag, and two-digit years are
 * resolved against a Today so that the date never lies after it. Time, coordinate and orb fields
 * give a PackedField whose value packs minutes and seconds after the decimal point, checked
 * against a range limit. filter_typed keeps only the characters a field's predicate accepts.
 */
#include "astro/typed_input.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace astro {
namespace {

// A fixed reference day keeps the century chosen for two-digit years independent of the real
// clock.
const Today kToday{10, 6, 2024};

// shown is the rewrite, eleven characters ending in "j" for a non-Gregorian date and in a space
// otherwise, as in "12.05.1980 " or "01.01.-044 ".
struct DateCase {
  const char* text;
  bool ok;
  int day, month, year;
  bool gregorian;
  const char* shown;
};

// Four digits or a nine-character text keep the year as typed, so "1.1.0050" is the year 50. Day
// 31 in February passes because each part is checked only against its own range, and 3001, -5001,
// trailing text and an overflowing year are all rejected.
TEST(DateField, ReadsAndRewrites) {
  const DateCase cases[] = {
      {"12.5.1980", true, 12, 5, 1980, true, "12.05.1980 "},
      {" 12,5,1980 ", true, 12, 5, 1980, true, "12.05.1980 "},
      {"1.1.50", true, 1, 1, 1950, true, "01.01.1950 "},    // 2050 lies in the future
      {"1.1.24", true, 1, 1, 2024, true, "01.01.2024 "},    // this year, already past
      {"10.6.24", true, 10, 6, 2024, true, "10.06.2024 "},  // today is not the future
      {"11.6.24", true, 11, 6, 1924, true, "11.06.1924 "},  // tomorrow is
      {"1.1.0", true, 1, 1, 2000, true, "01.01.2000 "},
      {"1.1.0050", true, 1, 1, 50, true, "01.01.0050 "},   // four digits: the year 50
      {"01.01.050", true, 1, 1, 50, true, "01.01.0050 "},  // nine characters
      {"5.10.1582j", true, 5, 10, 1582, false, "05.10.1582j"},
      {"1.1.-44", true, 1, 1, -44, true, "01.01.-044 "},
      {"31.2.2001", true, 31, 2, 2001, true, "31.02.2001 "},
      {"", false, 0, 0, 0, true, ""},
      {"32.1.2000", false, 0, 0, 0, true, ""},
      {"1.13.2000", false, 0, 0, 0, true, ""},
      {"0.1.2000", false, 0, 0, 0, true, ""},
      {"1.1.3001", false, 0, 0, 0, true, ""},
      {"1.1.-5001", false, 0, 0, 0, true, ""},
      {"1.1", false, 0, 0, 0, true, ""},
      {"1.1.", false, 0, 0, 0, true, ""},
      {"a.b.c", false, 0, 0, 0, true, ""},
      {"1.1.2000 12", false, 0, 0, 0, true, ""},
      {"1.1.4294967297", false, 0, 0, 0, true, ""},
  };
  for (const DateCase& c : cases) {
    const auto f = read_date_field(c.text, kToday);
    ASSERT_EQ(f.has_value(), c.ok) << '"' << c.text << '"';
    // Rejected cases stop after the presence check, since their expected fields are only zeros.
    if (!f) continue;
    EXPECT_EQ(f->day, c.day) << c.text;
    EXPECT_EQ(f->month, c.month) << c.text;
    EXPECT_EQ(f->year, c.year) << c.text;
    EXPECT_EQ(f->gregorian, c.gregorian) << c.text;
    EXPECT_EQ(f->text, c.shown) << c.text;
    // What the field shows reads back to the same date.
    const auto again = read_date_field(f->text, kToday);
    ASSERT_TRUE(again) << f->text;
    EXPECT_EQ(again->year, f->year) << f->text;
    EXPECT_EQ(again->gregorian, f->gregorian) << f->text;
  }
  EXPECT_EQ(today_date_field(kToday).text, "10.06.2024 ");
  // Early in a century the previous one is chosen for anything later than today.
  EXPECT_EQ(read_date_field("1.1.99", Today{1, 1, 2000})->year, 1999);
  // A date equal to today counts as not in the future, so "00" typed on the first day of 2000
  // stays 2000.
  EXPECT_EQ(read_date_field("1.1.00", Today{1, 1, 2000})->year, 2000);
}

// limit picks the allowed range: per these cases clock time up to 24:00:00, zone below 14,
// latitude up to 85°00' and longitude up to 180°00'.
struct PackedCase {
  const char* text;
  int limit;
  bool ok;
  double value;
  const char* shown;
};

// The value is compared within 1e-12 because packed decimals such as 13.2430 are not exact in
// binary.
void check(const PackedCase& c, const std::optional<PackedField>& f) {
  ASSERT_EQ(f.has_value(), c.ok) << '"' << c.text << "\" limit " << c.limit;
  if (!f) return;
  EXPECT_NEAR(f->value, c.value, 1e-12) << c.text;
  EXPECT_EQ(f->text, c.shown) << c.text;
}

// Colons or spaces split the parts, and digits after a point are minutes, so "13.5" is 13:05. A
// part of 60, a negative part, missing hours or an oversized number is rejected, while 24:00:00
// itself passes.
TEST(TimeField, ReadsHoursMinutesSeconds) {
  const PackedCase cases[] = {
      {"13:24:30", kClockTimeLimit, true, 13.2430, "13:24:30"},
      {"13 24 30", kClockTimeLimit, true, 13.2430, "13:24:30"},
      {"13", kClockTimeLimit, true, 13.0, "13:00:00"},
      {"13.5", kClockTimeLimit, true, 13.05, "13:05:00"},
      {"7:29", kClockTimeLimit, true, 7.29, "07:29:00"},
      {"24:00:00", kClockTimeLimit, true, 24.0, "24:00:00"},
      {"13:45", kZoneLimit, true, 13.45, "13:45:00"},
      {"-5:30", kZoneLimit, true, -5.30, "-05:30:00"},
      {"-0:30", kZoneLimit, true, -0.30, "-00:30:00"},
      {"25", kClockTimeLimit, false, 0, ""},
      {"14", kZoneLimit, false, 0, ""},
      {"12:60", kClockTimeLimit, false, 0, ""},
      {"12:30:60", kClockTimeLimit, false, 0, ""},
      {"12:-5", kClockTimeLimit, false, 0, ""},
      {"", kClockTimeLimit, false, 0, ""},
      {":30", kClockTimeLimit, false, 0, ""},
      {"99999999999999", kClockTimeLimit, false, 0, ""},
  };
  for (const PackedCase& c : cases) check(c, read_time_field(c.text, c.limit));
}

// The letter sets the sign, s for latitude and w or W for longitude; o and e both mean east and
// are rewritten as o, and a letter of the other axis is ignored. A leading minus also gives a
// negative value, and the rewrite always shows the letter and the seconds.
TEST(LongLatField, ReadsSignedCoordinates) {
  const PackedCase cases[] = {
      {"33s52", kLatitudeLimit, true, -33.52, "33s52'00\""},
      {"52n31", kLatitudeLimit, true, 52.31, "52n31'00\""},
      {"52n31'15\"", kLatitudeLimit, true, 52.3115, "52n31'15\""},
      {"52n3115", kLatitudeLimit, true, 52.3115, "52n31'15\""},
      {"52 31 15", kLatitudeLimit, true, 52.3115, "52n31'15\""},
      {"-0 30", kLatitudeLimit, true, -0.30, "0s30'00\""},
      {"33w52", kLatitudeLimit, true, 33.52, "33n52'00\""},  // "w" means nothing here
      {"85", kLatitudeLimit, true, 85.0, "85n00'00\""},
      {"13o24", kLongitudeLimit, true, 13.24, "13o24'00\""},
      {"13e24", kLongitudeLimit, true, 13.24, "13o24'00\""},
      {"13w24:30", kLongitudeLimit, true, -13.2430, "13w24'30\""},
      {"122W25", kLongitudeLimit, true, -122.25, "122w25'00\""},
      {"13s24", kLongitudeLimit, true, 13.24, "13o24'00\""},  // "s" means nothing here
      {"180w00", kLongitudeLimit, true, -180.0, "180w00'00\""},
      {"86n00", kLatitudeLimit, false, 0, ""},
      {"85n30", kLatitudeLimit, false, 0, ""},
      {"180e30", kLongitudeLimit, false, 0, ""},
      {"52n60", kLatitudeLimit, false, 0, ""},
      {"52n31:60", kLatitudeLimit, false, 0, ""},
      {"52n-5", kLatitudeLimit, false, 0, ""},
      {"s52", kLatitudeLimit, false, 0, ""},
      {"", kLongitudeLimit, false, 0, ""},
  };
  for (const PackedCase& c : cases) check(c, read_long_lat_field(c.text, c.limit));
}

// Minutes after a comma or point are read as a whole number, so "5.3" is 3 minutes. "0 59.7"
// rounds its minutes up to 60 and carries into 1°00', while minutes of 75, negative minutes, an
// overflowing number and letters are rejected.
TEST(OrbField, ReadsDegreesAndMinutes) {
  const PackedCase cases[] = {
      {"5,30", 0, true, 5.30, "5°30'"},
      {"5.3", 0, true, 5.03, "5°03'"},
      {"5", 0, true, 5.0, "5°00'"},
      {"5,", 0, true, 5.0, "5°00'"},
      {"-2.15", 0, true, -2.15, "-2°15'"},
      {"-0,30", 0, true, -0.30, "-0°30'"},
      {"0 59.7", 0, true, 0.597, "1°00'"},
      {"5,75", 0, false, 0, ""},
      {"5,-30", 0, false, 0, ""},
      {"5,1e400", 0, false, 0, ""},
      {"5,abc", 0, false, 0, ""},
      {"", 0, false, 0, ""},
      {"abc", 0, false, 0, ""},
  };
  for (const PackedCase& c : cases) check(c, read_orb_field(c.text));
}

// The predicate decides each character alone: the date field drops the "j" and "°", the time field
// drops the minus and letters, and the coordinate field drops an uppercase N and an x but keeps s,
// o, e, w, the minus and the colon.
TEST(FieldFilters, DropCharactersTheFieldDoesNotTake) {
  EXPECT_EQ(filter_typed("12.05.1980j", date_field_accepts), "12.05.1980");
  EXPECT_EQ(filter_typed("-5,30°", date_field_accepts), "-5,30");
  EXPECT_EQ(filter_typed("12a3-", int_field_accepts), "123");
  EXPECT_EQ(filter_typed("12:30 h,5.-", time_field_accepts), "12:30 ,5.");
  EXPECT_EQ(filter_typed("52N31s-13o24e w:x", long_lat_field_accepts), "5231s-13o24e w:");
}

}  // namespace
}  // namespace astro
