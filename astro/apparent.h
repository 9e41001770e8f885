// Apparent geocentric place from heliocentric places: light time and nutation included.
#pragma once

#include "astro/helio.h"

namespace astro {

// Light time for one AU in days (499.004784 s); multiplied by the distance and the daily
// motion it also carries the annual aberration.
inline constexpr double kLightTimePerAu = 0.005775518331;

// Motion of the equinox of date along the ecliptic (general precession, 5028.796" a
// century): longitudes of date grow by it even for a body at rest.
inline constexpr double kPrecessionPerDay = 5028.796195 / 36525.0 / 3600.0;

// The Earth's place with the cosine and sine of its longitude now and one day later,
// computed once for all bodies of a moment.
struct EarthView {
  HelioPlace place;
  double cos_now = 1, sin_now = 0, cos_later = 1, sin_later = 0;
};
EarthView earth_view(const HelioPlace& earth);

// Body seen from the Earth; dpsi_deg is the nutation in longitude. frame_rate is the part of
// the body's longitude motion that is the equinox's own (kPrecessionPerDay for motions of the
// equinox of date, as the data files give them; 0 for the orbits' motions).
BodyPosition geocentric_apparent(const HelioPlace& body, const HelioPlace& earth, double dpsi_deg,
                                 double frame_rate = 0.0);
BodyPosition geocentric_apparent(const HelioPlace& body, const EarthView& earth, double dpsi_deg,
                                 double frame_rate = 0.0);

// The Sun: the Earth's heliocentric place turned by 180 degrees.
BodyPosition sun_apparent(const HelioPlace& earth, double dpsi_deg);

}  // namespace astro
