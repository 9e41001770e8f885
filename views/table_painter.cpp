/*
 * Renders a TablePage the geometry code has already laid out. Each cell's text runs and symbol
 * glyphs go left to right from the cell's x, or end at it when right-aligned, and are centred
 * vertically in the cell. The page's strokes are drawn last, over the cells. Fonts take the
 * layout's three pixel heights with a sans-serif fallback chain; screen and print fonts differ
 * only in the face. Colours come from the display settings unless black and white is set.
 * paint_table_view chains the metrics, the computed tables, the layout and the painting for one
 * screen mode.
 */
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

// The named face is tried first, then DejaVu Sans and Liberation Sans; pixel sizes round to the
// nearest integer and never drop below 1, so 0.4 px becomes 1.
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

TableFonts screen_table_fonts(const TableMetrics& m) {
  const QString face = QStringLiteral("MS Sans Serif");
  return {sized_font(face, m.font_px[0]), sized_font(face, m.font_px[1]),
          sized_font(face, m.font_px[2])};
}

TableFonts print_table_fonts(const TableMetrics& m, const QString& face) {
  return {sized_font(face, m.font_px[0]), sized_font(face, m.font_px[1]),
          sized_font(face, m.font_px[2])};
}

// Stored colours keep red in the low byte, green in the next and blue in the third, so 0x0000FF is
// red.
QColor TablePainter::colour(std::uint32_t c) const {
  if (black_white_) return Qt::black;
  return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                static_cast<int>((c >> 16) & 0xFF));
}

void TablePainter::paint(QPainter& p, const TablePage& page, const TableFonts& fonts,
                         double line_width) {
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setRenderHint(QPainter::TextAntialiasing, true);
  const QFont* font_of[3] = {&fonts.heading, &fonts.normal, &fonts.small};
  for (const TableCell& c : page.cells) {
    const int fi = static_cast<int>(c.font);
    QFont font = *font_of[fi];
    // A scale below 1 shrinks the font, so 14 px at 0.8 becomes 11 px. Symbols are scaled by
    // c.scale whatever its value.
    if (c.scale < 1.0)
      font.setPixelSize(std::max(1, static_cast<int>(std::lround(font.pixelSize() * c.scale))));
    // Measured on the device drawn on: a printer's glyph advances differ from the screen's.
    const QFontMetricsF fm(font, p.device());
    p.setFont(font);
    // Each run takes at most the width the layout gave it; a face drawing wider is squeezed.
    auto drawn_width = [&](const TextRun& r) {
      const double room = run_width(c, r, page.m);
      // Symbol runs always take their full room; only text can be narrower than its room.
      if (r.glyph != Glyph::none) return room;
      return std::min(room, fm.horizontalAdvance(to_qstring(r.text)));
    };
    double x = c.x;
    // For right alignment, x moves left by the summed drawn widths, so the last run ends at c.x.
    if (c.right_align) {
      for (const TextRun& r : c.runs) x -= drawn_width(r);
    }
    const double mid = c.y + c.height / 2;
    // The baseline puts the midpoint between ascent and descent on the cell's vertical centre.
    const double baseline = mid + (fm.ascent() - fm.descent()) / 2;
    const double sym = c.symbol * c.scale;
    for (const TextRun& r : c.runs) {
      switch (r.glyph) {
        case Glyph::none: {
          const QString t = to_qstring(r.text);
          const double natural = fm.horizontalAdvance(t);
          const double w = drawn_width(r);
          p.setPen(Qt::black);
          // Only text wider than its room is squeezed, by scaling x from its start on the
          // baseline; natural 50 in room 40 draws at 0.8 width.
          if (natural > w && natural > 0) {
            p.save();
            p.translate(x, baseline);
            p.scale(w / natural, 1.0);
            p.drawText(QPointF(0, 0), t);
            p.restore();
          } else {
            p.drawText(QPointF(x, baseline), t);
          }
          x += w;
          break;
        }
        // Each symbol is centred in a square of side sym and advances x by sym; bodies fill 90% of
        // it, signs and aspects 80%.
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
  // Strokes come after all cells, so rules lie on top of any text they cross.
  if (!page.strokes.empty()) {
    p.setPen(QPen(Qt::black, line_width));
    for (const TableStroke& s : page.strokes) p.drawLine(QPointF(s.x1, s.y1), QPointF(s.x2, s.y2));
  }
}

void paint_table_view(QPainter& p, TablePainter& painter, const TableInput& in, int mode, int w,
                      int h, double dpi_y, double line_width) {
  const unsigned sections = mode_sections(mode);
  const TableMetrics m = screen_metrics(w, h, screen_lines(mode, in), dpi_y);
  const TableData data = compute_tables(in, sections);
  const TablePage page = layout_tables(in, data, m, sections);
  painter.paint(p, page, screen_table_fonts(m), line_width);
}

}  // namespace views
