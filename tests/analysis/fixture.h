// Charts with chosen longitudes for the analysis tests.
#pragma once

#include <initializer_list>
#include <utility>
#include <vector>

#include "chart/horoskop.h"

namespace analysis::testing {

// Slot k holds selected[k]; longitudes as given (body, degrees), every other one at 0.
inline chart::horoskop chart_with(const std::vector<int>& selected,
                                  std::initializer_list<std::pair<int, double>> lons,
                                  int calc_typ = 0) {
  chart::horoskop h;
  h.calc_typ = static_cast<std::int8_t>(calc_typ);
  for (std::size_t k = 0; k < selected.size(); ++k) {
    h.body_slot[k] = static_cast<std::int16_t>(selected[k]);
  }
  for (auto [body, lon] : lons) h.lon[static_cast<std::size_t>(body)] = lon;
  return h;
}

// Equal houses from cusp 1 at `first`: haus[1..12], with haus[0] = cusp 12, haus[13] = cusp 1.
inline void set_houses(chart::horoskop& h, double first, std::uint8_t hausflg = 0) {
  for (int k = 1; k <= 12; ++k) {
    double c = first + 30.0 * (k - 1);
    if (c >= 360.0) c -= 360.0;
    h.haus[static_cast<std::size_t>(k)] = c;
  }
  h.haus[0] = h.haus[12];
  h.haus[13] = h.haus[1];
  h.haus_ok = 1;
  h.hausflg = hausflg;
}

}  // namespace analysis::testing
