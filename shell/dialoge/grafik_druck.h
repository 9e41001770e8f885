// The print dialogs of the chart wheel: "Grafik-Druck", the print preview and the page set-up.
#pragma once

#include <QDialog>
#include <QPrinter>
#include <QSettings>
#include <QString>
#include <functional>
#include <memory>

#include "views/grafik_druck.h"

class QCheckBox;
class QFontComboBox;
class QLabel;
class QRadioButton;
class QSpinBox;

namespace views {
class CTarvicView;
}

namespace dialoge {

// The dialog "Grafik-Druck": "Drucken" accepts (the controls are in `e`), "Schließen" rejects.
class WheelPrintDialog : public QDialog {
  Q_OBJECT
 public:
  WheelPrintDialog(views::DruckEinstellungen& e, QPrinter& printer, QWidget* parent = nullptr);
  void done(int r) override;

 private:
  void elemente_schalten();

  views::DruckEinstellungen& e_;
  QPrinter& printer_;
  QFontComboBox* schrift_ = nullptr;
  QSpinBox* groesse_ = nullptr;
  QCheckBox* aspekte_ = nullptr;
  QCheckBox* elemente_ = nullptr;
  QRadioButton* auszaehlung_ = nullptr;
  QRadioButton* auflistung_ = nullptr;
  QCheckBox* schwarz_weiss_ = nullptr;
  QCheckBox* name_ = nullptr;
};

// The wheel's print commands, one object for the run (it keeps the printer and the switches).
class WheelPrinter {
 public:
  explicit WheelPrinter(QSettings& profil);

  // "Drucken": profile, dialog "Grafik-Druck", then the print. False when closed with
  // "Schließen" or when printing failed (a message names the failure).
  bool print(QWidget* parent, const views::WheelScene& scene);
  bool print(QWidget* parent, const views::CTarvicView& view);
  // "Seitenansicht": the print preview of the page with the profile's values.
  void preview(QWidget* parent, const views::WheelScene& scene);
  void preview(QWidget* parent, const views::CTarvicView& view);
  // "Druckereinrichtung": paper size, orientation and margins of the printer.
  bool page_setup(QWidget* parent);

  QPrinter& printer() { return *printer_; }
  views::DruckEinstellungen& settings() { return e_; }

  // Runs a dialog modally (tests answer it instead); returns its result code.
  std::function<int(QDialog&)> run_dialog = [](QDialog& d) { return d.exec(); };
  // The PDF file to write when no printer is installed; empty: no print.
  std::function<QString(QWidget*)> pdf_file;
  std::function<void(QWidget*, const QString&)> message;

  static const char* const kPrintError;

 private:
  void choose_printer();

  QSettings& profil_;
  std::unique_ptr<QPrinter> printer_;
  views::DruckEinstellungen e_;
};

}  // namespace dialoge
