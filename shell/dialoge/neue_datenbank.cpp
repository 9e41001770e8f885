/*
 * Implements a paged database browser dialog and its search-selection dialog. The browser runs a
 * query through storage::db_browser in abfrage, sets the page top oben_ by name search or
 * scrolling, and fills seiten_modell with only pro_seite_ rows in seite_fuellen. The separate
 * scroll bar rollen_ spans the whole result and drives blaettern. Sorting, changing the table and
 * toggling the selection each re-run abfrage and then name_suchen, in that order, so the page
 * lands in the new result. The selection dialog loads and saves one numbered selection file, and
 * the two free functions open the browser modally and turn the chosen row into a chart or an
 * event.
 */
#include "shell/dialoge/neue_datenbank.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "astro/bodies.h"
#include "settings/settings_file.h"
#include "storage/database.h"

namespace dialoge {

namespace {

// Button captions chosen by auswahl_text from the shared auswahl_ein flag: the first while the
// selection filter is on, the second while it is off.
constexpr const char* kAuswahlEin = "Auswahl ist Ein (Ausschalten)";
constexpr const char* kAuswahlAus = "Auswahl ist Aus (Einschalten)";

// Width of column 1 ("Typ") by table.
constexpr std::array<int, storage::kTabellenAnzahl> kTypBreite{50, 120, 100, 100, 80, 80, 80};

// The 18 bodies of the selection lists: Sonne .. Vesta, Asc, MC.
QStringList koerper() {
  // Takes entries 0..15 of astro::body_names and appends Asc and MC, so a body is list index
  // 0..17; in the planet combo the leading "kein Planet" shifts these by one.
  QStringList l;
  for (int b = 0; b < 16; ++b) l << to_qstring(astro::body_names[static_cast<std::size_t>(b)]);
  l << QStringLiteral("Asc") << QStringLiteral("MC");
  return l;
}

}  // namespace

// ----- the page model

void seiten_modell::setzen(std::vector<chart::horos_kurz> zeilen, int spalten, int sortiert) {
  // The reset around the swap makes attached views drop their cached rows, columns and header
  // texts, because row count, column count and sorted column can all change together.
  beginResetModel();
  zeilen_ = std::move(zeilen);
  spalten_ = spalten;
  sortiert_ = sortiert;
  endResetModel();
}

// Bounds-checked access that gives null for a negative or past-the-end row, so data() and the
// dialog's callers can ignore stale or empty indices.
const chart::horos_kurz* seiten_modell::zeile(int r) const {
  return r >= 0 && r < static_cast<int>(zeilen_.size()) ? &zeilen_[static_cast<std::size_t>(r)]
                                                        : nullptr;
}

// Flat table: a valid parent has no children, and the top level counts only the rows of the
// current page, not of the whole result.
int seiten_modell::rowCount(const QModelIndex& p) const {
  return p.isValid() ? 0 : static_cast<int>(zeilen_.size());
}

int seiten_modell::columnCount(const QModelIndex& p) const {
  return p.isValid() ? 0 : spalten_;
}

// DisplayRole gives the column text from storage::listen_text, UserRole gives the row's VR_ID as
// qulonglong, and every other role is empty.
QVariant seiten_modell::data(const QModelIndex& i, int rolle) const {
  const chart::horos_kurz* k = zeile(i.row());
  if (k == nullptr) return {};
  if (rolle == Qt::DisplayRole) {
    // An event row names its kind in "Typ".
    if (i.column() == 1 && spalten_ == storage::kEreignisSpalten) return QStringLiteral("Ereignis");
    return to_qstring(storage::listen_text(*k, i.column()));
  }
  if (rolle == Qt::UserRole) return static_cast<qulonglong>(k->VR_ID);
  return {};
}

// Only horizontal display headers have text; listen_kopf is told whether this section is the
// sorted column, so that column can be marked.
QVariant seiten_modell::headerData(int sektion, Qt::Orientation o, int rolle) const {
  if (o != Qt::Horizontal || rolle != Qt::DisplayRole) return {};
  return to_qstring(storage::listen_kopf(sektion, sektion == sortiert_));
}

// ----- the browser

neue_datenbank::neue_datenbank(BrowserUmfeld umfeld, int tabelle, const QString& such_name,
                               QWidget* parent)
    : QDialog(parent), umfeld_(std::move(umfeld)), browser_(*umfeld_.db) {
  // Without a state from the application, the dialog uses its own member, so zustand is never null
  // after this line; that state then lasts only as long as this dialog.
  if (umfeld_.zustand == nullptr) umfeld_.zustand = &eigener_zustand_;
  setWindowTitle(QString::fromUtf8("Vireon Datenbank"));
  setObjectName(QStringLiteral("neue_datenbank"));
  // Out-of-range table numbers fall back to table 0, so both -1 and kTabellenAnzahl open table 0.
  tabelle_ = tabelle >= 0 && tabelle < storage::kTabellenAnzahl ? tabelle : 0;

  name_ = new QLineEdit(such_name);
  name_->setObjectName(QStringLiteral("such_name"));
  name_->setMaxLength(static_cast<int>(storage::kBreiteName));
  typ_ = new QComboBox;
  typ_->setObjectName(QStringLiteral("typ"));
  for (std::string_view n : storage::tabellen_namen) typ_->addItem(to_qstring(n));
  typ_->setCurrentIndex(tabelle_);

  modell_ = new seiten_modell(this);
  liste_ = new QTableView;
  liste_->setObjectName(QStringLiteral("liste"));
  liste_->setModel(modell_);
  liste_->setSelectionBehavior(QAbstractItemView::SelectRows);
  liste_->setSelectionMode(QAbstractItemView::SingleSelection);
  liste_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // The table's own vertical scroll bar is off because it only ever holds one page; rollen_
  // scrolls through the whole result instead.
  liste_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  liste_->setShowGrid(false);
  liste_->setWordWrap(false);
  liste_->setAlternatingRowColors(true);
  liste_->verticalHeader()->hide();
  // A fixed row height lets seitengroesse compute rows per page as viewport height divided by this
  // size.
  liste_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  liste_->verticalHeader()->setDefaultSectionSize(liste_->fontMetrics().height() + 6);
  liste_->horizontalHeader()->setSectionsClickable(true);
  liste_->horizontalHeader()->setHighlightSections(false);
  liste_->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  // The filter on the table catches key presses at the page edges, and the one on its viewport
  // sends wheel events to rollen_ (see eventFilter).
  liste_->installEventFilter(this);
  liste_->viewport()->installEventFilter(this);
  rollen_ = new QScrollBar(Qt::Vertical);
  rollen_->setObjectName(QStringLiteral("rollbalken"));

  anzahl_ = new QLabel;
  anzahl_->setObjectName(QStringLiteral("anzahl"));
  auswahl_knopf_ = new QPushButton;
  auswahl_knopf_->setObjectName(QStringLiteral("auswahl"));
  auto* loeschen_k = new QPushButton(QString::fromUtf8("Löschen"));
  loeschen_k->setObjectName(QStringLiteral("loeschen"));
  auto* abbrechen = new QPushButton(QStringLiteral("Abbrechen"));
  abbrechen->setObjectName(QStringLiteral("abbrechen"));
  auto* ok = new QPushButton(QStringLiteral("OK"));
  ok->setObjectName(QStringLiteral("ok"));
  ok->setDefault(true);

  auto* oben = new QHBoxLayout;
  oben->addWidget(new QLabel(QStringLiteral("Such-Name:")));
  oben->addWidget(name_, 1);
  oben->addSpacing(16);
  oben->addWidget(new QLabel(QStringLiteral("Horoskop-Typ:")));
  oben->addWidget(typ_);
  auto* mitte = new QHBoxLayout;
  mitte->setSpacing(0);
  mitte->addWidget(liste_, 1);
  mitte->addWidget(rollen_);
  auto* unten = new QHBoxLayout;
  unten->addWidget(anzahl_);
  unten->addStretch();
  unten->addWidget(auswahl_knopf_);
  unten->addWidget(loeschen_k);
  unten->addWidget(abbrechen);
  unten->addWidget(ok);
  auto* l = new QVBoxLayout(this);
  l->addLayout(oben);
  l->addLayout(mitte, 1);
  l->addLayout(unten);

  // textEdited fires only on user edits, so setting such_name in the constructor does not call
  // name_getippt.
  connect(name_, &QLineEdit::textEdited, this, [this](const QString& t) { name_getippt(t); });
  // activated fires only on a user choice; tabelle_setzen updates the combo itself when it is
  // called from code.
  connect(typ_, qOverload<int>(&QComboBox::activated), this, [this](int i) { tabelle_setzen(i); });
  connect(liste_->horizontalHeader(), &QHeaderView::sectionClicked, this,
          [this](int s) { sortieren(s); });
  connect(liste_, &QTableView::doubleClicked, this, [this] { accept(); });
  // Example: with oben_ 100 and pro_seite_ 20 the slider goes to 81; with a one-row page the step
  // is still 1, and the position never drops below 0.
  connect(rollen_, &QScrollBar::actionTriggered, this, [this](int aktion) {
    // A page up moves back by one row less than a page.
    if (aktion == QAbstractSlider::SliderPageStepSub)
      rollen_->setSliderPosition(
          std::max(0, static_cast<int>(oben_) - std::max(1, pro_seite_ - 1)));
  });
  // A negative value is clamped to 0 before the conversion to unsigned.
  connect(rollen_, &QScrollBar::valueChanged, this,
          [this](int v) { blaettern(static_cast<std::uint32_t>(std::max(0, v))); });
  connect(auswahl_knopf_, &QPushButton::clicked, this, [this] { auswahl_knopf(); });
  connect(loeschen_k, &QPushButton::clicked, this, [this] { loeschen(); });
  connect(abbrechen, &QPushButton::clicked, this, &QDialog::reject);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);

  resize(980, 520);
  // A saved selection is loaded only when the filter was left on from an earlier opening; the file
  // is picked by the shared auswahl_nr.
  if (umfeld_.zustand->auswahl_ein) {
    storage::einstellungen_laden(
        umfeld_.auswahl_verzeichnis / storage::auswahl_dateiname(umfeld_.zustand->auswahl_nr),
        auswahl_);
  }
  // The event table has no selection filter, so it is switched off in the shared state and its
  // button is disabled.
  if (tabelle_ == storage::kEreignisTabelle) umfeld_.zustand->auswahl_ein = false;
  auswahl_knopf_->setEnabled(tabelle_ != storage::kEreignisTabelle);
  // pro_seite_ must be known before the first page is fetched; resizeEvent recomputes it and
  // refills the page once the real viewport height is known.
  seitengroesse();
  abfrage();
  spalten_breiten();
  name_suchen();
}

// Each column gets a fixed width, columns 1 and 2 being sized from sample strings in the current
// font plus 15 pixels. Column 1 is then overridden by the per-table width from kTypBreite.
void neue_datenbank::spalten_breiten() {
  const QFontMetrics fm(font());
  const int breiten[] = {140,
                         fm.horizontalAdvance(QStringLiteral("Radix")) + 15,
                         fm.horizontalAdvance(QStringLiteral("55.55.5555")) + 15,
                         65,
                         100,
                         100,
                         100,
                         100,
                         100,
                         100,
                         100};
  for (int c = 0; c < modell_->columnCount(); ++c) liste_->setColumnWidth(c, breiten[c]);
  liste_->setColumnWidth(1, kTypBreite[static_cast<std::size_t>(tabelle_)]);
}

// Rows per page is the viewport height divided by the row height, at least 1; for example 400 px /
// 24 px gives 16. The scroll bar's page step follows, so a page-down click moves by a full page.
void neue_datenbank::seitengroesse() {
  const int zeile = liste_->verticalHeader()->defaultSectionSize();
  const int hoehe = liste_->viewport()->height();
  pro_seite_ = std::max(1, hoehe / std::max(1, zeile));
  rollen_->setPageStep(pro_seite_);
}

// Refills only when the number of rows per page changed, so a resize that keeps the count fetches
// no new page.
void neue_datenbank::resizeEvent(QResizeEvent* e) {
  QDialog::resizeEvent(e);
  const int alt = pro_seite_;
  seitengroesse();
  if (pro_seite_ != alt) seite_fuellen();
}

void neue_datenbank::auswahl_text() {
  auswahl_knopf_->setText(
      QString::fromUtf8(umfeld_.zustand->auswahl_ein ? kAuswahlEin : kAuswahlAus));
}

// A selection with no condition forces the filter off before the query, so the button text and the
// query agree. The sort column is read back from the browser afterwards, and the scroll range
// becomes 0..count-1, or 0 when the result is empty. Signals are blocked so that setting the range
// does not trigger blaettern.
void neue_datenbank::abfrage() {
  if (!auswahl_.hat_bedingung()) umfeld_.zustand->auswahl_ein = false;
  auswahl_text();
  // Empty default orb table, used when the environment provides none.
  const analysis::orben_para leer;
  abfrage_ok_ = browser_.abfrage(tabelle_, sortierung_, umfeld_.zustand->auswahl_ein, auswahl_,
                                 umfeld_.orben != nullptr ? *umfeld_.orben : leer, umfeld_.regel);
  sortierung_ = browser_.sortierung();
  anzahl_->setText(to_qstring(browser_.anzahl_text()));
  const QSignalBlocker b(rollen_);
  rollen_->setRange(0, static_cast<int>(browser_.anzahl() > 0 ? browser_.anzahl() - 1 : 0));
}

// The browser returns the result row where the typed name belongs, and the page is then filled
// from that row.
void neue_datenbank::name_suchen() {
  oben_ = browser_.name_suchen(to_std_string(name_->text()));
  seite_fuellen();
}

// Rows changed, so the old selection is cleared. The scroll bar is moved to oben_ with its signals
// blocked, so it does not re-enter blaettern.
void neue_datenbank::seite_fuellen() {
  const int spalten =
      tabelle_ == storage::kEreignisTabelle ? storage::kEreignisSpalten : storage::kListenSpalten;
  // After a failed query the list stays empty.
  modell_->setzen(abfrage_ok_ && browser_.anzahl() > 0
                      ? browser_.seite(oben_, static_cast<std::uint32_t>(pro_seite_))
                      : std::vector<chart::horos_kurz>{},
                  spalten, sortierung_);
  liste_->clearSelection();
  const QSignalBlocker b(rollen_);
  rollen_->setValue(static_cast<int>(oben_));
}

// Clamps the top to the last row: with 50 rows, blaettern(70) puts row 49 on top, and an empty
// result gives 0.
void neue_datenbank::blaettern(std::uint32_t oben) {
  const std::uint32_t n = browser_.anzahl();
  oben_ = n == 0 ? 0 : std::min(oben, n - 1);
  seite_fuellen();
}

// Typing first looks for a row on the current page whose name starts with the text, ignoring case,
// and only selects it. Only when none matches, or the field is empty, does it search the whole
// result and move the page.
void neue_datenbank::name_getippt(const QString& text) {
  if (!text.isEmpty()) {
    for (int r = 0; r < modell_->rowCount(); ++r) {
      if (to_qstring(modell_->zeile(r)->Name).startsWith(text, Qt::CaseInsensitive)) {
        liste_->selectRow(r);
        return;
      }
    }
  }
  name_suchen();
}

// Clicking the column that is already sorted, or a column outside the model, does nothing;
// otherwise the query is re-run sorted by that column and the page is placed at the typed name
// again.
void neue_datenbank::sortieren(int spalte) {
  if (spalte == sortierung_ || spalte < 0 || spalte >= modell_->columnCount()) return;
  sortierung_ = spalte;
  abfrage();
  name_suchen();
}

// For the event table, a sort column the event list lacks falls back to 0 and the filter goes off.
// Column widths are set last, after name_suchen has given the model the new column count.
void neue_datenbank::tabelle_setzen(int tabelle) {
  if (tabelle < 0 || tabelle >= storage::kTabellenAnzahl) return;
  tabelle_ = tabelle;
  if (typ_->currentIndex() != tabelle) typ_->setCurrentIndex(tabelle);
  if (tabelle_ == storage::kEreignisTabelle) {
    if (sortierung_ >= storage::kEreignisSpalten) sortierung_ = 0;
    umfeld_.zustand->auswahl_ein = false;
  }
  auswahl_knopf_->setEnabled(tabelle_ != storage::kEreignisTabelle);
  abfrage();
  name_suchen();
  spalten_breiten();
}

// Toggles the filter. Switching it on opens the selection dialog; cancelling it, or accepting a
// selection with no condition, leaves the filter off and skips the query. The chosen number and
// data are stored even when the selection turns out to have no condition.
void neue_datenbank::auswahl_knopf() {
  if (!umfeld_.zustand->auswahl_ein) {
    datenbank_auswahl dlg(umfeld_.zustand->auswahl_nr, umfeld_.auswahl_verzeichnis, this);
    if (dlg.exec() != QDialog::Accepted) return;
    umfeld_.zustand->auswahl_nr = dlg.nummer();
    auswahl_ = dlg.auswahl();
    if (!auswahl_.hat_bedingung()) return;
    umfeld_.zustand->auswahl_ein = true;
  } else {
    umfeld_.zustand->auswahl_ein = false;
  }
  abfrage();
  name_suchen();
}

// Deletes the first selected row by VR_ID, and nothing changes when the browser reports failure.
// Afterwards the count and scroll range are refreshed and blaettern(oben_) re-clamps the top; for
// example, deleting the single row on the last page moves the top back to the new last row.
void neue_datenbank::loeschen() {
  const QModelIndexList sel = liste_->selectionModel()->selectedRows();
  if (sel.isEmpty()) return;
  const chart::horos_kurz* k = modell_->zeile(sel.first().row());
  if (k == nullptr || !browser_.loeschen(k->VR_ID)) return;
  anzahl_->setText(to_qstring(browser_.anzahl_text()));
  {
    const QSignalBlocker b(rollen_);
    rollen_->setRange(0, static_cast<int>(browser_.anzahl() > 0 ? browser_.anzahl() - 1 : 0));
  }
  blaettern(oben_);
}

// ergebnis_ is set only when a row is selected; OK with no selection still accepts and leaves
// ergebnis_ empty. A double-click also comes here.
void neue_datenbank::accept() {
  const QModelIndexList sel = liste_->selectionModel()->selectedRows();
  if (!sel.isEmpty()) {
    if (const chart::horos_kurz* k = modell_->zeile(sel.first().row()))
      ergebnis_ = browser_.waehlen(k->VR_ID);
  }
  QDialog::accept();
}

bool neue_datenbank::eventFilter(QObject* o, QEvent* e) {
  // Wheel events are forwarded to rollen_ and consumed, so they scroll the whole result rather
  // than the single page.
  if (o == liste_->viewport() && e->type() == QEvent::Wheel) {
    QApplication::sendEvent(rollen_, e);
    return true;
  }
  // Down on the last row moves one row on, Page Down a full page, and Page Up one row less than a
  // page. Moving forward keeps the row index, capped at the new page's end; moving back selects
  // row 0. Other keys fall through to normal handling.
  if (o == liste_ && e->type() == QEvent::KeyPress) {
    // Moving past the page's edge scrolls the result by a row or a page.
    const auto* k = static_cast<QKeyEvent*>(e);
    const int r = liste_->currentIndex().row();
    const int n = modell_->rowCount();
    int schritt = 0;
    if (k->key() == Qt::Key_Down && r == n - 1) schritt = 1;
    if (k->key() == Qt::Key_Up && r == 0) schritt = -1;
    if (k->key() == Qt::Key_PageDown) schritt = pro_seite_;
    if (k->key() == Qt::Key_PageUp) schritt = -std::max(1, pro_seite_ - 1);
    if (schritt != 0) {
      // Signed 64-bit arithmetic, so that a backward step from a small unsigned oben_ clamps to 0
      // instead of wrapping; for example, oben_ 5 with Page Up on a 20-row page gives 0.
      const std::int64_t ziel =
          std::max<std::int64_t>(0, static_cast<std::int64_t>(oben_) + schritt);
      blaettern(static_cast<std::uint32_t>(ziel));
      if (modell_->rowCount() > 0)
        liste_->selectRow(schritt > 0 ? std::min(r, modell_->rowCount() - 1) : 0);
      return true;
    }
  }
  return QDialog::eventFilter(o, e);
}

// ----- the search selection

datenbank_auswahl::datenbank_auswahl(int nr, std::filesystem::path verzeichnis, QWidget* parent)
    : QDialog(parent), verzeichnis_(std::move(verzeichnis)) {
  setWindowTitle(QStringLiteral("Datenbank Auswahl"));
  setObjectName(QStringLiteral("datenbank_auswahl"));
  nummer_ = new QComboBox;
  nummer_->setObjectName(QStringLiteral("nummer"));
  // Items are shown from 1, while the 0-based combo index is the number passed to
  // auswahl_dateiname.
  for (int i = 1; i <= storage::kAuswahlAnzahl; ++i)
    nummer_->addItem(QStringLiteral("Such-Auswahl %1").arg(i));

  // Planet index 0 means no planet. Place index 0 is "Aspekt zu" (an aspect to a partner body),
  // followed by the signs and then houses 01..12.
  QStringList planeten{QStringLiteral("kein Planet")};
  planeten << koerper();
  QStringList orte{QStringLiteral("Aspekt zu")};
  for (std::string_view z : astro::sign_names) orte << to_qstring(z);
  for (int h = 1; h <= 12; ++h) orte << QString::asprintf("%02d. Haus", h);
  const QStringList joins{QStringLiteral("oder"), QStringLiteral("und")};

  auto* g = new QGridLayout;
  g->addWidget(new QLabel(QStringLiteral("Suche alle Horoskope, bei denen")), 0, 0, 1, 5);
  for (std::size_t i = 0; i < 2; ++i) {
    const int row = static_cast<int>(i) + 1;
    // Captures i by reference, so each name carries the row number 1 or 2, for example planet1 or
    // ort2.
    auto combo = [&](const QStringList& l, const QString& name) {
      auto* c = new QComboBox;
      c->addItems(l);
      c->setObjectName(name.arg(i + 1));
      return c;
    };
    planet_[i] = combo(planeten, QStringLiteral("planet%1"));
    ort_[i] = combo(orte, QStringLiteral("ort%1"));
    partner_[i] = combo(koerper(), QStringLiteral("partner%1"));
    g->addWidget(planet_[i], row, 0);
    g->addWidget(new QLabel(QStringLiteral("in")), row, 1);
    g->addWidget(ort_[i], row, 2);
    g->addWidget(partner_[i], row, 3);
    // Changing the planet or the place re-evaluates which combos are enabled.
    connect(planet_[i], qOverload<int>(&QComboBox::currentIndexChanged), this,
            [this] { freigeben(); });
    connect(ort_[i], qOverload<int>(&QComboBox::currentIndexChanged), this,
            [this] { freigeben(); });
  }
  for (std::size_t j = 0; j < 3; ++j) {
    verknuepfung_[j] = new QComboBox;
    verknuepfung_[j]->addItems(joins);
    verknuepfung_[j]->setObjectName(QStringLiteral("verknuepfung%1").arg(j + 1));
  }
  g->addWidget(verknuepfung_[0], 1, 4);
  g->addWidget(verknuepfung_[1], 2, 4);
  text1_ = new QLineEdit;
  text1_->setObjectName(QStringLiteral("text1"));
  text1_->setMaxLength(50);
  text2_ = new QLineEdit;
  text2_->setObjectName(QStringLiteral("text2"));
  text2_->setMaxLength(50);
  g->addWidget(new QLabel(QString::fromUtf8("Text1 enthält:")), 3, 0);
  g->addWidget(text1_, 3, 1, 1, 3);
  g->addWidget(verknuepfung_[2], 3, 4);
  g->addWidget(new QLabel(QString::fromUtf8("Text2 enthält:")), 4, 0);
  g->addWidget(text2_, 4, 1, 1, 3);

  auto* box = new QGroupBox(QStringLiteral("Aspektauswahl"));
  auto* ag = new QGridLayout(box);
  for (std::size_t k = 0; k < aspekte_.size(); ++k) {
    aspekte_[k] = new QCheckBox(to_qstring(analysis::aspects[k].name));
    aspekte_[k]->setObjectName(QStringLiteral("aspekt%1").arg(k));
    // Aspect boxes are laid out in columns of five; for example, k = 7 goes to row 2, column 1.
    ag->addWidget(aspekte_[k], static_cast<int>(k % 5), static_cast<int>(k / 5));
  }

  auto* ok = new QPushButton(QStringLiteral("OK"));
  ok->setObjectName(QStringLiteral("ok"));
  ok->setDefault(true);
  auto* abbrechen = new QPushButton(QStringLiteral("Abbrechen"));
  abbrechen->setObjectName(QStringLiteral("abbrechen"));
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(abbrechen, &QPushButton::clicked, this, &QDialog::reject);
  auto* knoepfe = new QHBoxLayout;
  knoepfe->addStretch();
  knoepfe->addWidget(ok);
  knoepfe->addWidget(abbrechen);

  auto* kopf = new QHBoxLayout;
  kopf->addWidget(nummer_);
  kopf->addStretch();
  auto* l = new QVBoxLayout(this);
  l->addLayout(kopf);
  l->addLayout(g);
  l->addWidget(box);
  l->addLayout(knoepfe);

  // Invalid numbers fall back to selection 0. The index signal is connected only after the first
  // setCurrentIndex, so the initial selection is loaded once.
  nr_ = nr >= 0 && nr < storage::kAuswahlAnzahl ? nr : 0;
  nummer_->setCurrentIndex(nr_);
  laden(nr_);
  connect(nummer_, qOverload<int>(&QComboBox::currentIndexChanged), this,
          [this](int i) { laden(i); });
}

// Resets a_ to defaults before reading, so fields missing from the file do not keep values of the
// previously shown selection.
void datenbank_auswahl::laden(int nr) {
  nr_ = nr;
  a_ = {};
  // A missing or damaged file leaves the defaults (and what could be read).
  storage::einstellungen_laden(verzeichnis_ / storage::auswahl_dateiname(nr), a_);
  zeigen();
}

// Combo indices come straight from the stored fields, and bit k of aspekt_maske checks aspect k;
// freigeben then sets the enabled states to match.
void datenbank_auswahl::zeigen() {
  const std::array<std::int32_t, 2> planet{a_.planet1, a_.planet2}, ort{a_.ort1, a_.ort2},
      partner{a_.partner1, a_.partner2};
  for (std::size_t i = 0; i < 2; ++i) {
    planet_[i]->setCurrentIndex(planet[i]);
    ort_[i]->setCurrentIndex(ort[i]);
    partner_[i]->setCurrentIndex(partner[i]);
  }
  verknuepfung_[0]->setCurrentIndex(a_.verknuepfung1);
  verknuepfung_[1]->setCurrentIndex(a_.verknuepfung2);
  verknuepfung_[2]->setCurrentIndex(a_.verknuepfung3);
  text1_->setText(to_qstring(a_.text1));
  text2_->setText(to_qstring(a_.text2));
  for (std::size_t k = 0; k < aspekte_.size(); ++k)
    aspekte_[k]->setChecked((a_.aspekt_maske >> k) & 1);
  freigeben();
}

// A place needs a planet, and the partner combo is enabled only when place index 0 ("Aspekt zu")
// is chosen.
void datenbank_auswahl::freigeben() {
  for (std::size_t i = 0; i < 2; ++i) {
    const bool planet = planet_[i]->currentIndex() > 0;
    ort_[i]->setEnabled(planet);
    partner_[i]->setEnabled(planet && ort_[i]->currentIndex() == 0);
  }
}

// Reads every control back into a_, rebuilding the mask from scratch; for example, aspects 0 and 2
// checked give 5. The number currently shown, not the one the dialog opened with, becomes nr_ and
// names the file written.
void datenbank_auswahl::accept() {
  a_.planet1 = planet_[0]->currentIndex();
  a_.ort1 = ort_[0]->currentIndex();
  a_.partner1 = partner_[0]->currentIndex();
  a_.planet2 = planet_[1]->currentIndex();
  a_.ort2 = ort_[1]->currentIndex();
  a_.partner2 = partner_[1]->currentIndex();
  a_.verknuepfung1 = verknuepfung_[0]->currentIndex();
  a_.verknuepfung2 = verknuepfung_[1]->currentIndex();
  a_.verknuepfung3 = verknuepfung_[2]->currentIndex();
  a_.text1 = to_std_string(text1_->text());
  a_.text2 = to_std_string(text2_->text());
  a_.aspekt_maske = 0;
  for (std::size_t k = 0; k < aspekte_.size(); ++k)
    if (aspekte_[k]->isChecked()) a_.aspekt_maske |= 1 << k;
  nr_ = nummer_->currentIndex();
  // A file that cannot be written is ignored; the selection applies for this run.
  storage::einstellungen_schreiben(verzeichnis_ / storage::auswahl_dateiname(nr_), a_);
  QDialog::accept();
}

// ----- the commands

std::optional<chart::horoskop> horoskop_aus_datenbank(QWidget* parent, const BrowserUmfeld& umfeld,
                                                      int tabelle, const std::string& name) {
  // Gives nothing without an open database, before any dialog is built. After OK the result can
  // still be empty when no row was selected.
  if (umfeld.db == nullptr || !umfeld.db->offen()) return std::nullopt;
  neue_datenbank dlg(umfeld, tabelle, to_qstring(name), parent);
  if (dlg.exec() != QDialog::Accepted) return std::nullopt;
  return dlg.ergebnis();
}

// Starts on the event table, but the user can switch tables. A row from the event table is
// reloaded by VR_ID as a full event, while a chart row only gives its data and Julian day to a
// fresh event.
std::optional<chart::ereignis> ereignis_aus_datenbank(QWidget* parent, const BrowserUmfeld& umfeld,
                                                      const std::string& name) {
  if (umfeld.db == nullptr || !umfeld.db->offen()) return std::nullopt;
  neue_datenbank dlg(umfeld, storage::kEreignisTabelle, to_qstring(name), parent);
  if (dlg.exec() != QDialog::Accepted || !dlg.ergebnis()) return std::nullopt;
  const chart::horoskop& h = *dlg.ergebnis();
  if (dlg.tabelle() == storage::kEreignisTabelle) return umfeld.db->ereignis_laden(h.VR_ID);
  chart::ereignis e;
  e.daten = h.daten;
  e.julian_day = h.julian_day;
  return e;
}

}  // namespace dialoge
