/*
 * Three dialogs for correcting a chart's time. korrektur_orben edits the per-method on/off
 * switches and the orb grid and writes them into the caller's korrektur_para only on accept.
 * korrektur_methoden edits the method switches and the maximum change, opens the orb dialog on a
 * working copy, and commits to the caller only after the settings file was written. korrektur_dlg
 * drives a tools::Korrektur: events come from the workspace list or the two hooks, each command
 * acts on the tree node currently selected, and every change ends in auffrischen, which rebuilds
 * the tree from the correction. Each tree item stores its node (event, method, entry) as item
 * data, with -1 for the levels it does not reach.
 */
#include "shell/korrektur_dlg.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressDialog>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <cmath>

#include "settings/settings_file.h"
#include "shell/dialoge/asp_orb_dlg.h"

namespace shell {
namespace {

// Converts with the view's explicit length, so the text needs no terminating null character.
QString qs(std::string_view s) {
  return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// The item data role under which knoten_daten stores a node and knoten_von reads it back.
constexpr int kKnotenRolle = Qt::UserRole;

// The node of a tree item, packed as event, method and entry.
QVariant knoten_daten(const tools::Knoten& n) {
  // The event index goes in as qulonglong so a size_t fits regardless of its width; for example,
  // the method node of event 2, method 1 is stored as {2, 1, -1}.
  return QVariantList{static_cast<qulonglong>(n.event), n.method, n.entry};
}

// Expects the three-element list that auffrischen gives every item through knoten_daten.
tools::Knoten knoten_von(const QTreeWidgetItem* it) {
  const QVariantList v = it->data(0, kKnotenRolle).toList();
  return {static_cast<std::size_t>(v.at(0).toULongLong()), v.at(1).toInt(), v.at(2).toInt()};
}

// All three fields must match, -1 included, so an event node {e,-1,-1} never equals one of its own
// method or entry nodes.
bool gleich(const tools::Knoten& a, const tools::Knoten& b) {
  return a.event == b.event && a.method == b.method && a.entry == b.entry;
}

// Not auto-default, so focusing a button does not make it the one Enter presses; the object name
// lets knopf() and findChild locate it.
QPushButton* knopf_neu(QWidget* eltern, const QString& text, const char* name) {
  auto* b = new QPushButton(text, eltern);
  b->setObjectName(QString::fromLatin1(name));
  b->setAutoDefault(false);
  return b;
}

}  // namespace

// ----- korrektur_orben

korrektur_orben::korrektur_orben(storage::korrektur_para& para, QWidget* parent)
    : QDialog(parent), para_(para), tabs_(new QTabWidget(this)) {
  // Builds one tab per method, with aspect abbreviations in row 0 from column 2 and, for each orb
  // row, a name, an "Ein" box and one edit per aspect. The widgets are kept in ein_ and zellen_ so
  // accept can read them back; object names encode the indices, e.g. orb_1_3_0 is method 1, row 3,
  // aspect 0.
  setObjectName(QStringLiteral("korrektur_orben"));
  setWindowTitle(QStringLiteral("Korrektur Orben"));
  tabs_->setObjectName(QStringLiteral("tabs"));
  for (std::size_t m = 0; m < tools::kMethoden; ++m) {
    auto* seite = new QWidget;
    auto* g = new QGridLayout(seite);
    g->setHorizontalSpacing(2);
    g->setVerticalSpacing(1);
    for (std::size_t k = 0; k < analysis::kAspectCount; ++k) {
      auto* l = new QLabel(qs(analysis::aspects[k].abbrev), seite);
      l->setAlignment(Qt::AlignCenter);
      g->addWidget(l, 0, static_cast<int>(k) + 2);
    }
    for (std::size_t z = 0; z < analysis::kOrbRowCount; ++z) {
      const int zeile = static_cast<int>(z) + 1;
      g->addWidget(new QLabel(qs(analysis::orb_row_names[z]), seite), zeile, 0);
      auto* c = new QCheckBox(QStringLiteral("Ein"), seite);
      c->setObjectName(QStringLiteral("ein_%1_%2").arg(m).arg(z));
      c->setChecked(para_.koerper_ein[m][z] != 0);
      ein_[m][z] = c;
      g->addWidget(c, zeile, 1);
      for (std::size_t k = 0; k < analysis::kAspectCount; ++k) {
        // Cells show the current orb formatted by orb_text; the text is parsed back with orb_lesen
        // only in accept.
        auto* e = new QLineEdit(dialoge::orb_text(para_.orben[m].orb[z][k]), seite);
        e->setObjectName(QStringLiteral("orb_%1_%2_%3").arg(m).arg(z).arg(k));
        e->setFixedWidth(48);
        e->setAlignment(Qt::AlignRight);
        zellen_[m][z][k] = e;
        g->addWidget(e, zeile, static_cast<int>(k) + 2);
      }
    }
    tabs_->addTab(seite, qs(tools::methoden_namen[m]));
  }
  auto* knoepfe = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  knoepfe->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("ok"));
  connect(knoepfe, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(knoepfe, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* v = new QVBoxLayout(this);
  v->addWidget(tabs_);
  v->addWidget(knoepfe);
}

// Indices are cast to size_t, so a negative one turns into a very large value and fails the at()
// range check.
QCheckBox* korrektur_orben::ein(int methode, int zeile) const {
  return ein_.at(static_cast<std::size_t>(methode)).at(static_cast<std::size_t>(zeile));
}

QLineEdit* korrektur_orben::zelle(int methode, int zeile, int aspekt) const {
  return zellen_.at(static_cast<std::size_t>(methode))
      .at(static_cast<std::size_t>(zeile))
      .at(static_cast<std::size_t>(aspekt));
}

// Copies every box and cell into para_ only here, so Cancel leaves the caller's parameters
// untouched; whatever orb_lesen returns for a cell is stored without further checks.
void korrektur_orben::accept() {
  for (std::size_t m = 0; m < tools::kMethoden; ++m)
    for (std::size_t z = 0; z < analysis::kOrbRowCount; ++z) {
      para_.koerper_ein[m][z] = ein_[m][z]->isChecked() ? 1 : 0;
      for (std::size_t k = 0; k < analysis::kAspectCount; ++k)
        para_.orben[m].orb[z][k] = dialoge::orb_lesen(zellen_[m][z][k]->text());
    }
  QDialog::accept();
}

// ----- korrektur_methoden

korrektur_methoden::korrektur_methoden(storage::korrektur_para& para, std::filesystem::path datei,
                                       dialoge::Meldung meldung, QWidget* parent)
    : QDialog(parent),
      para_(para),
      arbeit_(para),
      datei_(std::move(datei)),
      meldung_(std::move(meldung)),
      stunden_(new QSpinBox(this)),
      minuten_(new QSpinBox(this)) {
  // para_ is the caller's set and stays untouched until accept; arbeit_ is a working copy that the
  // orb dialog may replace in the meantime.
  setObjectName(QStringLiteral("korrektur_methoden"));
  setWindowTitle(QStringLiteral("Korrektur Methoden"));
  auto* v = new QVBoxLayout(this);
  for (std::size_t m = 0; m < tools::kMethoden; ++m) {
    auto* c = new QCheckBox(qs(tools::methoden_namen[m]), this);
    c->setObjectName(QStringLiteral("methode_%1").arg(m));
    c->setChecked(para.methode_ein[m] != 0);
    methoden_[m] = c;
    v->addWidget(c);
  }
  // Hours and minutes; 0:00 is no limit.
  const double max = std::clamp(para.max_aenderung, 0.0, 24.0);
  int minuten = static_cast<int>(std::lround(max * 60.0));
  stunden_->setObjectName(QStringLiteral("stunden"));
  stunden_->setRange(0, 24);
  stunden_->setValue(minuten / 60);
  minuten_->setObjectName(QStringLiteral("minuten"));
  minuten_->setRange(0, 59);
  minuten_->setValue(minuten % 60);
  auto* zeile = new QHBoxLayout;
  auto* l = new QLabel(QStringLiteral("Max. Änderung der Ge- burtszeit für einen Aspekt: "), this);
  l->setWordWrap(true);
  zeile->addWidget(l, 1);
  zeile->addWidget(stunden_);
  zeile->addWidget(new QLabel(QStringLiteral(":"), this));
  zeile->addWidget(minuten_);
  zeile->addWidget(new QLabel(QStringLiteral("Stunden"), this));
  v->addLayout(zeile);
  auto* orben = knopf_neu(this, QStringLiteral("Korrektur Orben"), "orben");
  connect(orben, &QPushButton::clicked, this, [this] {
    // The orb dialog edits a copy of arbeit_, which replaces arbeit_ only when accepted; even then
    // the orbs reach para_ only when this dialog is accepted as well.
    storage::korrektur_para kopie = arbeit_;
    korrektur_orben d(kopie, this);
    if (orben_ausfuehren(d) == QDialog::Accepted) arbeit_ = kopie;
  });
  v->addWidget(orben);
  auto* knoepfe = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  knoepfe->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("ok"));
  connect(knoepfe, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(knoepfe, &QDialogButtonBox::rejected, this, &QDialog::reject);
  v->addWidget(knoepfe);
}

void korrektur_methoden::accept() {
  // The spin boxes allow up to 24:59, so the total is checked: 24:00 (1440) passes, while 24:01
  // shows the message and keeps the dialog open.
  const int minuten = stunden_->value() * 60 + minuten_->value();
  if (minuten > 24 * 60) {
    dialoge::melden(meldung_, this, "Die Änderung darf höchstens 24 Stunden betragen.");
    return;
  }
  storage::korrektur_para neu = arbeit_;
  for (std::size_t m = 0; m < tools::kMethoden; ++m)
    neu.methode_ein[m] = methoden_[m]->isChecked() ? 1 : 0;
  // Stored back as fractional hours, e.g. 90 minutes becomes 1.5.
  neu.max_aenderung = minuten / 60.0;
  // The file is written before para_ is assigned, so on failure para_ really stays as it was, as
  // the message says, and the dialog stays open.
  if (!storage::einstellungen_schreiben(datei_, neu)) {
    dialoge::melden(meldung_, this,
                    "Die Datei " + datei_.string() +
                        " konnte nicht geschrieben werden.\n\nDie Parameter bleiben unverändert.");
    return;
  }
  para_ = neu;
  QDialog::accept();
}

// ----- korrektur_dlg

korrektur_dlg::korrektur_dlg(tools::Korrektur& korr, KorrekturUmfeld umfeld, QWidget* parent)
    : QDialog(parent),
      korr_(korr),
      umfeld_(std::move(umfeld)),
      liste_(new QListWidget(this)),
      baum_(new QTreeWidget(this)),
      abweichung_(new QLineEdit(this)),
      ok_(knopf_neu(this, QStringLiteral("Ergebnis als neues Horoskop aufnehmen"), "ok")) {
  // Builds three columns: the event sources on the left, the tree with the mean in the middle, and
  // the commands on the right. OK stays disabled until a computation has run.
  setObjectName(QStringLiteral("korrektur_dlg"));
  setWindowTitle(QStringLiteral("Horoskop korrigieren"));

  auto* fuer = new QHBoxLayout;
  fuer->addWidget(new QLabel(QStringLiteral("Korrektur für:"), this));
  auto* name = new QLabel(QString::fromStdString(korr_.radix().daten.Name), this);
  name->setObjectName(QStringLiteral("name"));
  QFont f = name->font();
  f.setBold(true);
  name->setFont(f);
  fuer->addWidget(name, 1);

  // Left: the workspace's events and the ways of adding one.
  liste_->setObjectName(QStringLiteral("ereignisse"));
  for (const chart::ereignis& e : umfeld_.arbeitsbereich)
    liste_->addItem(QString::fromStdString(e.daten.Name + ",  " + e.daten.Datum));
  // Preselects the first row so "Ereignis hinzufügen" works at once; with an empty list the row
  // stays -1 and aus_liste does nothing.
  if (liste_->count() > 0) liste_->setCurrentRow(0);
  connect(liste_, &QListWidget::itemDoubleClicked, this, [this] { aus_liste(); });
  auto* links = new QVBoxLayout;
  links->addWidget(new QLabel(QStringLiteral("Ereignis aus Arbeitsbereich:"), this));
  links->addWidget(liste_, 1);
  auto* hinzu = knopf_neu(this, QStringLiteral("Ereignis hinzufügen"), "hinzufuegen");
  auto* eing = knopf_neu(this, QStringLiteral("Ereignis eingeben"), "eingeben");
  auto* db = knopf_neu(this, QStringLiteral("Ereignis aus Datenbank"), "datenbank");
  // Each button is enabled only when its hook is set; eingeben and aus_datenbank check the hook
  // again themselves.
  eing->setEnabled(static_cast<bool>(umfeld_.eingeben));
  db->setEnabled(static_cast<bool>(umfeld_.aus_datenbank));
  connect(hinzu, &QPushButton::clicked, this, [this] { aus_liste(); });
  connect(eing, &QPushButton::clicked, this, [this] { eingeben(); });
  connect(db, &QPushButton::clicked, this, [this] { aus_datenbank(); });
  for (QPushButton* b : {hinzu, eing, db}) links->addWidget(b);

  // Middle: the tree and the mean.
  baum_->setObjectName(QStringLiteral("baum"));
  baum_->setHeaderHidden(true);
  baum_->setMinimumWidth(420);
  QFont fest(QStringLiteral("Monospace"));
  fest.setStyleHint(QFont::TypeWriter);
  baum_->setFont(fest);
  abweichung_->setObjectName(QStringLiteral("abweichung"));
  abweichung_->setReadOnly(true);
  auto* mitte = new QVBoxLayout;
  mitte->addWidget(baum_, 1);
  auto* mittel = new QHBoxLayout;
  mittel->addWidget(new QLabel(QStringLiteral("Mittlere Abweichung:"), this));
  mittel->addWidget(abweichung_);
  mitte->addLayout(mittel);

  // Right: the commands on the tree, OK and Cancel.
  auto* rechts = new QVBoxLayout;
  // Each entry pairs a caption with the object name that the click handler uses to dispatch the
  // command.
  const std::pair<const char*, const char*> befehle[] = {{"Rechnen", "rechnen"},
                                                         {"Alles Rechnen", "alles"},
                                                         {"Verwenden Ein-Aus", "umschalten"},
                                                         {"Ereignis entfernen", "entfernen"},
                                                         {"Korrektur Parameter", "parameter"}};
  for (const auto& [text, kennung] : befehle) {
    QPushButton* b = knopf_neu(this, QString::fromUtf8(text), kennung);
    rechts->addWidget(b);
    const QString k = QString::fromLatin1(kennung);
    // The captured name picks exactly one of the five commands.
    connect(b, &QPushButton::clicked, this, [this, k] {
      if (k == QLatin1String("rechnen")) rechnen();
      if (k == QLatin1String("alles")) alles_rechnen();
      if (k == QLatin1String("umschalten")) umschalten();
      if (k == QLatin1String("entfernen")) entfernen();
      if (k == QLatin1String("parameter")) parameter();
    });
  }
  rechts->addStretch(1);
  ok_->setEnabled(false);
  ok_->setDefault(false);
  connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
  auto* abbrechen =
      knopf_neu(this, QStringLiteral("Ergebnis verwerfen\nund Schließen"), "abbrechen");
  connect(abbrechen, &QPushButton::clicked, this, &QDialog::reject);
  rechts->addWidget(ok_);
  rechts->addWidget(abbrechen);

  auto* unten = new QHBoxLayout;
  unten->addLayout(links, 2);
  unten->addLayout(mitte, 5);
  unten->addLayout(rechts, 2);
  auto* v = new QVBoxLayout(this);
  v->addLayout(fuer);
  v->addLayout(unten, 1);
  // Fills the tree from whatever events korr_ already holds.
  auffrischen();
}

QPushButton* korrektur_dlg::knopf(const QString& name) const {
  return findChild<QPushButton*>(name);
}

bool korrektur_dlg::hinzufuegen(const chart::ereignis& e) {
  // When add_event refuses the event, the tree is not redrawn and the caller gets false.
  if (!korr_.add_event(e)) return false;
  auffrischen();
  return true;
}

bool korrektur_dlg::aus_liste() {
  const int i = liste_->currentRow();
  // List rows follow the order of arbeitsbereich because the list was filled from it; the check
  // also covers no current row (-1).
  if (i < 0 || static_cast<std::size_t>(i) >= umfeld_.arbeitsbereich.size()) return false;
  return hinzufuegen(umfeld_.arbeitsbereich[static_cast<std::size_t>(i)]);
}

bool korrektur_dlg::eingeben() {
  if (!umfeld_.eingeben) return false;
  const std::optional<chart::ereignis> e = umfeld_.eingeben();
  // An empty optional from the hook adds nothing and yields false.
  return e && hinzufuegen(*e);
}

bool korrektur_dlg::aus_datenbank() {
  if (!umfeld_.aus_datenbank) return false;
  const std::optional<chart::ereignis> e = umfeld_.aus_datenbank();
  return e && hinzufuegen(*e);
}

std::optional<tools::Knoten> korrektur_dlg::gewaehlt() const {
  const QTreeWidgetItem* it = baum_->currentItem();
  if (it == nullptr) return std::nullopt;
  // No current item means no node, and every tree command then returns without acting.
  return knoten_von(it);
}

void korrektur_dlg::rechnen() {
  const std::optional<tools::Knoten> n = gewaehlt();
  if (!n) return;
  // The computation is synchronous on the selected node; afterwards OK is enabled whatever the
  // computation produced.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  korr_.rechnen(*n);
  QApplication::restoreOverrideCursor();
  ok_->setEnabled(true);
  auffrischen();
}

void korrektur_dlg::alles_rechnen() {
  if (korr_.events().empty()) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // A range of 0..0 shows a busy indicator rather than a percentage.
  QProgressDialog fortschritt(QStringLiteral("Die Korrektur wird gerechnet ..."),
                              QStringLiteral("Abbrechen"), 0, 0, this);
  // Shown at once: while it is up it keeps the clicks from the tree the computation walks.
  fortschritt.setWindowModality(Qt::WindowModal);
  fortschritt.setMinimumDuration(0);
  fortschritt.show();
  // The computation runs on this thread; the progress window gets its events between entries.
  const tools::Ablauf a = korr_.alles_rechnen([&fortschritt] {
    QCoreApplication::processEvents();
    return fortschritt.wasCanceled();
  });
  fortschritt.reset();
  QApplication::restoreOverrideCursor();
  // OK is enabled when the run finished, or when it was cancelled but overall_mean is already
  // nonzero.
  ok_->setEnabled(a == tools::Ablauf::fertig || korr_.overall_mean() != 0.0);
  auffrischen();
}

void korrektur_dlg::umschalten() {
  const std::optional<tools::Knoten> n = gewaehlt();
  if (!n) return;
  korr_.umschalten(*n);
  auffrischen();
}

void korrektur_dlg::entfernen() {
  const std::optional<tools::Knoten> n = gewaehlt();
  if (!n) return;
  // Removes the whole event of the selected node, whichever level was selected; when no events are
  // left, OK is disabled again.
  korr_.remove_event(n->event);
  if (korr_.events().empty()) ok_->setEnabled(false);
  auffrischen();
}

void korrektur_dlg::parameter() {
  // The method dialog works on a copy; set_para runs only on accept, by which time the dialog has
  // already written the file.
  storage::korrektur_para p = korr_.para();
  korrektur_methoden d(p, umfeld_.para_datei, umfeld_.meldung, this);
  if (methoden_ausfuehren(d) == QDialog::Accepted) korr_.set_para(p);
}

void korrektur_dlg::auffrischen() {
  // The tree is drawn anew from the correction; selection and open nodes stay where they were.
  std::optional<tools::Knoten> wahl = gewaehlt();
  // Expanded states are saved by position: one flag per event and one per method child, for
  // restoring after clear().
  std::vector<bool> offen;
  std::vector<std::array<bool, tools::kMethoden>> offen_m;
  for (int i = 0; i < baum_->topLevelItemCount(); ++i) {
    QTreeWidgetItem* t = baum_->topLevelItem(i);
    offen.push_back(t->isExpanded());
    std::array<bool, tools::kMethoden> om{};
    for (int m = 0; m < t->childCount() && m < static_cast<int>(tools::kMethoden); ++m)
      om[static_cast<std::size_t>(m)] = t->child(m)->isExpanded();
    offen_m.push_back(om);
  }
  baum_->clear();
  QTreeWidgetItem* aktuell = nullptr;
  const auto& events = korr_.events();
  for (std::size_t e = 0; e < events.size(); ++e) {
    const tools::korr_data& k = events[e];
    auto* t = new QTreeWidgetItem(baum_, {QString::fromStdString(k.text)});
    t->setData(0, kKnotenRolle, knoten_daten({e, -1, -1}));
    if (wahl && gleich(*wahl, {e, -1, -1})) aktuell = t;
    for (std::size_t m = 0; m < tools::kMethoden; ++m) {
      const tools::Methode& mo = k.methods[m];
      auto* mi = new QTreeWidgetItem(t, {QString::fromStdString(mo.text)});
      const int mm = static_cast<int>(m);
      mi->setData(0, kKnotenRolle, knoten_daten({e, mm, -1}));
      if (wahl && gleich(*wahl, {e, mm, -1})) aktuell = mi;
      for (std::size_t j = 0; j < mo.entries.size(); ++j) {
        auto* ei = new QTreeWidgetItem(mi, {QString::fromStdString(mo.entries[j].text)});
        const tools::Knoten n{e, mm, static_cast<int>(j)};
        ei->setData(0, kKnotenRolle, knoten_daten(n));
        if (wahl && gleich(*wahl, n)) aktuell = ei;
      }
      // Restored by index, so after an event is removed the following events take on the saved
      // states of their predecessors. Method nodes of events beyond the saved count keep the
      // tree's default state.
      if (e < offen_m.size()) mi->setExpanded(offen_m[e][m]);
    }
    // Events beyond the saved count, i.e. newly added ones, open expanded.
    t->setExpanded(e < offen.size() ? offen[e] : true);
  }
  // If the old node no longer exists, the event at the old index is chosen, limited to the last
  // one: with 4 events and event 3 selected, removing it leaves 3 items and selects item min(2, 3)
  // = 2. Without a previous selection the first event is chosen.
  if (aktuell == nullptr && baum_->topLevelItemCount() > 0)
    aktuell = baum_->topLevelItem(
        std::min(baum_->topLevelItemCount() - 1, wahl ? static_cast<int>(wahl->event) : 0));
  if (aktuell != nullptr) baum_->setCurrentItem(aktuell);
  // The mean deviation line is refreshed from korr_ on every redraw.
  abweichung_->setText(QString::fromStdString(korr_.overall_text()));
}

}  // namespace shell
