// The Moon's mean node and the obliquity of the ecliptic from the older polynomials in
// Julian centuries since 1900 January 0.5, which the Keplerian TrPluto orbit and the
// composite chart's houses use.
#pragma once

namespace astro {

// Mean longitude of the lunar node, degrees, not reduced.
double node_1900(double T);

// Mean obliquity with the node's main nutation term, radians.
double obliquity_1900(double T);

}  // namespace astro
