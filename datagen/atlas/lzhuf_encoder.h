// LZHUF encoder for the atlas files (LZSS over a 4096-byte window with adaptive Huffman
// coding), writing the 4-byte little-endian length header in front of the stream.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "atlasdecoder/lzhuf_tree.h"

namespace atlasgen {

// Writes a stream symbol by symbol; the matcher of lzhuf_encode() and tests that need exact
// streams (a particular match, the tree rebuild) both use it.
class lzhuf_writer {
 public:
  lzhuf_writer();
  void literal(unsigned char c);
  // length 3..60; distance d 0..4095 copies from d + 1 bytes back.
  void match(int length, int distance);
  // Header with the given length, then the stream padded to a whole byte.
  std::vector<unsigned char> finish(std::uint32_t declared_length);

 private:
  void put_bits(unsigned value, int count);
  void encode_symbol(int symbol);

  std::vector<unsigned char> out_;
  std::uint32_t bit_buf_ = 0;
  int bit_count_ = 0;
  atlasdecoder::huffman_tree tree_;
};

// Compresses data; the result decodes to exactly data.
std::vector<unsigned char> lzhuf_encode(std::span<const unsigned char> data);

}  // namespace atlasgen
