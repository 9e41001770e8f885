/*
 * Converts text between UTF-8, UTF-16 and two single-byte code pages, with UTF-8 as the hub. Each
 * single-byte table gives the character for bytes 0x80..0xFF: decoding looks a byte up, and
 * encoding searches the table for a code point. next_code_point is the one UTF-8 reader, used by
 * both encoders and by utf8_to_utf16, and append_utf8 is the one writer, used by both decoders and
 * by utf16_to_utf8. Malformed input never throws: the reader turns it into U+FFFD one byte at a
 * time, which the strict encoders reject and the lossy ones replace.
 */
#include "base/codepage.h"

#include <array>
#include <cstdint>

namespace base {
namespace {

using HighHalf = std::array<char16_t, 128>;

// Bytes 0x80..0xFF.
constexpr HighHalf kCp1252 = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039,
    0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178, 0x00A0, 0x00A1, 0x00A2, 0x00A3,
    0x00A4, 0x00A5, 0x00A6, 0x00A7, 0x00A8, 0x00A9, 0x00AA, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x00AF,
    0x00B0, 0x00B1, 0x00B2, 0x00B3, 0x00B4, 0x00B5, 0x00B6, 0x00B7, 0x00B8, 0x00B9, 0x00BA, 0x00BB,
    0x00BC, 0x00BD, 0x00BE, 0x00BF, 0x00C0, 0x00C1, 0x00C2, 0x00C3, 0x00C4, 0x00C5, 0x00C6, 0x00C7,
    0x00C8, 0x00C9, 0x00CA, 0x00CB, 0x00CC, 0x00CD, 0x00CE, 0x00CF, 0x00D0, 0x00D1, 0x00D2, 0x00D3,
    0x00D4, 0x00D5, 0x00D6, 0x00D7, 0x00D8, 0x00D9, 0x00DA, 0x00DB, 0x00DC, 0x00DD, 0x00DE, 0x00DF,
    0x00E0, 0x00E1, 0x00E2, 0x00E3, 0x00E4, 0x00E5, 0x00E6, 0x00E7, 0x00E8, 0x00E9, 0x00EA, 0x00EB,
    0x00EC, 0x00ED, 0x00EE, 0x00EF, 0x00F0, 0x00F1, 0x00F2, 0x00F3, 0x00F4, 0x00F5, 0x00F6, 0x00F7,
    0x00F8, 0x00F9, 0x00FA, 0x00FB, 0x00FC, 0x00FD, 0x00FE, 0x00FF,
};

// Same layout as kCp1252: entry i is the character of byte 0x80 + i, and bytes below 0x80 are
// ASCII and are never looked up.
constexpr HighHalf kCp850 = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF,
    0x00EE, 0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00F8, 0x00A3, 0x00D8, 0x00D7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA,
    0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x00AE, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x00C1, 0x00C2, 0x00C0, 0x00A9, 0x2563, 0x2551, 0x2557,
    0x255D, 0x00A2, 0x00A5, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x00E3, 0x00C3,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x00A4, 0x00F0, 0x00D0, 0x00CA, 0x00CB,
    0x00C8, 0x0131, 0x00CD, 0x00CE, 0x00CF, 0x2518, 0x250C, 0x2588, 0x2584, 0x00A6, 0x00CC, 0x2580,
    0x00D3, 0x00DF, 0x00D4, 0x00D2, 0x00F5, 0x00D5, 0x00B5, 0x00FE, 0x00DE, 0x00DA, 0x00DB, 0x00D9,
    0x00FD, 0x00DD, 0x00AF, 0x00B4, 0x00AD, 0x00B1, 0x2017, 0x00BE, 0x00B6, 0x00A7, 0x00F7, 0x00B8,
    0x00B0, 0x00A8, 0x00B7, 0x00B9, 0x00B3, 0x00B2, 0x25A0, 0x00A0,
};

// Never fails: bytes below 0x80 are copied and every other byte has a table entry, so any byte
// string decodes. The reserve is only a lower bound, since a high byte grows to more than one
// UTF-8 byte.
std::string decode_single_byte(std::string_view bytes, const HighHalf& table) {
  std::string out;
  out.reserve(bytes.size());
  for (char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x80) {
      out.push_back(c);
    } else {
      append_utf8(out, table[b - 0x80u]);
    }
  }
  return out;
}

// Byte of a code point, or -1.
int encode_byte(char32_t cp, const HighHalf& table) {
  // ASCII maps to itself; any other code point is found by a linear search of the 128 entries, the
  // first match giving byte 0x80 + index.
  if (cp < 0x80) return static_cast<int>(cp);
  for (std::size_t i = 0; i < table.size(); ++i) {
    if (table[i] == cp) return static_cast<int>(0x80 + i);
  }
  return -1;
}

std::optional<std::string> encode_single_byte(std::string_view utf8, const HighHalf& table,
                                              std::optional<char> replacement) {
  std::string out;
  out.reserve(utf8.size());
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    const std::size_t start = pos;
    // Each step consumes at least one byte, so the loop ends. A malformed byte yields U+FFFD and
    // advances by one, so each bad byte costs one replacement byte. Example: a lone trailing 0xC3
    // gives one '?' in the lossy form and nullopt in the strict one.
    const char32_t cp = next_code_point(utf8, pos);
    int b = encode_byte(cp, table);
    // U+FFFD decoded from bad bytes is no character of the text either.
    const bool genuine = cp != kReplacementChar || utf8.substr(start, 3) == "\xEF\xBF\xBD";
    if (b < 0 || !genuine) {
      if (!replacement) return std::nullopt;
      // The replacement goes through unsigned char so that a byte above 0x7F stays in 0..255
      // instead of turning negative.
      b = static_cast<unsigned char>(*replacement);
    }
    out.push_back(static_cast<char>(b));
  }
  return out;
}

bool is_surrogate(char32_t cp) {
  return cp >= 0xD800 && cp <= 0xDFFF;
}

}  // namespace

char32_t next_code_point(std::string_view s, std::size_t& pos) {
  // Precondition: pos < s.size(), because s[pos] is read unchecked; every caller loops while pos
  // is below the size.
  const auto b0 = static_cast<unsigned char>(s[pos]);
  if (b0 < 0x80) {
    ++pos;
    return b0;
  }
  int extra = 0;
  char32_t cp = 0;
  char32_t min = 0;
  // The lead byte fixes the sequence length and the smallest value that length may encode.
  // Example: C3 A9 gives extra 1 and cp 0x03, then (0x03 << 6) | 0x29 = 0xE9, which is at least
  // 0x80, so pos advances by two.
  if ((b0 & 0xE0) == 0xC0) {
    extra = 1;
    cp = b0 & 0x1Fu;
    min = 0x80;
  } else if ((b0 & 0xF0) == 0xE0) {
    extra = 2;
    cp = b0 & 0x0Fu;
    min = 0x800;
  } else if ((b0 & 0xF8) == 0xF0) {
    extra = 3;
    cp = b0 & 0x07u;
    min = 0x10000;
  } else {
    ++pos;
    return kReplacementChar;
  }
  // All extra continuation bytes must lie before the end, that is pos + extra at most size - 1;
  // otherwise the sequence is truncated.
  if (pos + static_cast<std::size_t>(extra) >= s.size()) {
    ++pos;
    return kReplacementChar;
  }
  for (int i = 1; i <= extra; ++i) {
    const auto b = static_cast<unsigned char>(s[pos + static_cast<std::size_t>(i)]);
    if ((b & 0xC0) != 0x80) {
      ++pos;
      return kReplacementChar;
    }
    cp = (cp << 6) | (b & 0x3Fu);
  }
  // Example of an overlong form: C0 80 decodes to 0, which is below 0x80, so it yields U+FFFD with
  // pos moved one byte. The remaining 0x80 then fails the lead-byte tests and yields a second
  // U+FFFD.
  if (cp < min || cp > 0x10FFFF || is_surrogate(cp)) {
    ++pos;
    return kReplacementChar;
  }
  pos += static_cast<std::size_t>(extra) + 1;
  return cp;
}

void append_utf8(std::string& out, char32_t cp) {
  // Values that cannot be encoded become U+FFFD here, so the output is always valid UTF-8.
  // Example: U+00E9 takes the two-byte branch: 0xC0 | (0xE9 >> 6) = 0xC3, then 0x80 | 0x29 = 0xA9.
  if (cp > 0x10FFFF || is_surrogate(cp)) cp = kReplacementChar;
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

std::string cp1252_to_utf8(std::string_view bytes) {
  return decode_single_byte(bytes, kCp1252);
}

std::optional<std::string> utf8_to_cp1252(std::string_view utf8) {
  return encode_single_byte(utf8, kCp1252, std::nullopt);
}

std::string utf8_to_cp1252_lossy(std::string_view utf8, char replacement) {
  // With a replacement given, encode_single_byte never returns nullopt, so the dereference always
  // finds a value.
  return *encode_single_byte(utf8, kCp1252, replacement);
}

std::string cp850_to_utf8(std::string_view bytes) {
  return decode_single_byte(bytes, kCp850);
}

std::optional<std::string> utf8_to_cp850(std::string_view utf8) {
  return encode_single_byte(utf8, kCp850, std::nullopt);
}

std::string utf8_to_cp850_lossy(std::string_view utf8, char replacement) {
  return *encode_single_byte(utf8, kCp850, replacement);
}

std::string utf16_to_utf8(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t cp = text[i];
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] <= 0xDFFF) {
      // Example: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, and both units are
      // consumed. A high surrogate without a following low one is passed on unchanged.
      cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00u);
      ++i;
    }
    append_utf8(out, cp);  // a lone surrogate becomes U+FFFD there
  }
  return out;
}

std::u16string utf8_to_utf16(std::string_view utf8) {
  std::u16string out;
  out.reserve(utf8.size());
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    const char32_t cp = next_code_point(utf8, pos);
    // Input the reader rejects is already U+FFFD, so no lone surrogate is written. Example:
    // 0x1F600 - 0x10000 = 0xF600 splits into 0xD800 + 0x3D and 0xDC00 + 0x200.
    if (cp >= 0x10000) {
      out.push_back(static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(cp));
    }
  }
  return out;
}

}  // namespace base
