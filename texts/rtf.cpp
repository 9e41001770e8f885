/*
 * Turns UTF-8 text into RTF body text and fills printf-like phrase formats whose only conversion
 * is %s. rtf_text escapes RTF's special characters and maps each non-ASCII character to a code
 * page 1252 byte escape or, failing that, to Unicode escapes. format_phrase fills in its arguments
 * in order, padding and cutting by UTF-8 characters rather than bytes. format_phrase_zahl turns
 * the first integer conversion into %s and passes the number as text.
 */
#include "texts/rtf.h"

#include <cstdint>
#include <cstdio>

#include "base/codepage.h"
#include "texts/module_datei.h"

namespace texts {

std::string rtf_text(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size() + utf8.size() / 8);
  for (std::size_t pos = 0; pos < utf8.size();) {
    const char32_t cp = base::next_code_point(utf8, pos);
    if (cp == '\\' || cp == '{' || cp == '}') {
      out += '\\';
      out += static_cast<char>(cp);
    } else if (cp == '\t') {
      out += "\\tab ";
    } else if (cp < 0x20 || cp == 0x7F) {
      continue;
    } else if (cp < 0x80) {
      out += static_cast<char>(cp);
    } else {
      std::string one;
      base::append_utf8(one, cp);
      const auto single = base::utf8_to_cp1252(one);
      char buf[16];
      // A character found in code page 1252 becomes \'xx: é maps to 0xE9 and is written as \'e9.
      if (single && single->size() == 1 && static_cast<unsigned char>((*single)[0]) >= 0x80) {
        std::snprintf(buf, sizeof buf, "\\'%02x", static_cast<unsigned char>((*single)[0]));
        out += buf;
      } else {
        // RTF writes UTF-16 units as signed 16-bit numbers; "?" is the fallback character.
        for (char16_t unit : base::utf8_to_utf16(one)) {
          std::snprintf(buf, sizeof buf, "\\u%d?",
                        static_cast<int>(static_cast<std::int16_t>(unit)));
          out += buf;
        }
      }
    }
  }
  return out;
}

namespace {

// Counts UTF-8 characters by skipping continuation bytes of the form 10xxxxxx.
std::size_t char_count(std::string_view s) {
  std::size_t n = 0;
  for (unsigned char c : s) n += (c & 0xC0) != 0x80 ? 1 : 0;
  return n;
}

}  // namespace

std::string format_phrase(std::string_view format, std::span<const std::string> args) {
  std::string out;
  std::size_t next = 0;
  for (std::size_t i = 0; i < format.size();) {
    if (format[i] != '%') {
      out += format[i++];
      continue;
    }
    if (i + 1 < format.size() && format[i + 1] == '%') {
      out += '%';
      i += 2;
      continue;
    }
    // %[-][width][.precision]s
    std::size_t j = i + 1;
    bool left = false;
    if (j < format.size() && format[j] == '-') {
      left = true;
      ++j;
    }
    auto number = [&](std::size_t& k) {
      std::size_t v = 0, digits = 0;
      // Width and precision take at most four digits each.
      while (k < format.size() && format[k] >= '0' && format[k] <= '9' && digits < 4) {
        v = v * 10 + static_cast<std::size_t>(format[k] - '0');
        ++k;
        ++digits;
      }
      return v;
    };
    const std::size_t width = number(j);
    bool has_precision = false;
    std::size_t precision = 0;
    if (j < format.size() && format[j] == '.') {
      ++j;
      has_precision = true;
      precision = number(j);
    }
    // When the conversion is not 's' or no arguments are left, only the '%' is copied, and the
    // rest of the spec is then read as plain text. Example: '%-5s|' with 'ab' gives 'ab   |'.
    if (j < format.size() && format[j] == 's' && next < args.size()) {
      std::string value = has_precision ? utf8_cut(args[next], precision) : args[next];
      ++next;
      const std::size_t n = char_count(value);
      const std::string pad = n < width ? std::string(width - n, ' ') : std::string();
      out += left ? value + pad : pad + value;
      i = j + 1;
      continue;
    }
    out += '%';
    ++i;
  }
  return out;
}

std::string format_phrase_zahl(std::string_view format, int number) {
  // The first conversion becomes "%s" (keeping flags and width); format_phrase does the rest.
  std::string f(format);
  for (std::size_t i = 0; i + 1 < f.size(); ++i) {
    if (f[i] != '%') continue;
    if (f[i + 1] == '%') {
      ++i;
      continue;
    }
    std::size_t j = i + 1;
    while (j < f.size() && (f[j] == '-' || (f[j] >= '0' && f[j] <= '9'))) ++j;
    // Only '-' flags and digits are skipped before the letter. The scan stops after the first
    // conversion, whether or not it was changed. Example: '%3d Grad' with 7 becomes '%3s' and
    // gives '  7 Grad'.
    if (j < f.size() && (f[j] == 'u' || f[j] == 'd' || f[j] == 'i')) f[j] = 's';
    break;
  }
  const std::string args[] = {std::to_string(number)};
  return format_phrase(f, args);
}

}  // namespace texts
