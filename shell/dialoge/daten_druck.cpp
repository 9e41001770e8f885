/*
 * Builds the "Daten Druck" dialog and the data view's print and preview commands around it.
 * DataPrinter keeps one A4 printer and one settings record e_ for the run. print and preview first
 * load e_ from the profile under a key built from the chart types, then select the stored printer.
 * The dialog edits e_ by reference but writes it only on accept, and ask then saves it back to the
 * profile. While the dialog is open, its page count label is recomputed by laying out the pages
 * with the current control values after each change.
 */
#include "shell/dialoge/daten_druck.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFontComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinterInfo>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "shell/dialoge/gemeinsam.h"

namespace dialoge {
// The references e, printer and in are kept, so all three must outlive the dialog; e is written
// only in done.
DataPrintDialog::DataPrintDialog(views::DatenDruckEinstellungen& e, QPrinter& printer,
                                 const views::TableInput& in, QWidget* parent)
    : QDialog(parent), e_(e), printer_(printer), in_(in) {
  setObjectName(QStringLiteral("Daten_Druck_Dlg"));
  setWindowTitle(QStringLiteral("Daten Druck"));

  QGroupBox* drucker_box = printer_box(this, printer_);

  auto* rand_box = new QGroupBox(QStringLiteral("Ränder (cm)"), this);
  auto* rl = new QGridLayout(rand_box);
  // Four margin boxes in a 2x2 grid: for k = 3 ("Rechts"), row 3 / 2 = 1, label column (3 % 2) * 2
  // = 2 and spin box column 3. The array order must match the reads in current().
  const char* namen[4] = {"Oben", "Unten", "Links", "Rechts"};
  const double werte[4] = {e.rand_oben, e.rand_unten, e.rand_links, e.rand_rechts};
  for (int k = 0; k < 4; ++k) {
    auto* s = new QDoubleSpinBox(rand_box);
    // The object name is the lower-cased label, e.g. "oben".
    s->setObjectName(QLatin1String(namen[k]).toString().toLower());
    s->setRange(0.0, 10.0);
    s->setDecimals(1);
    s->setSingleStep(0.1);
    s->setValue(werte[k]);
    raender_[static_cast<std::size_t>(k)] = s;
    rl->addWidget(new QLabel(QLatin1String(namen[k]), rand_box), k / 2, (k % 2) * 2);
    rl->addWidget(s, k / 2, (k % 2) * 2 + 1);
  }

  auto* schrift_box = new QGroupBox(QStringLiteral("Schrift und Zeilen"), this);
  auto* sl = new QFormLayout(schrift_box);
  schrift_ = new QFontComboBox(schrift_box);
  schrift_->setObjectName(QStringLiteral("schriftart"));
  schrift_->setCurrentFont(QFont(e.schrift));
  sl->addRow(QStringLiteral("Schriftart"), schrift_);
  zeilen_ = new QSpinBox(schrift_box);
  zeilen_->setObjectName(QStringLiteral("zeilen"));
  zeilen_->setRange(50, 80);
  zeilen_->setValue(views::clamp_lines_per_page(e.zeilen));
  auto* zeilen_zeile = new QHBoxLayout;
  zeilen_zeile->addWidget(zeilen_);
  zeilen_zeile->addWidget(new QLabel(QStringLiteral("60 Zeilen empfohlen"), schrift_box), 1);
  sl->addRow(QStringLiteral("Anzahl Zeilen (50 - 80)"), zeilen_zeile);
  schwarz_weiss_ = new QCheckBox(QStringLiteral("Schwarz-Weiß Drucken (auch Grafik)"), schrift_box);
  schwarz_weiss_->setObjectName(QStringLiteral("schwarz_weiss"));
  schwarz_weiss_->setChecked(e.schwarz_weiss);
  sl->addRow(schwarz_weiss_);

  auto* inhalt = new QGroupBox(QStringLiteral("Drucken"), this);
  auto* il = new QGridLayout(inhalt);
  // One check box per section, where bit s of e.abschnitte says whether section s is printed.
  // Boxes fill the grid column by column, four per column, so section 5 lands in row 1, column 1.
  for (int s = 0; s < views::kTableSectionCount; ++s) {
    const QString label = QString::fromUtf8(
        views::table_section_labels[static_cast<std::size_t>(s)].data(),
        static_cast<qsizetype>(views::table_section_labels[static_cast<std::size_t>(s)].size()));
    auto* box = new QCheckBox(label, inhalt);
    box->setObjectName(QStringLiteral("abschnitt%1").arg(s));
    box->setChecked((e.abschnitte >> s) & 1u);
    // The sections of the second chart need one.
    if (!in.two() && label.contains(QLatin1Char('2'))) {
      // A section whose label contains '2' is taken to belong to the second chart. Without a
      // second chart it is both disabled and unchecked, so current() never sets its bit.
      box->setEnabled(false);
      box->setChecked(false);
    }
    abschnitte_[static_cast<std::size_t>(s)] = box;
    il->addWidget(box, s % 4, s / 4);
    // The toggled connection is made after the initial setChecked calls, so those calls trigger no
    // recount.
    connect(box, &QCheckBox::toggled, this, &DataPrintDialog::recount);
  }
  // recount checks seiten_ for null because the check boxes are connected before this label
  // exists.
  seiten_ = new QLabel(inhalt);
  seiten_->setObjectName(QStringLiteral("seiten"));
  il->addWidget(seiten_, 4, 0, 1, 2);
  connect(zeilen_, &QSpinBox::valueChanged, this, &DataPrintDialog::recount);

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
  l->addWidget(rand_box);
  l->addWidget(schrift_box);
  l->addWidget(inhalt);
  l->addStretch(1);
  l->addWidget(knoepfe);
  // The label is filled once here, since no change signal has fired yet.
  recount();
}

// Starts from a copy of e_, so fields without a control (such as drucker) keep their stored
// values; the section mask is rebuilt from scratch.
views::DatenDruckEinstellungen DataPrintDialog::current() const {
  views::DatenDruckEinstellungen v = e_;
  v.rand_oben = raender_[0]->value();
  v.rand_unten = raender_[1]->value();
  v.rand_links = raender_[2]->value();
  v.rand_rechts = raender_[3]->value();
  v.schrift = schrift_->currentFont().family();
  v.zeilen = zeilen_->value();
  v.schwarz_weiss = schwarz_weiss_->isChecked();
  v.abschnitte = 0;
  for (int s = 0; s < views::kTableSectionCount; ++s) {
    // E.g. boxes 0 and 2 checked give the mask 0b101 = 5.
    if (abschnitte_[static_cast<std::size_t>(s)]->isChecked()) v.abschnitte |= 1u << s;
  }
  return v;
}

// Lays out the pages from the control values rather than e_, so the count reflects edits not yet
// accepted; each call reruns daten_seiten.
int DataPrintDialog::pages() const {
  return static_cast<int>(views::daten_seiten(in_, current()).size());
}

void DataPrintDialog::recount() {
  if (seiten_ != nullptr) seiten_->setText(QStringLiteral("Ausdruck auf %1 Seite(n)").arg(pages()));
}

void DataPrintDialog::done(int r) {
  if (r == QDialog::Accepted) {
    // Only an accept writes the controls into the caller's settings; a rejected dialog leaves e_
    // untouched.
    e_ = current();
    // The printer name is stored only for native output, so choosing PDF never overwrites the
    // remembered printer.
    if (printer_.outputFormat() == QPrinter::NativeFormat) e_.drucker = printer_.printerName();
  }
  QDialog::done(r);
}

DataPrinter::DataPrinter(QSettings& profil)
    : profil_(profil), printer_(a4_printer(QStringLiteral("Horoskop-Daten"))) {
  // The file chooser and the failure message default to the shared dialogs; both are public
  // members so tests can replace them.
  pdf_file = ask_pdf_file;
  message = warn_print;
}

void DataPrinter::choose_printer() {
  // Output already switched to PDF is left alone.
  if (printer_->outputFormat() == QPrinter::PdfFormat) return;
  // The stored printer is selected only if the system still knows it. With no printer installed at
  // all, output falls back to PDF.
  if (!e_.drucker.isEmpty() && !QPrinterInfo::printerInfo(e_.drucker).isNull())
    printer_->setPrinterName(e_.drucker);
  if (QPrinterInfo::availablePrinters().isEmpty()) printer_->setOutputFormat(QPrinter::PdfFormat);
}

bool DataPrinter::ask(QWidget* parent, const views::TableInput& in, const QString& typ) {
  DataPrintDialog dlg(e_, *printer_, in, parent);
  // The dialog runs through run_dialog on e_; only an accept reaches the profile write below.
  if (run_dialog(dlg) != QDialog::Accepted) return false;  // "Schließen"
  views::daten_profil_schreiben(profil_, typ, e_);
  return true;
}

bool DataPrinter::print(QWidget* parent, const views::TableInput& in,
                        const storage::bildschirm_para& bp) {
  // Without a first chart there is nothing to print.
  if (in.A == nullptr) return false;
  // The profile key depends on the chart types, with the second chart counted only when in.two()
  // holds, so settings are kept per combination.
  const QString typ = views::abschnitte_schluessel(*in.A, in.two() ? in.B : nullptr);
  views::daten_profil_lesen(profil_, typ, e_);
  choose_printer();
  if (!ask(parent, in, typ)) return false;
  if (views::daten_seiten(in, e_).empty()) return false;  // no section chosen
  // PDF output needs a file. A file already set in the printer choice is reused; otherwise
  // pdf_file asks. A cancelled or missing chooser ends the print without a message.
  if (printer_->outputFormat() == QPrinter::PdfFormat && printer_->outputFileName().isEmpty()) {
    const QString datei = pdf_file ? pdf_file(parent) : QString();
    if (datei.isEmpty()) return false;
    printer_->setOutputFileName(datei);
  }
  // Reset to kPrintResolution before rendering, because the pen widths of the print are in these
  // dots.
  printer_->setResolution(kPrintResolution);
  if (!views::daten_drucken_auf(*printer_, in, bp, e_)) {
    if (message)
      message(parent, QStringLiteral("Der Druck konnte nicht ausgeführt werden.\n\nBitte prüfen "
                                     "Sie den Drucker."));
    return false;
  }
  return true;
}

void DataPrinter::preview(QWidget* parent, const views::TableInput& in,
                          const storage::bildschirm_para& bp) {
  if (in.A == nullptr) return;
  const QString typ = views::abschnitte_schluessel(*in.A, in.two() ? in.B : nullptr);
  views::daten_profil_lesen(profil_, typ, e_);
  choose_printer();
  // The dialog appears only when the stored mask selects no section, and closing it then cancels
  // the preview. Otherwise the stored settings are used directly, and nothing is written back to
  // the profile.
  if (e_.abschnitte == 0 && !ask(parent, in, typ)) return;
  QPrintPreviewDialog d(printer_.get(), parent);
  d.setWindowTitle(QStringLiteral("Seitenansicht"));
  // The lambda captures in, bp and e_ by reference, all of which live until run_dialog returns;
  // the preview calls it whenever it needs the pages drawn.
  QObject::connect(&d, &QPrintPreviewDialog::paintRequested, &d,
                   [&](QPrinter* pr) { views::daten_drucken_auf(*pr, in, bp, e_); });
  run_dialog(d);
}

}  // namespace dialoge
