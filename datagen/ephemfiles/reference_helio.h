// The reference's heliocentric place of a body in the form our ephemeris files give it, for the
// checks of the files against the reference.
#pragma once

#include <swephexp.h>

#include "astro/angles.h"
#include "astro/helio.h"
#include "datagen/reference/reference.h"

namespace refeph {

// False when the reference cannot serve the moment from its data files.
inline bool reference_helio(int body, double jde, astro::HelioPlace& h) {
  double x[6];
  if (!calc_from_files(jde, body, kHeliocentricFlags | SEFLG_SPEED, x)) return false;
  const double sb = astro::sind(x[1]), cb = astro::cosd(x[1]);
  h.lon = x[0];
  h.r = x[2];
  h.z = x[2] * sb;
  h.dlon = x[3];
  h.dr = x[5];
  h.dz = x[5] * sb + x[2] * cb * x[4] * astro::kDegToRad;
  return true;
}

}  // namespace refeph
