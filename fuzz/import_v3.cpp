// Reads every record of a version-3 data file from arbitrary bytes.
#include "storage/import_v3.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const storage::Datenbank3 d(std::vector<std::uint8_t>(data, data + size));
  storage::v3_satz s;
  std::size_t n = 0;
  while (d.lesen(n, s)) ++n;
  if (n != d.anzahl()) __builtin_trap();
  return 0;
}
