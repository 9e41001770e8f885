// The aspect finder: one table of packed aspect codes between the bodies of two charts.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "analysis/orbs.h"

namespace chart {
class horoskop;
}

namespace analysis {

// 0 = no aspect; low 4 bits aspect index + 1; upper 12 bits, signed, the deviation from exact
// (arc minus aspect angle) in 1/200 degree.
using asp_code = std::uint16_t;

// Largest deviation the code holds, degrees (10°14'); wider orbs are cut to it.
inline constexpr double kMaxCodedDeviation = 2047.0 / 200.0;

asp_code make_asp_code(int aspect, int units);
inline int asp_index(asp_code c) {
  return (c & 15) - 1;
}
inline int asp_units(asp_code c) {
  return (static_cast<std::int16_t>(c) - (c & 15)) >> 4;
}
inline double asp_deviation(asp_code c) {
  return asp_units(c) / 200.0;
}

// Row = body index of chart A, column = body index of chart B.
struct AspMatrix {
  std::array<std::array<asp_code, 25>, 25> code{};

  void clear() {
    for (auto& row : code) row.fill(0);
  }
  asp_code at(int a, int b) const {
    return code[static_cast<std::size_t>(a)][static_cast<std::size_t>(b)];
  }
};

// The orb tables and the orb rule the finder works with.
struct OrbSetup {
  const orb_tables_t& tables;
  OrbRule rule = OrbRule::larger;
};

// Tests bodies a (of A) and b (of B) against aspects first..end-1; writes the first that
// qualifies into m (also mirrored when A and B are the same object). Returns its index or -1.
int asp_pair(AspMatrix& m, const OrbSetup& orbs, const chart::horoskop& A, const chart::horoskop& B,
             int a, int b, int method, int first = 0, int end = kAspectCount);

// Clears m and fills it for every present body pair of A and B; returns the orb method.
int asp_compute(AspMatrix& m, const OrbSetup& orbs, std::span<const int> selected,
                const chart::horoskop& A, const chart::horoskop& B);

}  // namespace analysis
