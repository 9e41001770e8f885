// Printing the chart wheel: the print switches of the profile and the page itself (wheel,
// title, print block, frames and footer). The dialogs are in shell/dialoge/grafik_druck.h.
#pragma once

#include <QPrinter>
#include <QRectF>
#include <QSettings>
#include <QString>

#include "views/geometry/layout.h"
#include "views/wheel_painter.h"

namespace views {

// The print switches kept for the run and the profile values of section "Drucken".
struct DruckEinstellungen {
  PrintSwitches schalter;                     // "Aspekte drucken" and the element code
  bool schwarz_weiss = false;                 // "SchwarzWeiss", shared with the data print
  int bild_groesse = 95;                      // "BildGrosse", percent of the page
  bool name_copyright = true;                 // "NameCopyright"
  QString schrift = QStringLiteral("Arial");  // "Grafik-Schrift"
  QString drucker;                            // "Grafik-Drucker"; empty: the default printer
};

// Reads the profile values; a stored "Grafik-Elemente" of 0 keeps the current switches.
void druck_profil_lesen(QSettings& profil, DruckEinstellungen& e);
// Stores them, "Grafik-Elemente" as aspects × 16 + elements × 4 + 1 + listing.
void druck_profil_schreiben(QSettings& profil, const DruckEinstellungen& e);

// The drawing area: the page shrunk on each side by (100 - BildGrosse) / 200 of its size.
QRectF druck_bereich(const QRectF& page, int bild_groesse);

// Draws one page of the scene onto a paper device (the page is the device's printable area
// in device units); false when there was nothing to draw.
bool seite_zeichnen(QPainter& p, const QRectF& page, double dpi_x, double dpi_y, WheelScene scene,
                    const DruckEinstellungen& e);
// The whole print job on `printer`; false when the printer could not be started or nothing
// was drawn.
bool drucken_auf(QPrinter& printer, const WheelScene& scene, const DruckEinstellungen& e);

}  // namespace views
