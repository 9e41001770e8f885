// House cusps and the two chart axes: Koch, Placidus and equal houses.
#pragma once

#include <array>

namespace astro {

enum HouseSystem { kKoch = 0, kPlacidus = 1, kEqual = 2 };

inline constexpr const char* house_system_names[3] = {"Koch", "Placidus", "30 Grad"};

// Longitudes in degrees [0, 360); the arguments are radians.
double midheaven(double ramc_rad, double eps_rad);
double ascendant(double ramc_rad, double eps_rad, double lat_rad);
// The ecliptic point whose oblique ascension under lat is x.
double oblique_ascension_point(double x_rad, double eps_rad, double lat_rad);
// The ecliptic point whose right ascension is x.
double right_ascension_point(double x_rad, double eps_rad);

struct Houses {
  // Entries 1..12 are cusps 1..12; entry 0 repeats cusp 12 and entry 13 cusp 1.
  std::array<double, 14> haus{};
  double asc = 0.0;
  double mc = 0.0;
  // Koch or Placidus asked for inside a polar circle: the cusps are equal houses from the
  // ascendant instead (mc stays the true midheaven).
  bool fallback = false;
};

// lat_rad is in/out: Placidus replaces a latitude of exactly 0 by 1e-9.
Houses compute_houses(double ramc_rad, double eps_rad, double& lat_rad, HouseSystem sys);

// Whether Koch and Placidus have no solution for some sidereal time at this latitude.
bool within_polar_circle(double eps_rad, double lat_rad);

// House 1..12 of a longitude; 13 when the cusps are not numbers.
int house_of(double lon, const std::array<double, 14>& haus);

}  // namespace astro
