// Code page 850, the OEM code page of the atlas files and the country list.
#pragma once

#include <string>
#include <string_view>

namespace places {

std::string oem_to_utf8(std::string_view bytes);
// A character without a code page 850 byte becomes '?'; ok (when given) tells whether all fit.
std::string utf8_to_oem(std::string_view utf8, bool* ok = nullptr);
// Like utf8_to_oem, but a letter the code page lacks loses its accent where it is a Latin one
// (Ł -> L, ș -> s, İ -> I) and typographic quotes become plain ones; anything else is '?'.
std::string utf8_to_oem_folded(std::string_view utf8, bool* ok = nullptr);

}  // namespace places
