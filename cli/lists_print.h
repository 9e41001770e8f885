// The period lists as printed pages (PDF) or as a picture of the list view (PNG).
#pragma once

#include <string>
#include <vector>

#include "analysis/period_lists.h"

namespace cli {

struct ListPicture {
  analysis::ListSettings settings;  // kind, span, display
  std::vector<std::string> headings;
  std::vector<analysis::TransitHit> transits;
  std::vector<analysis::ProgressionHit> progressions;
  bool gregorian = true;
  bool pdf = true;
};

// The file's bytes, or false and the reason.
bool print_list(const ListPicture& what, std::string& bytes, std::string& error);

}  // namespace cli
