/*
 * Runs the entry dialog for a chart's base data (name, sex, date, time, zone, place, country,
 * coordinates, two texts) and shares field-error helpers with other dialogs. Each text field is
 * read by an `astro` field reader. When a field is left, the reader rewrites its text in
 * normalized form and caches the value in a `*_wert_` member. `fuellen` writes a whole
 * `grund_daten` into the widgets and caches, and `daten` builds one back: it prefers what each
 * field reads now, then the cache, and takes anything without a widget from `d_`. The database,
 * recent-entry, atlas, country-list and "Hier und Jetzt" actions all follow one pattern: get the
 * current data through `daten`, change it, then put it back through `fuellen`. `accept` checks the
 * fields in order through `erster_fehler` and closes only when all are readable and
 * `zeit_eindeutig_machen` agrees.
 */
#include "shell/eingabe_daten.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDialogButtonBox>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <cmath>

#include "astro/calendar.h"
#include "astro/typed_input.h"
#include "places/laender.h"
#include "settings/programm_para.h"
#include "shell/ort_auswahl.h"
#include "views/qt_text.h"

namespace shell {

using views::to_qstring;
using views::to_std_string;
namespace {

// Today's date from the system clock, passed to the date readers as their reference day and used
// for the date that replaces an unreadable one.
astro::Today heute() {
  const QDate d = QDate::currentDate();
  return {d.day(), d.month(), d.year()};
}

}  // namespace

// Cuts to `kFieldWidth` characters, the same limit set as the maximum length of the name, place
// and text fields.
std::string field_text(const QString& text) {
  return to_std_string(text.left(kFieldWidth));
}

// The ranges in the messages are built from the `astro` limit constants, so the text follows them
// if they change. A `Feld` value outside the listed cases gives an empty string.
std::string feld_meldung(Feld f) {
  const std::string datum = "ein Datum zwischen 01.01." + std::to_string(astro::kMinYear) +
                            " und 31.12." + std::to_string(astro::kMaxYear);
  // The readers take the hours up to their limit with any minutes and seconds below 60.
  auto stunden = [](int grenze) { return "zwischen 00:00 und " + std::to_string(grenze) + ":59"; };
  // These are the bare limit numbers; the messages add the hemisphere letter and "00" after them.
  const std::string lon = std::to_string(astro::kLongitudeLimit);
  const std::string lat = std::to_string(astro::kLatitudeLimit);
  switch (f) {
    case Feld::Name:
      return "Name: Bitte geben Sie einen Namen ein.";
    case Feld::Datum:
      return "Datum: Bitte geben Sie " + datum + " ein.";
    case Feld::VorDem:
      return "vor dem: Bitte geben Sie " + datum + " ein.";
    case Feld::Zeit:
      return "Zeit: Bitte geben Sie eine Zeit " + stunden(astro::kClockTimeLimit) + " ein.";
    case Feld::Zone:
      return "Zone: Bitte geben Sie eine Zone " + stunden(astro::kZoneLimit) + " ein.";
    case Feld::Laenge:
      return "Länge: Bitte geben Sie eine Länge zwischen " + lon + "w00 und " + lon + "o00 ein.";
    case Feld::Breite:
      return "Breite: Bitte geben Sie eine Breite zwischen " + lat + "s00 und " + lat + "n00 ein.";
  }
  return {};
}

// Beeps, then reports through `meldung` if one is set, otherwise through a warning box. With a
// field given, it moves the focus there and selects the whole text so that the next keystroke
// replaces it. For an editable combo box the selection goes to its line edit. With a null field
// only the message is shown.
void feld_fehler(QWidget* eltern, const std::function<void(const std::string&)>& meldung,
                 QWidget* feld, const std::string& text) {
  QApplication::beep();
  if (meldung)
    meldung(text);
  else
    QMessageBox::warning(eltern, QStringLiteral("Tarvic"), to_qstring(text));
  if (feld == nullptr) return;
  feld->setFocus(Qt::OtherFocusReason);
  auto* c = qobject_cast<QComboBox*>(feld);
  if (auto* e = c != nullptr ? c->lineEdit() : qobject_cast<QLineEdit*>(feld)) e->selectAll();
}

// `textEdited` fires only on user typing, not on `setText`, so the rewrite inside does not trigger
// the filter again. The cursor is clamped to the new length: typing "1a2" with the cursor at 3,
// and 'a' rejected, leaves "12" with the cursor at 2.
void filter_setzen(QLineEdit* feld, bool (*accepts)(char)) {
  QObject::connect(feld, &QLineEdit::textEdited, feld, [feld, accepts](const QString& text) {
    const QString neu = to_qstring(astro::filter_typed(to_std_string(text), accepts));
    if (neu != text) {
      const int pos = feld->cursorPosition();
      feld->setText(neu);
      feld->setCursorPosition(std::min(pos, static_cast<int>(neu.size())));
    }
  });
}

EingabeDaten::EingabeDaten(const chart::grund_daten& vorgabe, bool ereignis, EingabeUmfeld umfeld,
                           QWidget* parent)
    : QDialog(parent), umfeld_(std::move(umfeld)), d_(vorgabe) {
  setWindowTitle(ereignis ? QStringLiteral("Ereignis-Daten") : QStringLiteral("Eingabe-Daten"));
  setObjectName(QStringLiteral("eingabe_daten"));
  auto* grid = new QGridLayout;
  int r = 0;
  // Each call fills row `r` (label, widget and an optional extra in column 2), then moves to the
  // next row.
  auto zeile = [&](const char* label, QWidget* w, QWidget* extra = nullptr) {
    grid->addWidget(new QLabel(QString::fromUtf8(label)), r, 0);
    grid->addWidget(w, r, 1);
    if (extra != nullptr) grid->addWidget(extra, r, 2);
    ++r;
  };

  name_ = new QComboBox;
  name_->setEditable(true);
  name_->setObjectName(QStringLiteral("name"));
  name_->lineEdit()->setMaxLength(kFieldWidth);
  // Typed names are not added to the drop-down list; the list holds only entries from the
  // recent-entries store.
  name_->setInsertPolicy(QComboBox::NoInsert);
  name_->setMinimumWidth(260);
  zeile("Name:", name_);

  auto* sex = new QWidget;
  auto* sexl = new QHBoxLayout(sex);
  sexl->setContentsMargins(0, 0, 0, 0);
  // Button ids 0..2 are the values of `Geschlecht`; `checkedId()` gives -1 when no button is
  // checked.
  geschlecht_ = new QButtonGroup(this);
  const char* sex_namen[] = {"weiblich", "männlich", "neutral"};
  for (int i = 0; i < 3; ++i) {
    auto* b = new QRadioButton(QString::fromUtf8(sex_namen[i]));
    b->setObjectName(QStringLiteral("geschlecht%1").arg(i));
    geschlecht_->addButton(b, i);
    sexl->addWidget(b);
  }
  sexl->addStretch();
  zeile("", sex);

  datum_ = new QLineEdit;
  datum_->setObjectName(QStringLiteral("datum"));
  datum_->setMaxLength(12);
  gregorianisch_ = new QCheckBox(QStringLiteral("Gregorianisch"));
  auto* kalender = new QWidget;
  auto* kalender_zeile = new QHBoxLayout(kalender);
  kalender_zeile->setContentsMargins(0, 0, 0, 0);
  kalender_ = new QLabel;
  kalender_->setObjectName(QStringLiteral("kalender"));
  kalender_zeile->addWidget(gregorianisch_);
  kalender_zeile->addWidget(kalender_);
  zeile("Datum:", datum_, kalender);

  zeit_ = new QLineEdit;
  zeit_->setObjectName(QStringLiteral("zeit"));
  zeit_->setMaxLength(12);
  filter_setzen(zeit_, astro::time_field_accepts);
  zeile("Zeit:", zeit_);

  zone_ = new QLineEdit;
  zone_->setObjectName(QStringLiteral("zone"));
  zone_->setMaxLength(12);
  filter_setzen(zone_, astro::time_field_accepts);
  auto* ow = new QWidget;
  auto* owl = new QHBoxLayout(ow);
  owl->setContentsMargins(0, 0, 0, 0);
  ost_ = new QRadioButton(QStringLiteral("Ost"));
  west_ = new QRadioButton(QStringLiteral("West"));
  ost_->setObjectName(QStringLiteral("ost"));
  west_->setObjectName(QStringLiteral("west"));
  auto* ortszeit_knopf = new QPushButton(QStringLiteral("Ortszeit"));
  ortszeit_knopf->setObjectName(QStringLiteral("ortszeit"));
  owl->addWidget(ost_);
  owl->addWidget(west_);
  owl->addWidget(ortszeit_knopf);
  zeile("Zone:", zone_, ow);

  ort_ = new QComboBox;
  ort_->setEditable(true);
  ort_->setObjectName(QStringLiteral("ort"));
  ort_->lineEdit()->setMaxLength(kFieldWidth);
  ort_->setInsertPolicy(QComboBox::NoInsert);
  zeile("Ort:", ort_);

  land_ = new QLineEdit;
  land_->setObjectName(QStringLiteral("land"));
  land_->setMaxLength(3);
  auto* ll = new QPushButton(QStringLiteral("LL"));
  ll->setObjectName(QStringLiteral("ll"));
  zeile("Land:", land_, ll);

  laenge_ = new QLineEdit;
  laenge_->setObjectName(QStringLiteral("laenge"));
  laenge_->setMaxLength(16);
  filter_setzen(laenge_, astro::long_lat_field_accepts);
  breite_ = new QLineEdit;
  breite_->setObjectName(QStringLiteral("breite"));
  breite_->setMaxLength(16);
  filter_setzen(breite_, astro::long_lat_field_accepts);
  atlas_ = new QPushButton(QStringLiteral("&Ortskoordinaten\n und Zeitzone\n aktualisieren."));
  atlas_->setObjectName(QStringLiteral("atlas"));
  zeile("Länge:", laenge_);
  zeile("Breite:", breite_);
  // At this point `r` is the row after "Breite", so `r - 3` is the "Land" row. The atlas button
  // spans the Land, Länge and Breite rows in column 3.
  grid->addWidget(atlas_, r - 3, 3, 3, 1);

  text1_ = new QLineEdit;
  text1_->setObjectName(QStringLiteral("text1"));
  text1_->setMaxLength(kFieldWidth);
  text2_ = new QLineEdit;
  text2_->setObjectName(QStringLiteral("text2"));
  text2_->setMaxLength(kFieldWidth);
  zeile("Text1:", text1_);
  zeile("Text2:", text2_);

  auto* knoepfe = new QDialogButtonBox;
  auto* ok = knoepfe->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
  ok->setObjectName(QStringLiteral("ok"));
  knoepfe->addButton(QStringLiteral("Abbrechen"), QDialogButtonBox::RejectRole);
  auto* db = knoepfe->addButton(QStringLiteral("Datenbank"), QDialogButtonBox::ActionRole);
  db->setObjectName(QStringLiteral("datenbank"));
  // The button is usable only when a database callback is supplied.
  db->setEnabled(static_cast<bool>(umfeld_.datenbank));
  // The callback searches with the typed name. A result is merged into the current dialog data,
  // not into the start data, so fields it does not set keep what the user typed.
  connect(db, &QPushButton::clicked, this, [this] {
    const auto gewaehlt = umfeld_.datenbank(field_text(name_->currentText()));
    if (!gewaehlt) return;
    chart::grund_daten d = daten();
    storage::eingabe_uebernehmen(*gewaehlt, d);
    fuellen(d);
    kalender_zeigen();
  });
  auto* hj = knoepfe->addButton(QStringLiteral("Hier und Jetzt"), QDialogButtonBox::ActionRole);
  hj->setObjectName(QStringLiteral("hier_und_jetzt"));
  // `QDialog::accept` is virtual and is called through the member pointer, so the overriding
  // `accept` with its field checks runs on OK.
  connect(knoepfe, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(knoepfe, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* haupt = new QVBoxLayout(this);
  haupt->addLayout(grid);
  zeit_hinweise_aufbauen(haupt);
  haupt->addWidget(knoepfe);

  connect(datum_, &QLineEdit::editingFinished, this, [this] { datum_pruefen(); });
  // Typing in the date field clears the replaced-date mark, so a date the user edits is judged on
  // its own text.
  connect(datum_, &QLineEdit::textEdited, this, [this] { datum_ersetzt_ = false; });
  connect(zeit_, &QLineEdit::editingFinished, this, [this] { zeit_pruefen(); });
  connect(zone_, &QLineEdit::editingFinished, this, [this] { zone_pruefen(); });
  connect(laenge_, &QLineEdit::editingFinished, this, [this] { laenge_pruefen(); });
  connect(breite_, &QLineEdit::editingFinished, this, [this] { breite_pruefen(); });
  // The atlas button follows the date, place and country texts as they change, including changes
  // made by `setText`.
  connect(datum_, &QLineEdit::textChanged, this, [this] { atlas_knopf_pruefen(); });
  connect(zeit_, &QLineEdit::textChanged, this, [this] { atlas_knopf_pruefen(); });
  connect(ort_, &QComboBox::editTextChanged, this, [this] { atlas_knopf_pruefen(); });
  connect(land_, &QLineEdit::textChanged, this, [this] { atlas_knopf_pruefen(); });
  connect(ortszeit_knopf, &QPushButton::clicked, this, [this] { ortszeit(); });
  connect(atlas_, &QPushButton::clicked, this, [this] { atlas_suchen(); });
  connect(ll, &QPushButton::clicked, this, [this] { land_liste(); });
  connect(hj, &QPushButton::clicked, this, [this] { hier_und_jetzt(); });
  // Item data holds the store id. The entry may have been removed from the store since the list
  // was filled, so it is looked up again first.
  connect(name_, qOverload<int>(&QComboBox::activated), this, [this](int i) {
    if (umfeld_.eingaben == nullptr || i < 0) return;
    const auto id = name_->itemData(i).toULongLong();
    if (!umfeld_.eingaben->enthaelt(id)) return;
    chart::grund_daten d = daten();
    storage::eingabe_uebernehmen(umfeld_.eingaben->eintrag(id), d);
    fuellen(d);
  });
  connect(ort_, qOverload<int>(&QComboBox::activated), this, [this](int i) {
    if (umfeld_.orte == nullptr || i < 0) return;
    const auto id = ort_->itemData(i).toULongLong();
    if (!umfeld_.orte->enthaelt(id)) return;
    chart::grund_daten d = daten();
    storage::ort_uebernehmen(umfeld_.orte->eintrag(id), d.geo);
    fuellen(d);
  });
  // The filter on the popup views lets the Delete key remove entries; see `eventFilter`.
  name_->view()->installEventFilter(this);
  ort_->view()->installEventFilter(this);

  chart::grund_daten d = vorgabe;
  // An empty country is preset from the computer's country before the widgets are filled.
  if (d.geo.Land.empty()) d.geo.Land = umfeld_.computer_land;
  fuellen(d);
  kalender_zeigen();
}

// `clear()` also empties the edit text, so the typed text is saved and restored. Index -1 keeps
// any list entry from replacing the typed name. Entries are sorted by their display text.
void EingabeDaten::namen_fuellen() {
  const QString text = name_->currentText();
  name_->clear();
  if (umfeld_.eingaben != nullptr)
    for (const auto& [id, anzeige] : umfeld_.eingaben->anzeige())
      name_->addItem(to_qstring(anzeige), QVariant::fromValue<qulonglong>(id));
  name_->model()->sort(0);
  name_->setCurrentIndex(-1);
  name_->setEditText(text);
}

void EingabeDaten::orte_fuellen() {
  const QString text = ort_->currentText();
  ort_->clear();
  if (umfeld_.orte != nullptr)
    for (const auto& [id, anzeige] : umfeld_.orte->anzeige())
      ort_->addItem(to_qstring(anzeige), QVariant::fromValue<qulonglong>(id));
  ort_->model()->sort(0);
  ort_->setCurrentIndex(-1);
  ort_->setEditText(text);
}

// `d_` keeps every field that has no widget, for `daten()`. The name and place texts are set
// before their lists are refilled, because the refill restores the current edit text. The cached
// values are set here too, so `daten()` can fall back to them.
void EingabeDaten::fuellen(const chart::grund_daten& d) {
  d_ = d;
  name_->setEditText(to_qstring(d.Name));
  namen_fuellen();
  if (d.Geschlecht >= 0 && d.Geschlecht <= 2) {
    geschlecht_->button(d.Geschlecht)->setChecked(true);
  } else {
    // An exclusive group cannot be left with nothing checked, so exclusivity is turned off while
    // every button is cleared. This happens for any sex value outside 0..2.
    geschlecht_->setExclusive(false);
    for (auto* b : geschlecht_->buttons()) b->setChecked(false);
    geschlecht_->setExclusive(true);
  }
  datum_->setText(datum_mit_kalender(d));
  gregorianisch_wert_ = d.Gregorianisch != 0;
  datum_ersetzt_ = false;
  // An empty date is left empty; `datum_pruefen` would replace it with today.
  if (!d.Datum.empty()) datum_pruefen();
  zeit_wert_ = d.Zeit;
  zeit_->setText(to_qstring(astro::time_field_text(d.Zeit)));
  // The signed zone is split into its size and an east/west flag for the separate field and
  // radios.
  const storage::zone_anzeige z = storage::zone_zeigen(d.Zeit_Diff);
  zone_wert_ = z.betrag;
  zone_->setText(to_qstring(astro::time_field_text(z.betrag)));
  (z.west ? west_ : ost_)->setChecked(true);
  ort_->setEditText(to_qstring(d.geo.Ort));
  orte_fuellen();
  land_->setText(to_qstring(d.geo.Land));
  laenge_wert_ = d.geo.Laenge;
  breite_wert_ = d.geo.Breite;
  laenge_->setText(to_qstring(astro::long_lat_field_text(d.geo.Laenge, astro::kLongitudeLimit)));
  breite_->setText(to_qstring(astro::long_lat_field_text(d.geo.Breite, astro::kLatitudeLimit)));
  text1_->setText(to_qstring(d.Text1));
  text2_->setText(to_qstring(d.Text2));
  atlas_knopf_pruefen();
  // A filled sheet shows its derivation at once, not after the typing pause.
  if (herleitung_ != nullptr) herleitung_zeigen();
}

// The reader returns normalized text or nothing. The text is rewritten only when it differs, which
// avoids extra `textChanged` signals. On failure the typed text stays and the field is refocused
// and selected. This is deferred to a zero timer so that it runs after the focus change that ended
// the edit.
bool EingabeDaten::feld_pruefen(
    QLineEdit* feld, const std::function<std::optional<std::string>(const std::string&)>& lesen) {
  const auto text = lesen(to_std_string(feld->text()));
  if (text) {
    if (feld->text() != to_qstring(*text)) feld->setText(to_qstring(*text));
    return true;
  }
  QApplication::beep();
  QTimer::singleShot(0, feld, [feld] {
    feld->setFocus();
    feld->selectAll();
  });
  return false;
}

bool EingabeDaten::datum_pruefen() {
  // The reader also reports the calendar, which is kept with the date.
  const bool ok = feld_pruefen(datum_, [this](const std::string& t) -> std::optional<std::string> {
    const auto f = astro::read_date_field(t, heute());
    if (!f) return std::nullopt;
    gregorianisch_wert_ = f->gregorian;
    return f->text;
  });
  // An unreadable date is replaced by today's date and marked, so that the next OK still reports
  // the date once before using the replacement.
  if (!ok) {
    const astro::DateField f = astro::today_date_field(heute());
    gregorianisch_wert_ = f.gregorian;
    datum_->setText(to_qstring(f.text));
    datum_ersetzt_ = true;
  } else {
    datum_ersetzt_ = false;
  }
  return ok;
}

bool EingabeDaten::zeit_pruefen() {
  // The cached value changes only when the text reads; an unreadable time keeps the last accepted
  // one.
  return feld_pruefen(zeit_, [this](const std::string& t) -> std::optional<std::string> {
    const auto f = astro::read_time_field(t, astro::kClockTimeLimit);
    if (!f) return std::nullopt;
    zeit_wert_ = f->value;
    return f->text;
  });
}

bool EingabeDaten::zone_pruefen() {
  return feld_pruefen(zone_, [this](const std::string& t) -> std::optional<std::string> {
    const auto f = astro::read_time_field(t, astro::kZoneLimit);
    if (!f) return std::nullopt;
    zone_wert_ = f->value;
    return f->text;
  });
}

bool EingabeDaten::laenge_pruefen() {
  return feld_pruefen(laenge_, [this](const std::string& t) -> std::optional<std::string> {
    const auto f = astro::read_long_lat_field(t, astro::kLongitudeLimit);
    if (!f) return std::nullopt;
    laenge_wert_ = f->value;
    return f->text;
  });
}

bool EingabeDaten::breite_pruefen() {
  return feld_pruefen(breite_, [this](const std::string& t) -> std::optional<std::string> {
    const auto f = astro::read_long_lat_field(t, astro::kLatitudeLimit);
    if (!f) return std::nullopt;
    breite_wert_ = f->value;
    return f->text;
  });
}

// Reads the longitude first so that a freshly typed value counts; an unreadable one leaves the
// last accepted value. Degrees divided by 15 give hours, and the sign is flipped: a longitude of
// 15.0 decimal degrees gives -1.0. That value is then split into size and direction like any
// stored zone.
void EingabeDaten::ortszeit() {
  laenge_pruefen();
  const double zd = astro::packed_from_decimal(-astro::decimal_from_packed(laenge_wert_) / 15.0);
  const storage::zone_anzeige z = storage::zone_zeigen(zd);
  zone_wert_ = z.betrag;
  zone_->setText(to_qstring(astro::time_field_text(z.betrag)));
  (z.west ? west_ : ost_)->setChecked(true);
}

// Only checks that date, place and country are non-empty, not that they read.
void EingabeDaten::atlas_knopf_pruefen() {
  atlas_->setEnabled(!datum_->text().isEmpty() && !ort_->currentText().isEmpty() &&
                     !land_->text().isEmpty());
}

void EingabeDaten::atlas_suchen() {
  if (!atlas_->isEnabled()) return;
  chart::grund_daten d = daten();
  AtlasDialoge ui(this, umfeld_.meldung);
  double zd = 0.0;
  // The search changes these copies by reference. The dialog is refilled only when it reports a
  // hit, so a cancelled search leaves the fields as they were.
  std::string ort = d.geo.Ort, land = d.geo.Land;
  double laenge = d.geo.Laenge, breite = d.geo.Breite;
  zd = d.Zeit_Diff;
  if (!places::ort_suchen(umfeld_.atlas, ui, ort, land, laenge, breite, d.Datum, d.Zeit, &zd))
    return;
  d.geo.Ort = ort;
  d.geo.Land = land;
  d.geo.Laenge = laenge;
  d.geo.Breite = breite;
  d.Zeit_Diff = zd;
  fuellen(d);
}

void EingabeDaten::land_liste() {
  if (const auto code =
          land_waehlen(this, umfeld_.landliste, umfeld_.atlas.wurzel, umfeld_.meldung))
    land_->setText(to_qstring(*code));
}

// Returns the chosen country code, or nothing when the list file cannot be opened (reported
// through `meldung` as `kKeinLand`), on cancel, when a region rather than a country is selected,
// or when no code can be read from the entry's text.
std::optional<std::string> land_waehlen(QWidget* parent, const std::string& landliste,
                                        const std::string& atlas_wurzel,
                                        const std::function<void(const std::string&)>& meldung) {
  QFile f(to_qstring(landliste));
  if (!f.open(QIODevice::ReadOnly)) {
    if (meldung) meldung(places::meldung::kKeinLand);
    return std::nullopt;
  }
  const QByteArray bytes = f.readAll();
  const auto laender = places::laender_lesen(std::string_view(bytes.constData(), bytes.size()));
  const auto baum = places::laender_baum(laender, places::atlas_wurzel(atlas_wurzel));
  QDialog dlg(parent);
  dlg.setWindowTitle(QStringLiteral("TR-Länder-Liste"));
  auto* tree = new QTreeWidget;
  tree->setHeaderHidden(true);
  for (const auto& region : baum) {
    auto* top = new QTreeWidgetItem(tree, {to_qstring(region.name)});
    for (const auto& land : region.laender)
      new QTreeWidgetItem(top, {to_qstring(places::land_eintrag_text(land))});
  }
  auto* bb = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  QObject::connect(bb, &QDialogButtonBox::accepted, &dlg, &QDialog::accept);
  QObject::connect(bb, &QDialogButtonBox::rejected, &dlg, &QDialog::reject);
  // Double-clicking a country, which is a child item, accepts the dialog; double-clicking a region
  // does not.
  QObject::connect(tree, &QTreeWidget::itemDoubleClicked, &dlg, [&dlg](QTreeWidgetItem* it) {
    if (it->parent() != nullptr) dlg.accept();
  });
  auto* l = new QVBoxLayout(&dlg);
  l->addWidget(tree);
  l->addWidget(bb);
  dlg.resize(360, 480);
  if (dlg.exec() != QDialog::Accepted || tree->currentItem() == nullptr ||
      tree->currentItem()->parent() == nullptr)
    return std::nullopt;
  const std::string code = places::land_code_aus_text(to_std_string(tree->currentItem()->text(0)));
  if (code.empty()) return std::nullopt;
  return code;
}

// Takes the data from the callback when one is set, otherwise from the fixed value. The typed name
// is kept, or "Hier und Jetzt" when it is empty. Sex is set to neutral and the calendar to
// Gregorian. The texts and any other fields keep what the dialog holds now.
void EingabeDaten::hier_und_jetzt() {
  chart::grund_daten jetzt =
      umfeld_.hier_und_jetzt_holen ? umfeld_.hier_und_jetzt_holen() : umfeld_.hier_und_jetzt;
  const std::string name = field_text(name_->currentText());
  chart::grund_daten d = daten();
  d.Name = name.empty() ? std::string("Hier und Jetzt") : name;
  d.Geschlecht = 2;
  d.Datum = jetzt.Datum;
  d.Zeit = jetzt.Zeit;
  d.Zeit_Diff = jetzt.Zeit_Diff;
  d.Gregorianisch = 1;
  d.geo.Ort = jetzt.geo.Ort;
  d.geo.Land = jetzt.geo.Land;
  d.geo.Laenge = jetzt.geo.Laenge;
  d.geo.Breite = jetzt.geo.Breite;
  fuellen(d);
}

// Starts from `d_`, so fields without a widget pass through unchanged.
chart::grund_daten EingabeDaten::daten() const {
  chart::grund_daten d = d_;
  d.Name = field_text(name_->currentText());
  d.Geschlecht = static_cast<std::int16_t>(geschlecht_->checkedId());
  // Each value is the field's text when it reads, else the last value it accepted.
  const std::string dt = to_std_string(datum_->text());
  // A non-empty but unreadable date keeps the date from `d_`, which is the one last filled in; an
  // empty date clears it.
  if (const auto f = astro::read_date_field(dt, heute())) {
    d.Datum = f->text;
    d.Gregorianisch = f->gregorian ? 1 : 0;
  } else if (dt.empty()) {
    d.Datum.clear();
  }
  if (const auto f = astro::read_time_field(to_std_string(zeit_->text()), astro::kClockTimeLimit))
    d.Zeit = f->value;
  else
    d.Zeit = zeit_wert_;
  double zone = zone_wert_;
  if (const auto f = astro::read_time_field(to_std_string(zone_->text()), astro::kZoneLimit))
    zone = f->value;
  // The zone size is combined with the West radio into the stored signed value.
  d.Zeit_Diff = storage::zone_uebernehmen(zone, west_->isChecked());
  d.geo.Ort = field_text(ort_->currentText());
  // The country is cut to 3 characters and upper-cased, so typed "deu" becomes "DEU".
  d.geo.Land = to_std_string(land_->text().left(3).toUpper());
  if (const auto f =
          astro::read_long_lat_field(to_std_string(laenge_->text()), astro::kLongitudeLimit))
    d.geo.Laenge = f->value;
  else
    d.geo.Laenge = laenge_wert_;
  if (const auto f =
          astro::read_long_lat_field(to_std_string(breite_->text()), astro::kLatitudeLimit))
    d.geo.Breite = f->value;
  else
    d.geo.Breite = breite_wert_;
  d.Text1 = field_text(text1_->text());
  d.Text2 = field_text(text2_->text());
  return d;
}

// Checks in the order name, date, time, zone, longitude, latitude, and returns the first field
// that fails together with its `Feld`. A date replaced by today counts as a failure even though it
// reads.
std::optional<std::pair<QWidget*, Feld>> EingabeDaten::erster_fehler() const {
  if (name_->currentText().trimmed().isEmpty()) return std::pair{name_, Feld::Name};
  if (datum_ersetzt_ || !astro::read_date_field(to_std_string(datum_->text()), heute()))
    return std::pair{datum_, Feld::Datum};
  const std::pair<QLineEdit*, Feld> zeiten[] = {{zeit_, Feld::Zeit}, {zone_, Feld::Zone}};
  for (const auto& [e, f] : zeiten)
    if (!astro::read_time_field(to_std_string(e->text()),
                                f == Feld::Zeit ? astro::kClockTimeLimit : astro::kZoneLimit))
      return std::pair{e, f};
  const std::pair<QLineEdit*, Feld> orte[] = {{laenge_, Feld::Laenge}, {breite_, Feld::Breite}};
  for (const auto& [e, f] : orte)
    if (!astro::read_long_lat_field(to_std_string(e->text()), f == Feld::Laenge
                                                                  ? astro::kLongitudeLimit
                                                                  : astro::kLatitudeLimit))
      return std::pair{e, f};
  return std::nullopt;
}

void EingabeDaten::accept() {
  if (const auto fehler = erster_fehler()) {
    // The date put in place of an unreadable one is taken on the next OK.
    if (fehler->second == Feld::Datum) datum_ersetzt_ = false;
    feld_fehler(this, umfeld_.meldung, fehler->first, feld_meldung(fehler->second));
    return;
  }
  // Closes only when the fields read and this step also succeeds.
  if (!zeit_eindeutig_machen()) return;
  QDialog::accept();
}

// The Delete key in an open drop-down list removes the entry from its recent list.
bool EingabeDaten::eventFilter(QObject* obj, QEvent* ev) {
  // Delete is consumed for both popups, even when nothing was removed. The row leaves the list
  // only when the store confirms the removal. Events for other objects go to the base filter.
  if (ev->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(ev)->key() == Qt::Key_Delete) {
    const bool namen = obj == name_->view();
    QComboBox* box = namen ? name_ : (obj == ort_->view() ? ort_ : nullptr);
    if (box != nullptr) {
      const QModelIndex i = box->view()->currentIndex();
      if (i.isValid()) {
        const auto id = box->itemData(i.row()).toULongLong();
        const bool weg = namen ? (umfeld_.eingaben != nullptr && umfeld_.eingaben->entfernen(id))
                               : (umfeld_.orte != nullptr && umfeld_.orte->entfernen(id));
        if (weg) box->removeItem(i.row());
      }
      return true;
    }
  }
  return QDialog::eventFilter(obj, ev);
}

void AtlasDialoge::meldung(const std::string& text) {
  // Without a callback the message is dropped.
  if (meldung_) meldung_(text);
}

// No hits gives nothing, a single clear hit is taken without asking, and otherwise the user
// chooses in the selection dialog.
std::optional<std::size_t> AtlasDialoge::ort_waehlen(
    const std::vector<places::ort_treffer>& treffer) {
  if (treffer.empty()) return std::nullopt;
  if (const auto eindeutig = places::eindeutiger_treffer(treffer)) return eindeutig;
  return ort_auswahl(parent_, treffer);
}

}  // namespace shell
