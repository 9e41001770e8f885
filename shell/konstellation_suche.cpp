/*
 * Runs the constellation search command as a loop of three dialogs. Suchen1Dlg collects the
 * parameters: a moving body, one target (a sign, a house or a body with an optional half-sum
 * partner), a direction, and three aspect sets held as bit masks. SuchFortschritt shows the step
 * counter while the search pumps events, and records a cancel. such_ergebnis shows the outcome and
 * returns one of four choices. KonstellationsSuche::ausfuehren snapshots both charts, writes a
 * found moment into the moving chart, and either restores the snapshots or keeps, overwrites or
 * adds the result, storing the parameters in the workspace each round.
 */
#include "shell/konstellation_suche.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <cstdio>
#include <optional>
#include <string>

#include "analysis/orbs.h"
#include "astro/bodies.h"
#include "document/workspace.h"

namespace shell {
namespace {

// The size is passed explicitly, so a string_view that is not null-terminated converts correctly.
QString qs(std::string_view s) {
  return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// The object name lets the combo box be found by name with findChild.
QComboBox* liste(const char* name) {
  auto* c = new QComboBox;
  c->setObjectName(QString::fromLatin1(name));
  return c;
}

// The title and the name are joined with no separator between them.
QString titel_und_name(const chart::horoskop& h) {
  return QStringLiteral("des ") + qs(h.Bezeichnung) + qs(h.daten.Name);
}

}  // namespace

// ----- Suchen1Dlg

Suchen1Dlg::Suchen1Dlg(const chart::horoskop& moving, const chart::horoskop& target,
                       const std::vector<int>& selected, const tools::SearchParameters& start,
                       QWidget* parent)
    : QDialog(parent), p_(start) {
  setWindowTitle(QStringLiteral("Konstellation suchen"));
  moving_ = liste("bewegter_koerper");
  target_ = liste("ziel_koerper");
  partner_ = liste("partner");
  // The three body lists hold the same entries in the order of `selected`, so their indices are
  // positions in `selected`, not body numbers.
  for (int body : selected) {
    const QString name = qs(astro::body_names[static_cast<std::size_t>(body)]);
    moving_->addItem(name);
    target_->addItem(name);
    partner_->addItem(name);
  }
  sign_ = liste("zeichen");
  for (const auto& s : astro::sign_names) sign_->addItem(qs(s));
  house_ = liste("haus");
  // Gives "01. Haus" … "12. Haus", so list index 0 is the first house.
  for (int k = 1; k <= 12; ++k) house_->addItem(QString::asprintf("%02d. Haus", k));
  set_ = liste("aspekt_auswahl");
  // Index k of this list selects aspect_sets[k], for k from 0 to 2.
  for (int k = 1; k <= 3; ++k) set_->addItem(QStringLiteral("Aspekt Auswahl %1").arg(k));

  // The row counter advances only after a row's last widget, so a label in column 2 shares its row
  // with the combo box before it.
  auto* oben = new QGridLayout;
  int r = 0;
  oben->addWidget(new QLabel(QStringLiteral("Suche die Zeit, an dem der/die")), r, 0);
  oben->addWidget(moving_, r, 1);
  oben->addWidget(new QLabel(titel_und_name(moving)), r++, 2);
  oben->addWidget(new QLabel(QStringLiteral("in das Tierkreiszeichen ")), r, 0);
  oben->addWidget(sign_, r++, 1);
  oben->addWidget(new QLabel(QStringLiteral("oder in das Haus ")), r, 0);
  oben->addWidget(house_, r, 1);
  oben->addWidget(new QLabel(QStringLiteral("geht, ")), r++, 2);
  oben->addWidget(new QLabel(QStringLiteral("oder Aspekte ")), r, 0);
  oben->addWidget(set_, r++, 1);
  oben->addWidget(new QLabel(QStringLiteral("zu dem Planeten ")), r, 0);
  oben->addWidget(target_, r++, 1);
  oben->addWidget(new QLabel(QStringLiteral("bzw. zur Halbsumme mit ")), r, 0);
  oben->addWidget(partner_, r, 1);
  oben->addWidget(new QLabel(QStringLiteral("bildet.")), r++, 2);
  oben->addWidget(new QLabel(titel_und_name(target)), r++, 1, 1, 2);

  auto* richtung = new QGroupBox(QStringLiteral("Suche "));
  auto* rl = new QVBoxLayout(richtung);
  direction_ = new QButtonGroup(this);
  const char* richtungen[] = {"in beide Richtungen", "nur vorwärts", "nur rückwärts"};
  for (int k = 0; k < 3; ++k) {
    auto* b = new QRadioButton(QString::fromUtf8(richtungen[k]));
    b->setObjectName(QStringLiteral("richtung_%1").arg(k));
    direction_->addButton(b, k);
    rl->addWidget(b);
  }
  // Button ids 0 to 2 equal the direction values; a stored value above 2 falls back to searching
  // both ways.
  if (auto* b = direction_->button(p_.direction <= 2 ? p_.direction : 0)) b->setChecked(true);

  auto* aspekte = new QGroupBox;
  aspekte->setObjectName(QStringLiteral("aspekte"));
  auto* al = new QGridLayout(aspekte);
  set_label_ = new QLabel;
  set_label_->setObjectName(QStringLiteral("aspekt_auswahl_titel"));
  al->addWidget(set_label_, 0, 0, 1, 2);
  // The boxes fill columns of seven: aspect k goes to row 1 + k % 7 and column k / 7, so k = 9
  // lands in row 3, column 1. Box k stands for bit k of a set's mask.
  for (int k = 0; k < analysis::kAspectCount; ++k) {
    auto* c = new QCheckBox(qs(analysis::aspects[static_cast<std::size_t>(k)].name));
    c->setObjectName(QStringLiteral("aspekt_%1").arg(k));
    boxes_.push_back(c);
    al->addWidget(c, 1 + k % 7, k / 7);
  }

  start_ = new QPushButton(QStringLiteral("Suche beginnen"));
  start_->setObjectName(QStringLiteral("suche_beginnen"));
  start_->setDefault(true);
  auto* abbrechen = new QPushButton(QStringLiteral("Abbrechen"));
  abbrechen->setObjectName(QStringLiteral("abbrechen"));
  connect(start_, &QPushButton::clicked, this, &QDialog::accept);
  connect(abbrechen, &QPushButton::clicked, this, &QDialog::reject);

  auto* mitte = new QHBoxLayout;
  mitte->addWidget(richtung);
  mitte->addWidget(aspekte);
  auto* knoepfe = new QHBoxLayout;
  knoepfe->addStretch();
  knoepfe->addWidget(start_);
  knoepfe->addWidget(abbrechen);
  auto* l = new QVBoxLayout(this);
  l->addLayout(oben);
  l->addLayout(mitte);
  l->addLayout(knoepfe);

  // The stored parameters; positions outside the lists count as none.
  const auto in_liste = [](QComboBox* c, int i) { return i < c->count() ? i : -1; };
  // For example, a stored moving_body of 7 with only five selected bodies becomes -1 and leaves
  // the list empty, which keeps "Suche beginnen" disabled.
  moving_->setCurrentIndex(in_liste(moving_, p_.moving_body));
  // Only the list matching the stored kind of target is filled in; the others stay empty.
  sign_->setCurrentIndex(p_.is_sign_target() ? in_liste(sign_, p_.sign_index()) : -1);
  house_->setCurrentIndex(p_.is_house_target() ? in_liste(house_, p_.house_index()) : -1);
  target_->setCurrentIndex(p_.is_body_target() ? in_liste(target_, p_.target_position()) : -1);
  partner_->setCurrentIndex(p_.has_partner() ? in_liste(partner_, p_.partner_position()) : -1);
  // Any stored choice outside 0 to 2 falls back to the first set.
  const int satz =
      p_.aspect_set_choice >= 0 && p_.aspect_set_choice <= 2 ? p_.aspect_set_choice : 0;
  set_->setCurrentIndex(satz);
  // "satz" records which set the boxes currently show. It is kept apart from the current index
  // because store_boxes must still write to the old set after the list has moved to a new one.
  set_->setProperty("satz", satz);
  load_boxes();

  connect(sign_, &QComboBox::activated, this, &Suchen1Dlg::sign_chosen);
  connect(house_, &QComboBox::activated, this, &Suchen1Dlg::house_chosen);
  connect(target_, &QComboBox::activated, this, &Suchen1Dlg::target_chosen);
  connect(partner_, &QComboBox::activated, this, &Suchen1Dlg::partner_chosen);
  connect(set_, &QComboBox::activated, this, &Suchen1Dlg::set_chosen);
  // Opening the list of the sets keeps the boxes in the set shown so far.
  connect(set_, &QComboBox::highlighted, this, [this](int) { store_boxes(); });
  // A new moving body only changes whether the search can start.
  connect(moving_, &QComboBox::activated, this, [this](int) { update_state(); });
  update_state();
}

// Sign, house and body target are mutually exclusive. Choosing a sign clears the other two and the
// partner, because a partner only belongs with a body target.
void Suchen1Dlg::sign_chosen(int index) {
  house_->setCurrentIndex(-1);
  target_->setCurrentIndex(-1);
  partner_->setCurrentIndex(-1);
  p_.choose_sign(index);
  update_state();
}

void Suchen1Dlg::house_chosen(int index) {
  sign_->setCurrentIndex(-1);
  target_->setCurrentIndex(-1);
  partner_->setCurrentIndex(-1);
  p_.choose_house(index);
  update_state();
}

// The body choice is not written to p_ here; parameters() reads it from the list. The partner is
// kept.
void Suchen1Dlg::target_chosen(int index) {
  sign_->setCurrentIndex(-1);
  house_->setCurrentIndex(-1);
  update_state();
  (void)index;
}

void Suchen1Dlg::partner_chosen(int) {
  update_state();
}

// Order matters: save the boxes under the old set, then switch "satz", then show the new set.
void Suchen1Dlg::set_chosen(int index) {
  store_boxes();
  set_->setProperty("satz", index);
  load_boxes();
}

// Skipped while load_boxes sets the boxes. For example, with boxes 0 and 2 checked the mask is 5.
void Suchen1Dlg::store_boxes() {
  if (loading_) return;
  const int satz = set_->property("satz").toInt();
  std::uint16_t mask = 0;
  for (std::size_t k = 0; k < boxes_.size(); ++k)
    if (boxes_[k]->isChecked()) mask = static_cast<std::uint16_t>(mask | (1u << k));
  p_.aspect_sets[static_cast<std::size_t>(satz)] = mask;
}

// A set shown as empty comes up with only the first box checked, and the next store writes mask 1
// back into it.
void Suchen1Dlg::load_boxes() {
  loading_ = true;
  const int satz = set_->property("satz").toInt();
  std::uint16_t mask = p_.aspect_sets[static_cast<std::size_t>(satz)] & tools::kAspectMaskBits;
  if (mask == 0) mask = 1;  // an empty set is the conjunction
  for (std::size_t k = 0; k < boxes_.size(); ++k) boxes_[k]->setChecked(((mask >> k) & 1u) != 0);
  set_label_->setText(QStringLiteral("Aspekt Auswahl %1").arg(satz + 1));
  loading_ = false;
}

// The search needs a moving body and at least one target.
void Suchen1Dlg::update_state() {
  // Only a body target has a half-sum partner.
  partner_->setEnabled(target_->currentIndex() >= 0);
  start_->setEnabled(
      moving_->currentIndex() >= 0 &&
      (sign_->currentIndex() >= 0 || house_->currentIndex() >= 0 || target_->currentIndex() >= 0));
}

// Storing first makes edits to the visible set reach p_. The target is taken in the order sign,
// then house, then body. If no target is chosen, the one from the start parameters stays.
tools::SearchParameters Suchen1Dlg::parameters() {
  store_boxes();
  tools::SearchParameters p = p_;
  // With no button checked, checkedId is -1, which becomes 0 (both directions).
  p.direction = static_cast<std::uint16_t>(std::max(0, direction_->checkedId()));
  p.moving_body = static_cast<std::uint16_t>(std::max(0, moving_->currentIndex()));
  if (sign_->currentIndex() >= 0) {
    p.choose_sign(sign_->currentIndex());
  } else if (house_->currentIndex() >= 0) {
    p.choose_house(house_->currentIndex());
  } else if (target_->currentIndex() >= 0) {
    p.choose_target_body(target_->currentIndex(), set_->property("satz").toInt());
    p.choose_partner(partner_->currentIndex() >= 0 ? std::optional<int>(partner_->currentIndex())
                                                   : std::nullopt);
  }
  return p;
}

// ----- SuchFortschritt

SuchFortschritt::SuchFortschritt(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Konstellation suchen"));
  // Shown without a local loop, but blocking the other windows: the events pumped during the
  // search must not close the document or delete the charts being searched.
  setModal(true);
  zaehler_ = new QLabel(QStringLiteral("0"));
  zaehler_->setObjectName(QStringLiteral("zaehler"));
  zaehler_->setAlignment(Qt::AlignCenter);
  zaehler_->setMinimumWidth(160);
  auto* abbrechen = new QPushButton(QStringLiteral("Abbrechen"));
  abbrechen->setObjectName(QStringLiteral("abbrechen"));
  connect(abbrechen, &QPushButton::clicked, this, &QDialog::reject);
  auto* l = new QVBoxLayout(this);
  l->addWidget(new QLabel(QStringLiteral("Suche läuft, Schritt:")));
  l->addWidget(zaehler_);
  l->addWidget(abbrechen, 0, Qt::AlignCenter);
}

// Shows the step modulo 100, so step 250 reads "50". processEvents lets a click on "Abbrechen"
// run, and a false result tells the search to stop.
bool SuchFortschritt::schritt(int iteration) {
  zaehler_->setText(QString::number(iteration % 100));
  QApplication::processEvents();
  return !abgebrochen_;
}

// Closing the window cancels the search just as the button does.
void SuchFortschritt::closeEvent(QCloseEvent* e) {
  abgebrochen_ = true;
  QDialog::closeEvent(e);
}

// Escape and "Abbrechen" both arrive here.
void SuchFortschritt::reject() {
  abgebrochen_ = true;
  QDialog::reject();
}

// ----- such_ergebnis

such_ergebnis::such_ergebnis(const tools::SearchResultText& text, QWidget* parent)
    : QDialog(parent) {
  setWindowTitle(QStringLiteral("Suchen Ergebnis"));
  auto* l = new QVBoxLayout(this);
  auto* kopf = new QLabel(qs(text.heading));
  QFont f = kopf->font();
  f.setBold(true);
  kopf->setFont(f);
  l->addWidget(kopf);
  auto* zustand = new QLabel(qs(text.state));
  zustand->setObjectName(QStringLiteral("zustand"));
  l->addWidget(zustand);
  // The date and time rows appear only for a found result.
  if (text.found) {
    auto* g = new QGridLayout;
    const auto zeile = [&](int r, const QString& a, const QString& b, const char* name) {
      g->addWidget(new QLabel(a), r, 0);
      auto* w = new QLabel(b);
      w->setObjectName(QString::fromLatin1(name));
      g->addWidget(w, r, 1);
    };
    zeile(0, QStringLiteral("am"), qs(text.date), "datum");
    zeile(1, QStringLiteral("um"), qs(text.time) + QStringLiteral(" Uhr GMT"), "zeit");
    zeile(2, QStringLiteral("Ortszeit"),
          qs(text.local_date) + QStringLiteral(" ") + qs(text.local_time) +
              QStringLiteral(" (Zeit-Diff ") + qs(text.zone) + QStringLiteral(")"),
          "ortszeit");
    zeile(3, QStringLiteral("Weltzeit"), qs(text.ut_time), "weltzeit");
    l->addLayout(g);
    if (text.at_station)
      l->addWidget(new QLabel(QStringLiteral("am Stillstand (innerhalb 1 Grad)")));
  }
  // Each button ends the dialog and makes exec return its choice code.
  const auto knopf = [this](const QString& t, const char* name, int wahl) {
    auto* b = new QPushButton(t);
    b->setObjectName(QString::fromLatin1(name));
    connect(b, &QPushButton::clicked, this, [this, wahl] { done(wahl); });
    return b;
  };
  auto* neu = knopf(QStringLiteral("Suchergebnis als neues Horoskop aufnehmen"), "neues_horoskop",
                    NeuesHoroskop);
  auto* ueber = knopf(QStringLiteral("Ausgangshoroskop mit Ergebnis überschreiben"),
                      "ueberschreiben", Ueberschreiben);
  // Keeping or overwriting needs a result; "Neue Suche" and discarding are always available.
  neu->setEnabled(text.found);
  ueber->setEnabled(text.found);
  l->addWidget(neu);
  l->addWidget(ueber);
  l->addWidget(knopf(QStringLiteral("Neue Suche"), "neue_suche", NeueSuche));
  l->addWidget(
      knopf(QStringLiteral("Suchergebnis verwerfen\nund Schließen"), "verwerfen", Verwerfen));
}

// ----- the command

bool KonstellationsSuche::ausfuehren(document::Workspace& ws, QWidget* parent) {
  // The first chart is the target and the second moves. When both are the same chart, the search
  // runs the working copy against itself.
  chart::horoskop* target = ws.first();
  chart::horoskop* moving = ws.second();
  if (target == nullptr || moving == nullptr) return false;
  const bool same = target == moving;
  chart::CalcContext& ctx = ws.calc_context();
  // The charts as they were: discarding and taking a new chart restore them.
  const chart::horoskop target_copy = *target;
  const chart::horoskop moving_copy = *moving;
  bool changed = false;
  // When the charts are the same, restoring the target restores both.
  const auto restore = [&] {
    *target = target_copy;
    if (!same) *moving = moving_copy;
  };

  for (;;) {
    // Each round starts from the moving chart as it is now. After a found result and "Neue Suche",
    // that is the found moment.
    chart::horoskop work = *moving;
    tools::mark_search_copy(work);
    tools::SearchParameters p;
    {
      // When both charts are the same, the dialog also names the working copy as the target.
      Suchen1Dlg d(work, same ? work : *target, ctx.selected,
                   tools::SearchParameters::from_stored(ws.search_parameters), parent);
      // Cancelling keeps whatever an earlier round wrote into the moving chart, and reports it
      // through `changed`.
      if (dialog_ausfuehren(d) != QDialog::Accepted) return changed;
      p = d.parameters();
    }
    // The parameters are stored, and the document marked modified, before the search runs.
    ws.search_parameters = p.to_stored();
    ws.set_modified(true);

    tools::SearchOutcome out;
    int result = tools::such_ergebnis_code::NichtGefunden;
    {
      // The progress window lives only in this block, so it is gone before the result dialog
      // opens.
      SuchFortschritt fenster(parent);
      fenster.show();
      // The hook receives the progress window while it is shown.
      if (fortschritt_offen) fortschritt_offen(fenster);
      tools::SearchOptions options;
      options.max_iterations = max_iterations;
      options.progress = [&fenster](int i) { return fenster.schritt(i); };
      result = same ? tools::konstellation_suchen(work, work, p, ctx, options, &out)
                    : tools::konstellation_suchen(*target, work, p, ctx, options, &out);
    }
    // The text is built from the working copy, which the search may have moved.
    const tools::SearchResultText text = tools::search_result_text(result, work);
    if (text.found) {
      // The found moment shows in the views, under the chart's own title.
      work.Bezeichnung = moving->Bezeichnung;
      *moving = work;
      changed = true;
      if (auffrischen) auffrischen();
    } else if (result == tools::such_ergebnis_code::AusserhalbZeit) {
      restore();
    }

    such_ergebnis e(text, parent);
    const int wahl = ergebnis_ausfuehren(e);
    // A new search keeps the moving chart at the found moment when there was one.
    if (wahl == such_ergebnis::NeueSuche) continue;
    if (!text.found || wahl == such_ergebnis::Verwerfen) {
      restore();
      return changed || result == tools::such_ergebnis_code::AusserhalbZeit;
    }
    // A new name must be unique among events for an event record, and among the charts otherwise.
    const bool event_chart = moving->record_kind == document::kEventRecordKind;
    const std::string name =
        tools::search_result_name(moving_copy.daten.Name, [&](const std::string& n) {
          if (event_chart) {
            for (const auto& ev : ws.events())
              if (ev.daten.Name == n) return true;
            return false;
          }
          for (std::size_t i = 0; i < ws.chart_count(); ++i)
            if (ws.chart_at(i).daten.Name == n) return true;
          return false;
        });
    // Overwriting keeps the found moment in the moving chart and gives it the new name.
    if (wahl == such_ergebnis::Ueberschreiben) {
      moving->daten.Name = name;
      ws.set_modified(true);
      return true;
    }
    // A new chart: the source charts go back to what they were.
    chart::horoskop found = *moving;
    found.daten.Name = name;
    found.Bezeichnung = moving_copy.Bezeichnung;
    restore();
    ws.take_search_result(found, same);
    return true;
  }
}

}  // namespace shell
