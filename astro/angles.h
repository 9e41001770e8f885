// Angle constants and helpers shared by every astronomical computation.
#pragma once

#include <cmath>

namespace astro {

inline constexpr double kPi = 3.14159265358979323846;
inline constexpr double kTwoPi = 2.0 * kPi;
inline constexpr double kDegToRad = kPi / 180.0;
inline constexpr double kRadToDeg = 180.0 / kPi;
inline constexpr double kArcsecToDeg = 1.0 / 3600.0;

// Julian day of 1900 January 0.5, the epoch of the century count T.
inline constexpr double kJd1900 = 2415020.0;
// Origin of the day count d and of the ephemeris day count t.
inline constexpr double kJdDayCountOrigin = 2433282.0;
inline constexpr double kDaysPerCentury = 36525.0;

inline double frac(double x) {
  return x - std::floor(x);
}

// Normalises to [0, 360). Non-finite input is returned unchanged, so that a value which
// is not a number can never make a reduction loop run forever.
inline double norm360(double x) {
  if (!std::isfinite(x)) return x;
  if (x >= 0.0 && x < 360.0) return x;
  x -= std::floor(x / 360.0) * 360.0;
  return x >= 360.0 ? 0.0 : x;  // -1e-17 would otherwise round to 360
}

inline double norm_rad(double x) {
  if (!std::isfinite(x)) return x;
  x -= std::floor(x / kTwoPi) * kTwoPi;
  return x >= kTwoPi ? 0.0 : x;
}

// a - b reduced to (-180, 180].
inline double diff_180(double a, double b) {
  double d = norm360(a - b);
  return d > 180.0 ? d - 360.0 : d;
}

// a - b reduced to [-180, 180) from the raw difference.
inline double diff_180_half_open(double a, double b) {
  double d = a - b;
  if (d >= 180.0) d -= 360.0;
  if (d < -180.0) d += 360.0;
  return d;
}

// Arc distance of two longitudes, 0..180.
inline double arc_distance(double a, double b) {
  double d = std::fabs(a - b);
  return d > 180.0 ? 360.0 - d : d;
}

// Midpoint of two longitudes on the shorter arc.
inline double midpoint(double a, double b) {
  double m = (a + b) / 2.0;
  if (std::fabs(a - b) > 180.0) m += 180.0;
  return norm360(m);
}

// r(x, m) = (x/m - floor(x/m)) * m
inline double remainder_of(double x, double m) {
  return (x / m - std::floor(x / m)) * m;
}

struct SignSplit {
  int sign;        // 0 = Widder .. 11 = Fische
  double degrees;  // degrees within the sign
};

inline SignSplit sign_split(double lon) {
  double a = std::fabs(lon);
  int s = static_cast<int>(std::floor(a / 30.0));
  return {s, a - 30.0 * s};
}

// Keeps polar/rectangular conversions away from an exact zero.
inline double tiny_guard(double v) {
  if (std::fabs(v) < 1e-10) return 1e-10;
  return v;
}

inline double sind(double deg) {
  return std::sin(deg * kDegToRad);
}
inline double cosd(double deg) {
  return std::cos(deg * kDegToRad);
}

}  // namespace astro
