// "orb_par.ini": the eight orb tables in method order, each 18 rows x 14 aspects of
// little-endian doubles in D.MM notation; 16128 bytes, nothing else.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string_view>

#include "analysis/orbs.h"
#include "base/archive.h"
#include "settings/settings_file.h"

namespace storage {

inline constexpr std::string_view kOrbParDatei = "orb_par.ini";
inline constexpr std::size_t kOrbTabelleBytes =
    std::size_t{analysis::kOrbRowCount} * analysis::kAspectCount * sizeof(double);
inline constexpr std::size_t kOrbParBytes = analysis::kOrbMethodCount * kOrbTabelleBytes;

// One table in the archive: rows in orb-row order, cells in aspect order.
void orben_archivieren(base::Archive& ar, analysis::orben_para& tabelle);

// The eight tables as one archived object; the tables themselves stay with their owner.
class orb_tabellen_archiv {
 public:
  explicit orb_tabellen_archiv(analysis::orb_tables_t& tabellen) : tabellen_(&tabellen) {}
  void serialize(base::Archive& ar);

 private:
  analysis::orb_tables_t* tabellen_;
};

lade_ergebnis orb_tabellen_laden(const std::filesystem::path& pfad,
                                 analysis::orb_tables_t& tabellen);
bool orb_tabellen_schreiben(const std::filesystem::path& pfad,
                            const analysis::orb_tables_t& tabellen);

}  // namespace storage
