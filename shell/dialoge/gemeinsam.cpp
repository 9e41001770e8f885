/*
 * Holds helpers the dialogs share. Messages go through a callback when one is set. Buttons and
 * spin boxes carry object names the tests look them up by. The file also provides the OK/Abbrechen
 * pair, the printer group box, and the A4 printer with its PDF file chooser and warning box.
 * printer_box keeps a reference to the printer and rereads its name after each accepted printer
 * choice.
 */
#include "shell/dialoge/gemeinsam.h"

#include <QDialog>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPageLayout>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSpinBox>
#include <algorithm>

namespace dialoge {

void melden(const Meldung& meldung, QWidget* parent, const std::string& text) {
  // With a callback set, no box is shown at all; the callback gets the plain text.
  if (meldung) {
    meldung(text);
    return;
  }
  QMessageBox::information(parent, QStringLiteral("Vireon"), to_qstring(text));
}

QPushButton* named_button(const char* text, const char* name) {
  auto* b = new QPushButton(QString::fromUtf8(text));
  b->setObjectName(QString::fromUtf8(name));
  return b;
}

QSpinBox* named_spin(const char* name, int lo, int hi, int value) {
  auto* s = new QSpinBox;
  s->setObjectName(QLatin1String(name));
  s->setRange(lo, hi);
  // The value is clamped into the range: named_spin("x", 1, 10, 15) starts at 10.
  s->setValue(std::clamp(value, lo, hi));
  // Without keyboard tracking, valueChanged fires only when typing is finished, not on each key.
  s->setKeyboardTracking(false);
  return s;
}

OkCancel ok_cancel_buttons(QDialog* dialog) {
  OkCancel b{named_button("OK", "ok"), named_button("Abbrechen", "abbrechen")};
  b.ok->setDefault(true);
  QObject::connect(b.ok, &QPushButton::clicked, dialog, &QDialog::accept);
  QObject::connect(b.cancel, &QPushButton::clicked, dialog, &QDialog::reject);
  return b;
}

namespace {

QString printer_name(const QPrinter& p) {
  // PDF output is named by its file when one is set. A native printer without a name shows "(kein
  // Drucker)".
  if (p.outputFormat() == QPrinter::PdfFormat)
    return p.outputFileName().isEmpty() ? QStringLiteral("PDF-Datei")
                                        : QStringLiteral("PDF-Datei: ") + p.outputFileName();
  return p.printerName().isEmpty() ? QStringLiteral("(kein Drucker)") : p.printerName();
}

}  // namespace

QGroupBox* printer_box(QWidget* parent, QPrinter& printer) {
  auto* box = new QGroupBox(QStringLiteral("Drucker"), parent);
  auto* layout = new QHBoxLayout(box);
  auto* name = new QLabel(box);
  name->setObjectName(QStringLiteral("drucker"));
  name->setFrameShape(QFrame::StyledPanel);
  name->setMinimumWidth(220);
  // A long printer or file name must not widen the dialog beyond the screen: the label
  // gives way and shows the whole name as its tool tip.
  name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  // show captures the label and a reference to printer, so the printer must outlive the box.
  const auto show = [name, &printer] {
    name->setText(printer_name(printer));
    name->setToolTip(name->text());
  };
  show();
  auto* choose = new QPushButton(QStringLiteral("Drucker Auswahl"), box);
  choose->setObjectName(QStringLiteral("drucker_auswahl"));
  // The style's size hint leaves the text touching the frame, and it is cut as soon as the
  // drawn text is a pixel wider than measured; a character of room on each side.
  choose->setMinimumWidth(choose->sizeHint().width() +
                          2 * choose->fontMetrics().averageCharWidth());
  // Not auto-default, so Return in the dialog still triggers the dialog's default button rather
  // than the printer choice.
  choose->setAutoDefault(false);
  QObject::connect(choose, &QPushButton::clicked, box, [box, &printer, show] {
    QPrintDialog d(&printer, box->window());
    d.setWindowTitle(QStringLiteral("Drucker Auswahl"));
    // The label is refreshed only on accept; a cancelled choice leaves it as it was.
    if (d.exec() == QDialog::Accepted) show();
  });
  layout->addWidget(name, 1);
  layout->addWidget(choose);
  return box;
}

std::unique_ptr<QPrinter> a4_printer(const QString& document) {
  auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
  // The explicit resolution replaces the high-resolution mode's own. Page size and orientation are
  // fixed so both print commands start from the same page.
  printer->setResolution(kPrintResolution);
  printer->setPageSize(QPageSize(QPageSize::A4));
  printer->setPageOrientation(QPageLayout::Portrait);
  printer->setDocName(document);
  printer->setCreator(QStringLiteral("Vireon Tarvic"));
  return printer;
}

QString ask_pdf_file(QWidget* parent) {
  // No start directory is given, and an empty result means the user cancelled.
  return QFileDialog::getSaveFileName(parent, QStringLiteral("Drucken in Datei"), QString(),
                                      QStringLiteral("PDF-Dateien (*.pdf)"));
}

void warn_print(QWidget* parent, const QString& text) {
  QMessageBox::warning(parent, QStringLiteral("Tarvic"), text);
}

}  // namespace dialoge
