/*
 * For each present body of chart A, builds a tree of the pairs of chart B whose midpoint lies near
 * that body or its opposite point, reading midpoints of B cached once. hs_layout then tries symbol
 * sizes from the given one downward and takes the first at which the trees fit in bands inside the
 * width and height. hs_trees_build runs both and writes the layout back only when something fits.
 */
#include "analysis/halfsums.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "astro/angles.h"
#include "chart/horoskop.h"

namespace analysis {

namespace {
std::size_t idx(int v) {
  return static_cast<std::size_t>(v);
}
}  // namespace

double hs_point(const chart::horoskop& P, int p, const chart::horoskop& Q, int q) {
  return astro::midpoint(P.lon[idx(p)], Q.lon[idx(q)]);
}

std::vector<hs_tree> hs_trees(const chart::horoskop& A, const chart::horoskop& B,
                              std::span<const int> selected, double hs_orb) {
  const std::size_t n = std::min(selected.size(), chart::kBodyCount);
  const bool same = &A == &B;
  auto valid = [&](std::size_t k) { return selected[k] >= 0 && selected[k] < 25; };
  // The midpoints of B's pairs do not depend on the root: each is computed once.
  std::array<std::array<double, chart::kBodyCount>, chart::kBodyCount> mid{};
  // Only cells i < j of present, valid positions are filled; the others stay 0 and are never read,
  // because the loops below skip the same positions.
  for (std::size_t i = 0; i + 1 < n; ++i) {
    if (B.body_slot[i] < 0 || !valid(i)) continue;
    for (std::size_t j = i + 1; j < n; ++j) {
      if (B.body_slot[j] >= 0 && valid(j)) mid[i][j] = hs_point(B, selected[i], B, selected[j]);
    }
  }
  std::vector<hs_tree> trees;
  trees.reserve(n);
  for (std::size_t x = 0; x < n; ++x) {
    if (A.body_slot[x] < 0 || !valid(x)) continue;
    hs_tree& tree = trees.emplace_back();
    tree.push_back(static_cast<std::uint16_t>(x));
    const double root = A.lon[idx(selected[x])];
    for (std::size_t i = 0; i + 1 < n; ++i) {
      // When A and B are the same chart, the root's own position is left out of its pairs.
      if (B.body_slot[i] < 0 || !valid(i) || (same && i == x)) continue;
      for (std::size_t j = i + 1; j < n; ++j) {
        if (B.body_slot[j] < 0 || !valid(j) || (same && j == x)) continue;
        const double a = astro::arc_distance(root, mid[i][j]);
        // a lies in 0..180, so the second test catches the opposite point: with an orb of 1, arcs
        // of 0.5 and 179.5 both qualify.
        if (hs_orb > a || hs_orb > 180.0 - a) {
          tree.push_back(static_cast<std::uint16_t>((j << 8) | i));
        }
      }
    }
  }
  return trees;
}

HsLayout hs_layout(std::span<const hs_tree> trees, int width, int height, int symbol) {
  const int count = static_cast<int>(trees.size());
  // Below size 1 nothing can be drawn; giving up there also ends the shrinking.
  for (int s = symbol; s >= 1; --s) {
    int b = 1;
    int t = 0;
    // Smallest band count b whose ceil(count / b) trees, each int(s * 3.5) wide, fit the width: 10
    // trees at size 4 (14 wide) in width 60 give b = 3, t = 4.
    for (;; ++b) {
      // No trees at all, or not even one per band fitting, ends the whole layout with bands 0
      // without trying a smaller size.
      if (b > count) return {};
      t = (count + b - 1) / b;
      if (static_cast<int>(s * 3.5) * t <= width) break;
    }
    if (height == 0) return {b, t, s};
    int lines = 0;
    // Each band is as tall as its longest tree.
    for (int first = 0; first < count; first += t) {
      std::size_t longest = 0;
      for (int k = first; k < std::min(first + t, count); ++k) {
        longest = std::max(longest, trees[idx(k)].size());
      }
      lines += static_cast<int>(longest);
    }
    // The symbol lines must stay below the height less half a symbol per band; otherwise the next
    // smaller size is tried.
    if (s * lines < height - (s / 2) * b) return {b, t, s};
  }
  return {};
}

int hs_trees_build(std::vector<hs_tree>& trees, const chart::horoskop& A, const chart::horoskop& B,
                   std::span<const int> selected, double hs_orb, int width, int height, int& symbol,
                   int& per_band) {
  trees = hs_trees(A, B, selected, hs_orb);
  const HsLayout layout = hs_layout(trees, width, height, symbol);
  // symbol and per_band keep their values when nothing fits.
  if (layout.bands > 0) {
    symbol = layout.symbol;
    per_band = layout.per_band;
  }
  return layout.bands;
}

}  // namespace analysis
