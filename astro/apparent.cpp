#include "astro/apparent.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "astro/angles.h"

namespace astro {
namespace {
// Cosine and sine of a longitude.
struct Direction {
  double c, s;
};

double sq(double x) {
  return x * x;
}

Direction direction(double lon_deg) {
  const double x = lon_deg * kDegToRad;
  return {std::cos(x), std::sin(x)};
}

// The direction turned back by a small angle (below a degree): a short series instead of
// new trigonometric calls.
Direction turned_back(const Direction& d, double delta_deg) {
  const double x = delta_deg * kDegToRad, x2 = x * x;
  const double cx = 1.0 - x2 / 2.0 * (1.0 - x2 / 12.0);
  const double sx = x * (1.0 - x2 / 6.0 * (1.0 - x2 / 20.0));
  return {d.c * cx + d.s * sx, d.s * cx - d.c * sx};
}

// The geocentric vector in the ecliptic plane and the distance.
struct GeoVector {
  double x, y, dist;
};

GeoVector geo_vector(const Direction& lon, double r, double z, const Direction& lon_e, double r_e) {
  const double rho = std::sqrt(std::max(0.0, r * r - z * z));
  double x = rho * lon.c - r_e * lon_e.c;
  const double y = rho * lon.s - r_e * lon_e.s;
  const double dist = std::sqrt(x * x + y * y + z * z);
  if (x == 0.0) x = std::signbit(x) ? -1e-16 : 1e-16;
  return {x, y, dist};
}

// The Sun bends the light of a body seen close to it (2 mu / c^2 in AU over the Earth's
// distance); modern apparent places include this, up to 1.75" at the solar limb.
constexpr double kSchwarzschildAu = 1.97412574336e-8;
constexpr double kSolarRadiusArcsec = 959.63;  // at 1 AU

// Fraction of the Sun's mass within a fraction of its radius (standard solar model).
double solar_mass_within(double b) {
  static constexpr std::array<double, 11> kMass{0.0,  0.23,  0.52,  0.74,   0.87, 0.935,
                                                0.97, 0.987, 0.996, 0.9995, 1.0};
  if (!(b > 0.0)) return 0.0;
  if (b >= 1.0) return 1.0;
  const double x = b * 10.0;
  const auto i = static_cast<std::size_t>(x);
  return kMass[i] + (kMass[i + 1] - kMass[i]) * (x - static_cast<double>(i));
}

double light_deflection_deg(const Direction& lon, double r, double z, const Direction& lon_e,
                            double r_e) {
  const double rho = std::sqrt(std::max(0.0, r * r - z * z));
  const double Q[3] = {rho * lon.c, rho * lon.s, z};
  const double E[3] = {r_e * lon_e.c, r_e * lon_e.s, 0.0};
  const double U[3] = {Q[0] - E[0], Q[1] - E[1], Q[2] - E[2]};
  const double nu = std::sqrt(U[0] * U[0] + U[1] * U[1] + U[2] * U[2]);
  const double nq = std::sqrt(Q[0] * Q[0] + Q[1] * Q[1] + Q[2] * Q[2]);
  if (nu == 0.0 || nq == 0.0 || r_e == 0.0) return 0.0;
  double u[3], q[3], e[3];
  for (int i = 0; i < 3; ++i) {
    u[i] = U[i] / nu;
    q[i] = Q[i] / nq;
    e[i] = E[i] / r_e;
  }
  const double uq = u[0] * q[0] + u[1] * q[1] + u[2] * q[2];
  const double eu = e[0] * u[0] + e[1] * u[1] + e[2] * u[2];
  const double qe = q[0] * e[0] + q[1] * e[1] + q[2] * e[2];
  const double g = kSchwarzschildAu / r_e / (1.0 + qe);
  if (!std::isfinite(g) || 1.0 + qe < 1e-12) return 0.0;
  // The shift is of order 1e-8: its effect on the longitude is linear.
  const double dx = g * (uq * e[0] - eu * q[0]);
  const double dy = g * (uq * e[1] - eu * q[1]);
  const double horizontal = u[0] * u[0] + u[1] * u[1];
  if (horizontal < 1e-24) return 0.0;
  double shift = (u[0] * dy - u[1] * dx) / horizontal * kRadToDeg;
  // Behind the solar disc only the mass inside the ray's distance from the centre bends it.
  const double disc = kSolarRadiusArcsec / 3600.0 / r_e;
  if (-eu > std::cos(disc * kDegToRad)) {
    const double elongation = std::acos(std::clamp(-eu, -1.0, 1.0)) * kRadToDeg;
    shift *= solar_mass_within(elongation / disc);
  }
  return shift;
}

double apparent_longitude(double lon, double dist, double motion, double dpsi_deg) {
  return norm360(lon - dist * kLightTimePerAu * motion + dpsi_deg);
}

}  // namespace

EarthView earth_view(const HelioPlace& earth) {
  EarthView v;
  v.place = earth;
  const Direction now = direction(earth.lon), later = direction(earth.lon + earth.dlon);
  v.cos_now = now.c;
  v.sin_now = now.s;
  v.cos_later = later.c;
  v.sin_later = later.s;
  return v;
}

BodyPosition geocentric_apparent(const HelioPlace& body, const HelioPlace& earth, double dpsi_deg,
                                 double frame_rate) {
  return geocentric_apparent(body, earth_view(earth), dpsi_deg, frame_rate);
}

BodyPosition geocentric_apparent(const HelioPlace& body, const EarthView& view, double dpsi_deg,
                                 double frame_rate) {
  const HelioPlace& earth = view.place;
  const Direction body_dir = direction(body.lon);
  const Direction earth_dir{view.cos_now, view.sin_now};
  const GeoVector now = geo_vector(body_dir, body.r, body.z, earth_dir, earth.r);
  const GeoVector later =
      geo_vector(direction(body.lon + body.dlon), body.r + body.dr, body.z + body.dz,
                 Direction{view.cos_later, view.sin_later}, earth.r + earth.dr);
  BodyPosition p;
  // The change of the geocentric longitude over the day: the angle between the two
  // directions, in one call instead of two longitudes and their difference.
  p.speed =
      std::atan2(now.x * later.y - now.y * later.x, now.x * later.x + now.y * later.y) * kRadToDeg;
  if (p.speed >= 180.0) p.speed -= 360.0;
  p.dist = now.dist;
  p.lat = now.dist > 0.0 ? std::asin(std::clamp(body.z / now.dist, -1.0, 1.0)) * kRadToDeg : 0.0;
  // Light time and annual aberration together: the body where it stood when the light left
  // it, seen from the Earth moved back along its velocity (a straight line: the aberration
  // depends on the velocity now; going back along the curved orbit would add the Earth's
  // acceleration over the light time, 0.05" for Pluto). The body's own motion changes its
  // direction within the light time; the first-order form misses by up to 1.9" for Mercury.
  const double tau = now.dist * kLightTimePerAu;
  const Direction from = turned_back(body_dir, tau * (body.dlon - frame_rate));
  const double rho =
      std::sqrt(std::max(0.0, sq(body.r - tau * body.dr) - sq(body.z - tau * body.dz)));
  const double w = earth.dlon * kDegToRad;
  const double ex =
      earth.r * earth_dir.c - tau * (earth.dr * earth_dir.c - earth.r * w * earth_dir.s);
  const double ey =
      earth.r * earth_dir.s - tau * (earth.dr * earth_dir.s + earth.r * w * earth_dir.c);
  double x = rho * from.c - ex;
  const double y = rho * from.s - ey;
  if (x == 0.0) x = std::signbit(x) ? -1e-16 : 1e-16;
  p.lon = std::atan2(y, x) * kRadToDeg + dpsi_deg +
          light_deflection_deg(body_dir, body.r, body.z, earth_dir, earth.r);
  p.lon = norm360(p.lon);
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
