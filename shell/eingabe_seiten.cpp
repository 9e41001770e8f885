/*
 * Builds the input pages of the derived charts on a shared place group box and a shared
 * OK/Abbrechen bar. Each page works on a copy of its default chart. On OK it reads the typed
 * fields again, and the first field that fails keeps the page open with its message and the focus.
 * Otherwise the values go into the copy that ergebnis() returns; the Personar page exposes maske()
 * or personar() instead. OrtFelder keeps the whole place in d_ and takes Länge and Breite into it
 * only through setzen() or a successful pruefen(), so ort() gives checked coordinates only after
 * pruefen() returned true.
 */
#include "shell/eingabe_seiten.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "astro/bodies.h"
#include "astro/typed_input.h"
#include "shell/eingabe_daten.h"
#include "views/qt_text.h"

namespace shell {

using views::to_qstring;
using views::to_std_string;
namespace {

// The heading shows the source chart as "Bezeichnung Name" in bold.
QLabel* ueberschrift(const chart::horoskop& quelle) {
  auto* l =
      new QLabel(to_qstring(quelle.Bezeichnung) + QLatin1Char(' ') + to_qstring(quelle.daten.Name));
  l->setObjectName(QStringLiteral("quelle"));
  QFont f = l->font();
  f.setBold(true);
  l->setFont(f);
  return l;
}

// accepted is connected to the virtual QDialog::accept, so each page's overriding accept() runs
// its checks before the page closes.
QDialogButtonBox* knopfleiste(QDialog* d) {
  auto* b = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  b->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Abbrechen"));
  QObject::connect(b, &QDialogButtonBox::accepted, d, &QDialog::accept);
  QObject::connect(b, &QDialogButtonBox::rejected, d, &QDialog::reject);
  return b;
}

// Looks the name up by index in astro::body_names, so i must be a valid index there.
QString koerper_name(int i) {
  return to_qstring(std::string(astro::body_names[static_cast<std::size_t>(i)]));
}

}  // namespace

// ----- place

OrtFelder::OrtFelder(const QString& titel, const chart::geo_daten& vorgabe, storage::lr_orte* orte,
                     QWidget* parent)
    : QGroupBox(titel, parent), d_(vorgabe), orte_(orte) {
  // Editable with NoInsert, so typed text never becomes a list entry; each entry carries the
  // place's id as item data.
  ort_ = new QComboBox;
  ort_->setObjectName(QStringLiteral("ort"));
  ort_->setEditable(true);
  ort_->setInsertPolicy(QComboBox::NoInsert);
  ort_->lineEdit()->setMaxLength(kFieldWidth);
  // Without a recent-places list the combo box stays empty and picking does nothing.
  if (orte_ != nullptr)
    for (const auto& [id, anzeige] : orte_->anzeige())
      ort_->addItem(to_qstring(anzeige), QVariant::fromValue<qulonglong>(id));
  // Sorting by display text and then clearing the selection leaves no entry chosen; setzen() below
  // puts the default place's name into the edit text.
  ort_->model()->sort(0);
  ort_->setCurrentIndex(-1);
  land_ = new QLineEdit;
  land_->setObjectName(QStringLiteral("land"));
  land_->setMaxLength(3);
  laenge_ = new QLineEdit;
  laenge_->setObjectName(QStringLiteral("laenge"));
  breite_ = new QLineEdit;
  breite_->setObjectName(QStringLiteral("breite"));
  filter_setzen(laenge_, astro::long_lat_field_accepts);
  filter_setzen(breite_, astro::long_lat_field_accepts);
  setzen(d_);
  // activated fires only on a user pick. The entry is copied over a copy of d_, so anything
  // ort_uebernehmen does not set keeps the current values; the id is checked with enthaelt before
  // eintrag is called.
  connect(ort_, qOverload<int>(&QComboBox::activated), this, [this](int i) {
    if (orte_ == nullptr || i < 0) return;
    const auto id = ort_->itemData(i).toULongLong();
    if (!orte_->enthaelt(id)) return;
    chart::geo_daten g = d_;
    storage::ort_uebernehmen(orte_->eintrag(id), g);
    setzen(g);
  });
  auto* f = new QFormLayout(this);
  f->addRow(QStringLiteral("Ort:"), ort_);
  f->addRow(QStringLiteral("Land:"), land_);
  f->addRow(QStringLiteral("Länge:"), laenge_);
  f->addRow(QStringLiteral("Breite:"), breite_);
}

// Checks Länge, then Breite, each against its own limit; the limit also tells which field failed.
// A field that reads gets its text rewritten in the reader's form and its value stored in d_.
// Länge is therefore already stored when Breite then fails.
bool OrtFelder::pruefen(const Meldung& meldung) {
  for (auto [e, grenze] :
       {std::pair{laenge_, astro::kLongitudeLimit}, std::pair{breite_, astro::kLatitudeLimit}}) {
    const auto r = astro::read_long_lat_field(to_std_string(e->text()), grenze);
    if (!r) {
      // window() parents the message box on the page rather than on the group box.
      feld_fehler(window(), meldung, e,
                  feld_meldung(grenze == astro::kLongitudeLimit ? Feld::Laenge : Feld::Breite));
      return false;
    }
    e->setText(to_qstring(r->text));
    (grenze == astro::kLongitudeLimit ? d_.Laenge : d_.Breite) = r->value;
  }
  return true;
}

// Replaces d_ as a whole, so fields the page does not show (such as a place code) come from g.
void OrtFelder::setzen(const chart::geo_daten& g) {
  d_ = g;
  ort_->setEditText(to_qstring(g.Ort));
  land_->setText(to_qstring(g.Land));
  laenge_->setText(to_qstring(astro::long_lat_field_text(g.Laenge, astro::kLongitudeLimit)));
  breite_->setText(to_qstring(astro::long_lat_field_text(g.Breite, astro::kLatitudeLimit)));
}

void OrtFelder::ort_fokus() {
  ort_->setFocus();
}

// Ort is trimmed and cut to kFieldWidth, and Land to 3 characters. Länge and Breite come from d_
// as last set, not from the current field text.
chart::geo_daten OrtFelder::ort() const {
  chart::geo_daten g = d_;
  g.Ort = field_text(ort_->currentText().trimmed());
  g.Land = to_std_string(land_->text().trimmed().left(3));
  return g;
}

// ----- Personar

EingabePersonar::EingabePersonar(const chart::horoskop& quelle, const std::vector<int>& koerper,
                                 bool aendern, int personar, QWidget* parent)
    : QDialog(parent) {
  // The body list skips its first entry. Buttons fill a column-major grid of 8 rows: the 9th body
  // (n = 8) goes to row 0 of column 1.
  setWindowTitle(QStringLiteral("Eingabe Personar"));
  auto* l = new QVBoxLayout(this);
  l->addWidget(ueberschrift(quelle));
  auto* gitter = new QGridLayout;
  int n = 0;
  for (std::size_t i = 1; i < koerper.size(); ++i, ++n) {
    const int k = koerper[i];
    QWidget* w = nullptr;
    // Editing shows radio buttons with the current body preselected. They all share the dialog as
    // parent, so Qt's auto-exclusivity keeps at most one checked.
    if (aendern) {
      auto* r = new QRadioButton(koerper_name(k));
      r->setChecked(k == personar);
      knoepfe_.emplace_back(k, r);
      w = r;
    } else {
      auto* c = new QCheckBox(koerper_name(k));
      haken_.emplace_back(k, c);
      w = c;
    }
    w->setObjectName(QStringLiteral("koerper%1").arg(k));
    gitter->addWidget(w, n % 8, n / 8);
  }
  l->addLayout(gitter);
  l->addWidget(knopfleiste(this));
}

// Sets bit k for each checked body k in 1..24; bits 0 and above 24 stay clear. Checked bodies 2
// and 5 give 4 + 32 = 36.
std::uint32_t EingabePersonar::maske() const {
  std::uint32_t m = 0;
  for (const auto& [k, c] : haken_)
    if (c->isChecked() && k >= 1 && k <= 24) m |= std::uint32_t{1} << k;
  return m;
}

// The first checked radio button's body, or 0 when none is checked or the page shows check boxes.
int EingabePersonar::personar() const {
  for (const auto& [k, r] : knoepfe_)
    if (r->isChecked()) return k;
  return 0;
}

void EingabePersonar::accept() {
  // Without a body the page ends as cancelled.
  if (knoepfe_.empty() ? maske() == 0 : personar() == 0) {
    reject();
    return;
  }
  QDialog::accept();
}

// ----- Solar and Lunar

EingabeSolarLunar::EingabeSolarLunar(const chart::horoskop& quelle, const chart::horoskop& vorgabe,
                                     bool lunar, storage::lr_orte* orte, QWidget* parent,
                                     Meldung meldung)
    : QDialog(parent), h_(vorgabe), lunar_(lunar), meldung_(std::move(meldung)) {
  setWindowTitle(QStringLiteral("Eingabe Solar - Lunar Zusatzangaben"));
  setMinimumWidth(340);
  auto* l = new QVBoxLayout(this);
  l->addWidget(ueberschrift(quelle));
  auto* f = new QFormLayout;
  anzahl_ = new QSpinBox;
  anzahl_->setObjectName(QStringLiteral("anzahl"));
  // Lunar allows 1 to 12 returns and Solar 1 to 10; the default is clamped into that range, so a
  // stored 0 shows 1 and a stored 15 shows 10 for Solar.
  anzahl_->setRange(1, lunar ? 12 : 10);
  anzahl_->setValue(std::clamp<int>(vorgabe.h_anzahl, 1, lunar ? 12 : 10));
  // Only one of datum_ and jahr_ is created and the other stays nullptr; accept() chooses between
  // them by lunar_.
  if (lunar) {
    datum_ = new QLineEdit;
    datum_->setObjectName(QStringLiteral("datum"));
    filter_setzen(datum_, astro::date_field_accepts);
    datum_->setText(to_qstring(vorgabe.daten.Datum));
    f->addRow(QStringLiteral("vor dem"), datum_);
    f->addRow(QStringLiteral("Anzahl Lunare:"), anzahl_);
  } else {
    jahr_ = new QSpinBox;
    jahr_->setObjectName(QStringLiteral("jahr"));
    jahr_->setRange(-4999, 2999);
    // A stored year of 0 counts as unset and shows the current year.
    jahr_->setValue(vorgabe.jahr != 0 ? vorgabe.jahr : QDate::currentDate().year());
    f->addRow(QStringLiteral("Solar-Jahr:"), jahr_);
    f->addRow(QStringLiteral("Anzahl Solare:"), anzahl_);
  }
  l->addLayout(f);
  ort_ = new OrtFelder(QStringLiteral("Solar - Lunar Aufenthaltsort"), vorgabe.daten.geo, orte);
  l->addWidget(ort_);
  l->addWidget(knopfleiste(this));
}

// Today's date is the reference for an incomplete date. The date is checked before the place, so a
// date error is the one reported first.
void EingabeSolarLunar::accept() {
  if (lunar_) {
    const QDate d = QDate::currentDate();
    const auto r =
        astro::read_date_field(to_std_string(datum_->text()), {d.day(), d.month(), d.year()});
    if (!r) {
      feld_fehler(this, meldung_, datum_, feld_meldung(Feld::VorDem));
      return;
    }
    // The reader's normalized text goes back into the field and into the chart, and whether it
    // read as Gregorian sets the calendar flag.
    datum_->setText(to_qstring(r->text));
    h_.daten.Datum = r->text;
    h_.daten.Gregorianisch = r->gregorian ? 1 : 0;
  } else {
    // The spin box range -4999..2999 fits in the 16-bit year.
    h_.jahr = static_cast<std::int16_t>(jahr_->value());
  }
  // If the place fails, h_ already holds the new date or year; the page stays open, and the next
  // OK writes those fields again.
  if (!ort_->pruefen(meldung_)) return;
  h_.h_anzahl = static_cast<std::uint16_t>(anzahl_->value());
  h_.daten.geo = ort_->ort();
  QDialog::accept();
}

// ----- Composite and Combine

EingabeComposite::EingabeComposite(const chart::horoskop& vorgabe, int calc_typ,
                                   std::vector<Mitglied> radixe,
                                   std::function<std::optional<Mitglied>()> aus_datenbank,
                                   storage::lr_orte* orte, QWidget* parent, Meldung meldung)
    : QDialog(parent),
      h_(vorgabe),
      gruppe_(calc_typ == chart::typ::GroupComposite || calc_typ == chart::typ::GroupCombine),
      meldung_(std::move(meldung)) {
  // gruppe_ is true only for the two group types; only then are the member lists built. Otherwise
  // vorhanden_ and partner_ stay nullptr, and hinzufuegen is never reached.
  setWindowTitle(QStringLiteral("Composite - Kombin"));
  auto* l = new QVBoxLayout(this);
  auto* f = new QFormLayout;
  // Each text row is limited to kFieldWidth characters, the width field_text keeps on OK.
  auto zeile = [&](const char* name, const char* label, const std::string& text) {
    auto* e = new QLineEdit(to_qstring(text));
    e->setObjectName(QString::fromLatin1(name));
    e->setMaxLength(kFieldWidth);
    f->addRow(QString::fromUtf8(label), e);
    return e;
  };
  name_ = zeile("name", "Name:", vorgabe.daten.Name);
  text1_ = zeile("text1", "Text 1:", vorgabe.daten.Text1);
  text2_ = zeile("text2", "Text 2:", vorgabe.daten.Text2);
  l->addLayout(f);
  ort_ = new OrtFelder(QStringLiteral("Ort"), vorgabe.daten.geo, orte);
  l->addWidget(ort_);
  if (gruppe_) {
    auto* g = new QGridLayout;
    g->addWidget(new QLabel(QStringLiteral("Vorhandene Radixe")), 0, 0);
    g->addWidget(new QLabel(QStringLiteral("Partnerschaftshoroskop")), 0, 2);
    vorhanden_ = new QListWidget;
    vorhanden_->setObjectName(QStringLiteral("vorhanden"));
    partner_ = new QListWidget;
    partner_->setObjectName(QStringLiteral("partner"));
    for (const Mitglied& m : radixe) {
      auto* it = new QListWidgetItem(m.text, vorhanden_);
      it->setData(Qt::UserRole, m.id);
    }
    // Existing members come from ref_id in order, skipping 0. An id not among the document's radix
    // charts is shown as "Nr. <id>".
    for (std::uint32_t id : vorgabe.ref_id) {
      if (id == 0) continue;
      const auto it = std::find_if(radixe.begin(), radixe.end(),
                                   [id](const Mitglied& m) { return m.id == id; });
      hinzufuegen(it != radixe.end() ? *it : Mitglied{id, QStringLiteral("Nr. %1").arg(id)});
    }
    auto* knoepfe = new QVBoxLayout;
    auto* dazu = new QPushButton(QStringLiteral("Hinzufügen >>"));
    dazu->setObjectName(QStringLiteral("hinzufuegen"));
    auto* weg = new QPushButton(QStringLiteral("<< Entfernen"));
    weg->setObjectName(QStringLiteral("entfernen"));
    auto* db = new QPushButton(QStringLiteral("Datenbank..."));
    db->setObjectName(QStringLiteral("datenbank"));
    // The Datenbank button is disabled when no database callback was passed.
    db->setEnabled(static_cast<bool>(aus_datenbank));
    knoepfe->addStretch();
    knoepfe->addWidget(dazu);
    knoepfe->addWidget(weg);
    knoepfe->addWidget(db);
    knoepfe->addStretch();
    g->addWidget(vorhanden_, 1, 0);
    g->addLayout(knoepfe, 1, 1);
    g->addWidget(partner_, 1, 2);
    l->addLayout(g);
    // Adds every selected entry; hinzufuegen drops duplicates and anything past the limit.
    auto nehmen = [this] {
      for (QListWidgetItem* it : vorhanden_->selectedItems())
        hinzufuegen({it->data(Qt::UserRole).toUInt(), it->text()});
    };
    connect(dazu, &QPushButton::clicked, this, nehmen);
    connect(vorhanden_, &QListWidget::itemDoubleClicked, this, nehmen);
    // Deleting a QListWidgetItem also removes it from its list.
    connect(weg, &QPushButton::clicked, this, [this] { qDeleteAll(partner_->selectedItems()); });
    connect(db, &QPushButton::clicked, this, [this, aus_datenbank] {
      if (const auto m = aus_datenbank()) hinzufuegen(*m);
    });
  }
  l->addWidget(knopfleiste(this));
}

// Ignores id 0, a full list (chart::kRefCount members) and an id already listed, so the partner
// list never exceeds ref_id's size.
void EingabeComposite::hinzufuegen(const Mitglied& m) {
  if (m.id == 0 || partner_->count() >= static_cast<int>(chart::kRefCount)) return;
  for (int i = 0; i < partner_->count(); ++i)
    if (partner_->item(i)->data(Qt::UserRole).toUInt() == m.id) return;
  auto* it = new QListWidgetItem(m.text, partner_);
  it->setData(Qt::UserRole, m.id);
}

void EingabeComposite::accept() {
  // An empty name is allowed: the chart is then named after its members.
  if (!ort_->pruefen(meldung_)) return;
  // Only the name is trimmed; the two texts keep their spaces and are only cut to the field width.
  h_.daten.Name = field_text(name_->text().trimmed());
  h_.daten.Text1 = field_text(text1_->text());
  h_.daten.Text2 = field_text(text2_->text());
  h_.daten.geo = ort_->ort();
  if (gruppe_) {
    // ref_id is cleared and then filled in list order. hinzufuegen caps the count, so every index
    // stays in range.
    h_.ref_id.fill(0);
    for (int i = 0; i < partner_->count(); ++i)
      h_.ref_id[static_cast<std::size_t>(i)] = partner_->item(i)->data(Qt::UserRole).toUInt();
    // Fewer than two members: the page ends as cancelled.
    if (partner_->count() < 2) {
      reject();
      return;
    }
  }
  QDialog::accept();
}

}  // namespace shell
