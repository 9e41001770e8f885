/*
 * Joins the chart's AAF record from aaf_schreiben to the transit export text, adding a line feed
 * first when the record does not already end with one.
 */
#include "storage/aaf_liste.h"

#include "storage/aaf.h"

namespace storage {

std::string aaf_transit_liste(const chart::horoskop& radix,
                              const std::vector<analysis::TransitHit>& hits, int display,
                              int start_month, int start_year) {
  std::string out = aaf_schreiben(radix, false);
  if (!out.empty() && out.back() != '\n') out += '\n';
  return out + analysis::transit_export_text(hits, display, start_month, start_year);
}

}  // namespace storage
