/*
 * Turns text typed into the chart form's date, time, coordinate and orb fields into a stored value
 * and the canonical text the field then shows, or into nullopt when the text is rejected. Each
 * reader scans with TextScan and checks the ranges. It then builds the packed value, h.mmss,
 * d.mmss or D.MM, with the sign applied to the whole value, and formats it with the matching
 * *_text function. The *_accepts predicates, passed to filter_typed, drop unwanted characters as
 * they are typed.
 */
#include "astro/typed_input.h"

#include <cmath>
#include <cstdio>

#include "astro/calendar.h"
#include "astro/text_scan.h"
#include "astro/textforms.h"

namespace astro {
namespace {

std::string_view trim(std::string_view s) {
  while (!s.empty() && TextScan::is_space(s.front())) s.remove_prefix(1);
  while (!s.empty() && TextScan::is_space(s.back())) s.remove_suffix(1);
  return s;
}

bool is_digit(char c) {
  return TextScan::is_digit(c);
}

std::size_t digits_in(std::string_view s) {
  std::size_t n = 0;
  for (char c : s) n += is_digit(c) ? 1 : 0;
  return n;
}

bool later_than(int y1, int m1, int d1, const Today& t) {
  if (y1 != t.year) return y1 > t.year;
  if (m1 != t.month) return m1 > t.month;
  return d1 > t.day;
}

char lower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

std::string date_field_text(int day, int month, int year, bool gregorian) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%02d.%02d.%04d%c", day, month, year, gregorian ? ' ' : 'j');
  return buf;
}

DateField today_date_field(const Today& today) {
  return {today.day, today.month, today.year, true,
          date_field_text(today.day, today.month, today.year, true)};
}

std::optional<DateField> read_date_field(std::string_view text, const Today& today) {
  const std::string_view t = trim(text);
  TextScan scan(t);
  DateField f;
  char sep = 0;
  if (!scan.read_int(f.day) || !scan.read_char(sep) || !scan.read_int(f.month) ||
      !scan.read_char(sep))
    return std::nullopt;
  const std::size_t year_start = scan.pos();
  if (!scan.read_int(f.year)) return std::nullopt;
  // Counts the digits actually written for the year, so leading zeros count: "0050" has four and
  // is not treated as a short year.
  const std::size_t year_digits = digits_in(t.substr(year_start, scan.pos() - year_start));
  if (!date_tail_ok(t.substr(scan.pos()))) return std::nullopt;
  if (f.day < 1 || f.day > 31 || f.month < 1 || f.month > 12 || f.year < kMinYear ||
      f.year > kMaxYear)
    return std::nullopt;
  // A short year: only when written with two digits at most, so that "1.1.0050" stays 50.
  if (f.year >= 0 && f.year < 100 && year_digits <= 2 && t.size() < 9) {
    // Start of today's century, using a floor modulo so a negative year also works: 2024 gives
    // 2000. With today 10.05.2024, "3.7.30" becomes 2030, which lies after today, so it drops to
    // 1930; "1.1.24" stays 2024.
    const int century = today.year - ((today.year % 100) + 100) % 100;
    f.year += century;
    if (later_than(f.year, f.month, f.day, today)) f.year -= 100;
  }
  // t cannot be empty here, because numbers have already been read from it.
  f.gregorian = t.back() != 'j';
  f.text = date_field_text(f.day, f.month, f.year, f.gregorian);
  return f;
}

std::string time_field_text(double packed) {
  return clock_time_text(packed);
}

std::optional<PackedField> read_time_field(std::string_view text, int limit) {
  TextScan scan(text);
  int h = 0, m = 0, s = 0;
  bool negative = false;
  char sep = 0;
  // The sign comes from the flag rather than from h, so "-0:30" still reads as -0.30.
  if (!scan.read_int(h, &negative)) return std::nullopt;
  // Minutes and seconds are optional: "7" reads as 7.0000 and "5:30:15" as 5.3015.
  if (scan.read_char(sep) && scan.read_int(m) && scan.read_char(sep)) scan.read_int(s);
  if (std::abs(h) > limit || m < 0 || m > 59 || s < 0 || s > 59) return std::nullopt;
  // The sign belongs to the whole value: -5:30 is -5.30, not -5 + 0.30.
  double v = std::abs(h) + m / 100.0 + s / 10000.0;
  if (negative) v = -v;
  return PackedField{v, time_field_text(v)};
}

std::string long_lat_field_text(double packed, int limit) {
  const HourMinSec s = split_packed_hms(packed);
  const bool longitude = limit == kLongitudeLimit;
  // Negative only when one of the split parts is non-zero, so a value that splits to all zeros
  // shows as north or east.
  const bool neg = packed < 0.0 && (s.hours != 0 || s.min != 0 || s.sec != 0);
  const char* letter = longitude ? (neg ? "w" : "o") : (neg ? "s" : "n");
  char buf[64];
  std::snprintf(buf, sizeof buf, "%d%s%02d'%02d\"", s.hours, letter, s.min, s.sec);
  return buf;
}

std::optional<PackedField> read_long_lat_field(std::string_view text, int limit) {
  TextScan scan(text);
  int deg = 0, m = 0, s = 0;
  bool negative = false;
  char letter = 0, sep = 0;
  if (!scan.read_int(deg, &negative)) return std::nullopt;
  // The letter slot takes any character, either a direction letter or a plain separator; minutes
  // are read with at most two digits.
  if (scan.read_char(letter) && scan.read_int(m, nullptr, 2)) {
    // "52n3115": seconds straight after the two minute digits.
    if (is_digit(scan.peek())) {
      scan.read_int(s);
    } else if (scan.read_char(sep)) {
      scan.read_int(s);
    }
  }
  if (std::abs(deg) > limit || m < 0 || m > 59 || s < 0 || s > 59) return std::nullopt;
  // At the limit only the whole degree passes: "180" is accepted and "180w30" is rejected.
  if (std::abs(deg) == limit && (m != 0 || s != 0)) return std::nullopt;
  double v = std::abs(deg) + m / 100.0 + s / 10000.0;
  const bool longitude = limit == kLongitudeLimit;
  const char l = lower(letter);
  // A minus sign and a w or s letter together still give one negative value: "52s30" and "-52n30"
  // both read as -52.30.
  if (negative || (longitude && l == 'w') || (!longitude && l == 's')) v = -v;
  return PackedField{v, long_lat_field_text(v, limit)};
}

std::string orb_field_text(double value) {
  // Non-finite input shows as 0, and large values are capped so the cast to int cannot overflow.
  double a = std::isfinite(value) ? std::fabs(value) : 0.0;
  if (a > 1e9) a = 1e9;
  int deg = static_cast<int>(a);
  int min = static_cast<int>(std::lround((a - deg) * 100.0));
  // Rounding can reach 60 minutes: 1.599 gives lround(59.9) = 60 and shows as 2°00'.
  if (min >= 60) {
    min -= 60;
    ++deg;
  }
  char buf[64];
  // The minus sign is left out when the shown value is zero.
  std::snprintf(buf, sizeof buf, "%s%d°%02d'", value < 0.0 && (deg || min) ? "-" : "", deg, min);
  return buf;
}

std::optional<PackedField> read_orb_field(std::string_view text) {
  TextScan scan(text);
  int whole = 0;
  bool negative = false;
  double minutes = 0.0;
  char sep = 0;
  if (!scan.read_int(whole, &negative)) return std::nullopt;
  // Nothing after the separator means no minutes; anything else must be a number.
  if (scan.read_char(sep) && !scan.read_double(minutes)) {
    if (!trim(text.substr(scan.pos())).empty()) return std::nullopt;
    minutes = 0.0;
  }
  // The negated form also rejects NaN. For example, "2,30" reads as 2.30 and shows as 2°30'.
  if (!(minutes >= 0.0 && minutes < 60.0)) return std::nullopt;
  double v = std::abs(whole) + minutes / 100.0;
  if (negative) v = -v;
  return PackedField{v, orb_field_text(v)};
}

bool date_field_accepts(char c) {
  return is_digit(c) || c == ' ' || c == ',' || c == '.' || c == '-';
}

bool int_field_accepts(char c) {
  return is_digit(c);
}

bool time_field_accepts(char c) {
  return is_digit(c) || c == ' ' || c == ',' || c == '.' || c == ':';
}

bool long_lat_field_accepts(char c) {
  return is_digit(c) || c == ' ' || c == ',' || c == '.' || c == ':' || c == '-' || c == 'n' ||
         c == 's' || c == 'e' || c == 'o' || c == 'w';
}

// Keeps the accepted characters in their order and drops the rest; the caller passes the field's
// predicate, such as time_field_accepts.
std::string filter_typed(std::string_view text, bool (*accepts)(char)) {
  std::string out;
  for (char c : text)
    if (accepts(c)) out.push_back(c);
  return out;
}

}  // namespace astro
