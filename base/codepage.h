// Conversions between the program's UTF-8 strings and the single-byte code pages of its files
// (1252 for its own files and the database, 850 for the atlas), and UTF-16.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace base {

inline constexpr char32_t kReplacementChar = 0xFFFD;

// Next code point of a UTF-8 text from position pos, which moves past it. A malformed or
// overlong sequence, a surrogate or a value beyond U+10FFFF yields U+FFFD and consumes one byte.
char32_t next_code_point(std::string_view utf8, std::size_t& pos);
void append_utf8(std::string& out, char32_t cp);

// Code page 1252. The five byte values the code page leaves undefined (0x81, 0x8D, 0x8F, 0x90,
// 0x9D) stand for the control characters of the same number, so every byte string converts and
// converts back unchanged.
std::string cp1252_to_utf8(std::string_view bytes);
// nullopt when a character has no code page 1252 byte (or the text is not valid UTF-8).
std::optional<std::string> utf8_to_cp1252(std::string_view utf8);
// Characters without a byte become the replacement byte.
std::string utf8_to_cp1252_lossy(std::string_view utf8, char replacement = '?');

// Code page 850 (the DOS code page of the atlas files).
std::string cp850_to_utf8(std::string_view bytes);
std::optional<std::string> utf8_to_cp850(std::string_view utf8);
std::string utf8_to_cp850_lossy(std::string_view utf8, char replacement = '?');

// UTF-16; an unpaired surrogate becomes U+FFFD.
std::string utf16_to_utf8(std::u16string_view text);
std::u16string utf8_to_utf16(std::string_view utf8);

}  // namespace base
