/*
 * Checks the LZHUF decoder against the generator's encoder and writer, against a byte-level model
 * of the sliding window, and, when the lha tool is installed, against that tool fed the same
 * stream in a level-0 archive. Packed streams start with a four-byte little-endian output length,
 * which several tests corrupt or cut short to exercise when the decoder stops. The Library fixture
 * loads the shared decompressor and drives its single C entry point on files in a per-test
 * temporary folder.
 */
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "atlasdecoder/lzhuf.h"
#include "datagen/atlas/lzhuf_encoder.h"
#include "tests/atlasdecoder/atlas_files.h"

namespace {

using bytes = std::vector<unsigned char>;
namespace fs = std::filesystem;

using fixture::temp_dir;

// Copies the characters as bytes, so a UTF-8 literal becomes its encoded bytes.
bytes text(const std::string& s) {
  return bytes(s.begin(), s.end());
}

// An independent decoder: lhasa's -lh1- method is LZHUF with the same window and tables.
// The stream (without our length field) goes into a level-0 LHA archive.
std::uint16_t crc16(const bytes& data) {
  // Reflected CRC-16 with polynomial 0xA001 and start value 0, the checksum a level-0 LHA header
  // carries for the original data; an empty input gives 0.
  std::uint16_t crc = 0;
  for (unsigned char b : data) {
    crc = static_cast<std::uint16_t>(crc ^ b);
    for (int k = 0; k < 8; ++k)
      crc = static_cast<std::uint16_t>((crc & 1) ? (crc >> 1) ^ 0xA001 : crc >> 1);
  }
  return crc;
}

// Appends v lowest byte first, e.g. 0x01020304 becomes 04 03 02 01, the byte order of the LHA
// header fields.
void put32(bytes& b, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<unsigned char>(v >> (8 * i)));
}

// Tests compare with lha only when this executable exists, so they still run without it.
bool have_lhasa() {
  return access("/usr/bin/lha", X_OK) == 0;
}

// Wraps a packed stream in a one-member level-0 LHA archive, extracts it with lha in a fresh
// temporary folder and returns the extracted file; a missing file reads as empty, so a failed
// extraction shows up as a mismatch.
bytes lhasa_decode(const bytes& packed, const bytes& original) {
  const std::string name = "data.bin";
  bytes h;
  h.push_back(0);  // header size, set below
  h.push_back(0);  // header checksum, set below
  for (char c : std::string("-lh1-")) h.push_back(static_cast<unsigned char>(c));
  // The compressed size leaves out the four-byte length field, which is also skipped when the
  // stream is appended below.
  put32(h, static_cast<std::uint32_t>(packed.size() - 4));
  put32(h, static_cast<std::uint32_t>(original.size()));
  put32(h, 0x5A210000u);  // 1 Jan 2025 00:00 as a DOS date
  h.push_back(0x20);
  h.push_back(0);  // level 0
  h.push_back(static_cast<unsigned char>(name.size()));
  for (char c : name) h.push_back(static_cast<unsigned char>(c));
  const std::uint16_t crc = crc16(original);
  h.push_back(static_cast<unsigned char>(crc));
  h.push_back(static_cast<unsigned char>(crc >> 8));
  // The header size counts everything after its own two bytes: 5 + 12 + 1 + 1 + 1 + 8 + 2 = 30
  // here.
  h[0] = static_cast<unsigned char>(h.size() - 2);
  unsigned sum = 0;
  // The checksum is the byte sum of those same 30 bytes, kept modulo 256 by the cast.
  for (std::size_t i = 2; i < h.size(); ++i) sum += h[i];
  h[1] = static_cast<unsigned char>(sum);
  h.insert(h.end(), packed.begin() + 4, packed.end());
  // A zero byte where the next header size would be ends the archive.
  h.push_back(0);
  temp_dir dir;
  fixture::write_bytes(dir.path() / "a.lzh", h);
  // xq extracts quietly and 2>&1 sends errors into the same pipe, so any text at all is treated as
  // a fault below.
  const std::string cmd = "cd '" + dir.path().string() + "' && /usr/bin/lha xq a.lzh 2>&1";
  FILE* p = popen(cmd.c_str(), "r");
  std::string log;
  char buf[256];
  while (p != nullptr && std::fgets(buf, sizeof buf, p) != nullptr) log += buf;
  if (p != nullptr) pclose(p);
  EXPECT_EQ(log, "") << "lhasa reports a fault";
  // The bytes are read before dir is destroyed and its folder removed.
  return fixture::read_bytes(dir.path() / name);
}

// What the window model says a symbol sequence produces (ring preset with spaces).
struct lzss_model {
  unsigned char ring[4096];
  // Writing starts 60 bytes before the end of the ring, and the 4036 positions before it hold
  // spaces, so early matches can copy spaces.
  unsigned r = 4096 - 60;
  bytes out;
  lzss_model() {
    for (int i = 0; i < 4096; ++i) ring[i] = i < 4036 ? ' ' : 0;
  }
  void put(unsigned char c) {
    out.push_back(c);
    ring[r] = c;
    r = (r + 1) & 4095;
  }
  void copy(int length, int distance) {
    // Distance 0 is the byte just written: the source starts distance + 1 positions behind r. For
    // the first match of the test below, r = 4036 and distance 100 give i = 3935, inside the
    // spaces.
    const unsigned i = (r - static_cast<unsigned>(distance) - 1) & 4095;
    // Bytes go one at a time through put, so when source and destination overlap each copied byte
    // is read again, which is how distance 0 repeats the last byte.
    for (int k = 0; k < length; ++k) put(ring[(i + static_cast<unsigned>(k)) & 4095]);
  }
};

// Deterministic data for a given seed: about one step in three appends one of the words, the
// others one random byte below alphabet; a small alphabet gives many long matches.
bytes varied(std::size_t n, unsigned seed, int alphabet) {
  std::mt19937 rng(seed);  // 32-bit results
  bytes b;
  const std::string words[] = {"Berlin", "\tD001\t", "13E24", "52N31", "München", "0101"};
  while (b.size() < n) {
    if (rng() % 3 == 0) {
      const std::string& w = words[rng() % 6];
      b.insert(b.end(), w.begin(), w.end());
    } else {
      b.push_back(static_cast<unsigned char>(rng() % static_cast<unsigned>(alphabet)));
    }
  }
  // The last word may overshoot, so the result is cut to exactly n bytes.
  b.resize(n);
  return b;
}

// Each code length covers a block of indices and each code value in it takes 2^(8 - length)
// indices: 4-bit codes take 16 each, so indices 32, 48 and 64 carry 1, 2 and 3, and index 80
// starts the 5-bit codes at 4; the 8-bit codes end at index 255 with 63.
TEST(DistanceTables, FollowTheCodeLengthRule) {
  const auto& t = atlasdecoder::distance_tables();
  // Index ranges where the code length changes, and the upper value of the first prefix.
  const struct {
    int first, bits, upper;
  } marks[] = {{0, 3, 0}, {32, 4, 1}, {80, 5, 4}, {144, 6, 12}, {192, 7, 24}, {240, 8, 48}};
  for (const auto& m : marks) {
    EXPECT_EQ(t.len[m.first], m.bits) << m.first;
    EXPECT_EQ(t.code[m.first], m.upper) << m.first;
  }
  EXPECT_EQ(t.code[255], 63);
  EXPECT_EQ(t.code[47], 1);
  EXPECT_EQ(t.code[48], 2);
}

// The length field is signed with its top bits in byte 3; a three-byte input has no complete field
// and an empty one none at all, and each case must yield nothing.
TEST(Decoder, EmptyOutputForZeroNegativeOrMissingLength) {
  atlasgen::lzhuf_writer w;
  w.literal('x');
  bytes packed = w.finish(0);
  EXPECT_TRUE(atlasdecoder::decode_bytes(packed).empty());
  packed[3] = 0x80;  // -2147483648 as a signed count
  EXPECT_TRUE(atlasdecoder::decode_bytes(packed).empty());
  EXPECT_TRUE(atlasdecoder::decode_bytes(bytes{5, 0, 0}).empty());
  EXPECT_TRUE(atlasdecoder::decode_bytes(bytes{}).empty());
}

TEST(Decoder, FirstMatchCopiesPresetSpacesAndOverlapRepeats) {
  atlasgen::lzhuf_writer w;
  lzss_model m;
  w.match(10, 100);  // reaches back into the preset part of the window
  m.copy(10, 100);
  w.literal('x');
  m.put('x');
  w.match(60, 0);  // source overlaps destination: the last byte 60 times
  m.copy(60, 0);
  w.literal('y');
  m.put('y');
  w.match(3, 4095);  // farthest distance, still inside the preset spaces
  m.copy(3, 4095);
  // Ten preset spaces, x plus sixty repeats, y, then three preset spaces fetched from the farthest
  // distance.
  const bytes expected = text(std::string(10, ' ') + std::string(61, 'x') + "y   ");
  ASSERT_EQ(m.out, expected);
  // finish puts the expected size as the length field in front of the stream.
  const bytes packed = w.finish(static_cast<std::uint32_t>(expected.size()));
  EXPECT_EQ(atlasdecoder::decode_bytes(packed), expected);
  if (have_lhasa()) {
    EXPECT_EQ(lhasa_decode(packed, expected), expected);
  }
}

TEST(Decoder, LastMatchMayRunPastTheLength) {
  atlasgen::lzhuf_writer w;
  w.literal('a');
  w.match(20, 0);
  const bytes packed = w.finish(5);  // stops only after the whole match
  // The literal and the whole 20-byte match are expected, 21 bytes, although the field says 5.
  EXPECT_EQ(atlasdecoder::decode_bytes(packed), bytes(21, 'a'));
}

TEST(Decoder, SurvivesTheTreeRebuild) {
  // The root frequency starts at 314 and grows by one per symbol: 40000 symbols pass the
  // rebuild at 32768 once, with a skewed alphabet so that long codes appear too.
  std::mt19937 rng(7);
  atlasgen::lzhuf_writer w;
  lzss_model m;
  for (int n = 0; n < 40000; ++n) {
    // Half the symbols are the literal 'e', a fifth other random bytes, a fifth matches within 64
    // bytes and a tenth matches anywhere in the window, with lengths 3 to 60.
    const auto pick = static_cast<unsigned>(rng() % 100);
    if (pick < 70) {
      const auto c = static_cast<unsigned char>(pick < 50 ? 'e' : rng() % 256);
      w.literal(c);
      m.put(c);
    } else {
      const int len = 3 + static_cast<int>(rng() % 58);
      const int dist = pick < 90 ? static_cast<int>(rng() % 64) : static_cast<int>(rng() % 4096);
      w.match(len, dist);
      m.copy(len, dist);
    }
  }
  // The model's output size, not the symbol count, sets the length field, since each match emits
  // several bytes.
  const bytes packed = w.finish(static_cast<std::uint32_t>(m.out.size()));
  EXPECT_EQ(atlasdecoder::decode_bytes(packed), m.out);
  if (have_lhasa()) {
    EXPECT_EQ(lhasa_decode(packed, m.out), m.out);
  }
}

TEST(Encoder, RoundTripsVariedData) {
  std::vector<bytes> cases = {
      bytes{},
      bytes{'A'},
      text("          "),  // matches the preset spaces at once
      bytes(100000, 0),
      bytes(4095, 'z'),
      varied(4096, 1, 256),
      varied(4097, 2, 256),
      varied(70000, 3, 4),  // long matches, root frequency past 32768
      varied(50000, 4, 256),
  };
  bytes all;
  // 300000 bytes derived from i, many times the 4096-byte window; only the low byte of each value
  // is kept.
  for (unsigned i = 0; i < 300000; ++i) all.push_back(static_cast<unsigned char>((i * 7919u) >> 5));
  cases.push_back(all);
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const bytes packed = atlasgen::lzhuf_encode(cases[i]);
    EXPECT_EQ(atlasdecoder::decode_bytes(packed), cases[i]) << "case " << i;
    // The empty case is not passed to lha.
    if (have_lhasa() && !cases[i].empty()) {
      EXPECT_EQ(lhasa_decode(packed, cases[i]), cases[i]) << "case " << i;
    }
  }
}

TEST(Decoder, DamagedLengthStopsAfterAWindowPastTheInput) {
  const bytes original = varied(10000, 5, 256);
  bytes packed = atlasgen::lzhuf_encode(original);
  // Bytes 0 to 2 at 0xFF and byte 3 at 0x7F give 0x7FFFFFFF, the largest positive signed count.
  packed[0] = packed[1] = packed[2] = 0xFF;
  packed[3] = 0x7F;  // 2 GiB declared
  const bytes out = atlasdecoder::decode_bytes(packed);
  ASSERT_GE(out.size(), original.size());
  // The decoder must not run on to the declared length: the real data must come out unchanged
  // first, followed by at most one window plus 60 bytes.
  EXPECT_LE(out.size(), original.size() + 4096 + 60);
  EXPECT_TRUE(std::equal(original.begin(), original.end(), out.begin()));
}

TEST(Decoder, ShortInputStillYieldsTheDecodablePart) {
  const bytes original = varied(20000, 6, 256);
  bytes packed = atlasgen::lzhuf_encode(original);
  // With half the stream gone, the first 1000 bytes must still match and the output may not exceed
  // the original.
  packed.resize(packed.size() / 2);
  const bytes out = atlasdecoder::decode_bytes(packed);
  ASSERT_GT(out.size(), 1000u);
  EXPECT_LE(out.size(), original.size());
  EXPECT_TRUE(std::equal(out.begin(), out.begin() + 1000, original.begin()));
}

// Members are initialised in declaration order, so library_ is loaded before handle_ and decode_
// copy its handle and entry point; SetUp stops each test when either is null, showing dlerror's
// text.
class Library : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(library_.handle(), nullptr) << dlerror();
    ASSERT_NE(library_.decode, nullptr);
  }
  fixture::decoder_library library_{TARVIC_TRVA_PATH};
  void* const handle_ = library_.handle();
  const fixture::decoder_library::Decode decode_ = library_.decode;
  // A fresh temporary folder per test, removed with the fixture.
  temp_dir dir_;
};

TEST_F(Library, ExportsOnlyTheEntryPoint) {
  // Neither C++ function may be reachable under its mangled name; only the C entry point is meant
  // to be exported.
  EXPECT_EQ(dlsym(handle_, "_ZN12atlasdecoder11decode_fileEPKcS1_"), nullptr);
  EXPECT_EQ(dlsym(handle_, "_ZN12atlasdecoder12decode_bytesESt4spanIKhLm18446744073709551615EE"),
            nullptr);
}

TEST_F(Library, UnpacksAFileAndTruncatesTheOutput) {
  const bytes original = varied(30000, 8, 256);
  fixture::write_bytes(dir_.path() / "in.trd", atlasgen::lzhuf_encode(original));
  const fs::path out = dir_.path() / "tr.tmp";
  // The old output is longer than the decoded data, so equality shows the file was truncated and
  // not just overwritten from its start.
  fixture::write_bytes(out, bytes(50000, 'q'));
  decode_((dir_.path() / "in.trd").c_str(), out.c_str());
  EXPECT_EQ(fixture::read_bytes(out), original);
}

TEST_F(Library, MissingInputGivesAnEmptyOutput) {
  const fs::path out = dir_.path() / "tr.tmp";
  fixture::write_bytes(out, text("old contents"));
  // A missing input still leaves an output file, emptied rather than keeping its old contents.
  decode_((dir_.path() / "none.trd").c_str(), out.c_str());
  ASSERT_TRUE(fs::exists(out));
  EXPECT_EQ(fs::file_size(out), 0u);
}

TEST_F(Library, PathsAreCutTo255Characters) {
  // The path ends in a separator and is padded with 'i' to exactly 255 characters, which needs a
  // temporary folder path shorter than that.
  std::string in = (dir_.path() / "").string();
  in += std::string(255 - in.size(), 'i');
  ASSERT_EQ(in.size(), 255u);
  fixture::write_bytes(in, atlasgen::lzhuf_encode(text("kurz")));
  std::string out = (dir_.path() / "").string();
  out += std::string(255 - out.size(), 'o');
  // Both paths get three extra characters; the text arriving in the 255-character output shows
  // that both were cut back to 255.
  decode_((in + "XYZ").c_str(), (out + "XYZ").c_str());
  EXPECT_EQ(fixture::read_bytes(out), text("kurz"));
}

}  // namespace
