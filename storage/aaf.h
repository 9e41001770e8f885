// AAF exchange files: "#A93:" and "#B93:" records of a person's birth data, "#COM:" and the
// program's own position records.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "chart/horoskop.h"

namespace chart {
struct CalcContext;
}

namespace storage {

class datenbank;

inline constexpr std::size_t kAafZeile = 511;  // characters of a line read at once

// A file's bytes as UTF-8: read as UTF-8 when they are valid UTF-8 (a byte-order mark is
// dropped), else as code page 1252.
std::string aaf_text(std::string_view bytes);

// Surname and first name of a chart name.
std::pair<std::string, std::string> aaf_name_teilen(std::string_view name);

class aaf_leser {
 public:
  explicit aaf_leser(std::string_view datei_bytes) : text_(aaf_text(datei_bytes)) {}
  // `aaf_lesen`: the next person as a chart record with the given house system, or nothing
  // at the end of the file. Malformed records are skipped.
  std::optional<chart::horoskop> aaf_lesen(std::uint8_t hausflg);

 private:
  bool zeile(std::string& out);
  std::string text_;
  std::size_t pos_ = 0;
};

// `aaf_schreiben`: the records of one chart as UTF-8 text.
std::string aaf_schreiben(const chart::horoskop& h, bool mit_positionen);
// Text for the file: code page 1252 when it holds every character, else UTF-8 (which the
// reader recognises), so no name is damaged.
std::string aaf_kodieren(std::string_view utf8);

struct aaf_import_ergebnis {
  std::size_t gelesen = 0;
  std::size_t berechnet = 0;
  std::size_t gespeichert = 0;
};

// Reads the persons of a file (all, or only the first), calculates each as a radix chart and
// stores it in the database (bulk transactions); `jedes` sees each calculated chart.
aaf_import_ergebnis aaf_importieren(std::string_view datei_bytes, datenbank& db,
                                    chart::CalcContext& ctx, std::uint8_t hausflg, bool alle,
                                    const std::function<void(const chart::horoskop&)>& jedes = {});

}  // namespace storage
