// Atlas look-up: places and their time-zone histories in the compressed atlas "Terrava".
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "places/zonen.h"

namespace places {

inline constexpr std::size_t kMaxTreffer = 80;

// Messages of the look-up, exactly as the user sees them.
namespace meldung {
inline constexpr const char* kOhneOrt = "Ohne Ort- bzw. Landesangabe kann TR keinen Ort finden";
inline constexpr const char* kKeinLand = "Terrava oder Land nicht gefunden";
inline constexpr const char* kKeineBibliothek =
    "Eine Datei, die den Zugriff auf Terrava ermöglicht, fehlt oder ist beschädigt.\n\n"
    "Die Ortskoordinaten und die Zeitzone müssen manuell eingegeben werden!";
inline constexpr const char* kKeinOrt = "Ort oder Land nicht gefunden";
}  // namespace meldung

struct ort_treffer {
  std::string name;       // UTF-8
  std::string zonen_ref;  // zone reference
  std::string laenge;     // longitude text, e.g. 13E24
  std::string breite;     // latitude text, e.g. 52N31
  bool genau = false;     // the whole name matches the search key, not only its beginning
};

// The hit to take without asking: the only hit, when its whole name is the typed one.
// Otherwise the choice is shown, so that "München" never silently becomes
// "Münchenbernsdorf".
std::optional<std::size_t> eindeutiger_treffer(const std::vector<ort_treffer>& treffer);

// What the look-up needs from the user interface: message boxes and the place choice
// "TR-Ort auswählen".
class atlas_ui {
 public:
  virtual ~atlas_ui() = default;
  virtual void meldung(const std::string& text) = 0;
  // Index of the chosen hit; nullopt when the user cancels.
  virtual std::optional<std::size_t> ort_waehlen(const std::vector<ort_treffer>& treffer) = 0;
};

struct atlas_einstellungen {
  std::string wurzel;                     // "TR" path; '\\' or '/' separators
  std::string bibliothek = "libtrva.so";  // loaded by name
};

// The library's entry point: unpacks the file of the first path into the file of the second.
using DecodeFunction = void (*)(const char*, const char*);

// Largest unpacked atlas file taken (its length field is checked before unpacking).
inline constexpr std::uint32_t kMaxUnpacked = 256u << 20;

// Unpacks an atlas file through the library into memory: the library writes into an anonymous
// in-memory file of this process, so no other look-up and no other user can see or replace it.
// Where such a file cannot be made, it writes into a private file (mkstemp) in a private folder
// (mkdtemp) that is removed afterwards. nullopt when the file cannot be read, declares more
// than kMaxUnpacked bytes, or the result cannot be read back.
std::optional<std::string> unpack_atlas_file(DecodeFunction decode,
                                             const std::filesystem::path& datei);
// The two ways on their own.
std::optional<std::string> unpack_in_memory(DecodeFunction decode,
                                            const std::filesystem::path& datei);
std::optional<std::string> unpack_in_private_folder(DecodeFunction decode,
                                                    const std::filesystem::path& datei);

// Comparison key of a name in single-byte form (code page 850 or 1252): trailing blanks cut,
// accented letters folded, then upper-cased.
std::string name_normieren(std::string_view text);
// Key of a typed (UTF-8) place name: converted to code page 850 like the stored names (Latin
// letters the code page lacks without their accents), then normalised.
std::string suchschluessel(std::string_view ort_utf8);

// Place records of an unpacked place file: format A (71 bytes), or format B (69 bytes) when
// format A gives no hit; at most 80 hits in file order.
std::vector<ort_treffer> orte_suchen_in(std::span<const unsigned char> datei,
                                        std::string_view schluessel);

// "%d%c%d" coordinate text to d.mm; west and south negative.
double koordinate_lesen(const std::string& text, bool laenge);

// File name of the letter file for names whose key starts with byte b (the character in
// UTF-8, then ".trd").
std::string buchstaben_datei(unsigned char b);

// An existing entry of a directory, found without regard to case; empty when there is none.
std::filesystem::path finde_eintrag(const std::filesystem::path& verzeichnis,
                                    const std::string& name);
// The atlas root of the "TR" setting as a path.
std::filesystem::path atlas_wurzel(const std::string& tr_pfad);
// True when the root holds the country directories "D" and "Ch" (without regard to case).
bool ist_terrava_verzeichnis(const std::filesystem::path& wurzel);

// One look-up: the decompressor library loaded for its duration and the country directory.
class terrava_suche {
 public:
  terrava_suche(const atlas_einstellungen& einstellungen, atlas_ui& ui);
  ~terrava_suche();
  terrava_suche(const terrava_suche&) = delete;
  terrava_suche& operator=(const terrava_suche&) = delete;

  // Loads the library; false when it cannot be loaded.
  bool bibliothek_laden();
  void bibliothek_entladen();
  // Sets the country (code upper-case); false when its directory does not exist.
  bool land_setzen(const std::string& code);
  const std::filesystem::path& land_verzeichnis() const { return land_verzeichnis_; }

  // The unpacked content of an atlas file; nullopt when the file does not exist, the
  // library's entry point is missing or the file cannot be unpacked.
  std::optional<std::string> atlas_entpacken(const std::filesystem::path& datei);
  std::vector<ort_treffer> orte_lesen(const std::string& schluessel);
  // 1 value found, -1 table ended (last value used, with a warning), 0 no usable value.
  int zeitzone_lesen(const std::string& zonen_ref, const std::string& datum,
                     const std::string& zeit);
  const std::string& zonen_wert() const { return zonen_wert_; }

  // The zone difference (h.mmss) of a hit at a local date "DD.MM.YYYY" and clock time (h.mm);
  // nullopt when no value could be determined.
  std::optional<double> zeit_diff(const ort_treffer& treffer, const std::string& datum,
                                  double zeit);

 private:
  atlas_einstellungen einstellungen_;
  atlas_ui& ui_;
  void* bibliothek_ = nullptr;
  DecodeFunction decodetrva_ = nullptr;
  std::filesystem::path land_verzeichnis_;
  std::string land_code_;
  std::string zonen_wert_;
};

// The whole look-up of a data-entry dialog. On success ort holds the atlas spelling, land is
// upper-cased, laenge and breite are d.mm, and *zeit_diff is set when asked for (non-null),
// the date text has at least 10 characters and a value was found.
bool ort_suchen(const atlas_einstellungen& einstellungen, atlas_ui& ui, std::string& ort,
                std::string& land, double& laenge, double& breite, const std::string& datum,
                double zeit, double* zeit_diff);

// The zone history of one atlas place, for showing how a zone difference came about.
struct zonen_verlauf {
  std::string ort;        // atlas spelling
  std::string land;       // upper-cased
  std::string laenge;     // longitude text of the place record, e.g. 9E59
  std::string zonen_ref;  // zone reference of the place record
  std::string datei;      // zone file name, e.g. "D001.trd"
  int tafel = 1;
  std::string name;  // the table's comment, e.g. "Europe/Berlin"
  // Redirects followed: the entries of the referenced table take over from the redirect on.
  std::vector<zonen_eintrag> eintraege;
};

// Finds the place `ort` of `land` without asking: the hit with the same name and coordinates
// (d.mm, to the minute), else the only hit with that name; nullopt when there is none, the atlas
// or its library is missing, or the zone table cannot be read.
std::optional<zonen_verlauf> zonen_verlauf_suchen(const atlas_einstellungen& einstellungen,
                                                  const std::string& ort, const std::string& land,
                                                  double laenge, double breite);
// The zone history of a hit of a look-up whose country (upper-cased `land`) is set.
std::optional<zonen_verlauf> zonen_verlauf_lesen(terrava_suche& suche, const std::string& land,
                                                 const ort_treffer& treffer);

}  // namespace places
