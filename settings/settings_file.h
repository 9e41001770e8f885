// The settings files: each is the archive form of one object, without header or version.
// Reading fills the existing object field by field; writing replaces the file as a whole.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "chart/archive.h"

namespace storage {

// The program directory as the program names it; opened with '/' separators.
inline constexpr std::string_view kProgrammVerzeichnis = "./program/";

// A stored path ('\\' or '/' separators) as a path to open.
std::filesystem::path datei_pfad(std::string_view gespeichert);

// A file larger than this is no settings file of ours.
inline constexpr std::uintmax_t kMaxEinstellungsDatei = 16u << 20;

// The whole file, or nullopt when it cannot be opened or read (or is implausibly large).
std::optional<std::vector<std::uint8_t>> datei_lesen(const std::filesystem::path& pfad);

// Writes a new file beside the old one, flushes it to the disk and renames it over the old
// one, so a crash leaves either the old or the new file, never a truncated one. False, with
// the old file untouched, when anything fails.
bool datei_ersetzen(const std::filesystem::path& pfad, std::span<const std::uint8_t> inhalt);

// A regular file of at most `grenze` bytes as bytes; nothing, with the German reason in
// `fehler`, when it cannot be opened, is a folder or device, is larger, or a read fails.
std::optional<std::string> datei_lesen_begrenzt(const std::filesystem::path& pfad,
                                                std::uintmax_t grenze, std::string& fehler);

// A new empty file of our own beside `pfad` (created exclusively), to be renamed over it by
// `neue_datei_einsetzen` once it is complete.
std::optional<std::filesystem::path> neue_datei_neben(const std::filesystem::path& pfad);
// Flushes `neu` to the disk and renames it over `pfad`; on failure `neu` is removed and
// `pfad` untouched.
bool neue_datei_einsetzen(const std::filesystem::path& neu, const std::filesystem::path& pfad);

enum class lade_status {
  gelesen,     // read to the end of the object
  fehlt,       // cannot be opened
  beschaedigt  // ends early or holds values outside the layout; the object keeps what was read
};

struct lade_ergebnis {
  lade_status status = lade_status::fehlt;
  std::string fehler;  // the archive's message when damaged

  bool ok() const noexcept { return status == lade_status::gelesen; }
};

// Reads an object from bytes already in memory.
template <chart::ArchiveObject T>
lade_ergebnis aus_bytes_laden(T& objekt, std::span<const std::uint8_t> bytes) {
  try {
    chart::load_object(objekt, bytes);
  } catch (const chart::ArchiveError& e) {
    return {lade_status::beschaedigt, e.what()};
  }
  return {lade_status::gelesen, {}};
}

// `einstellungen_laden`: reads a settings file into its object.
template <chart::ArchiveObject T>
lade_ergebnis einstellungen_laden(const std::filesystem::path& pfad, T& objekt) {
  const auto bytes = datei_lesen(pfad);
  if (!bytes) return {lade_status::fehlt, {}};
  return aus_bytes_laden(objekt, *bytes);
}

// `einstellungen_schreiben`: writes a settings file; false when it cannot be created.
template <chart::ArchiveObject T>
bool einstellungen_schreiben(const std::filesystem::path& pfad, const T& objekt) {
  T kopie = objekt;  // the archive operation takes its object by reference in both directions
  return datei_ersetzen(pfad, chart::store_object(kopie));
}

// `serialize` of a settings object with fields that select among fixed choices. Storing
// writes the fields. Loading reads them, then `zurueck(alt)` puts every choice that holds
// none of its values back to its value in `alt`, the object before reading, and says whether
// it had to: such a file is damaged, named by `was`. A file that ends early keeps what was
// read, but no invalid choice.
template <class T, class Zurueck>
void auswahl_geprueft_archivieren(chart::Archive& ar, T& objekt, void (T::*felder)(chart::Archive&),
                                  Zurueck zurueck, const std::string& was) {
  if (ar.is_storing()) {
    (objekt.*felder)(ar);
    return;
  }
  const T alt = objekt;
  try {
    (objekt.*felder)(ar);
  } catch (const chart::ArchiveError&) {
    zurueck(alt);
    throw;
  }
  if (zurueck(alt)) chart::Archive::fail_format(was);
}

}  // namespace storage
