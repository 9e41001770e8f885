// Heliocentric place of a body in the ecliptic of the mean equinox of date.
#pragma once

namespace astro {

struct HelioPlace {
  double lon = 0;   // degrees [0, 360)
  double r = 0;     // AU
  double z = 0;     // height above the ecliptic, AU
  double dlon = 0;  // daily changes
  double dr = 0;
  double dz = 0;
};

// Apparent geocentric place: longitude of the true equinox of date (degrees), latitude
// (degrees), distance (AU) and daily motion (degrees per day, negative = retrograde).
struct BodyPosition {
  double lon = 0;
  double lat = 0;
  double dist = 0;
  double speed = 0;
};

}  // namespace astro
