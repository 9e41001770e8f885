/*
 * Compresses atlas files with LZSS and adaptive Huffman coding. lzhuf_encode slides input through
 * a ring-buffer window and asks the matcher's binary search trees for the longest earlier match at
 * each position. It then emits either a literal or a (length, distance) pair through lzhuf_writer.
 * The writer codes each symbol with atlasdecoder's huffman_tree and updates that tree after every
 * symbol, so the encoder and decoder must see the same symbol sequence. Distances are sent as a
 * variable-length code for their upper six bits plus six plain bits. All bits are packed most
 * significant first behind a 4-byte length header that finish() fills in last.
 */
#include "datagen/atlas/lzhuf_encoder.h"

#include <cstring>
#include <memory>

namespace atlasgen {

namespace {

constexpr int N = atlasdecoder::kWindow;
constexpr int F = atlasdecoder::kLookahead;
constexpr int THRESHOLD = atlasdecoder::kThreshold;
constexpr int T = atlasdecoder::kNodes;
constexpr int R = atlasdecoder::kRoot;
// NIL is one past the last window position and means "no node"; lson and dad have one extra slot
// so it can be written as an index.
constexpr int NIL = N;

// Code and length of the upper six bits of a distance: where each upper value first
// appears in the decoder's 8-bit prefix table.
struct upper_code {
  unsigned char code[64];
  unsigned char len[64];
};

// Walks the prefixes from 255 down, so for each upper value the lowest prefix that decodes to it
// wins. The code is stored left-aligned in 8 bits, and len says how many of those bits count.
constexpr upper_code make_upper_code() {
  constexpr atlasdecoder::position_tables t = atlasdecoder::make_position_tables();
  upper_code u{};
  for (int prefix = 255; prefix >= 0; --prefix) {
    u.code[t.code[prefix]] = static_cast<unsigned char>(prefix);
    u.len[t.code[prefix]] = t.len[prefix];
  }
  return u;
}

constexpr upper_code kUpper = make_upper_code();

// Longest-match search over binary trees of the window (LZSS).
class matcher {
 public:
  matcher() {
    // rson[N+1 .. N+256] are the roots of 256 trees, one per first byte of a string. A dad of NIL
    // marks a position that is in no tree.
    for (int i = N + 1; i <= N + 256; ++i) rson[i] = NIL;
    for (int i = 0; i < N; ++i) dad[i] = NIL;
  }

  // Searches the tree of key[0] for the longest match of the F bytes at r, leaving the result in
  // position and length, and links r into the tree. On a full F-byte match, r takes over the old
  // node p's place instead, because the newer string is closer.
  void insert(int r) {
    int cmp = 1;
    const unsigned char* key = &text[r];
    int p = N + 1 + key[0];
    rson[r] = lson[r] = NIL;
    length = 0;
    for (;;) {
      if (cmp >= 0) {
        if (rson[p] != NIL) {
          p = rson[p];
        } else {
          rson[p] = r;
          dad[r] = p;
          return;
        }
      } else {
        if (lson[p] != NIL) {
          p = lson[p];
        } else {
          lson[p] = r;
          dad[r] = p;
          return;
        }
      }
      int i = 1;
      for (; i < F; ++i) {
        cmp = key[i] - text[p + i];
        if (cmp != 0) break;
      }
      // Only matches longer than THRESHOLD are recorded. d is the ring distance minus one: r = 10,
      // p = 4 gives d = 5, which copies from 6 bytes back. For equal lengths the smaller d is
      // kept.
      if (i > THRESHOLD) {
        const int d = ((r - p) & (N - 1)) - 1;
        if (i > length) {
          position = d;
          length = i;
          if (length >= F) break;
        } else if (i == length && d < position) {
          position = d;
        }
      }
    }
    dad[r] = dad[p];
    lson[r] = lson[p];
    rson[r] = rson[p];
    dad[lson[p]] = r;
    dad[rson[p]] = r;
    if (rson[dad[p]] == p) {
      rson[dad[p]] = r;
    } else {
      lson[dad[p]] = r;
    }
    dad[p] = NIL;
  }

  // Binary-tree deletion. A node with two children is replaced by its in-order predecessor q, the
  // rightmost node of its left subtree.
  void remove(int p) {
    if (dad[p] == NIL) return;
    int q;
    if (rson[p] == NIL) {
      q = lson[p];
    } else if (lson[p] == NIL) {
      q = rson[p];
    } else {
      q = lson[p];
      if (rson[q] != NIL) {
        do {
          q = rson[q];
        } while (rson[q] != NIL);
        rson[dad[q]] = lson[q];
        dad[lson[q]] = dad[q];
        lson[q] = lson[p];
        dad[lson[p]] = q;
      }
      rson[q] = rson[p];
      dad[rson[p]] = q;
    }
    dad[q] = dad[p];
    if (rson[dad[p]] == p) {
      rson[dad[p]] = q;
    } else {
      lson[dad[p]] = q;
    }
    dad[p] = NIL;
  }

  // Holds F - 1 bytes beyond the window that mirror the first F - 1 bytes (see the write at s +
  // N), so comparisons near the end need no wrap-around.
  unsigned char text[N + F - 1] = {};
  int lson[N + 1];
  int rson[N + 257];
  int dad[N + 1];
  int position = 0;
  int length = 0;
};

}  // namespace

lzhuf_writer::lzhuf_writer() {
  // Four placeholder bytes that finish() overwrites with the little-endian length.
  out_.resize(4);
}

void lzhuf_writer::put_bits(unsigned value, int count) {
  // value holds count bits, most significant first.
  for (int k = count - 1; k >= 0; --k) {
    // Bits collect in bit_buf_ and leave as a byte once eight have gathered.
    bit_buf_ = (bit_buf_ << 1) | ((value >> k) & 1u);
    if (++bit_count_ == 8) {
      out_.push_back(static_cast<unsigned char>(bit_buf_));
      bit_buf_ = 0;
      bit_count_ = 0;
    }
  }
}

void lzhuf_writer::encode_symbol(int symbol) {
  // Path from the leaf up to the root, sent root first; it may be longer than 16 bits.
  unsigned char path[T];
  int n = 0;
  // Leaves sit at symbol + T. The low bit of each node index on the way up gives the branch taken
  // into it.
  int k = tree_.parent(symbol + T);
  do {
    path[n++] = static_cast<unsigned char>(k & 1);
    k = tree_.parent(k);
  } while (k != R);
  while (n > 0) put_bits(path[--n], 1);
  // The tree adapts only after the symbol is sent, so the code just written came from the tree as
  // it was before the update.
  tree_.update(symbol);
}

void lzhuf_writer::literal(unsigned char c) {
  encode_symbol(c);
}

void lzhuf_writer::match(int length, int distance) {
  // Length symbols follow the 256 literals: the shortest match, THRESHOLD + 1, maps to symbol 256.
  encode_symbol(255 - THRESHOLD + length);
  const int upper = distance >> 6;
  // The upper six bits of a distance (0..63 for 0..4095) use the prefix code shifted down from its
  // left-aligned form. The low six bits follow unchanged.
  put_bits(kUpper.code[upper] >> (8 - kUpper.len[upper]), kUpper.len[upper]);
  put_bits(static_cast<unsigned>(distance & 0x3f), 6);
}

std::vector<unsigned char> lzhuf_writer::finish(std::uint32_t declared_length) {
  // Fills the last partial byte with zero bits.
  if (bit_count_ > 0) put_bits(0, 8 - bit_count_);
  for (int i = 0; i < 4; ++i)
    out_[static_cast<std::size_t>(i)] = static_cast<unsigned char>(declared_length >> (8 * i));
  return std::move(out_);
}

std::vector<unsigned char> lzhuf_encode(std::span<const unsigned char> data) {
  lzhuf_writer w;
  // Empty input yields only the 4-byte header holding 0.
  if (data.empty()) return w.finish(0);
  auto m = std::make_unique<matcher>();
  std::size_t next = 0;
  int s = 0;
  int r = N - F;
  // Window bytes before the data start as spaces, and matches may copy from them.
  std::memset(m->text, ' ', static_cast<std::size_t>(r));
  int len = 0;
  for (; len < F && next < data.size(); ++len) m->text[r + len] = data[next++];
  // The F strings just before r, all spaces, are inserted so that the first data bytes can already
  // match them.
  for (int i = 1; i <= F; ++i) m->insert(r - i);
  m->insert(r);
  do {
    // A match is capped at the bytes still in the lookahead, so it never runs past the end of the
    // data.
    if (m->length > len) m->length = len;
    if (m->length <= THRESHOLD) {
      m->length = 1;
      w.literal(m->text[r]);
    } else {
      w.match(m->length, m->position);
    }
    const int last = m->length;
    int i = 0;
    for (; i < last && next < data.size(); ++i) {
      const unsigned char c = data[next++];
      // The oldest string s must leave its tree before its byte is overwritten.
      m->remove(s);
      m->text[s] = c;
      if (s < F - 1) m->text[s + N] = c;
      s = (s + 1) & (N - 1);
      r = (r + 1) & (N - 1);
      m->insert(r);
    }
    // Once the input is used up the window still advances. len shrinks by one per step, and only
    // strings that still hold bytes are inserted.
    while (i++ < last) {
      m->remove(s);
      s = (s + 1) & (N - 1);
      r = (r + 1) & (N - 1);
      if (--len) m->insert(r);
    }
  } while (len > 0);
  return w.finish(static_cast<std::uint32_t>(data.size()));
}

}  // namespace atlasgen
