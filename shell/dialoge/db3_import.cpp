/*
 * Imports a version 3 database in three parts. db3_import asks for the base path of the data files
 * and checks it with storage::v3_dateien_vorhanden before it accepts. v3_import_ausfuehren opens
 * the .dat file and drives storage::v3_importieren with a progress callback, and the modeless
 * abbrechen window shows that progress. Between records the callback processes pending events, so
 * the window repaints and its button can clear the go-on flag, which the callback returns to stop
 * the import. v3_importieren chains the dialog and the import and reports skipped, unsaved or
 * failed records.
 */
#include "shell/dialoge/db3_import.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace dialoge {

db3_import::db3_import(Meldung meldung, QWidget* parent)
    : QDialog(parent), meldung_(std::move(meldung)) {
  setWindowTitle(QStringLiteral("Aus Datenbank Version 3 lesen"));
  setObjectName(QStringLiteral("db3_import"));
  auto* text = new QLabel(QString::fromUtf8(
      "Geben Sie hier an, in welchem Verzeichnis sich eine Vireon DOS-Version3 Datenbank "
      "befindet.\nWenn Sie importieren: Das Importieren dauert pro Horoskop ca. 1 - 2 "
      "Sekunden, bei 300 Horoskopen also 5 - 10 Minuten."));
  text->setWordWrap(true);
  pfad_ = new QLineEdit;
  pfad_->setObjectName(QStringLiteral("pfad"));
  pfad_->setMinimumWidth(380);
  // The first of these folders that exists gives the default path, with "\astrodat" appended as
  // the base name. If none exists, the field stays empty.
  for (const char* d : {"C:\\vireon", "D:\\vireon", "E:\\vireon"}) {
    if (QDir(QString::fromUtf8(d)).exists()) {
      pfad_->setText(QString::fromUtf8(d) + QStringLiteral("\\astrodat"));
      break;
    }
  }
  auto* durchsuchen = new QPushButton(QStringLiteral("Durchsuchen"));
  durchsuchen->setObjectName(QStringLiteral("durchsuchen"));
  connect(durchsuchen, &QPushButton::clicked, this, [this] {
    // The current directory is saved and restored around the file dialog, so browsing leaves the
    // program's working directory as it was.
    const QString alt = QDir::currentPath();
    // The dialog starts at the current base plus ".dat", or at "astrodat.dat" when the field is
    // empty.
    const QString start = pfad_->text().isEmpty() ? QStringLiteral("astrodat.dat")
                                                  : pfad_->text() + QStringLiteral(".dat");
    const QString f = QFileDialog::getOpenFileName(
        this, windowTitle(), start,
        QString::fromUtf8("Daten-Datei (*.dat);;Schlüssel-Datei (*.key)"));
    QDir::setCurrent(alt);
    // The last four characters are cut to get the base name: "C:\x\astrodat.dat" becomes
    // "C:\x\astrodat". Each filter's extension is four characters long.
    if (!f.isEmpty()) pfad_->setText(f.left(f.size() - 4));
  });
  auto* ok = new QPushButton(QStringLiteral("OK"));
  ok->setObjectName(QStringLiteral("ok"));
  ok->setDefault(true);
  auto* ab = new QPushButton(QStringLiteral("Abbrechen"));
  ab->setObjectName(QStringLiteral("abbrechen"));
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(ab, &QPushButton::clicked, this, &QDialog::reject);
  auto* box = new QGroupBox(QStringLiteral("Voller Pfad- und Dateiname:"));
  auto* bl = new QHBoxLayout(box);
  bl->addWidget(pfad_, 1);
  auto* k = new QHBoxLayout;
  k->addWidget(durchsuchen);
  k->addStretch();
  k->addWidget(ab);
  k->addWidget(ok);
  auto* l = new QVBoxLayout(this);
  l->addWidget(text);
  l->addWidget(box);
  l->addLayout(k);
}

// Leading and trailing blanks are dropped, both for the check in accept and for the caller.
QString db3_import::basis() const {
  return pfad_->text().trimmed();
}

void db3_import::accept() {
  // The dialog stays open with a message when the path is empty or the version 3 files are not
  // found there; only otherwise does the base class accept.
  if (basis().isEmpty() || !storage::v3_dateien_vorhanden(to_std_string(basis()))) {
    melden(meldung_, this,
           "Die angegebene Datei existiert nicht oder ist \n\nkeine Vireon Version3 Datenbank "
           "Datei.");
    return;
  }
  QDialog::accept();
}

abbrechen::abbrechen(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Operation Abbrechen"));
  setObjectName(QStringLiteral("abbrechen"));
  // Modeless, so the import can run on the caller's stack while the window stays shown. The button
  // only clears weiter_, and the import notices this at the next record.
  setModal(false);
  text_ = new QLabel;
  text_->setObjectName(QStringLiteral("text"));
  text_->setMinimumWidth(300);
  balken_ = new QProgressBar;
  balken_->setObjectName(QStringLiteral("balken"));
  balken_->setRange(0, 100);
  balken_->setValue(0);
  auto* knopf = new QPushButton(QStringLiteral("Abbrechen"));
  knopf->setObjectName(QStringLiteral("abbrechen_knopf"));
  connect(knopf, &QPushButton::clicked, this, [this] { weiter_ = false; });
  auto* k = new QHBoxLayout;
  k->addStretch();
  k->addWidget(knopf);
  k->addStretch();
  auto* l = new QVBoxLayout(this);
  l->addWidget(text_);
  l->addWidget(balken_);
  l->addLayout(k);
  // Sized before positioning, so rect() already has the final size.
  adjustSize();
  // Centred over the parent, else on the screen.
  const QRect bezug = parent != nullptr ? parent->window()->frameGeometry()
                                        : QGuiApplication::primaryScreen()->availableGeometry();
  // Puts the window's centre on the reference centre. For example, a 300x100 window over a frame
  // centred at (500,400) gets its top-left at about (350,350).
  move(bezug.center() - rect().center());
}

void abbrechen::zeigen(const QString& text, int prozent) {
  text_->setText(text);
  // Percentages outside 0 to 100 are clamped, e.g. 130 shows as 100.
  balken_->setValue(std::clamp(prozent, 0, 100));
}

bool abbrechen::weiter() {
  // Once the flag is cleared, the first call closes the visible window; later calls only return
  // false.
  if (!weiter_ && isVisible()) close();
  return weiter_;
}

std::optional<storage::v3_ergebnis> v3_import_ausfuehren(QWidget* parent, const std::string& basis,
                                                         storage::datenbank& db,
                                                         chart::CalcContext& ctx,
                                                         std::uint8_t hausflg) {
  storage::Datenbank3 quelle;
  // A file that cannot be opened returns nothing before any window appears.
  if (!quelle.oeffnen(basis + ".dat")) return std::nullopt;
  abbrechen fenster(parent);
  // Shown and given one event pass so the window is painted before the first record is read.
  fenster.show();
  QApplication::processEvents();
  const storage::v3_ergebnis r = storage::v3_importieren(
      quelle, db, ctx, hausflg, [&fenster](const std::string& name, int prozent) {
        fenster.zeigen(to_qstring(name), prozent);
        // The windows repaint and "Abbrechen" can be pressed between records.
        QApplication::processEvents(QEventLoop::AllEvents);
        return fenster.weiter();
      });
  // Closed whether the import ran to the end or was stopped; r holds what was stored in either
  // case.
  fenster.close();
  return r;
}

std::optional<storage::v3_ergebnis> v3_importieren(QWidget* parent, storage::datenbank& db,
                                                   chart::CalcContext& ctx, std::uint8_t hausflg,
                                                   Meldung meldung) {
  db3_import dlg(meldung, parent);
  // A cancelled path dialog returns nothing, and no import is started.
  if (dlg.exec() != QDialog::Accepted) return std::nullopt;
  auto r = v3_import_ausfuehren(parent, to_std_string(dlg.basis()), db, ctx, hausflg);
  // Skipped or lost records are never passed over in silence.
  if (r && (!r->fehler.empty() || r->uebersprungen > 0 || r->nicht_gespeichert > 0)) {
    // E.g. 10 saved, 2 skipped and 1 unsaved give "Import beendet: 10 gespeichert, 2 übersprungen,
    // 1 nicht gespeichert.", followed by the error text and one line per reason.
    std::string text = "Import beendet: " + std::to_string(r->gespeichert) + " gespeichert, " +
                       std::to_string(r->uebersprungen) + " übersprungen";
    if (r->nicht_gespeichert > 0)
      text += ", " + std::to_string(r->nicht_gespeichert) + " nicht gespeichert";
    text += ".";
    if (!r->fehler.empty()) text += "\n\n" + r->fehler;
    for (const std::string& g : r->gruende) text += "\n" + g;
    melden(meldung, parent, text);
  }
  // The result is returned even when no message was shown.
  return r;
}

}  // namespace dialoge
