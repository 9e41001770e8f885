/*
 * Turns Radii into drawable primitives in logical units: circles, degree ticks, radial lines,
 * arrowheads and connector segments. Angles passed in or produced already include the rotation
 * rho. RingSwitches decide which optional circles and ticks appear, and body_strokes builds the
 * marks for one symbol placed by spread_chart.
 */
#include "views/geometry/wheel_rings.h"

#include <algorithm>
#include <cmath>

#include "astro/angles.h"

namespace views {

std::vector<double> ring_circles(const Radii& r, const RingSwitches& s) {
  // The first two are small circles around the centre, followed by the two edges of the zodiac
  // band.
  std::vector<double> c{r.P / 15.0, 0.5 * r.P, r.zod_in, r.zod_out};
  if (s.decans) c.push_back(0.982 * r.zod_out);
  if (s.concentric || s.outer_circle) c.push_back(r.house_out);
  // The outer edge gets its own circle only when it differs from house_out.
  if (s.concentric && r.outer_edge != r.house_out) c.push_back(r.outer_edge);
  if (s.aspect_circle) c.push_back(r.aspect + 0.1 * r.P);
  return c;
}

std::vector<Radial> degree_ticks(const Radii& r, double rho, const RingSwitches& s) {
  std::vector<Radial> ticks;
  const int every = s.one_degree ? 1 : 5;
  for (int i = 0; i < 360; i += every) {
    const double th = i + rho;
    // Signs span the band; tens, fives and single degrees get shorter ticks.
    const double inner = i % 30 == 0   ? r.zod_out / r.zod_in
                         : i % 10 == 0 ? 1.035
                         : i % 5 == 0  ? 1.025
                                       : 1.015;
    // Sign ticks span the whole band, because zod_in × zod_out / zod_in = zod_out. For example,
    // with zod_in = 300, a tens tick runs to 310.5.
    ticks.push_back({th, r.zod_in, r.zod_in * inner});
    if (s.decans && i % 10 == 0) ticks.push_back({th, r.zod_out, 0.982 * r.zod_out});
    if (s.degrees_outside)
      ticks.push_back({th, r.zod_out,
                       r.zod_out * (i % 10 == 0  ? 1.025
                                    : i % 5 == 0 ? 1.018
                                                 : 1.01)});
    // Ticks on the outer edge point inward.
    if (s.concentric && r.outer_edge != r.house_out)
      ticks.push_back({th, r.outer_edge, r.outer_edge * (i % 10 == 0 ? 0.97 : 0.985)});
  }
  return ticks;
}

double sign_symbol_radius(const Radii& r, bool decans) {
  // Sits a little outside the band middle, at 0.502 of the summed radii, and 1.5 % further in when
  // decans are drawn.
  const double rs = 0.502 * (r.zod_in + r.zod_out);
  // Outlines are centred on their point, so the band middle serves rotated signs too.
  return decans ? rs * 0.985 : rs;
}

double house_number_radius(const Radii& r, bool outer, bool rotated) {
  // The inner chart's numbers go between zod_out and house_out, the outer chart's between
  // outer_edge and house_out. Rotated numbers move 3.5 % in.
  const double rn = outer ? 0.5 * (r.outer_edge + r.house_out) : 0.505 * (r.zod_out + r.house_out);
  return rotated ? rn * 0.965 : rn;
}

double house_number_angle(double cusp, double next, double rho) {
  // The number sits a little past the middle of the house. For example, cusp 350 and next 20 give
  // 350 + 15.8 + rho. The result is not normalised.
  return cusp + astro::norm360(next - cusp) / 1.9 + rho;
}

Radial cusp_line(const Radii& r, double theta, bool outer) {
  return {theta, outer ? r.outer_edge : r.zod_out, r.house_out};
}

Radial axis_line(const Radii& r, double theta, bool outer, bool axes_outside) {
  // The outer chart's axes start at R. The inner chart's axes start at zod_out when drawn outside,
  // else near the centre. All of them end at house_out.
  const double from = outer ? r.R : (axes_outside ? r.zod_out : 0.5 * r.P);
  return {theta, from, r.house_out};
}

std::array<Pt, 3> axis_arrow(const Radii& r, double theta, bool outer) {
  const double a = 0.6 * r.H;
  const double tip = outer ? r.R : r.house_out;
  // Uses a small-angle approximation: the base corners sit about 0.3 a either side of the axis at
  // the tip radius.
  const double half = astro::kRadToDeg * (0.3 * a / tip);
  return {polar(tip, theta), polar(tip - a, theta + half), polar(tip - a, theta - half)};
}

double aspect_stub_length(const Radii& r, bool concentric) {
  return concentric ? 0.26 * r.P : 0.15 * r.P;
}

namespace {

// From `from` towards `to`, at most `length` long; nothing when the two meet.
std::optional<Segment> towards(Pt from, Pt to, double length) {
  // Points that coincide give no segment. A target closer than length is reached exactly.
  const double dx = to.x - from.x;
  const double dy = to.y - from.y;
  const double len = std::hypot(dx, dy);
  if (len <= 0) return std::nullopt;
  const double l = std::min(len, length);
  return Segment{from, {from.x + dx / len * l, from.y + dy / len * l}};
}

}  // namespace

// The tick spans ±P/10 around the ring edge. The connector starts at the tick end facing the
// symbol: inward for the inner chart, outward for the outer. Its length is kk × P/10, so P = 40 on
// the inner sub-ring without scaling gives 10.8.
BodyStrokes body_strokes(const Radii& r, double theta, const Placed& placed, bool outer,
                         bool concentric, bool aspects_inside, bool stub) {
  BodyStrokes s;
  const double r0 = outer ? r.outer_edge : r.zod_in;
  const double t = outer ? -r.P / 10.0 : r.P / 10.0;
  s.tick = {theta, r0 + t, r0 - t};
  // Symbols pushed to the second ring get a longer connector.
  double kk = outer ? 1.4 : (placed.ring ? 2.7 : 2.0);
  if (concentric || aspects_inside) kk *= 0.7;
  s.connector = towards(polar(r0 - t, theta), placed.at, kk * r.P / 10.0);
  // The aspect stub runs out from the aspect circle. Without concentric charts, a segment of the
  // same length continues from the stub's end towards the symbol, and none is made if the two
  // coincide.
  if (stub && !outer) {
    const double g = aspect_stub_length(r, concentric);
    s.stub = Radial{theta, r.aspect, r.aspect + g};
    if (!concentric) {
      const Pt e = polar(r.aspect + g, theta);
      const double ex = placed.at.x - e.x;
      const double ey = placed.at.y - e.y;
      const double el = std::hypot(ex, ey);
      if (el > 0) s.stub_connector = Segment{e, {e.x + ex / el * g, e.y + ey / el * g}};
    }
  }
  return s;
}

}  // namespace views
