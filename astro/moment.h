// The astronomical moment of a chart: ephemeris time, obliquity, sidereal time and RAMC.
#pragma once

namespace astro {

struct Moment {
  double t_eph = 0;      // ephemeris day count
  double obliquity = 0;  // true obliquity, radians
  double sid_time = 0;   // local sidereal time, hours, not reduced
  double ramc = 0;       // right ascension of the midheaven, radians, not reduced
};

// From the century count of universal time and the east longitude in degrees. Obliquity
// and nutation for the sidereal time are taken at universal time.
Moment prepare_moment(double t_1900, double geo_long_deg);

}  // namespace astro
