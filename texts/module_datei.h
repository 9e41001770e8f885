// The text-module files of the interpretations and the numbered phrase file "tvcdeut.dat".
// Both are read whole into memory with a size bound, so that every look-up is linear in the
// file and a damaged or endless file is refused instead of read forever.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace texts {

inline constexpr std::size_t kMaxZeile = 1999;           // characters of a module line
inline constexpr std::size_t kMaxSchluessel = 31;        // characters of a section key
inline constexpr std::size_t kMaxPhrasenZeile = 115;     // characters of a phrase line
inline constexpr std::size_t kMaxDateiBytes = 8u << 20;  // a module or phrase file

// `text` cut after `max_chars` characters (UTF-8), never inside a character.
std::string utf8_cut(std::string_view text, std::size_t max_chars);

// One line of our files as UTF-8: taken as it is when it is well-formed UTF-8, else read as
// code page 1252 (the program's own single-byte files).
std::string line_text(std::string_view bytes);

// A text-module file: its lines without line ends, each cut at kMaxZeile characters.
class ModuleFile {
 public:
  // False, with the German reason in `error`, for a file with NUL bytes or over the bound.
  static std::optional<ModuleFile> from_bytes(std::string_view bytes, std::string& error);
  static std::optional<ModuleFile> read(const std::filesystem::path& path, std::string& error);

  const std::vector<std::string>& lines() const { return lines_; }
  // Lines (0-based) that were longer than kMaxZeile characters and were cut.
  const std::vector<std::size_t>& cut_lines() const { return cut_lines_; }
  // First line at or after `from` that begins with `key`; npos when none. An empty key matches
  // nothing (it would match every line).
  std::size_t find(std::string_view key, std::size_t from = 0) const;

 private:
  std::vector<std::string> lines_;
  std::vector<std::size_t> cut_lines_;
};

// The phrase file: numbered one-line texts in file order, looked up with a reading position
// that moves forward, so that ascending look-ups pass through the file once.
class PhraseFile {
 public:
  static std::optional<PhraseFile> from_bytes(std::string_view bytes, std::string& error);
  static std::optional<PhraseFile> read(const std::filesystem::path& path, std::string& error);

  // Phrase n from the reading position on; on a larger number or at the end back to the top
  // once, and from there through the whole file. Number 0 gives the next phrase after the
  // position. Nothing when not found.
  std::optional<std::string> get(int n);
  // Lines passed over since reading, and the number of rewinds (for the ordered look-up).
  std::size_t lines_read() const { return lines_read_; }
  std::size_t rewinds() const { return rewinds_; }
  std::size_t size() const { return entries_.size(); }

 private:
  struct Entry {
    int number = 0;
    std::string text;
  };
  std::vector<Entry> entries_;
  std::size_t pos_ = 0;
  std::size_t lines_read_ = 0;
  std::size_t rewinds_ = 0;
};

// The file `name` in `folder`, found without regard to letter case; the exact path when no
// entry matches (so that a message names the file that was expected).
std::filesystem::path find_file_nocase(const std::filesystem::path& folder, std::string_view name);

}  // namespace texts
