/*
 * The "Partner Deutung" dialog: a read-only group per partner with radio buttons for the two
 * sexes, and a composite group with a name, the place fields and the buttons "TR_Orte" and "LL".
 * The place look-ups, the messages and the composite calculation come from the callbacks in
 * PartnerDialogUmfeld. On OK, accept checks the sexes and the place, writes the sexes into both
 * charts, and fills composite_ with type, place and name. It then hands composite_ to
 * composite_rechnen, and the dialog is accepted only when that succeeds.
 */
#include "shell/partner_dialog.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "chart/calc.h"
#include "views/qt_text.h"

namespace shell {

using views::to_qstring;
using views::to_std_string;

namespace {

// "1. Partner" / "2. Partner": the chart's label and name, and the two sexes.
QGroupBox* partner_gruppe(const QString& titel, const chart::horoskop& h, const QString& name,
                          QRadioButton*& weiblich, QRadioButton*& maennlich) {
  auto* box = new QGroupBox(titel);
  // The chart's Bezeichnung and Name, each trimmed, joined by one space.
  auto* feld = new QLineEdit(to_qstring(h.Bezeichnung).trimmed() + QLatin1Char(' ') +
                             to_qstring(h.daten.Name).trimmed());
  feld->setReadOnly(true);
  // Object names come from the prefix, e.g. "partner1_name" and "partner1_weiblich", so that tests
  // can find the widgets.
  feld->setObjectName(name + QStringLiteral("_name"));
  weiblich = new QRadioButton(QStringLiteral("weiblich"));
  maennlich = new QRadioButton(QStringLiteral("männlich"));
  weiblich->setObjectName(name + QStringLiteral("_weiblich"));
  maennlich->setObjectName(name + QStringLiteral("_maennlich"));
  // The group belongs to the box and is exclusive. Ids 0 and 1 are the same values as Geschlecht.
  auto* gruppe = new QButtonGroup(box);
  gruppe->addButton(weiblich, 0);
  gruppe->addButton(maennlich, 1);
  // No button for "not given" and "neutral": the user must choose.
  if (h.daten.Geschlecht == 0) weiblich->setChecked(true);
  // Any Geschlecht other than 0 or 1 leaves both buttons unchecked, and accept refuses until one
  // is chosen.
  if (h.daten.Geschlecht == 1) maennlich->setChecked(true);
  auto* l = new QVBoxLayout(box);
  l->addWidget(feld);
  auto* r = new QHBoxLayout;
  r->addWidget(weiblich);
  r->addWidget(maennlich);
  r->addStretch();
  l->addLayout(r);
  return box;
}

// 0 for female, 1 for male, -1 when neither button is checked.
int sex(const QRadioButton* w, const QRadioButton* m) {
  return w->isChecked() ? 0 : m->isChecked() ? 1 : -1;
}

}  // namespace

partner_deutung_dlg::partner_deutung_dlg(chart::horoskop& a, chart::horoskop& b,
                                         PartnerDialogUmfeld umfeld, QWidget* parent)
    : QDialog(parent), a_(a), b_(b), umfeld_(std::move(umfeld)) {
  setWindowTitle(QStringLiteral("Partner Deutung"));
  setObjectName(QStringLiteral("partner_deutung_dlg"));
  auto* l = new QVBoxLayout(this);
  l->addWidget(
      partner_gruppe(QStringLiteral("1. Partner"), a_, QStringLiteral("partner1"), a_w_, a_m_));
  l->addWidget(
      partner_gruppe(QStringLiteral("2. Partner"), b_, QStringLiteral("partner2"), b_w_, b_m_));

  auto* composite = new QGroupBox(QStringLiteral("Composite"));
  auto* cl = new QVBoxLayout(composite);
  name_ = new QLineEdit;
  name_->setObjectName(QStringLiteral("composite_name"));
  auto* nl = new QFormLayout;
  nl->addRow(QStringLiteral("Name:"), name_);
  cl->addLayout(nl);
  ort_ = new OrtFelder(QString(), umfeld_.standort, umfeld_.orte);
  ort_->setFlat(true);
  cl->addWidget(ort_);
  auto* tr = new QPushButton(QStringLiteral("TR_Orte"));
  tr->setObjectName(QStringLiteral("tr_orte"));
  auto* ll = new QPushButton(QStringLiteral("LL"));
  ll->setObjectName(QStringLiteral("ll"));
  auto* knoepfe = new QHBoxLayout;
  knoepfe->addWidget(tr);
  knoepfe->addWidget(ll);
  knoepfe->addStretch();
  cl->addLayout(knoepfe);
  l->addWidget(composite);

  auto* hinweis = new QLabel(QStringLiteral(
      "Sie finden den Text im Ordner 'Dokumente' bzw. 'Eigene Dateien' unter dem Namen: "
      "PartnerDeutung (Name).rtf"));
  hinweis->setWordWrap(true);
  l->addWidget(hinweis);
  auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  box->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Abbrechen"));
  box->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("ok"));
  connect(box, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
  l->addWidget(box);

  connect(tr, &QPushButton::clicked, this, [this, box] {
    if (!umfeld_.orts_suche) return;
    chart::geo_daten g = ort_->ort();
    // pruefen runs with a message callback that does nothing, so the fields settle their input
    // silently. The place is read again afterwards, which replaces the first read.
    ort_->pruefen([](const std::string&) {});
    g = ort_->ort();
    // A place taken from the search is written into the fields and the focus moves to OK.
    // Otherwise the focus returns to the place field.
    if (umfeld_.orts_suche(g)) {
      ort_->setzen(g);
      box->button(QDialogButtonBox::Ok)->setFocus();
    } else {
      ort_->ort_fokus();
    }
  });
  connect(ll, &QPushButton::clicked, this, [this] {
    if (!umfeld_.land_liste) return;
    if (const auto code = umfeld_.land_liste()) {
      chart::geo_daten g = ort_->ort();
      // Only the country code of the current place is replaced.
      g.Land = *code;
      ort_->setzen(g);
    }
  });
}

void partner_deutung_dlg::accept() {
  const int sa = sex(a_w_, a_m_), sb = sex(b_w_, b_m_);
  // The sexes are checked first. When one is missing, the message is shown if a meldung callback
  // is set, and the dialog stays open.
  if (sa < 0 || sb < 0) {
    const std::string text =
        "   Die Angabe der Geschlechter ist \n\nfür die Deutung zwingend erforderlich!";
    if (umfeld_.meldung) umfeld_.meldung(text);
    return;
  }
  // pruefen reports a bad place through meldung, and the dialog stays open.
  if (!ort_->pruefen(umfeld_.meldung)) return;
  // The sexes are written into both charts before the composite is computed, and they stay there
  // even when the dialog is rejected below.
  a_.daten.Geschlecht = static_cast<std::int16_t>(sa);
  b_.daten.Geschlecht = static_cast<std::int16_t>(sb);
  // composite_ is reset each time, so nothing from an earlier OK carries over.
  composite_ = chart::horoskop();
  composite_.calc_typ = chart::typ::Composite;
  composite_.daten.geo = ort_->ort();
  composite_.daten.Name = to_std_string(name_->text().trimmed());
  // A missing callback or a failed calculation closes the dialog as rejected instead of leaving it
  // open.
  if (!umfeld_.composite_rechnen || !umfeld_.composite_rechnen(composite_)) {
    reject();
    return;
  }
  QDialog::accept();
}

}  // namespace shell
