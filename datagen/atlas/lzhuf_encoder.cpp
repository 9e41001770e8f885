#include "datagen/atlas/lzhuf_encoder.h"

#include <cstring>
#include <memory>

namespace atlasgen {

namespace {

constexpr int N = 4096;
constexpr int F = 60;
constexpr int THRESHOLD = 2;
constexpr int N_CHAR = 256 - THRESHOLD + F;
constexpr int T = 2 * N_CHAR - 1;
constexpr int R = T - 1;
constexpr unsigned MAX_FREQ = 0x8000;
constexpr int NIL = N;

// Code and length of the upper six bits of a distance (the encoder side of the decoder's
// 8-bit prefix table).
struct upper_code {
  unsigned char code[64];
  unsigned char len[64];
};

constexpr upper_code make_upper_code() {
  upper_code u{};
  constexpr int counts[] = {1, 3, 8, 12, 24, 16};
  int upper = 0;
  int prefix = 0;
  for (int g = 0; g < 6; ++g) {
    const int bits = g + 3;
    for (int k = 0; k < counts[g]; ++k, ++upper) {
      u.code[upper] = static_cast<unsigned char>(prefix);
      u.len[upper] = static_cast<unsigned char>(bits);
      prefix += 1 << (8 - bits);
    }
  }
  return u;
}

constexpr upper_code kUpper = make_upper_code();

// Longest-match search over binary trees of the window (LZSS).
class matcher {
 public:
  matcher() {
    for (int i = N + 1; i <= N + 256; ++i) rson[i] = NIL;
    for (int i = 0; i < N; ++i) dad[i] = NIL;
  }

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

  unsigned char text[N + F - 1] = {};
  int lson[N + 1];
  int rson[N + 257];
  int dad[N + 1];
  int position = 0;
  int length = 0;
};

}  // namespace

lzhuf_writer::lzhuf_writer() {
  out_.resize(4);
  for (int i = 0; i < N_CHAR; ++i) {
    freq_[i] = 1;
    son_[i] = static_cast<std::int16_t>(i + T);
    prnt_[i + T] = static_cast<std::int16_t>(i);
  }
  for (int i = 0, j = N_CHAR; j <= R; i += 2, ++j) {
    freq_[j] = static_cast<std::uint16_t>(freq_[i] + freq_[i + 1]);
    son_[j] = static_cast<std::int16_t>(i);
    prnt_[i] = prnt_[i + 1] = static_cast<std::int16_t>(j);
  }
  freq_[T] = 0xFFFF;
  prnt_[R] = 0;
}

void lzhuf_writer::put_bits(unsigned value, int count) {
  // value holds count bits, most significant first.
  for (int k = count - 1; k >= 0; --k) {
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
  int k = prnt_[symbol + T];
  do {
    path[n++] = static_cast<unsigned char>(k & 1);
    k = prnt_[k];
  } while (k != R);
  while (n > 0) put_bits(path[--n], 1);
  update(symbol);
}

void lzhuf_writer::reconst() {
  int j = 0;
  for (int i = 0; i < T; ++i) {
    if (son_[i] >= T) {
      freq_[j] = static_cast<std::uint16_t>((freq_[i] + 1u) / 2u);
      son_[j] = son_[i];
      ++j;
    }
  }
  for (int i = 0; j < T; i += 2, ++j) {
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
  for (int i = 0; i < T; ++i) {
    const int k = son_[i];
    prnt_[k] = static_cast<std::int16_t>(i);
    if (k < T) prnt_[k + 1] = static_cast<std::int16_t>(i);
  }
}

void lzhuf_writer::update(int symbol) {
  if (freq_[R] == MAX_FREQ) reconst();
  int c = prnt_[symbol + T];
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
      if (i < T) prnt_[i + 1] = static_cast<std::int16_t>(l);
      const int j = son_[l];
      son_[l] = static_cast<std::int16_t>(i);
      prnt_[j] = static_cast<std::int16_t>(c);
      if (j < T) prnt_[j + 1] = static_cast<std::int16_t>(c);
      son_[c] = static_cast<std::int16_t>(j);
      c = l;
    }
  } while ((c = prnt_[c]) != 0);
}

void lzhuf_writer::literal(unsigned char c) {
  encode_symbol(c);
}

void lzhuf_writer::match(int length, int distance) {
  encode_symbol(255 - THRESHOLD + length);
  const int upper = distance >> 6;
  put_bits(kUpper.code[upper] >> (8 - kUpper.len[upper]), kUpper.len[upper]);
  put_bits(static_cast<unsigned>(distance & 0x3f), 6);
}

std::vector<unsigned char> lzhuf_writer::finish(std::uint32_t declared_length) {
  if (bit_count_ > 0) put_bits(0, 8 - bit_count_);
  for (int i = 0; i < 4; ++i)
    out_[static_cast<std::size_t>(i)] = static_cast<unsigned char>(declared_length >> (8 * i));
  return std::move(out_);
}

std::vector<unsigned char> lzhuf_encode(std::span<const unsigned char> data) {
  lzhuf_writer w;
  if (data.empty()) return w.finish(0);
  auto m = std::make_unique<matcher>();
  std::size_t next = 0;
  int s = 0;
  int r = N - F;
  std::memset(m->text, ' ', static_cast<std::size_t>(r));
  int len = 0;
  for (; len < F && next < data.size(); ++len) m->text[r + len] = data[next++];
  for (int i = 1; i <= F; ++i) m->insert(r - i);
  m->insert(r);
  do {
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
      m->remove(s);
      m->text[s] = c;
      if (s < F - 1) m->text[s + N] = c;
      s = (s + 1) & (N - 1);
      r = (r + 1) & (N - 1);
      m->insert(r);
    }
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
