// The data tables drawn with Qt: strokes and fills what views/geometry/data_tables lays out.
#pragma once

#include <QFont>
#include <QPainter>

#include "views/geometry/data_tables.h"
#include "views/symbol_book.h"

namespace storage {
struct bildschirm_para;
}

namespace views {

struct TableFonts {
  QFont heading, normal, small;
};

// Screen fonts of the heights the layout chose (base size F, never taller than a line).
TableFonts screen_table_fonts(const TableMetrics& m);
// Printer fonts of the layout's heights in the chosen face ("Schrift"); their character
// widths are the layout's, the painter squeezes a wider face.
TableFonts print_table_fonts(const TableMetrics& m, const QString& face);

class TablePainter {
 public:
  TablePainter(const storage::bildschirm_para& bp, bool black_white)
      : bp_(bp), black_white_(black_white) {}
  // Draws a laid-out page with its top left at the painter's origin.
  void paint(QPainter& p, const TablePage& page, const TableFonts& fonts, double line_width);

 private:
  QColor colour(std::uint32_t rgb) const;
  const storage::bildschirm_para& bp_;
  bool black_white_;
  SymbolBook book_;
};

// The whole view of a mode (header and its sections) into a client area of w × h pixels.
void paint_table_view(QPainter& p, TablePainter& painter, const TableInput& in, int mode, int w,
                      int h, double dpi_y, double line_width);

}  // namespace views
