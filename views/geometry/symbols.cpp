/*
 * Drawing a symbol takes two steps. body_code and sign_code turn a body or sign index into a
 * one-byte symbol-font code, and glyph_of_code turns that code into a UTF-8 glyph. Bodies with
 * alternative forms take the chosen form from a four-entry variants array: entry 0 for body 7, 1
 * for body 8, 2 for body 9 and 3 for body 14. Codes that glyph_of_code leaves without a character
 * are flagged by vector_glyph for the drawing layer. Font fallback order and body colours are also
 * chosen here.
 */
#include "views/geometry/symbols.h"

#include <algorithm>

#include "settings/bildschirm_para.h"

namespace views {

// A variants entry of 0 keeps the default code, and a nonzero entry selects an alternative code.
std::uint8_t body_code(int body, const std::array<std::uint8_t, 4>& variants) {
  switch (body) {
    case 7:
      return variants[0] ? 0xE1 : 0xCC;
    case 8:
      // The entry is capped at 2, so any value from 2 up gives 0xE3.
      return variants[1] ? static_cast<std::uint8_t>(0xE1 + std::min<int>(variants[1], 2)) : 0xCD;
    case 9:
      // The entry is capped at 6. For example, 3 gives 0xE7, and 9 gives 0xEA.
      return variants[2] ? static_cast<std::uint8_t>(0xE4 + std::min<int>(variants[2], 6)) : 0xCE;
    case 10:
      return 0xD2;
    case 11:
      return 0xD3;
    case 12:
      return 0xCF;
    case 13:
      return 0xD1;
    case 14:
      return variants[3] ? 0xE0 : 0xD0;
    case 15:
      return 0xEB;
    case 23:
      return 0x87;
    case 24:
      return 0x89;
    default:
      // Bodies 0 to 6 and 16 to 22 map straight from 0xC5, so body 3 gives 0xC8 and body 16 gives
      // 0xD5. Any other index gives 0, which has no glyph.
      if ((body >= 0 && body <= 6) || (body >= 16 && body <= 22))
        return static_cast<std::uint8_t>(0xC5 + body);
      return 0;
  }
}

// Codes skip 0x9D and 0x9E after the third sign, so sign 2 gives 0x9C and sign 3 gives 0x9F.
// Out-of-range signs give 0.
std::uint8_t sign_code(int sign) {
  if (sign < 0 || sign > 11) return 0;
  return static_cast<std::uint8_t>(sign <= 2 ? 0x9A + sign : 0x9C + sign);
}

// Any code not listed, including 0, gives an empty view. The views point at string literals, so
// they stay valid for the program's lifetime.
std::string_view glyph_of_code(std::uint8_t code) {
  switch (code) {
    // Bodies
    case 0xC5:
      return "☉";
    case 0xC6:
      return "☽";
    case 0xC7:
      return "☿";
    case 0xC8:
      return "♀";
    case 0xC9:
      return "♂";
    case 0xCA:
      return "♃";
    case 0xCB:
      return "♄";
    case 0xCC:
      return "♅";
    case 0xE1:
      return "⛢";  // Uranus, astronomical form
    case 0xCD:
      return "♆";
    case 0xE2:
      return "⯉";  // Neptun, second form
    case 0xE3:
      return "⯉";
    case 0xCE:
      return "♇";
    case 0xE5:
      return "⯓";  // Pluto, second to fifth form
    case 0xE6:
      return "⯔";
    case 0xE7:
      return "⯕";
    case 0xE8:
      return "⯖";
    case 0xE9:
      return "⯖";
    case 0xEA:
      return "⯖";
    case 0xD2:
      return "☊";
    case 0xD3:
      return "☊";  // true node: drawn with its own mark
    case 0xCF:
      return "⚷";
    case 0xD1:
      return "⚸";
    case 0xD0:
      return "⯗";  // Transpluto
    case 0xE0:
      return "";  // Transpluto, Isis form: vector glyph
    case 0xEB:
      return "⚶";
    case 0xD5:
      return "⚳";
    case 0xD6:
      return "⚴";
    case 0xD7:
      return "⚵";
    case 0xD8:
      return "☾";  // Er-Mond
    case 0xD9:
      return "♁";  // Erde
    case 0xDA:
      return "Ap";
    case 0xDB:
      return "GC";
    case 0x87:
      return "AC";
    case 0x89:
      return "MC";
    // Signs
    case 0x9A:
      return "♈\xEF\xB8\x8E";
    case 0x9B:
      return "♉\xEF\xB8\x8E";
    case 0x9C:
      return "♊\xEF\xB8\x8E";
    case 0x9F:
      return "♋\xEF\xB8\x8E";
    case 0xA0:
      return "♌\xEF\xB8\x8E";
    case 0xA1:
      return "♍\xEF\xB8\x8E";
    case 0xA2:
      return "♎\xEF\xB8\x8E";
    case 0xA3:
      return "♏\xEF\xB8\x8E";
    case 0xA4:
      return "♐\xEF\xB8\x8E";
    case 0xA5:
      return "♑\xEF\xB8\x8E";
    case 0xA6:
      return "♒\xEF\xB8\x8E";
    case 0xA7:
      return "♓\xEF\xB8\x8E";
    // Aspects
    case 0xB2:
      return "☌";
    case 0xB3:
      return "☍";
    case 0xB7:
      return "△";
    case 0xB4:
      return "□";
    case 0xB8:
      return "⚹";
    case 0xB5:
      return "∠";
    case 0xB6:
      return "⚼";
    case 0xB9:
      return "⚺";
    case 0xBA:
      return "⚻";
    case 0xBB:
      return "Q";
    case 0xBF:
      return "bQ";
    case 0x4E:
      return "N";
    case 0x42:
      return "B";
    case 0x54:
      return "T";
    default:
      return "";
  }
}

// Must agree with glyph_of_code, where 0xE0 has no character of its own.
bool vector_glyph(std::uint8_t code) {
  return code == kTrPlutoVariantCode || code == kTrueNodeCode;
}

// Set 0 puts DejaVu Sans first. Any other value, including the default 1, starts with the Noto
// families.
std::array<std::string_view, 3> symbol_families(int set) {
  if (set == 0) return {"DejaVu Sans", "Noto Sans Symbols", "Noto Sans Symbols2"};
  return {"Noto Sans Symbols", "Noto Sans Symbols2", "DejaVu Sans"};
}

// Only bodies 0 to 15 have their own colour. Any other index, negative ones included, uses the
// digit colour.
std::uint32_t body_colour(const storage::bildschirm_para& bp, int body) {
  if (body >= 0 && body < 16) return bp.planeten_farben[static_cast<std::size_t>(body)];
  return bp.ziffern_farbe;
}

}  // namespace views
