// The analysis sections of tarvic-cli chart: aspects, half-sums, half-sum trees, elements.
#pragma once

#include <span>
#include <string>

#include "analysis/params.h"
#include "cli/json.h"

namespace chart {
class horoskop;
}

namespace cli {

struct AnalysisShow {
  bool aspects = false;
  bool halfsums = false;
  bool trees = false;
  bool elements = false;

  bool any() const { return aspects || halfsums || trees || elements; }
  void merge(const AnalysisShow& o) {
    aspects |= o.aspects;
    halfsums |= o.halfsums;
    trees |= o.trees;
    elements |= o.elements;
  }
};

// Chart a against b (the same object for a chart with itself), with the orb tables of the
// installation.
std::string analysis_text(const AnalysisShow& show, const chart::horoskop& a,
                          const chart::horoskop& b, std::span<const int> selected,
                          const analysis::AnalysisParams& params);
// The same as JSON members (an object), with the second chart when it is another.
Json analysis_json(const AnalysisShow& show, const chart::horoskop& a, const chart::horoskop& b,
                   std::span<const int> selected, const analysis::AnalysisParams& params);

}  // namespace cli
