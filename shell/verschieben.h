// The shifting window "Verschieben um:": moves the first or second current chart of its chart
// window forward or backward by minutes, hours and days and recalculates after every press.
#pragma once

#include <QAbstractSpinBox>
#include <QPointer>
#include <QRect>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>

#include "document/workspace.h"

class QButtonGroup;
class QPushButton;
class QRadioButton;

namespace shell {

// What a chart window keeps of its shifting window between two openings.
struct verschieben_stand {
  std::int16_t minuten = 0;
  std::int16_t stunden = 0;
  std::int16_t tage = 0;
  std::optional<QRect> rechteck;  // none until a window was closed
};

struct VerschiebenRueckrufe {
  std::function<void(const QString&)> meldung;  // the range message
  // After a shift that recalculated a chart (the workspace has refreshed the views already;
  // this is for the chart window's selectors and titles). May be empty.
  std::function<void()> auffrischen;
  // Before each press: the owning chart window makes its pair the document's current pair
  // (another chart window may have become active meanwhile). May be empty.
  std::function<void()> vorher;
  // The window closes: the numbers and the rectangle for the next opening.
  std::function<void(const verschieben_stand&)> geschlossen;
  // The owning chart window's first and second chart, which the window labels. May be empty:
  // the document's current charts then.
  std::function<std::pair<chart::horoskop*, chart::horoskop*>()> paar;
};

// A number field with a range of its own for typing and a narrower one for its spin buttons.
class SchrittFeld : public QAbstractSpinBox {
  Q_OBJECT
 public:
  SchrittFeld(int feld_max, int spin_max, QWidget* parent = nullptr);
  int feld_max() const { return feld_max_; }
  void setzen(int wert);
  // The number typed; nothing when the field is empty or out of 0..feld_max.
  std::optional<int> wert() const;
  void stepBy(int steps) override;
  QValidator::State validate(QString& input, int& pos) const override;

 protected:
  StepEnabled stepEnabled() const override;

 private:
  int feld_max_;
  int spin_max_;
};

class verschieben : public QWidget {
  Q_OBJECT
 public:
  // "Horoskop verschieben": activates the open window, else opens a new one owned by `owner`
  // with the kept numbers and rectangle, and refreshes its chart choice.
  static verschieben* oeffnen(QPointer<verschieben>& offen, document::Workspace& ws, QWidget* owner,
                              const verschieben_stand& stand, VerschiebenRueckrufe rr);

  verschieben(document::Workspace& ws, QWidget* owner, const verschieben_stand& stand,
              VerschiebenRueckrufe rr);

  // Labels and enables "1. Horoskop" and "2. Horoskop" from the current charts.
  void auffrischen();
  // "Vorwärts" (+1) or "Rückwärts" (-1): each shift is one undo entry "Verschieben"; true
  // when a chart was recalculated.
  bool anwenden(int richtung);
  // The step of the fields in Julian centuries; nothing (after the range message) when a
  // field is out of range.
  std::optional<double> schritt_lesen();
  const verschieben_stand& stand() const { return stand_; }

 protected:
  void closeEvent(QCloseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  document::Workspace& ws_;
  VerschiebenRueckrufe rr_;
  verschieben_stand stand_;
  bool letztes_ergebnis_ = false;
  SchrittFeld* min_;
  SchrittFeld* std_;
  SchrittFeld* tage_;
  QButtonGroup* gruppe_;
  QRadioButton* erstes_;
  QRadioButton* zweites_;
};

}  // namespace shell
