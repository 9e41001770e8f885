#include "astro/apparent.h"

#include <algorithm>
#include <cmath>

#include "astro/angles.h"

namespace astro {
namespace {

struct Geocentric {
  double lon;   // degrees [0, 360)
  double dist;  // AU
};

Geocentric to_geocentric(double lon, double r, double z, double lon_e, double r_e) {
  const double rho = std::sqrt(std::max(0.0, r * r - z * z));
  double x = rho * cosd(lon) - r_e * cosd(lon_e);
  const double y = rho * sind(lon) - r_e * sind(lon_e);
  const double dist = std::sqrt(x * x + y * y + z * z);
  if (x == 0.0) x = std::signbit(x) ? -1e-16 : 1e-16;
  return {norm360(std::atan2(y, x) * kRadToDeg), dist};
}

double apparent_longitude(double lon, double dist, double motion, double dpsi_deg) {
  return norm360(lon - dist * kLightTimePerAu * motion + dpsi_deg);
}

}  // namespace

BodyPosition geocentric_apparent(const HelioPlace& body, const HelioPlace& earth, double dpsi_deg) {
  const Geocentric now = to_geocentric(body.lon, body.r, body.z, earth.lon, earth.r);
  const Geocentric later = to_geocentric(body.lon + body.dlon, body.r + body.dr, body.z + body.dz,
                                         earth.lon + earth.dlon, earth.r + earth.dr);
  BodyPosition p;
  p.speed = diff_180_half_open(later.lon, now.lon);
  p.dist = now.dist;
  p.lat = now.dist > 0.0 ? std::asin(std::clamp(body.z / now.dist, -1.0, 1.0)) * kRadToDeg : 0.0;
  p.lon = apparent_longitude(now.lon, now.dist, p.speed, dpsi_deg);
  return p;
}

BodyPosition sun_apparent(const HelioPlace& earth, double dpsi_deg) {
  BodyPosition p;
  p.dist = earth.r;
  p.lat = 0.0;
  p.speed = earth.dlon;
  p.lon = apparent_longitude(norm360(earth.lon + 180.0), earth.r, earth.dlon, dpsi_deg);
  return p;
}

}  // namespace astro
