// Reads a document from arbitrary bytes: the archive error or a document whose lists keep
// their cap and which writes and reads back to the same bytes.
#include "storage/document.h"

#include <cstddef>
#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  storage::dokument d;
  try {
    storage::dokument_lesen(d, std::span<const std::uint8_t>(data, size));
  } catch (const base::ArchiveError&) {
    return 0;
  }
  if (d.horoskope.size() > storage::kListenGrenze || d.ereignisse.size() > storage::kListenGrenze) {
    __builtin_trap();
  }
  const auto once = storage::dokument_schreiben(d);
  storage::dokument again;
  storage::dokument_lesen(again, once);
  if (storage::dokument_schreiben(again) != once) __builtin_trap();
  return 0;
}
