// "Datenbank Vers.3 importieren": the path dialog "Aus Datenbank Version 3 lesen", the
// progress window `abbrechen` and the import, which keeps the windows responsive between
// records and stops on "Abbrechen", keeping what was stored.
#pragma once

#include <QDialog>
#include <optional>
#include <string>

#include "shell/dialoge/gemeinsam.h"
#include "storage/import_v3.h"

class QLabel;
class QLineEdit;
class QProgressBar;

namespace chart {
struct CalcContext;
}
namespace storage {
class datenbank;
}

namespace dialoge {

class db3_import : public QDialog {
  Q_OBJECT
 public:
  db3_import(Meldung meldung, QWidget* parent = nullptr);
  // The base name of the two files, without extension.
  QString basis() const;
  void accept() override;

 private:
  Meldung meldung_;
  QLineEdit* pfad_;
};

// "Operation Abbrechen": modeless, centred; "Abbrechen" clears the go-on flag.
class abbrechen : public QDialog {
  Q_OBJECT
 public:
  explicit abbrechen(QWidget* parent = nullptr);
  void zeigen(const QString& text, int prozent);
  // The go-on flag; once it is cleared the window closes.
  bool weiter();
  QProgressBar* balken() const { return balken_; }

 private:
  bool weiter_ = true;
  QLabel* text_;
  QProgressBar* balken_;
};

// The import of `basis` + ".dat" with the progress window; nothing when the file cannot be
// opened (no message).
std::optional<storage::v3_ergebnis> v3_import_ausfuehren(QWidget* parent, const std::string& basis,
                                                         storage::datenbank& db,
                                                         chart::CalcContext& ctx,
                                                         std::uint8_t hausflg);

// The command "Datenbank Vers.3 &importieren": path dialog, then the import.
std::optional<storage::v3_ergebnis> v3_importieren(QWidget* parent, storage::datenbank& db,
                                                   chart::CalcContext& ctx, std::uint8_t hausflg,
                                                   Meldung meldung);

}  // namespace dialoge
