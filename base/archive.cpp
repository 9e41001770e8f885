/*
 * Implements the length and string encoding of Archive and the error type it throws. Lengths use
 * escalating escape forms. A string is written in code page 1252 when it fits, and otherwise as
 * UTF-16 units behind a marker. read_length reports which form it found, so read_string decodes
 * the matching units. Short input throws ArchiveError with end_of_file; a misused archive or bad
 * data throws it with bad_format.
 */
#include "base/archive.h"

#include <limits>

#include "base/codepage.h"

namespace base {
namespace {

std::string message_of(ArchiveError::Cause cause, const std::string& detail) {
  std::string text = cause == ArchiveError::Cause::end_of_file
                         ? "Unerwartetes Ende der Archivdatei."
                         : "Die Archivdatei hat ein ungültiges Format.";
  if (!detail.empty()) text += " (" + detail + ")";
  return text;
}

constexpr std::uint16_t kWideMarker = 0xFFFE;

}  // namespace

ArchiveError::ArchiveError(Cause cause, const std::string& detail)
    : std::runtime_error(message_of(cause, detail)), cause_(cause) {}

void Archive::fail_format(const std::string& detail) {
  throw ArchiveError(ArchiveError::Cause::bad_format, detail);
}

void Archive::need(std::size_t n) const {
  // Guards the typed reads: reading from a write archive is a format error, and too few bytes left
  // is end of file.
  if (!loading_) fail_format("Lesen aus einem Schreib-Archiv");
  if (n > remaining()) throw ArchiveError(ArchiveError::Cause::end_of_file, "");
}

void Archive::write_length(std::uint64_t n) {
  // Each form is escaped by the top value of the form before it: 300 is written as 0xFF followed
  // by the 16-bit 300. 0xFFFE itself goes to the 32-bit form, because that 16-bit value is the
  // wide marker.
  if (n < 0xFF) {
    write(static_cast<std::uint8_t>(n));
    return;
  }
  write(std::uint8_t{0xFF});
  if (n < 0xFFFE) {
    write(static_cast<std::uint16_t>(n));
    return;
  }
  write(std::uint16_t{0xFFFF});
  if (n < 0xFFFFFFFF) {
    write(static_cast<std::uint32_t>(n));
    return;
  }
  write(std::uint32_t{0xFFFFFFFF});
  write(n);
}

std::uint64_t Archive::read_length(bool& wide) {
  wide = false;
  const auto b = read<std::uint8_t>();
  if (b < 0xFF) return b;
  auto w = read<std::uint16_t>();
  if (w == kWideMarker) {
    // The 16-bit form: its length in characters follows in the usual forms.
    wide = true;
    const auto b2 = read<std::uint8_t>();
    if (b2 < 0xFF) return b2;
    w = read<std::uint16_t>();
  }
  if (w < 0xFFFF) return w;
  const auto d = read<std::uint32_t>();
  if (d < 0xFFFFFFFF) return d;
  return read<std::uint64_t>();
}

void Archive::write_string(std::string_view utf8) {
  if (loading_) fail_format("Schreiben in ein Lese-Archiv");
  if (auto single = utf8_to_cp1252(utf8)) {
    write_length(single->size());
    out_.insert(out_.end(), single->begin(), single->end());
    return;
  }
  // Text that code page 1252 cannot hold keeps all its characters in the 16-bit form.
  const std::u16string wide = utf8_to_utf16(utf8);
  write(std::uint8_t{0xFF});
  write(kWideMarker);
  // The length counts UTF-16 units, so a character outside the Basic Multilingual Plane counts
  // twice.
  write_length(wide.size());
  for (char16_t c : wide) write(static_cast<std::uint16_t>(c));
}

std::string Archive::read_string() {
  bool wide = false;
  const std::uint64_t n = read_length(wide);
  // Checked against what is left before anything is allocated.
  const std::uint64_t unit = wide ? 2 : 1;
  // Dividing instead of multiplying keeps the check from overflowing on a huge 64-bit length.
  if (n > remaining() / unit) throw ArchiveError(ArchiveError::Cause::end_of_file, "");
  const auto count = static_cast<std::size_t>(n);
  if (!wide) {
    // The bytes are read in place; the check above has already ensured that count bytes remain.
    std::string_view raw(reinterpret_cast<const char*>(in_.data() + pos_), count);
    pos_ += count;
    return cp1252_to_utf8(raw);
  }
  std::u16string text(count, u'\0');
  for (char16_t& c : text) c = static_cast<char16_t>(read<std::uint16_t>());
  return utf16_to_utf8(text);
}

}  // namespace base
