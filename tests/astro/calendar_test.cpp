#include "astro/calendar.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "astro/angles.h"

namespace astro {
namespace {

bool julian_leap(int y) {
  return ((y % 4) + 4) % 4 == 0;
}

int month_length(int month, int year, bool gregorian) {
  if (!gregorian && month == 2) return julian_leap(year) ? 29 : 28;
  return days_in_month(month, year);
}

// The classical floating-point conversion (A = JD + 32082.5, ...), written independently of
// the day-count arithmetic of the library: an oracle for the date part.
CalendarDate classical_date(double jd, bool gregorian) {
  const double A = jd + 32082.5;
  double X = A;
  if (gregorian) {
    double a1 = std::floor(A / 36525) + A - std::floor(A / 146100) - 38;
    if (jd >= 1830691.5) a1 += 1;
    X = A + std::floor(a1 / 36525) - std::floor(a1 / 146100) - 38;
  }
  const double C = std::floor(X + 123), D = std::floor((C - 122.2) / 365.25);
  const double F = C - std::floor(D * 365.25), G = std::floor(F / 30.6001);
  CalendarDate r;
  r.month = static_cast<int>(G) - 1;
  if (r.month > 12) r.month -= 12;
  r.day = static_cast<int>(F - std::floor(G * 30.6001));
  r.year = static_cast<int>(std::floor((G - 2) / 12) + D - 4800);
  return r;
}

struct JdCase {
  int month, day, year;
  double hours;
  bool gregorian;
  double jd;
};

TEST(JulianDay, KnownDates) {
  const JdCase cases[] = {
      {1, 1, 2000, 12.0, true, 2451545.0},   // J2000.0
      {10, 15, 1582, 0.0, true, 2299160.5},  // first Gregorian day
      {10, 4, 1582, 0.0, false, 2299159.5},  // last Julian day
      {1, 1, -4712, 12.0, false, 0.0},       // origin of the count
      {11, 24, -4713, 12.0, true, 0.0},      // the same day, proleptic Gregorian
      {1, 0, 1900, 12.0, true, 2415020.0},   // 1900 January 0.5, epoch of T
      {12, 31, 1999, 25.0, true, 2451543.5 + 25.0 / 24.0},
      {1, 1, 2000, -1.0, true, 2451544.5 - 1.0 / 24.0},
  };
  for (const JdCase& c : cases) {
    EXPECT_DOUBLE_EQ(julian_day(c.month, c.day, c.year, c.hours, c.gregorian), c.jd)
        << c.day << "." << c.month << "." << c.year << " " << c.hours << "h g=" << c.gregorian;
  }
  EXPECT_EQ(julian_day(12, 31, 1999, 25.0, true), julian_day(1, 1, 2000, 1.0, true));
  // A month index outside 1..12 names the month of the neighbouring year.
  EXPECT_EQ(julian_day(13, 1, 1999, 0.0, true), julian_day(1, 1, 2000, 0.0, true));
  EXPECT_EQ(julian_day(-1, 1, 2000, 0.0, false), julian_day(11, 1, 1999, 0.0, false));
}

TEST(JulianDay, ConsecutiveDaysOverTheWholeRange) {
  // Every day of -5000..3000 in both calendars is exactly one day after the one before:
  // this pins the leap rules, including the Gregorian century years before year 0.
  for (bool g : {true, false}) {
    double prev = julian_day(12, 31, kMinYear - 1, 0.0, g);
    for (int y = kMinYear; y <= kMaxYear; ++y) {
      for (int m = 1; m <= 12; ++m) {
        const int len = month_length(m, y, g);
        for (int d = 1; d <= len; ++d) {
          const double jd = julian_day(m, d, y, 0.0, g);
          ASSERT_EQ(jd - prev, 1.0) << d << "." << m << "." << y << " g=" << g;
          prev = jd;
        }
      }
    }
  }
  EXPECT_EQ(julian_day(3, 1, -100, 0, true) - julian_day(2, 28, -100, 0, true), 1.0);
  EXPECT_EQ(julian_day(3, 1, -400, 0, true) - julian_day(2, 28, -400, 0, true), 2.0);
  EXPECT_EQ(julian_day(3, 1, -100, 0, false) - julian_day(2, 28, -100, 0, false), 2.0);
}

TEST(CalendarFromJd, KnownDays) {
  CalendarDate g = calendar_from_jd(2299160.5, true);
  EXPECT_EQ(date_text(g, true), "15.10.1582 ");
  CalendarDate j = calendar_from_jd(2299160.5, false);
  EXPECT_EQ(date_text(j, false), "05.10.1582j");
  CalendarDate o = calendar_from_jd(0.0, false);
  EXPECT_EQ(o.day, 1);
  EXPECT_EQ(o.month, 1);
  EXPECT_EQ(o.year, -4712);
  EXPECT_DOUBLE_EQ(o.hours, 12.0);
  EXPECT_EQ(date_text(calendar_from_jd(julian_day(1, 1, -44, 0, false), false), false),
            "01.01.-044j");
}

void expect_round_trip(int m, int d, int y, double h, bool g) {
  const double jd = julian_day(m, d, y, h, g);
  const CalendarDate c = calendar_from_jd(jd, g);
  ASSERT_GE(c.hours, 0.0);
  ASSERT_LT(c.hours, 24.0);
  if (h > 24.0 - 1e-8 && c.hours < 1e-8) {
    // Closer to midnight than the Julian day can resolve: the next day's 0 h, the same
    // instant.
    ASSERT_EQ(julian_day(c.month, c.day, c.year, 0.0, g), julian_day(m, d, y, 24.0, g));
    return;
  }
  ASSERT_TRUE(c.year == y && c.month == m && c.day == d && std::fabs(c.hours - h) < 2e-8)
      << d << "." << m << "." << y << " " << h << "h g=" << g << " -> " << c.day << "." << c.month
      << "." << c.year << " " << c.hours << "h";
}

TEST(CalendarFromJd, RoundTripEveryMonthBoundaryAndEvery37Days) {
  const double hours[] = {0.0, 1e-9, 6.25, 12.0, 23.5, 23.999999, 24.0 - 1e-12};
  for (bool g : {true, false}) {
    for (int y = kMinYear; y <= kMaxYear; ++y) {
      for (int m = 1; m <= 12; ++m) {
        for (double h : {0.0, 23.999999}) {
          expect_round_trip(m, 1, y, h, g);
          expect_round_trip(m, month_length(m, y, g), y, h, g);
        }
      }
    }
    const double first = julian_day(1, 1, kMinYear, 0.0, g);
    const double last = julian_day(12, 31, kMaxYear, 0.0, g);
    for (double n = first; n <= last; n += 37.0) {
      const CalendarDate c = calendar_from_jd(n, g);
      const CalendarDate o = classical_date(n, g);
      ASSERT_TRUE(c.year == o.year && c.month == o.month && c.day == o.day) << n;
      for (double h : hours) expect_round_trip(c.month, c.day, c.year, h, g);
    }
  }
}

TEST(CalendarFromJd, OverlongDaysCountOnAndHoursStayInADay) {
  // 31.02. is accepted by the parser and means 3 March (2 March in a leap year).
  const CalendarDate c = calendar_from_jd(julian_day(2, 31, 2001, 0.0, true), true);
  EXPECT_EQ(c.month, 3);
  EXPECT_EQ(c.day, 3);
  for (double jd :
       {-106000.0, -0.5, 0.4999999999, 2451544.5, 2451545.4999999999, 1e12, -1e12, std::nan("")}) {
    const CalendarDate r = calendar_from_jd(jd, true);
    EXPECT_GE(r.hours, 0.0) << jd;
    EXPECT_LT(r.hours, 24.0) << jd;
  }
}

TEST(CenturyCount, EpochsAndInverse) {
  EXPECT_EQ(century_count(2415020.0), 0.0);
  EXPECT_EQ(century_count(2451545.0), 1.0);
  for (double jd = -106000.0; jd < 2817000.0; jd += 12345.678)
    EXPECT_NEAR(jd_from_century(century_count(jd)), jd, 1e-8);
}

struct ParseCase {
  const char* text;
  bool gregorian;
  bool ok;
  int day, month, year;
  const char* edited;  // the text afterwards
};

TEST(DateText, Parsing) {
  const ParseCase cases[] = {
      {"15.10.1582", true, true, 15, 10, 1582, "15.10.1582"},
      {"  1.2.2000j ", true, true, 1, 2, 2000, "1.2.2000"},
      {"01.02.2000 j", true, true, 1, 2, 2000, "01.02.2000"},
      {"5.10.1582", false, true, 5, 10, 1582, "5.10.1582j"},
      {"05.10.1582j", false, true, 5, 10, 1582, "05.10.1582j"},
      {"31.02.2000", true, true, 31, 2, 2000, "31.02.2000"},
      {"1/2/-4999", false, true, 1, 2, -4999, "1/2/-4999j"},
      {"01.01.-044 ", true, true, 1, 1, -44, "01.01.-044"},
      {"1. 2. 2000", true, true, 1, 2, 2000, "1. 2. 2000"},
      {"1.1.-5000", true, true, 1, 1, -5000, "1.1.-5000"},
      {"31.12.3000", true, true, 31, 12, 3000, "31.12.3000"},
      {"", true, false, 0, 0, 0, ""},
      {"   ", true, false, 0, 0, 0, "   "},
      {"0.1.2000", true, false, 0, 0, 0, "0.1.2000"},
      {"32.1.2000", true, false, 0, 0, 0, "32.1.2000"},
      {"1.0.2000", true, false, 0, 0, 0, "1.0.2000"},
      {"1.13.2000", true, false, 0, 0, 0, "1.13.2000"},
      {"1.1.-5001", true, false, 0, 0, 0, "1.1.-5001"},
      {"1.1.3001", false, false, 0, 0, 0, "1.1.3001"},
      {"1.1.99999999999999999999", true, false, 0, 0, 0, "1.1.99999999999999999999"},
      {"1.1", true, false, 0, 0, 0, "1.1"},
      {"1..2000", true, false, 0, 0, 0, "1..2000"},
      {"heute", true, false, 0, 0, 0, "heute"},
      {"1.1.2000jj", true, false, 0, 0, 0, "1.1.2000jj"},
      {"01.01.2000 12:00", true, false, 0, 0, 0, "01.01.2000 12:00"},
      {"1.1.2000 x", false, true, 1, 1, 2000, "1.1.2000 xj"},
      {"1.1.2000.j", true, true, 1, 1, 2000, "1.1.2000."},
      {"1.1.2000 x j", false, true, 1, 1, 2000, "1.1.2000 x j"},
      {"1.1.2000xy", false, false, 0, 0, 0, "1.1.2000xy"},
  };
  for (const ParseCase& c : cases) {
    std::string text = c.text;
    const auto p = parse_date_text(text, c.gregorian);
    ASSERT_EQ(p.has_value(), c.ok) << '"' << c.text << '"';
    EXPECT_EQ(text, c.edited) << '"' << c.text << '"';
    if (!p) continue;
    EXPECT_EQ(p->day, c.day) << c.text;
    EXPECT_EQ(p->month, c.month) << c.text;
    EXPECT_EQ(p->year, c.year) << c.text;
  }
}

TEST(DateText, WrittenTextReadsBack) {
  for (bool g : {true, false}) {
    for (int y = kMinYear; y <= kMaxYear; y += 7) {
      const int m = 1 + ((y % 12) + 12) % 12, d = 1 + ((y % 28) + 28) % 28;
      std::string text = date_text(d, m, y, g);
      const auto p = parse_date_text(text, g);
      ASSERT_TRUE(p) << text;
      ASSERT_TRUE(p->day == d && p->month == m && p->year == y) << text;
    }
  }
}

TEST(DaysInMonth, LeapRulesAndWrap) {
  struct Case {
    int month, year, days;
  };
  const Case cases[] = {
      {2, 2000, 29},   {2, 1900, 28},  {2, 2024, 29},   {2, 2023, 28},
      {4, 2023, 30},   {2, -400, 29},  {2, -100, 28},   {0, 2000, 31},
      {13, 2023, 31},  {14, 2023, 29}, {-10, 2024, 28},  // wraps twice: February 2023
      {-11, 2025, 31}, {26, 2022, 29},
  };
  for (const Case& c : cases) EXPECT_EQ(days_in_month(c.month, c.year), c.days) << c.month;
}

TEST(Packed, ConversionsBothWays) {
  EXPECT_NEAR(decimal_from_packed(1.30), 1.5, 1e-10);
  EXPECT_NEAR(packed_from_decimal(1.5), 1.30, 1e-10);
  EXPECT_NEAR(decimal_from_packed(-0.30), -0.5, 1e-10);
  EXPECT_NEAR(decimal_from_packed(13.2430), 13.0 + 24.0 / 60 + 30.0 / 3600, 1e-10);
  EXPECT_NEAR(decimal_from_packed(0.29 + 0.01), 0.5, 1e-10);
  EXPECT_NEAR(decimal_from_packed(256.03), 256.05, 1e-9);     // stored as 256.0299999...
  EXPECT_NEAR(packed_from_decimal(7.0 / 60.0), 0.07, 1e-10);  // not 0.0660, "6 min 60 s"
  EXPECT_EQ(decimal_from_packed(0.0), 0.0);
  // Every whole second of a few hours and angles, both signs: decimal and back, and the
  // split of the packed value shows the same hours, minutes and seconds.
  for (int h : {0, 1, 13, 23, 52, 179, 256, 359}) {
    for (int m = 0; m < 60; ++m) {
      for (int s = 0; s < 60; ++s) {
        for (double sign : {1.0, -1.0}) {
          const double packed = sign * (h + m / 100.0 + s / 10000.0);
          const double dec = sign * (h + m / 60.0 + s / 3600.0);
          ASSERT_NEAR(decimal_from_packed(packed), dec, 1e-9) << packed;
          const double back = packed_from_decimal(dec);
          ASSERT_NEAR(back, packed, 1e-9) << dec;
          const HourMinSec split = split_packed_hms(std::fabs(back));
          ASSERT_TRUE(split.hours == h && split.min == m && split.sec == s)
              << h << ":" << m << ":" << s << " -> " << split.hours << ":" << split.min << ":"
              << split.sec;
          const HourMinSec dsplit = split_decimal_hms(std::fabs(dec));
          ASSERT_TRUE(dsplit.hours == h && dsplit.min == m && dsplit.sec == s) << dec;
        }
      }
    }
  }
}

TEST(Packed, RoundingSplitsCarry) {
  HourMinSec a = split_decimal_hms((59 * 60 + 59.6) / 3600.0);
  EXPECT_EQ(a.hours, 1);
  EXPECT_EQ(a.min, 0);
  EXPECT_EQ(a.sec, 0);
  HourMinSec b = split_decimal_hms(13.0 + (59 * 60 + 59.6) / 3600.0);
  EXPECT_EQ(b.hours, 14);
  EXPECT_EQ(b.min, 0);
  DegMin c = split_decimal_dm(12.0 + 59.5 / 60.0);
  EXPECT_EQ(c.deg, 13);
  EXPECT_EQ(c.min, 0);
  DegMin d = split_packed_dm(12.996);
  EXPECT_EQ(d.deg, 13);
  EXPECT_EQ(d.min, 0);
  DegMin e = split_packed_dm(52.31);
  EXPECT_EQ(e.deg, 52);
  EXPECT_EQ(e.min, 31);
  // 13.29 is stored as 13.2899999...: still 29 minutes.
  HourMinSec f = split_packed_hms(13.29);
  EXPECT_EQ(f.hours, 13);
  EXPECT_EQ(f.min, 29);
  EXPECT_EQ(f.sec, 0);
  HourMinSec g = split_packed_hms(13.595999);  // 59.99 s
  EXPECT_EQ(g.hours, 14);
  EXPECT_EQ(g.min, 0);
  EXPECT_EQ(g.sec, 0);
  HourMinSec n = split_packed_hms(std::nan(""));
  EXPECT_EQ(n.hours + n.min + n.sec, 0);
}

double d_at_year(double year) {  // day count at a moment of the Delta T argument
  return (year - 1900.0) * 365.25 + kJd1900 - kJdDayCountOrigin;
}

TEST(DeltaT, FixedRowsAndJoins) {
  const std::pair<int, double> rows[] = {{1637, 67.80}, {1700, 9.00},  {1750, 13.00}, {1800, 13.70},
                                         {1850, 7.10},  {1900, -2.72}, {1950, 29.15}, {1980, 50.54},
                                         {1990, 56.86}, {1999, 62.50}, {2000, 63.00}};
  for (auto [year, seconds] : rows) EXPECT_NEAR(delta_t_seconds(d_at_year(year)), seconds, 1e-9);
  // 63 s at 2000 from either side.
  EXPECT_NEAR(delta_t_seconds(d_at_year(2000.0) - 1e-6), 63.0, 1e-4);
  EXPECT_NEAR(delta_t_seconds(d_at_year(2000.0) + 1e-6), 63.0, 1e-4);
  // Joins of the three formulas stay within a tenth of a second.
  EXPECT_NEAR(delta_t_seconds(d_at_year(1637.0) - 1e-6), delta_t_seconds(d_at_year(1637.0)), 0.1);
  EXPECT_NEAR(delta_t_seconds(d_at_year(948.0) - 1e-6), delta_t_seconds(d_at_year(948.0)), 0.2);
  EXPECT_DOUBLE_EQ(delta_t_days(1000.0), delta_t_seconds(1000.0) / 86400.0);
}

TEST(DeltaT, TableIsSmoothAndEverythingIsFinite) {
  // The generated rows change by less than 2 s from year to year.
  for (int y = 1637; y < 2000; ++y) {
    const double a = delta_t_seconds(d_at_year(y)), b = delta_t_seconds(d_at_year(y + 1));
    ASSERT_LT(std::fabs(b - a), 2.0) << y;
  }
  for (double year = kMinYear; year <= kMaxYear + 1; year += 0.37) {
    const double v = delta_t_seconds(d_at_year(year));
    ASSERT_TRUE(std::isfinite(v)) << year;
    ASSERT_GT(v, -10.0) << year;
    ASSERT_LT(v, 200000.0) << year;
  }
}

// Published yearly values (USNO, from the IERS Earth orientation series) at the start of
// each year 2000..2025.
constexpr double kPublishedDeltaT[] = {
    63.8285, 64.0908, 64.2998, 64.4734, 64.5736, 64.6876, 64.8452, 65.1464, 65.4573,
    65.7768, 66.0699, 66.3246, 66.6030, 66.9069, 67.2810, 67.6439, 68.1024, 68.5927,
    68.9676, 69.2201, 69.3612, 69.3593, 69.2945, 69.2039, 69.1752, 69.1384};

TEST(DeltaT, FollowsThePublishedValuesSince2000) {
  // 2000 keeps the table's 63 s; from 2001 on the observations hold to the millisecond,
  // and between them the value stays within the two neighbouring observations.
  double worst = 0;
  for (int k = 1; k < 26; ++k) {
    const double v = delta_t_seconds(d_at_year(2000.0 + k));
    worst = std::max(worst, std::fabs(v - kPublishedDeltaT[k]));
    if (k < 2) continue;
    const double mid = delta_t_seconds(d_at_year(2000.0 + k - 0.5));
    EXPECT_GE(mid, std::min(kPublishedDeltaT[k - 1], kPublishedDeltaT[k])) << k;
    EXPECT_LE(mid, std::max(kPublishedDeltaT[k - 1], kPublishedDeltaT[k])) << k;
  }
  EXPECT_LT(worst, 0.001);
  EXPECT_NEAR(delta_t_seconds(d_at_year(2000.0)), 63.0, 1e-9);
  // The old parabola alone would give about 89 s in 2024.
  EXPECT_NEAR(delta_t_seconds(d_at_year(2024.5)), 69.16, 0.05);
}

TEST(DeltaT, JoinsTheLongTermParabolaSmoothly) {
  auto dt = [](double year) { return delta_t_seconds(d_at_year(year)); };
  auto parabola = [](double year) {
    const double c = (year - 1800.0) / 100.0;
    return 25.5 * c * c - 102.0 + 63.0;
  };
  // Value and slope continuous where the observations end and where the parabola takes over.
  const double h = 1e-3;
  for (double year : {2025.0, 2100.0}) {
    EXPECT_NEAR(dt(year - h), dt(year), 1e-2) << year;
    EXPECT_NEAR(dt(year + h), dt(year), 1e-2) << year;
    const double left = (dt(year - h) - dt(year - 2 * h)) / h;
    const double right = (dt(year + 2 * h) - dt(year + h)) / h;
    EXPECT_NEAR(left, right, 0.02) << year;
  }
  for (double year : {2100.0, 2150.5, 2500.0, 3000.0}) EXPECT_NEAR(dt(year), parabola(year), 1e-9);
  // On the way it rises steadily (the parabola lies 21 s above the last observation, so
  // the cubic climbs up to about 2.2 s a year before it settles on the parabola's slope)
  // and never passes the parabola.
  for (double year = 2025.0; year < 2100.0; year += 0.5) {
    const double rise = (dt(year + 0.5) - dt(year)) * 2.0;
    ASSERT_GT(rise, -0.1) << year;
    ASSERT_LT(rise, 2.2) << year;
    ASSERT_LT(dt(year), parabola(year)) << year;
  }
}

TEST(SiderealTime, J2000AndRange) {
  // Mean sidereal time at 2000 January 1, 12h UT: 18h 41m 50.548s.
  const double d = 2451545.0 - kJdDayCountOrigin;
  EXPECT_NEAR(sidereal_time(d, 23.44, 0.0), 18.697374558, 0.2 / 3600.0);
  // The equation of the equinoxes: cos(eps) * dpsi, in hours.
  EXPECT_NEAR(sidereal_time(d, 23.44, 0.004) - sidereal_time(d, 23.44, 0.0),
              std::cos(23.44 * kDegToRad) * 0.004 / 15.0, 1e-12);
  for (double x = -2.5e6; x < 2.5e6; x += 997.3331) {
    for (double dpsi : {-0.006, 0.0, 0.006}) {
      const double st = sidereal_time(x, 23.44, dpsi);
      ASSERT_GE(st, 0.0) << x;
      ASSERT_LT(st, 24.0) << x;
    }
  }
}

}  // namespace
}  // namespace astro
