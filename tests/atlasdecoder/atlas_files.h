// Packed atlas files in a temporary folder, and libtrva.so loaded as the program loads it:
// the fixture of the decoder's tests and of the atlas look-up's.
#pragma once

#include <dlfcn.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <span>
#include <string>
#include <vector>

#include "datagen/atlas/lzhuf_encoder.h"

namespace fixture {

namespace fs = std::filesystem;

class temp_dir {
 public:
  temp_dir() {
    std::string templ = (fs::temp_directory_path() / "atlasXXXXXX").string();
    path_ = mkdtemp(templ.data());
  }
  ~temp_dir() { fs::remove_all(path_); }
  temp_dir(const temp_dir&) = delete;
  temp_dir& operator=(const temp_dir&) = delete;
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

inline void write_bytes(const fs::path& p, std::span<const unsigned char> b) {
  std::ofstream(p, std::ios::binary)
      .write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

inline std::vector<unsigned char> read_bytes(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// The content packed as the atlas generator packs it, in a file whose folders are created.
inline void write_packed(const fs::path& p, const std::string& content) {
  fs::create_directories(p.parent_path());
  write_bytes(p, atlasgen::lzhuf_encode(std::span(
                     reinterpret_cast<const unsigned char*>(content.data()), content.size())));
}

// The decompressor library and its one entry point; `decode` is null when either is missing.
class decoder_library {
 public:
  using Decode = void (*)(const char*, const char*);
  explicit decoder_library(const char* name) : handle_(dlopen(name, RTLD_NOW | RTLD_LOCAL)) {
    if (handle_ != nullptr) decode = reinterpret_cast<Decode>(dlsym(handle_, "decodetrva"));
  }
  ~decoder_library() {
    if (handle_ != nullptr) dlclose(handle_);
  }
  decoder_library(const decoder_library&) = delete;
  decoder_library& operator=(const decoder_library&) = delete;
  void* handle() const { return handle_; }

  Decode decode = nullptr;

 private:
  void* handle_;
};

}  // namespace fixture
