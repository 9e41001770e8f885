/*
 * A wheel widget that holds a pair of charts and picks from the mode which is drawn inside and
 * which outside. It paints them through a WheelScene and a WheelPainter. Each paint keeps a
 * PaintResult with the symbol positions, which the mouse handlers hit-test to emit status text,
 * selection-bar data and click signals. Setters compare with the stored state and repaint only on
 * a change, so a set made during painting cannot loop. Charts, display settings and orb tables are
 * held as pointers the caller keeps alive.
 */
#include "views/tarvic_view.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <array>
#include <cmath>

#include "astro/angles.h"
#include "astro/bodies.h"
#include "astro/houses.h"
#include "astro/textforms.h"
#include "views/geometry/data_tables.h"
#include "views/geometry/layout.h"
#include "views/geometry/symbols.h"
#include "views/geometry/wheel_geometry.h"
#include "views/qt_text.h"
#include "views/small_clock.h"

namespace views {
namespace {

// Converts the positions to the geometry code's point type for hit_test, whose index the callers
// treat as no hit when negative.
template <std::size_t N>
int hit_in(const std::array<QPointF, N>& places, QPointF p, double half) {
  std::array<Pt, N> pts{};
  for (std::size_t k = 0; k < N; ++k) pts[k] = Pt{places[k].x(), places[k].y()};
  return hit_test(pts, Pt{p.x(), p.y()}, half);
}

// Same byte order as the settings' colours: red low, blue in the third byte.
QColor rgb_colour(std::uint32_t c) {
  return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                static_cast<int>((c >> 16) & 0xFF));
}

}  // namespace

CTarvicView::CTarvicView(QWidget* parent) : QWidget(parent) {
  // Opaque because paintEvent fills the whole rectangle white first; mouse tracking delivers moves
  // without a button held, which hover needs.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMouseTracking(true);
  setMinimumSize(200, 150);
}

void CTarvicView::set_charts(const chart::horoskop* first, const chart::horoskop* second) {
  if (first == first_ && second == second_) return;  // no repaint loop when set while painting
  first_ = first;
  second_ = second;
  hovered_ = Hit{};  // the next move names the new chart's symbol
  update();
}

void CTarvicView::set_mode(Mode m) {
  if (m == mode_) return;
  mode_ = m;
  hovered_ = Hit{};
  update();
}

void CTarvicView::set_context(const storage::bildschirm_para* bp,
                              const analysis::orb_tables_t* orbs, std::vector<int> selected) {
  if (bp == bp_ && orbs == orbs_ && selected == selected_) return;
  bp_ = bp;
  orbs_ = orbs;
  selected_ = std::move(selected);
  update();
}

void CTarvicView::set_clock(bool running, int hour, int minute) {
  if (running == clock_ && hour == clock_hour_ && minute == clock_minute_) return;
  clock_ = running;
  clock_hour_ = hour;
  clock_minute_ = minute;
  update();
}

void CTarvicView::set_panel(int choice) {
  // Choices outside -1..7 become -1; panel_changed fires only after a real change.
  const int c = choice < -1 || choice > 7 ? -1 : choice;
  if (c == panel_) return;
  panel_ = c;
  update();
  emit panel_changed(panel_);
}

bool CTarvicView::is_view_command(int id) {
  // A default filter tells whether id is one of its commands; panel_command returns something
  // other than the dummy panel -2 only for a panel command.
  AspectFilter f;
  return f.command(id) || panel_command(-2, id) != -2;
}

bool CTarvicView::command(int id) {
  if (filter_.command(id)) {
    update();
    return true;
  }
  const int next = panel_command(panel_, id);
  // When the command keeps the current panel and is not that panel's own id, it is not a panel
  // command at all; choosing the current panel again still returns true.
  if (next == panel_ && panel_command_id(panel_) != id) return false;
  set_panel(next);
  return true;
}

bool CTarvicView::checked(int id) const {
  if (filter_.checked(id)) return true;
  return panel_ >= 0 && panel_command_id(panel_) == id;
}

CTarvicView::DrawnCharts CTarvicView::drawn(Mode m, const chart::horoskop* first,
                                            const chart::horoskop* second) {
  switch (m) {
    case Mode::First:
      return {first, first};
    case Mode::Second:
      return {second, second};
    case Mode::Reversed:
      return {second, first};
    // Inside and Side: first is A, second is B. The single modes give the same chart for both.
    default:
      return {first, second};
  }
}

const chart::horoskop* CTarvicView::a() const {
  return drawn(mode_, first_, second_).a;
}

const chart::horoskop* CTarvicView::b() const {
  return drawn(mode_, first_, second_).b;
}

void CTarvicView::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), Qt::white);
  const chart::horoskop* A = a();
  const chart::horoskop* B = b();
  // Reset before the null check, so a pass without both charts leaves no positions from an earlier
  // pass for hit tests.
  last_ = PaintResult{};
  last_.panel = panel_;
  if (A == nullptr || B == nullptr) return;
  WheelScene scene = this->scene();
  scene.book = &book_;
  // The aspects live until the end of this handler, which covers the paint call that reads them
  // through the scene.
  const SceneAspects aspects = find_aspects(scene);
  scene.aspects = &aspects;
  // Logical units: Qt scales the painter by the device pixel ratio, so outlines and text stay
  // sharp on high-resolution screens.
  WheelPainter wp(scene, scratch_);
  last_ = wp.paint(p, QRectF(rect()), logicalDpiX(), logicalDpiY());
  if (clock_) {
    // The face is placed from the widget's full size, with its corner at the widget's origin.
    const ClockFace f = clock_face(width(), height(), clock_hour_, clock_minute_);
    draw_small_clock(p, f, QPointF(0, 0), std::max(1, static_cast<int>(bp_->linie_bildschirm)));
  }
  if (last_.drawn && last_.panel != panel_) {
    panel_ = last_.panel;  // 5..7 became 1..3 with one chart
    emit panel_changed(panel_);
  }
}

// A copy of the view's state, so a printed scene does not change when the view's settings change
// later.
WheelScene CTarvicView::scene() const {
  WheelScene scene;
  scene.A = a();
  scene.B = b();
  scene.side_by_side = mode_ == Mode::Side;
  scene.selected = selected_;
  scene.bp = bp_;
  scene.orbs = orbs_;
  scene.params = params_;
  scene.filter = filter_;
  scene.panel = panel_;
  scene.user_name = user_name_;
  return scene;
}

CTarvicView::Hit CTarvicView::hit_at(QPointF p) const {
  Hit h;
  // Nothing is hit before a drawn pass or with a non-positive half size. A wins where symbols
  // overlap, and with one chart only chart 0 is reported.
  if (!last_.drawn || last_.half_p <= 0) return h;
  h.index = hit_in(last_.places_a, p, last_.half_p);
  if (h.index >= 0) {
    h.chart = 0;
    return h;
  }
  if (a() != b()) {
    h.index = hit_in(last_.places_b, p, last_.half_p);
    if (h.index >= 0) h.chart = 1;
  }
  return h;
}

QString CTarvicView::hit_text(Hit h) const {
  if (h.chart < 0 || h.index < 0) return {};
  // Only A's centre (index 25) names the chart; B's centre gives no text.
  if (h.chart == 0 && h.index == 25) return QStringLiteral("Das Horoskop");
  const chart::horoskop* c = h.chart == 0 ? a() : b();
  if (c == nullptr || h.index >= astro::kBodyCount) return {};
  const auto i = static_cast<std::size_t>(h.index);
  const astro::SignPositionText pos = astro::sign_position_dm_text(c->lon[i]);
  // Clamped so the sign index never leaves the 12 names.
  const auto sign = static_cast<std::size_t>(std::clamp(pos.sign, 0, 11));
  // Retrograde bodies keep the positions table's mark.
  const bool retro = i < 16 && c->daymot[i] < 0.0;
  return to_qstring(std::string(astro::body_names[i]) + pos.text + " " +
                    std::string(astro::sign_names[sign]) + (retro ? " r" : ""));
}

HoverInfo CTarvicView::hover_info(Hit h) const {
  HoverInfo info;
  if (h.chart < 0 || h.index < 0 || bp_ == nullptr) return info;
  const chart::horoskop* c = h.chart == 0 ? a() : b();
  if (c == nullptr) return info;
  if (h.chart == 0 && h.index == 25) {
    info.chart = 0;
    info.index = 25;
    info.text = QStringLiteral("Das Horoskop");
    return info;
  }
  if (h.index >= astro::kBodyCount) return info;
  const auto i = static_cast<std::size_t>(h.index);
  info.chart = h.chart;
  info.index = h.index;
  info.glyph = body_code(h.index, bp_->symbol_varianten);
  info.glyph_set = bp_->planeten_satz;
  info.colour = rgb_colour(body_colour(*bp_, h.index));
  // Counted in whole arc seconds, rounded once and wrapped at 360°, so no field shows 60 and no
  // 13th sign appears. Example: 45.5° gives 163800 s, sign 1 and 15° 30' 00".
  const long long secs = std::llround(astro::norm360(c->lon[i]) * 3600.0) % (360LL * 3600LL);
  info.sign = static_cast<int>(secs / (30 * 3600));
  const long long in = secs % (30 * 3600);
  info.sign_set = bp_->tkz_satz;
  info.sign_colour = rgb_colour(bp_->zeichen_farben[static_cast<std::size_t>(info.sign)]);
  info.degrees = QString::asprintf(" %02lld ", in / 3600);
  info.rest = QString::asprintf(" %02lld' %02lld\"", (in / 60) % 60, in % 60);
  if (i < 16 && c->daymot[i] < 0.0) info.rest += QStringLiteral(" r");
  return info;
}

SymbolTopic CTarvicView::topic_of(Hit h) const {
  SymbolTopic t;
  const chart::horoskop* c = h.chart == 0 ? a() : h.chart == 1 ? b() : nullptr;
  // Topics exist only for birth charts, for indices 0..25, and the centre only on A.
  if (c == nullptr || h.index < 0 || h.index > 25 || c->calc_typ != chart::typ::Radix) return t;
  if (h.index == 25 && h.chart != 0) return t;
  t.chart = c;
  t.topic = h.index;
  if (h.index == 25) return t;
  const double lon = astro::norm360(c->lon[static_cast<std::size_t>(h.index)]);
  t.sign = static_cast<int>(lon / 30.0) % 12;
  if (has_houses(*c)) {
    // A house number outside 1..12 is stored as 0, the same as no houses.
    const int house = astro::house_of(lon, c->haus);
    t.house = house >= 1 && house <= 12 ? house : 0;
  }
  return t;
}

void CTarvicView::hover(QPointF p) {
  const Hit h = hit_at(p);
  // Moves that stay on the same hit, or on none, emit nothing.
  if (h.chart == hovered_.chart && h.index == hovered_.index) return;  // still on it
  hovered_ = h;
  emit status_text(hit_text(h));
  emit hover_changed(hover_info(h));
}

void CTarvicView::mouseMoveEvent(QMouseEvent* e) {
  hover(e->position());
  QWidget::mouseMoveEvent(e);
}

void CTarvicView::mousePressEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton) {
    // A click without an earlier move hit-tests at the click point itself.
    if (hovered_.index < 0) hover(e->position());
    if (hovered_.index >= 0) {
      emit symbol_clicked(hovered_.chart, hovered_.index);
      const SymbolTopic t = topic_of(hovered_);
      if (t.chart != nullptr) emit topic_clicked(t);
    }
  }
  QWidget::mousePressEvent(e);
}

void CTarvicView::leaveEvent(QEvent* e) {
  // Signals fire only when something was hovered, so leaving over empty space stays quiet.
  if (hovered_.index >= 0) {
    hovered_ = Hit{};
    emit status_text(QString());
    emit hover_changed(HoverInfo{});
  }
  QWidget::leaveEvent(e);
}

}  // namespace views
