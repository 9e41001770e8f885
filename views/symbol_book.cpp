/*
 * Turns symbol-font codes into glyph outlines and caches them per code and symbol set. Each
 * outline is built once at a reference pixel size, either from a font's text path or drawn by hand
 * for one code. It is then centred on the origin and scaled into a unit square. draw fetches the
 * cached outline and scales the painter by the requested size, so one path serves every size.
 */
#include "views/symbol_book.h"

#include <QFont>
#include <QPainterPathStroker>
#include <QStringList>
#include <algorithm>
#include <string_view>

#include "views/geometry/symbols.h"
#include "views/qt_text.h"

namespace views {

namespace {

constexpr double kRef = 100.0;  // outlines are made at this size

QFont reference_font(const QStringList& families) {
  QFont f;
  f.setFamilies(families);
  f.setPixelSize(static_cast<int>(kRef));
  return f;
}

QStringList families_of(int set) {
  QStringList out;
  for (std::string_view n : symbol_families(set)) out << to_qstring(n);
  return out;
}

bool is_letters(std::uint8_t code) {
  return code == 0x87 || code == 0x89 || code == 0xDA || code == 0xDB || code == 0xBB ||
         code == 0xBF || code == 0x4E || code == 0x42 || code == 0x54;
}

// Transpluto in its Isis form: a bar, a ring, and a cross below.
QPainterPath isis() {
  QPainterPath line;
  line.moveTo(-28, -72);
  line.lineTo(28, -72);
  line.addEllipse(QPointF(0, -40), 20, 20);
  line.moveTo(0, -20);
  line.lineTo(0, 20);
  line.moveTo(-20, 2);
  line.lineTo(20, 2);
  QPainterPathStroker st;
  st.setWidth(8);
  st.setCapStyle(Qt::RoundCap);
  return st.createStroke(line);
}

}  // namespace

const QPainterPath& SymbolBook::glyph(std::uint8_t code, int set) {
  // The code fills the low 8 bits and the set sits above them; code 0x41 in set 2 gives key 0x241.
  const int key = code | (set << 8);
  const auto it = cache_.find(key);
  if (it != cache_.end()) return it->second;
  QPainterPath path;
  if (code == kTrPlutoVariantCode) {
    path = isis();
  } else {
    const std::string_view g = glyph_of_code(code);
    const QString text = to_qstring(g);
    const QFont f =
        is_letters(code)
            ? reference_font({QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans")})
            : reference_font(families_of(set));
    path.addText(0, 0, f, text);
    if (code == kTrueNodeCode) {
      // The true node: the node's glyph with a dot beneath.
      const QRectF b = path.boundingRect();
      path.addEllipse(QPointF(b.center().x(), b.bottom() + 14), 8, 8);
    }
  }
  // Winding fill keeps overlapping subpaths filled, such as text contours with an added dot or the
  // stroked Isis parts, instead of leaving holes where they overlap.
  path.setFillRule(Qt::WindingFill);
  // Centre the outline and fit it into the reference square.
  const QRectF b = path.boundingRect();
  QTransform t;
  const double fit = is_letters(code) ? 0.8 : 0.75;
  // Example: a 60 × 40 outline with fit 0.75 gets scale 1.25, so after dividing by kRef its longer
  // side is 0.75 units and draw's size 100 makes it 75 px.
  const double scale = b.isEmpty() ? 1.0 : fit * kRef / std::max(b.width(), b.height());
  t.scale(scale / kRef, scale / kRef);
  // Applied after the scale in QTransform order, this moves the outline's centre to the origin
  // before it is scaled.
  t.translate(-b.center().x(), -b.center().y());
  // The reference stays valid because std::map never moves its elements when later keys are
  // inserted.
  return cache_.emplace(key, t.map(path)).first->second;
}

void SymbolBook::draw(QPainter& p, std::uint8_t code, int set, QPointF c, double size,
                      const QColor& col, double rotate_deg, double width_factor) {
  // Sizes below one pixel draw nothing.
  if (size < 1.0) return;
  const QPainterPath& g = glyph(code, set);
  if (g.isEmpty()) return;
  p.save();
  p.translate(c);
  if (rotate_deg != 0.0) p.rotate(rotate_deg);
  // width_factor stretches only horizontally; the height stays size.
  p.scale(size * width_factor, size);
  p.fillPath(g, col);
  p.restore();
}

}  // namespace views
