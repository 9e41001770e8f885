/*
 * Finds the aspects of a wheel pass before painting. wheel_pairs chooses which charts face each
 * other, and find_scene_aspects runs asp_compute once per pair, storing the matrix and orb method
 * in the slot with the same index.
 */
#include "views/geometry/wheel_aspects.h"

#include "views/geometry/layout.h"

namespace views {

std::vector<WheelPair> wheel_pairs(const chart::horoskop& A, const chart::horoskop& B,
                                   bool side_by_side) {
  // Passing the same object as A and B counts as one chart, so the side-by-side flag is then
  // ignored.
  if (side_by_side_effective(side_by_side, &A == &B)) return {{&A, &A}, {&B, &B}};
  return {{&A, &B}};
}

SceneAspects find_scene_aspects(const chart::horoskop& A, const chart::horoskop& B,
                                bool side_by_side, std::span<const int> selected,
                                const analysis::OrbSetup& orbs) {
  SceneAspects found;
  const auto pairs = wheel_pairs(A, B, side_by_side);
  // There are at most two pairs, one per slot. With a single pair, wheels[1] keeps its default
  // values.
  for (std::size_t k = 0; k < pairs.size(); ++k) {
    WheelAspects& w = found.wheels[k];
    w.method = analysis::asp_compute(w.matrix, orbs, selected, *pairs[k].a, *pairs[k].b);
  }
  return found;
}

}  // namespace views
