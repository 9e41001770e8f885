// Unpacked place files (formats A and B) into the record scan.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "places/terrava.h"
#include "places/zonen.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // The first byte picks the key length, the next bytes are the key, the rest is the file.
  const std::size_t key_len = data[0] % 8;
  if (size < 1 + key_len) return 0;
  const std::string key =
      places::name_normieren(std::string(reinterpret_cast<const char*>(data + 1), key_len));
  const auto hits = places::orte_suchen_in(
      std::span<const unsigned char>(data + 1 + key_len, size - 1 - key_len), key);
  if (hits.size() > places::kMaxTreffer) __builtin_trap();
  for (const auto& h : hits) {
    places::koordinate_lesen(h.laenge, true);
    places::koordinate_lesen(h.breite, false);
    places::zeit_normieren(h.zonen_ref);
  }
  return 0;
}
