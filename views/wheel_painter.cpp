/*
 * Renders a chart scene with Qt. paint checks the scene and lays out one or two wheel parts. For
 * each part it draws the wheel (zodiac ring, houses, body symbols, aspect lines), an optional
 * title, and then either a print block on portrait pages or the chosen side panel. Drawn symbol
 * positions, title rectangles and wheel bounds are collected in a PaintResult for the hover test.
 * Part maps logical points, with y pointing up, to device points. paint sets dpi_x_, dpi_y_ and
 * portrait_page_, which the draw methods read, so they are only meaningful when called from it.
 */
#include "views/wheel_painter.h"

#include <QFontMetricsF>
#include <QPainterPath>
#include <QPen>
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "analysis/elements.h"
#include "analysis/halfsums.h"
#include "astro/angles.h"
#include "views/geometry/symbols.h"
#include "views/geometry/wheel_geometry.h"
#include "views/geometry/wheel_rings.h"
#include "views/qt_text.h"

namespace views {

namespace {

// Fixed symbol set for aspect glyphs in the grid, independent of the user's planet and sign sets.
constexpr std::uint8_t kAspectSet = 1;  // aspects always from "Terrava 2b"

// Maps a stored style number to a Qt pen style: 1 to 4 pick dash patterns and anything else is
// solid. Any width above 1 forces solid, whatever stil says.
Qt::PenStyle pen_style(int stil, double width) {
  if (width > 1.0) return Qt::SolidLine;  // wider lines are drawn solid
  switch (stil) {
    case 1:
      return Qt::DashLine;
    case 2:
      return Qt::DotLine;
    case 3:
      return Qt::DashDotLine;
    case 4:
      return Qt::DashDotDotLine;
    default:
      return Qt::SolidLine;
  }
}

// Two-digit zero-padded text of the last two decimal digits: 7 gives "07", 123 gives "23", so
// columns of degrees and minutes keep their width.
std::string two(unsigned v) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%02u", v % 100u);
  return buf;
}

}  // namespace

// Per-wheel drawing context: its layout, which wheel it is, its vertical scale and its two text
// fonts.
struct WheelPainter::Part {
  PartLayout lay;
  std::size_t wheel = 0;  // index into wheel_pairs and the scene's aspects
  // dpi_y / dpi_x, so circles stay round on devices with non-square pixels; for example 600x300
  // dpi gives 0.5.
  double ky = 1.0;        // vertical device units per logical unit
  QFont normal, small;
  // Logical y grows upward and device y downward, hence the minus; x is not scaled, so logical
  // units are horizontal device units.
  QPointF dev(Pt q) const { return {lay.cx + q.x, lay.cy - q.y * ky}; }
  QPointF dev_polar(double r, double theta) const { return dev(polar(r, theta)); }
};

// Returns an empty result when any of the two charts or the orb table is missing, so callers need
// not check first.
SceneAspects find_aspects(const WheelScene& scene) {
  if (scene.A == nullptr || scene.B == nullptr || scene.orbs == nullptr) return {};
  return find_scene_aspects(*scene.A, *scene.B, scene.side_by_side, scene.selected,
                            analysis::OrbSetup{*scene.orbs, scene.params.orb_rule});
}

// Uses the scene's symbol book when one is given, otherwise the painter's own; scratch is kept by
// reference and must outlive the painter.
WheelPainter::WheelPainter(const WheelScene& scene, analysis::Scratch& scratch)
    : s_(scene), book_(scene.book ? scene.book : &own_book_), scratch_(scratch) {}

const WheelAspects& WheelPainter::aspects_of(const Part& part) const {
  return s_.aspects->wheels[part.wheel];
}

// The stored colour packs red in the low byte, green in the next and blue in the third; for
// example 0x0000FF gives pure red. Black-and-white printing turns every colour black.
QColor WheelPainter::colour(std::uint32_t c) const {
  if (s_.printing && s_.black_white) return Qt::black;
  return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                static_cast<int>((c >> 16) & 0xFF));
}

// Picks the printer or screen setting and never returns less than 1.
double WheelPainter::line_width() const {
  const int w = s_.printing ? s_.bp->linie_drucker : s_.bp->linie_bildschirm;
  return std::max(1, static_cast<int>(w));
}

// Rounds size to whole pixels with a minimum of 1, so tiny layouts still get a valid font.
QFont WheelPainter::symbol_font(int set, double size) {
  QFont f;
  QStringList fam;
  for (std::string_view n : symbol_families(set)) fam << to_qstring(n);
  f.setFamilies(fam);
  f.setPixelSize(std::max(1, static_cast<int>(std::lround(size))));
  f.setStyleStrategy(QFont::PreferAntialias);
  return f;
}

// The two faces tested below are not put in the list, so the fallback families take their place;
// any other face is tried first, before the fallbacks.
QFont WheelPainter::text_font(const QString& face, double size) {
  QFont f;
  // "MS Sans Serif" and "Arial" are the system's sans serif here.
  QStringList fam;
  if (face != QLatin1String("Arial") && face != QLatin1String("MS Sans Serif")) fam << face;
  fam << QStringLiteral("DejaVu Sans") << QStringLiteral("Liberation Sans");
  f.setFamilies(fam);
  f.setPixelSize(std::max(1, static_cast<int>(std::lround(size))));
  return f;
}

// The unnamed bool is accepted for call compatibility and ignored; drawing goes entirely to the
// symbol book.
void WheelPainter::draw_symbol(QPainter& p, std::uint8_t code, QPointF c, double size,
                               const QColor& col, int set, double rotate_deg, bool,
                               double width_factor) {
  book_->draw(p, code, set, c, size, col, rotate_deg, width_factor);
}

// Returns a result with drawn false and only panel set when a chart, the parameters, the orbs or
// the precomputed aspects are missing, or A has not been calculated.
PaintResult WheelPainter::paint(QPainter& p, const QRectF& area, double dpi_x, double dpi_y) {
  PaintResult res;
  res.panel = s_.panel;
  if (!s_.A || !s_.B || s_.A->calc_done == 0 || !s_.bp || !s_.orbs || !s_.aspects) return res;
  // Stored before any drawing because draw_wheel and draw_title read these members, not the
  // parameters.
  dpi_x_ = dpi_x;
  dpi_y_ = dpi_y;
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setRenderHint(QPainter::TextAntialiasing, true);
  // The same chart passed twice means one chart; side-by-side then depends on
  // side_by_side_effective, and concentric means two charts in one wheel.
  const bool one = s_.A == s_.B;
  const bool side = side_by_side_effective(s_.side_by_side, one);
  const bool concentric = !one && !side;
  PassSetup ps;
  ps.area = {area.x(), area.y(), area.width(), area.height()};
  ps.dpi_x = dpi_x;
  ps.dpi_y = dpi_y;
  ps.printing = s_.printing;
  ps.side_by_side = side;
  ps.concentric = concentric;
  ps.N = static_cast<int>(s_.selected.size());
  // Must be set before the loop: draw_title and the branch below choose the portrait layout from
  // it.
  portrait_page_ = s_.printing && is_portrait(ps.area, dpi_x, dpi_y);
  const auto parts = layout_pass(ps);
  // Set before the loop because draw_title reads res.panel to decide whether the side panel limits
  // the title.
  res.panel = effective_panel(s_.panel, one);
  const auto pairs = wheel_pairs(*s_.A, *s_.B, s_.side_by_side);
  for (std::size_t k = 0; k < parts.size(); ++k) {
    Part part;
    part.lay = parts[k];
    part.wheel = k;
    part.ky = dpi_y / dpi_x;
    const QString face = s_.printing ? s_.graphic_font : QStringLiteral("MS Sans Serif");
    part.normal = text_font(face, part.lay.L);
    part.small = text_font(face, 0.75 * part.lay.L);
    const chart::horoskop& a = *pairs[k].a;
    const chart::horoskop& b = *pairs[k].b;
    PaintResult second;
    // Only the first wheel writes straight into res; the second wheel's positions and aspect line
    // count go into a throwaway result.
    draw_wheel(p, part, a, b, concentric, k == 0 ? &res : &second);
    if (side && k == 1) {
      // B's symbols of the second wheel stay for the hover test.
      std::copy_n(second.places_a.begin(), res.places_b.size(), res.places_b.begin());
    }
    // Pushed before draw_title, which takes res.wheels.size() > 1 as the part number: 0 for the
    // first wheel, 1 for the second.
    res.wheels.push_back(QRectF(part.lay.cx - part.lay.R, part.lay.cy - part.lay.R * part.ky,
                                2 * part.lay.R, 2 * part.lay.R * part.ky));
    if (s_.titles) draw_title(p, part, a, b, concentric, res);
    if (portrait_page_) {
      draw_print_block(p, part, a, b, concentric);
    } else if (res.panel >= 0) {
      draw_panel(p, part, a, b, !concentric, res.panel);
    }
  }
  if (s_.printing && s_.name_copyright && !parts.empty()) {
    // Footer of the page, top 8/10 L above the bottom edge.
    const PartLayout& lay = parts.front();
    const QFont small = text_font(s_.graphic_font, 0.75 * lay.L);
    p.setFont(small);
    p.setPen(colour(0));
    // The footer uses the first part's L only, even when two wheels are drawn.
    const QString text = QStringLiteral("Erstellt von: ") + to_qstring(s_.user_name) +
                         QStringLiteral("  Vireon Tarvic © Vireon");
    const QFontMetricsF fm(small);
    p.drawText(QPointF(area.x() + (area.width() - fm.horizontalAdvance(text)) / 2.0,
                       area.bottom() - 0.8 * lay.L + fm.ascent()),
               text);
  }
  res.drawn = true;
  return res;
}

// Draws in layers: ring circles and ticks, sign symbols, houses of A (and of B only when
// concentric), body symbols, then aspect lines. When store is given it records where symbols land
// for the hover test.
void WheelPainter::draw_wheel(QPainter& p, const Part& part, const chart::horoskop& A,
                              const chart::horoskop& B, bool concentric, PaintResult* store) {
  const storage::bildschirm_para& bp = *s_.bp;
  const bool a_h = has_houses(A);
  const bool b_h = concentric && has_houses(B);
  const Radii r =
      wheel_radii(part.lay.R, {bp.tkz_groesse, bp.planeten_groesse, bp.hausziffern_groesse},
                  concentric, a_h, b_h);
  // The rotation depends on the orientation setting and, when A has houses, on its first cusp;
  // every angle below adds rho.
  const double rho = wheel_rotation(bp.ausrichtung, a_h, A.haus[1]);
  const double lw = line_width();
  const bool aspects_on = bp.aspekte_zeichnen != 0 && !s_.filter.keine;
  // Aspects sit on a circle when concentric or when inner aspects are switched on; only then do
  // bodies and axes get stubs to that circle.
  const bool on_circle = concentric || bp.aspekte_innen != 0;
  QPen pen(colour(0), lw);
  pen.setCapStyle(Qt::FlatCap);
  p.setPen(pen);
  p.setBrush(Qt::NoBrush);
  auto circle = [&](double rad) { p.drawEllipse(part.dev({0, 0}), rad, rad * part.ky); };
  auto radial = [&](const Radial& l) {
    p.drawLine(part.dev_polar(l.r0, l.theta), part.dev_polar(l.r1, l.theta));
  };
  auto line = [&](const Segment& l) { p.drawLine(part.dev(l.a), part.dev(l.b)); };
  const bool stubs = aspects_on && on_circle;

  // Zodiac ring.
  RingSwitches rs;
  rs.concentric = concentric;
  rs.decans = bp.dekanatskreis != 0;
  rs.outer_circle = bp.aussenkreis != 0;
  rs.one_degree = bp.ein_grad != 0;
  rs.degrees_outside = bp.grade_aussen != 0;
  rs.aspect_circle = aspects_on && bp.aspekt_kreis && on_circle;
  for (double rad : ring_circles(r, rs)) circle(rad);
  for (const Radial& tick : degree_ticks(r, rho, rs)) radial(tick);
  const double sign_radius = sign_symbol_radius(r, rs.decans);
  // i runs 15, 45, ... 345, the middle of each 30° sign; for example i = 75 gives sign 2, drawn at
  // 75 + rho.
  for (int i = 15; i < 360; i += 30) {
    const int sign = (i - 15) / 30;
    const double th = astro::norm360(i + rho);
    const QColor c = colour(bp.zeichen_farben[static_cast<std::size_t>(sign)]);
    if (bp.tkz_drehen) {
      // The stored width percentage is clamped: 120 gives 1.2 and 200 gives 1.5.
      const double wf = std::clamp(bp.tkz_breite / 100.0, 0.5, 1.5);
      draw_symbol(p, sign_code(sign), part.dev_polar(sign_radius, th), r.Z, c, bp.tkz_satz,
                  90.0 - th, true, wf);
    } else {
      draw_symbol(p, sign_code(sign), part.dev_polar(sign_radius, th), r.Z, c, bp.tkz_satz);
    }
  }

  // Houses.
  auto houses = [&](const chart::horoskop& h, bool outer) {
    // House lines are at least 1 unit wide; axes are drawn 1.6 times thicker in their own colour.
    const double hw = std::max<double>(
        1.0, s_.printing ? bp.hauslinie_drucker : static_cast<double>(bp.hauslinie_bildschirm));
    QPen cusp_pen(colour(bp.hauslinie_farbe), hw);
    QPen axis_pen(colour(bp.achsen_farbe), hw * 1.6);
    const double rn = house_number_radius(r, outer, bp.ziffern_gedreht != 0);
    // With this house mode only cusps 1 and 7 count as axes; otherwise 4 and 10 are axes too.
    const bool thirty = h.hausflg == 2;
    // Draws an axis line; labelled axes also get a filled arrowhead and a body symbol just past
    // the line. The inner chart's label position is stored for the hover test.
    auto axis = [&](double lon, bool label, int body) {
      const double th = lon + rho;
      p.setPen(axis_pen);
      radial(axis_line(r, th, outer, bp.hauptachsen_aussen != 0));
      if (!label) return;
      const auto head = axis_arrow(r, th, outer);
      QPainterPath arrow;
      arrow.moveTo(part.dev(head[0]));
      arrow.lineTo(part.dev(head[1]));
      arrow.lineTo(part.dev(head[2]));
      arrow.closeSubpath();
      p.setBrush(colour(bp.achsen_farbe));
      p.drawPath(arrow);
      p.setBrush(Qt::NoBrush);
      const QPointF at = part.dev_polar(rn, th + 0.07 * astro::kRadToDeg);
      draw_symbol(p, body_code(body, bp.symbol_varianten), at, r.H, colour(bp.ziffern_farbe),
                  bp.planeten_satz);
      if (store && !outer) store->places_a[static_cast<std::size_t>(body)] = at;
      // The axis stub runs from the aspect circle inward by the stub length, matching the stubs
      // bodies get.
      if (stubs && !outer) {
        p.setPen(axis_pen);
        radial({th, r.aspect, r.aspect + aspect_stub_length(r, concentric)});
      }
    };
    for (int k = 1; k <= 12; ++k) {
      const double cusp = h.haus[static_cast<std::size_t>(k)];
      const double th = cusp + rho;
      const bool is_axis = k == 1 || k == 7 || (!thirty && (k == 4 || k == 10));
      if (is_axis) {
        // Only cusps 1 and 10 carry a label, and cusp 1 uses body code 23 where the others use 24.
        axis(cusp, k == 1 || k == 10, k == 1 ? 23 : 24);
      } else {
        p.setPen(cusp_pen);
        radial(cusp_line(r, th, outer));
      }
      // Cusp 12 pairs with cusp 1, so the last house number sits between them across the wrap.
      const double next = h.haus[static_cast<std::size_t>(k == 12 ? 1 : k + 1)];
      const double mid = house_number_angle(cusp, next, rho);
      const std::string text = std::to_string(k) + ". ";
      QFont f = text_font(to_qstring(bp.hausziffern_font), r.H * 0.8);
      p.setFont(f);
      p.setPen(colour(bp.ziffern_farbe));
      const QString t = to_qstring(text);
      const double w = QFontMetricsF(f).horizontalAdvance(t);
      p.save();
      p.translate(part.dev_polar(rn, mid));
      if (bp.ziffern_gedreht) {
        p.rotate(90.0 - astro::norm360(mid));
        p.drawText(QPointF(-w / 2.0, 0.0), t);
      } else {
        // Unrotated numbers are shifted down by a third of the symbol size so the text centres on
        // the radius rather than hanging from it.
        p.drawText(QPointF(-w / 2.0, r.H / 3.4), t);
      }
      p.restore();
    }
    // In the mode without cusp axes 4/10, a present body 24 gets a labelled axis at its longitude
    // and an unlabelled one opposite it.
    if (thirty && h.body_slot[24] >= 0) {
      axis(h.lon[24], true, 24);
      axis(h.lon[24] + 180.0, false, 24);
    }
  };
  if (a_h) houses(A, false);
  if (b_h) houses(B, true);

  // Body symbols.
  const std::size_t N = s_.selected.size();
  // spread_chart moves crowded symbols apart; each drawn body gets a tick at its true longitude
  // plus optional connector and stub strokes to its moved symbol.
  auto ring = [&](const chart::horoskop& h, bool outer) {
    const std::size_t n = spread_count(h, N);
    const auto placed = spread_chart(h, s_.selected, n, r, rho, outer, bp.hauptachsen_aussen != 0);
    for (std::size_t k = 0; k < placed.size(); ++k) {
      if (!placed[k].present) continue;
      const int body = s_.selected[k];
      const double th = h.lon[static_cast<std::size_t>(body)] + rho;
      const QColor c = colour(body_colour(bp, body));
      QPen bpen(c, lw);
      bpen.setCapStyle(Qt::RoundCap);
      p.setPen(bpen);
      const BodyStrokes strokes =
          body_strokes(r, th, placed[k], outer, concentric, bp.aspekte_innen != 0, stubs);
      radial(strokes.tick);
      if (strokes.connector) line(*strokes.connector);
      if (strokes.stub) radial(*strokes.stub);
      if (strokes.stub_connector) line(*strokes.stub_connector);
      const QPointF at = part.dev(placed[k].at);
      draw_symbol(p, body_code(body, bp.symbol_varianten), at, r.P, c, bp.planeten_satz);
      // Only body numbers 0 to 24 are stored; index 25 of places_a is kept for the wheel centre.
      if (store && body >= 0 && body < 25) {
        if (outer) {
          store->places_b[static_cast<std::size_t>(body)] = at;
        } else {
          store->places_a[static_cast<std::size_t>(body)] = at;
        }
      }
    }
    return placed;
  };
  // The inner placements are kept because the aspect lines start from them.
  const auto inner = ring(A, false);
  if (concentric) ring(B, true);
  if (store) {
    store->places_a[25] = part.dev({0, 0});
    // Half the symbol size is stored with the positions so hit testing can use it as the symbol's
    // reach.
    store->half_p = 0.5 * r.P;
  }

  // Aspect lines.
  if (!aspects_on) return;
  const WheelAspects& found = aspects_of(part);
  const int method = found.method;
  AspectInput in;
  in.A = &A;
  in.B = &B;
  in.concentric = concentric;
  in.selected = s_.selected;
  in.matrix = &found.matrix;
  // The method is clamped to 0..7 so an out-of-range value still picks a valid orb table.
  in.orbs = &(*s_.orbs)[static_cast<std::size_t>(std::clamp(method, 0, 7))];
  in.bp = &bp;
  in.filter = s_.filter;
  in.radii = r;
  in.rho = rho;
  in.printing = s_.printing;
  in.inner_places = inner;
  const bool directed = chart::is_directed_type(A.calc_typ) || chart::is_directed_type(B.calc_typ);
  // Directed charts use all N places; otherwise two fewer, with a floor of 0. For example N = 12
  // gives 10.
  in.gap_places = directed ? N : (N >= 2 ? N - 2 : 0);
  for (const AspectLine& l : aspect_lines(in)) {
    if (store) ++store->aspect_lines;
    QPen apen(colour(l.colour), l.width);
    apen.setStyle(pen_style(l.style, l.width));
    if (s_.printing && apen.style() != Qt::SolidLine) {
      // Qt measures dashes in pen widths; a pen one printer dot wide would give dashes too
      // short to see, so on paper they keep their screen length.
      QList<qreal> dashes = apen.dashPattern();
      // For example at 600 dpi and width 1 each dash element is multiplied by 6.25.
      for (qreal& d : dashes) d *= dpi_x_ / 96.0 / l.width;
      apen.setDashPattern(dashes);
    }
    apen.setCapStyle(Qt::FlatCap);
    p.setPen(apen);
    for (const Segment& sgm : l.pieces) {
      p.drawLine(part.dev(sgm.a), part.dev(sgm.b));
      // On paper, one-unit lines get two more strokes, one unit up and one unit left or right, so
      // each prints three dots thick.
      if (s_.printing && l.width == 1) {
        p.drawLine(part.dev(sgm.a) + QPointF(1, -1), part.dev(sgm.b) + QPointF(1, -1));
        p.drawLine(part.dev(sgm.a) + QPointF(-1, -1), part.dev(sgm.b) + QPointF(-1, -1));
      }
    }
  }
}

void WheelPainter::draw_title(QPainter& p, const Part& part, const chart::horoskop& A,
                              const chart::horoskop& B, bool concentric, PaintResult& res) {
  // Margins are 1/100 of the width and 1/200 of the height on paper, and 5 units on screen.
  const Rect& a = part.lay.area;
  const double x0 = a.x + (s_.printing ? a.w / 100.0 : 5.0);
  double y = a.y + (s_.printing ? a.h / 200.0 : 5.0);
  const double step = part.lay.step;
  p.setPen(colour(0));
  if (portrait_page_) {
    // Two lines per block, sized to fit the width.
    double size1 = 0, size2 = 0;
    // The sizes are worked out for the first block only, and the second block reuses them so both
    // blocks match.
    auto block = [&](const chart::horoskop& h, const std::string& prefix, bool first) {
      const auto lines = title_lines_portrait(h, prefix);
      // Pixels per point: at 300 dpi one point is about 4.17 pixels.
      const double pt = dpi_y_ / 72.0;
      if (first) {
        // Starts at 12 points and shrinks to no less than 4 until line one fits 0.8 of the width.
        // Line two starts one point smaller and must fit 0.95 of the width.
        int s1 = 12;
        while (s1 > 4 && QFontMetricsF(text_font(s_.graphic_font, s1 * pt))
                                 .horizontalAdvance(to_qstring(lines[0])) > 0.8 * a.w)
          --s1;
        int s2 = s1 - 1;
        while (s2 > 4 && QFontMetricsF(text_font(s_.graphic_font, s2 * pt))
                                 .horizontalAdvance(to_qstring(lines[1])) > 0.95 * a.w)
          --s2;
        size1 = s1 * pt;
        size2 = s2 * pt;
      }
      QFont f1 = text_font(s_.graphic_font, size1);
      f1.setBold(true);
      p.setFont(f1);
      p.drawText(QPointF(x0, y + size1), to_qstring(lines[0]));
      y += size1 * 1.3;
      p.setFont(text_font(s_.graphic_font, size2));
      p.drawText(QPointF(x0 + part.lay.L, y + size2), to_qstring(lines[1]));
      y += size2 * 1.4;
    };
    block(A, concentric ? "Innen: " : "", true);
    if (concentric) block(B, "Außen: ", false);
    // The frame's upper part ends just below the last title line.
    draw_frames(p, part, y + step * 0.3);
    return;
  }
  // All lines of both blocks stay as long as a readable font lets them run clear of the
  // wheel (and of the side panel); only then does the block fall back to the short form of a
  // nearly square area, at full size.
  const bool square = std::max(a.w, a.h) <= 1.2 * std::min(a.w, a.h);
  std::vector<std::string> lines_a = title_lines(A, concentric ? "Innen: " : "", true, s_.printing);
  std::vector<std::string> lines_b;
  if (concentric) lines_b = title_lines(B, "Außen: ", true, s_.printing);
  const double w5 = QFontMetricsF(part.normal).horizontalAdvance(QStringLiteral("5"));
  const bool panel_drawn =
      !portrait_page_ && res.panel >= 0 && panel_fits(part.lay.L, w5, part.lay.panel.w);
  // When the panel is drawn, titles must end above its text top; otherwise they may use the full
  // area height.
  const double bottom_limit = panel_drawn ? part.lay.text_top : a.bottom();
  const double margin = std::max(2.0, 0.2 * part.lay.L);
  auto fonts = [&](double size) {
    std::array<QFont, 2> f{part.normal, part.normal};
    f[0].setPixelSize(std::max(1, static_cast<int>(std::lround(size))));
    f[0].setBold(true);
    f[1].setPixelSize(f[0].pixelSize());
    return f;
  };
  // Tries every line at a candidate size. A line fails if it runs below the limit or is wider than
  // title_room allows at its height. The line step scales with size/L.
  auto fits = [&](double size) {
    const auto f = fonts(size);
    const QFontMetricsF fm0(f[0]), fm1(f[1]);
    const double st = step * size / part.lay.L;
    double yy = y;
    auto block_fits = [&](const std::vector<std::string>& lines) {
      for (std::size_t k = 0; k < lines.size(); ++k) {
        const QFontMetricsF& fm = k == 0 ? fm0 : fm1;
        const double w = fm.horizontalAdvance(to_qstring(lines[k]));
        if (yy + fm.height() > bottom_limit ||
            w > title_room(part.lay, part.ky, x0, yy, yy + fm.height(), margin))
          return false;
        yy += st;
      }
      return true;
    };
    if (!block_fits(lines_a)) return false;
    yy += 0.3 * st;
    return lines_b.empty() || block_fits(lines_b);
  };
  const double smallest = 7.0 * dpi_y_ / 72.0;  // 7 point
  // Shrinks one pixel at a time down to 7 points. At 96 dpi the smallest is about 9.33, so with L
  // = 14 it tries 14, 13, 12, 11 and 10.
  double size = std::max(1.0, std::round(part.lay.L));
  while (!fits(size) && size - 1.0 >= smallest) size -= 1.0;
  // If nothing fits, the full size comes back; only a square area then cuts each block to its
  // first two lines.
  if (!fits(size)) {
    size = part.lay.L;
    if (square) {
      lines_a.resize(2);
      if (!lines_b.empty()) lines_b.resize(2);
    }
  }
  const auto f = fonts(size);
  const double st = step * size / part.lay.L;
  const int part_no = res.wheels.size() > 1 ? 1 : 0;
  auto block = [&](const std::vector<std::string>& lines) {
    for (std::size_t k = 0; k < lines.size(); ++k) {
      p.setFont(f[k == 0 ? 0 : 1]);
      const QString t = to_qstring(lines[k]);
      QRectF drawn;
      // The bounding rectangle actually drawn is recorded with its text so titles can be
      // hit-tested.
      p.drawText(QRectF(x0, y, a.w, st * 1.2), Qt::AlignLeft | Qt::AlignTop, t, &drawn);
      res.titles.push_back({part_no, drawn, t});
      y += st;
    }
  };
  block(lines_a);
  if (!lines_b.empty()) {
    y += 0.3 * st;
    block(lines_b);
  }
}

// The upper frame is open at the bottom and runs from title_bottom up around the top. The lower
// frame is a closed box from text_top to the bottom edge.
void WheelPainter::draw_frames(QPainter& p, const Part& part, double title_bottom) {
  const Rect& a = part.lay.area;
  QPen pen(Qt::black, 2);
  p.setPen(pen);
  p.setBrush(Qt::NoBrush);
  const double l = a.x, r = a.right(), t = a.y, b = a.bottom(), tt = part.lay.text_top;
  QPainterPath upper;
  upper.moveTo(l, title_bottom);
  upper.lineTo(l, t);
  upper.lineTo(r, t);
  upper.lineTo(r, title_bottom);
  p.drawPath(upper);
  QPainterPath lower;
  lower.moveTo(l, tt);
  lower.lineTo(l, b);
  lower.lineTo(r, b);
  lower.lineTo(r, tt);
  lower.closeSubpath();  // its top edge separates the print block from the wheel
  p.drawPath(lower);
}

// Lists one row per selected body, then optionally cusps 2, 3, 11 and 12. Each row has a symbol,
// degree, sign symbol, minutes and seconds. The widest x reached is reported through right when it
// is non-null.
void WheelPainter::draw_positions(QPainter& p, const Part& part, const chart::horoskop& h, double x,
                                  double y, bool cusps, double* right) {
  const double L = part.lay.L;
  const double step = part.lay.step;
  const storage::bildschirm_para& bp = *s_.bp;
  p.setFont(part.normal);
  const QFontMetricsF fm(part.normal);
  double maxr = x;
  auto pos_line = [&](double lon, double speed, bool retro_room, double tx, double ty) {
    const double l = astro::norm360(lon);
    // Works in whole arc seconds; taking the modulo makes a value that rounds up to 360° wrap to
    // 0. For example 45.5° gives 163800 s: sign 1, then 55800 s, which is 15°, 30', 0".
    long long secs = std::llround(l * 3600.0) % (360LL * 3600LL);
    const int sign = static_cast<int>(secs / (30 * 3600));
    secs %= 30 * 3600;
    const unsigned d = static_cast<unsigned>(secs / 3600);
    const unsigned mi = static_cast<unsigned>((secs / 60) % 60);
    const unsigned se = static_cast<unsigned>(secs % 60);
    p.setPen(colour(0));
    const QString t1 = to_qstring(" " + two(d) + " ");
    p.drawText(QPointF(tx, ty), t1);
    double xx = tx + fm.horizontalAdvance(t1);
    draw_symbol(p, sign_code(sign), QPointF(xx + 0.5 * L, ty - 0.35 * L), L,
                colour(bp.zeichen_farben[static_cast<std::size_t>(sign)]), bp.tkz_satz);
    xx += L;
    p.setPen(colour(0));
    p.setFont(part.normal);
    std::string t2 = " " + two(mi) + "' " + two(se) + "\" ";
    // The retrograde column is always given a character, so rows with and without "r" stay the
    // same width.
    if (retro_room) t2 += speed < 0 ? "r" : " ";
    const QString q2 = to_qstring(t2);
    p.drawText(QPointF(xx, ty), q2);
    maxr = std::max(maxr, xx + fm.horizontalAdvance(q2));
  };
  double yy = y + step;
  // yy also steps for skipped bodies, so rows keep fixed slots for every selected body.
  for (std::size_t k = 0; k < s_.selected.size(); ++k, yy += step) {
    if (h.body_slot[k] < 0) continue;
    const int body = s_.selected[k];
    draw_symbol(p, body_code(body, bp.symbol_varianten), QPointF(x + 0.55 * L, yy - 0.35 * L),
                1.1 * L, colour(body_colour(bp, body)), bp.planeten_satz);
    // Only bodies below 16 have a speed and a retrograde column.
    const double speed = body < 16 ? h.daymot[static_cast<std::size_t>(body)] : 0.0;
    pos_line(h.lon[static_cast<std::size_t>(body)], speed, body < 16, x + 1.1 * L, yy);
  }
  if (cusps && has_houses(h)) {
    // The label fits the symbol column, so the positions stay in line with the bodies'.
    const double room = 1.05 * L;
    QFont f = text_font(to_qstring(bp.hausziffern_font), L);
    // Shrinks the cusp label font until "00." fits the symbol column, down to 4 pixels at the
    // smallest.
    while (f.pixelSize() > 4 && QFontMetricsF(f).horizontalAdvance(QStringLiteral("00.")) > room)
      f.setPixelSize(f.pixelSize() - 1);
    for (int c : {2, 3, 11, 12}) {
      p.setFont(f);
      p.setPen(colour(bp.ziffern_farbe));
      p.drawText(QPointF(x, yy), to_qstring(two(static_cast<unsigned>(c)) + "."));
      p.setFont(part.normal);
      pos_line(h.haus[static_cast<std::size_t>(c)], 0, false, x + 1.1 * L, yy);
      yy += step;
    }
  }
  if (right) *right = maxr;
}

// Shows count rows from element_count, either as three number columns with a header, or with
// listing set as the symbols of the bodies in each row.
void WheelPainter::draw_elements(QPainter& p, const Part& part, const chart::horoskop& h,
                                 bool listing, double x, double y, double right, double step) {
  const analysis::ElementCounts& c = analysis::element_count(scratch_, h, s_.selected, s_.params);
  p.setFont(part.normal);
  const QFontMetricsF fm(part.normal);
  const double xt = x + 10 + fm.horizontalAdvance(QStringLiteral("Sommern"));
  const double w = fm.horizontalAdvance(QStringLiteral("Haus "));
  double yy = y + step;
  p.setPen(colour(0));
  if (!listing) {
    p.drawText(QPointF(xt, yy), QStringLiteral("Tkz"));
    p.drawText(QPointF(xt + w, yy), QStringLiteral("Haus"));
    p.drawText(QPointF(xt + 2 * w, yy), QStringLiteral("Total"));
    yy += step;
  }
  const storage::bildschirm_para& bp = *s_.bp;
  for (int row = 0; row < 12; ++row) {
    // Row 7 is skipped; gaps of half a step are put before rows 4 and 8, giving three groups.
    if (row == 7) continue;
    if (row == 4 || row == 8) yy += step / 2;
    const auto name = analysis::element_names[static_cast<std::size_t>(row)];
    p.setPen(colour(0));
    p.setFont(part.normal);
    p.drawText(QPointF(x, yy), to_qstring(name));
    if (!listing) {
      for (int col = 0; col < 3; ++col)
        p.drawText(QPointF(xt + col * w, yy), QString::number(c.at(row, col)));
    } else {
      std::vector<int> bodies;
      for (std::size_t k = 0; k < s_.selected.size(); ++k) {
        if (h.body_slot[k] < 0) continue;
        const int body = s_.selected[k];
        const int sign =
            static_cast<int>(astro::norm360(h.lon[static_cast<std::size_t>(body)]) / 30.0) % 12;
        // Rows 0 to 3 group signs by sign % 4, rows 4 to 6 by sign % 3, and rows 8 to 11 by sign /
        // 3. For example sign 5 falls in rows 1, 6 and 9.
        const bool in = row < 4   ? sign % 4 == row
                        : row < 8 ? sign % 3 == row - 4
                                  : sign / 3 == row - 8;
        if (in) bodies.push_back(body);
      }
      double sz = step;
      while (sz > 4 && static_cast<double>(bodies.size()) * sz > right - xt) sz -= 1;
      double xx = xt;
      for (int body : bodies) {
        draw_symbol(p, body_code(body, bp.symbol_varianten), QPointF(xx + sz / 2, yy - 0.35 * sz),
                    sz, colour(body_colour(bp, body)), bp.planeten_satz);
        xx += sz;
      }
    }
    yy += step;
  }
}

// Draws the aspect matrix row by row for A's bodies against B's. For one chart only the lower
// triangle (j < i) is shown, with the row body's symbol at the diagonal. A closing row labels B's
// columns.
void WheelPainter::draw_grid(QPainter& p, const Part& part, const chart::horoskop& A,
                             const chart::horoskop& B, double x0, double y0, double h, double c,
                             bool labels, double* right) {
  const storage::bildschirm_para& bp = *s_.bp;
  const analysis::AspMatrix& matrix = aspects_of(part).matrix;
  const bool one = &A == &B;
  // Symbols never wider than their column, so narrow grids do not run together.
  const double cell = std::min(h, 0.92 * c);
  const double z = std::min(0.9 * h, 0.92 * c);
  // Without row labels, everything moves left by one column so the grid starts where the label
  // column would be.
  const double first = x0 + static_cast<int>(0.45 * h) - (labels ? 0 : c);
  double y = y0 + h;
  double maxr = x0;
  p.setFont(part.normal);
  for (std::size_t i = 0; i < s_.selected.size(); ++i) {
    if (A.body_slot[i] < 0) continue;
    const int ba = s_.selected[i];
    if (labels)
      draw_symbol(p, body_code(ba, bp.symbol_varianten), QPointF(x0 + 0.55 * h, y - 0.35 * h),
                  1.1 * h, colour(body_colour(bp, ba)), bp.planeten_satz);
    int col = 1;
    for (std::size_t j = 0; j < (one ? i : s_.selected.size()); ++j) {
      if (B.body_slot[j] < 0) continue;
      const int bb = s_.selected[j];
      const double xc = first + col * c;
      const analysis::asp_code code = matrix.at(ba, bb);
      // Code 0 means no aspect and shows a dash; any other code picks the aspect's symbol and
      // colour through asp_index.
      if (code == 0) {
        p.setPen(colour(0));
        p.drawText(QPointF(xc + c / 5, y), QStringLiteral("-"));
      } else {
        const int k = analysis::asp_index(code);
        draw_symbol(p, analysis::aspects[static_cast<std::size_t>(k)].symbol,
                    QPointF(xc + c / 2, y - 0.35 * h), cell,
                    colour(bp.aspekte[static_cast<std::size_t>(k)].farbe), kAspectSet);
      }
      maxr = std::max(maxr, xc + c);
      ++col;
    }
    if (one)
      draw_symbol(p, body_code(ba, bp.symbol_varianten),
                  QPointF(first + col * c + c / 2, y - 0.35 * h), z, colour(body_colour(bp, ba)),
                  bp.planeten_satz);
    y += h;
  }
  int col = 1;
  for (std::size_t j = 0; j < s_.selected.size(); ++j) {
    if (B.body_slot[j] < 0) continue;
    const int bb = s_.selected[j];
    draw_symbol(p, body_code(bb, bp.symbol_varianten),
                QPointF(first + col * c + c / 2, y - 0.35 * h), z, colour(body_colour(bp, bb)),
                bp.planeten_satz);
    ++col;
  }
  if (right) *right = maxr;
}

// Lays the trees built by hs_trees_build out in bands across the panel. Each tree has its root
// symbol on top, pairs of bodies below joined by a short bar, and a vertical stem. Each band is as
// tall as its longest tree plus half a line.
void WheelPainter::draw_trees(QPainter& p, const Part& part, const chart::horoskop& A,
                              const chart::horoskop& B) {
  const storage::bildschirm_para& bp = *s_.bp;
  const Rect& strip = part.lay.panel;
  const double L = part.lay.L;
  const double x0 = part.lay.area.x + (s_.printing ? part.lay.area.w / 100.0 : 5.0);
  std::vector<analysis::hs_tree> trees;
  // sym and per_band are passed in to be set by hs_trees_build; nothing is drawn when it yields no
  // band or no column.
  int sym = static_cast<int>(L);
  int per_band = 0;
  const int Wp = std::max(0, static_cast<int>(strip.w - L));
  const int bands = analysis::hs_trees_build(trees, A, B, s_.selected, s_.params.hs_orb, Wp,
                                             static_cast<int>(strip.h), sym, per_band);
  if (bands <= 0 || per_band <= 0) return;
  const double s = sym;
  QPen pen(colour(0), line_width());
  double top = strip.y + s;
  for (int band = 0; band < bands; ++band) {
    std::size_t longest = 1;
    for (int c = 0; c < per_band; ++c) {
      const std::size_t t = static_cast<std::size_t>(band * per_band + c);
      if (t >= trees.size()) break;
      const analysis::hs_tree& tree = trees[t];
      const double x = x0 + 2 * s + static_cast<double>((Wp - 2 * sym - 5) * c / per_band);
      // Tree entries are indexes into the selection: entry 0 is the root, and later entries decode
      // through hs_left and hs_right.
      const int root = s_.selected[tree[0]];
      draw_symbol(p, body_code(root, bp.symbol_varianten), QPointF(x, top - s / 3.4), 1.21 * s,
                  colour(body_colour(bp, root)), bp.planeten_satz, 0, true);
      double y = top;
      for (std::size_t n = 1; n < tree.size(); ++n) {
        y += s;
        const int l = s_.selected[static_cast<std::size_t>(analysis::hs_left(tree[n]))];
        const int r = s_.selected[static_cast<std::size_t>(analysis::hs_right(tree[n]))];
        draw_symbol(p, body_code(l, bp.symbol_varianten), QPointF(x - s, y), s,
                    colour(body_colour(bp, l)), bp.planeten_satz, 0, true);
        draw_symbol(p, body_code(r, bp.symbol_varianten), QPointF(x + s, y), s,
                    colour(body_colour(bp, r)), bp.planeten_satz, 0, true);
        p.setPen(pen);
        p.drawLine(QPointF(x - 0.4 * s, y - 0.3 * s), QPointF(x + 0.4 * s, y - 0.3 * s));
      }
      if (tree.size() > 1) {
        p.setPen(pen);
        p.drawLine(QPointF(x, top + 0.3 * s), QPointF(x, y - 0.3 * s));
      }
      longest = std::max(longest, tree.size());
    }
    top += static_cast<double>(longest) * s + s / 2;
  }
}

void WheelPainter::draw_panel(QPainter& p, const Part& part, const chart::horoskop& A,
                              const chart::horoskop& B, bool one_chart, int choice) {
  const Rect& strip = part.lay.panel;
  const double L = part.lay.L;
  const double w5 = QFontMetricsF(part.normal).horizontalAdvance(QStringLiteral("5"));
  // The panel is skipped entirely when panel_fits rejects the strip width for this L.
  if (!panel_fits(L, w5, strip.w)) return;
  const double x0 = part.lay.area.x + (s_.printing ? part.lay.area.w / 100.0 : 5.0);
  const chart::horoskop& other = one_chart ? A : B;
  switch (choice) {
    // Choice 0 gives positions, 1/2 and 5/6 give element tables of A or B (2 and 6 as listings), 3
    // the aspect grid, 4 and 7 trees; any other value draws nothing.
    case 0: {
      // Columns narrower than the strip: the text shrinks, the line step stays.
      const QFontMetricsF fm(part.normal);
      const double column = 2.1 * L + fm.horizontalAdvance(QStringLiteral(" 00  00' 00\" r"));
      const double need = one_chart ? column : 2 * column + 10;
      const double room = strip.right() - x0 - 0.5 * L;
      Part fitted = part;
      if (need > room && room > 0) {
        // Scales L by room/need: L = 12, need 300 and room 240 give 9.6.
        fitted.lay.L = L * room / need;
        fitted.normal = text_font(s_.printing ? s_.graphic_font : QStringLiteral("MS Sans Serif"),
                                  fitted.lay.L);
      }
      double right = x0;
      draw_positions(p, fitted, A, x0, strip.y, true, &right);
      if (!one_chart) draw_positions(p, fitted, B, right + 10, strip.y, true, nullptr);
      break;
    }
    case 1:
    case 2:
    case 5:
    case 6: {
      // On screen the step splits the strip height into 14 lines; on paper it is one L.
      const double step = s_.printing ? L : strip.h / 14.0;
      draw_elements(p, part, choice < 5 ? A : B, choice == 2 || choice == 6, x0, strip.y,
                    strip.right(), step);
      break;
    }
    case 3: {
      const int N = static_cast<int>(s_.selected.size());
      const GridLayout g = grid_layout(strip.w, strip.h, static_cast<int>(x0), N);
      draw_grid(p, part, A, other, x0, strip.y, g.h, g.c, true, nullptr);
      break;
    }
    case 4:
      draw_trees(p, part, A, other);
      break;
    case 7:
      draw_trees(p, part, B, A);
      break;
    default:
      break;
  }
}

void WheelPainter::draw_print_block(QPainter& p, const Part& part, const chart::horoskop& A,
                                    const chart::horoskop& B, bool concentric) {
  // On portrait pages the panel rectangle holds the print block: A's positions, optionally the
  // grid, then elements or cusps.
  const Rect& blk = part.lay.panel;
  const double L = part.lay.L;
  const double x0 = blk.x + blk.w / 100.0;
  double right = x0;
  draw_positions(p, part, A, x0, blk.y, false, &right);
  const double wp = right - x0;
  const int N = static_cast<int>(s_.selected.size());
  double next = right + L;
  if (s_.print.aspects) {
    // Each grid column gets an equal share of the width left after 2.7 position-column widths, or
    // 3.1 when concentric; N is at least 1 to avoid dividing by zero.
    const double c = (blk.w - (concentric ? 3.1 : 2.7) * wp) / std::max(1, N);
    double gr = right;
    draw_grid(p, part, A, concentric ? B : A, right, blk.y, L, c, false, &gr);
    next = gr + L;
  }
  const storage::bildschirm_para& bp = *s_.bp;
  const double step = part.lay.step;
  double cx = 0;
  // Cusp lines show degrees and minutes truncated, not rounded. For example 95.75° gives sign 3,
  // 5° and 45'. Returns the y after the block, or y unchanged when the chart has no houses.
  auto cusps = [&](const chart::horoskop& h, const char* head, double y) {
    if (!has_houses(h)) return y;
    p.setFont(part.normal);
    p.setPen(colour(0));
    y += step;
    if (head) p.drawText(QPointF(cx, y), QString::fromUtf8(head));
    for (int c : {2, 3, 11, 12}) {
      y += step;
      const double lon = astro::norm360(h.haus[static_cast<std::size_t>(c)]);
      const int sign = static_cast<int>(lon / 30.0) % 12;
      const double in = lon - 30.0 * sign;
      const int d = static_cast<int>(in);
      const int m = static_cast<int>((in - d) * 60.0);
      p.setPen(colour(bp.ziffern_farbe));
      p.drawText(QPointF(cx, y),
                 to_qstring(two(static_cast<unsigned>(c)) + ". " + two(static_cast<unsigned>(d))));
      const double w = QFontMetricsF(part.normal).horizontalAdvance(QStringLiteral("00. 00 "));
      draw_symbol(p, sign_code(sign), QPointF(cx + w + 0.4 * L, y - 0.35 * L), L,
                  colour(bp.zeichen_farben[static_cast<std::size_t>(sign)]), bp.tkz_satz);
      p.setPen(colour(0));
      p.drawText(QPointF(cx + w + L, y), to_qstring(" " + two(static_cast<unsigned>(m)) + "'"));
    }
    return y + step;
  };
  if (!concentric) {
    if (s_.print.elements_on()) {
      // Elements go at the right edge, left of it by 1.6 position-column widths.
      const double ex = blk.right() - part.lay.area.h / 200.0 - 1.6 * wp;
      draw_elements(p, part, A, s_.print.listing(), ex, blk.y, blk.right() - blk.w / 100.0, L);
    }
    // The intermediate cusps one line down, from L left of the block's middle.
    cx = blk.x + blk.w / 2.0 - L;
    cusps(A, nullptr, blk.y);
  } else {
    double bright = next;
    draw_positions(p, part, B, next, blk.y, false, &bright);
    // Cusps sit right of B's positions, but no further left than 0.8 position-column widths from
    // the block's right edge; B's cusps follow below A's.
    cx = std::max(bright + L, blk.right() - 0.8 * wp);
    double y = blk.y;
    y = cusps(A, "Innen:", y);
    cusps(B, "Außen:", y);
  }
}

}  // namespace views
