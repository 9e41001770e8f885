// Half-sums (midpoints) and half-sum trees with their band layout.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace chart {
class horoskop;
}

namespace analysis {

// Entry 0: list position of the root body (chart A); then pairs of chart B as
// (j << 8) | i with list positions i < j.
using hs_tree = std::vector<std::uint16_t>;

inline int hs_left(std::uint16_t entry) {
  return entry & 0xFF;
}
inline int hs_right(std::uint16_t entry) {
  return entry >> 8;
}

// The nearer midpoint of P.lon[p] and Q.lon[q], 0 <= h < 360.
double hs_point(const chart::horoskop& P, int p, const chart::horoskop& Q, int q);

// One tree per present body of A, in list order: the pairs of B whose midpoint lies within
// hs_orb (strictly) of the root or of its opposite point.
std::vector<hs_tree> hs_trees(const chart::horoskop& A, const chart::horoskop& B,
                              std::span<const int> selected, double hs_orb);

struct HsLayout {
  int bands = 0;     // 0: nothing fits, draw no trees
  int per_band = 0;  // trees per band
  int symbol = 0;    // symbol size
};

// Bands, trees per band and symbol size for the trees in width x height (height 0: any).
HsLayout hs_layout(std::span<const hs_tree> trees, int width, int height, int symbol);

// Fills trees, lays them out, updates symbol and per_band; returns the number of bands.
int hs_trees_build(std::vector<hs_tree>& trees, const chart::horoskop& A, const chart::horoskop& B,
                   std::span<const int> selected, double hs_orb, int width, int height, int& symbol,
                   int& per_band);

}  // namespace analysis
