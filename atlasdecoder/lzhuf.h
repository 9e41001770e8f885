// LZHUF decoder for the compressed atlas files: a 4-byte little-endian length, then the
// LZSS + adaptive Huffman bit stream.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "atlasdecoder/lzhuf_tree.h"

namespace atlasdecoder {

// The distance prefix table the decoder reads with.
const position_tables& distance_tables();

// Where decoded bytes come from and go to; both are used through 4096-byte buffers.
class byte_source {
 public:
  virtual ~byte_source() = default;
  // Fills up to n bytes; returns how many were read (0 at the end).
  virtual std::size_t read(unsigned char* buf, std::size_t n) = 0;
};

class byte_sink {
 public:
  virtual ~byte_sink() = default;
  virtual void write(const unsigned char* buf, std::size_t n) = 0;
};

// Decodes one container (length field and stream). Stops after the declared length, or once
// the input has been exhausted for more than one window of output, so that a damaged length
// field cannot make the output grow without bound.
void decode(byte_source& in, byte_sink& out);

// In-memory form of decode().
std::vector<unsigned char> decode_bytes(std::span<const unsigned char> packed);

// The library's work: unpacks in_path into out_path (created or truncated; empty when the
// input cannot be read). Each path is cut to 255 characters.
void decode_file(const char* in_path, const char* out_path);

}  // namespace atlasdecoder
