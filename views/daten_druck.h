// Printing the data tables: the profile values of section "Drucken" and the print job. The
// dialog "Daten Druck" is in shell/dialoge/daten_druck.h.
#pragma once

#include <QPagedPaintDevice>
#include <QSettings>
#include <QString>
#include <vector>

#include "views/geometry/data_tables.h"

namespace storage {
struct bildschirm_para;
}

namespace views {

struct DatenDruckEinstellungen {
  double rand_oben = 1.0, rand_unten = 1.0, rand_links = 1.0, rand_rechts = 1.0;  // cm
  QString schrift = QStringLiteral("Arial");                                      // "Schrift"
  int zeilen = 60;             // "AnzZeilen", 50..80
  bool schwarz_weiss = false;  // "SchwarzWeiss", shared with the wheel print
  QString drucker;             // "Daten-Drucker"; empty: the default printer
  unsigned abschnitte = 0;     // section mask under the chart-type key
};

// The profile key of the section mask: A's type name, then B's when two charts are shown.
QString abschnitte_schluessel(const chart::horoskop& A, const chart::horoskop* B);
// Reads the values; margins that are no number (or outside 0..10 cm) keep 1.0.
void daten_profil_lesen(QSettings& profil, const QString& typ, DatenDruckEinstellungen& e);
void daten_profil_schreiben(QSettings& profil, const QString& typ,
                            const DatenDruckEinstellungen& e);
// First section of each page for the values.
std::vector<int> daten_seiten(const TableInput& in, const DatenDruckEinstellungen& e);
// Every page onto `device` (its page layout gets the margins); false when nothing could be
// printed.
bool daten_drucken_auf(QPagedPaintDevice& device, const TableInput& in,
                       const storage::bildschirm_para& bp, const DatenDruckEinstellungen& e);

}  // namespace views
