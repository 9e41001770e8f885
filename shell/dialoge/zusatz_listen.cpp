/*
 * Collects the settings for a period list: a transit span (start month, start year, number of
 * months), a progression span (start year, number of years), a display order for each of the two
 * groups and an aspect mask. Each list button stores its list kind through `choose`, which accepts
 * the dialog only when at least one aspect is checked. The caller reads the result with
 * `settings()` after the dialog closes. Two free functions print a computed list or save it as a
 * PDF; both hand the work to the `views` list code.
 */
#include "shell/dialoge/zusatz_listen.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>

#include "base/file_io.h"

namespace dialoge {
namespace {

// The four orders of a group, checked by `display`.
QGroupBox* orders(std::array<QRadioButton*, 4>& radios, const char* prefix,
                  const std::array<const char*, 4>& labels, int display) {
  // The four radios share one `QButtonGroup` owned by the box, so checking one unchecks the
  // others. Button ids and object names are the index k, as in "transit_2". `display` is clamped
  // to 0..3 before a radio is checked, so a stored 7 checks the last order and -1 checks the
  // first.
  auto* box = new QGroupBox;
  auto* l = new QVBoxLayout(box);
  auto* group = new QButtonGroup(box);
  for (int k = 0; k < 4; ++k) {
    auto* r = new QRadioButton(QString::fromUtf8(labels[static_cast<std::size_t>(k)]));
    r->setObjectName(QStringLiteral("%1_%2").arg(QLatin1String(prefix)).arg(k));
    group->addButton(r, k);
    l->addWidget(r);
    radios[static_cast<std::size_t>(k)] = r;
  }
  radios[static_cast<std::size_t>(std::clamp(display, 0, 3))]->setChecked(true);
  return box;
}

// Returns the index of the first checked radio, or 0 when none is checked.
int checked(const std::array<QRadioButton*, 4>& radios) {
  for (std::size_t k = 0; k < radios.size(); ++k)
    if (radios[k]->isChecked()) return static_cast<int>(k);
  return 0;
}

}  // namespace

zusatz_listen::zusatz_listen(QWidget* parent, const QString& chart_name,
                             const analysis::ListSettings& start, Meldung meldung)
    : QDialog(parent), meldung_(std::move(meldung)), kind_(start.kind) {
  setWindowTitle(QStringLiteral("Listen-Übersichten"));
  setObjectName(QStringLiteral("zusatz_listen"));
  using analysis::list_kind::Alterspunkt1;
  using analysis::list_kind::Alterspunkt2;
  using analysis::list_kind::Rhythmus;
  using analysis::list_kind::Sekundaer;
  using analysis::list_kind::Sonnenbogen;
  using analysis::list_kind::Transit;

  auto* name = new QLineEdit(chart_name);
  name->setObjectName(QStringLiteral("horoskop"));
  name->setReadOnly(true);

  monat_ = named_spin("monat", 1, 12, start.start_month);
  jahr_ = named_spin("jahr", -5000, 3000, start.start_year);
  monate_ = named_spin("monate", 1, 24, start.months);
  auto* transite = new QGroupBox(QStringLiteral("Transite"));
  auto* tl = new QGridLayout(transite);
  tl->addWidget(new QLabel(QStringLiteral("Start-Monat:")), 0, 0);
  tl->addWidget(monat_, 0, 1);
  tl->addWidget(new QLabel(QStringLiteral("Start-Jahr:")), 1, 0);
  tl->addWidget(jahr_, 1, 1);
  tl->addWidget(new QLabel(QStringLiteral("Anzahl Monate:")), 2, 0);
  tl->addWidget(monate_, 2, 1);
  tl->addWidget(orders(transit_, "transit",
                       {"nach Datum sortiert", "nach Transit-Planet sortiert",
                        "nach Radix-Planet sortiert", "grafische Transitübersicht"},
                       start.transit_display),
                3, 0, 1, 2);
  auto* transit_liste = named_button("Transit-Liste", "transit_liste");
  tl->addWidget(transit_liste, 4, 0, 1, 2);

  prog_jahr_ = named_spin("prog_jahr", -5000, 3000, start.progression_start_year);
  jahre_ = named_spin("jahre", 1, 99, start.years);
  auto* progr = new QGroupBox(QStringLiteral("Direktionen-Progressionen"));
  auto* pl = new QGridLayout(progr);
  pl->addWidget(new QLabel(QStringLiteral("Start-Jahr:")), 0, 0);
  pl->addWidget(prog_jahr_, 0, 1);
  pl->addWidget(new QLabel(QStringLiteral("Anzahl Jahre:")), 1, 0);
  pl->addWidget(jahre_, 1, 1);
  pl->addWidget(orders(prog_, "prog",
                       {"nach Datum sortiert", "nach Progr.-Planet sortiert",
                        "nach Radix-Planet sortiert", "grafische Progr.-Übersicht"},
                       start.progression_display),
                2, 0, 1, 2);
  auto* sonnenbogen = named_button("Sonnenbogen", "sonnenbogen");
  auto* sekundaer = named_button("Sekundär", "sekundaer");
  pl->addWidget(sonnenbogen, 3, 0);
  pl->addWidget(sekundaer, 3, 1);

  auto* rhythmen = new QGroupBox(QStringLiteral("Rhythmen"));
  auto* rl = new QVBoxLayout(rhythmen);
  auto* ap1 = named_button("Alterspkt 0 - 72", "alterspunkt1");
  auto* ap2 = named_button("Alterspkt 72 -144", "alterspunkt2");
  auto* sieben = named_button("7-Jahres", "rhythmus");
  rl->addWidget(ap1);
  rl->addWidget(ap2);
  rl->addWidget(sieben);
  rl->addStretch();

  auto* asp = new QGroupBox(QStringLiteral("Aspekte:"));
  auto* al = new QGridLayout(asp);
  // One checkbox per entry of the aspect table. Bit k of the start mask checks box k. The boxes
  // sit two to a row, so k = 3 lands in row 1, column 1.
  for (int k = 0; k < analysis::kAspectCount; ++k) {
    const std::size_t i = static_cast<std::size_t>(k);
    auto* c = new QCheckBox(to_qstring(analysis::aspects[i].name));
    c->setObjectName(QStringLiteral("aspekt_%1").arg(k));
    c->setChecked((start.aspect_mask >> k) & 1U);
    al->addWidget(c, k / 2, k % 2);
    aspekte_[i] = c;
  }

  auto* abbrechen = named_button("Abbrechen", "abbrechen");
  connect(abbrechen, &QPushButton::clicked, this, &QDialog::reject);
  // Every list button goes through `choose` with its own kind; only "Abbrechen" rejects.
  connect(transit_liste, &QPushButton::clicked, this, [this] { choose(Transit); });
  connect(sonnenbogen, &QPushButton::clicked, this, [this] { choose(Sonnenbogen); });
  connect(sekundaer, &QPushButton::clicked, this, [this] { choose(Sekundaer); });
  connect(ap1, &QPushButton::clicked, this, [this] { choose(Alterspunkt1); });
  connect(ap2, &QPushButton::clicked, this, [this] { choose(Alterspunkt2); });
  connect(sieben, &QPushButton::clicked, this, [this] { choose(Rhythmus); });

  auto* oben = new QHBoxLayout;
  oben->addWidget(new QLabel(QStringLiteral("Liste - Übersicht für:")));
  oben->addWidget(name, 1);
  auto* mitte = new QHBoxLayout;
  mitte->addWidget(transite);
  mitte->addWidget(progr);
  auto* rechts = new QVBoxLayout;
  rechts->addWidget(rhythmen);
  rechts->addWidget(abbrechen);
  mitte->addLayout(rechts);
  auto* l = new QVBoxLayout(this);
  l->addLayout(oben);
  l->addLayout(mitte);
  l->addWidget(asp);
}

// The mask is rebuilt from the checkboxes rather than taken from the start settings, with bit k
// set for each checked box k. The cast is needed because `|` on the `uint16_t` produces a wider
// unsigned type.
analysis::ListSettings zusatz_listen::settings() const {
  analysis::ListSettings s;
  s.kind = kind_;
  s.start_month = monat_->value();
  s.start_year = jahr_->value();
  s.months = monate_->value();
  s.progression_start_year = prog_jahr_->value();
  s.years = jahre_->value();
  s.transit_display = checked(transit_);
  s.progression_display = checked(prog_);
  s.aspect_mask = 0;
  for (std::size_t k = 0; k < aspekte_.size(); ++k)
    if (aspekte_[k]->isChecked())
      s.aspect_mask = static_cast<std::uint16_t>(s.aspect_mask | (1U << k));
  return s;
}

void zusatz_listen::choose(int kind) {
  // Typed values count even when the field still has the focus.
  for (QSpinBox* s : {monat_, jahr_, monate_, prog_jahr_, jahre_}) s->interpretText();
  // The kind is stored before the aspect check, so it stays changed even when the dialog is left
  // open with the warning.
  kind_ = kind;
  // With no aspect checked the dialog stays open with a message and no list is made.
  if (settings().aspect_mask == 0) {
    melden(meldung_, this, "Wählen Sie mindestens einen Aspekt aus.");
    return;
  }
  accept();
}

// Passes the call straight to the view's printer routine, which also supplies the true/false
// result.
bool liste_drucken(QPrinter& printer, const views::ListContent& c, int lines) {
  return views::list_print(printer, c, lines);
}

// The PDF always uses 60 lines per page, the same as the printer default. Either failure returns
// false with a reason in `fehler`: one when no PDF bytes could be produced, another with the
// reason from the file writer when the file could not be written.
bool liste_als_pdf(const views::ListContent& c, const QString& datei, QString& fehler) {
  QByteArray bytes;
  if (!views::list_pdf(c, 60, bytes)) {
    fehler = QStringLiteral("Die Liste ließ sich nicht drucken.");
    return false;
  }
  std::string why;
  if (!base::write_output_file(
          to_std_string(datei),
          std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), why)) {
    fehler = to_qstring(why);
    return false;
  }
  return true;
}

}  // namespace dialoge
