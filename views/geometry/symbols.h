// The symbol sets: each body, sign and aspect code drawn as a real astrological glyph.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace storage {
struct bildschirm_para;
}

namespace views {

// Character codes of the symbol font "Terrava %db".
std::uint8_t body_code(int body, const std::array<std::uint8_t, 4>& variants);
std::uint8_t sign_code(int sign);

// UTF-8 glyph of a symbol-font character code; empty for a code without one. A few codes
// have no character of their own in Unicode: those are drawn as vector glyphs (vector_glyph).
std::string_view glyph_of_code(std::uint8_t code);

// Codes drawn by the drawing layer's own paths.
inline constexpr std::uint8_t kTrPlutoVariantCode = 0xE0;
inline constexpr std::uint8_t kTrueNodeCode = 0xD3;
bool vector_glyph(std::uint8_t code);

// Font families of a symbol set (fallbacks in order). Set 1 is the default.
std::array<std::string_view, 3> symbol_families(int set);

// Colours (RGB, red in the low byte).
std::uint32_t body_colour(const storage::bildschirm_para& bp, int body);

// Number of glyph variants the symbol sets offer for Uranus, Neptun, Pluto, TrPluto.
inline constexpr std::array<int, 4> kVariantCounts{2, 2, 5, 2};

}  // namespace views
