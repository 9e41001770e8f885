// A small atlas written into a temporary directory: packed place and zone records, and a
// user interface that records what the look-up shows.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "places/terrava.h"
#include "tests/atlasdecoder/atlas_files.h"

namespace fixture {

namespace fs = std::filesystem;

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
