// "Konstellation suchen": the search dialog, the progress window that cancels the search when
// it is closed, the result dialog and the command's course on the document's current pair (the
// first chart is the target, the second the moving chart; both may be the same chart).
#pragma once

#include <QDialog>
#include <QString>
#include <functional>
#include <vector>

#include "chart/horoskop.h"
#include "tools/konstellation.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

namespace document {
class Workspace;
}

namespace shell {

class Suchen1Dlg : public QDialog {
  Q_OBJECT
 public:
  // `selected`: the body indices of the list positions the parameters use.
  Suchen1Dlg(const chart::horoskop& moving, const chart::horoskop& target,
             const std::vector<int>& selected, const tools::SearchParameters& start,
             QWidget* parent = nullptr);
  // The parameters as the dialog shows them, the check boxes stored into the current set.
  tools::SearchParameters parameters();

 private:
  void sign_chosen(int index);
  void house_chosen(int index);
  void target_chosen(int index);
  void partner_chosen(int index);
  void set_chosen(int index);
  void store_boxes();
  void load_boxes();
  void update_state();

  tools::SearchParameters p_;
  QComboBox* moving_ = nullptr;
  QComboBox* sign_ = nullptr;
  QComboBox* house_ = nullptr;
  QComboBox* set_ = nullptr;
  QComboBox* target_ = nullptr;
  QComboBox* partner_ = nullptr;
  QButtonGroup* direction_ = nullptr;
  std::vector<QCheckBox*> boxes_;
  QLabel* set_label_ = nullptr;
  QPushButton* start_ = nullptr;
  bool loading_ = false;
};

// The window "Konstellation suchen": shows the iteration counter; closing it (or its button)
// cancels the running search.
class SuchFortschritt : public QDialog {
  Q_OBJECT
 public:
  explicit SuchFortschritt(QWidget* parent = nullptr);
  // The core's progress callback: shows the counter, keeps the interface alive; false once
  // the window was closed.
  bool schritt(int iteration);
  bool abgebrochen() const { return abgebrochen_; }

 protected:
  void closeEvent(QCloseEvent* e) override;
  void reject() override;

 private:
  QLabel* zaehler_ = nullptr;
  bool abgebrochen_ = false;
};

// "Suchen Ergebnis": the result and the four ways on.
class such_ergebnis : public QDialog {
  Q_OBJECT
 public:
  enum Wahl { Verwerfen = 0, NeuesHoroskop = 2, Ueberschreiben = 3, NeueSuche = 4 };
  such_ergebnis(const tools::SearchResultText& text, QWidget* parent = nullptr);
};

// The command's course. Hooks run the modal dialogs; tests answer them.
struct KonstellationsSuche {
  std::function<int(Suchen1Dlg&)> dialog_ausfuehren = [](Suchen1Dlg& d) { return d.exec(); };
  std::function<int(such_ergebnis&)> ergebnis_ausfuehren = [](such_ergebnis& d) {
    return d.exec();
  };
  // Called with the open progress window before the search starts (tests close it).
  std::function<void(SuchFortschritt&)> fortschritt_offen;
  // The views after the found moment was applied, before the result dialog.
  std::function<void()> auffrischen;
  int max_iterations = 3000;

  // Runs the command on the document's current pair; true when the document changed.
  bool ausfuehren(document::Workspace& ws, QWidget* parent);
};

}  // namespace shell
