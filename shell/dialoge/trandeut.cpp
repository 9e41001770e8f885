/*
 * Builds the transit-interpretation dialog: a read-only chart name, spin boxes for start month,
 * start year and number of months, and one checkbox per aspect, preset from a bit mask. OK is
 * rewired so that an empty aspect choice shows a message instead of accepting. After acceptance
 * the caller reads zeitraum() and aspekte().
 */
#include "shell/dialoge/trandeut.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>

#include "analysis/orbs.h"

namespace dialoge {

trandeut::trandeut(QWidget* parent, const QString& chart_name, int chart_year,
                   const texts::VorschauZeitraum& start, std::uint16_t aspect_mask, Meldung meldung)
    : QDialog(parent), meldung_(std::move(meldung)) {
  setWindowTitle(QStringLiteral("Transit Deutung"));
  setObjectName(QStringLiteral("trandeut"));
  auto* name = new QLineEdit(chart_name);
  name->setObjectName(QStringLiteral("horoskop"));
  name->setReadOnly(true);
  // The month runs 1..12, the year from the chart's year up to 100 years later, and the duration
  // 1..24 months; the start values come from the given period.
  monat_ = named_spin("monat", 1, 12, start.start_month);
  jahr_ = named_spin("jahr", chart_year, chart_year + 100, start.start_year);
  monate_ = named_spin("monate", 1, 24, start.months);

  auto* felder = new QGridLayout;
  felder->addWidget(new QLabel(QStringLiteral("Transit Deutung für:")), 0, 0);
  felder->addWidget(name, 0, 1);
  felder->addWidget(new QLabel(QStringLiteral("Start-Monat:")), 1, 0);
  felder->addWidget(monat_, 1, 1);
  felder->addWidget(new QLabel(QStringLiteral("Start-Jahr:")), 2, 0);
  felder->addWidget(jahr_, 2, 1);
  felder->addWidget(new QLabel(QStringLiteral("Anzahl Monate:")), 3, 0);
  felder->addWidget(monate_, 3, 1);

  auto* asp = new QGroupBox(QStringLiteral("Aspekte:"));
  auto* al = new QVBoxLayout(asp);
  for (std::size_t k = 0; k < aspekte_.size(); ++k) {
    auto* c = new QCheckBox(to_qstring(analysis::aspects[k].name));
    c->setObjectName(QStringLiteral("aspekt_%1").arg(k));
    // Bit k of aspect_mask checks aspect k; for example, mask 5 checks aspects 0 and 2.
    c->setChecked((aspect_mask >> k) & 1U);
    al->addWidget(c);
    aspekte_[k] = c;
  }

  auto* hinweis = new QLabel(QStringLiteral(
      "Sie finden den Text im Ordner 'Dokumente' bzw. 'Eigene Dateien' unter dem Namen: "
      "Jahresvorschau (Name).rtf"));
  hinweis->setWordWrap(true);
  const OkCancel buttons = ok_cancel_buttons(this);
  // The preview needs at least one aspect; without one it would find nothing.
  disconnect(buttons.ok, nullptr, this, nullptr);
  connect(buttons.ok, &QPushButton::clicked, this, [this] {
    if (aspekte() == 0) {
      melden(meldung_, this, "Bitte wählen Sie mindestens einen Aspekt.");
      return;
    }
    accept();
  });

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(felder);
  layout->addWidget(asp);
  layout->addWidget(hinweis);
  auto* knoepfe = new QHBoxLayout;
  knoepfe->addStretch();
  knoepfe->addWidget(buttons.ok);
  knoepfe->addWidget(buttons.cancel);
  layout->addLayout(knoepfe);
}

// Returns the spin values in the order month, year, number of months.
texts::VorschauZeitraum trandeut::zeitraum() const {
  return {monat_->value(), jahr_->value(), monate_->value()};
}

// Rebuilds the mask from the checkboxes, the reverse of the constructor's preset; it is 0 when
// none is checked, which the OK handler refuses.
std::uint16_t trandeut::aspekte() const {
  std::uint16_t mask = 0;
  for (std::size_t k = 0; k < aspekte_.size(); ++k)
    if (aspekte_[k]->isChecked()) mask = static_cast<std::uint16_t>(mask | (1U << k));
  return mask;
}

}  // namespace dialoge
