/*
 * Dialogs for exchanging charts as AAF files. Export goes from aaf_exportieren to
 * aaf_datei_waehlen, which shows aaf_export_dlg with a path proposed by aaf_vorschlag. If the
 * chosen file already exists, aaf_export2 asks whether to overwrite or append. The resulting
 * aaf_ziel then drives storage::aaf_schreiben, aaf_kodieren and aaf_datei_schreiben. Import goes
 * through aaf_importieren: aaf_datei_lesen picks an existing file, its whole content is read into
 * memory and handed to aaf_import_dlg, which pulls persons one at a time from a storage::aaf_leser
 * and passes each accepted one to the caller's uebernehmen callback.
 */
#include "shell/dialoge/aaf_dialoge.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "storage/aaf.h"

namespace dialoge {

// ----- export

aaf_export_dlg::aaf_export_dlg(const std::filesystem::path& vorgabe, const QString& name,
                               QWidget* parent)
    : QDialog(parent) {
  setWindowTitle(QStringLiteral("Horoskop exportieren"));
  setObjectName(QStringLiteral("aaf_export"));
  ab_ = new QRadioButton(QStringLiteral("Aaf AB (nur Grunddaten)"));
  ab_->setObjectName(QStringLiteral("ab"));
  abc_ = new QRadioButton(QStringLiteral("Aaf ABC (auch Planetendaten)"));
  abc_->setObjectName(QStringLiteral("abc"));
  // AB is preselected, so ziel() reports mit_positionen false unless the user switches to ABC.
  ab_->setChecked(true);
  datei_ = new QLineEdit(to_qstring(vorgabe.string()));
  datei_->setObjectName(QStringLiteral("datei"));
  datei_->setMinimumWidth(320);
  auto* durchsuchen = named_button("Durchsuchen", "durchsuchen");
  connect(durchsuchen, &QPushButton::clicked, this, [this] {
    // Overwrite confirmation is switched off here because aaf_datei_waehlen asks about an existing
    // file afterwards with aaf_export2, which also offers appending.
    const QString f = QFileDialog::getSaveFileName(this, windowTitle(), datei_->text(), {}, nullptr,
                                                   QFileDialog::DontConfirmOverwrite);
    // An empty result means the file dialog was cancelled; the name already in the field stays.
    if (!f.isEmpty()) datei_->setText(f);
  });
  const auto [ok, abbrechen] = ok_cancel_buttons(this);

  auto* art = new QGroupBox;
  auto* al = new QVBoxLayout(art);
  al->addWidget(ab_);
  al->addWidget(abc_);
  auto* d = new QHBoxLayout;
  d->addWidget(new QLabel(QStringLiteral("Dateiname:")));
  d->addWidget(datei_, 1);
  d->addWidget(durchsuchen);
  auto* k = new QHBoxLayout;
  k->addStretch();
  k->addWidget(ok);
  k->addWidget(abbrechen);
  auto* horoskop = new QLabel(QStringLiteral("Horoskop: ") + name);
  horoskop->setObjectName(QStringLiteral("horoskop"));
  // Plain text keeps a chart name containing tag-like characters from being rendered as rich text.
  horoskop->setTextFormat(Qt::PlainText);
  auto* l = new QVBoxLayout(this);
  l->addWidget(horoskop);
  l->addWidget(art);
  l->addLayout(d);
  l->addLayout(k);
}

aaf_ziel aaf_export_dlg::ziel() const {
  aaf_ziel z;
  // Surrounding blanks are dropped; an all-blank field gives an empty path, which
  // aaf_datei_waehlen treats as a cancel.
  z.datei = to_std_string(datei_->text().trimmed());
  z.mit_positionen = abc_->isChecked();
  return z;
}

aaf_export2::aaf_export2(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("AAF_EXPORT2"));
  setObjectName(QStringLiteral("aaf_export2"));
  auto* text =
      new QLabel(QString::fromUtf8("Datei existiert! \nWählen Sie unter folgenden Möglichkeiten:"));
  auto* ueber = named_button("Überschreiben", "ueberschreiben");
  auto* an = named_button("Anfügen", "anfuegen");
  auto* ab = named_button("Abbrechen", "abbrechen");
  connect(ueber, &QPushButton::clicked, this, [this] {
    // antwort_ starts as abbrechen and only these two buttons change it before accepting, so an
    // accepted dialog reports either ueberschreiben or anfuegen.
    antwort_ = aaf_vorhanden::ueberschreiben;
    accept();
  });
  connect(an, &QPushButton::clicked, this, [this] {
    antwort_ = aaf_vorhanden::anfuegen;
    accept();
  });
  // Cancel rejects without touching antwort_; callers check the exec() result, not antwort(), for
  // this case.
  connect(ab, &QPushButton::clicked, this, &QDialog::reject);
  auto* k = new QHBoxLayout;
  k->addWidget(ueber);
  k->addWidget(an);
  k->addWidget(ab);
  auto* l = new QVBoxLayout(this);
  l->addWidget(text);
  l->addLayout(k);
}

std::filesystem::path aaf_vorschlag(const chart::horoskop& h, const std::filesystem::path& ordner) {
  QString name = to_qstring(h.daten.Name).trimmed();
  // Control characters below 0x20 and the characters in the list become '_'; for example "Anna/B:
  // 1" gives "Anna_B_ 1.aaf".
  for (QChar& c : name)
    if (c.unicode() < 0x20 || QStringLiteral("/\\:*?\"<>|").contains(c)) c = u'_';
  // An empty name or one starting with a dot gets "aaf_exp" in front, so "" becomes "aaf_exp.aaf"
  // and ".x" becomes "aaf_exp.x.aaf".
  if (name.isEmpty() || name.startsWith(u'.')) name.prepend(QStringLiteral("aaf_exp"));
  return ordner / to_std_string(name + QStringLiteral(".aaf"));
}

std::optional<aaf_ziel> aaf_datei_waehlen(QWidget* parent, const chart::horoskop& h,
                                          const std::filesystem::path& ordner) {
  // The label shows the trimmed but otherwise unchanged name, while the proposed path uses the
  // cleaned one.
  aaf_export_dlg dlg(aaf_vorschlag(h, ordner), to_qstring(h.daten.Name).trimmed(), parent);
  if (dlg.exec() != QDialog::Accepted) return std::nullopt;
  aaf_ziel z = dlg.ziel();
  // An empty file name counts as a cancel and nothing is written.
  if (z.datei.empty()) return std::nullopt;
  // Existence is checked only after the first dialog closes; cancelling the overwrite/append
  // question cancels the whole export.
  if (std::filesystem::exists(z.datei)) {
    aaf_export2 frage(parent);
    if (frage.exec() != QDialog::Accepted) return std::nullopt;
    // For a new file anfuegen keeps its default false.
    z.anfuegen = frage.antwort() == aaf_vorhanden::anfuegen;
  }
  return z;
}

bool aaf_exportieren(QWidget* parent, const chart::horoskop& h,
                     const std::filesystem::path& ordner) {
  const std::optional<aaf_ziel> z = aaf_datei_waehlen(parent, h, ordner);
  if (!z) return false;
  std::string fehler;
  // The chart is serialized with or without planet positions, encoded, and written in append or
  // overwrite mode; on failure fehler holds the storage layer's text.
  if (!storage::aaf_datei_schreiben(
          z->datei.string(), storage::aaf_kodieren(storage::aaf_schreiben(h, z->mit_positionen)),
          z->anfuegen, fehler)) {
    // A failed write is reported to the user and returns false, the same result the caller gets
    // for a cancel.
    melden({}, parent, "Der Export ist fehlgeschlagen: " + fehler);
    return false;
  }
  return true;
}

// ----- import

aaf_datei_lesen::aaf_datei_lesen(Meldung meldung, QWidget* parent)
    : QDialog(parent), meldung_(std::move(meldung)) {
  setWindowTitle(QStringLiteral("AAF Datei lesen"));
  setObjectName(QStringLiteral("aaf_datei_lesen"));
  pfad_ = new QLineEdit;
  pfad_->setObjectName(QStringLiteral("pfad"));
  pfad_->setMinimumWidth(360);
  auto* durchsuchen = named_button("Durchsuchen", "durchsuchen");
  connect(durchsuchen, &QPushButton::clicked, this, [this] {
    // The working directory stays as it was.
    const QString alt = QDir::currentPath();
    const QString f = QFileDialog::getOpenFileName(this, windowTitle(), pfad_->text());
    QDir::setCurrent(alt);
    if (!f.isEmpty()) pfad_->setText(f);
  });
  const auto [ok, abbrechen] = ok_cancel_buttons(this);
  auto* box = new QGroupBox(QStringLiteral("Voller Pfad- und Dateiname:"));
  auto* bl = new QHBoxLayout(box);
  bl->addWidget(pfad_, 1);
  bl->addWidget(durchsuchen);
  auto* k = new QHBoxLayout;
  k->addStretch();
  k->addWidget(ok);
  k->addWidget(abbrechen);
  auto* l = new QVBoxLayout(this);
  l->addWidget(box);
  l->addLayout(k);
}

QString aaf_datei_lesen::pfad() const {
  return pfad_->text().trimmed();
}

void aaf_datei_lesen::accept() {
  // Overriding accept keeps OK from closing the dialog while the trimmed path does not name an
  // existing regular file; a directory is refused as well.
  if (!QFileInfo(pfad()).isFile()) {
    melden(meldung_, this, "Die angegebene Datei existiert nicht.");
    return;
  }
  QDialog::accept();
}

aaf_import_dlg::aaf_import_dlg(std::string datei_bytes, std::uint8_t hausflg,
                               std::function<bool(chart::horoskop&)> uebernehmen, QWidget* parent)
    : QDialog(parent),
      leser_(std::make_unique<storage::aaf_leser>(datei_bytes)),
      hausflg_(hausflg),
      uebernehmen_(std::move(uebernehmen)) {
  setWindowTitle(QStringLiteral("Importiere Horoskope aus AAF Datei"));
  setObjectName(QStringLiteral("aaf_import"));
  name_ = new QLabel;
  name_->setObjectName(QStringLiteral("name"));
  name_->setMinimumWidth(260);
  name_->setStyleSheet(QStringLiteral("font-weight: bold"));
  auto* imp = named_button("Importieren", "importieren");
  auto* alle = named_button("Alle Importieren", "alle_importieren");
  auto* ueber = named_button("Übergehen", "uebergehen");
  auto* ab = named_button("Abbrechen", "abbrechen");
  connect(imp, &QPushButton::clicked, this, [this] { importieren(); });
  connect(alle, &QPushButton::clicked, this, [this] { alle_importieren(); });
  connect(ueber, &QPushButton::clicked, this, [this] { uebergehen(); });
  connect(ab, &QPushButton::clicked, this, &QDialog::reject);
  auto* zeile = new QHBoxLayout;
  zeile->addWidget(new QLabel(QStringLiteral("gefundenes Horoskop: ")));
  zeile->addWidget(name_, 1);
  auto* k = new QHBoxLayout;
  k->addWidget(imp);
  k->addWidget(alle);
  k->addWidget(ueber);
  k->addWidget(ab);
  auto* l = new QVBoxLayout(this);
  l->addLayout(zeile);
  l->addLayout(k);
  // The first person is read before the dialog is ever shown, so aaf_importieren can use
  // hat_person() to decide whether to show it at all.
  naechste();
}

void aaf_import_dlg::naechste() {
  person_ = leser_->aaf_lesen(hausflg_);
  if (!person_) {
    name_->clear();
    // At the end of the file a visible dialog closes itself; during construction it is not yet
    // visible, so it stays open and only hat_person() turns false.
    if (isVisible()) accept();
    return;
  }
  name_->setText(to_qstring(person_->daten.Name));
}

bool aaf_import_dlg::eine_uebernehmen() {
  if (!person_) return false;
  // With no callback every person is taken; a callback returning false leaves importiert_
  // unchanged.
  if (uebernehmen_ && !uebernehmen_(*person_)) return false;
  ++importiert_;
  return true;
}

void aaf_import_dlg::importieren() {
  // A refused person ends the whole import instead of moving on to the next one.
  if (!eine_uebernehmen()) {
    accept();
    return;
  }
  naechste();
}

void aaf_import_dlg::alle_importieren() {
  // The reader is called directly rather than through naechste, so the label is not updated and
  // accept is not triggered inside the loop; the loop stops at the end of the file or at the first
  // refusal.
  while (person_) {
    if (!eine_uebernehmen()) break;
    person_ = leser_->aaf_lesen(hausflg_);
  }
  // Clearing person_ makes hat_person() false once everything has been taken.
  person_.reset();
  accept();
}

void aaf_import_dlg::uebergehen() {
  // Skipping reads the next person without calling uebernehmen_; at the end of the file this
  // closes the dialog.
  naechste();
}

std::size_t aaf_importieren(QWidget* parent, std::uint8_t hausflg,
                            const std::function<bool(chart::horoskop&)>& uebernehmen,
                            Meldung meldung) {
  aaf_datei_lesen wahl(meldung, parent);
  if (wahl.exec() != QDialog::Accepted) return 0;
  QFile f(wahl.pfad());
  // A file that cannot be opened returns 0 without a message, the same as a cancel.
  if (!f.open(QIODevice::ReadOnly)) return 0;
  const QByteArray bytes = f.readAll();
  f.close();
  aaf_import_dlg dlg(std::string(bytes.constData(), static_cast<std::size_t>(bytes.size())),
                     hausflg, uebernehmen, parent);
  // A file without a readable person returns 0 and the import dialog is never shown.
  if (!dlg.hat_person()) return 0;
  dlg.exec();
  // The count is returned whether the dialog ended by finishing, cancelling or a refusal from the
  // callback.
  return dlg.importiert();
}

}  // namespace dialoge
