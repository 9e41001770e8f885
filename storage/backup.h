// "Daten und Einstellungen sichern": the database, the documents and the settings files of
// the program directory copied into a chosen directory.
#pragma once

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <functional>
#include <string>

namespace storage {

// The folder that contains the working directory, with a trailing separator.
std::string sicherung_standard_ziel(const std::filesystem::path& arbeitsverzeichnis);
// "%d K-Byte" of a size in bytes.
std::string groesse_text(std::uintmax_t bytes);
// The C library's fixed-format local time without its line feed.
std::string aenderung_text(std::time_t t);
// Size and change time of the database file; "-" for both when it cannot be examined.
struct datenbank_info {
  std::string groesse;
  std::string geaendert;
};
datenbank_info datenbank_information(const std::filesystem::path& db);

struct sicherung_ergebnis {
  std::size_t kopiert = 0;
  std::size_t fehlgeschlagen = 0;
  std::string fehler;  // why the backup was refused, or the first failed copy
};

// Copies the database (a consistent copy through the store, also while it is open, with
// what its write-ahead log holds), every ".tvc" and every ".ini" file of the program
// directory into `ziel` (one level created). Each copy is written beside its final name and
// renamed into place only when complete, so an older backup is replaced only by a whole new
// one. An empty target and the folder of the program or the database itself (also through
// another path to it) are refused before anything is written. `log` receives one line per
// group.
sicherung_ergebnis daten_sichern(const std::filesystem::path& programm_verzeichnis,
                                 const std::filesystem::path& datenbank_datei,
                                 const std::string& ziel,
                                 const std::function<void(const std::string&)>& log = {});

}  // namespace storage
