/*
 * Archives the correction parameters in file order: the switches, the body switches, nine orb
 * tables and then the limit.
 */
#include "settings/korrektur_para.h"

#include "settings/orb_datei.h"

namespace storage {

void korrektur_para::serialize(base::Archive& ar) {
  ar.io(methode_ein, koerper_ein);
  for (analysis::orben_para& t : orben) orben_archivieren(ar, t);
  ar.io(max_aenderung);
}

}  // namespace storage
