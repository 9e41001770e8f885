#include "views/table_painter.h"

#include <QFontMetricsF>
#include <QPen>
#include <algorithm>
#include <cmath>

#include "settings/bildschirm_para.h"
#include "views/geometry/symbols.h"
#include "views/qt_text.h"

namespace views {
namespace {

constexpr int kAspectSet = 1;  // aspects always from the second symbol set

QFont sized_font(const QString& face, double pixels) {
  QFont f;
  QStringList fam;
  // "MS Sans Serif" and "Arial" are the system's sans serif here.
  if (face != QLatin1String("Arial") && face != QLatin1String("MS Sans Serif")) fam << face;
  fam << QStringLiteral("DejaVu Sans") << QStringLiteral("Liberation Sans");
  f.setFamilies(fam);
  f.setPixelSize(std::max(1, static_cast<int>(std::lround(pixels))));
  return f;
}

}  // namespace

TableFonts screen_table_fonts(const TableMetrics& m, double dpi_y) {
  const double px = dpi_y / 720.0;  // pixels per tenth of a point
  const QString face = QStringLiteral("MS Sans Serif");
  return {sized_font(face, std::min((m.font_tenths + 20) * px, 0.95 * m.L)),
          sized_font(face, std::min(m.font_tenths * px, 0.8 * m.L)),
          sized_font(face, std::min((m.font_tenths - 20) * px, 0.6 * m.L))};
}

TableFonts print_table_fonts(const TableMetrics& m, const QString& face, int N) {
  double normal = 0.85 * m.L;
  if (normal > 3 * m.C) normal *= 0.9;
  // The printer fonts have a set character width: narrower than their height suggests.
  auto with_width = [&](double height, double width) {
    QFont f = sized_font(face, height);
    const double avg = QFontMetricsF(f).averageCharWidth();
    if (avg > 0 && width > 0)
      f.setStretch(std::clamp(static_cast<int>(std::lround(100.0 * width / avg)), 50, 150));
    return f;
  };
  return {sized_font(face, m.L), with_width(normal, m.C),
          with_width(0.8 * m.L * 0.75, m.W / ((std::max(N, 1) + 1) * 11.0))};
}

QColor TablePainter::colour(std::uint32_t c) const {
  if (black_white_) return Qt::black;
  return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                static_cast<int>((c >> 16) & 0xFF));
}

void TablePainter::paint(QPainter& p, const TablePage& page, const TableFonts& fonts,
                         double line_width) {
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setRenderHint(QPainter::TextAntialiasing, true);
  const QFontMetricsF metrics[3] = {QFontMetricsF(fonts.heading), QFontMetricsF(fonts.normal),
                                    QFontMetricsF(fonts.small)};
  const QFont* font_of[3] = {&fonts.heading, &fonts.normal, &fonts.small};
  for (const TableCell& c : page.cells) {
    const int fi = static_cast<int>(c.font);
    double width = 0;
    for (const TextRun& r : c.runs) {
      width +=
          r.glyph == Glyph::none ? metrics[fi].horizontalAdvance(to_qstring(r.text)) : c.symbol;
    }
    // A cell wider than its column is drawn smaller rather than into the next column.
    double k = 1.0;
    if (c.max_width > 0 && width > c.max_width) k = c.max_width / width;
    QFont font = *font_of[fi];
    if (k < 1.0) font.setPixelSize(std::max(1, static_cast<int>(font.pixelSize() * k)));
    const QFontMetricsF fm(font);
    p.setFont(font);
    double x = c.right_align ? c.x - width * k : c.x;
    const double mid = c.y + c.height / 2;
    const double baseline = mid + (fm.ascent() - fm.descent()) / 2;
    const double sym = c.symbol * k;
    for (const TextRun& r : c.runs) {
      switch (r.glyph) {
        case Glyph::none: {
          const QString t = to_qstring(r.text);
          p.setPen(Qt::black);
          p.drawText(QPointF(x, baseline), t);
          x += fm.horizontalAdvance(t);
          break;
        }
        case Glyph::body:
          book_.draw(p, body_code(r.code, bp_.symbol_varianten), bp_.planeten_satz,
                     QPointF(x + sym / 2, mid), 0.9 * sym, colour(body_colour(bp_, r.code)));
          x += sym;
          break;
        case Glyph::sign:
          book_.draw(p, sign_code(r.code), bp_.tkz_satz, QPointF(x + sym / 2, mid), 0.8 * sym,
                     colour(bp_.zeichen_farben[static_cast<std::size_t>(r.code)]));
          x += sym;
          break;
        case Glyph::aspect:
          book_.draw(p, analysis::aspects[static_cast<std::size_t>(r.code)].symbol, kAspectSet,
                     QPointF(x + sym / 2, mid), 0.8 * sym,
                     colour(bp_.aspekte[static_cast<std::size_t>(r.code)].farbe));
          x += sym;
          break;
      }
    }
  }
  if (!page.strokes.empty()) {
    p.setPen(QPen(Qt::black, line_width));
    for (const TableStroke& s : page.strokes) p.drawLine(QPointF(s.x1, s.y1), QPointF(s.x2, s.y2));
  }
}

void paint_table_view(QPainter& p, TablePainter& painter, const TableInput& in, int mode, int w,
                      int h, double dpi_y, double line_width) {
  const unsigned sections = mode_sections(mode);
  const TableMetrics m = screen_metrics(w, h, screen_lines(mode, in));
  const TableData data = compute_tables(in, sections);
  const TablePage page = layout_tables(in, data, m, sections);
  painter.paint(p, page, screen_table_fonts(m, dpi_y), line_width);
}

}  // namespace views
