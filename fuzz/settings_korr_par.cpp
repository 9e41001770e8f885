// Reads korrektur_para from arbitrary bytes.
#include <cstddef>
#include <cstdint>
#include <span>

#include "settings/korrektur_para.h"
#include "settings_roundtrip.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // A default-constructed object is read; when that succeeds, its stored form must reload and
  // store to identical bytes.
  fuzz_settings::check(std::span<const std::uint8_t>(data, size),
                       fuzz_settings::load_plain<storage::korrektur_para>);
  return 0;
}
