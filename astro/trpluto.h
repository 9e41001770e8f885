// The hypothetical planet TrPluto on its fixed Keplerian orbit, and the Sun from the
// Keplerian Earth orbit used to place it. Both results are apparent (nutation included).
#pragma once

#include "astro/helio.h"

namespace astro {

struct TrPlutoPlace {
  BodyPosition sun;
  BodyPosition trpluto;
};

// T: Julian centuries since 1900 January 0.5 (the chart's century count).
TrPlutoPlace trpluto_place(double T);

}  // namespace astro
