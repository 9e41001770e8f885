// Reads a chart record, input data and an event record from arbitrary bytes: each read either
// succeeds or raises the archive error; what was read archives again to a fixed point.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "base/archive.h"
#include "chart/horoskop.h"

namespace {

template <class T>
void check_object(std::span<const std::uint8_t> bytes) {
  T obj;
  try {
    base::load_object(obj, bytes);
  } catch (const base::ArchiveError&) {
    return;
  }
  const std::vector<std::uint8_t> once = base::store_object(obj);
  T again;
  base::load_object(again, once);
  if (base::store_object(again) != once) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  check_object<chart::horoskop>(bytes);
  check_object<chart::grund_daten>(bytes);
  check_object<chart::ereignis>(bytes);
  return 0;
}
