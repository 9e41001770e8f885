// Mean orbital elements of the Earth, Moon, Mercury, Venus and Mars, the obliquity of the
// ecliptic, the nutation in longitude and the twenty mean longitudes that drive the
// planetary perturbations. Everything is a function of the ephemeris day count t
// (JD - 2433282.0 + Delta T).
#pragma once

#include <array>

namespace astro {

enum ElementBlock { kEarth = 0, kMoon = 1, kMercury = 2, kVenus = 3, kMars = 4 };

struct MeanElements {
  double T = 0;       // Julian centuries since 1900 January 0.5
  double L = 0;       // mean longitude, degrees [0, 360)
  double omega = 0;   // longitude of perihelion (perigee for the Moon), degrees [0, 360)
  double e = 0;       // eccentricity
  double node = 0;    // longitude of the ascending node, degrees [0, 360)
  double incl = 0;    // inclination, degrees
  double M = 0;       // mean anomaly L - omega, degrees [0, 360)
  double a = 0;       // semi-major axis, AU
  double period = 0;  // days
};

struct ElementSet {
  double t = 0;                                 // ephemeris day count these values belong to
  std::array<MeanElements, 5> body{};           // indexed by ElementBlock
  double eps0 = 0;                              // mean obliquity, degrees
  double eps = 0;                               // true obliquity, degrees
  double dpsi = 0;                              // nutation in longitude, degrees
  std::array<double, 20> arg{};                 // perturbation arguments A0..A19, degrees [0, 360)
  std::array<double, 20> arg_cos{}, arg_sin{};  // their cosines and sines, once per moment
};

// Evaluates all elements, obliquity, nutation and perturbation arguments for t.
ElementSet evaluate_elements(double t);

// The lunisolar nutation as a series in the five fundamental arguments (mean anomalies of
// the Moon and the Sun, the Moon's argument of latitude, its elongation and its node), T in
// Julian centuries from J2000.0 (ephemeris time).
inline constexpr std::array<double, 5> kNutationRates{1717915923.2178, 129596581.0481,
                                                      1739527262.8478, 1602961601.2090,
                                                      -6962890.5431};  // arcseconds a century
std::array<double, 5> nutation_arguments(double T);                    // radians

struct NutationTerm {
  std::array<int, 5> m;  // multipliers of the fundamental arguments
  // Arcseconds: longitude (s + st T) sin + (c + ct T) cos; obliquity (ec + ect T) cos +
  // (es + est T) sin of the argument.
  double s, st, c, ct, ec, ect, es, est;
};

struct Nutation {
  double dpsi = 0, deps = 0;  // arcseconds
};
Nutation nutation(double T);

// Only the Earth's and the Moon's elements (all the lunar theory needs); the rest of the
// set stays zero.
ElementSet evaluate_lunar_elements(double t);

// Remembers the last evaluation: a repeated call with the same t does nothing.
class ElementCache {
 public:
  const ElementSet& get(double t);

 private:
  ElementSet set_{};
  bool valid_ = false;
};

}  // namespace astro
