// Arbitrary text into the date, clock-time/zone, coordinate and orb readers: no crash, every
// accepted value in range and finite, and what a field shows reads back to the same value.
// The first eight bytes, taken as a number, also go through the calendar and the text forms.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "astro/calendar.h"
#include "astro/textforms.h"
#include "astro/typed_input.h"

namespace {

// Aborts so the fuzzer records a failure when a check does not hold.
void require(bool ok) {
  if (!ok) std::abort();
}

// The date parser takes the text by name and may rewrite it into a normal form. A rejected text
// must stay unchanged, and a normalised text must parse again to the same date and text.
void check_date_text(const std::string& input, bool gregorian) {
  std::string text = input;
  const auto p = astro::parse_date_text(text, gregorian);
  if (!p) {
    require(text == input);
    return;
  }
  require(p->day >= 1 && p->day <= 31 && p->month >= 1 && p->month <= 12);
  require(p->year >= astro::kMinYear && p->year <= astro::kMaxYear);
  std::string again = text;
  const auto q = astro::parse_date_text(again, gregorian);
  require(q && q->day == p->day && q->month == p->month && q->year == p->year && again == text);
  // The round trip goes through noon of the date, and the Julian day of the calendar date read
  // back must be equal to it exactly.
  const double jd = astro::julian_day(p->month, p->day, p->year, 12.0, gregorian);
  require(std::isfinite(jd));
  const astro::CalendarDate c = astro::calendar_from_jd(jd, gregorian);
  require(astro::julian_day(c.month, c.day, c.year, c.hours, gregorian) == jd);
}

void check_date_field(const std::string& input) {
  // The reference day is 29 February 2024, so readings relative to today can hit a leap day.
  const auto f = astro::read_date_field(input, astro::Today{29, 2, 2024});
  if (!f) return;
  require(f->day >= 1 && f->day <= 31 && f->month >= 1 && f->month <= 12);
  require(f->year >= astro::kMinYear && f->year <= astro::kMaxYear);
  const auto g = astro::read_date_field(f->text, astro::Today{29, 2, 2024});
  require(g && g->year == f->year && g->month == f->month && g->day == f->day &&
          g->gregorian == f->gregorian);
}

void check_time(const std::string& input, int limit) {
  const auto f = astro::read_time_field(input, limit);
  if (!f) return;
  // Allows up to limit + 0.6, since a packed value such as limit.59 still lies below it.
  require(std::isfinite(f->value) && std::fabs(f->value) < limit + 0.6);
  const auto g = astro::read_time_field(f->text, limit);
  require(g && std::fabs(g->value - f->value) < 1e-9);
}

void check_long_lat(const std::string& input, int limit) {
  const auto f = astro::read_long_lat_field(input, limit);
  if (!f) return;
  require(std::isfinite(f->value) && std::fabs(f->value) <= limit);
  const auto g = astro::read_long_lat_field(f->text, limit);
  require(g && std::fabs(g->value - f->value) < 1e-9);
}

void check_orb(const std::string& input) {
  const auto f = astro::read_orb_field(input);
  if (!f) return;
  require(std::isfinite(f->value));
  // The fractional part of a packed orb holds minutes, which must stay below 60.
  const double minutes = std::fabs(f->value - std::trunc(f->value)) * 100.0;
  require(minutes < 60.0 + 1e-6);
}

void check_number(double x) {
  // The first eight input bytes taken as a double, which may be NaN, infinite or subnormal.
  // Positive values use the Gregorian calendar and the rest the Julian one.
  const astro::CalendarDate c = astro::calendar_from_jd(x, x > 0);
  require(c.hours >= 0.0 && c.hours < 24.0 && c.month >= 1 && c.month <= 12);
  const int sign = astro::sign_position_dms_text(x, x).sign;
  require(sign >= 0 && sign < 12);
  require(astro::sign_position_dm_text(x).sign < 12);
  (void)astro::angle_dms_text(x);
  (void)astro::angle_dm_mark_text(x);
  (void)astro::hours_text(x);
  (void)astro::signed_hours_text(x);
  (void)astro::clock_time_text(x);
  (void)astro::latitude_text(x);
  (void)astro::longitude_text(x);
  (void)astro::long_lat_field_text(x, astro::kLongitudeLimit);
  (void)astro::orb_field_text(x);
  (void)astro::decimal_from_packed(x);
  (void)astro::packed_from_decimal(x);
  // NaN fails this test, so it never reaches the sidereal time. delta_t gets the value folded
  // below ten million.
  if (std::fabs(x) < 1e9) {  // day counts of a few million years
    const double st = astro::sidereal_time(x, 23.44, 0.004);
    require(st >= 0.0 && st < 24.0);
    (void)astro::delta_t_seconds(std::fmod(x, 1e7));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  // Each reader runs with both calendars, both time limits (clock time and zone) and both
  // coordinate limits.
  check_date_text(input, true);
  check_date_text(input, false);
  check_date_field(input);
  check_time(input, astro::kClockTimeLimit);
  check_time(input, astro::kZoneLimit);
  check_long_lat(input, astro::kLongitudeLimit);
  check_long_lat(input, astro::kLatitudeLimit);
  check_orb(input);
  // The numeric checks need at least eight bytes, that is, one whole double.
  if (size >= sizeof(double)) {
    double x = 0;
    std::memcpy(&x, data, sizeof x);
    check_number(x);
  }
  return 0;
}
