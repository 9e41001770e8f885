/*
 * Reads or writes the correction parameters through one archive, with the fields in file order.
 */
#include "storage/korrektur_para.h"

#include "storage/orb_datei.h"

namespace storage {

void korrektur_para::serialize(base::Archive& ar) {
  ar.io(methode_ein, koerper_ein);
  for (analysis::orben_para& t : orben) orben_archivieren(ar, t);
  ar.io(max_aenderung);
}

}  // namespace storage
