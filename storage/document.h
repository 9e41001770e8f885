// The document file ".tvc": the working set of charts and events with the current charts and
// a few workspace settings, in one flat little-endian archive without header.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "base/archive.h"
#include "chart/horoskop.h"

namespace storage {

inline constexpr std::size_t kListenGrenze = 40;    // charts and events of a document
inline constexpr std::size_t kLeeresDokument = 48;  // bytes of a new document's file

struct dokument {
  std::int32_t aktiv_1 = 0;  // list position of the first current chart (-1: none selected)
  std::int32_t aktiv_2 = 0;
  std::uint32_t seitenfeld = 0;  // side panel of the chart wheel
  std::uint32_t reserviert_1 = 0;
  std::uint16_t ereignis_typ = 10;  // calc_typ with which events are applied
  std::uint16_t reserviert_2 = 0;
  std::array<std::uint16_t, 10> such_parameter{};  // constellation search
  std::vector<chart::horoskop> horoskope;
  std::vector<chart::ereignis> ereignisse;

  // Positions of the current charts after reading: nothing with an empty list.
  std::optional<std::size_t> erstes_aktuelles() const;
  std::optional<std::size_t> zweites_aktuelles() const;
};

// `dokument_schreiben`: the file's bytes.
std::vector<std::uint8_t> dokument_schreiben(const dokument& dok);
// `dokument_lesen`: replaces the document with the file's content; on the archive error the
// document stays as it was. More than 40 charts (or events) leave the first 39 and the last.
void dokument_lesen(dokument& dok, std::span<const std::uint8_t> bytes);

// Saving writes a new file and renames it over the old one; false when that fails.
bool dokument_speichern(const std::filesystem::path& pfad, const dokument& dok);
// Opening: nullopt with the reason in `fehler` when the file cannot be read or is damaged.
std::optional<dokument> dokument_oeffnen(const std::filesystem::path& pfad, std::string* fehler);

}  // namespace storage
