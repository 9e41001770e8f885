// Byte strings written by hand in the little-endian file layouts, and a scratch directory.
#pragma once

#include <stdlib.h>

#include <bit>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace storage_test {

using Bytes = std::vector<std::uint8_t>;

class bytes_out {
 public:
  template <class T>
  bytes_out& le(T v) {
    std::uint64_t bits;
    if constexpr (std::is_same_v<T, double>) {
      bits = std::bit_cast<std::uint64_t>(v);
    } else {
      bits = static_cast<std::uint64_t>(static_cast<std::make_unsigned_t<T>>(v));
    }
    for (std::size_t i = 0; i < sizeof(T); ++i)
      b_.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
    return *this;
  }
  bytes_out& i16(int v) { return le(static_cast<std::int16_t>(v)); }
  bytes_out& u16(unsigned v) { return le(static_cast<std::uint16_t>(v)); }
  bytes_out& i32(int v) { return le(static_cast<std::int32_t>(v)); }
  bytes_out& u32(std::uint32_t v) { return le(v); }
  bytes_out& u8(unsigned v) { return le(static_cast<std::uint8_t>(v)); }
  bytes_out& f64(double v) { return le(v); }
  // A short single-byte string (code page 1252 bytes given directly).
  bytes_out& str(std::string_view cp1252) {
    // The length is a single byte, so only strings up to 255 bytes fit.
    b_.push_back(static_cast<std::uint8_t>(cp1252.size()));
    b_.insert(b_.end(), cp1252.begin(), cp1252.end());
    return *this;
  }
  const Bytes& bytes() const { return b_; }

 private:
  Bytes b_;
};

class temp_dir {
 public:
  temp_dir() {
    std::string templ = (std::filesystem::temp_directory_path() / "settingsXXXXXX").string();
    // mkdtemp fills in XXXXXX in place, creates the directory and returns its name.
    path_ = mkdtemp(templ.data());
  }
  // Removes the directory with all its contents. Copying is deleted so that only one object ever
  // removes it.
  ~temp_dir() { std::filesystem::remove_all(path_); }
  temp_dir(const temp_dir&) = delete;
  temp_dir& operator=(const temp_dir&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

inline void write_file(const std::filesystem::path& p, const Bytes& b) {
  std::ofstream f(p, std::ios::binary | std::ios::trunc);
  f.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

inline Bytes read_file(const std::filesystem::path& p) {
  std::ifstream f(p, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

inline Bytes prefix(const Bytes& b, std::size_t n) {
  // n must not exceed b.size().
  return Bytes(b.begin(), b.begin() + static_cast<std::ptrdiff_t>(n));
}

}  // namespace storage_test
