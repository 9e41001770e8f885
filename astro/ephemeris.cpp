#include "astro/ephemeris.h"

#include <cmath>

#include "astro/angles.h"
#include "astro/apparent.h"
#include "astro/planets.h"

namespace astro {
namespace {

BodyPosition with_nutation(BodyPosition p, double dpsi) {
  p.lon = norm360(p.lon + dpsi);
  return p;
}

}  // namespace

const HelioPlace& Ephemeris::earth(double t) {
  if (!earth_valid_ || earth_t_ != t) {
    earth_ = heliocentric_orbit(elements(t), kEarth);
    earth_view_ = earth_view(earth_);
    earth_t_ = t;
    earth_valid_ = true;
  }
  return earth_;
}

// The Moon's place, its motion and the true node all need the three lunar places of a
// moment: they are made together, once.
void Ephemeris::lunar_places(double t) {
  if (!moon_valid_ || moon_t_ != t) {
    const LunarTriple triple = lunar_theory_triple(elements(t));
    moon_ = triple.at;
    neighbours_ = {triple.before, triple.after};
    moon_t_ = t;
    moon_valid_ = true;
  }
}

const MoonPlace& Ephemeris::moon(double t) {
  lunar_places(t);
  return moon_;
}

const MoonNeighbours& Ephemeris::moon_neighbours(double t) {
  lunar_places(t);
  return neighbours_;
}

int Ephemeris::position(int code, double t, BodyPosition& out) {
  const ElementSet& el = elements(t);
  switch (code) {
    case 0:
      out = sun_apparent(earth(t), el.dpsi);
      return 0;
    case 1: {
      const MoonPlace& m = moon(t);
      out.dist = m.dist;
      out.lat = std::asin(m.z / m.dist) * kRadToDeg;
      // The true motion (11.8 to 15.4 degrees a day), not a nominal 12.
      out.speed = moon_daily_motion(moon_neighbours(t));
      // With the motion known the light time applies as to every other body: the Moon is
      // seen where it stood 1.3 s earlier, 0.7" back.
      out.lon = norm360(m.lon - m.dist * kLightTimePerAu * out.speed + el.dpsi);
      return 0;
    }
    case 2:
    case 3:
    case 4: {
      const HelioPlace body = heliocentric_orbit(el, static_cast<ElementBlock>(code));
      earth(t);
      out = geocentric_apparent(body, earth_view_, el.dpsi);
      return 0;
    }
    case 10:
      out = with_nutation(mean_node(el), el.dpsi);
      return 0;
    case 11: {
      out = with_nutation(true_node(el, moon(t), moon_neighbours(t)), el.dpsi);
      return 0;
    }
    case 13:
      out = with_nutation(lilith(el), el.dpsi);
      return 0;
    default: {
      HelioPlace body;
      if (!files_.helio(code, t, body)) return -1;
      earth(t);
      out = geocentric_apparent(body, earth_view_, el.dpsi, kPrecessionPerDay);
      return 0;
    }
  }
}

}  // namespace astro
