// The scratch tables every consumer fills right before reading: one owner per thread.
#pragma once

#include "analysis/aspects.h"
#include "analysis/elements.h"

namespace analysis {

struct Scratch {
  AspMatrix asp_matrix;
  ElementCounts element_counts;
};

// The finder into the owner's aspect table.
inline int asp_compute(Scratch& s, const OrbSetup& orbs, std::span<const int> selected,
                       const chart::horoskop& A, const chart::horoskop& B) {
  return asp_compute(s.asp_matrix, orbs, selected, A, B);
}

// The element count into the owner's table.
inline const ElementCounts& element_count(Scratch& s, const chart::horoskop& h,
                                          std::span<const int> selected, const AnalysisParams& p) {
  element_count(s.element_counts, h, selected, p);
  return s.element_counts;
}

}  // namespace analysis
