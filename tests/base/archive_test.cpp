/*
 * Checks base::Archive, which writes values into a byte buffer when default-constructed and reads
 * them back when built from bytes, through the same io and string calls. Scalars keep their width
 * in little-endian order, and strings carry a length prefix whose form grows with the length. Text
 * goes out in code page 1252 when it fits and otherwise in a 16-bit form. Truncated or
 * inconsistent input must raise an ArchiveError, whose cause is checked.
 */
#include "base/archive.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace base {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Serialises one string and returns the buffer the archive hands over.
Bytes stored_string(const std::string& s) {
  Archive ar;
  ar.write_string(s);
  return ar.take_bytes();
}

// Reads one string back and requires that nothing is left over, so a prefix that claims too few
// bytes fails as well.
std::string loaded_string(const Bytes& bytes) {
  Archive ar(bytes);
  std::string s = ar.read_string();
  EXPECT_TRUE(ar.at_end());
  return s;
}

// Returns the cause of the ArchiveError that reading throws; a read that throws nothing is
// recorded as a test failure.
ArchiveError::Cause cause_of_reading(const Bytes& bytes) {
  try {
    loaded_string(bytes);
  } catch (const ArchiveError& e) {
    return e.cause();
  }
  ADD_FAILURE() << "no archive error";
  return ArchiveError::Cause::bad_format;
}

TEST(Archive, ScalarsLittleEndianInTheirWidth) {
  std::int8_t i8 = -2;
  std::uint16_t u16 = 0x0102;
  std::int16_t i16 = -1;
  std::uint32_t u32 = 0x01020304;
  std::uint64_t u64 = 0x0102030405060708;
  double d = 1.0;
  Archive out;
  out.io(i8, u16, i16, u32, u64, d);
  // 25 bytes: 0xFE for -2, FF FF for -1 in two bytes, each integer lowest byte first, and 1.0 as
  // the IEEE double 0x3FF0000000000000, also lowest byte first.
  const Bytes expected = {0xFE, 0x02, 0x01, 0xFF, 0xFF, 0x04, 0x03, 0x02, 0x01,
                          0x08, 0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0x01, 0,
                          0,    0,    0,    0,    0,    0xF0, 0x3F};
  EXPECT_EQ(out.bytes(), expected);

  Archive in(out.bytes());
  std::int8_t i8b = 0;
  std::uint16_t u16b = 0;
  std::int16_t i16b = 0;
  std::uint32_t u32b = 0;
  std::uint64_t u64b = 0;
  double db = 0;
  in.io(i8b, u16b, i16b, u32b, u64b, db);
  EXPECT_EQ(i8b, i8);
  EXPECT_EQ(u16b, u16);
  EXPECT_EQ(i16b, i16);
  EXPECT_EQ(u32b, u32);
  EXPECT_EQ(u64b, u64);
  EXPECT_EQ(db, d);
  EXPECT_TRUE(in.at_end());
}

// Below 255 the length is one byte; 0xFF escapes to a 16-bit length up to 0xFFFD, e.g. 300 =
// 0x012C as FF 2C 01; from 0xFFFE on, the 16-bit field is FF FF and a 32-bit length follows, since
// FF FF is the next escape and FF FE marks the 16-bit text form.
TEST(ArchiveString, LengthPrefixForms) {
  struct Case {
    std::size_t length;
    Bytes prefix;
  } cases[] = {
      {0, {0x00}},
      {254, {0xFE}},
      {255, {0xFF, 0xFF, 0x00}},
      {300, {0xFF, 0x2C, 0x01}},
      {0xFFFD, {0xFF, 0xFD, 0xFF}},
      {0xFFFE, {0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00}},
      {0x10000, {0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x01, 0x00}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    const std::string s(c.length, 'x');
    const Bytes bytes = stored_string(s);
    ASSERT_EQ(bytes.size(), c.prefix.size() + c.length);
    // The cast turns the prefix size into a signed iterator offset.
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + static_cast<long>(c.prefix.size())), c.prefix);
    EXPECT_EQ(loaded_string(bytes), s);
  }
}

TEST(ArchiveString, SixtyFourBitLengthIsRead) {
  // After FF, FF FF and FF FF FF FF comes a 64-bit length of 3, then the three characters.
  const Bytes bytes = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 3,   0,
                       0,    0,    0,    0,    0,    0,    'a',  'b', 'c'};
  EXPECT_EQ(loaded_string(bytes), "abc");
}

TEST(ArchiveString, SingleByteTextIsCodePage1252) {
  const Bytes bytes = stored_string("Jürgen €");
  // ü and € fit code page 1252 as 0xFC and 0x80, so the 11 UTF-8 bytes of the name become 8 bytes
  // after a one-byte prefix.
  EXPECT_EQ(bytes, (Bytes{8, 'J', 0xFC, 'r', 'g', 'e', 'n', ' ', 0x80}));
  EXPECT_EQ(loaded_string(bytes), "Jürgen €");
}

TEST(ArchiveString, SixteenBitFormIsRead) {
  // 0xFF 0xFFFE, then the character count in the usual forms, then UTF-16LE.
  EXPECT_EQ(loaded_string({0xFF, 0xFE, 0xFF, 3, 'O', 0, 0xDF, 0, 0x20, 0x01}), "OßĠ");
  Bytes long_form = {0xFF, 0xFE, 0xFF, 0xFF, 0x2C, 0x01};
  // 300 units are counted with the FF 2C 01 form; each is U+20AC, three bytes in UTF-8.
  for (int i = 0; i < 300; ++i) long_form.insert(long_form.end(), {0xAC, 0x20});
  std::string euros;
  for (int i = 0; i < 300; ++i) euros += "€";
  EXPECT_EQ(loaded_string(long_form), euros);
  // A surrogate pair counts as two units and reads as one character.
  EXPECT_EQ(loaded_string({0xFF, 0xFE, 0xFF, 2, 0x34, 0xD8, 0x1E, 0xDD}), "𝄞");
}

TEST(ArchiveString, TextOutsideCodePage1252KeptWhole) {
  // Any character outside code page 1252 puts the whole string into the 16-bit form, which begins
  // with FF FE FF.
  for (const std::string name : {"Antonín Dvořák", "Łódź", "毛泽东", "Ελλάδα 𝄞"}) {
    SCOPED_TRACE(name);
    const Bytes bytes = stored_string(name);
    ASSERT_GE(bytes.size(), 3u);
    EXPECT_EQ(bytes[0], 0xFF);
    EXPECT_EQ(bytes[1], 0xFE);
    EXPECT_EQ(bytes[2], 0xFF);
    EXPECT_EQ(loaded_string(bytes), name);
  }
}

TEST(ArchiveString, DamagedPrefixesAndLengths) {
  // Each case ends early: no prefix, a cut 16-bit or 32-bit length, fewer bytes than announced, or
  // a 16-bit text body shorter than its count.
  const Bytes cases[] = {
      {},
      {0xFF},
      {0xFF, 0x2C},
      {0x05, 'a', 'b'},
      {0xFF, 0x2C, 0x01, 'a'},
      {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
      // A length near 2^64 must fail before anything is allocated.
      {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
      {0xFF, 0xFE, 0xFF},
      {0xFF, 0xFE, 0xFF, 2, 'a', 0, 'b'},
      {0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
       0xFF, 0xFF, 0xFF, 0x7F},
  };
  for (const Bytes& bytes : cases) {
    SCOPED_TRACE(testing::PrintToString(bytes));
    // Every one must report end of file, not bad format.
    EXPECT_EQ(cause_of_reading(bytes), ArchiveError::Cause::end_of_file);
  }
}

TEST(Archive, ReadingPastTheEndThrows) {
  // The 16-bit read takes bytes 1 and 2 as 0x0201; the 8-byte double then finds a single byte left
  // and throws.
  const Bytes three = {1, 2, 3};
  Archive ar(three);
  std::uint16_t w = 0;
  ar.io(w);
  EXPECT_EQ(w, 0x0201);
  double d = 0;
  EXPECT_THROW(ar.io(d), ArchiveError);
}

}  // namespace
}  // namespace base
