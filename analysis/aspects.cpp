#include "analysis/aspects.h"

#include <algorithm>
#include <cmath>

#include "astro/angles.h"
#include "chart/horoskop.h"

namespace analysis {

asp_code make_asp_code(int aspect, int units) {
  units = std::clamp(units, -2048, 2047);
  return static_cast<asp_code>(static_cast<unsigned>(units * 16 + 1 + aspect) & 0xFFFFu);
}

namespace {

// Deviation in 1/200 degree, rounded half up: floor, not truncation, so that negative values
// round to the nearest unit as positive ones do. The nudge keeps exact halves (-59.5) from
// falling a unit low through binary noise.
int deviation_units(double dev) {
  return static_cast<int>(std::floor(dev * 200.0 + 0.5 + 1e-9));
}

std::size_t body_size(int n) {
  return static_cast<std::size_t>(n);
}

}  // namespace

int asp_pair(AspMatrix& m, const OrbSetup& orbs, const chart::horoskop& A, const chart::horoskop& B,
             int a, int b, int method, int first, int end) {
  const int ra = orb_row(a);
  const int rb = orb_row(b);
  if (ra < 0 || rb < 0 || method < 0 || method >= kOrbMethodCount) return -1;
  first = std::max(first, 0);
  end = std::min(end, kAspectCount);
  const double d = astro::arc_distance(A.lon[body_size(a)], B.lon[body_size(b)]);
  const orben_para& table = orbs.tables[static_cast<std::size_t>(method)];
  for (int k = first; k < end; ++k) {
    const double oa = table.at(ra, k);
    const double ob = table.at(rb, k);
    if (oa == 0.0 || ob == 0.0) continue;
    const double dev = d - aspects[static_cast<std::size_t>(k)].angle;
    // A D.MM value converts to less than itself + 2/3: far deviations need no conversion.
    if (std::fabs(dev) >= std::max(std::fabs(oa), std::fabs(ob)) + 1.0) continue;
    const double orb = std::min(effective_orb(oa, ob, orbs.rule), kMaxCodedDeviation);
    if (orb > std::fabs(dev)) {
      const asp_code c = make_asp_code(k, deviation_units(dev));
      m.code[body_size(a)][body_size(b)] = c;
      if (&A == &B) m.code[body_size(b)][body_size(a)] = c;
      return k;
    }
  }
  return -1;
}

int asp_compute(AspMatrix& m, const OrbSetup& orbs, std::span<const int> selected,
                const chart::horoskop& A, const chart::horoskop& B) {
  m.clear();
  const int method = orb_method(A, B);
  const std::size_t n = std::min(selected.size(), chart::kBodyCount);
  const bool same = method == 0;
  for (std::size_t i = 0; i + (same ? 1 : 0) < n; ++i) {
    if (A.body_slot[i] < 0) continue;
    for (std::size_t j = same ? i + 1 : 0; j < n; ++j) {
      if (B.body_slot[j] < 0) continue;
      asp_pair(m, orbs, A, B, selected[i], selected[j], method);
    }
  }
  return method;
}

}  // namespace analysis
