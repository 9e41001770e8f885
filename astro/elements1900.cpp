/*
 * The obliquity reuses node_1900 for its cosine term, so the two functions share one node
 * polynomial.
 */
#include "astro/elements1900.h"

#include "astro/angles.h"

namespace astro {

double node_1900(double T) {
  const double T2 = T * T;
  return 259.183275 - 1934.142 * T + (0.002078 + 0.000002 * T) * T2;
}

double obliquity_1900(double T) {
  // The node term's amplitude is already in radians, so only the linear part needs converting.
  return (23.45229444 - 0.0130125 * T) * kDegToRad + 4.465e-5 * cosd(node_1900(T));
}

}  // namespace astro
