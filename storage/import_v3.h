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
inline constexpr std::uintmax_t kV3Grenze = std::uintmax_t{256} << 20;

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
  // Reads the data file (a regular file of at most kV3Grenze bytes); false when it cannot be
  // read, with the reason in `fehler`.
  bool oeffnen(const std::filesystem::path& dat, std::string* fehler = nullptr);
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
  std::size_t gespeichert = 0;        // committed rows
  std::size_t uebersprungen = 0;      // records out of range or not computable
  std::size_t nicht_gespeichert = 0;  // calculated but lost (reported in `fehler`)
  bool abgebrochen = false;
  std::vector<std::string> gruende;  // "Satz n (Name): reason" of the first skipped records
  std::string fehler;                // why the import stopped or rows were lost; empty when none
};

// Why a record's values cannot be a chart (empty name or date, invalid date, time, zone or
// coordinates, values that are no numbers), or "" when they can.
std::string v3_satz_fehler(const v3_satz& s);

// Progress after each stored chart: name and percent (0..100). Returning false stops.
using v3_fortschritt = std::function<bool(const std::string& name, int prozent)>;

// The import loop: every valid record becomes a radix chart (the same person with the same
// birth data already stored is updated, one with other birth data under the same name is
// added). `weiter` is asked after each record. Counts only committed rows as stored. Charts
// whose bodies could not be computed stop the import unless `fehlende_erlaubt` (or the
// caller's missing-data question answered to continue); stored, they carry the marker in
// "Var_Text".
v3_ergebnis v3_importieren(const Datenbank3& quelle, datenbank& db, chart::CalcContext& ctx,
                           std::uint8_t hausflg, const v3_fortschritt& weiter = {},
                           bool fehlende_erlaubt = false);

}  // namespace storage
