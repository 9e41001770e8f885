// The text context of a running interpretation: its module files, phrase file, text
// variables, person tables, house flags, paragraph styles and the output document.
#pragma once

#include <array>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "analysis/aspects.h"
#include "texts/module_datei.h"

namespace chart {
class horoskop;
}
namespace storage {
struct programm_para;
}

namespace texts {

// The three interpretations and their module sets.
enum : int { kGeburt = 0, kJahr = 1, kPartner = 2 };
inline constexpr std::array<std::string_view, 3> kSetPrefix{"DD", "TT", "CC"};

inline constexpr std::size_t kVariablen = 4;
inline constexpr std::size_t kVariableZeichen = 119;
inline constexpr std::size_t kPersonEintraege = 9;

// Which module file a section is looked up in.
enum class Datei { allgemein, primaer, extra };

// The nine paragraph styles.
struct Stile {
  std::string kopf1, kopf2, grund, klein, allgemein, blocksatz, absatz, kopf_ende, keep_ende;
};
Stile rtf_stile();
Stile plain_stile();

// Bounds that keep a damaged module file from writing without end: nesting of "@" lines, and
// the body lines one look-up may write with everything it includes and continues with.
inline constexpr int kMaxEinbindungTiefe = 8;
inline constexpr std::size_t kMaxZeilenJeAbschnitt = 20000;
inline constexpr std::size_t kMaxBytesJeAbschnitt = 2u << 20;

class text_kontext {
 public:
  using Meldung = std::function<void(const std::string&)>;

  // `installation` holds "program/" (the phrase file) and "deutung/" (the module files).
  // Every message goes to `meldung` (a message box in the program, stderr in tarvic-cli).
  text_kontext(std::filesystem::path installation, Meldung meldung);

  // Opens the phrase file and the general and primary file of the set of `kind`, clears the
  // house flags and the variables, sets the RTF styles. On failure `pfad` names the file
  // that failed, and nothing stays open.
  bool kontext_oeffnen(int kind, std::string& pfad);
  // The extra slot (planet, transit or partner file); false when it cannot be read (the
  // caller reports it with meldung_wichtige_dateien).
  bool extra_oeffnen(const std::filesystem::path& path);
  void extra_schliessen();
  // A module already read into the extra slot (a file that came from elsewhere).
  void extra_setzen(ModuleFile f) { extra_ = std::move(f); }
  // Takes the module out of the extra slot again (to switch between two files).
  std::optional<ModuleFile> extra_nehmen() { return std::exchange(extra_, std::nullopt); }
  // "textschluss" of the general file at level 1; then frees the variables and closes every
  // file of the context except the output.
  void kontext_schliessen();
  // Closes every file of the context without writing "textschluss" (an interpretation that
  // stops early).
  void kontext_schliessen_still() { kontext_schliessen_ohne_text(); }
  bool offen() const { return allgemein_.has_value(); }
  const std::filesystem::path& deutung_ordner() const { return deutung_; }
  // The reason of the last failed read or write, for a log or the command line.
  const std::string& letzter_fehler() const { return fehler_; }

  // The output document "<documents>/<title> <name 1>[&<name 2>].rtf". The text is
  // collected in memory and written when the document ends, atomically. False, after the
  // "Schwerwiegender Datei-Fehler" message, when the folder cannot take the file.
  bool ausgabe_oeffnen(std::string_view titel, const chart::horoskop& h1, const chart::horoskop* h2,
                       const std::filesystem::path& dokumente);
  // The output under a given path (the single-topic text "deut.rtf").
  bool ausgabe_oeffnen_pfad(const std::filesystem::path& path);
  const std::filesystem::path& ausgabe_pfad() const { return ausgabe_; }
  // Writes "}" (RTF styles only) and the file. False, after the message, when it fails.
  bool dokument_ende();
  const std::string& ausgabe_text() const { return out_; }

  void stile_setzen(const Stile& s) { stile_ = s; }
  bool rtf() const { return rtf_; }
  // The plain styles for the single-topic text (no RTF framing).
  void plain_setzen();
  // Every context opened from now on writes plain text (the whole document without RTF).
  void immer_klartext(bool on) { immer_klartext_ = on; }

  // Section `key` of `datei` at heading level 0, 1 or 2.
  void abschnitt_suchen(std::string_view key, Datei datei, int level);
  // Phrase n of "tvcdeut.dat" (0: the next one); nothing when it is missing.
  std::optional<std::string> phrase_holen(int n);

  // Variables #0..#3 (cut at 119 characters) and the person tables (`*` current, `$` partner).
  void variable_setzen(std::size_t i, std::string_view text);
  const std::string& variable(std::size_t i) const { return variablen_.at(i); }
  void personen_setzen(const std::array<std::string, kPersonEintraege>& person,
                       const std::array<std::string, kPersonEintraege>& partner);
  void personen_loeschen() { personen_gesetzt_ = false; }
  // The three marker passes over one line, cut at 1999 characters.
  std::string marker_ersetzen(std::string_view line) const;

  // A message to the user (through the sink given at construction).
  void melden(const std::string& text) { meldung_(text); }
  // A line break in both styles (RTF ignores it, plain text shows it).
  void zeilenumbruch() { out_ += "\n"; }

  // Output primitives: RTF control words (left out with the plain styles), text (escaped for
  // RTF), and the paragraph helpers.
  void steuer(std::string_view rtf);
  void text(std::string_view utf8);
  void tab();
  void stil(const std::string Stile::*which);
  void absaetze(int n);
  void keep_absaetze(int n);
  void kopf_enden(int n);
  // "\\par\\qc %s": `control` (a style) then `text`.
  void zeile_zentriert(std::string_view control, std::string_view text);

  std::array<bool, 13> haus_flag{};
  std::array<int, 13> haus_mit_zuschlag{};
  analysis::AspMatrix asp_matrix{};

 private:
  // What one look-up may still write: body lines, and the output size it must stay below.
  struct Budget {
    std::size_t lines = kMaxZeilenJeAbschnitt;
    std::size_t out_limit = 0;
  };
  const ModuleFile* datei(Datei d) const;
  // Writes the body from line `from` at `level`; returns the line of an "&" continuation that
  // ended it (npos when the section ended otherwise).
  std::size_t abschnitt_ausgeben(const ModuleFile& f, bool allgemein, std::size_t from, int level,
                                 std::vector<std::string>& stack, Budget& budget);
  bool abschnitt_schreiben(std::string_view key, const ModuleFile& f, bool allgemein, int level,
                           std::vector<std::string>& stack, Budget& budget);
  bool ausgabe_pruefen(const std::filesystem::path& path);
  void kontext_schliessen_ohne_text();

  std::filesystem::path program_;
  std::filesystem::path deutung_;
  Meldung meldung_;
  std::optional<PhraseFile> phrasen_;
  std::optional<ModuleFile> allgemein_, primaer_, extra_;
  std::array<std::string, kVariablen> variablen_{};
  std::array<std::array<std::string, kPersonEintraege>, 2> personen_{};
  bool personen_gesetzt_ = false;
  Stile stile_;
  bool rtf_ = true;
  bool immer_klartext_ = false;
  std::filesystem::path ausgabe_;
  std::string out_;
  bool ausgabe_offen_ = false;
  std::string fehler_;
};

// The user's documents folder: XDG_DOCUMENTS_DIR from the environment or from
// "$XDG_CONFIG_HOME/user-dirs.dirs" ("$HOME" expanded), else "$HOME/Documents". Empty when no
// home is known.
std::filesystem::path dokumente_ordner(const char* home, const char* xdg_config_home,
                                       const char* xdg_documents_dir);
std::filesystem::path dokumente_ordner();

// A name made fit for a file name: "/" and control characters become "_", blanks around it
// removed.
std::string dateiname_teil(std::string_view name);

}  // namespace texts
