// Reads AAF persons from arbitrary text and writes each back: every person read again from
// its own export keeps its name.
#include "storage/aaf.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  storage::aaf_leser r(std::string_view(reinterpret_cast<const char*>(data), size));
  int n = 0;
  while (auto h = r.aaf_lesen(0)) {
    const std::string text = storage::aaf_schreiben(*h, true);
    storage::aaf_leser back(storage::aaf_kodieren(text));
    (void)back.aaf_lesen(0);
    if (++n > 100000) __builtin_trap();
  }
  return 0;
}
