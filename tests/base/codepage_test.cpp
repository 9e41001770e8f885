/*
 * Checks the conversions between UTF-8 and code pages 1252 and 850 against the C library's iconv
 * for every byte value, and that each byte converts back to itself. Spot checks follow for German
 * text, text a code page cannot hold, the lossy variants, and UTF-8 to UTF-16 conversion, where
 * malformed input becomes U+FFFD.
 */
#include "base/codepage.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <optional>
#include <string>

namespace base {
namespace {

// The C library's converter as an independent table; nullopt where it has no character.
std::optional<std::string> iconv_to_utf8(const char* code_page, unsigned char byte) {
  // A new converter per call; a code page the C library does not know gives nullopt, so nothing is
  // compared for it.
  iconv_t cd = iconv_open("UTF-8", code_page);
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  char in[1] = {static_cast<char>(byte)};
  char out[8] = {};
  char* pin = in;
  char* pout = out;
  std::size_t in_left = 1;
  std::size_t out_left = sizeof out;
  // The buffer holds any single character's UTF-8 form; a failure means the byte has no character
  // in that code page.
  const std::size_t rc = iconv(cd, &pin, &in_left, &pout, &out_left);
  iconv_close(cd);
  if (rc == static_cast<std::size_t>(-1)) return std::nullopt;
  // The result is what iconv wrote, measured by how far pout moved.
  return std::string(out, static_cast<std::size_t>(pout - out));
}

// A code page under test: its iconv name and the two conversion functions; encode gives nullopt
// for text the page cannot hold.
struct CodePage {
  const char* iconv_name;
  std::string (*decode)(std::string_view);
  std::optional<std::string> (*encode)(std::string_view);
};

class EveryByte : public testing::TestWithParam<CodePage> {};

// Every byte must convert back to itself, even one iconv rejects, so decode has to give undefined
// bytes some UTF-8 form that encode accepts.
TEST_P(EveryByte, AgreesWithTheCLibraryAndConvertsBack) {
  const CodePage cp = GetParam();
  int compared = 0;
  for (int b = 0; b < 256; ++b) {
    SCOPED_TRACE(b);
    const std::string byte(1, static_cast<char>(b));
    const std::string utf8 = cp.decode(byte);
    if (auto expected = iconv_to_utf8(cp.iconv_name, static_cast<unsigned char>(b))) {
      EXPECT_EQ(utf8, *expected);
      ++compared;
    }
    EXPECT_EQ(cp.encode(utf8), byte);
  }
  EXPECT_GE(compared, 251);  // 1252 leaves five bytes undefined
}

INSTANTIATE_TEST_SUITE_P(CodePages, EveryByte,
                         testing::Values(CodePage{"CP1252", cp1252_to_utf8, utf8_to_cp1252},
                                         CodePage{"CP850", cp850_to_utf8, utf8_to_cp850}));

TEST(CodePage1252, GermanTextBothWays) {
  const std::string utf8 = "Müller, Straße, Österreich, €";
  const std::string bytes =
      "M\xFCller, Stra\xDF"
      "e, \xD6sterreich, \x80";
  EXPECT_EQ(utf8_to_cp1252(utf8), bytes);
  EXPECT_EQ(cp1252_to_utf8(bytes), utf8);
}

TEST(CodePage1252, TextItCannotHold) {
  // Letters outside the page, a lone lead byte, the byte 0xFF and an encoded surrogate must all
  // make the strict conversion fail.
  for (const char* text : {"Dvořák", "Łódź", "北京", "\xC3",
                           "a\xFF"
                           "b",
                           "\xED\xA0\x80"}) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(utf8_to_cp1252(text).has_value());
  }
  // The lossy form puts '?' by default for each character it cannot hold: ř becomes '?' while á
  // maps to 0xE1.
  EXPECT_EQ(utf8_to_cp1252_lossy("Dvořák"), "Dvo?\xE1k");
  // A genuine U+FFFD is a character like any other, just not one of the code page.
  EXPECT_EQ(utf8_to_cp1252_lossy("\xEF\xBF\xBD", '#'), "#");
}

TEST(CodePage850, AtlasUmlauts) {
  EXPECT_EQ(cp850_to_utf8("M\x81nchen, K\x94ln, \x8E"), "München, Köln, Ä");
  // € has no place in code page 850 and becomes '?', while ü maps to 0x81.
  EXPECT_EQ(utf8_to_cp850_lossy("Zürich €"), "Z\x81rich ?");
}

TEST(Utf16, SurrogatePairsAndStrayHalves) {
  const std::string text = "Ä€𝄞北";
  const std::u16string wide = utf8_to_utf16(text);
  EXPECT_EQ(wide, (std::u16string{0x00C4, 0x20AC, 0xD834, 0xDD1E, 0x5317}));
  EXPECT_EQ(utf16_to_utf8(wide), text);
  // Each unpaired surrogate half becomes U+FFFD and the letters around it survive.
  EXPECT_EQ(utf16_to_utf8(std::u16string{u'a', 0xD834, u'b', 0xDD1E}), "a\uFFFDb\uFFFD");
}

TEST(Utf8, MalformedSequencesBecomeReplacementCharacters) {
  struct Case {
    std::string in;
    std::u16string out;
  } cases[] = {
      {"\xC0\xAF", {0xFFFD, 0xFFFD}},                          // overlong
      {"\xE2\x82", {0xFFFD, 0xFFFD}},                          // cut short at the end
      {"\xF4\x90\x80\x80", {0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD}},  // beyond U+10FFFF
      {"\xED\xB0\x80x", {0xFFFD, 0xFFFD, 0xFFFD, u'x'}},       // encoded surrogate
  };
  // Each offending byte is replaced on its own, so the count of U+FFFD equals the bytes of the bad
  // sequence.
  for (const Case& c : cases) EXPECT_EQ(utf8_to_utf16(c.in), c.out);
}

}  // namespace
}  // namespace base
