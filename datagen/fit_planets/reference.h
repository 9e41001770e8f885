// Shared pieces of the planet fit and its accuracy check: sampling and reference calls.
#pragma once

#include <swephexp.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "astro/angles.h"
#include "datagen/reference/reference.h"

namespace fit {

inline constexpr double kJ2000 = 2451545.0;

inline double year_to_t(double year) {
  return kJ2000 + (year - 2000.0) * 365.25 - astro::kJdDayCountOrigin;
}

// Deterministic jittered sample i of n over [y0, y1] (years), returned as t.
inline double jittered_t(int i, int n, double y0, double y1, std::uint64_t seed) {
  std::uint64_t x = seed + 0x9E3779B97F4A7C15ull * static_cast<std::uint64_t>(i + 1);
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  x ^= x >> 31;
  const double u = static_cast<double>(x >> 11) * 0x1.0p-53;
  const double year = y0 + (y1 - y0) * (static_cast<double>(i) + u) / static_cast<double>(n);
  return year_to_t(year);
}

// Evenly spread moment i of n over [y0, y1].
inline double even_t(int i, int n, double y0, double y1) {
  return year_to_t(y0 + (y1 - y0) * (static_cast<double>(i) + 0.5) / static_cast<double>(n));
}

// swe_calc at TT = t + 2433282.0; aborts when the data files were not used.
inline void reference_calc(double t, int ipl, int flags, double* xx) {
  if (!refeph::calc_from_files(t + astro::kJdDayCountOrigin, ipl, flags, xx)) {
    std::fprintf(stderr, "reference ephemeris failed at t=%.3f body %d\n", t, ipl);
    std::exit(2);
  }
}

inline constexpr int kHelioFlags = refeph::kHeliocentricFlags;

}  // namespace fit
