// Writes a small packed atlas for the command-line tests: DEST/atlas/D/{B.trd,M.trd,D001.trd}
// and DEST/LandList98.txt.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "datagen/atlas/lzhuf_encoder.h"

namespace {

namespace fs = std::filesystem;

// Builds one field: a byte holding the text's length, then the text, padded with NUL bytes to
// room+1 bytes in all. For example, field("001", 5) gives the byte 3, "001" and two NULs, six
// bytes.
std::string field(const std::string& text, std::size_t room) {
  std::string f(1, static_cast<char>(text.size()));
  f += text;
  f.resize(room + 1, '\0');
  return f;
}

// Each record is 51 + 6 + 7 + 7 = 71 bytes. The second field is always "001".
std::string record(const std::string& oem_name, const std::string& lon, const std::string& lat) {
  return field(oem_name, 50) + field("001", 5) + field(lon, 6) + field(lat, 6);
}

// Compresses the whole content with the lzhuf encoder and writes the packed bytes. The result
// reports whether the flush succeeded, so a failed write makes main exit 1.
bool write_packed(const fs::path& p, const std::string& content) {
  const auto packed = atlasgen::lzhuf_encode(
      std::span(reinterpret_cast<const unsigned char*>(content.data()), content.size()));
  std::ofstream f(p, std::ios::binary);
  f.write(reinterpret_cast<const char*>(packed.data()),
          static_cast<std::streamsize>(packed.size()));
  return static_cast<bool>(f.flush());
}

std::string padded(std::string s, std::size_t width) {
  s.resize(width, ' ');
  return s;
}

}  // namespace

// Exits 2 on a wrong argument count, 1 when any file fails to write, else 0.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: make_atlas DEST\n", stderr);
    return 2;
  }
  const fs::path dest = argv[1];
  const fs::path d = dest / "atlas" / "D";
  fs::create_directories(d);
  // The && chain stops at the first failed write. The Munich record carries a non-ASCII byte as it
  // stands.
  const bool ok = write_packed(d / "B.trd", record("Berlin", "13E24", "52N31") +
                                                record("Bonn", "7E6", "50N44")) &&
                  write_packed(d / "M.trd", record("M\x81nchen", "11E35", "48N8")) &&
                  write_packed(d / "D001.trd",
                               "<\t01011800\tLMT\n01041893\t00.07\t-1.00\n"
                               "06041980\t02.00\t-2.00\n28091980\t03.00\t-1.00\n#\n");
  // The country list is written unpacked as one line of fixed columns of 5, 59 and 27 characters,
  // then eight blanks.
  std::ofstream list(dest / "LandList98.txt", std::ios::binary);
  list << padded("D", 5) << padded("Deutschland", 59) << padded("Europa", 27) << "        \n";
  return ok && list.flush() ? 0 : 1;
}
