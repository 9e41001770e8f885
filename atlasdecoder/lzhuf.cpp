/*
 * Unpacks an LZHUF stream. decoder::run reads a 4-byte little-endian length, then decodes adaptive
 * Huffman symbols that are either literal bytes or copies of earlier output from a 4096-byte ring.
 * Input and output pass through 4096-byte buffers over the byte_source and byte_sink interfaces.
 * Adapters for memory, vectors and C files sit behind decode_bytes and decode_file. After the
 * input ends, the bit reader pads with zero bytes and sets a flag, which lets run stop on a
 * damaged length.
 */
#include "atlasdecoder/lzhuf.h"

#include <cstdio>
#include <cstring>
#include <memory>

namespace atlasdecoder {

namespace {

// Built at compile time; distance_tables returns a reference to this same table.
constexpr position_tables kTables = make_position_tables();

constexpr std::size_t kBuffer = 4096;

class decoder {
 public:
  decoder(byte_source& in, byte_sink& out) : in_(in), out_(out) {}

  void run() {
    unsigned char head[4];
    std::size_t got = 0;
    while (got < 4) {
      const int b = next_byte();
      if (b < 0) break;
      head[got++] = static_cast<unsigned char>(b);
    }
    // A file too short for its length field decodes to nothing.
    const std::int32_t length =
        got < 4 ? 0
                : static_cast<std::int32_t>(static_cast<std::uint32_t>(head[0]) |
                                            static_cast<std::uint32_t>(head[1]) << 8 |
                                            static_cast<std::uint32_t>(head[2]) << 16 |
                                            static_cast<std::uint32_t>(head[3]) << 24);
    exhausted_ = false;
    // The ring starts as blanks, with the look-ahead area zeroed, and writing begins at kWindow -
    // kLookahead; early matches copy these start bytes, so the encoder's start state must be the
    // same.
    std::memset(ring_, ' ', kWindow - kLookahead);
    std::memset(ring_ + (kWindow - kLookahead), 0, kLookahead);
    unsigned r = kWindow - kLookahead;
    std::int64_t count = 0;
    // A length with the top bit set is negative as int32, so this loop writes nothing.
    while (count < length) {
      // Once the input has run out, decoding continues for at most one window of output past the
      // first symbol finished on padded bits.
      if (exhausted_ && count - exhausted_at_ >= kWindow) break;
      const int c = decode_char();
      if (c < 256) {
        put(static_cast<unsigned char>(c));
        ring_[r] = static_cast<unsigned char>(c);
        r = (r + 1) & (kWindow - 1);
        ++count;
      } else {
        // The distance counts back from the byte before r: distance 0 copies the last byte
        // written.
        const unsigned i = (r - static_cast<unsigned>(decode_position()) - 1) & (kWindow - 1);
        // Symbols 256..313 are match lengths 3..60: 256 gives 256 - 255 + 2 = 3.
        const int j = c - 255 + kThreshold;
        // Each copied byte goes into the ring at once, so a copy may overlap the bytes it is
        // producing, as in a run of one repeated byte.
        for (int k = 0; k < j; ++k) {
          const unsigned char b = ring_[(i + static_cast<unsigned>(k)) & (kWindow - 1)];
          put(b);
          ring_[r] = b;
          r = (r + 1) & (kWindow - 1);
          ++count;
        }
      }
      if (exhausted_ && !exhausted_counted_) {
        exhausted_at_ = count;
        exhausted_counted_ = true;
      }
    }
    flush();
  }

 private:
  // Input through a 4096-byte buffer; -1 at the end.
  int next_byte() {
    if (in_pos_ == in_len_) {
      in_len_ = in_.read(in_buf_, kBuffer);
      in_pos_ = 0;
      if (in_len_ == 0) return -1;
    }
    return in_buf_[in_pos_++];
  }

  void put(unsigned char b) {
    out_buf_[out_len_++] = b;
    if (out_len_ == kBuffer) flush();
  }

  void flush() {
    if (out_len_ > 0) out_.write(out_buf_, out_len_);
    out_len_ = 0;
  }

  void fill_bits() {
    // Tops the left-aligned 16-bit buffer up to more than 8 bits so get_byte always has a full
    // byte; each new byte is shifted to sit just below the bits still held.
    while (bit_count_ <= 8) {
      int b = next_byte();
      if (b < 0) {
        // Past the end of the input, the stream reads as zero bits.
        b = 0;
        exhausted_ = true;
      }
      bit_buf_ = static_cast<std::uint16_t>(bit_buf_ | (b << (8 - bit_count_)));
      bit_count_ = static_cast<std::uint8_t>(bit_count_ + 8);
    }
  }

  int get_bit() {
    fill_bits();
    const int bit = bit_buf_ >> 15;
    bit_buf_ = static_cast<std::uint16_t>(bit_buf_ << 1);
    --bit_count_;
    return bit;
  }

  int get_byte() {
    fill_bits();
    const int byte = bit_buf_ >> 8;
    bit_buf_ = static_cast<std::uint16_t>(bit_buf_ << 8);
    bit_count_ = static_cast<std::uint8_t>(bit_count_ - 8);
    return byte;
  }

  int decode_char() {
    // The walk starts at the root; each bit picks son(n) or son(n)+1 until a leaf index of kNodes
    // or more is reached.
    int c = tree_.son(kRoot);
    while (c < kNodes) c = tree_.son(c + get_bit());
    c -= kNodes;
    // The tree adapts after every symbol, in the same order as the encoder's tree, so the two
    // trees stay identical.
    tree_.update(c);
    return c;
  }

  int decode_position() {
    int i = get_byte();
    // The first eight bits start with the prefix code of the upper six distance bits. The code is
    // len bits long, so len - 2 more bits complete the low six bits: a 3-bit code leaves 5 bits
    // and needs 1 more.
    const int upper = kTables.code[i] << 6;
    int j = kTables.len[i] - 2;
    while (j-- > 0) i = (i << 1) + get_bit();
    return upper | (i & 0x3f);
  }

  byte_source& in_;
  byte_sink& out_;
  unsigned char in_buf_[kBuffer];
  std::size_t in_pos_ = 0;
  std::size_t in_len_ = 0;
  unsigned char out_buf_[kBuffer];
  std::size_t out_len_ = 0;
  std::uint16_t bit_buf_ = 0;
  std::uint8_t bit_count_ = 0;
  bool exhausted_ = false;
  bool exhausted_counted_ = false;
  std::int64_t exhausted_at_ = 0;
  unsigned char ring_[kWindow];
  huffman_tree tree_;
};

class memory_source final : public byte_source {
 public:
  explicit memory_source(std::span<const unsigned char> data) : data_(data) {}
  std::size_t read(unsigned char* buf, std::size_t n) override {
    // Copies at most what is left, and returns 0 once the span is used up.
    const std::size_t k = n < data_.size() - pos_ ? n : data_.size() - pos_;
    if (k > 0) std::memcpy(buf, data_.data() + pos_, k);
    pos_ += k;
    return k;
  }

 private:
  std::span<const unsigned char> data_;
  std::size_t pos_ = 0;
};

class vector_sink final : public byte_sink {
 public:
  explicit vector_sink(std::vector<unsigned char>& v) : v_(v) {}
  void write(const unsigned char* buf, std::size_t n) override {
    v_.insert(v_.end(), buf, buf + n);
  }

 private:
  std::vector<unsigned char>& v_;
};

class file_source final : public byte_source {
 public:
  explicit file_source(std::FILE* f) : f_(f) {}
  std::size_t read(unsigned char* buf, std::size_t n) override {
    return f_ != nullptr ? std::fread(buf, 1, n, f_) : 0;
  }

 private:
  std::FILE* f_;
};

class file_sink final : public byte_sink {
 public:
  explicit file_sink(std::FILE* f) : f_(f) {}
  void write(const unsigned char* buf, std::size_t n) override { std::fwrite(buf, 1, n, f_); }

 private:
  std::FILE* f_;
};

struct file_closer {
  // unique_ptr calls this only for a non-null handle.
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using file_ptr = std::unique_ptr<std::FILE, file_closer>;

// Paths are cut to their first 255 characters.
void cut_path(const char* path, char (&out)[256]) {
  std::size_t n = 0;
  // A null path gives an empty name.
  if (path != nullptr) {
    while (n < 255 && path[n] != '\0') {
      out[n] = path[n];
      ++n;
    }
  }
  out[n] = '\0';
}

}  // namespace

const position_tables& distance_tables() {
  return kTables;
}

void decode(byte_source& in, byte_sink& out) {
  // The decoder state is about 12 KiB; keep it off the caller's stack.
  auto d = std::make_unique<decoder>(in, out);
  d->run();
}

std::vector<unsigned char> decode_bytes(std::span<const unsigned char> packed) {
  std::vector<unsigned char> result;
  memory_source in(packed);
  vector_sink out(result);
  decode(in, out);
  return result;
}

void decode_file(const char* in_path, const char* out_path) {
  char in_name[256];
  char out_name[256];
  cut_path(in_path, in_name);
  cut_path(out_path, out_name);
  file_ptr in(std::fopen(in_name, "rb"));
  file_ptr out(std::fopen(out_name, "wb"));
  // Both files are opened before any check, so an unreadable input still leaves an empty output
  // file.
  if (!out) return;
  if (!in) return;  // the output stays empty
  file_source src(in.get());
  file_sink dst(out.get());
  decode(src, dst);
}

}  // namespace atlasdecoder
