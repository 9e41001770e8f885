// Atlas container bytes into the LZHUF decoder.
#include <cstddef>
#include <cstdint>
#include <span>

#include "atlasdecoder/lzhuf.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto out = atlasdecoder::decode_bytes(std::span<const unsigned char>(data, size));
  // Bounded by the input: at most 60 bytes per 10 input bits, plus one window after its end.
  if (out.size() > 48 * size + 4096 + 60) __builtin_trap();
  return 0;
}
