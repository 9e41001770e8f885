// Reads bildschirm_para from arbitrary bytes.
#include <cstddef>
#include <cstdint>
#include <span>

#include "settings_roundtrip.h"
#include "storage/bildschirm_para.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The shared round trip: damage ends the run, while a good read must store, load again and store
  // the same bytes.
  fuzz_settings::check(std::span<const std::uint8_t>(data, size),
                       fuzz_settings::load_plain<storage::bildschirm_para>);
  return 0;
}
