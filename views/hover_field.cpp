/*
 * Shows the symbol under the pointer as one row: the body glyph, the degree text, the sign glyph
 * and the rest of the position, or a plain text when the sign is negative. show_hover stores the
 * info and schedules a repaint, and paintEvent lays the parts out from left to right by moving x
 * along. sizeHint reserves room for the widest expected row, so the fixed-width field does not
 * change size. plain_text gives the same row with the glyphs replaced by names.
 */
#include "views/hover_field.h"

#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>

#include "astro/bodies.h"
#include "views/geometry/symbols.h"
#include "views/qt_text.h"

namespace views {

HoverField::HoverField(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("symbolzeile"));
  // A fixed width, so the chart lists beside it stay in place.
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
}

QSize HoverField::sizeHint() const {
  const QFontMetricsF fm(font());
  // The row is 1.6 lines high, and both glyphs are sized from this height.
  const double h = fm.height() * 1.6;
  // The sample strings stand for the widest degree and rest texts; the width is never less than 36
  // spaces plus the left margin.
  const double w = 5 + 1.2 * h + fm.horizontalAdvance(QStringLiteral(" 00 ")) + h +
                   fm.horizontalAdvance(QStringLiteral(" 00' 00\" r")) + 5;
  return QSize(
      static_cast<int>(std::max(w, 5 + fm.horizontalAdvance(QString(36, QLatin1Char(' '))))),
      static_cast<int>(h));
}

void HoverField::show_hover(const HoverInfo& info) {
  // Only chart, index, degrees and rest are compared, so an info that differs just in text, glyph
  // or colour is also ignored.
  if (info.chart == info_.chart && info.index == info_.index && info.degrees == info_.degrees &&
      info.rest == info_.rest)
    return;  // the same symbol is not drawn again
  info_ = info;
  update();
}

QString HoverField::plain_text() const {
  if (info_.empty()) return {};
  // A negative sign marks a plain-text entry, which is returned as it is.
  if (info_.sign < 0) return info_.text;
  return to_qstring(astro::body_names[static_cast<std::size_t>(info_.index)]) + info_.degrees +
         to_qstring(astro::sign_names[static_cast<std::size_t>(info_.sign)]) + info_.rest;
}

void HoverField::paintEvent(QPaintEvent*) {
  QPainter p(this);
  // An empty info draws nothing; the painter is still created first.
  if (info_.empty()) return;
  p.setRenderHint(QPainter::Antialiasing, true);
  const double h = height();
  const QFontMetricsF fm(font());
  // A baseline that centres the text between ascent and descent: a height of 24, ascent 12 and
  // descent 3 give (24 + 12 - 3) / 2 = 16.5.
  const double base = (h + fm.ascent() - fm.descent()) / 2.0;
  p.setPen(palette().color(QPalette::WindowText));
  double x = 5;
  if (info_.sign < 0) {
    p.drawText(QPointF(x, base), info_.text);
    return;
  }
  // The body glyph is centred in an h by h square that starts at the left margin.
  book_.draw(p, info_.glyph, info_.glyph_set, QPointF(x + h / 2.0, h / 2.0), h, info_.colour);
  x += h;
  // The pen is set again before each text, so the text colour does not depend on what the glyph
  // drawing left on the painter.
  p.setPen(palette().color(QPalette::WindowText));
  p.drawText(QPointF(x, base), info_.degrees);
  x += fm.horizontalAdvance(info_.degrees);
  // The sign glyph is drawn at 0.8 of the row height, in its own square.
  const double s = 0.8 * h;
  book_.draw(p, sign_code(info_.sign), info_.sign_set, QPointF(x + s / 2.0, h / 2.0), s,
             info_.sign_colour);
  x += s;
  p.setPen(palette().color(QPalette::WindowText));
  p.drawText(QPointF(x, base), info_.rest);
}

}  // namespace views
