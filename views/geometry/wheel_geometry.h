// Geometry of the chart wheel: rings, rotation and the spreading of crowded body symbols.
// Logical units with the origin at the wheel centre and y pointing up.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <vector>

namespace chart {
class horoskop;
}

namespace views {

struct Pt {
  double x = 0.0;
  double y = 0.0;
};

// A point at radius r and angle theta (degrees counter-clockwise from +x).
Pt polar(double r, double theta_deg);

// The sizes the rings are made from, taken from the display settings.
struct RingSizes {
  int sign = 100;    // sign size, percent
  int planet = 100;  // planet size, percent
  int house = 100;   // house-number size, percent
};

struct Radii {
  double R = 0, Z = 0, P = 0, H = 0;
  bool two = false;          // two charts concentric
  double outer_planets = 0;  // outer chart's symbols
  double outer_edge = 0;     // inner edge of the outer planet ring
  double house_out = 0;
  double zod_out = 0;
  double zod_in = 0;
  double planets = 0;  // inner chart's symbols
  double aspect = 0;   // aspect circle
  double symbol = 0;   // gap radius around a symbol, 0.5 P
};

// Sizes below 50 % act as 100 %.
Radii wheel_radii(double R, RingSizes sizes, bool two_charts, bool a_houses, bool b_houses);

// Orientation: 0 "Aszendent links", 1 "Widder rechts", 2 "Widder links".
double wheel_rotation(int orientation, bool a_houses, double cusp1);

// Angle on screen of a longitude.
inline double screen_angle(double lon, double rho) {
  double t = lon + rho;
  t -= 360.0 * static_cast<double>(static_cast<long long>(t / 360.0));
  return t < 0 ? t + 360.0 : t;
}

// The spreading of one ring of body symbols, on values measured from the ascendant cusp.
struct SpreadSetup {
  double D = 0;  // minimum distance, degrees
  double E = 0;  // margin at a quadrant boundary
  bool circular = false;
  std::array<double, 5> bounds{0, 90, 180, 270, 360};  // B1..B5 (circular: unused)
};

struct SpreadValue {
  double v = 0;  // degrees after the ascendant cusp; > 360 for an absent body
  bool ring = false;
  bool present = false;
};

// Spreads values in place (one entry per list position; absent ones untouched).
void spread_values(std::vector<SpreadValue>& values, const SpreadSetup& s);

// Quadrant bounds for an ascendant cusp c1 and an MC longitude.
std::array<double, 5> quadrant_bounds(double c1, double mc);

struct Placed {
  bool present = false;
  double angle = 0;  // longitude of the symbol after spreading
  Pt at;             // symbol centre, logical units
  bool ring = false;
};

// The spread symbols of the first n list positions of h (n = N - 2, or N for a directed
// chart). outer: the outer ring of concentric charts.
std::vector<Placed> spread_chart(const chart::horoskop& h, std::span<const int> selected,
                                 std::size_t n, const Radii& radii, double rho, bool outer,
                                 bool axes_outside);

// Minimum symbol distance of a ring (degrees).
double spread_distance(double P, double r, bool outer);

// Number of list positions whose symbols are spread: N - 2, all N for a directed chart.
std::size_t spread_count(const chart::horoskop& h, std::size_t N);

// Whether the chart has houses (and so Asc, MC and cusps are drawn).
bool has_houses(const chart::horoskop& h);

// Index of the place within half (horizontally and vertically) of p; -1 for none. Places at
// (0, 0) are cleared and never hit.
int hit_test(std::span<const Pt> places, Pt p, double half);

}  // namespace views
