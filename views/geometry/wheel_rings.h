// The strokes of the wheel's rings: circles, degree ticks, axes with their arrows, the radii
// of sign symbols and house numbers, and the strokes from a body's tick to its spread symbol.
// Logical units as in wheel_geometry.h; the painter only strokes and fills them.
#pragma once

#include <array>
#include <optional>
#include <vector>

#include "views/geometry/aspect_lines.h"
#include "views/geometry/wheel_geometry.h"

namespace views {

// The display switches the rings are drawn with.
struct RingSwitches {
  bool concentric = false;       // two charts inside each other
  bool decans = false;           // the decan circle
  bool outer_circle = false;     // the circle around the houses
  bool one_degree = false;       // a tick every degree, else every fifth
  bool degrees_outside = false;  // ticks outside the zodiac ring too
  bool aspect_circle = false;    // the aspect circle is drawn
};

// A radial stroke at screen angle theta (degrees) from radius r0 to r1.
struct Radial {
  double theta = 0;
  double r0 = 0;
  double r1 = 0;
};

// The wheel's circles, innermost first.
std::vector<double> ring_circles(const Radii& r, const RingSwitches& s);

// The degree ticks of the zodiac ring (inside, on the decan circle, outside) and of the outer
// chart's edge, degree by degree.
std::vector<Radial> degree_ticks(const Radii& r, double rho, const RingSwitches& s);

// Radius of the sign symbols in the zodiac band.
double sign_symbol_radius(const Radii& r, bool decans);

// Radius of the house numbers of the inner or the outer chart.
double house_number_radius(const Radii& r, bool outer, bool rotated);
// Screen angle of the number of the house from `cusp` to `next`.
double house_number_angle(double cusp, double next, double rho);

// A cusp line of the inner or the outer chart.
Radial cusp_line(const Radii& r, double theta, bool outer);
// An axis of the inner or the outer chart; `axes_outside` lets the inner one start at the
// zodiac ring.
Radial axis_line(const Radii& r, double theta, bool outer, bool axes_outside);
// The arrow head at the outer end of an axis: tip and the two corners of its base.
std::array<Pt, 3> axis_arrow(const Radii& r, double theta, bool outer);

// Length of the stroke from the aspect circle out towards a symbol.
double aspect_stub_length(const Radii& r, bool concentric);

// The strokes of one body: its tick on the ring, the connector towards its spread symbol and,
// for the inner chart with aspects on the circle, the stub on the aspect circle and (one
// wheel) its connector.
struct BodyStrokes {
  Radial tick;
  std::optional<Segment> connector;
  std::optional<Radial> stub;
  std::optional<Segment> stub_connector;
};
BodyStrokes body_strokes(const Radii& r, double theta, const Placed& placed, bool outer,
                         bool concentric, bool aspects_inside, bool stub);

}  // namespace views
