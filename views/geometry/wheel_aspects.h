// The aspects a wheel pass draws, found once by the caller before painting: one table per
// wheel (the two charts inside each other, or each chart with itself).
#pragma once

#include <array>
#include <span>
#include <vector>

#include "analysis/aspects.h"
#include "analysis/orbs.h"

namespace chart {
class horoskop;
}

namespace views {

// The charts of one wheel: a inside, b outside; the same object for one chart.
struct WheelPair {
  const chart::horoskop* a = nullptr;
  const chart::horoskop* b = nullptr;
};

// The wheels of a pass: A with B, or side by side A with itself and B with itself.
std::vector<WheelPair> wheel_pairs(const chart::horoskop& A, const chart::horoskop& B,
                                   bool side_by_side);

struct WheelAspects {
  analysis::AspMatrix matrix;
  int method = 0;  // the orb method the pair's aspects were found with
};

// By wheel, in the order of wheel_pairs.
struct SceneAspects {
  std::array<WheelAspects, 2> wheels;
};

SceneAspects find_scene_aspects(const chart::horoskop& A, const chart::horoskop& B,
                                bool side_by_side, std::span<const int> selected,
                                const analysis::OrbSetup& orbs);

}  // namespace views
