// Heliocentric orbits of the Earth, Mercury, Venus and Mars: a Keplerian ellipse from the
// mean elements, corrected by periodic perturbation terms in longitude and log radius.
#pragma once

#include <span>

#include "astro/elements.h"
#include "astro/helio.h"

namespace astro {

// One periodic term with argument theta = j * A[idx] + k * M (M the body's mean anomaly):
// longitude += a cos(phi_a - theta) arcseconds, log10 r += c cos(phi_c - theta) * 1e-9.
struct PerturbationTerm {
  int j;
  int k;
  double a;      // arcseconds
  double phi_a;  // degrees
  double c;      // 1e-9 of log10 r
  double phi_c;  // degrees
  int idx;       // perturbation argument A0..A19
};

// One secular term, a row whose amplitudes grow with T (the block's century count):
// longitude += T a cos(phi_a - theta) arcseconds, log10 r += T c cos(phi_c - theta) * 1e-9,
// theta = j * A[idx] + k * M. It takes up the slow drift of the mean elements against the
// modern values, which modulates the equation of the centre and the larger rows.
struct SecularTerm {
  int j;
  int k;
  double a;      // arcseconds per century
  double phi_a;  // degrees
  double c;      // 1e-9 of log10 r per century
  double phi_c;  // degrees
  int idx;       // perturbation argument A0..A19
};

// The perturbation table of block kEarth, kMercury, kVenus or kMars (empty for the Moon).
std::span<const PerturbationTerm> perturbation_table(ElementBlock block);

// The secular terms of block kEarth, kMercury, kVenus or kMars (empty for the Moon).
std::span<const SecularTerm> secular_table(ElementBlock block);

// Mean anomaly of the block with its long-period corrections (Earth and Mars), degrees.
double corrected_mean_anomaly(const ElementSet& el, ElementBlock block);

// Heliocentric longitude (mean equinox of date), distance, height above the ecliptic and
// their daily changes, for block kEarth, kMercury, kVenus or kMars.
HelioPlace heliocentric_orbit(const ElementSet& el, ElementBlock block);

// The same with explicit term tables (the table generator fits against this).
HelioPlace heliocentric_orbit(const ElementSet& el, ElementBlock block,
                              std::span<const PerturbationTerm> terms,
                              std::span<const SecularTerm> secular = {});

}  // namespace astro
