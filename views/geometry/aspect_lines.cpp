/*
 * Turns the aspect filter commands into group flags and builds the aspect lines of a wheel.
 * aspect_lines walks the body pairs in the order of the selection, takes each pair's aspect code
 * from the matrix and drops it when the filter, the orb rows or the orbs rule it out. For the rest
 * it takes style, colour and width from the display parameters, may move one end for the
 * applying/separating view, places both ends on one radius and cuts gaps around the symbol circles
 * with cut_gaps. One chart gives each unordered pair once, two charts every ordered pair.
 */
#include "views/geometry/aspect_lines.h"

#include <algorithm>
#include <cmath>

#include "astro/angles.h"
#include "chart/horoskop.h"
#include "settings/bildschirm_para.h"

namespace views {

// main and minor exclude each other, tension and harmonic exclude each other, q switches all
// others off, and keine clears main, minor and q but leaves tension and harmonic; alle_aspekte
// resets every flag.
bool AspectFilter::command(int id) {
  switch (id) {
    case cmd::alle_aspekte:
      *this = AspectFilter{};
      return true;
    case cmd::keine_aspekte:
      keine = !keine;
      if (keine) main = minor = q = false;
      return true;
    case cmd::hauptwinkel:
      main = !main;
      if (main) minor = q = keine = false;
      return true;
    case cmd::nebenwinkel:
      minor = !minor;
      if (minor) main = q = keine = false;
      return true;
    case cmd::spannung:
      tension = !tension;
      if (tension) harmonic = q = false;
      return true;
    case cmd::harmonisch:
      harmonic = !harmonic;
      if (harmonic) tension = q = false;
      return true;
    case cmd::q_winkel:
      q = !q;
      if (q) keine = main = minor = tension = harmonic = false;
      return true;
    default:
      return false;
  }
}

bool AspectFilter::checked(int id) const {
  switch (id) {
    case cmd::keine_aspekte:
      return keine;
    case cmd::hauptwinkel:
      return main;
    case cmd::nebenwinkel:
      return minor;
    case cmd::spannung:
      return tension;
    case cmd::harmonisch:
      return harmonic;
    case cmd::q_winkel:
      return q;
    default:
      return false;
  }
}

bool AspectFilter::passes(int k) const {
  // Set flags combine as AND: main with tension passes only indices 0, 1 and 3.
  if (keine) return false;
  if (main && k > 4) return false;
  if (minor && k < 5) return false;
  if (q && !(k == 8 || k == 9 || k == 10)) return false;
  if (harmonic && !(k == 0 || k == 2 || k == 4 || k == 7)) return false;
  if (tension && !(k == 0 || k == 1 || k == 3 || k == 5 || k == 6)) return false;
  return true;
}

// One bit per group flag; keine has no bit.
unsigned AspectFilter::asp_group_mask() const {
  return (main ? 1u : 0u) | (minor ? 2u : 0u) | (q ? 4u : 0u) | (tension ? 8u : 0u) |
         (harmonic ? 16u : 0u);
}

int aspect_line_width(int width, bool weaker, double abs_deviation, double stored_orb,
                      bool printing, int style, int multiplier) {
  int w = width;
  // The factor runs from 1.6 at zero deviation down to 0.6 at the full orb: width 3, deviation 2,
  // orb 4 gives f = 1.1 and a width of 3 after truncation. A width that truncates to 0 becomes 1.
  if (weaker && stored_orb > 0.0) {
    const double f = (1.0 - abs_deviation / stored_orb) + 0.6;
    w = static_cast<int>(f * width);
    if (w <= 0) w = 1;
  }
  // Only style 0 is multiplied, and only when printing.
  if (printing && style == 0) w *= multiplier;
  return w;
}

double applying_end(double lon, double other, double angle, double d) {
  const double moved = astro::norm360(lon + d);
  // Takes lon + d when its arc distance to the other end is within 0.01 of the angle; otherwise
  // the end moves the other way, to lon - d.
  if (std::fabs(astro::arc_distance(moved, other) - angle) < 0.01) return moved;
  return astro::norm360(lon - d);
}

// Each circle's centre is projected onto the line: along is its position on the line, across its
// distance from it, and h half the chord the circle cuts. For a from (0,0) to (10,0) and a circle
// at (4,1) with radius 2: along 4, across 1, h about 1.73, so the pieces are 0..2.27 and 5.73..10.
// Sorted intervals that overlap merge through the running maximum t. A line of zero length gives
// no piece.
std::vector<Segment> cut_gaps(Pt a, Pt b, std::span<const Circle> circles) {
  const double dx = b.x - a.x;
  const double dy = b.y - a.y;
  const double len = std::hypot(dx, dy);
  if (len <= 0.0) return {};
  const double ux = dx / len;
  const double uy = dy / len;
  std::vector<std::pair<double, double>> cut;
  for (const Circle& c : circles) {
    const double px = c.c.x - a.x;
    const double py = c.c.y - a.y;
    const double along = px * ux + py * uy;
    const double across = std::fabs(px * uy - py * ux);
    // Circles that do not reach the line cut nothing.
    if (across >= c.r) continue;
    const double h = std::sqrt(c.r * c.r - across * across);
    cut.emplace_back(along - h, along + h);
  }
  std::sort(cut.begin(), cut.end());
  std::vector<Segment> out;
  double t = 0.0;
  auto at = [&](double s) { return Pt{a.x + ux * s, a.y + uy * s}; };
  for (const auto& [s0, s1] : cut) {
    if (s0 > t) {
      const double e = std::min(s0, len);
      if (e > t) out.push_back({at(t), at(e)});
    }
    t = std::max(t, s1);
    if (t >= len) break;
  }
  if (t < len) out.push_back({at(t), at(len)});
  return out;
}

std::vector<AspectLine> aspect_lines(const AspectInput& in) {
  std::vector<AspectLine> out;
  const storage::bildschirm_para& bp = *in.bp;
  // Drawing switched off or the filter set to no aspects: no lines at all.
  if (bp.aspekte_zeichnen == 0 || in.filter.keine) return out;
  const chart::horoskop& A = *in.A;
  const chart::horoskop& B = *in.B;
  const bool one = &A == &B;
  // The selection is cut to the body count of the chart arrays.
  const std::size_t n = std::min(in.selected.size(), chart::kBodyCount);
  const bool on_circle = in.concentric || bp.aspekte_innen != 0;
  // All ends lie on one radius: the aspect circle, or just inside the inner zodiac ring.
  const double r_end = on_circle ? in.radii.aspect : 0.97 * in.radii.zod_in;

  std::vector<Circle> circles;
  // Gaps around symbols are cut only for one chart drawn without the aspect circle. Each place up
  // to gap_places that is present gives a circle; any missing one adds a single circle at the
  // centre instead.
  if (one && !on_circle) {
    bool cleared = false;
    for (std::size_t k = 0; k < in.gap_places; ++k) {
      if (k < in.inner_places.size() && in.inner_places[k].present) {
        circles.push_back({in.inner_places[k].at, in.radii.symbol});
      } else {
        cleared = true;
      }
    }
    if (cleared) circles.push_back({{0, 0}, in.radii.symbol});
  }
  const Circle centre{{0, 0}, in.radii.symbol};

  for (std::size_t i = 0; i < n; ++i) {
    // A negative slot marks a body the chart lacks.
    if (A.body_slot[i] < 0) continue;
    for (std::size_t j = one ? i + 1 : 0; j < n; ++j) {
      if (B.body_slot[j] < 0) continue;
      const int ba = in.selected[i];
      const int bb = in.selected[j];
      const analysis::asp_code c = in.matrix->at(ba, bb);
      if (c == 0) continue;
      const int k = analysis::asp_index(c);
      // Codes whose index lies outside the aspect table, or whose group the filter rejects, draw
      // nothing.
      if (k < 0 || k >= analysis::kAspectCount || !in.filter.passes(k)) continue;
      const int ra = analysis::orb_row(ba);
      const int rb = analysis::orb_row(bb);
      if (ra < 0 || rb < 0) continue;
      const double oa = in.orbs->at(ra, k);
      const double ob = in.orbs->at(rb, k);
      if (!(oa > 0.0) || !(ob > 0.0)) continue;  // a negative orb hides the line

      const auto& look = bp.aspekte[static_cast<std::size_t>(k)];
      AspectLine line;
      line.a = ba;
      line.b = bb;
      line.k = k;
      line.deviation = analysis::asp_deviation(c);
      line.style = look.stil;
      line.colour = look.farbe;
      line.width =
          aspect_line_width(look.breite, bp.schwache_schwaecher != 0, std::fabs(line.deviation),
                            std::max(oa, ob), in.printing, look.stil, bp.wirksamer_multiplikator());
      double la = A.lon[static_cast<std::size_t>(ba)];
      double lb = B.lon[static_cast<std::size_t>(bb)];
      // Index 0 keeps both ends where they are even in the applying/separating view.
      if (bp.applikativ_separativ != 0 && k != 0) {
        const double angle = analysis::aspects[static_cast<std::size_t>(k)].angle;
        // One chart: the later body moves; two charts: the inner chart's body.
        if (one) {
          lb = applying_end(lb, la, angle, line.deviation);
        } else {
          la = applying_end(la, lb, angle, line.deviation);
        }
      }
      line.from = polar(r_end, la + in.rho);
      line.to = polar(r_end, lb + in.rho);
      // Each line works on its own copy, so the centre circle added below never reaches other
      // lines.
      std::vector<Circle> cuts = circles;
      // Lines of aspect index 1 also get a gap around the centre.
      if (k == 1) cuts.push_back(centre);
      line.pieces = cut_gaps(line.from, line.to, cuts);
      out.push_back(std::move(line));
    }
  }
  return out;
}

}  // namespace views
