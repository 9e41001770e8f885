/*
 * Keeps the data-table print settings in the "Drucken" group of a QSettings profile and prints the
 * tables page by page. daten_profil_lesen and daten_profil_schreiben use the same keys, and the
 * section selection is stored under a key that abschnitte_schluessel builds from the chart types,
 * so each chart type or pair of types remembers its own sections. daten_drucken_auf gets the pages
 * from daten_seiten, computes the tables once, and lays out and paints each page's sections in
 * turn.
 */
#include "views/daten_druck.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

#include "settings/bildschirm_para.h"
#include "views/table_painter.h"

namespace views {
namespace {

QString schluessel(const QString& name) {
  return QStringLiteral("Drucken/") + name;
}

double rand_lesen(QSettings& profil, const char* name) {
  bool ok = false;
  const double v = profil.value(schluessel(QLatin1String(name)), QStringLiteral("1.0"))
                       .toString()
                       .trimmed()
                       .toDouble(&ok);
  // Missing, unparsable, non-finite or out-of-range values (outside 0..10) fall back to 1.0, so a
  // bad profile entry never gives a negative or huge margin.
  return ok && std::isfinite(v) && v >= 0.0 && v <= 10.0 ? v : 1.0;
}

}  // namespace

QString abschnitte_schluessel(const chart::horoskop& A, const chart::horoskop* B) {
  auto name = [](const chart::horoskop& h) {
    // A calc_typ outside the name table is read as type 0.
    const int t = h.calc_typ >= 0 && h.calc_typ < chart::kChartTypeCount ? h.calc_typ : 0;
    return QString::fromUtf8(
        chart::chart_type_names[static_cast<std::size_t>(t)].data(),
        static_cast<qsizetype>(chart::chart_type_names[static_cast<std::size_t>(t)].size()));
  };
  QString key = name(A);
  // A second chart adds its type name only when it is a different object, so A paired with itself
  // keys like A alone.
  if (B != nullptr && B != &A) key += name(*B);
  return key;
}

void daten_profil_lesen(QSettings& profil, const QString& typ, DatenDruckEinstellungen& e) {
  e.rand_oben = rand_lesen(profil, "Rand-Oben");
  e.rand_unten = rand_lesen(profil, "Rand-Unten");
  e.rand_links = rand_lesen(profil, "Rand-Links");
  e.rand_rechts = rand_lesen(profil, "Rand-Rechts");
  e.schrift =
      profil.value(schluessel(QStringLiteral("Schrift")), QStringLiteral("Arial")).toString();
  e.zeilen =
      clamp_lines_per_page(profil.value(schluessel(QStringLiteral("AnzZeilen")), 60).toInt());
  e.schwarz_weiss = profil.value(schluessel(QStringLiteral("SchwarzWeiss")), 0).toInt() != 0;
  e.drucker = profil.value(schluessel(QStringLiteral("Daten-Drucker")), QString()).toString();
  // Bits outside kAllTableSections are dropped; without an entry no section is selected.
  e.abschnitte = profil.value(schluessel(typ), 0).toUInt() & kAllTableSections;
}

void daten_profil_schreiben(QSettings& profil, const QString& typ,
                            const DatenDruckEinstellungen& e) {
  profil.setValue(schluessel(QStringLiteral("Rand-Oben")), QString::asprintf("%f", e.rand_oben));
  profil.setValue(schluessel(QStringLiteral("Rand-Unten")), QString::asprintf("%f", e.rand_unten));
  profil.setValue(schluessel(QStringLiteral("Rand-Links")), QString::asprintf("%f", e.rand_links));
  profil.setValue(schluessel(QStringLiteral("Rand-Rechts")),
                  QString::asprintf("%f", e.rand_rechts));
  profil.setValue(schluessel(QStringLiteral("Schrift")), e.schrift);
  profil.setValue(schluessel(QStringLiteral("AnzZeilen")), e.zeilen);
  profil.setValue(schluessel(QStringLiteral("SchwarzWeiss")), e.schwarz_weiss ? 1 : 0);
  profil.setValue(schluessel(QStringLiteral("Daten-Drucker")), e.drucker);
  profil.setValue(schluessel(typ), e.abschnitte);
}

std::vector<int> daten_seiten(const TableInput& in, const DatenDruckEinstellungen& e) {
  // Without a chart or parameters there are no pages, and daten_drucken_auf prints nothing.
  if (in.A == nullptr || in.params == nullptr) return {};
  return paginate(e.abschnitte, e.zeilen, *in.A, in.two(), static_cast<int>(in.selected.size()),
                  *in.params);
}

bool daten_drucken_auf(QPagedPaintDevice& device, const TableInput& in,
                       const storage::bildschirm_para& bp, const DatenDruckEinstellungen& e) {
  const std::vector<int> seiten = daten_seiten(in, e);
  if (seiten.empty()) return false;
  // The stored margins are multiplied by 10 into millimetres (1.5 gives 15 mm) and set before
  // QPainter::begin, so the painter starts on a page that already has them.
  device.setPageMargins(
      QMarginsF(e.rand_links * 10, e.rand_oben * 10, e.rand_rechts * 10, e.rand_unten * 10),
      QPageLayout::Millimeter);
  QPainter p;
  if (!p.begin(&device)) return false;
  const double w = device.width(), h = device.height();
  // A page area of zero size ends printing with false.
  if (w <= 0 || h <= 0) return false;
  const TableMetrics m = print_metrics(w, h, e.zeilen, static_cast<int>(in.selected.size()));
  const TableData data = compute_tables(in, e.abschnitte);
  const TableFonts fonts = print_table_fonts(m, e.schrift);
  TablePainter painter(bp, e.schwarz_weiss);
  // The printer line width from the screen parameters, at least 1.
  const double linie = std::max(1, static_cast<int>(bp.linie_drucker));
  for (std::size_t k = 0; k < seiten.size(); ++k) {
    // Each page after the first needs newPage first; a failure there stops printing with false.
    if (k > 0 && !device.newPage()) return false;
    painter.paint(p, layout_tables(in, data, m, page_sections(seiten, k, e.abschnitte)), fonts,
                  linie);
  }
  // The result of end() is the result of the whole print.
  return p.end();
}

}  // namespace views
