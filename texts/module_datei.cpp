#include "texts/module_datei.h"

#include <system_error>

#include "base/codepage.h"
#include "base/file_io.h"

namespace texts {
namespace {

bool is_utf8(std::string_view s) {
  for (std::size_t pos = 0; pos < s.size();) {
    const std::size_t at = pos;
    if (base::next_code_point(s, pos) == base::kReplacementChar &&
        s.substr(at, 3) != "\xEF\xBF\xBD")
      return false;
  }
  return true;
}

// Splits at LF; a CR before the LF belongs to the line end. A line longer than `max_chars`
// is cut there and the rest of it dropped, so it never turns into a line of its own (which
// might begin with "fin", "&" or "@").
template <typename Fn>
void for_each_line(std::string_view bytes, std::size_t max_chars, Fn&& fn) {
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
  std::size_t start = 0;
  while (start < bytes.size()) {
    std::size_t end = bytes.find('\n', start);
    const bool last = end == std::string_view::npos;
    if (last) end = bytes.size();
    std::string_view line = bytes.substr(start, end - start);
    while (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // Characters are at most 4 bytes; cutting the bytes first keeps the conversion bounded.
    const std::string whole = line_text(line.substr(0, max_chars * 4));
    std::string cut = utf8_cut(whole, max_chars);
    const bool was_cut = cut.size() < whole.size() || line.size() > max_chars * 4;
    fn(std::move(cut), was_cut);
    start = end + 1;
  }
}

bool check_bytes(std::string_view bytes, std::string& error) {
  if (bytes.size() > kMaxDateiBytes) {
    error = "die Datei ist zu groß für eine Textdatei";
    return false;
  }
  if (bytes.find('\0') != std::string_view::npos) {
    error = "die Datei ist beschädigt (keine Textdatei)";
    return false;
  }
  return true;
}

std::optional<std::string> read_bounded(const std::filesystem::path& path, std::string& error) {
  std::string reason;
  auto bytes = base::read_input_file(path.string(), kMaxDateiBytes, reason);
  if (!bytes) error = reason;
  return bytes;
}

}  // namespace

std::string utf8_cut(std::string_view text, std::size_t max_chars) {
  std::size_t chars = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
      if (chars == max_chars) return std::string(text.substr(0, i));
      ++chars;
    }
  }
  return std::string(text);
}

std::string line_text(std::string_view bytes) {
  return is_utf8(bytes) ? std::string(bytes) : base::cp1252_to_utf8(bytes);
}

std::optional<ModuleFile> ModuleFile::from_bytes(std::string_view bytes, std::string& error) {
  if (!check_bytes(bytes, error)) return std::nullopt;
  ModuleFile f;
  for_each_line(bytes, kMaxZeile, [&](std::string line, bool cut) {
    if (cut) f.cut_lines_.push_back(f.lines_.size());
    f.lines_.push_back(std::move(line));
  });
  return f;
}

std::optional<ModuleFile> ModuleFile::read(const std::filesystem::path& path, std::string& error) {
  const auto bytes = read_bounded(path, error);
  if (!bytes) return std::nullopt;
  return from_bytes(*bytes, error);
}

std::size_t ModuleFile::find(std::string_view key, std::size_t from) const {
  if (key.empty()) return std::string::npos;
  for (std::size_t i = from; i < lines_.size(); ++i)
    if (std::string_view(lines_[i]).starts_with(key)) return i;
  return std::string::npos;
}

namespace {

// The number at the start of a phrase line (blanks before it allowed) and the text after the
// one blank that follows it; nothing for a line that does not begin so.
std::optional<std::pair<int, std::string>> phrase_line(const std::string& line) {
  std::size_t i = 0;
  while (i < line.size() && line[i] == ' ') ++i;
  const std::size_t digits = i;
  long number = 0;
  while (i < line.size() && line[i] >= '0' && line[i] <= '9') {
    if (i - digits >= 9) return std::nullopt;  // no phrase number is that long
    number = number * 10 + (line[i] - '0');
    ++i;
  }
  if (i == digits) return std::nullopt;
  if (i < line.size() && line[i] != ' ') return std::nullopt;
  std::string text = i < line.size() ? line.substr(i + 1) : std::string();
  return std::pair<int, std::string>{static_cast<int>(number), std::move(text)};
}

}  // namespace

std::optional<PhraseFile> PhraseFile::from_bytes(std::string_view bytes, std::string& error) {
  if (!check_bytes(bytes, error)) return std::nullopt;
  PhraseFile f;
  for_each_line(bytes, kMaxPhrasenZeile, [&](std::string line, bool) {
    if (auto p = phrase_line(line)) f.entries_.push_back({p->first, std::move(p->second)});
  });
  return f;
}

std::optional<PhraseFile> PhraseFile::read(const std::filesystem::path& path, std::string& error) {
  const auto bytes = read_bounded(path, error);
  if (!bytes) return std::nullopt;
  return from_bytes(*bytes, error);
}

std::optional<std::string> PhraseFile::get(int n) {
  if (n == 0) {
    if (pos_ >= entries_.size()) return std::nullopt;
    ++lines_read_;
    return entries_[pos_++].text;
  }
  std::size_t stop = pos_;
  for (int pass = 0; pass < 2; ++pass) {
    while (pos_ < entries_.size()) {
      const Entry& e = entries_[pos_];
      ++lines_read_;
      if (e.number == n) {
        ++pos_;
        return e.text;
      }
      // In the first pass a larger number ends the search (it stays unread for the next,
      // larger look-up); after the rewind the whole file is searched, so that a file out of
      // order still yields every phrase.
      if (e.number > n && pass == 0) break;
      ++pos_;
    }
    if (pass == 0) {
      stop = pos_;
      pos_ = 0;
      ++rewinds_;
    }
  }
  // Back where the first pass stopped, so that the next ascending look-up goes on from there.
  pos_ = stop;
  return std::nullopt;
}

std::filesystem::path find_file_nocase(const std::filesystem::path& folder, std::string_view name) {
  std::error_code ec;
  const auto exact = folder / std::string(name);
  if (std::filesystem::exists(exact, ec)) return exact;
  auto lower = [](std::string_view s) {
    std::string out(s);
    for (char& c : out)
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
  };
  const std::string wanted = lower(name);
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
       it.increment(ec)) {
    if (lower(it->path().filename().string()) == wanted) return it->path();
  }
  return exact;
}

}  // namespace texts
