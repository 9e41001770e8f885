// "Deutung des Geburtshoroskops": whom the interpretation is for, and where its document goes.
#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;

namespace dialoge {

class eing_geburtsdeutung : public QDialog {
  Q_OBJECT
 public:
  static constexpr const char* kHinweis =
      "Sie finden den Text im Ordner 'Dokumente' bzw. 'Eigene Dateien' unter dem Namen: "
      "GeburtsDeutung (Name).rtf";
  // `fuer`: the chart's label, a blank and the person's name.
  explicit eing_geburtsdeutung(const QString& fuer, QWidget* parent = nullptr);
  QString fuer() const;

 private:
  QLineEdit* fuer_;
};

}  // namespace dialoge
