/*
 * Draws the event clock as a red circle with an hour and a minute hand, placed by a ClockFace
 * offset from origin.
 */
#include "views/small_clock.h"

#include <QPen>
#include <cmath>
#include <numbers>

namespace views {

void draw_small_clock(QPainter& p, const ClockFace& f, QPointF origin, double line_width) {
  p.save();
  p.setPen(QPen(Qt::red, line_width));
  p.setBrush(Qt::NoBrush);
  const QPointF c = origin + QPointF(f.cx, f.cy);
  p.drawEllipse(c, f.r, f.r);
  // Degrees from the +x axis; with Qt's y axis pointing down, larger angles turn clockwise.
  auto hand = [&](double deg, double length) {
    const double a = deg * std::numbers::pi / 180.0;
    p.drawLine(c, c + QPointF(length * std::cos(a), length * std::sin(a)));
  };
  hand(f.hour_deg, f.hour_length);
  hand(f.minute_deg, f.r);
  p.restore();
}

}  // namespace views
