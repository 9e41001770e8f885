// "AAF Export" of a transit list: the birth chart's AAF record, then the list as text under
// the marker "#VR_KENNUNG:Transit-Liste".
#pragma once

#include <string>
#include <vector>

#include "analysis/period_lists.h"
#include "chart/horoskop.h"

namespace storage {

// UTF-8 text; aaf_kodieren makes the file's bytes.
std::string aaf_transit_liste(const chart::horoskop& radix,
                              const std::vector<analysis::TransitHit>& hits, int display,
                              int start_month, int start_year);

}  // namespace storage
