/*
 * Unit tests for the command-line parsers and the UTF-8 text helpers. Each test gives whole
 * strings and expects either an exact value or a rejection. Every rejected input is streamed into
 * the failure message, so a failing case names its own text.
 */
#include "cli/parse.h"

#include <gtest/gtest.h>

#include <string>

#include "cli/text.h"

namespace {

// The range -1e7..1e7 makes "1e8" fail on range even though it is a well-formed number, while
// "1e3" passes. NaN, infinities, the overflowing 1e400, blanks at either end, hex and a comma as
// decimal mark must all be rejected.
TEST(ParseNumber, OnlyTheWholeTextInRange) {
  const struct {
    const char* text;
    bool ok;
    double value;
  } cases[] = {
      {"2451545.0", true, 2451545.0},
      {"-12.5", true, -12.5},
      {"+12.5", true, 12.5},
      {"1e3", true, 1000.0},
      {".5", true, 0.5},
      {"5.", true, 5.0},
      {"1e8", false, 0},
      {"nan", false, 0},
      {"inf", false, 0},
      {"-infinity", false, 0},
      {"1e400", false, 0},
      {" 12", false, 0},
      {"12 ", false, 0},
      {"12abc", false, 0},
      {"0x1A", false, 0},
      {"", false, 0},
      {"+", false, 0},
      {"-", false, 0},
      {"++1", false, 0},
      {"1,5", false, 0},
      {"--3", false, 0},
  };
  for (const auto& c : cases) {
    const auto v = cli::parse_number(c.text, -1e7, 1e7);
    EXPECT_EQ(v.has_value(), c.ok) << c.text;
    // The value is compared only when both sides agree on success, so a wrong acceptance is
    // reported once and no empty optional is dereferenced.
    if (v && c.ok) {
      EXPECT_DOUBLE_EQ(*v, c.value) << c.text;
    }
  }
}

TEST(ParseWhole, NoWrapNoFractionNoJunk) {
  EXPECT_EQ(cli::parse_whole("2001", 1, 3000), 2001);
  EXPECT_EQ(cli::parse_whole("+7", 1, 10), 7);
  EXPECT_EQ(cli::parse_whole("-1", -1, 7), -1);
  // "4294967297" is 2^32 + 1, which would wrap to 1 in 32 bits and so land inside 1..3000.
  // Rejecting it proves the parser does not wrap. "0" and "3001" lie just outside the range.
  for (const char* bad : {"4294967297", "99999999999999999999", "2001.5", "1e3", " 1", "1 ", "0x10",
                          "", "3001", "0"}) {
    EXPECT_FALSE(cli::parse_whole(bad, 1, 3000)) << bad;
  }
}

TEST(ParseSize, TwoNumbersEachInRange) {
  // Both sides of WIDTHxHEIGHT are checked against 50..20000, so "49x600" fails on the width
  // alone.
  EXPECT_EQ(cli::parse_size("800x600", 50, 20000), (std::pair{800, 600}));
  for (const char* bad : {"800x600junk", "800x", "x600", "49x600", "800*600", "1e3x600",
                          "99999999999x600", "800x600x1"}) {
    EXPECT_FALSE(cli::parse_size(bad, 50, 20000)) << bad;
  }
}

TEST(ParseDate, OnlyDaysThatExist) {
  const auto d = cli::parse_day_month_year("29.02.2000");
  ASSERT_TRUE(d);
  EXPECT_EQ(d->day, 29);
  EXPECT_EQ(d->month, 2);
  EXPECT_EQ(d->year, 2000);
  // 1900 is not a leap year (divisible by 100 but not by 400), while 2000 is. Day and month need
  // two digits, the separator must be a dot, and no sign is allowed.
  for (const char* bad : {"29.02.1900", "31.04.2024", "00.01.2000", "01.13.2000", "01.01.-200",
                          "1.1.2000", "01.01.20000", "01-01-2000", "+1.01.2000", "01.01.+200"}) {
    EXPECT_FALSE(cli::parse_day_month_year(bad)) << bad;
  }
}

TEST(ParseClockTime, HoursAndMinutes) {
  // The digits after the separator are minutes written as hundredths: "9.5" gives 9.05, that is 9
  // h 5 min. "12.60" fails because the minutes must stay below 60, and "24:00" fails because the
  // hour must stay below 24.
  EXPECT_DOUBLE_EQ(*cli::parse_clock_time("12:30"), 12.30);
  EXPECT_DOUBLE_EQ(*cli::parse_clock_time("9.5"), 9.05);
  EXPECT_DOUBLE_EQ(*cli::parse_clock_time("23"), 23.0);
  for (const char* bad : {"24:00", "12.60", "-1.00", "99999999999", "12.5x", "", ":30",
                          "12:", "123:00", "12:300", "nan"}) {
    EXPECT_FALSE(cli::parse_clock_time(bad)) << bad;
  }
}

TEST(FieldShapes, WholeTextOnly) {
  for (const char* ok : {"13e24", "52n31", "52n3115", "-13.24:15", "73w59", "180e0", "7"}) {
    EXPECT_TRUE(cli::is_angle_field(ok)) << ok;
  }
  for (const char* bad :
       {"13e24xyz", " 13e24", "13e24 5", "1e2x", "nan", "", "1234e5", "99999999999999999999"}) {
    EXPECT_FALSE(cli::is_angle_field(bad)) << bad;
  }
  for (const char* ok : {"14:30", "-1:00", "+5.30", "12.5.3", "23:59:59", "0"}) {
    EXPECT_TRUE(cli::is_time_field(ok)) << ok;
  }
  for (const char* bad : {"12:00junk", "1e2", " 12", "12:", "123:00", "nan", ""}) {
    EXPECT_FALSE(cli::is_time_field(bad)) << bad;
  }
  // A 100000-digit string must be refused, not overflow or hang.
  EXPECT_FALSE(cli::is_angle_field(std::string(100000, '1')));
}

TEST(Text, ArgumentsAndOutputAreUtf8) {
  // A lone \xfc is not valid UTF-8, so argument_text converts the whole argument from code page
  // 1252.
  EXPECT_EQ(cli::argument_text("M\xfcnchen"), "München");  // Latin-1 typed
  EXPECT_EQ(cli::argument_text("München"), "München");
  EXPECT_EQ(cli::argument_text("\x80uro"), "€uro");  // code page 1252
  // Each byte that does not start a complete character becomes U+FFFD: the lone \xff and the
  // cut-off \xc3 at the end.
  EXPECT_EQ(cli::valid_utf8("a\xff"
                            "b\xc3"),
            "a\xEF\xBF\xBD"
            "b\xEF\xBF\xBD");
  // An encoded surrogate gives one replacement per byte, three in all.
  EXPECT_EQ(cli::valid_utf8("\xed\xa0\x80"), "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD");  // surrogate
  EXPECT_TRUE(cli::is_utf8("\xEF\xBF\xBD"));
  // is_utf8 accepts a literal U+FFFD but rejects the overlong two-byte form.
  EXPECT_FALSE(cli::is_utf8("\xc0\x80"));  // overlong
}

}  // namespace
