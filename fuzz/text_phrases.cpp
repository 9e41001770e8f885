// A phrase file into the reader, its ordered look-up and the phrase formats.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "texts/module_datei.h"
#include "texts/rtf.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::string error;
  auto phrases = texts::PhraseFile::from_bytes(bytes, error);
  if (!phrases) return 0;
  const std::array<std::string, 2> args{"Häuser", "Koch"};
  for (int n : {0, 20, 21, 22, 28, 30, 31, 40, 41, 50, 59, 20, 0, 161, 1000000000}) {
    const auto text = phrases->get(n);
    if (!text) continue;
    if (text->size() > 4 * texts::kMaxPhrasenZeile) __builtin_trap();
    const std::string out = texts::format_phrase(*text, args);
    for (unsigned char c : texts::rtf_text(out))
      if (c >= 0x80) __builtin_trap();
  }
  // Every rewind is paid by a look-up: never more rewinds than look-ups.
  if (phrases->rewinds() > 15) __builtin_trap();
  return 0;
}
