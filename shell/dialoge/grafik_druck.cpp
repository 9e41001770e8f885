/*
 * Provides the "Grafik-Druck" dialog and the wheel print commands. WheelPrinter keeps one A4
 * printer and a settings record e_. print loads e_ from the profile, selects the stored printer
 * and runs the dialog, which fills e_ only on accept. It then saves the settings, asks for a PDF
 * file when needed and reports a failed render through message. preview draws from the stored
 * settings without a dialog, and page_setup edits the layout of the same printer.
 */
#include "shell/dialoge/grafik_druck.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFontComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "shell/dialoge/gemeinsam.h"
#include "views/tarvic_view.h"

namespace dialoge {

using views::druck_profil_lesen;
using views::druck_profil_schreiben;
using views::DruckEinstellungen;
using views::drucken_auf;
using views::WheelScene;

// ----- "Grafik-Druck"

WheelPrintDialog::WheelPrintDialog(DruckEinstellungen& e, QPrinter& printer, QWidget* parent)
    : QDialog(parent), e_(e), printer_(printer) {
  // The references e and printer are kept, so both must outlive the dialog.
  setObjectName(QStringLiteral("Grafik_Druck_Dlg"));
  setWindowTitle(QStringLiteral("Grafik-Druck"));

  QGroupBox* drucker_box = printer_box(this, printer_);

  auto* bild_box = new QGroupBox(QStringLiteral("Grafik"), this);
  auto* bl = new QGridLayout(bild_box);
  schrift_ = new QFontComboBox(bild_box);
  schrift_->setObjectName(QStringLiteral("schriftart"));
  schrift_->setCurrentFont(QFont(e_.schrift));
  groesse_ = new QSpinBox(bild_box);
  groesse_->setObjectName(QStringLiteral("groesse"));
  groesse_->setRange(50, 100);
  groesse_->setSuffix(QStringLiteral(" %"));
  // The stored size is clamped to 50 to 100 percent before it is set.
  groesse_->setValue(std::clamp(e_.bild_groesse, 50, 100));
  bl->addWidget(new QLabel(QStringLiteral("Schriftart"), bild_box), 0, 0);
  bl->addWidget(schrift_, 0, 1, 1, 2);
  bl->addWidget(new QLabel(QStringLiteral("Größe"), bild_box), 1, 0);
  bl->addWidget(groesse_, 1, 1);
  bl->addWidget(new QLabel(QStringLiteral("95% empfohlen"), bild_box), 1, 2);

  auto* inhalt = new QGroupBox(QStringLiteral("Inhalt"), this);
  auto* il = new QVBoxLayout(inhalt);
  aspekte_ = new QCheckBox(QStringLiteral("Aspekte drucken"), inhalt);
  aspekte_->setObjectName(QStringLiteral("aspekte_drucken"));
  aspekte_->setChecked(e_.schalter.aspects);
  elemente_ = new QCheckBox(QStringLiteral("Elemente drucken"), inhalt);
  elemente_->setObjectName(QStringLiteral("elemente_drucken"));
  elemente_->setChecked(e_.schalter.elements_on());
  auszaehlung_ = new QRadioButton(QStringLiteral("Elemente Auszählung (MEA)"), inhalt);
  auszaehlung_->setObjectName(QStringLiteral("auszaehlung"));
  auflistung_ = new QRadioButton(QStringLiteral("Elemente Auflistung"), inhalt);
  auflistung_->setObjectName(QStringLiteral("auflistung"));
  (e_.schalter.listing() ? auflistung_ : auszaehlung_)->setChecked(true);
  // The two element radio buttons depend on the check box; the direct call after connect sets
  // their initial enabled state.
  connect(elemente_, &QCheckBox::toggled, this, [this] { elemente_schalten(); });
  elemente_schalten();
  schwarz_weiss_ = new QCheckBox(QStringLiteral("Schwarz-Weiß Drucken (auch Daten)"), inhalt);
  schwarz_weiss_->setObjectName(QStringLiteral("schwarz_weiss"));
  schwarz_weiss_->setChecked(e_.schwarz_weiss);
  name_ = new QCheckBox(QStringLiteral("Ihr Name und Copyright"), inhalt);
  name_->setObjectName(QStringLiteral("name_copyright"));
  name_->setChecked(e_.name_copyright);
  il->addWidget(aspekte_);
  il->addWidget(elemente_);
  auto* radio = new QVBoxLayout;
  // The radio buttons are indented under "Elemente drucken" to show they belong to it.
  radio->setContentsMargins(24, 0, 0, 0);
  radio->addWidget(auszaehlung_);
  radio->addWidget(auflistung_);
  il->addLayout(radio);
  il->addWidget(schwarz_weiss_);
  il->addWidget(name_);

  auto* knoepfe = new QDialogButtonBox(this);
  auto* drucken = knoepfe->addButton(QStringLiteral("Drucken"), QDialogButtonBox::AcceptRole);
  drucken->setObjectName(QStringLiteral("drucken"));
  drucken->setDefault(true);
  auto* schliessen = knoepfe->addButton(QStringLiteral("Schließen"), QDialogButtonBox::RejectRole);
  schliessen->setObjectName(QStringLiteral("schliessen"));
  connect(drucken, &QPushButton::clicked, this, &QDialog::accept);
  connect(schliessen, &QPushButton::clicked, this, &QDialog::reject);

  auto* l = new QVBoxLayout(this);
  l->addWidget(drucker_box);
  l->addWidget(bild_box);
  l->addWidget(inhalt);
  l->addStretch(1);
  l->addWidget(knoepfe);
}

void WheelPrintDialog::elemente_schalten() {
  auszaehlung_->setEnabled(elemente_->isChecked());
  auflistung_->setEnabled(elemente_->isChecked());
}

void WheelPrintDialog::done(int r) {
  // Only an accept writes the controls into the caller's settings.
  if (r == QDialog::Accepted) {
    e_.schrift = schrift_->currentFont().family();
    e_.bild_groesse = groesse_->value();
    e_.schalter.aspects = aspekte_->isChecked();
    // Encodes the element choice: without elements 1 or 2, with elements 5 (count) or 6 (listing).
    // E.g. elements on with "Elemente Auflistung" gives 5 + 1 = 6. A disabled radio button still
    // counts.
    e_.schalter.element_code =
        (elemente_->isChecked() ? 5 : 1) + (auflistung_->isChecked() ? 1 : 0);
    e_.schwarz_weiss = schwarz_weiss_->isChecked();
    e_.name_copyright = name_->isChecked();
    // The printer name is stored only for native output, so a PDF choice never overwrites the
    // remembered printer.
    if (printer_.outputFormat() == QPrinter::NativeFormat) e_.drucker = printer_.printerName();
  }
  QDialog::done(r);
}

// ----- the commands

const char* const WheelPrinter::kPrintError =
    "Der Druck konnte nicht ausgeführt werden.\n\nBitte prüfen Sie den Drucker.";

WheelPrinter::WheelPrinter(QSettings& profil)
    : profil_(profil), printer_(a4_printer(QStringLiteral("Horoskop"))) {
  pdf_file = ask_pdf_file;
  message = warn_print;
}

void WheelPrinter::choose_printer() {
  // Output already switched to PDF is left alone.
  if (printer_->outputFormat() == QPrinter::PdfFormat) return;  // chosen as a file
  // The stored printer is selected only if the system still knows it. With no printer installed at
  // all, output falls back to PDF.
  if (!e_.drucker.isEmpty()) {
    const QPrinterInfo info = QPrinterInfo::printerInfo(e_.drucker);
    if (!info.isNull()) printer_->setPrinterName(e_.drucker);
  }
  if (QPrinterInfo::availablePrinters().isEmpty()) printer_->setOutputFormat(QPrinter::PdfFormat);
}

// Unlike the data print, the dialog always appears here, and the settings are not keyed by chart
// type.
bool WheelPrinter::print(QWidget* parent, const WheelScene& scene) {
  druck_profil_lesen(profil_, e_);
  choose_printer();
  WheelPrintDialog dlg(e_, *printer_, parent);
  if (run_dialog(dlg) != QDialog::Accepted) return false;  // "Schließen"
  druck_profil_schreiben(profil_, e_);
  // PDF output needs a file. A file already set in the printer choice is reused; otherwise
  // pdf_file asks, and a cancel or missing chooser ends without a message.
  if (printer_->outputFormat() == QPrinter::PdfFormat && printer_->outputFileName().isEmpty()) {
    const QString datei = pdf_file ? pdf_file(parent) : QString();
    if (datei.isEmpty()) return false;
    printer_->setOutputFileName(datei);
  }
  // Reset to kPrintResolution before rendering, because the pen widths of the print are in these
  // dots.
  printer_->setResolution(kPrintResolution);
  if (!drucken_auf(*printer_, scene, e_)) {
    if (message) message(parent, QString::fromUtf8(kPrintError));
    return false;
  }
  return true;
}

// Draws the view's scene through the scene overload.
bool WheelPrinter::print(QWidget* parent, const views::CTarvicView& view) {
  return print(parent, view.scene());
}

// No dialog runs here: the preview uses the settings as read from the profile, and nothing is
// written back.
void WheelPrinter::preview(QWidget* parent, const WheelScene& scene) {
  druck_profil_lesen(profil_, e_);
  choose_printer();
  QPrintPreviewDialog d(printer_.get(), parent);
  d.setWindowTitle(QStringLiteral("Seitenansicht"));
  // The lambda captures scene and e_ by reference; both live until run_dialog returns.
  QObject::connect(&d, &QPrintPreviewDialog::paintRequested, &d,
                   [&](QPrinter* pr) { drucken_auf(*pr, scene, e_); });
  run_dialog(d);
}

void WheelPrinter::preview(QWidget* parent, const views::CTarvicView& view) {
  preview(parent, view.scene());
}

// Edits the page layout of the printer that later prints and previews of this object use; returns
// true only on accept.
bool WheelPrinter::page_setup(QWidget* parent) {
  QPageSetupDialog d(printer_.get(), parent);
  d.setWindowTitle(QStringLiteral("Druckereinrichtung"));
  return run_dialog(d) == QDialog::Accepted;
}

}  // namespace dialoge
