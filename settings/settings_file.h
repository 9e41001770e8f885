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

#include "base/archive.h"
#include "base/file_io.h"

namespace storage {

// The program directory as the program names it; opened with '/' separators.
inline constexpr std::string_view kProgrammVerzeichnis = "./program/";

// A file larger than this is no settings file of ours.
inline constexpr std::uintmax_t kMaxEinstellungsDatei = 16u << 20;

// The whole file, or nullopt when it cannot be opened or read (or is implausibly large).
std::optional<std::vector<std::uint8_t>> datei_lesen(const std::filesystem::path& pfad);

// A regular file of at most `grenze` bytes as bytes; nothing, with the German reason in
// `fehler`, when it cannot be opened, is a folder or device, is larger, or a read fails.
std::optional<std::string> datei_lesen_begrenzt(const std::filesystem::path& pfad,
                                                std::uintmax_t grenze, std::string& fehler);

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
template <base::ArchiveObject T>
lade_ergebnis aus_bytes_laden(T& objekt, std::span<const std::uint8_t> bytes) {
  try {
    base::load_object(objekt, bytes);
  } catch (const base::ArchiveError& e) {
    return {lade_status::beschaedigt, e.what()};
  }
  return {lade_status::gelesen, {}};
}

// `einstellungen_laden`: reads a settings file into its object.
template <base::ArchiveObject T>
lade_ergebnis einstellungen_laden(const std::filesystem::path& pfad, T& objekt) {
  const auto bytes = datei_lesen(pfad);
  if (!bytes) return {lade_status::fehlt, {}};
  return aus_bytes_laden(objekt, *bytes);
}

// `einstellungen_schreiben`: writes a settings file; false when it cannot be created.
template <base::ArchiveObject T>
bool einstellungen_schreiben(const std::filesystem::path& pfad, const T& objekt) {
  T kopie = objekt;  // the archive operation takes its object by reference in both directions
  return base::write_output_file(pfad, base::store_object(kopie));
}

// `serialize` of a settings object with fields that select among fixed choices. Storing
// writes the fields. Loading reads them, then `zurueck(alt)` puts every choice that holds
// none of its values back to its value in `alt`, the object before reading, and says whether
// it had to: such a file is damaged, named by `was`. A file that ends early keeps what was
// read, but no invalid choice.
template <class T, class Zurueck>
void auswahl_geprueft_archivieren(base::Archive& ar, T& objekt, void (T::*felder)(base::Archive&),
                                  Zurueck zurueck, const std::string& was) {
  if (ar.is_storing()) {
    (objekt.*felder)(ar);
    return;
  }
  const T alt = objekt;
  try {
    (objekt.*felder)(ar);
  } catch (const base::ArchiveError&) {
    zurueck(alt);
    throw;
  }
  if (zurueck(alt)) base::Archive::fail_format(was);
}

}  // namespace storage
