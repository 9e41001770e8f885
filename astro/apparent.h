// Apparent geocentric place from heliocentric places: light time and nutation included.
#pragma once

#include "astro/helio.h"

namespace astro {

// Light time for one AU in days; multiplied by the distance and the daily motion it also
// carries the annual aberration.
inline constexpr double kLightTimePerAu = 0.0057683;

// The Earth's place with the cosine and sine of its longitude now and one day later,
// computed once for all bodies of a moment.
struct EarthView {
  HelioPlace place;
  double cos_now = 1, sin_now = 0, cos_later = 1, sin_later = 0;
};
EarthView earth_view(const HelioPlace& earth);

// Body seen from the Earth; dpsi_deg is the nutation in longitude.
BodyPosition geocentric_apparent(const HelioPlace& body, const HelioPlace& earth, double dpsi_deg);
BodyPosition geocentric_apparent(const HelioPlace& body, const EarthView& earth, double dpsi_deg);

// The Sun: the Earth's heliocentric place turned by 180 degrees.
BodyPosition sun_apparent(const HelioPlace& earth, double dpsi_deg);

}  // namespace astro
