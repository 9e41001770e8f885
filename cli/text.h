// Text from the command line and for the output: always UTF-8.
#pragma once

#include <string>
#include <string_view>

#include "base/codepage.h"

namespace cli {

// True when the bytes are well-formed UTF-8.
inline bool is_utf8(std::string_view s) {
  for (std::size_t pos = 0; pos < s.size();) {
    const std::size_t at = pos;
    if (base::next_code_point(s, pos) == base::kReplacementChar &&
        s.substr(at, 3) != "\xEF\xBF\xBD")
      return false;
  }
  return true;
}

// An argument typed in a single-byte terminal (Latin-1 / code page 1252) is converted; UTF-8
// stays as it is.
inline std::string argument_text(std::string_view s) {
  return is_utf8(s) ? std::string(s) : base::cp1252_to_utf8(s);
}

// Well-formed UTF-8 for the output: each byte that is not part of a character becomes U+FFFD.
inline std::string valid_utf8(std::string_view s) {
  if (is_utf8(s)) return std::string(s);
  std::string out;
  out.reserve(s.size() + 8);
  for (std::size_t pos = 0; pos < s.size();) base::append_utf8(out, base::next_code_point(s, pos));
  return out;
}

// `s` filled with blanks to `width` characters (not bytes), for the text tables.
inline std::string padded(std::string_view s, std::size_t width) {
  std::size_t chars = 0;
  for (unsigned char c : s) chars += (c & 0xC0) != 0x80 ? 1 : 0;
  std::string out(s);
  if (chars < width) out.append(width - chars, ' ');
  return out;
}

}  // namespace cli
