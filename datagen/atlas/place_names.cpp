/*
 * Turns GeoNames place names into the names an atlas record can hold. read_mo_catalogue parses a
 * gettext .mo file into an id-to-translation map, and load_name_catalogues loads one such map per
 * language. place_names picks the shown name: the German catalogue name for German-speaking
 * countries, otherwise the main name. It then collects further search names whose normalised keys
 * differ from every name kept so far. atlas_name and transliterate_cyrillic bring a UTF-8 name
 * into the code page and cut it to the 50-byte name slot.
 */
#include "datagen/atlas/place_names.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <set>

#include "base/codepage.h"
#include "places/oem.h"
#include "places/terrava.h"

namespace atlasgen {

namespace {

// Equals the room of the name field in each atlas record.
constexpr std::size_t kNameRoom = 50;

// Reads 4 bytes at at as little-endian, or big-endian when swap is set. The caller must ensure at
// + 4 <= b.size().
std::uint32_t word(std::string_view b, std::size_t at, bool swap) {
  std::uint32_t v = 0;
  for (int i = 0; i < 4; ++i) {
    const auto byte = static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + i]));
    v |= swap ? byte << (8 * (3 - i)) : byte << (8 * i);
  }
  return v;
}

bool fail(std::string* error, const std::string& why) {
  if (error != nullptr) *error = why;
  return false;
}

std::string cut(std::string s) {
  if (s.size() > kNameRoom) s.resize(kNameRoom);
  return s;
}

}  // namespace

// The header words read here are the magic, revision, string count, and the offsets of the id and
// translation tables. Each table entry is 8 bytes: a length, then an offset.
std::optional<Catalogue> read_mo_catalogue(std::string_view b, std::string* error) {
  if (b.size() < 28) {
    fail(error, "too short for a message catalogue");
    return std::nullopt;
  }
  const std::uint32_t magic = word(b, 0, false);
  bool swap = false;
  // The gettext magic with its bytes reversed marks a catalogue written in the other byte order.
  if (magic == 0xde120495u) {
    swap = true;
  } else if (magic != 0x950412deu) {
    fail(error, "not a GNU message catalogue");
    return std::nullopt;
  }
  // The major revision is in the upper 16 bits and must be 0 or 1.
  if ((word(b, 4, swap) >> 16) > 1) {
    fail(error, "unknown catalogue revision");
    return std::nullopt;
  }
  // Held in 64 bits so that count * 8 and the offset sums cannot wrap.
  const std::uint64_t count = word(b, 8, swap);
  const std::uint64_t ids = word(b, 12, swap);
  const std::uint64_t texts = word(b, 16, swap);
  if (ids + count * 8 > b.size() || texts + count * 8 > b.size()) {
    fail(error, "string tables outside the file");
    return std::nullopt;
  }
  // The text of table entry i: only up to the first zero byte (plural forms follow it).
  auto text = [&](std::uint64_t table, std::uint64_t i) -> std::optional<std::string_view> {
    const std::uint64_t len = word(b, static_cast<std::size_t>(table + i * 8), swap);
    const std::uint64_t at = word(b, static_cast<std::size_t>(table + i * 8 + 4), swap);
    if (at + len > b.size()) return std::nullopt;
    std::string_view s = b.substr(static_cast<std::size_t>(at), static_cast<std::size_t>(len));
    return s.substr(0, s.find('\0'));
  };
  Catalogue out;
  out.reserve(static_cast<std::size_t>(count));
  for (std::uint64_t i = 0; i < count; ++i) {
    const auto id = text(ids, i);
    const auto tr = text(texts, i);
    if (!id || !tr) {
      fail(error, "string " + std::to_string(i) + " outside the file");
      return std::nullopt;
    }
    if (id->empty() || tr->empty()) continue;  // the header entry
    // emplace keeps the first translation when an id occurs twice.
    out.emplace(std::string(*id), std::string(*tr));
  }
  return out;
}

// Returns a reference to a static empty string when nothing is found, so the result stays valid
// after the call.
const std::string& NameCatalogues::name(const std::string& language, const std::string& id) const {
  static const std::string kNone;
  const auto lang = by_language.find(language);
  if (lang == by_language.end()) return kNone;
  const auto it = lang->second.find(id);
  return it == lang->second.end() ? kNone : it->second;
}

std::optional<NameCatalogues> load_name_catalogues(const std::filesystem::path& dir,
                                                   const std::vector<std::string>& languages,
                                                   std::string* error) {
  // The set removes duplicate languages gathered from several countries. It also adds the required
  // languages even when no country lists them.
  std::set<std::string> wanted(languages.begin(), languages.end());
  wanted.insert(std::begin(kRequiredLanguages), std::end(kRequiredLanguages));
  const std::set<std::string> required(std::begin(kRequiredLanguages),
                                       std::end(kRequiredLanguages));
  NameCatalogues out;
  for (const std::string& lang : wanted) {
    // Empty names and names with '/' or '.' are skipped, so the path stays inside dir.
    if (lang.empty() || lang.find('/') != std::string::npos || lang.find('.') != std::string::npos)
      continue;
    const auto path = dir / lang / "LC_MESSAGES" / "geonames.mo";
    std::ifstream f(path, std::ios::binary);
    if (!f) {
      // A missing catalogue only stops loading for a required language; other languages are simply
      // left out.
      if (required.count(lang) == 0) continue;
      fail(error, "no place name catalogue " + path.string() +
                      " (the Debian package libgeonames-common provides it)");
      return std::nullopt;
    }
    const std::string bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    if (f.bad()) {
      fail(error, "cannot read " + path.string());
      return std::nullopt;
    }
    std::string why;
    auto catalogue = read_mo_catalogue(bytes, &why);
    // A required catalogue must parse and hold at least one name; an optional one may be empty.
    if (!catalogue || (required.count(lang) != 0 && catalogue->empty())) {
      fail(error, path.string() + ": " + (catalogue ? std::string("no names") : why));
      return std::nullopt;
    }
    out.by_language.emplace(lang, std::move(*catalogue));
  }
  return out;
}

std::string transliterate_cyrillic(std::string_view utf8) {
  // U+0400 to U+045F: Ѐ Ё Ђ Ѓ Є Ѕ І Ї Ј Љ Њ Ћ Ќ Ѝ Ў Џ, А to Я, а to я, ѐ to џ.
  static const char* const kExtraUpper[16] = {"E", "E",  "Dj", "G", "Ye", "Dz", "I", "Yi",
                                              "J", "Lj", "Nj", "C", "K",  "I",  "U", "Dz"};
  static const char* const kUpper[32] = {
      "A", "B", "V", "G", "D", "E",  "Zh", "Z",  "I",  "Y",    "K", "L", "M", "N", "O",  "P",
      "R", "S", "T", "U", "F", "Kh", "Ts", "Ch", "Sh", "Shch", "",  "Y", "",  "E", "Yu", "Ya"};
  std::string out;
  for (std::size_t pos = 0; pos < utf8.size();) {
    const std::size_t start = pos;
    const char32_t cp = base::next_code_point(utf8, pos);
    // Code points outside U+0400..U+045F are copied as their original UTF-8 bytes.
    if (cp < 0x400 || cp > 0x45F) {
      out += utf8.substr(start, pos - start);
      continue;
    }
    std::string latin;
    bool lower = false;
    // Four ranges: U+0400..040F use the extra table, U+0410..042F the main table, U+0430..044F the
    // main table in lower case, and U+0450..045F the extra table in lower case. Empty entries drop
    // the letter.
    if (cp < 0x410) {
      latin = kExtraUpper[cp - 0x400];
    } else if (cp < 0x430) {
      latin = kUpper[cp - 0x410];
    } else if (cp < 0x450) {
      latin = kUpper[cp - 0x430];
      lower = true;
    } else {
      latin = kExtraUpper[cp - 0x450];
      lower = true;
    }
    if (lower) {
      for (char& c : latin) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    } else if (latin.size() > 1 && pos < utf8.size()) {
      // A capital digraph before capitals is written in capitals (МОСКВА -> MOSKVA, ЖУК).
      std::size_t next = pos;
      const char32_t after = base::next_code_point(utf8, next);
      // Only a capital Cyrillic letter next switches the digraph to capitals. "Жук" gives "Zhuk",
      // "ЖУК" gives "ZHUK".
      if ((after >= 0x410 && after < 0x430) || (after >= 0x400 && after < 0x410)) {
        for (char& c : latin) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
      }
    }
    out += latin;
  }
  return out;
}

// Tries three ways in turn: direct conversion, then folded conversion, then folded conversion
// after transliteration. The first that succeeds is cut to 50 bytes.
std::optional<std::string> atlas_name(std::string_view utf8) {
  if (utf8.empty()) return std::nullopt;
  bool ok = true;
  std::string oem = places::utf8_to_oem(utf8, &ok);
  if (!ok) oem = places::utf8_to_oem_folded(utf8, &ok);
  if (!ok) oem = places::utf8_to_oem_folded(transliterate_cyrillic(utf8), &ok);
  if (!ok || oem.empty()) return std::nullopt;
  return cut(std::move(oem));
}

PlaceNames place_names(const PlaceSource& p, const NameCatalogues& catalogues) {
  PlaceNames out;
  const std::string& german = catalogues.name("de", p.id);
  std::optional<std::string> shown;
  // German is shown only for a German-speaking country whose catalogue has a German name that
  // converts.
  if (p.german_shown && !german.empty()) {
    shown = atlas_name(german);
    out.german = shown.has_value();
  }
  if (!shown) {
    // The main name; its ASCII form when the code page lacks a letter of it.
    bool ok = true;
    // Fallback chain: the main name, then its ASCII form, then the folded main name.
    // unrepresentable is set only when even folding fails, and that output is kept anyway.
    std::string oem = places::utf8_to_oem(p.name, &ok);
    if (!ok) {
      oem = places::utf8_to_oem(p.ascii_name, &ok);
      if (!ok || oem.empty()) {
        oem = places::utf8_to_oem_folded(p.name, &ok);
        out.unrepresentable = !ok;
      }
    }
    shown = cut(std::move(oem));
  }
  out.shown = std::move(*shown);
  // The shown name's key is reserved first, so no further name repeats it.
  std::set<std::string> keys = {places::name_normieren(out.shown)};
  auto add = [&](const std::string& utf8) {
    const auto oem = atlas_name(utf8);
    if (oem && keys.insert(places::name_normieren(*oem)).second) out.also.push_back(*oem);
  };
  // Order sets which name survives when two share a key: German, the traditional German names, the
  // country's languages, the main name, then its ASCII form. For example, with "München" shown,
  // the main name "Munich" is added, and the ASCII form is dropped if its key equals that of
  // "Munich".
  add(german);
  for (const std::string& name : p.more_german) add(name);
  for (const std::string& lang : p.languages) add(catalogues.name(lang, p.id));
  add(p.name);
  add(p.ascii_name);
  return out;
}

std::optional<std::unordered_map<std::string, std::vector<std::string>>> read_german_names(
    std::string_view text, std::string* error) {
  std::unordered_map<std::string, std::vector<std::string>> out;
  std::size_t number = 0;
  for (std::size_t start = 0; start < text.size();) {
    // The last line needs no newline: npos is clamped to the text's end.
    const std::size_t end = std::min(text.find('\n', start), text.size());
    const std::string_view line = text.substr(start, end - start);
    start = end + 1;
    // number counts every line, comments and blank lines included, so error messages name the file
    // line.
    ++number;
    if (line.empty() || line[0] == '#') continue;
    const std::size_t tab = line.find('\t');
    const std::string_view id = line.substr(0, tab);
    std::string_view name =
        tab == std::string_view::npos ? std::string_view() : line.substr(tab + 1);
    // Anything after a second tab, such as a comment, is ignored.
    name = name.substr(0, name.find('\t'));
    const bool digits = !id.empty() && id.find_first_not_of("0123456789") == std::string::npos;
    // One bad line rejects the whole table. A name must also convert with atlas_name.
    if (!digits || name.empty() || !atlas_name(name)) {
      fail(error, "line " + std::to_string(number) + " is no entry \"id<TAB>name\"");
      return std::nullopt;
    }
    // An id may carry several names, kept in file order.
    out[std::string(id)].emplace_back(name);
  }
  return out;
}

}  // namespace atlasgen
