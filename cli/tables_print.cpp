/*
 * Renders the data tables as PDF pages or a PNG picture in memory, for the tables command when it
 * writes .pdf or .png. print_tables starts an offscreen Qt application, paginates the sections
 * again from the same inputs, and then draws one of three outputs: every print page into an A4
 * PDF, the on-screen view for a display mode, or one print page as an A4 image. paint_page does
 * the shared work of laying out and painting one page's sections. The result goes into the
 * caller's byte string, or a German message goes into error.
 */
#include "cli/tables_print.h"

#include <QBuffer>
#include <QByteArray>
#include <QGuiApplication>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "cli/installation.h"
#include "views/table_painter.h"

namespace cli {
namespace {

// A4 with the default margins of 1 cm ("Rand-Oben" ... "Rand-Rechts").
constexpr double kMarginMm = 10.0;

// Lays out only the given section bits with the print metrics, then paints them in Arial print
// fonts. The line width comes from the printer setting and is raised to at least 1.
void paint_page(QPainter& p, views::TablePainter& painter, const views::TableInput& in,
                const views::TableData& data, const views::TableMetrics& m, unsigned sections) {
  const views::TablePage page = views::layout_tables(in, data, m, sections);
  const storage::bildschirm_para& bp = display_settings();
  painter.paint(p, page, views::print_table_fonts(m, QStringLiteral("Arial")),
                std::max(1, static_cast<int>(bp.linie_drucker)));
}

}  // namespace

bool print_tables(const views::TableInput& in, const views::TableData& data,
                  const TablesPicture& what, std::string& bytes, std::string& error) {
  // The painting below needs a QGuiApplication. Picking the offscreen platform when none is set
  // lets it start without a display; a platform already chosen in the environment is kept.
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  int qargc = 1;
  char name[] = "tarvic-cli";
  char* qargv[] = {name, nullptr};
  QGuiApplication app(qargc, qargv);
  const storage::bildschirm_para& bp = display_settings();
  views::TablePainter painter(bp, what.black_white);
  const int N = static_cast<int>(in.selected.size());
  const std::vector<int> pages =
      views::paginate(what.mask, what.lines, *in.A, in.two(), N, *in.params);
  QByteArray out;
  QBuffer buffer(&out);
  buffer.open(QIODevice::WriteOnly);
  bool ok = true;
  if (what.pdf) {
    // A PDF without pages would be empty, so it is refused with a message instead.
    if (pages.empty()) {
      error = "keine Abschnitte zu drucken";
      return false;
    }
    QPdfWriter pdf(&buffer);
    pdf.setResolution(300);
    pdf.setPageSize(QPageSize(QPageSize::A4));
    pdf.setPageMargins(QMarginsF(kMarginMm, kMarginMm, kMarginMm, kMarginMm),
                       QPageLayout::Millimeter);
    pdf.setTitle(QStringLiteral("Datentabellen"));
    pdf.setCreator(QStringLiteral("Vireon Tarvic"));
    QPainter p(&pdf);
    const views::TableMetrics m = views::print_metrics(pdf.width(), pdf.height(), what.lines, N);
    for (std::size_t k = 0; k < pages.size(); ++k) {
      // Every page after the first needs newPage first; the painter stays open across all pages
      // and its end() result decides ok.
      if (k > 0) pdf.newPage();
      paint_page(p, painter, in, data, m, views::page_sections(pages, k, what.mask));
    }
    ok = p.end();
  } else if (what.mode > 0) {
    QImage img(what.width, what.height, QImage::Format_ARGB32_Premultiplied);
    if (img.isNull()) {
      error = "für das Bild fehlt der Arbeitsspeicher";
      return false;
    }
    img.fill(Qt::white);
    {
      QPainter p(&img);
      views::paint_table_view(p, painter, in, what.mode, what.width, what.height, 96,
                              std::max(1, static_cast<int>(bp.linie_bildschirm)));
    }
    ok = img.save(&buffer, "PNG");
  } else {
    // what.page is 1-based, and only pages 1 through pages.size() exist.
    if (what.page < 1 || static_cast<std::size_t>(what.page) > pages.size()) {
      error = "Seite " + std::to_string(what.page) + " gibt es nicht, der Ausdruck hat " +
              std::to_string(pages.size()) + " Seite(n)";
      return false;
    }
    // A4 at 150 dpi.
    const int w = 1240, h = 1754;
    // A 10 mm margin at 150 dpi is 10 / 25.4 × 150 ≈ 59.06 pixels on each side.
    const double margin = kMarginMm / 25.4 * 150.0;
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::white);
    {
      QPainter p(&img);
      p.translate(margin, margin);
      const views::TableMetrics m =
          views::print_metrics(w - 2 * margin, h - 2 * margin, what.lines, N);
      paint_page(p, painter, in, data, m,
                 views::page_sections(pages, static_cast<std::size_t>(what.page - 1), what.mask));
    }
    ok = img.save(&buffer, "PNG");
  }
  buffer.close();
  // Both a failed end()/save and an empty buffer count as failure.
  if (!ok || out.isEmpty()) {
    error = "die Ausgabe ließ sich nicht erzeugen";
    return false;
  }
  bytes.assign(out.constData(), static_cast<std::size_t>(out.size()));
  return true;
}

}  // namespace cli
