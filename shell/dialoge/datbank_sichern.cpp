/*
 * Backup dialog: shows the target directory and the database's size and last change, lets the user
 * browse for a directory and runs the backup. The target starts as the default under the working
 * directory (the current directory when none is given); a non-empty value stored in the profile
 * under kSchluessel replaces it. Sichern writes the typed target back to the profile before
 * copying. Directory choice and messages go through the context when it supplies them;
 * daten_sichern shows the dialog modally.
 */
#include "shell/dialoge/datbank_sichern.h"

#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QVBoxLayout>

#include "base/stored_path.h"
#include "storage/backup.h"

namespace dialoge {

namespace {

constexpr const char* kSchluessel = "Generell/DB-Sichern";

// Converts to std::string and back so that base::with_end_separator can be applied with '/' as the
// separator.
QString mit_trenner(const QString& t) {
  return QString::fromStdString(base::with_end_separator(t.toStdString(), '/'));
}

}  // namespace

datbank_sichern::datbank_sichern(SichernUmfeld umfeld, QWidget* parent)
    : QDialog(parent), umfeld_(std::move(umfeld)) {
  setWindowTitle(QStringLiteral("Daten und Einstellungen sichern"));
  setObjectName(QStringLiteral("datbank_sichern"));
  ziel_ = new QLineEdit;
  ziel_->setObjectName(QStringLiteral("ziel"));
  ziel_->setMinimumWidth(360);
  groesse_ = new QLineEdit;
  groesse_->setObjectName(QStringLiteral("groesse"));
  groesse_->setReadOnly(true);
  geaendert_ = new QLineEdit;
  geaendert_->setObjectName(QStringLiteral("geaendert"));
  geaendert_->setReadOnly(true);

  const std::filesystem::path arbeit = umfeld_.arbeitsverzeichnis.empty()
                                           ? std::filesystem::current_path()
                                           : umfeld_.arbeitsverzeichnis;
  QString ziel = to_qstring(storage::sicherung_standard_ziel(arbeit));
  // With no profile, or an empty stored value, the computed default stays.
  if (umfeld_.profil != nullptr) {
    const QString gespeichert = umfeld_.profil->value(QString::fromUtf8(kSchluessel)).toString();
    if (!gespeichert.isEmpty()) ziel = gespeichert;
  }
  ziel_->setText(ziel);
  const storage::datenbank_info info = storage::datenbank_information(umfeld_.datenbank_datei);
  groesse_->setText(to_qstring(info.groesse));
  geaendert_->setText(to_qstring(info.geaendert));

  auto* zbox = new QGroupBox(QStringLiteral("Sichern in Verzeichnis:"));
  auto* zl = new QHBoxLayout(zbox);
  zl->addWidget(ziel_);
  auto* ibox = new QGroupBox(QStringLiteral("Datenbank Information"));
  auto* il = new QFormLayout(ibox);
  il->addRow(QString::fromUtf8("aktuelle Größe:"), groesse_);
  il->addRow(QString::fromUtf8("zuletzt geändert:"), geaendert_);

  auto* such = new QPushButton(QStringLiteral("Durchsuchen"));
  such->setObjectName(QStringLiteral("durchsuchen"));
  auto* ab = new QPushButton(QStringLiteral("Abbrechen"));
  ab->setObjectName(QStringLiteral("abbrechen"));
  auto* sich = new QPushButton(QStringLiteral("Sichern"));
  sich->setObjectName(QStringLiteral("sichern"));
  sich->setDefault(true);
  connect(such, &QPushButton::clicked, this, [this] { durchsuchen(); });
  connect(ab, &QPushButton::clicked, this, &QDialog::reject);
  connect(sich, &QPushButton::clicked, this, [this] { sichern(); });
  auto* k = new QHBoxLayout;
  k->addWidget(such);
  k->addStretch();
  k->addWidget(ab);
  k->addWidget(sich);
  auto* l = new QVBoxLayout(this);
  l->addWidget(zbox);
  l->addWidget(ibox);
  l->addLayout(k);
}

void datbank_sichern::durchsuchen() {
  QString start = ziel_->text();
  // Repeats until the user cancels or picks a directory that exists. Each invalid choice shows the
  // message and reopens the chooser, starting at the path just rejected.
  for (;;) {
    std::optional<QString> d;
    if (umfeld_.verzeichnis_waehlen) {
      d = umfeld_.verzeichnis_waehlen(QStringLiteral("Verzeichnis zum Sichern"), start);
    } else {
      const QString w =
          QFileDialog::getExistingDirectory(this, QStringLiteral("Verzeichnis zum Sichern"), start);
      // QFileDialog returns an empty string on cancel, which leaves d unset and ends the loop.
      if (!w.isEmpty()) d = w;
    }
    if (!d) break;
    if (QDir(*d).exists()) {
      ziel_->setText(mit_trenner(*d));
      return;
    }
    melden(umfeld_.meldung, this, "Das gewählte Verzeichnis ist ungültig.");
    start = *d;
  }
  // Cancelled: the typed text is only trimmed and passed through mit_trenner, so the field is
  // normalised the same way as a chosen directory.
  ziel_->setText(mit_trenner(ziel_->text().trimmed()));
}

void datbank_sichern::sichern() {
  const QString ziel = ziel_->text().trimmed();
  // Stored before copying, so a refused or failed target is still remembered for the next opening.
  if (umfeld_.profil != nullptr) umfeld_.profil->setValue(QString::fromUtf8(kSchluessel), ziel);
  const storage::sicherung_ergebnis r =
      storage::daten_sichern(umfeld_.programm_verzeichnis, umfeld_.datenbank_datei,
                             to_std_string(mit_trenner(ziel)), umfeld_.log);
  if (r.kopiert == 0) {
    // Refused or nothing copied: the dialog stays open for another target.
    melden(umfeld_.meldung, this,
           r.fehler.empty() ? "Die Sicherung ist fehlgeschlagen." : r.fehler);
    return;
  }
  // Partial success: with kopiert > 0 and, say, fehlgeschlagen 2, the user sees "2 Datei(en) nicht
  // gesichert." followed by the error text, and the dialog still closes as accepted.
  if (r.fehlgeschlagen > 0)
    melden(umfeld_.meldung, this,
           "Die Sicherung ist unvollständig: " + std::to_string(r.fehlgeschlagen) +
               " Datei(en) nicht gesichert.\n\n" + r.fehler);
  accept();
}

// True only when sichern accepted, which requires at least one file copied.
bool daten_sichern(QWidget* parent, SichernUmfeld umfeld) {
  datbank_sichern dlg(std::move(umfeld), parent);
  return dlg.exec() == QDialog::Accepted;
}

}  // namespace dialoge
