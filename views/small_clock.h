// The small red clock in the top right corner of a view while the event clock runs.
#pragma once

#include <QPainter>
#include <QPointF>

#include "views/geometry/data_tables.h"

namespace views {

// The face f with its corner at origin (the scrolled client area's top left).
void draw_small_clock(QPainter& p, const ClockFace& f, QPointF origin, double line_width);

}  // namespace views
