// "Listen-Übersichten": the span, order and aspects of a period list and the button that
// chooses its kind; and printing a computed list.
#pragma once

#include <QDialog>
#include <QString>
#include <array>

#include "analysis/orbs.h"
#include "analysis/period_lists.h"
#include "shell/dialoge/gemeinsam.h"
#include "views/list_view.h"

class QCheckBox;
class QLineEdit;
class QPrinter;
class QRadioButton;
class QSpinBox;

namespace dialoge {

class zusatz_listen : public QDialog {
 public:
  // `start`: the settings the fields begin with (document::list_dialog_start).
  zusatz_listen(QWidget* parent, const QString& chart_name, const analysis::ListSettings& start,
                Meldung meldung = {});
  // The fields as settings; kind is that of the last list button pressed.
  analysis::ListSettings settings() const;
  // A list button: the kind, then accept unless no aspect is chosen.
  void choose(int kind);

 private:
  Meldung meldung_;
  int kind_;
  QSpinBox* monat_;
  QSpinBox* jahr_;
  QSpinBox* monate_;
  QSpinBox* prog_jahr_;
  QSpinBox* jahre_;
  std::array<QRadioButton*, 4> transit_{};
  std::array<QRadioButton*, 4> prog_{};
  std::array<QCheckBox*, analysis::kAspectCount> aspekte_{};
};

// The list onto `printer` (A4 pages, `lines` lines each); false when nothing was printed.
bool liste_drucken(QPrinter& printer, const views::ListContent& c, int lines = 60);
// The list as a PDF file; false with the reason in `fehler`.
bool liste_als_pdf(const views::ListContent& c, const QString& datei, QString& fehler);

}  // namespace dialoge
