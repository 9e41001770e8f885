// Name catalogues of the atlas generator (gettext ".mo" files) into the catalogue reader, and
// the same bytes as a name and as the table of traditional German names.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "datagen/atlas/place_names.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::string error;
  atlasgen::read_mo_catalogue(bytes, &error);
  atlasgen::atlas_name(bytes);
  atlasgen::read_german_names(bytes, &error);
  return 0;
}
