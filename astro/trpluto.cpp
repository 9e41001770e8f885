/*
 * Places the Sun and TrPluto as seen from the Earth for the century count T. trpluto_place builds
 * Keplerian elements for the Earth and for TrPluto, and heliocentric turns each set into an
 * ecliptic position and velocity. The difference vectors go through geocentric, which gives
 * longitude, latitude, distance and daily motion with the nutation in longitude added. The Sun's
 * vector is the Earth's vector reversed.
 */
#include "astro/trpluto.h"

#include <cmath>

#include "astro/angles.h"
#include "astro/elements1900.h"

namespace astro {
namespace {

struct Orbit {
  double M;  // mean anomaly, degrees
  double e;
  double a;      // AU
  double omega;  // argument of perihelion, degrees
  double node;   // degrees
  double incl;   // degrees
};

struct StateVector {
  double x, y, z, vx, vy, vz;  // AU and AU per day
};

StateVector heliocentric(const Orbit& o) {
  const double M = norm_rad(o.M * kDegToRad);
  double E = M;
  // Kepler's equation solved by five fixed-point steps starting from E = M; each step shrinks the
  // error by a factor of at most e, so for e = 0.3 about 0.3^5 of the starting error is left.
  for (int k = 0; k < 5; ++k) E = M + o.e * std::sin(E);
  // dE/dt from the mean motion 0.01720209 / a^1.5 radians per day; the velocity components below
  // are the derivatives of px and py with respect to E, times this rate.
  const double Edot = 0.01720209 / (std::pow(o.a, 1.5) * (1.0 - o.e * std::cos(E)));
  const double b = o.a * std::sqrt(1.0 - o.e * o.e);
  const double px = o.a * (std::cos(E) - o.e);
  const double py = b * std::sin(E);
  const double vx = -o.a * Edot * std::sin(E);
  const double vy = b * Edot * std::cos(E);

  const double cw = cosd(o.omega), sw = sind(o.omega);
  const double cn = cosd(o.node), sn = sind(o.node);
  const double ci = cosd(o.incl), si = sind(o.incl);
  // Columns of the rotation perihelion -> orbit plane -> ecliptic.
  const double xx = cn * cw - sn * sw * ci, xy = -cn * sw - sn * cw * ci;
  const double yx = sn * cw + cn * sw * ci, yy = -sn * sw + cn * cw * ci;
  const double zx = sw * si, zy = cw * si;
  return {xx * px + xy * py, yx * px + yy * py, zx * px + zy * py,
          xx * vx + xy * vy, yx * vx + yy * vy, zx * vx + zy * vy};
}

BodyPosition geocentric(const StateVector& g, double dpsi_deg) {
  const double rxy2 = g.x * g.x + g.y * g.y;
  // Rate of change of atan2(y, x), in degrees per day; it is negative when the longitude
  // decreases.
  const double speed = (g.x * g.vy - g.y * g.vx) / rxy2 * kRadToDeg;
  const double dist = std::sqrt(rxy2 + g.z * g.z);
  BodyPosition p;
  // The last term moves the longitude back in proportion to the distance and the daily motion.
  p.lon = norm360(std::atan2(g.y, g.x) * kRadToDeg + dpsi_deg - dist * 0.0057683 * speed);
  p.lat = std::atan2(g.z, std::sqrt(rxy2)) * kRadToDeg;
  p.dist = dist;
  p.speed = speed;
  return p;
}

}  // namespace

TrPlutoPlace trpluto_place(double T) {
  const double T2 = T * T;
  const double node0 = node_1900(T);
  const double L0 = 279.6966778 + 36000.76892 * T + 0.0003025 * T2;
  // Nutation in longitude in arcseconds; it is converted to degrees before it is applied.
  const double dpsi2 = -(17.2327 + 0.01737 * T) * sind(node0) - 1.273 * sind(2.0 * L0);

  const Orbit earth{358.47585 + 35999.0498 * T - 0.0001503 * T2,
                    0.01675 - 0.000042 * T - 0.000000126 * T2,
                    1.0,
                    101.22083 + 1.7192175 * T + 0.0004528 * T2,
                    0.0,
                    0.0};
  const Orbit trp{66.8073 + 52.50497 * T,
                  0.3,
                  77.755,
                  0.04399 + 1.396 * T + 0.000308333 * T2,
                  0.000057296,
                  0.000057296};
  const StateVector e = heliocentric(earth);
  const StateVector p = heliocentric(trp);
  // The Sun seen from the Earth is the Earth's heliocentric vector with every component negated.
  const StateVector sun{-e.x, -e.y, -e.z, -e.vx, -e.vy, -e.vz};
  const StateVector geo{p.x - e.x, p.y - e.y, p.z - e.z, p.vx - e.vx, p.vy - e.vy, p.vz - e.vz};
  const double dpsi_deg = dpsi2 * kArcsecToDeg;
  return {geocentric(sun, dpsi_deg), geocentric(geo, dpsi_deg)};
}

}  // namespace astro
