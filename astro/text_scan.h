// A small reader with the conversion rules of the C scanf family ("%d", "%2d", "%c", "%lf"),
// for the fixed input forms of dates, times and coordinates. Unlike scanf it never depends on
// the locale, never overflows (numbers saturate far outside every valid range) and never
// reads past the text.
#pragma once

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <string>
#include <string_view>

namespace astro {

class TextScan {
 public:
  explicit TextScan(std::string_view text) : s_(text) {}

  // "%d" ("%u" reads the same way), optionally limited to `width` characters after the
  // leading white space. `negative` tells whether a minus sign was read, so that "-0" keeps
  // its sign.
  bool read_int(int& value, bool* negative = nullptr, std::size_t width = 0) {
    skip_space();
    std::size_t limit = width == 0 ? s_.size() : std::min(s_.size(), pos_ + width);
    std::size_t p = pos_;
    bool neg = false;
    if (p < limit && (s_[p] == '+' || s_[p] == '-')) {
      neg = s_[p] == '-';
      ++p;
    }
    std::size_t digits_start = p;
    long long v = 0;
    while (p < limit && is_digit(s_[p])) {
      if (v < kSaturation) v = v * 10 + (s_[p] - '0');
      ++p;
    }
    if (p == digits_start) return false;
    pos_ = p;
    if (v > kSaturation) v = kSaturation;
    value = static_cast<int>(neg ? -v : v);
    if (negative) *negative = neg;
    return true;
  }

  // "%c": any one character, white space included.
  bool read_char(char& c) {
    if (pos_ >= s_.size()) return false;
    c = s_[pos_++];
    return true;
  }

  // "%lf" for plain decimal numbers (sign, digits, point, exponent). Non-finite or
  // overflowing numbers fail.
  bool read_double(double& value) {
    skip_space();
    std::size_t p = pos_;
    bool neg = false;
    if (p < s_.size() && (s_[p] == '+' || s_[p] == '-')) {
      neg = s_[p] == '-';
      ++p;
    }
    const std::size_t num_start = p;
    std::size_t digits = 0;
    while (p < s_.size() && is_digit(s_[p])) ++p, ++digits;
    if (p < s_.size() && s_[p] == '.') {
      ++p;
      while (p < s_.size() && is_digit(s_[p])) ++p, ++digits;
    }
    if (digits == 0) return false;
    if (p < s_.size() && (s_[p] == 'e' || s_[p] == 'E')) {
      std::size_t q = p + 1;
      if (q < s_.size() && (s_[q] == '+' || s_[q] == '-')) ++q;
      if (q < s_.size() && is_digit(s_[q])) {
        while (q < s_.size() && is_digit(s_[q])) ++q;
        p = q;
      }
    }
    double v = 0;
    auto res = std::from_chars(s_.data() + num_start, s_.data() + p, v);
    if (res.ec != std::errc() || !std::isfinite(v)) return false;
    pos_ = p;
    value = neg ? -v : v;
    return true;
  }

  bool at_end() const { return pos_ >= s_.size(); }
  std::size_t pos() const { return pos_; }
  char peek() const { return pos_ < s_.size() ? s_[pos_] : '\0'; }

  static bool is_digit(char c) { return c >= '0' && c <= '9'; }
  static bool is_space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
  }

 private:
  static constexpr long long kSaturation = 1000000000LL;

  void skip_space() {
    while (pos_ < s_.size() && is_space(s_[pos_])) ++pos_;
  }

  std::string_view s_;
  std::size_t pos_ = 0;
};

// What may follow the year of a date text: blanks, at most one other character, and the
// calendar marker "j" at the end.
inline bool date_tail_ok(std::string_view rest) {
  auto trim = [](std::string_view v) {
    while (!v.empty() && TextScan::is_space(v.front())) v.remove_prefix(1);
    while (!v.empty() && TextScan::is_space(v.back())) v.remove_suffix(1);
    return v;
  };
  rest = trim(rest);
  if (!rest.empty() && rest.back() == 'j') rest = trim(rest.substr(0, rest.size() - 1));
  return rest.empty() || (rest.size() == 1 && rest[0] != 'j');
}

}  // namespace astro
