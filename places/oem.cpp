/*
 * Converts between UTF-8 and code page 850 through the shared codepage helpers. utf8_to_oem tries
 * an exact conversion first and falls back to a lossy one with '?'. utf8_to_oem_folded builds on
 * it and goes character by character only when the whole text does not fit, replacing what the
 * code page lacks with a plain letter or quote.
 */
#include "places/oem.h"

#include <optional>
#include <utility>

#include "base/codepage.h"

namespace places {

std::string oem_to_utf8(std::string_view bytes) {
  return base::cp850_to_utf8(bytes);
}

std::string utf8_to_oem(std::string_view utf8, bool* ok) {
  std::optional<std::string> whole = base::utf8_to_cp850(utf8);
  // ok reports only whether the exact conversion succeeded; the returned text is filled in either
  // way.
  if (ok != nullptr) *ok = whole.has_value();
  return whole ? std::move(*whole) : base::utf8_to_cp850_lossy(utf8, '?');
}

std::string utf8_to_oem_folded(std::string_view utf8, bool* ok) {
  // Latin Extended-A, U+0100 to U+017F, without accents.
  static constexpr std::string_view kLatinA =
      "AaAaAaCcCcCcCcDdDdEeEeEeEeEeGgGgGgGgHhHhIiIiIiIiIiJjJjKkkLlLlLlLlLlNnNnNnnNnOoOoOoOoRrRrRrSs"
      "SsSsSsTtTtTtUuUuUuUuUuUuWwYyYZzZzZzs";
  bool all = true;
  std::string whole = utf8_to_oem(utf8, &all);
  // The common case needs no character-by-character pass.
  if (all) {
    if (ok != nullptr) *ok = true;
    return whole;
  }
  all = true;
  std::string out;
  // next_code_point moves pos past one character, so each character is converted alone and its own
  // fit is known.
  for (std::size_t pos = 0; pos < utf8.size();) {
    const std::size_t start = pos;
    const char32_t cp = base::next_code_point(utf8, pos);
    bool one = true;
    const std::string b = utf8_to_oem(utf8.substr(start, pos - start), &one);
    if (one) {
      out += b;
    } else if (cp >= 0x100 && cp < 0x100 + kLatinA.size()) {
      out += kLatinA[cp - 0x100];
    } else if (cp == 0x218 || cp == 0x21A) {  // Ș Ț
      out += cp == 0x218 ? 'S' : 'T';
    } else if (cp == 0x219 || cp == 0x21B) {  // ș ț
      out += cp == 0x219 ? 's' : 't';
    } else if (cp == 0x2018 || cp == 0x2019 || cp == 0x201A || cp == 0x02BB || cp == 0x02BC) {
      out += '\'';
    } else if (cp == 0x201C || cp == 0x201D || cp == 0x201E) {
      out += '"';
    } else {
      // Only this branch clears all: folded letters and quotes count as fitting.
      out += '?';
      all = false;
    }
  }
  if (ok != nullptr) *ok = all;
  return out;
}

}  // namespace places
