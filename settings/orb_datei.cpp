/*
 * Archives the orb tables. Each table is stored as its `orb` array. `orb_tabellen_archiv` only
 * points at the caller's tables, so loading fills them in place.
 */
#include "settings/orb_datei.h"

namespace storage {

void orben_archivieren(base::Archive& ar, analysis::orben_para& tabelle) {
  ar.io(tabelle.orb);
}

void orb_tabellen_archiv::serialize(base::Archive& ar) {
  for (analysis::orben_para& t : *tabellen_) orben_archivieren(ar, t);
}

lade_ergebnis orb_tabellen_laden(const std::filesystem::path& pfad,
                                 analysis::orb_tables_t& tabellen) {
  orb_tabellen_archiv archiv(tabellen);
  return einstellungen_laden(pfad, archiv);
}

bool orb_tabellen_schreiben(const std::filesystem::path& pfad,
                            const analysis::orb_tables_t& tabellen) {
  // A copy, because the wrapper needs a non-const reference.
  analysis::orb_tables_t kopie = tabellen;
  orb_tabellen_archiv archiv(kopie);
  return base::write_output_file(pfad, base::store_object(archiv));
}

}  // namespace storage
