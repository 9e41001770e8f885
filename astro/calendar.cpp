#include "astro/calendar.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "astro/angles.h"
#include "astro/text_scan.h"

namespace astro {
namespace {

// Delta T in hundredths of a second at the start of each year 1637..2000.
constexpr std::array<std::int16_t, 364> kDeltaT = {
#include "astro/deltat_table.inc"
};
constexpr int kDeltaTFirstYear = 1637;

// Observed Delta T (seconds) at the start of each year 2000..2025: the U.S. Naval
// Observatory's yearly values, from the IERS Earth orientation series
// (32.184 s + TAI-UTC - (UT1-UTC)). The row for 2000 stays at the table's 63 s, so that
// Delta T is continuous there; from 2001 on the observations hold.
constexpr double kObservedFirstYear = 2000.0;
constexpr std::array<double, 26> kObservedDeltaT = {
    63.0,    64.0908, 64.2998, 64.4734, 64.5736, 64.6876, 64.8452, 65.1464, 65.4573,
    65.7768, 66.0699, 66.3246, 66.6030, 66.9069, 67.2810, 67.6439, 68.1024, 68.5927,
    68.9676, 69.2201, 69.3612, 69.3593, 69.2945, 69.2039, 69.1752, 69.1384};
constexpr double kObservedLastYear = kObservedFirstYear + kObservedDeltaT.size() - 1;
// After the last observation a cubic leads over into the long-term parabola, with value and
// slope continuous at both ends: it starts with the slope of the last observed year and
// meets the parabola here.
constexpr double kParabolaJoinYear = 2100.0;

// The long-term parabola after 2000 (x in years since 1800.0) and its slope per year.
double long_term_parabola(double x) {
  const double c = x / 100.0;
  return 25.5 * c * c - 102.0 + 63.0;
}
double long_term_slope(double x) {
  return 2.0 * 25.5 * x / 10000.0;
}

double present_delta_t(double x) {
  const double year = x + 1800.0;
  const std::size_t n = kObservedDeltaT.size();
  if (year < kObservedLastYear) {
    const double f = year - kObservedFirstYear;
    const auto i = static_cast<std::size_t>(f);
    const double a = kObservedDeltaT[i], b = kObservedDeltaT[i + 1];
    return a + (b - a) * (f - static_cast<double>(i));
  }
  if (year >= kParabolaJoinYear) return long_term_parabola(x);
  // Cubic Hermite between the last observation and the parabola.
  const double h = kParabolaJoinYear - kObservedLastYear;
  const double s = (year - kObservedLastYear) / h;
  const double y0 = kObservedDeltaT[n - 1], m0 = kObservedDeltaT[n - 1] - kObservedDeltaT[n - 2];
  const double x1 = kParabolaJoinYear - 1800.0;
  const double y1 = long_term_parabola(x1), m1 = long_term_slope(x1);
  const double h00 = (1 + 2 * s) * (1 - s) * (1 - s), h10 = s * (1 - s) * (1 - s);
  const double h01 = s * s * (3 - 2 * s), h11 = s * s * (s - 1);
  return h00 * y0 + h10 * h * m0 + h01 * y1 + h11 * h * m1;
}

long long floor_div(long long a, long long b) {
  long long q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

// Julian day numbers of 0000 March 1 in either calendar: the day counts below run from
// there in whole cycles (400 Gregorian years, 4 Julian years), so that negative years and
// negative Julian days need no special cases.
constexpr long long kMarch0Gregorian = 1721120;
constexpr long long kMarch0Julian = 1721118;

void date_from_day_number(long long n, bool gregorian, CalendarDate& out) {
  long long y = 0, doy = 0;
  if (gregorian) {
    const long long z = n - kMarch0Gregorian;
    const long long era = floor_div(z, 146097);
    const long long doe = z - era * 146097;
    const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    y = yoe + era * 400;
    doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  } else {
    const long long z = n - kMarch0Julian;
    const long long era = floor_div(z, 1461);
    const long long doe = z - era * 1461;
    const long long yoe = (doe - doe / 1460) / 365;
    y = yoe + era * 4;
    doy = doe - 365 * yoe;
  }
  const long long mp = (5 * doy + 2) / 153;  // 0 = March
  out.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  out.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  out.year = static_cast<int>(y + (out.month <= 2 ? 1 : 0));
}

std::string trim(const std::string& s) {
  std::size_t b = 0, e = s.size();
  while (b < e && TextScan::is_space(s[b])) ++b;
  while (e > b && TextScan::is_space(s[e - 1])) --e;
  return s.substr(b, e - b);
}

// Magnitude for the splits: NaN counts as zero, and the cap keeps every int in range.
double split_magnitude(double x) {
  if (std::isnan(x)) return 0.0;
  x = std::fabs(x);
  return x > 1e9 ? 1e9 : x;
}

void carry_hms(HourMinSec& r) {
  r.min += r.sec / 60;
  r.sec %= 60;
  r.hours += r.min / 60;
  r.min %= 60;
}

}  // namespace

double julian_day(int month, int day, int year, double hours, bool gregorian) {
  // Months outside 1..12 move the year, so that any month index names one month.
  double Y = year;
  if (month < 1 || month > 12) {
    const long long shift = floor_div(static_cast<long long>(month) - 1, 12);
    Y += static_cast<double>(shift);
    month = static_cast<int>(month - 12 * shift);
  }
  const double y = month < 3 ? Y - 1.0 : Y;
  const double a = y + 4712.0;
  int k = month + 1;
  if (k < 4) k += 12;
  double n = std::floor(k * 30.6 + 1e-6) + std::floor(a * 365.25) + day - 64.0;
  if (gregorian) {
    const double ay = std::fabs(y);
    double b = std::floor(ay / 100.0) - std::floor(ay / 400.0);
    if (y < 0) {
      b = -b;
      if (std::fmod(ay, 100.0) == 0.0 && std::fmod(ay, 400.0) != 0.0) b += 1.0;
    }
    n = n - b + 2.0;
  }
  // The whole day number first and the fraction in one step keeps the hour exact to the
  // last bit the Julian day can hold.
  return n + (0.5 + hours / 24.0);
}

double century_count(double jd) {
  return (jd - kJd1900) / kDaysPerCentury;
}

double jd_from_century(double T) {
  return T * kDaysPerCentury + kJd1900;
}

CalendarDate calendar_from_jd(double jd, bool gregorian) {
  // About +-270 million years: far outside every use, yet every count stays in range.
  if (std::isnan(jd)) jd = 0.0;
  if (jd > 1e11) jd = 1e11;
  if (jd < -1e11) jd = -1e11;
  double n = std::floor(jd + 0.5);
  double hours = (jd - n + 0.5) * 24.0;
  // jd + 0.5 may round across midnight; the hour then says which day is meant.
  if (hours < 0.0) {
    n -= 1.0;
    hours += 24.0;
  }
  if (hours >= 24.0) {
    n += 1.0;
    hours -= 24.0;
  }
  if (hours < 0.0 || hours >= 24.0) hours = 0.0;
  CalendarDate out;
  date_from_day_number(static_cast<long long>(n), gregorian, out);
  out.hours = hours;
  return out;
}

std::string date_text(int day, int month, int year, bool gregorian) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%02d.%02u.%04d%c", day, static_cast<unsigned>(month), year,
                gregorian ? ' ' : 'j');
  return buf;
}

std::string date_text(const CalendarDate& date, bool gregorian) {
  return date_text(date.day, date.month, date.year, gregorian);
}

std::optional<DateParts> parse_date_text(std::string& text, bool gregorian) {
  std::string t = trim(text);
  if (t.empty()) return std::nullopt;
  TextScan scan(t);
  DateParts p;
  char sep = 0;
  if (!scan.read_int(p.day) || !scan.read_char(sep) || !scan.read_int(p.month) ||
      !scan.read_char(sep) || !scan.read_int(p.year))
    return std::nullopt;
  if (!date_tail_ok(std::string_view(t).substr(scan.pos()))) return std::nullopt;
  if (p.day < 1 || p.day > 31 || p.month < 1 || p.month > 12 || p.year < kMinYear ||
      p.year > kMaxYear)
    return std::nullopt;
  if (gregorian) {
    if (t.back() == 'j') {
      t.pop_back();
      t = trim(t);
    }
  } else if (t.back() != 'j') {
    t.push_back('j');
  }
  text = t;
  return p;
}

int days_in_month(int month, int year) {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  long long y = year;
  if (month < 1 || month > 12) {
    const long long shift = floor_div(static_cast<long long>(month) - 1, 12);
    y += shift;
    month = static_cast<int>(month - 12 * shift);
  }
  if (month == 2 && ((y % 4 == 0 && y % 100 != 0) || y % 400 == 0)) return 29;
  return kDays[month - 1];
}

// Moves a value a little away from zero before it is split into whole and fraction, so that
// 6.9999999999999991 counts as 7. The bias grows with the value: a fixed 1e-12 vanishes in
// the rounding of values of a few hundred (256.03 would read as 256.0299999... and give
// 256 degrees 3 minutes 40 seconds).
double away_from_zero(double u) {
  const double bias = 1e-12 + std::fabs(u) * 1e-13;
  return u > 0.0 ? u + bias : (u < 0.0 ? u - bias : u);
}

double packed_from_decimal(double x) {
  const double xb = away_from_zero(x);
  const double q = std::trunc(xb) + (xb - std::trunc(xb)) * 0.6;
  const double u = away_from_zero(100.0 * q);
  return (std::trunc(u) + (u - std::trunc(u)) * 0.6) / 100.0;
}

double decimal_from_packed(double v) {
  auto step = [](double u) {
    u = away_from_zero(u);
    return std::trunc(u) + (u - std::trunc(u)) * 5.0 / 3.0;
  };
  return step(step(100.0 * v) / 100.0);
}

DegMin split_decimal_dm(double magnitude) {
  const double m = split_magnitude(magnitude);
  DegMin r;
  r.deg = static_cast<int>(m);
  r.min = static_cast<int>(std::lround((m - r.deg) * 60.0));
  if (r.min >= 60) {
    r.min -= 60;
    ++r.deg;
  }
  return r;
}

HourMinSec split_decimal_hms(double magnitude) {
  const double m = split_magnitude(magnitude);
  HourMinSec r;
  r.hours = static_cast<int>(m);
  const double f = (m - r.hours) * 60.0;
  r.min = static_cast<int>(f);
  r.sec = static_cast<int>(std::lround((f - r.min) * 60.0));
  carry_hms(r);
  return r;
}

DegMin split_packed_dm(double magnitude) {
  const double m = split_magnitude(magnitude);
  DegMin r;
  r.deg = static_cast<int>(m);
  r.min = static_cast<int>(std::lround((m - r.deg) * 100.0));
  if (r.min >= 100) {
    r.min -= 100;
    ++r.deg;
  }
  return r;
}

HourMinSec split_packed_hms(double magnitude) {
  const double m = split_magnitude(magnitude);
  HourMinSec r;
  r.hours = static_cast<int>(m);
  const double u = (m - r.hours) * 100.0;
  // The minutes get the same small bias as the seconds: 13.29 is stored as 13.28999...
  // and must still show 29 minutes.
  r.min = static_cast<int>(u + 1e-4);
  r.sec = static_cast<int>(std::lround((u - r.min) * 100.0));
  if (r.sec < 0) r.sec = 0;
  carry_hms(r);
  return r;
}

double delta_t_seconds(double d) {
  const double x = (d + 18262.0) / 365.25 + 100.0;  // years since 1800.0
  const double c = x / 100.0;
  const double fx = std::floor(x);
  if (fx < 948.0 - 1800.0) return 1361.7 + 320.0 * c + 44.3 * c * c;
  if (fx < kDeltaTFirstYear - 1800.0) return 25.5 * c * c;
  if (fx < 2000.0 - 1800.0) {
    const auto i = static_cast<std::size_t>(static_cast<int>(fx) + 1800 - kDeltaTFirstYear);
    const double a = kDeltaT[i], b = kDeltaT[i + 1];
    return (a + (b - a) * (x - fx)) * 0.01;
  }
  return present_delta_t(x);
}

double delta_t_days(double d) {
  return delta_t_seconds(d) / 86400.0;
}

double sidereal_time(double d, double eps_deg, double dpsi_deg) {
  const double Tp = (d + 18262.0) / kDaysPerCentury;
  double g = frac(d - 0.5) + (23925.836 + 8640184.542 * Tp + 0.0929 * Tp * Tp) / 3600.0 / 24.0;
  g += std::cos(eps_deg * kDegToRad) * dpsi_deg / 360.0;  // equation of the equinoxes
  const double st = frac(g) * 24.0;
  return st >= 24.0 ? 0.0 : st;
}

}  // namespace astro
