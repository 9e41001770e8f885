// A small atlas written into a temporary directory: packed place and zone files.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "datagen/atlas/lzhuf_encoder.h"
#include "places/terrava.h"

namespace fixture {

namespace fs = std::filesystem;

class temp_dir {
 public:
  temp_dir() {
    std::string templ = (fs::temp_directory_path() / "atlasXXXXXX").string();
    path_ = mkdtemp(templ.data());
  }
  ~temp_dir() { fs::remove_all(path_); }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

inline std::string field(const std::string& text, std::size_t room) {
  std::string f(1, static_cast<char>(text.size()));
  f += text;
  f.resize(room + 1, '\0');
  return f;
}

// One place record; format A has room for 5 characters of zone reference, B for 3.
inline std::string record(const std::string& oem_name, const std::string& ref,
                          const std::string& lon, const std::string& lat, bool format_a = true) {
  return field(oem_name, 50) + field(ref, format_a ? 5 : 3) + field(lon, 6) + field(lat, 6);
}

inline void write_packed(const fs::path& p, const std::string& content) {
  fs::create_directories(p.parent_path());
  const auto packed = atlasgen::lzhuf_encode(
      std::span(reinterpret_cast<const unsigned char*>(content.data()), content.size()));
  std::ofstream(p, std::ios::binary)
      .write(reinterpret_cast<const char*>(packed.data()),
             static_cast<std::streamsize>(packed.size()));
}

// Records the messages and answers the place choice with a fixed index (nullopt = cancel).
class recording_ui : public places::atlas_ui {
 public:
  void meldung(const std::string& text) override { meldungen.push_back(text); }
  std::optional<std::size_t> ort_waehlen(const std::vector<places::ort_treffer>& t) override {
    gezeigt = t;
    return wahl;
  }
  std::vector<std::string> meldungen;
  std::vector<places::ort_treffer> gezeigt;
  std::optional<std::size_t> wahl = 0;
};

}  // namespace fixture
