// The two short memories of the input forms: recent input data (`lr_eingab`) and recent
// places (`lr_orte`), kept in "lr_data.dat" between runs.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/archive.h"
#include "chart/horoskop.h"
#include "settings/settings_file.h"

namespace storage {

inline constexpr std::string_view kLrDatei = "lr_data.dat";

// `ort_gueltig`: place and country given, |Länge| < 180 and |Breite| < 90 on the stored values.
bool ort_gueltig(const chart::geo_daten& ort);

// A list of references into a pool owned by the list; entries are told apart by their pool
// object (their id), not by content. The list holds one entry less than the pool.
template <class T, std::size_t Pool>
class lr_liste {
 public:
  using id = std::size_t;
  static constexpr std::size_t kPool = Pool;
  static constexpr std::size_t kMax = Pool - 1;

  // Ids, newest first.
  const std::vector<id>& liste() const noexcept { return liste_; }
  std::size_t groesse() const noexcept { return liste_.size(); }
  bool enthaelt(id e) const;
  const T& eintrag(id e) const { return pool_.at(e); }
  // The Delete key of the combo box: the entry leaves the list, its pool object is free.
  bool entfernen(id e);
  // Display text and id of each entry, newest first (the combo box sorts them itself).
  std::vector<std::pair<id, std::string>> anzeige() const;

 protected:
  // Removes entries with the same key, the oldest when the list is full, and puts a copy of
  // the value into the first free pool object at the head.
  void merken(const T& wert);
  // Loading: the value into the first free pool object, at the tail.
  void anhaengen(const T& wert);

 private:
  std::array<T, Pool> pool_{};
  std::vector<id> liste_;
};

class lr_eingab : public lr_liste<chart::grund_daten, 40> {
 public:
  // `eingabe_merken`: nothing for an empty `Name`; an entry of the same `Name` (exact) is
  // replaced.
  void eingabe_merken(const chart::grund_daten& daten);
  // Count (int32) and the entries from the head. Loading takes at most 39 entries; the bytes
  // of any further ones are read and dropped.
  void serialize(base::Archive& ar);
};

class lr_orte : public lr_liste<chart::geo_daten, 20> {
 public:
  // `ort_merken`: nothing for an empty `Ort`; a place of the same `Ort` is replaced, whatever
  // its country. Validity is not tested here.
  void ort_merken(const chart::geo_daten& ort);
  // Only valid places are written and counted; invalid ones are dropped on loading. Loading
  // takes at most 19 places.
  void serialize(base::Archive& ar);
};

// What the input pages add after OK, by the chart type asked for: the input data for types
// 0, 6 and 9 (and charts of the event record kind), the place for those and 2, 3, 4, 7.
// The input data go first.
void nach_eingabe_merken(int calc_typ, int record_kind, const chart::grund_daten& daten,
                         lr_eingab& eingaben, lr_orte& orte);

// Picking an entry from the name field: every input field of the form but the place code.
void eingabe_uebernehmen(const chart::grund_daten& eintrag, chart::grund_daten& formular);
// Picking a place: `Ort`, `Land`, `Länge` and `Breite` (not the place code).
void ort_uebernehmen(const chart::geo_daten& eintrag, chart::geo_daten& formular);

// "lr_data.dat": `lr_eingab`, then `lr_orte`, without header.
class lr_daten_archiv {
 public:
  lr_daten_archiv(lr_eingab& eingaben, lr_orte& orte) : eingaben_(&eingaben), orte_(&orte) {}
  void serialize(base::Archive& ar);

 private:
  lr_eingab* eingaben_;
  lr_orte* orte_;
};

lade_ergebnis lr_daten_laden(const std::filesystem::path& pfad, lr_eingab& eingaben, lr_orte& orte);
bool lr_daten_schreiben(const std::filesystem::path& pfad, const lr_eingab& eingaben,
                        const lr_orte& orte);

}  // namespace storage
