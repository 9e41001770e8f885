/*
 * Reads and rewrites single values of an INI text held as a string, and ties that to one profile
 * file on disk. zeilen splits the text into lines, marking each as a section header, a key line or
 * neither, while keeping every line's raw text. ini_lesen scans those lines for the key in the
 * named section, and ini_setzen rebuilds the text line by line, replacing or inserting just one
 * line. Stored values pass through ini_wert_lesen and ini_wert_schreiben, which share the quoting
 * and backslash-escape rules of unescape, so a written string reads back unchanged. ProfilDatei
 * reads the whole file, edits it in memory with these functions and writes the result back.
 */
#include "texts/profil_ini.h"

#include <cstdlib>
#include <vector>

#include "base/file_io.h"

namespace texts {
namespace {

// The size limit handed to read_input_file: 4 << 20 bytes, that is 4 MiB.
constexpr std::size_t kMaxProfil = 4u << 20;

// Strips spaces, tabs and CR. Removing CR lets lines of a CRLF file, which are split only on '\n',
// still match their keys and sections. An all-blank input gives an empty view.
std::string_view trim(std::string_view s) {
  const auto a = s.find_first_not_of(" \t\r");
  if (a == std::string_view::npos) return {};
  const auto b = s.find_last_not_of(" \t\r");
  return s.substr(a, b - a + 1);
}

// Returns 0..15 for a hex digit of either case and -1 for anything else; both the escape reader
// and the writer's after-hex check test for the -1.
int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Encodes a code point as 1 to 4 UTF-8 bytes; values past U+10FFFF or in the surrogate range
// D800..DFFF become U+FFFD first. Example: 0xE9 is below 0x800, so it gives 0xC0|0x03 and
// 0x80|0x29, the bytes C3 A9.
void append_code_point(std::string& out, unsigned long cp) {
  if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// One escape after the backslash at s[i]; i ends on its last character.
void unescape(std::string_view s, std::size_t& i, std::string& out) {
  // A backslash as the last character produces nothing and leaves i where it is.
  if (i + 1 >= s.size()) return;
  const char c = s[++i];
  switch (c) {
    case 'a':
      out += '\a';
      return;
    case 'b':
      out += '\b';
      return;
    case 'f':
      out += '\f';
      return;
    case 'n':
      out += '\n';
      return;
    case 'r':
      out += '\r';
      return;
    case 't':
      out += '\t';
      return;
    case 'v':
      out += '\v';
      return;
    case 'x': {
      unsigned long cp = 0;
      int digits = 0;
      // Takes at most 8 hex digits and stops at the first non-hex character; 8 digits can exceed
      // U+10FFFF, and append_code_point replaces such a value.
      while (i + 1 < s.size() && hex_digit(s[i + 1]) >= 0 && digits < 8) {
        cp = cp * 16 + static_cast<unsigned long>(hex_digit(s[++i]));
        ++digits;
      }
      append_code_point(out, cp);
      return;
    }
    default:
      if (c >= '0' && c <= '7') {
        unsigned long cp = static_cast<unsigned long>(c - '0');
        // Further octal digits are taken only while the value is below 0x1000, which limits a run
        // to five digits. Example: \101 goes 1, 8, 65 and gives 'A'.
        while (i + 1 < s.size() && s[i + 1] >= '0' && s[i + 1] <= '7' && cp < 0x1000)
          cp = cp * 8 + static_cast<unsigned long>(s[++i] - '0');
        append_code_point(out, cp);
        return;
      }
      out += c;  // '\\', '"', '\'', '?' and anything unknown stand for themselves
  }
}

// One line of the INI text. text is the raw line without its '\n', with any CR kept, and is copied
// verbatim when the text is rebuilt; name, or key and value, are set only on section or key lines.
struct Zeile {
  std::string_view text;
  bool abschnitt = false;
  std::string_view name;   // of a section line
  std::string_view key;    // of a value line
  std::string_view value;  // as stored
};

// Splits at '\n', so a final newline adds no empty line. Lines starting with ';' or '#' and lines
// without '=' are kept but get no key. The key is trimmed; the value is kept exactly as written
// after the first '=' for ini_wert_lesen to parse.
std::vector<Zeile> zeilen(std::string_view text) {
  std::vector<Zeile> out;
  std::size_t pos = 0;
  while (pos < text.size()) {
    auto end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    Zeile z;
    z.text = text.substr(pos, end - pos);
    const std::string_view t = trim(z.text);
    if (t.size() >= 2 && t.front() == '[' && t.back() == ']') {
      z.abschnitt = true;
      z.name = trim(t.substr(1, t.size() - 2));
    } else if (!t.empty() && t.front() != ';' && t.front() != '#') {
      const auto eq = t.find('=');
      if (eq != std::string_view::npos) {
        z.key = trim(t.substr(0, eq));
        z.value = t.substr(eq + 1);
      }
    }
    out.push_back(z);
    pos = end + 1;
  }
  return out;
}

}  // namespace

// XDG_CONFIG_HOME counts only when it is an absolute path starting with '/'; otherwise a non-empty
// HOME gives the .config folder under it.
std::filesystem::path profil_datei(const char* xdg_config_home, const char* home) {
  std::filesystem::path base;
  if (xdg_config_home != nullptr && xdg_config_home[0] == '/')
    base = xdg_config_home;
  else if (home != nullptr && home[0] != '\0')
    base = std::filesystem::path(home) / ".config";
  else
    return {};
  return base / "Vireon" / "Tarvic.ini";
}

std::filesystem::path profil_datei() {
  return profil_datei(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
}

std::optional<std::string> ini_wert_lesen(std::string_view stored) {
  const std::string_view s = trim(stored);
  std::string out;
  bool quoted = false;
  bool had_quotes = false;
  // Quote characters switch a quoted stretch on and off and are dropped. Outside quotes, a comma
  // marks a list and a semicolon ends the value. Example: '  a b ; note' yields 'a b'.
  for (std::size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    if (c == '"') {
      quoted = !quoted;
      had_quotes = true;
    } else if (c == '\\') {
      unescape(s, i, out);
    } else if (!quoted && c == ',') {
      return std::nullopt;  // a list
    } else if (!quoted && c == ';') {
      break;  // a comment
    } else {
      out += c;
    }
  }
  // Only values without quotes are trimmed again, so spaces inside quotes survive: '" x "' reads
  // as ' x '.
  if (!had_quotes) out = std::string(trim(out));
  // A doubled leading '@' is the escaped form that ini_wert_schreiben writes, and one '@' is
  // dropped: '@@x' reads as '@x'.
  if (out.starts_with("@@")) return out.substr(1);
  if (out.starts_with('@')) return std::nullopt;  // a value of another kind
  return out;
}

std::optional<std::string> ini_wert_schreiben(std::string_view value) {
  std::string out = "\"";
  // A leading '@' is doubled so that reading the value back does not take it for a value of
  // another kind.
  if (value.starts_with('@')) out += '@';
  bool after_hex = false;
  for (const char c : value) {
    // Bytes 0x80 and above pass through unchanged, so UTF-8 text is stored as it is.
    const auto u = static_cast<unsigned char>(c);
    if (u == 0) return std::nullopt;
    if (c == '\\' || c == '"') {
      out += '\\';
      out += c;
      after_hex = false;
    } else if (c == '\n') {
      out += "\\n";
      after_hex = false;
    } else if (c == '\r') {
      out += "\\r";
      after_hex = false;
    } else if (c == '\t') {
      out += "\\t";
      after_hex = false;
    } else if (u < 0x20 || u == 0x7F || (after_hex && hex_digit(c) >= 0)) {
      // A hex escape runs on over hex digits: one that follows is escaped too.
      static constexpr char kHex[] = "0123456789abcdef";
      out += "\\x";
      out += kHex[u >> 4];
      out += kHex[u & 15];
      after_hex = true;
    } else {
      out += c;
      after_hex = false;
    }
  }
  out += '"';
  return out;
}

// Section name and key must match exactly after trimming. The first matching key line under any
// header of that name wins, and keys that come before the first header are never found.
std::optional<std::string> ini_lesen(std::string_view text, std::string_view section,
                                     std::string_view key) {
  bool in = false;
  for (const Zeile& z : zeilen(text)) {
    if (z.abschnitt)
      in = z.name == section;
    else if (in && z.key == key)
      return ini_wert_lesen(z.value);
  }
  return std::nullopt;
}

std::optional<std::string> ini_setzen(std::string_view text, std::string_view section,
                                      std::string_view key, std::string_view value) {
  const auto stored = ini_wert_schreiben(value);
  if (!stored) return std::nullopt;
  const std::string line = std::string(key) + "=" + *stored;
  const std::vector<Zeile> z = zeilen(text);
  // found is the first line of the key inside the section. last_in is the last non-blank line, or
  // the header, of the last section with that name. Both stay at z.size() when nothing matches.
  std::size_t found = z.size(), last_in = z.size();
  bool in = false;
  for (std::size_t i = 0; i < z.size(); ++i) {
    if (z[i].abschnitt) {
      in = z[i].name == section;
      if (in) last_in = i;
    } else if (in) {
      if (z[i].key == key && found == z.size()) found = i;
      if (!trim(z[i].text).empty()) last_in = i;
    }
  }
  std::string out;
  // Every line is written back with its raw text and a '\n', so the output always ends with a
  // newline; only the found line is replaced.
  for (std::size_t i = 0; i < z.size(); ++i) {
    if (i == found) {
      out += line;
    } else {
      out += z[i].text;
    }
    out += '\n';
    // When the key is missing, the new line goes right after last_in, ahead of any blank lines
    // that close the section.
    if (found == z.size() && i == last_in) out += line + "\n";
  }
  // When no such section exists, it is appended at the end, after a blank line unless the text
  // already ends with one; an empty text gives just the header and the line.
  if (last_in == z.size()) {
    if (!out.empty() && !out.ends_with("\n\n")) out += '\n';
    out += "[" + std::string(section) + "]\n" + line + "\n";
  }
  return out;
}

std::optional<std::string> ProfilDatei::lesen(std::string_view section,
                                              std::string_view key) const {
  std::string error;
  std::error_code ec;
  // The error-code form of exists does not throw. A missing file, a failed read or a missing key
  // all give nothing, and the read error text is dropped.
  if (!std::filesystem::exists(path_, ec)) return std::nullopt;
  const auto text = base::read_input_file(path_.string(), kMaxProfil, error);
  if (!text) return std::nullopt;
  return ini_lesen(*text, section, key);
}

bool ProfilDatei::schreiben(std::string_view section, std::string_view key,
                            std::string_view value) {
  // Cleared first so that a success leaves no stale message behind.
  fehler_.clear();
  if (path_.empty()) {
    fehler_ = "kein Profil-Ordner bekannt (HOME fehlt)";
    return false;
  }
  std::string text;
  std::error_code ec;
  // A missing file starts from an empty text, and ini_setzen then creates the section.
  if (std::filesystem::exists(path_, ec)) {
    auto t = base::read_input_file(path_.string(), kMaxProfil, fehler_);
    if (!t) return false;
    text = std::move(*t);
  }
  const auto neu = ini_setzen(text, section, key, value);
  if (!neu) {
    fehler_ = "der Wert kann nicht gespeichert werden";
    return false;
  }
  // A failure here is ignored through ec; it then shows up as the write error in fehler_.
  std::filesystem::create_directories(path_.parent_path(), ec);
  return base::write_output_file(path_.string(), *neu, fehler_, base::SpecialTarget::refuse);
}

}  // namespace texts
