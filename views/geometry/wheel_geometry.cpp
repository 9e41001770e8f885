/*
 * Computes the wheel's geometry in logical units. wheel_radii nests the rings inward from the
 * outer radius, and wheel_rotation and quadrant_bounds give the rotation and the quadrant limits.
 * spread_chart measures body longitudes from the first house cusp, lets spread_values and
 * relax_sector push crowded symbols apart, then converts the results back to longitudes and points
 * through polar. hit_test finds the placed symbol under a point.
 */
#include "views/geometry/wheel_geometry.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "astro/angles.h"
#include "chart/horoskop.h"

namespace views {

Pt polar(double r, double theta_deg) {
  const double t = theta_deg * astro::kDegToRad;
  return {r * std::cos(t), r * std::sin(t)};
}

namespace {
// Any setting below 50 counts as 100 %.
double percent(int v) {
  return v < 50 ? 100.0 : static_cast<double>(v);
}
}  // namespace

Radii wheel_radii(double R, RingSizes sizes, bool two_charts, bool a_houses, bool b_houses) {
  Radii r;
  r.R = R;
  r.two = two_charts;
  // At 100 % with R = 400, these give Z = 50, P = 44.4 and H = 30.8.
  r.Z = percent(sizes.sign) * R / 800.0;
  r.P = percent(sizes.planet) * R / 900.0;
  r.H = percent(sizes.house) * R / 1300.0;
  if (two_charts) {
    r.Z *= 0.9;
    r.P *= 0.9;
    r.H *= 0.9;
    // For two charts, the outer planet ring sits 0.4 P inside R, and its inner edge lies 0.5 P
    // further in.
    r.outer_planets = R - 0.4 * r.P;
    r.outer_edge = r.outer_planets - 0.5 * r.P;
    r.house_out = r.outer_edge - (b_houses ? r.H : 0.0);
  } else {
    r.outer_planets = R;
    r.outer_edge = R;
    r.house_out = R;
  }
  // For example, one chart with houses at R = 400 and 100 % gives zod_out = 366.2, zod_in = 303.7,
  // planets = 272.5 and aspect = 210.3.
  r.zod_out = r.house_out - (a_houses ? 1.1 * r.H : 0.0);
  r.zod_in = r.zod_out - 1.25 * r.Z;
  r.planets = r.zod_in - 0.7 * r.P;
  r.aspect = r.planets - 1.4 * r.P;
  r.symbol = 0.5 * r.P;
  return r;
}

// Orientation 0 with houses puts cusp 1 at 180°. For example, cusp1 = 100 gives a rotation of 80.
// Orientation 0 without houses falls through to 0, like orientation 1.
double wheel_rotation(int orientation, bool a_houses, double cusp1) {
  if (orientation == 0 && a_houses) return astro::norm360(180.0 - cusp1);
  if (orientation == 2) return 180.0;
  return 0.0;
}

// Bounds are measured from cusp 1. For example, c1 = 100 and mc = 10 give {0, 90, 180, 270, 360}.
std::array<double, 5> quadrant_bounds(double c1, double mc) {
  return {0.0, astro::norm360(mc - c1 + 180.0), 180.0, astro::norm360(mc - c1), 360.0};
}

namespace {

// Marks entries that have been clamped to a sector margin, so later passes move them only away
// from that margin.
enum Pin : unsigned char { none, low, high };

// One sector: entries idx[0..m-1] (sorted by v), plus a wrap copy in circular mode.
void relax_sector(std::vector<double>& v, std::vector<Pin>& pin, double lower, double upper,
                  const SpreadSetup& s) {
  const std::size_t m = v.size();
  const bool circ = s.circular;
  const double lo = lower + s.E;
  const double hi = upper - s.E;
  // Only in sector mode are values outside the margins clamped and pinned first. Circular mode has
  // no fixed boundaries.
  if (!circ) {
    for (std::size_t j = 0; j < m; ++j) {
      if (v[j] < lo) {
        v[j] = lo;
        pin[j] = low;
      }
    }
    for (std::size_t j = 0; j < m; ++j) {
      if (v[j] > hi) {
        v[j] = hi;
        pin[j] = high;
      }
    }
  }
  if (m < 2) return;
  const std::size_t last = m - 1;
  // In circular mode the last entry is the first one plus 360. Moving either end therefore moves
  // its copy too, which keeps the gap across 0° consistent.
  auto keep_wrap = [&](std::size_t changed) {
    if (!circ) return;
    if (changed == 0) v[last] = v[0] + 360.0;
    if (changed == last) v[0] = v[last] - 360.0;
  };
  // Each overlapping neighbour moves 0.575 of the shortfall, so the pair opens by 1.15 times the
  // shortfall. For example, D = 5 and a gap of 3 give a new gap of 5.3. The loop stops after 100
  // passes or when no gap is below D.
  for (int pass = 0; pass < 100; ++pass) {
    bool overlap = false;
    for (std::size_t j = 0; j + 1 < m; ++j) {
      const double gap = v[j + 1] - v[j];
      if (gap >= s.D) continue;
      overlap = true;
      const double delta = 0.575 * (s.D - gap);
      if (pin[j] != low) {
        const double w = v[j] - delta;
        if (w < lo) {
          if (j == 0 && !circ) {
            v[j] = lo;
            pin[j] = low;
          }
        } else if (j == 0 || w > v[j - 1] + s.D) {
          v[j] = w;
        } else {
          v[j] = (v[j - 1] + v[j]) / 2.0;
        }
        keep_wrap(j);
      }
      if (pin[j + 1] != high) {
        const std::size_t k = j + 1;
        const double w = v[k] + delta;
        if (w > hi) {
          if (k == last && !circ) {
            v[k] = hi;
            pin[k] = high;
          }
        } else if (k == last || w < v[k + 1] - s.D) {
          v[k] = w;
        } else {
          v[k] = (v[k] + v[k + 1]) / 2.0;
        }
        keep_wrap(k);
      }
    }
    if (!overlap) break;
  }
}

}  // namespace

// Absent values and values above 360 are left out. Every entry's ring flag is cleared first.
void spread_values(std::vector<SpreadValue>& values, const SpreadSetup& s) {
  std::vector<std::size_t> order;
  for (std::size_t k = 0; k < values.size(); ++k) {
    values[k].ring = false;
    if (values[k].present && values[k].v <= 360.0) order.push_back(k);
  }
  // The stable sort keeps list order for equal values.
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return values[a].v < values[b].v; });
  const int sectors = s.circular ? 1 : 4;
  std::size_t start = 0;
  for (int k = 0; k < sectors && start < order.size(); ++k) {
    const double lower = s.circular ? -150.0 : s.bounds[static_cast<std::size_t>(k)];
    const double upper = s.circular ? 500.0 : s.bounds[static_cast<std::size_t>(k) + 1];
    std::size_t end = start;
    while (end < order.size() && (s.circular || values[order[end]].v <= upper)) ++end;
    if (end == start) continue;
    std::vector<double> v;
    for (std::size_t j = start; j < end; ++j) v.push_back(values[order[j]].v);
    // A copy of the first value plus 360 is appended, so the gap across 0° is relaxed as well.
    if (s.circular) v.push_back(v.front() + 360.0);
    std::vector<Pin> pin(v.size(), none);
    relax_sector(v, pin, lower, upper, s);
    // Close neighbours alternate onto the inner sub-ring.
    std::vector<bool> ring(v.size(), false);
    // When a pair is closer than 2 D, the second goes to the inner sub-ring, and checking resumes
    // after it. This way at most every other symbol moves in.
    for (std::size_t j = 0; j + 1 < v.size();) {
      if (v[j + 1] - v[j] < 2.0 * s.D) {
        ring[j + 1] = true;
        j += 2;
      } else {
        ++j;
      }
    }
    // Only the sector's own entries are copied back, so the wrap copy is dropped.
    for (std::size_t j = start; j < end; ++j) {
      values[order[j]].v = v[j - start];
      values[order[j]].ring = ring[j - start];
    }
    start = end;
  }
}

// Half the angle P subtends at radius r, divided by 2.5. For example, P = 44.4 and r = 272.5 give
// 3.70°. The outer ring uses 1.45 times that.
double spread_distance(double P, double r, bool outer) {
  const double d = std::atan2(P, r) * astro::kRadToDeg / 2.5;
  return outer ? d * 1.45 : d;
}

bool has_houses(const chart::horoskop& h) {
  return h.haus_ok != 0;
}

// A directed chart spreads all N positions. Any other chart spreads N - 2, or 0 when N < 2.
std::size_t spread_count(const chart::horoskop& h, std::size_t N) {
  if (chart::is_directed_type(h.calc_typ)) return N;
  return N >= 2 ? N - 2 : 0;
}

std::vector<Placed> spread_chart(const chart::horoskop& h, std::span<const int> selected,
                                 std::size_t n, const Radii& radii, double rho, bool outer,
                                 bool axes_outside) {
  // n never exceeds the selection size or the body count.
  n = std::min({n, selected.size(), chart::kBodyCount});
  const double c1 = h.haus[1];
  const double r = outer ? radii.outer_planets : radii.planets;
  SpreadSetup s;
  s.D = spread_distance(radii.P, r, outer);
  s.E = 0.9 * s.D;
  // Circular spreading is used when there are no houses or the axes are drawn outside, so the
  // quadrant bounds are ignored.
  s.circular = !has_houses(h) || axes_outside;
  s.bounds = quadrant_bounds(c1, h.lon[24]);
  std::vector<SpreadValue> values(n);
  for (std::size_t k = 0; k < n; ++k) {
    values[k].present = h.body_slot[k] >= 0;
    // Absent bodies get 400, which is above 360, so spread_values skips them and their entries
    // stay default.
    values[k].v = values[k].present
                      ? astro::norm360(h.lon[static_cast<std::size_t>(selected[k])] - c1)
                      : 400.0;
  }
  spread_values(values, s);
  std::vector<Placed> out(n);
  for (std::size_t k = 0; k < n; ++k) {
    if (!values[k].present) continue;
    Placed& p = out[k];
    p.present = true;
    p.ring = values[k].ring;
    p.angle = astro::norm360(values[k].v + c1);
    // Only the inner chart's sub-ring moves symbols inward, by 0.73 P.
    const double rr = r - (p.ring && !outer ? 0.73 * radii.P : 0.0);
    p.at = polar(rr, p.angle + rho);
  }
  return out;
}

// Returns the first match in list order.
int hit_test(std::span<const Pt> places, Pt p, double half) {
  for (std::size_t k = 0; k < places.size(); ++k) {
    const Pt& q = places[k];
    if (q.x == 0.0 && q.y == 0.0) continue;
    if (std::fabs(q.x - p.x) <= half && std::fabs(q.y - p.y) <= half) return static_cast<int>(k);
  }
  return -1;
}

}  // namespace views
