// The Moon from the trigonometric lunar theory, the mean and true lunar node and Lilith
// (the mean lunar apogee). Longitudes are of the mean equinox of date: the caller adds
// the nutation.
#pragma once

#include <span>

#include "astro/elements.h"
#include "astro/helio.h"

namespace astro {

struct MoonPlace {
  double lon = 0;   // geocentric longitude before nutation, degrees [0, 360)
  double dist = 0;  // AU
  double z = 0;     // dist * sin(latitude), AU
};

// One row of the lunar series: multipliers of l, l', F, D and the coefficients of the
// longitude (arcsec, sine), the latitude argument (arcsec, sine) and the parallax
// (arcsec, cosine).
struct LunarTerm {
  int l, lp, F, D;
  double lon, lat, par;
};

inline constexpr int kLunarTermCount = 93;

// The 93 rows in use.
std::span<const LunarTerm> lunar_terms();

// Everything of the theory that does not depend on the series coefficients.
struct LunarArguments {
  double d = 0;        // days since 1900 January 0.5
  double l = 0;        // lunar mean anomaly, radians
  double lp = 0;       // solar mean anomaly, radians
  double F = 0;        // argument of latitude, radians
  double D = 0;        // mean elongation, radians
  double f = 0;        // eccentricity factor
  double secular = 0;  // 1 - 6.832e-8 d, the factor for each power of l'
  double C = 0;        // long-period correction of the longitude, arcsec
  double extra = 0;    // additional longitude terms, arcsec
  double L = 0;        // lunar mean longitude, degrees
};

LunarArguments lunar_arguments(const ElementSet& el);

// The sine of one row's argument with its secular and eccentricity factors.
double lunar_term_sine(const LunarTerm& row, const LunarArguments& a);

// Latitude in arcsec from the latitude argument F' (radians).
double lunar_latitude_arcsec(const LunarArguments& a, double Fprime);

MoonPlace lunar_theory(const ElementSet& el, std::span<const LunarTerm> terms);
MoonPlace lunar_theory(const ElementSet& el);

// Nodes and Lilith: longitude of the mean equinox of date, latitude 0, distance and
// daily motion.
BodyPosition mean_node(const ElementSet& el);

// The Moon half a step before and after a moment: the true node and the Moon's daily
// motion both come from them.
inline constexpr double kMoonHalfStep = 0.005;  // days
struct MoonNeighbours {
  MoonPlace before, after;  // at t - kMoonHalfStep and t + kMoonHalfStep
};
MoonNeighbours moon_neighbours(double t);

// The Moon at a moment and half a step before and after it in one pass: the neighbours
// turn each row's sine and cosine by the small change of its argument instead of building
// them anew (agrees with separate evaluations to 1e-9 degrees).
struct LunarTriple {
  MoonPlace at, before, after;
};
LunarTriple lunar_theory_triple(const ElementSet& el);

// Daily motion of the Moon in longitude (degrees per day). The change of the nutation (at
// most 3e-5 degrees a day) is left out.
double moon_daily_motion(const MoonNeighbours& n);

// The node of the osculating plane, found from the Moon at t - 0.005, t and t + 0.005.
// `at_t` is the Moon at el.t when the caller already has it.
BodyPosition true_node(const ElementSet& el, const MoonPlace* at_t = nullptr);
BodyPosition true_node(const ElementSet& el, const MoonPlace& at_t, const MoonNeighbours& n);
BodyPosition lilith(const ElementSet& el);

}  // namespace astro
