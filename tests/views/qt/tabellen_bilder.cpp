// Pictures of the data tables for the documentation: every mode for one chart and for two,
// and a printed section mask as a PDF and as PNGs of its pages.
// tarvic-tabellen-bilder DIRECTORY
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <cstdio>
#include <string>
#include <vector>

#include "analysis/orbs.h"
#include "chart/example_chart.h"
#include "settings/shipped_settings.h"
#include "views/table_painter.h"

// Needs one argument, the output directory. Returns 2 without it, 1 if any picture or the PDF
// fails to be written, and 0 otherwise.
int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  if (argc < 2) {
    std::fputs("Aufruf: tarvic-tabellen-bilder VERZEICHNIS\n", stderr);
    return 2;
  }
  // The directory is not created here. If it is missing, every save fails and the exit code
  // becomes 1.
  const QDir out(QString::fromLocal8Bit(argv[1]));
  chart::horoskop A = chart::example_chart();
  // B gets a transit type and its own title data, so the two-chart pictures show a second chart
  // that differs from A.
  chart::horoskop B = chart::example_chart_turned(47.0);
  B.calc_typ = chart::typ::Transit;
  B.Bezeichnung = "Transit ";
  B.daten.Name = "";
  B.daten.Datum = "01.01.2024 ";
  // The default switches decide the selected bodies. Their count is later passed to paginate and
  // to print_metrics.
  const std::vector<int> selected = chart::selected_bodies(chart::BodySwitches{});
  const storage::bildschirm_para bp = storage::shipped_display();
  const analysis::orb_tables_t orbs = storage::shipped_orb_tables();
  analysis::AnalysisParams params;
  params.extended_elements = true;
  views::TableInput in;
  in.A = &A;
  in.selected = selected;
  in.params = &params;
  in.orbs = &orbs;
  views::TablePainter painter(bp, false);
  bool ok = true;
  // The first pass points B at A itself, which gives the one-chart pictures. The second pass uses
  // the transit. With modes 1 to 5 this makes ten PNGs.
  for (int two = 0; two < 2; ++two) {
    in.B = two ? &B : &A;
    for (int mode = 1; mode <= 5; ++mode) {
      QImage img(1400, 1000, QImage::Format_ARGB32_Premultiplied);
      img.fill(Qt::white);
      {
        // The painter lives in its own block, so it finishes painting before the image is saved.
        QPainter p(&img);
        views::paint_table_view(p, painter, in, mode, img.width(), img.height(), 96, 1);
      }
      const std::string name = "tabellen-" + std::string(two ? "zwei" : "eins") + "-modus" +
                               std::to_string(mode) + ".png";
      // The save comes first in the expression, so every file is still attempted after an earlier
      // failure.
      ok = img.save(out.filePath(QString::fromStdString(name))) && ok;
    }
  }

  // The print of every section of one chart at 60 lines: two pages.
  in.B = &A;
  const unsigned mask = views::kAllTableSections;
  const int lines = 60;
  const std::vector<int> pages =
      views::paginate(mask, lines, A, false, static_cast<int>(selected.size()), params);
  const views::TableData data = views::compute_tables(in, mask);
  views::TablePainter printer(bp, false);
  {
    // The block closes the painter and the writer before the PNG pages are drawn. At 300 dpi with
    // 10 mm margins, pdf.width() and height() give the paintable A4 area in device pixels.
    QPdfWriter pdf(out.filePath(QStringLiteral("tabellen-druck.pdf")));
    pdf.setResolution(300);
    pdf.setPageSize(QPageSize(QPageSize::A4));
    pdf.setPageMargins(QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
    pdf.setCreator(QStringLiteral("Vireon Tarvic"));
    QPainter p(&pdf);
    const views::TableMetrics m = views::print_metrics(pdf.width(), pdf.height(), lines,
                                                       static_cast<int>(in.selected.size()));
    for (std::size_t k = 0; k < pages.size(); ++k) {
      // A new page is started only between pages, so the document has no blank first or last page.
      if (k > 0) pdf.newPage();
      printer.paint(p, views::layout_tables(in, data, m, views::page_sections(pages, k, mask)),
                    views::print_table_fonts(m, QStringLiteral("Arial")), bp.linie_drucker);
    }
    // A failed end of painting counts as a failure, just like a failed image save.
    ok = p.end() && ok;
  }
  // The same pages at 150 dpi.
  const double margin = 10.0 / 25.4 * 150.0;
  for (std::size_t k = 0; k < pages.size(); ++k) {
    // 1240 × 1754 is A4 (210 × 297 mm) at 150 dpi.
    QImage img(1240, 1754, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::white);
    {
      QPainter p(&img);
      p.setPen(QColor(200, 200, 200));
      p.drawRect(QRectF(0, 0, img.width() - 1, img.height() - 1));
      // After the shift the tables start inside the margin. The metrics get the remaining area,
      // about 1121.9 × 1635.9.
      p.translate(margin, margin);
      const views::TableMetrics m =
          views::print_metrics(img.width() - 2 * margin, img.height() - 2 * margin, lines,
                               static_cast<int>(in.selected.size()));
      // A line width of 1 replaces the printer line width from the display settings.
      printer.paint(p, views::layout_tables(in, data, m, views::page_sections(pages, k, mask)),
                    views::print_table_fonts(m, QStringLiteral("Arial")), 1);
    }
    const std::string name = "tabellen-druck-seite" + std::to_string(k + 1) + ".png";
    ok = img.save(out.filePath(QString::fromStdString(name))) && ok;
  }
  std::printf("%zu Druckseiten\n", pages.size());
  return ok ? 0 : 1;
}
