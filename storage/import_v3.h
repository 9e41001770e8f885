// The database of the version-3 generation: fixed records of 428 bytes after a 519-byte
// header in "<base>.dat" (the ".key" file must sit beside it), imported as radix charts.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace chart {
struct CalcContext;
}

namespace storage {

class datenbank;

inline constexpr std::size_t kV3Kopf = 519;
inline constexpr std::size_t kV3Satz = 428;
inline constexpr std::size_t kV3Gelesen = 420;

struct v3_satz {
  std::string name;  // UTF-8, from code page 850
  std::string datum;
  double zeit = 0;
  double zeit_diff = 0;
  std::string ort;
  std::string land;
  double laenge = 0;
  double breite = 0;
  std::string text1;
};

// `Datenbank3`: the reader over the data file's bytes.
class Datenbank3 {
 public:
  Datenbank3() = default;
  explicit Datenbank3(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {}
  // Reads the data file; false when it cannot be opened.
  bool oeffnen(const std::filesystem::path& dat);
  // Records present: those whose first 420 bytes lie in the file.
  std::size_t anzahl() const;
  bool lesen(std::size_t i, v3_satz& out) const;

 private:
  std::vector<std::uint8_t> bytes_;
};

// Both base + ".dat" and base + ".key" exist.
bool v3_dateien_vorhanden(const std::string& basis);

struct v3_ergebnis {
  std::size_t saetze = 0;
  std::size_t gespeichert = 0;
  std::size_t uebersprungen = 0;
  bool abgebrochen = false;
};

// Progress after each stored chart: name and percent (0..100). Returning false stops.
using v3_fortschritt = std::function<bool(const std::string& name, int prozent)>;

// The import loop: every present record becomes a radix chart stored as a new chart (a chart
// of the same name and title is overwritten). Checks `weiter` before each record.
v3_ergebnis v3_importieren(const Datenbank3& quelle, datenbank& db, chart::CalcContext& ctx,
                           std::uint8_t hausflg, const v3_fortschritt& weiter = {});

}  // namespace storage
