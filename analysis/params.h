// The program parameters the analysis reads, as plain values; the settings layer fills them.
#pragma once

#include <array>
#include <cstdint>

#include "analysis/orbs.h"

namespace analysis {

struct AnalysisParams {
  OrbRule orb_rule = OrbRule::larger;  // "Aspekt Berechnung:"
  double hs_orb = 1.0;                 // "Orbis für Halbsummen:", decimal degrees
  bool taeger = false;                 // "Methode Taeger"
  bool extended_elements = false;      // "Erweiterte Elementen-Analyse ?" (display only)
  bool tension_with_axes = false;      // "Spannungsherrscher mit AC und MC ?"
  // "Element-Werte" per body index 0..24.
  std::array<std::int16_t, 25> element_werte{2, 2, 2, 2, 2, 2, 2,  2,  2, 2, 2, 2, 2,
                                             2, 2, 2, 0, 0, 0, 10, 10, 0, 0, 2, 2};
  // "Hausvorlauf" per body index, whole degrees; 0 for 16..24.
  std::array<std::int16_t, 25> hausvorlauf{};
};

}  // namespace analysis
