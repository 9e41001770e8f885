// The archive form of the program's files: little-endian fixed-width fields and
// length-prefixed strings, written and read by one operation whose direction is the archive's.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace base {

// The archive error: an archive that ends early or is not in the expected layout.
class ArchiveError : public std::runtime_error {
 public:
  enum class Cause { end_of_file, bad_format };
  ArchiveError(Cause cause, const std::string& detail);
  Cause cause() const noexcept { return cause_; }

 private:
  Cause cause_;
};

template <class T>
concept ArchiveScalar = (std::is_integral_v<T> ||
                         std::is_same_v<T, double>)&&!std::is_same_v<T, bool> &&
                        (sizeof(T) <= 8);

class Archive;

template <class T>
concept ArchiveObject = requires(T& obj, Archive& ar) {
  obj.serialize(ar);
};

class Archive {
 public:
  // A storing archive that collects its bytes in memory.
  Archive() = default;
  // A loading archive over bytes that must outlive it.
  explicit Archive(std::span<const std::uint8_t> bytes) : loading_(true), in_(bytes) {}
  // Not over a temporary buffer that dies before the archive.
  explicit Archive(std::vector<std::uint8_t>&&) = delete;

  bool is_storing() const noexcept { return !loading_; }
  bool is_loading() const noexcept { return loading_; }

  // Writes or reads, by the archive's direction, each argument in turn.
  template <class... Ts>
  void io(Ts&... values) {
    (io_one(values), ...);
  }

  template <ArchiveScalar T>
  void write(T v) {
    std::uint64_t bits;
    if constexpr (std::is_same_v<T, double>) {
      bits = std::bit_cast<std::uint64_t>(v);
    } else {
      bits = static_cast<std::uint64_t>(static_cast<std::make_unsigned_t<T>>(v));
    }
    for (std::size_t i = 0; i < sizeof(T); ++i) {
      out_.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
    }
  }

  template <ArchiveScalar T>
  T read() {
    need(sizeof(T));
    std::uint64_t bits = 0;
    for (std::size_t i = 0; i < sizeof(T); ++i) {
      bits |= std::uint64_t{in_[pos_ + i]} << (8 * i);
    }
    pos_ += sizeof(T);
    if constexpr (std::is_same_v<T, double>) {
      return std::bit_cast<double>(bits);
    } else {
      return static_cast<T>(static_cast<std::make_unsigned_t<T>>(bits));
    }
  }

  // A UTF-8 string: single-byte code page 1252 when it can hold the text, else the 16-bit form.
  void write_string(std::string_view utf8);
  // Either form, returned as UTF-8.
  std::string read_string();

  // Storing: the bytes written so far.
  const std::vector<std::uint8_t>& bytes() const noexcept { return out_; }
  std::vector<std::uint8_t> take_bytes() noexcept { return std::move(out_); }

  // Loading: read position and what is left.
  std::size_t position() const noexcept { return pos_; }
  std::size_t remaining() const noexcept { return in_.size() - pos_; }
  bool at_end() const noexcept { return pos_ == in_.size(); }

  // For objects that find a read value outside their layout.
  [[noreturn]] static void fail_format(const std::string& detail);

 private:
  template <ArchiveScalar T>
  void io_one(T& v) {
    if (loading_) {
      v = read<T>();
    } else {
      write(v);
    }
  }
  void io_one(std::string& s) {
    if (loading_) {
      s = read_string();
    } else {
      write_string(s);
    }
  }
  template <class T, std::size_t N>
  void io_one(std::array<T, N>& a) {
    for (T& v : a) io_one(v);
  }
  template <class T>
  void io_one(std::span<T> a) {
    for (T& v : a) io_one(v);
  }
  template <ArchiveObject T>
  void io_one(T& obj) {
    obj.serialize(*this);
  }

  void need(std::size_t n) const;
  void write_length(std::uint64_t n);
  std::uint64_t read_length(bool& wide);

  bool loading_ = false;
  std::vector<std::uint8_t> out_;
  std::span<const std::uint8_t> in_;
  std::size_t pos_ = 0;
};

// Archives an object into a new byte vector.
template <ArchiveObject T>
std::vector<std::uint8_t> store_object(T& obj) {
  Archive ar;
  ar.io(obj);
  return ar.take_bytes();
}

// Reads an object from bytes; bytes left over are not an error (files may carry more).
template <ArchiveObject T>
void load_object(T& obj, std::span<const std::uint8_t> bytes) {
  Archive ar(bytes);
  ar.io(obj);
}

}  // namespace base
