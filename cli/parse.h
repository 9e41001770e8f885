// Strict reading of the numbers on tarvic-cli's command line: the whole text must be the
// number, within its range; blanks, trailing characters, NaN and infinity are refused.
#pragma once

#include <charconv>
#include <cmath>
#include <optional>
#include <string_view>
#include <system_error>
#include <utility>

#include "chart/typed_chart.h"

namespace cli {

namespace parse_detail {

// A leading '+' is accepted before a digit or a point, as users type it.
inline std::string_view without_plus(std::string_view text) {
  if (text.size() >= 2 && text[0] == '+' && (text[1] == '.' || (text[1] >= '0' && text[1] <= '9')))
    text.remove_prefix(1);
  return text;
}

}  // namespace parse_detail

// A decimal number (fixed or with exponent) in [lo, hi].
inline std::optional<double> parse_number(std::string_view text, double lo, double hi) {
  text = parse_detail::without_plus(text);
  if (text.empty()) return std::nullopt;
  double v = 0.0;
  const auto [end, ec] =
      std::from_chars(text.data(), text.data() + text.size(), v, std::chars_format::general);
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v) || v < lo ||
      v > hi)
    return std::nullopt;
  return v;
}

// A whole decimal number in [lo, hi].
inline std::optional<long long> parse_whole(std::string_view text, long long lo, long long hi) {
  text = parse_detail::without_plus(text);
  if (text.empty()) return std::nullopt;
  long long v = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v, 10);
  if (ec != std::errc() || end != text.data() + text.size() || v < lo || v > hi)
    return std::nullopt;
  return v;
}

// "BxH": two whole numbers, each in [lo, hi].
inline std::optional<std::pair<int, int>> parse_size(std::string_view text, int lo, int hi) {
  const auto x = text.find('x');
  if (x == std::string_view::npos) return std::nullopt;
  const auto w = parse_whole(text.substr(0, x), lo, hi);
  const auto h = parse_whole(text.substr(x + 1), lo, hi);
  if (!w || !h) return std::nullopt;
  return std::pair{static_cast<int>(*w), static_cast<int>(*h)};
}

// Calendar date "TT.MM.JJJJ" with a four-digit year; the day must exist in its month
// (Gregorian leap years).
struct DayMonthYear {
  int day = 0, month = 0, year = 0;
};
inline std::optional<DayMonthYear> parse_day_month_year(std::string_view text) {
  if (text.size() != 10 || text[2] != '.' || text[5] != '.') return std::nullopt;
  const auto d = parse_whole(text.substr(0, 2), 1, 31);
  const auto m = parse_whole(text.substr(3, 2), 1, 12);
  const auto y = parse_whole(text.substr(6, 4), 1, 9999);
  if (!d || !m || !y || text[6] == '+' || text[0] == '+' || text[3] == '+') return std::nullopt;
  static constexpr int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (*y % 4 == 0 && *y % 100 != 0) || *y % 400 == 0;
  if (*d > kDays[*m - 1] || (*m == 2 && *d == 29 && !leap)) return std::nullopt;
  return DayMonthYear{static_cast<int>(*d), static_cast<int>(*m), static_cast<int>(*y)};
}

// Clock time "HH.MM" or "HH:MM" (or whole hours), 00:00 to 23:59, as h.mm.
inline std::optional<double> parse_clock_time(std::string_view text) {
  const auto sep = text.find_first_of(".:");
  const std::string_view hours = text.substr(0, sep);
  const std::string_view minutes = sep == std::string_view::npos ? "0" : text.substr(sep + 1);
  if (hours.empty() || hours.size() > 2 || minutes.empty() || minutes.size() > 2 ||
      hours[0] == '+' || minutes[0] == '+')
    return std::nullopt;
  const auto h = parse_whole(hours, 0, 23);
  const auto m = parse_whole(minutes, 0, 59);
  if (!h || !m) return std::nullopt;
  return static_cast<double>(*h) + static_cast<double>(*m) / 100.0;
}

// The shapes of the typed fields, shared with every reader of typed input.
using chart::is_angle_field;
using chart::is_time_field;

}  // namespace cli
