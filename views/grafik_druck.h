// Printing the chart wheel: the dialog "Grafik-Druck", the print preview, the page set-up and
// the page itself (wheel, title, print block, frames and footer).
#pragma once

#include <QDialog>
#include <QPrinter>
#include <QRectF>
#include <QSettings>
#include <QString>
#include <functional>
#include <memory>

#include "views/geometry/layout.h"
#include "views/wheel_painter.h"

class QCheckBox;
class QFontComboBox;
class QLabel;
class QRadioButton;
class QSpinBox;

namespace views {

class CTarvicView;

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

// The dialog "Grafik-Druck": "Drucken" accepts (the controls are in `e`), "Schließen" rejects.
class Grafik_Druck_Dlg : public QDialog {
  Q_OBJECT
 public:
  Grafik_Druck_Dlg(DruckEinstellungen& e, QPrinter& printer, QWidget* parent = nullptr);
  void done(int r) override;

 private:
  void drucker_zeigen();
  void elemente_schalten();

  DruckEinstellungen& e_;
  QPrinter& printer_;
  QLabel* drucker_ = nullptr;
  QFontComboBox* schrift_ = nullptr;
  QSpinBox* groesse_ = nullptr;
  QCheckBox* aspekte_ = nullptr;
  QCheckBox* elemente_ = nullptr;
  QRadioButton* auszaehlung_ = nullptr;
  QRadioButton* auflistung_ = nullptr;
  QCheckBox* schwarz_weiss_ = nullptr;
  QCheckBox* name_ = nullptr;
};

// The wheel's print commands, one object for the run (it keeps the printer and the switches).
class GrafikDrucker {
 public:
  explicit GrafikDrucker(QSettings& profil);

  // "Drucken": profile, dialog "Grafik-Druck", then the print. False when closed with
  // "Schließen" or when printing failed (a message names the failure).
  bool drucken(QWidget* parent, const WheelScene& scene);
  bool drucken(QWidget* parent, const CTarvicView& view);
  // "Seitenansicht": the print preview of the page with the profile's values.
  void seitenansicht(QWidget* parent, const WheelScene& scene);
  void seitenansicht(QWidget* parent, const CTarvicView& view);
  // "Druckereinrichtung": paper size, orientation and margins of the printer.
  bool druckereinrichtung(QWidget* parent);

  QPrinter& printer() { return *printer_; }
  DruckEinstellungen& einstellungen() { return e_; }

  // Runs a dialog modally (tests answer it instead); returns its result code.
  std::function<int(QDialog&)> ausfuehren = [](QDialog& d) { return d.exec(); };
  // The PDF file to write when no printer is installed; empty: no print.
  std::function<QString(QWidget*)> pdf_datei;
  std::function<void(QWidget*, const QString&)> meldung;

  static const char* const kDruckFehler;

 private:
  void drucker_waehlen();

  QSettings& profil_;
  std::unique_ptr<QPrinter> printer_;
  DruckEinstellungen e_;
};

}  // namespace views
