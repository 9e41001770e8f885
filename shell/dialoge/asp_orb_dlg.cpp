/*
 * Edits the orb tables, one tab per orb method, as a grid of 17 shown table rows by the aspects.
 * The grid holds only one method's values at a time: zeigen fills the cells from a table, and
 * speichern reads them back when the tab changes and on OK, so a table changes only at those
 * moments. Cell text goes through orb_text and orb_lesen as packed degrees.minutes. The row and
 * column buttons form one selection across both arrays, at most one checked. The context-menu
 * commands act on that checked row or column by reading every cell into a grid, changing it and
 * writing back only the texts that differ.
 */
#include "shell/dialoge/asp_orb_dlg.h"

#include <QContextMenuEvent>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabBar>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "settings/orb_datei.h"

namespace dialoge {

namespace {

// Upper limit on the characters a cell's line edit accepts while typing.
constexpr int kZellenBreite = 8;  // characters a cell accepts
// kZ is the number of grid rows and kA the number of aspect columns; Gitter is the working grid
// that befehl reads the cells into.
constexpr std::size_t kZ = kOrbZeilen;
constexpr std::size_t kA = analysis::kAspectCount;
using Gitter = std::array<std::array<double, kA>, kZ>;

// Pairs a context-menu command id with its label; the order of kBefehle is the order of the menu.
struct befehl_text {
  int id;
  const char* text;
};
constexpr befehl_text kBefehle[] = {
    {von_links_oben, "von links/oben übernehmen"},
    {von_rechts_unten, "von rechts/unten übernehmen"},
    {nach_rechts_unten, "nach rechts/unten kopieren"},
    {nach_links_oben, "nach links/oben kopieren"},
    {wie_erster_wert, "Alle Werte wie 1. Wert"},
    {auf_null, "Alle Werte auf Null"},
    {negativ, "Alle Werte negativ"},
    {positiv, "Alle Werte positiv"},
    {invertieren, "Alle Werte invertieren"},
};

// Reads an optionally signed run of digits; false when there is none.
bool ganzzahl(const QString& t, qsizetype& i, long long& wert, bool& minus) {
  while (i < t.size() && t[i].isSpace()) ++i;
  // At most one sign is taken, and it only sets `minus`; the value itself stays unsigned.
  minus = false;
  if (i < t.size() && (t[i] == u'-' || t[i] == u'+')) {
    minus = t[i] == u'-';
    ++i;
  }
  // Digits are counted from here, so a lone sign or a separator gives false even though `i` has
  // moved past it.
  const qsizetype anfang = i;
  wert = 0;
  while (i < t.size() && t[i] >= u'0' && t[i] <= u'9') {
    // Once the value reaches 100000000, further digits are consumed but no longer added, so a long
    // run cannot overflow.
    if (wert < 100000000) wert = wert * 10 + (t[i].unicode() - u'0');
    ++i;
  }
  // True only when at least one digit was read; leading spaces and a sign are consumed either way.
  return i > anfang;
}

}  // namespace

// The integer part is degrees and the first two decimals are minutes: 3.30 shows as "3°30'".
QString orb_text(double dm) {
  // The comparison is false for NaN too, so NaN and magnitudes above 10000 both show as 0°00'.
  if (!(std::fabs(dm) <= 10000.0)) dm = 0.0;
  const bool minus = dm < 0.0;
  const double a = std::fabs(dm);
  int grad = static_cast<int>(a);
  int minuten = static_cast<int>(std::lround((a - grad) * 100.0));
  // Rounding can reach a full hundred: 2.996 gives 99.6, rounded to 100, carried to 3°00'.
  if (minuten >= 100) {
    ++grad;
    minuten -= 100;
  }
  // Degrees alone would lose the sign below one degree, so it is added by hand: -0.30 shows as
  // "-0°30'", while -0.001 rounds to 0°00' without a sign.
  const bool zeichen = minus && (grad != 0 || minuten != 0);
  return QStringLiteral("%1%2°%3'")
      .arg(zeichen ? QStringLiteral("-") : QString())
      .arg(grad)
      .arg(minuten, 2, 10, QLatin1Char('0'));
}

// Text with no leading digits, including an empty cell, reads as 0.
double orb_lesen(const QString& text) {
  qsizetype i = 0;
  long long grad = 0;
  bool minus = false;
  if (!ganzzahl(text, i, grad, minus)) return 0.0;
  long long minuten = 0;
  if (i < text.size()) {
    // Exactly one character after the degrees is skipped, whatever it is, so "3°30'", "3.30" and
    // "3:30" all read alike.
    ++i;  // any one separator
    bool m_minus = false;
    // A sign in front of the minutes negates only the minutes part.
    if (ganzzahl(text, i, minuten, m_minus) && m_minus) minuten = -minuten;
  }
  // Minutes are divided by 100 with no check on their size: "3°30'" gives 3.30, and "3°150'" gives
  // 4.50.
  const double wert = static_cast<double>(grad) + static_cast<double>(minuten) / 100.0;
  // The leading sign applies to the whole value: "-2°15'" reads degrees 2 and minutes 15, then
  // returns -2.15.
  return minus ? -wert : wert;
}

// Grid rows 0..10 map straight to the table; rows 11..16 map to 12..17, so table row 11 is never
// shown.
int orb_zeile(int gitter_zeile) {
  return gitter_zeile < 11 ? gitter_zeile : gitter_zeile + 1;
}

asp_orb_dlg::asp_orb_dlg(analysis::orb_tables_t& tabellen, int tab, Meldung meldung,
                         QWidget* parent)
    : QDialog(parent), tabellen_(tabellen), meldung_(std::move(meldung)) {
  setWindowTitle(QStringLiteral("Aspekte und Orben"));
  setObjectName(QStringLiteral("asp_orb_dlg"));
  tabs_ = new QTabBar;
  tabs_->setObjectName(QStringLiteral("methoden"));
  tabs_->setUsesScrollButtons(false);  // all eight labels in full
  // Tab index equals method index, which is the index into `tabellen_`.
  for (std::string_view n : analysis::orb_method_names) tabs_->addTab(to_qstring(n));

  auto* gitter = new QGridLayout;
  gitter->setHorizontalSpacing(2);
  gitter->setVerticalSpacing(2);
  const QFontMetrics fm(font());
  // Column buttons and cells share this width so that the columns line up.
  const int zellen_breite = fm.horizontalAdvance(QStringLiteral("-00°00'")) + 14;
  for (std::size_t k = 0; k < kA; ++k) {
    auto* b = new QPushButton(to_qstring(analysis::aspects[k].abbrev));
    b->setObjectName(QStringLiteral("aspekt%1").arg(k));
    b->setCheckable(true);
    b->setFixedWidth(zellen_breite);
    b->setFocusPolicy(Qt::NoFocus);
    // Every row and column button goes through knopf_geklickt, which keeps the selection to one
    // button.
    connect(b, &QPushButton::clicked, this, [this, b] { knopf_geklickt(b); });
    spalten_[k] = b;
    gitter->addWidget(b, 0, static_cast<int>(k) + 1);
  }
  for (std::size_t z = 0; z < kZ; ++z) {
    // The label is taken through orb_zeile so that it names the table row the grid row edits.
    auto* b = new QPushButton(to_qstring(
        analysis::orb_row_names[static_cast<std::size_t>(orb_zeile(static_cast<int>(z)))]));
    b->setObjectName(QStringLiteral("planet%1").arg(z));
    b->setCheckable(true);
    b->setFocusPolicy(Qt::NoFocus);
    connect(b, &QPushButton::clicked, this, [this, b] { knopf_geklickt(b); });
    zeilen_[z] = b;
    gitter->addWidget(b, static_cast<int>(z) + 1, 0);
    for (std::size_t k = 0; k < kA; ++k) {
      auto* e = new QLineEdit;
      e->setObjectName(QStringLiteral("zelle_%1_%2").arg(z).arg(k));
      e->setMaxLength(kZellenBreite);
      e->setFixedWidth(zellen_breite);
      e->setAlignment(Qt::AlignRight);
      // The dialog's own menu serves the whole grid.
      e->setContextMenuPolicy(Qt::NoContextMenu);
      zellen_[z][k] = e;
      gitter->addWidget(e, static_cast<int>(z) + 1, static_cast<int>(k) + 1);
    }
  }
  auto* hinweis = new QLabel(
      QString::fromUtf8(" Negativer Wert: in allen Aspektarien - nicht in der Zeichnung.\n"
                        "    Eingabehilfen finden Sie mit der rechten Maustaste."));
  auto* knoepfe = new QDialogButtonBox;
  knoepfe->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole)
      ->setObjectName(QStringLiteral("ok"));
  knoepfe->addButton(QStringLiteral("Abbrechen"), QDialogButtonBox::RejectRole)
      ->setObjectName(QStringLiteral("abbrechen"));
  connect(knoepfe, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(knoepfe, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* l = new QVBoxLayout(this);
  l->addWidget(tabs_);
  l->addLayout(gitter);
  l->addWidget(hinweis);
  l->addWidget(knoepfe);

  // An out-of-range method falls back to the first tab.
  methode_ = (tab >= 0 && tab < analysis::kOrbMethodCount) ? tab : 0;
  tabs_->setCurrentIndex(methode_);
  zeigen(methode_);
  // Connected only after the first table is shown: otherwise setCurrentIndex would save the still
  // empty cells as zeros into method 0. On a change, methode_ still names the tab being left, so
  // its cells are stored before the new table is shown.
  connect(tabs_, &QTabBar::currentChanged, this, [this](int neu) {
    // -1 means no current tab; there is nothing to store or show.
    if (neu < 0) return;
    speichern(methode_);
    methode_ = neu;
    zeigen(methode_);
  });
}

// Still valid after exec returns, whether or not the dialog was accepted.
int asp_orb_dlg::tab() const {
  return methode_;
}

// The indices are not checked: zeile must be below kOrbZeilen and aspekt below kAspectCount.
QLineEdit* asp_orb_dlg::zelle(int zeile, int aspekt) const {
  return zellen_[static_cast<std::size_t>(zeile)][static_cast<std::size_t>(aspekt)];
}

void asp_orb_dlg::zeigen(int methode) {
  const analysis::orben_para& t = tabellen_[static_cast<std::size_t>(methode)];
  for (std::size_t z = 0; z < kZ; ++z)
    for (std::size_t k = 0; k < kA; ++k)
      zellen_[z][k]->setText(orb_text(t.at(orb_zeile(static_cast<int>(z)), static_cast<int>(k))));
}

// Every cell is written back; text that cannot be read becomes 0.
void asp_orb_dlg::speichern(int methode) {
  analysis::orben_para& t = tabellen_[static_cast<std::size_t>(methode)];
  for (std::size_t z = 0; z < kZ; ++z)
    for (std::size_t k = 0; k < kA; ++k)
      t.at(orb_zeile(static_cast<int>(z)), static_cast<int>(k)) = orb_lesen(zellen_[z][k]->text());
  // The hidden table row is left to the table, after all shown rows are in place.
  t.copy_true_node_row();
}

void asp_orb_dlg::accept() {
  // Only tab changes and OK move the grid into the tables, so Cancel drops the edits on the
  // current tab, although tables stored by earlier tab changes stay changed.
  speichern(methode_);
  QDialog::accept();
}

// Qt has already toggled the button; its new state is kept, all buttons are cleared, and that
// state is restored, so a click checks the button alone or unchecks it.
void asp_orb_dlg::knopf_geklickt(QPushButton* k) {
  const bool an = k->isChecked();
  abwaehlen();
  k->setChecked(an);
}

// Rows are searched before columns; under the one-selection rule at most one button is checked
// anyway.
QPushButton* asp_orb_dlg::gewaehlt() const {
  for (QPushButton* b : zeilen_)
    if (b->isChecked()) return b;
  for (QPushButton* b : spalten_)
    if (b->isChecked()) return b;
  return nullptr;
}

void asp_orb_dlg::abwaehlen() {
  for (QPushButton* b : zeilen_) b->setChecked(false);
  for (QPushButton* b : spalten_) b->setChecked(false);
}

void asp_orb_dlg::contextMenuEvent(QContextMenuEvent* e) {
  // Shift+F10 and the menu key come without a pointer: the dialog's top left corner.
  const QPoint pos = e->reason() == QContextMenuEvent::Mouse ? e->pos() : QPoint(0, 0);
  // A right click on a row or column button selects that line first; on a cell the selection stays
  // as it was. Other push buttons under the pointer, such as OK, are not selected.
  if (auto* b = qobject_cast<QPushButton*>(childAt(pos))) {
    const bool knopf = std::find(zeilen_.begin(), zeilen_.end(), b) != zeilen_.end() ||
                       std::find(spalten_.begin(), spalten_.end(), b) != spalten_.end();
    if (knopf) {
      abwaehlen();
      b->setChecked(true);
    }
  }
  // Without a checked line the menu would have nothing to act on, so only the message appears.
  if (gewaehlt() == nullptr) {
    melden(meldung_, this, "Wählen Sie einen Planeten oder einen Aspekt.");
    return;
  }
  // The menu is built on the first request and reused; each action carries its id and calls
  // befehl.
  if (menue_ == nullptr) {
    menue_ = new QMenu(this);
    menue_->setObjectName(QStringLiteral("eingabehilfen"));
    for (const befehl_text& b : kBefehle) {
      QAction* a = menue_->addAction(QString::fromUtf8(b.text));
      a->setData(b.id);
      const int id = b.id;
      connect(a, &QAction::triggered, this, [this, id] { befehl(id); });
    }
  }
  // popup does not block, so befehl reads the selection when an action is chosen.
  menue_->popup(mapToGlobal(pos) + QPoint(10, 10));
}

bool asp_orb_dlg::befehl(int id) {
  QPushButton* k = gewaehlt();
  if (k == nullptr) return false;
  // Values come from the cell texts, not the table, so edits not yet stored are included; the
  // result reaches the table only at the next speichern.
  Gitter v{};
  for (std::size_t z = 0; z < kZ; ++z)
    for (std::size_t a = 0; a < kA; ++a) v[z][a] = orb_lesen(zellen_[z][a]->text());

  const auto zi = std::find(zeilen_.begin(), zeilen_.end(), k);
  const bool zeile = zi != zeilen_.end();
  // One cell of the selected line by its position along the line: a cell of the row, or a
  // row's cell of the column. `n` cells along the line, `m` lines beside it.
  const std::size_t sel =
      zeile ? static_cast<std::size_t>(zi - zeilen_.begin())
            : static_cast<std::size_t>(std::find(spalten_.begin(), spalten_.end(), k) -
                                       spalten_.begin());
  // Index of the last line: 16 for a row, 13 for a column.
  const std::size_t letzte = zeile ? kZ - 1 : kA - 1;
  const std::size_t laenge = zeile ? kA : kZ;
  // cell(l, i): line l (a row when a row is selected, else a column), position i along it.
  auto zelle = [&](std::size_t linie, std::size_t i) -> double& {
    // A column swaps the indices, so one copy loop serves rows and columns.
    return zeile ? v[linie][i] : v[i][linie];
  };
  auto kopieren = [&](std::size_t von, std::size_t nach) {
    for (std::size_t i = 0; i < laenge; ++i) zelle(nach, i) = zelle(von, i);
  };
  switch (id) {
    case von_links_oben:
      // The first line has nothing above or left of it; false leaves the grid and the selection
      // unchanged.
      if (sel < 1) return false;
      kopieren(sel - 1, sel);
      break;
    case von_rechts_unten:
      // Row 16 has no row below to take from, so the command fails there.
      if (sel >= letzte) return false;
      kopieren(sel + 1, sel);
      break;
    case nach_rechts_unten:
      if (sel >= letzte) return false;
      kopieren(sel, sel + 1);
      break;
    case nach_links_oben:
      if (sel < 1) return false;
      kopieren(sel, sel - 1);
      break;
    case wie_erster_wert:
      // A row takes its first aspect; a column takes its first row.
      for (std::size_t i = 1; i < laenge; ++i) {
        if (zeile) {
          v[sel][i] = v[sel][0];
        } else {
          v[i][sel] = v[0][sel];
        }
      }
      break;
    // Each cell of the line alone: "Alle Werte invertieren" turns 3.30 into -3.30, shown "-3°30'".
    case auf_null:
    case negativ:
    case positiv:
    case invertieren:
      for (std::size_t i = 0; i < laenge; ++i) {
        double& x = zeile ? v[sel][i] : v[i][sel];
        if (id == auf_null) x = 0.0;
        if (id == negativ) x = -std::fabs(x);
        if (id == positiv) x = std::fabs(x);
        if (id == invertieren) x = -x;
      }
      break;
    default:
      return false;
  }
  // Every cell is rewritten through orb_text, so hand-typed text such as "3.30" becomes "3°30'";
  // cells whose text already matches are left alone.
  for (std::size_t z = 0; z < kZ; ++z)
    for (std::size_t a = 0; a < kA; ++a) {
      const QString t = orb_text(v[z][a]);
      if (zellen_[z][a]->text() != t) zellen_[z][a]->setText(t);
    }
  // The selection is cleared only on success.
  abwaehlen();
  return true;
}

bool orben_bearbeiten(QWidget* parent, analysis::orb_tables_t& tabellen, int& tab,
                      const std::filesystem::path& datei, Meldung meldung) {
  asp_orb_dlg dlg(tabellen, tab, std::move(meldung), parent);
  const bool ok = dlg.exec() == QDialog::Accepted;
  // The shown tab is reported back even after Cancel.
  tab = dlg.tab();
  if (!ok) return false;
  // Only OK writes the tables to `datei`; tables stored by tab changes before a Cancel stay
  // changed in memory.
  storage::orb_tabellen_schreiben(datei, tabellen);
  return true;
}

}  // namespace dialoge
