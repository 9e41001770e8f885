// Aspect lines of the wheel: the group filter, line widths, the applying/separating end and
// the gaps around symbols.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "analysis/aspects.h"
#include "views/geometry/wheel_geometry.h"

namespace storage {
struct bildschirm_para;
}

namespace views {

// View commands of the aspect filter.
namespace cmd {
inline constexpr int alle_aspekte = 32872;
inline constexpr int keine_aspekte = 32850;
inline constexpr int hauptwinkel = 32851;
inline constexpr int spannung = 32852;
inline constexpr int harmonisch = 32853;
inline constexpr int nebenwinkel = 32854;
inline constexpr int q_winkel = 32855;
}  // namespace cmd

struct AspectFilter {
  bool keine = false;
  bool main = false;
  bool minor = false;
  bool q = false;
  bool tension = false;
  bool harmonic = false;

  // Applies a filter command; false for an id that is not one.
  bool command(int id);
  bool checked(int id) const;
  bool passes(int k) const;
  // main 1, minor 2, Q 4, tension 8, harmonic 16.
  unsigned asp_group_mask() const;
};

// Line width with "Schwache Aspekte schwächer" (deviation in degrees, orb the stored D.MM
// value) and the printer multiplier for solid lines.
int aspect_line_width(int width, bool weaker, double abs_deviation, double stored_orb,
                      bool printing, int style, int multiplier);

// The moved end of an applying/separating line: lon + d when that lies the aspect angle from
// the other end, else lon - d.
double applying_end(double lon, double other, double angle, double d);

struct Segment {
  Pt a, b;
};
struct Circle {
  Pt c;
  double r = 0;
};

// The pieces of a..b outside every circle.
std::vector<Segment> cut_gaps(Pt a, Pt b, std::span<const Circle> circles);

struct AspectLine {
  int a = 0;  // body of the first chart
  int b = 0;  // body of the second chart
  int k = 0;  // aspect index
  double deviation = 0;
  int width = 1;
  int style = 0;
  std::uint32_t colour = 0;
  Pt from, to;
  std::vector<Segment> pieces;
};

struct AspectInput {
  const chart::horoskop* A = nullptr;
  const chart::horoskop* B = nullptr;  // the same object for one chart
  bool concentric = false;
  std::span<const int> selected;
  const analysis::AspMatrix* matrix = nullptr;
  const analysis::orben_para* orbs = nullptr;  // table of the pair's orb method
  const storage::bildschirm_para* bp = nullptr;
  AspectFilter filter;
  Radii radii;
  double rho = 0;
  bool printing = false;
  std::span<const Placed> inner_places;  // spreading output of the inner ring
  std::size_t gap_places = 0;            // places that cut gaps (N - 2, or N when directed)
};

// Every line to draw; empty when aspects are switched off.
std::vector<AspectLine> aspect_lines(const AspectInput& in);

}  // namespace views
