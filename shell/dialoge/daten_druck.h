// The print of the data tables: the dialog "Daten Druck", the print and the print preview.
#pragma once

#include <QDialog>
#include <QPrinter>
#include <QSettings>
#include <array>
#include <functional>
#include <memory>

#include "views/daten_druck.h"

class QCheckBox;
class QDoubleSpinBox;
class QFontComboBox;
class QLabel;
class QSpinBox;

namespace dialoge {

// "Daten Druck": "Drucken" accepts with the controls in `e`, "Schließen" rejects. The page
// count is recomputed after every change.
class DataPrintDialog : public QDialog {
 public:
  DataPrintDialog(views::DatenDruckEinstellungen& e, QPrinter& printer, const views::TableInput& in,
                  QWidget* parent = nullptr);
  void done(int r) override;
  // The values of the controls.
  views::DatenDruckEinstellungen current() const;
  int pages() const;

 private:
  void recount();
  views::DatenDruckEinstellungen& e_;
  QPrinter& printer_;
  const views::TableInput& in_;
  std::array<QDoubleSpinBox*, 4> raender_{};
  QFontComboBox* schrift_ = nullptr;
  QSpinBox* zeilen_ = nullptr;
  QCheckBox* schwarz_weiss_ = nullptr;
  std::array<QCheckBox*, views::kTableSectionCount> abschnitte_{};
  QLabel* seiten_ = nullptr;
};

// The data view's print commands, one object for the run.
class DataPrinter {
 public:
  explicit DataPrinter(QSettings& profil);
  // "Drucken": profile, dialog "Daten Druck", then the print. False when closed with
  // "Schließen" or when printing failed (a message names the failure).
  bool print(QWidget* parent, const views::TableInput& in, const storage::bildschirm_para& bp);
  // "Seitenansicht": the dialog first when no section mask is stored for the chart types.
  void preview(QWidget* parent, const views::TableInput& in, const storage::bildschirm_para& bp);
  QPrinter& printer() { return *printer_; }
  std::function<int(QDialog&)> run_dialog = [](QDialog& d) { return d.exec(); };
  std::function<QString(QWidget*)> pdf_file;
  std::function<void(QWidget*, const QString&)> message;

 private:
  bool ask(QWidget* parent, const views::TableInput& in, const QString& typ);
  void choose_printer();
  QSettings& profil_;
  std::unique_ptr<QPrinter> printer_;
  views::DatenDruckEinstellungen e_;
};

}  // namespace dialoge
