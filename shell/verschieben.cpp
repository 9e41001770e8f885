/*
 * The tool window "Verschieben um:", which shifts the first or second workspace chart forward or
 * backward by minutes, hours and days. SchrittFeld is a spin box over plain text: its arrows stop
 * at spin_max, but digits may be typed up to the larger field_max. The window is read only when a
 * button is pressed or the window closes. verschieben::oeffnen keeps a single window through a
 * QPointer. Each press reads the fields into stand_, turns them into a step, pushes an undo entry,
 * calls Workspace::shift and refreshes through the callbacks. On close, stand_ and the geometry go
 * to `geschlossen`, so the next opening can start from them.
 */
#include "shell/verschieben.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>

#include "shell/tool_window.h"
#include "views/qt_text.h"

namespace shell {

using views::to_qstring;
using views::to_std_string;
namespace {

// Also the validator's limit on characters; the values end up in the std::int16_t fields of
// stand_.
constexpr int kZiffern = 5;  // a 16-bit number

QString bereich_meldung(int max) {
  return QStringLiteral("Bitte geben Sie eine ganze Zahl zwischen 0 und %1 ein.").arg(max);
}

// Bezeichnung and Name are joined with no separator.
QString knopf_text(const chart::horoskop* h, const QString& ohne) {
  if (h == nullptr) return ohne;
  return to_qstring(h->Bezeichnung + h->daten.Name);
}

// Clears a button of an exclusive group (Qt keeps one checked otherwise).
void loeschen(QButtonGroup* g, QRadioButton* b) {
  // Exclusivity is switched off just for the uncheck, then restored.
  g->setExclusive(false);
  b->setChecked(false);
  g->setExclusive(true);
}

}  // namespace

// ----- SchrittFeld

SchrittFeld::SchrittFeld(int feld_max, int spin_max, QWidget* parent)
    : QAbstractSpinBox(parent), feld_max_(feld_max), spin_max_(spin_max) {
  setAlignment(Qt::AlignRight);
  setAccelerated(true);
  // Text that fails validation is reverted to the previous value when editing ends.
  setCorrectionMode(QAbstractSpinBox::CorrectToPreviousValue);
  setKeyboardTracking(false);
  setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 36);
  setzen(0);
}

void SchrittFeld::setzen(int wert) {
  // The text is set directly rather than as a value; update repaints the arrows, whose state
  // stepEnabled derives from the text.
  lineEdit()->setText(QString::number(wert));
  update();
}

// Accepts 0 to feld_max_; empty or non-numeric text gives nullopt. For the minute field, 60 is
// accepted and 61 is not.
std::optional<int> SchrittFeld::wert() const {
  bool ok = false;
  const int v = text().trimmed().toInt(&ok);
  if (!ok || v < 0 || v > feld_max_) return std::nullopt;
  return v;
}

// Arrows clamp to 0..spin_max_, so they never reach the field maximum: minutes stop at 59 even
// though 60 may be typed. Unreadable text counts as 0.
void SchrittFeld::stepBy(int steps) {
  bool ok = false;
  int v = text().trimmed().toInt(&ok);
  if (!ok) v = 0;
  setzen(std::clamp(v + steps, 0, spin_max_));
  lineEdit()->selectAll();
}

QValidator::State SchrittFeld::validate(QString& input, int&) const {
  // Digits only; the range is checked when the window reads the field, as the user expects
  // a message naming the limits rather than a key that does nothing.
  if (input.size() > kZiffern) return QValidator::Invalid;
  for (const QChar c : input)
    if (!c.isDigit()) return QValidator::Invalid;
  return QValidator::Acceptable;
}

// Unreadable text allows only up. A value of 0 allows only up; a value at spin_max_ allows only
// down.
QAbstractSpinBox::StepEnabled SchrittFeld::stepEnabled() const {
  bool ok = false;
  const int v = text().trimmed().toInt(&ok);
  if (!ok) return StepUpEnabled;
  StepEnabled e = StepNone;
  if (v < spin_max_) e |= StepUpEnabled;
  if (v > 0) e |= StepDownEnabled;
  return e;
}

// ----- verschieben

verschieben* verschieben::oeffnen(QPointer<verschieben>& offen, document::Workspace& ws,
                                  QWidget* owner, const verschieben_stand& stand,
                                  VerschiebenRueckrufe rr) {
  // An already open window is reused, and `stand` and `rr` are then ignored.
  if (offen) {
    bring_to_front(offen);
    return offen;
  }
  auto* v = new verschieben(ws, owner, stand, std::move(rr));
  offen = v;
  v->show();
  // The stored rectangle from the last close is applied once the window is shown.
  if (stand.rechteck) v->setGeometry(*stand.rechteck);
  v->auffrischen();
  return v;
}

verschieben::verschieben(document::Workspace& ws, QWidget* owner, const verschieben_stand& stand,
                         VerschiebenRueckrufe rr)
    : QWidget(owner, Qt::Tool), ws_(ws), rr_(std::move(rr)), stand_(stand) {
  setObjectName(QStringLiteral("verschieben"));
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QStringLiteral("Verschieben um:"));

  // Typed maximum against arrow maximum: minutes 60 and 59, hours 24 and 23, days 31 for both.
  min_ = new SchrittFeld(60, 59, this);
  std_ = new SchrittFeld(24, 23, this);
  tage_ = new SchrittFeld(31, 31, this);
  min_->setObjectName(QStringLiteral("min"));
  std_->setObjectName(QStringLiteral("std"));
  tage_->setObjectName(QStringLiteral("tage"));
  min_->setzen(stand.minuten);
  std_->setzen(stand.stunden);
  tage_->setzen(stand.tage);

  auto* felder = new QGridLayout;
  felder->setHorizontalSpacing(12);
  const std::pair<const char*, SchrittFeld*> spalten[] = {
      {"&Min", min_}, {"&Std", std_}, {"&Tage", tage_}};
  int spalte = 0;
  // Each label carries an & shortcut, and its buddy field takes the focus when that shortcut is
  // used.
  for (const auto& [text, feld] : spalten) {
    auto* l = new QLabel(QString::fromUtf8(text), this);
    l->setBuddy(feld);
    felder->addWidget(l, 0, spalte);
    felder->addWidget(feld, 1, spalte);
    ++spalte;
  }

  erstes_ = new QRadioButton(QStringLiteral("1. Horoskop"), this);
  zweites_ = new QRadioButton(QStringLiteral("2. Horoskop"), this);
  erstes_->setObjectName(QStringLiteral("erstes"));
  zweites_->setObjectName(QStringLiteral("zweites"));
  gruppe_ = new QButtonGroup(this);
  gruppe_->addButton(erstes_, 0);
  gruppe_->addButton(zweites_, 1);

  auto* vor = new QPushButton(QStringLiteral("&Vorwärts"), this);
  auto* zurueck = new QPushButton(QStringLiteral("&Rückwärts"), this);
  vor->setObjectName(QStringLiteral("vorwaerts"));
  zurueck->setObjectName(QStringLiteral("rueckwaerts"));
  vor->setAutoDefault(false);
  zurueck->setAutoDefault(false);
  connect(vor, &QPushButton::clicked, this, [this] { anwenden(1); });
  connect(zurueck, &QPushButton::clicked, this, [this] { anwenden(-1); });

  auto* knoepfe = new QHBoxLayout;
  knoepfe->addWidget(zurueck);
  knoepfe->addWidget(vor);

  auto* haupt = new QVBoxLayout(this);
  haupt->addLayout(felder);
  haupt->addSpacing(6);
  haupt->addWidget(erstes_);
  haupt->addWidget(zweites_);
  haupt->addSpacing(6);
  haupt->addLayout(knoepfe);
  haupt->setSizeConstraint(QLayout::SetFixedSize);
  min_->setFocus();
}

void verschieben::auffrischen() {
  // The pair comes from the paar callback when one is set, otherwise from the workspace's first
  // and second chart.
  const auto [a, b] = rr_.paar ? rr_.paar() : std::pair(ws_.first(), ws_.second());
  erstes_->setText(knopf_text(a, QStringLiteral("1. Horoskop")));
  zweites_->setText(knopf_text(b, QStringLiteral("2. Horoskop")));
  // A button is enabled only when its chart can be shifted, and a disabled button is also
  // unchecked. A shiftable first chart is checked unless the second is already chosen.
  if (document::Workspace::shiftable(a)) {
    erstes_->setEnabled(true);
    if (!zweites_->isChecked()) erstes_->setChecked(true);
  } else {
    erstes_->setEnabled(false);
    loeschen(gruppe_, erstes_);
  }
  // The second button is disabled when both charts are the same, so one chart is not offered
  // twice.
  if (b != a && document::Workspace::shiftable(b)) {
    zweites_->setEnabled(true);
    if (!erstes_->isChecked()) zweites_->setChecked(true);
  } else {
    zweites_->setEnabled(false);
    loeschen(gruppe_, zweites_);
  }
  // "2." given up while "1." was left unselected: a press would otherwise do nothing.
  if (gruppe_->checkedButton() == nullptr && erstes_->isEnabled()) erstes_->setChecked(true);
}

// Reads minutes, hours and days in that order. The first field out of range is reported with its
// maximum, then focused and selected, and the reading stops there. Fields before it have already
// been written into stand_.
std::optional<double> verschieben::schritt_lesen() {
  SchrittFeld* felder[] = {min_, std_, tage_};
  std::int16_t* ziele[] = {&stand_.minuten, &stand_.stunden, &stand_.tage};
  for (std::size_t i = 0; i < 3; ++i) {
    const std::optional<int> w = felder[i]->wert();
    if (!w) {
      if (rr_.meldung) rr_.meldung(bereich_meldung(felder[i]->feld_max()));
      felder[i]->setFocus();
      felder[i]->selectAll();
      return std::nullopt;
    }
    *ziele[i] = static_cast<std::int16_t>(*w);
  }
  // The step is in days divided by 36525. For example, 30 min, 2 h and 1 day give 2/24 + 1 +
  // 30/1440 = 1.104167 days, and 1.104167 / 36525 ≈ 3.023e-5.
  return (stand_.stunden / 24.0 + stand_.tage + stand_.minuten / 1440.0) / 36525.0;
}

bool verschieben::anwenden(int richtung) {
  const std::optional<double> schritt = schritt_lesen();
  // An invalid field or a zero step does nothing and leaves no undo entry.
  if (!schritt || *schritt == 0.0) return false;
  // vorher may change the charts, so the buttons are refreshed before the choice is read.
  if (rr_.vorher) {
    rr_.vorher();
    auffrischen();
  }
  int welches = -1;
  if (erstes_->isChecked())
    welches = 0;
  else if (zweites_->isChecked())
    welches = 1;
  if (welches < 0) return false;
  // The check is made on the workspace's own first and second chart, not on the pair from paar.
  if (!document::Workspace::shiftable(welches == 0 ? ws_.first() : ws_.second())) return false;
  // One entry per press, pushed before the charts change: "Rückgängig" takes back the last
  // shift, the one before it next. Kept even when the recalculation failed, as the moment
  // was moved all the same.
  ws_.push_undo("Verschieben", ws_.first(), ws_.second());
  // A negative direction negates the step; the result is kept in letztes_ergebnis_.
  letztes_ergebnis_ = ws_.shift(welches, richtung < 0 ? -*schritt : *schritt);
  // The main view is refreshed only after a successful shift.
  if (letztes_ergebnis_ && rr_.auffrischen) rr_.auffrischen();
  return letztes_ergebnis_;
}

void verschieben::closeEvent(QCloseEvent* e) {
  // A field out of range keeps the number of the last successful reading.
  schritt_lesen();
  // The geometry is saved with the state, so oeffnen can restore the window where it was.
  stand_.rechteck = geometry();
  if (rr_.geschlossen) rr_.geschlossen(stand_);
  e->accept();
}

void verschieben::keyPressEvent(QKeyEvent* e) {
  // Escape goes through close(), so closeEvent still saves the state.
  if (!escape_closes(this, e)) QWidget::keyPressEvent(e);
}

}  // namespace shell
