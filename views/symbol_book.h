// Outlines of the astrological glyphs, made once per symbol set and drawn at any size.
#pragma once

#include <QColor>
#include <QPainter>
#include <QPainterPath>
#include <QPointF>
#include <cstdint>
#include <map>

namespace views {

class SymbolBook {
 public:
  // The glyph of a symbol-font code centred on c, fitted into a size × size square.
  void draw(QPainter& p, std::uint8_t code, int set, QPointF c, double size, const QColor& col,
            double rotate_deg = 0.0, double width_factor = 1.0);

 private:
  const QPainterPath& glyph(std::uint8_t code, int set);
  std::map<int, QPainterPath> cache_;
};

}  // namespace views
