// Parts of the LZHUF format that the decoder and the atlas encoder must share exactly: the
// window sizes, the adaptive Huffman tree over literals and match lengths, and the prefix code
// of the upper six bits of a match distance.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace atlasdecoder {

inline constexpr int kWindow = 4096;                            // N
inline constexpr int kLookahead = 60;                           // F
inline constexpr int kThreshold = 2;                            // THRESHOLD
inline constexpr int kSymbols = 256 - kThreshold + kLookahead;  // N_CHAR = 314
inline constexpr int kNodes = 2 * kSymbols - 1;                 // T = 627
inline constexpr int kRoot = kNodes - 1;                        // R = 626
inline constexpr unsigned kMaxFreq = 0x8000;

// Prefix code of the upper six bits of a match distance, indexed by the next eight input bits.
struct position_tables {
  std::uint8_t code[256];  // d_code: upper six bits
  std::uint8_t len[256];   // d_len: code length in bits
};

constexpr position_tables make_position_tables() {
  position_tables t{};
  // Codes per upper value: 1 of length 3 (32 prefixes), 3 of length 4 (16 each), 8 of
  // length 5 (8 each), 12 of length 6 (4 each), 24 of length 7 (2 each), 16 of length 8.
  struct group {
    int count;
    int bits;
  };
  constexpr group groups[] = {{1, 3}, {3, 4}, {8, 5}, {12, 6}, {24, 7}, {16, 8}};
  int index = 0;
  int upper = 0;
  for (const group& g : groups) {
    const int span = 1 << (8 - g.bits);
    for (int k = 0; k < g.count; ++k, ++upper) {
      for (int s = 0; s < span; ++s, ++index) {
        t.code[index] = static_cast<std::uint8_t>(upper);
        t.len[index] = static_cast<std::uint8_t>(g.bits);
      }
    }
  }
  return t;
}

// Leaves are nodes kNodes..kNodes+kSymbols-1; a node's sons are son(n) and son(n)+1. The
// frequencies stay sorted, and the whole tree is rebuilt with halved counts once the root
// reaches kMaxFreq, so both sides must update it at the same symbols.
class huffman_tree {
 public:
  huffman_tree() {
    for (int i = 0; i < kSymbols; ++i) {
      freq_[i] = 1;
      son_[i] = static_cast<std::int16_t>(i + kNodes);
      prnt_[i + kNodes] = static_cast<std::int16_t>(i);
    }
    for (int i = 0, j = kSymbols; j <= kRoot; i += 2, ++j) {
      freq_[j] = static_cast<std::uint16_t>(freq_[i] + freq_[i + 1]);
      son_[j] = static_cast<std::int16_t>(i);
      prnt_[i] = prnt_[i + 1] = static_cast<std::int16_t>(j);
    }
    freq_[kNodes] = 0xFFFF;  // sentinel for the search in update()
    prnt_[kRoot] = 0;
  }

  int son(int node) const { return son_[node]; }
  int parent(int node) const { return prnt_[node]; }

  void update(int symbol) {
    if (freq_[kRoot] == kMaxFreq) reconst();
    int c = prnt_[symbol + kNodes];
    do {
      const unsigned k = ++freq_[c];
      int l = c + 1;
      if (k > freq_[l]) {
        while (k > freq_[++l]) {
        }
        --l;
        freq_[c] = freq_[l];
        freq_[l] = static_cast<std::uint16_t>(k);
        const int i = son_[c];
        prnt_[i] = static_cast<std::int16_t>(l);
        if (i < kNodes) prnt_[i + 1] = static_cast<std::int16_t>(l);
        const int j = son_[l];
        son_[l] = static_cast<std::int16_t>(i);
        prnt_[j] = static_cast<std::int16_t>(c);
        if (j < kNodes) prnt_[j + 1] = static_cast<std::int16_t>(c);
        son_[c] = static_cast<std::int16_t>(j);
        c = l;
      }
    } while ((c = prnt_[c]) != 0);
  }

 private:
  void reconst() {
    int j = 0;
    for (int i = 0; i < kNodes; ++i) {
      if (son_[i] >= kNodes) {
        freq_[j] = static_cast<std::uint16_t>((freq_[i] + 1u) / 2u);
        son_[j] = son_[i];
        ++j;
      }
    }
    for (int i = 0; j < kNodes; i += 2, ++j) {
      const unsigned f = static_cast<unsigned>(freq_[i]) + freq_[i + 1];
      int k = j - 1;
      while (f < freq_[k]) --k;
      ++k;
      const std::size_t moved = static_cast<std::size_t>(j - k);
      std::memmove(&freq_[k + 1], &freq_[k], moved * sizeof freq_[0]);
      freq_[k] = static_cast<std::uint16_t>(f);
      std::memmove(&son_[k + 1], &son_[k], moved * sizeof son_[0]);
      son_[k] = static_cast<std::int16_t>(i);
    }
    for (int i = 0; i < kNodes; ++i) {
      const int k = son_[i];
      prnt_[k] = static_cast<std::int16_t>(i);
      if (k < kNodes) prnt_[k + 1] = static_cast<std::int16_t>(i);
    }
  }

  std::uint16_t freq_[kNodes + 1];
  std::int16_t prnt_[kNodes + kSymbols];
  std::int16_t son_[kNodes];
};

}  // namespace atlasdecoder
