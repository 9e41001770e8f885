// AAF exchange files: "#A93:" and "#B93:" records of a person's birth data, "#COM:" and the
// program's own position records.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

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

// The values of the #A93 and #B93 fields; nothing when malformed or out of range. Packed
// d.mmss (h.mmss) values with their sign: south, west and east of Greenwich (the zone's
// difference to universal time) negative.
std::optional<double> aaf_breite(std::string_view feld);  // "48n08", up to 90°
std::optional<double> aaf_laenge(std::string_view feld);  // "11e35", up to 180°
std::optional<double> aaf_zone(std::string_view feld);    // "1hE00", "5hW00:00", up to 15 h
std::optional<double> aaf_zeit(std::string_view feld);    // "14:30:05", 0..24 h

// Why the bytes are no AAF text (UTF-16, binary data), or nothing.
std::optional<std::string> aaf_datei_fehler(std::string_view bytes);

// A record that was skipped: its line, the name as far as it was read, and why.
struct aaf_verworfen {
  std::size_t zeile = 0;
  std::string name;
  std::string grund;
};
inline constexpr std::size_t kAafGruende = 1000;  // reasons kept; the count goes on

class aaf_leser {
 public:
  explicit aaf_leser(std::string_view datei_bytes) : text_(aaf_text(datei_bytes)) {}
  // `aaf_lesen`: the next person as a chart record with the given house system, or nothing
  // at the end of the file. Malformed records and values out of range are skipped with their
  // reason. Time and memory are linear in the file, also for a line of any length.
  std::optional<chart::horoskop> aaf_lesen(std::uint8_t hausflg);
  std::size_t uebersprungen() const { return uebersprungen_; }
  // The first kAafGruende skipped records.
  const std::vector<aaf_verworfen>& verworfene() const { return verworfen_; }

 private:
  bool zeile(std::string& out);
  void verwerfen(std::size_t zeile_nr, std::string_view name, std::string grund);
  std::string text_;
  std::size_t pos_ = 0;
  std::size_t zeilen_ende_ = 0;
  std::size_t zeile_nr_ = 0;
  std::size_t uebersprungen_ = 0;
  std::vector<aaf_verworfen> verworfen_;
};

// `aaf_schreiben`: the records of one chart as UTF-8 text.
std::string aaf_schreiben(const chart::horoskop& h, bool mit_positionen);
// Text for the file: code page 1252 when it holds every character, else UTF-8 (which the
// reader recognises), so no name is damaged.
std::string aaf_kodieren(std::string_view utf8);

struct aaf_import_ergebnis {
  std::size_t gelesen = 0;  // persons read and valid
  std::size_t berechnet = 0;
  std::size_t gespeichert = 0;        // committed rows
  std::size_t uebersprungen = 0;      // records rejected with a reason
  std::size_t nicht_gespeichert = 0;  // calculated but not stored (reported in `fehler`)
  std::vector<aaf_verworfen> verworfene;
  std::string fehler;  // why the import stopped or rows were lost; empty when none
};

// Reads the persons of a file (all, or only the first), calculates each as a radix chart and
// stores it in the database (bulk transactions; a person already stored with the same birth
// data is updated, one with other birth data under the same name becomes a new row). `jedes`
// sees each chart once its row is committed. Charts whose bodies could not be computed stop
// the import unless `fehlende_erlaubt` (or the caller's missing-data question answered to
// continue); stored, they carry the marker in "Var_Text".
aaf_import_ergebnis aaf_importieren(std::string_view datei_bytes, datenbank& db,
                                    chart::CalcContext& ctx, std::uint8_t hausflg, bool alle,
                                    const std::function<void(const chart::horoskop&)>& jedes = {},
                                    bool fehlende_erlaubt = false);

// Largest AAF file read back to append to it.
inline constexpr std::uintmax_t kMaxAafDatei = std::uintmax_t{64} << 20;

// Writes AAF text to `path`, appended to what it holds or replacing it. A regular file is
// written whole beside itself and renamed into place, so a failure leaves the old file as it
// was and never a partial one; a device or pipe is written directly, every write and the
// close checked. False with the German reason in `fehler`.
bool aaf_datei_schreiben(const std::string& path, const std::string& text, bool anfuegen,
                         std::string& fehler);

}  // namespace storage
