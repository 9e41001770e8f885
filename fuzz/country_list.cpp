// "LandList98.txt" into the fixed-column reader and the code of a tree item.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "places/laender.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view file(reinterpret_cast<const char*>(data), size);
  for (const auto& land : places::laender_lesen(file)) {
    if (land.code.empty()) __builtin_trap();
    places::land_code_aus_text(places::land_eintrag_text(land));
  }
  return 0;
}
