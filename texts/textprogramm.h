// The hand-off of a finished interpretation to a word processor: the program kept in the
// profile ("Settings": "RtfEdit" its path, "RtfEdit2" its file name), found on PATH when none
// is kept, started without waiting with the document as its argument.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace texts {

inline constexpr std::string_view kProfilSettings = "Settings";
inline constexpr std::string_view kRtfEdit = "RtfEdit";
inline constexpr std::string_view kRtfEdit2 = "RtfEdit2";

// The question when no word processor was found.
inline constexpr std::string_view kTextprogrammFrage =
    "Vireon benötigt ein Textverarbeitungsprogramm,\nmit dem Sie Deutungstexte öffnen und "
    "drucken können.\n\nGeeignet sind nahezu alle Textverarbeitungsprogramme, \nwie "
    "LibreOffice Writer, AbiWord und andere.\n\nLibreOffice Writer z.B. gehört zum Lieferumfang "
    "fast aller Linux-Distributionen.\n\nTextverarbeitungsprogramm jetzt einrichten?";
inline constexpr std::string_view kTextprogrammSuchenTitel = "Textverarbeitungsprogramm suchen";
// "<path> gefunden - Übernehmen?"
std::string frage_gefunden(std::string_view path);
// A program that is no executable file (chosen by hand or kept in the profile).
std::string meldung_kein_programm(std::string_view path);
// The program could not be started.
std::string meldung_start_fehler(std::string_view path, std::string_view reason);

// One program the search looks for: its file name on PATH and the arguments it is started
// with before the document.
struct Kandidat {
  std::string name;
  std::vector<std::string> argumente;
};
// LibreOffice Writer ("lowriter", "libreoffice --writer", "soffice --writer"), AbiWord, and
// last "xdg-open", the desktop's own choice for RTF documents.
const std::vector<Kandidat>& kandidaten();
// The arguments before the document for a program of this file name ("--writer" for the
// LibreOffice starters), so that the profile needs only path and name.
std::vector<std::string> start_argumente(std::string_view dateiname);

// An executable regular file.
bool ist_programm(const std::filesystem::path& p);
// `name` in the absolute folders of a PATH value, first match; empty when absent.
std::filesystem::path im_pfad_suchen(std::string_view name, std::string_view path_value);

// Starts `program` with argv[0] `argv0` and `args`, without a shell and without waiting; the
// child is reaped when it ends. False with the reason in `fehler`.
bool programm_starten(const std::filesystem::path& program, const std::string& argv0,
                      const std::vector<std::string>& args, std::string& fehler);

// What the hand-off works with; the program supplies message boxes and its profile store,
// the tests their recorders.
struct TextprogrammUmfeld {
  // The profile values of section "Settings"; `lesen` gives "" for an absent key, `schreiben`
  // false when it cannot store.
  std::function<std::string(std::string_view key)> lesen;
  std::function<bool(std::string_view key, const std::string& value)> schreiben;
  std::function<bool(const std::string& text)> frage;  // yes/no
  std::function<void(const std::string& text)> meldung;
  // The file chooser (title, start folder); empty when cancelled.
  std::function<std::string(std::string_view title, const std::string& start)> datei_waehlen;
  std::string path_value;                // the PATH searched
  std::filesystem::path program_ordner;  // "program/", for "debug.txt"
  std::function<bool(const std::filesystem::path& program, const std::string& argv0,
                     const std::vector<std::string>& args, std::string& fehler)>
      starten = programm_starten;
};

enum class Suche { automatisch, interaktiv };

// Looks for a word processor on PATH; in interactive mode each find is offered. Without one
// taken, the question and the file chooser. A program taken is stored in the profile and its
// path appended to "debug.txt"; true then.
bool textprogramm_suchen(TextprogrammUmfeld& u, Suche art);

// What the hand-off did.
enum class Oeffnen { gestartet, kein_dokument, kein_programm, start_fehler };

// Opens the document with the program of the profile (searching for one when none is kept);
// appends the program's path and the document's path to "debug.txt". An empty or missing
// document starts nothing.
Oeffnen rtf_oeffnen(TextprogrammUmfeld& u, const std::filesystem::path& dokument);

}  // namespace texts
