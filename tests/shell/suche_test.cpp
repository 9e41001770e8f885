// "Konstellation suchen" through its widgets: the dialog's choices and stored parameters, a
// search of the Sun into Widder (no ephemeris files needed), cancelling through the progress
// window, and each way on from the result dialog.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>
#include <memory>
#include <string>

#include "document/workspace.h"
#include "shell/hauptfenster.h"
#include "shell/konstellation_suche.h"
#include "tests/fixtures/document_doubles.h"
#include "tools/konstellation.h"
#include "umgebung.h"

using chart::horoskop;

namespace {

// Aborts the whole run with qFatal when no combo box has this object name, so a renamed widget
// stops the tests at once instead of handing back a null pointer.
QComboBox* liste(QWidget& d, const char* name) {
  auto* c = d.findChild<QComboBox*>(QString::fromLatin1(name));
  if (c == nullptr) qFatal("Liste %s fehlt", name);
  return c;
}

// Chooses an entry as the user does.
void waehlen(QWidget& d, const char* name, int index) {
  QComboBox* c = liste(d, name);
  c->setCurrentIndex(index);
  // setCurrentIndex alone does not emit activated, which Qt sends only for user choices; emitting
  // it by hand runs the dialog's reactions to a choice, such as a house clearing the sign, which
  // the tests below check.
  emit c->activated(index);
}

bool angekreuzt(QWidget& d, int aspekt) {
  // Finds the box named aspekt_<n>, for example aspekt_5 for 5; unlike liste there is no check for
  // a missing box here.
  return d.findChild<QCheckBox*>(QStringLiteral("aspekt_%1").arg(aspekt))->isChecked();
}

// Degrees from the start of Widder, folded to -180..180.
double von_widder(double lon) {
  // Example: 359.99 becomes -0.01 and 0.01 stays 0.01, so a Sun just before and just after the
  // start of Widder both give a small absolute value.
  return lon > 180.0 ? lon - 360.0 : lon;
}

struct Werkstatt {
  // The directory does not exist, so the ephemeris has no files; the Sun search still runs, as the
  // file header says.
  astro::Ephemeris eph{"/nonexistent-ephemeris-directory"};
  fixtures::RecordingStore speicher;
  fixtures::ScriptedDialogs blaetter;
  std::unique_ptr<document::Workspace> ws;

  Werkstatt() {
    document::WorkspaceSettings einst;
    einst.location.Ort = "Hamburg";
    einst.location.Land = "D";
    einst.location.Laenge = 10.0;
    einst.location.Breite = 53.33;
    document::Callbacks rr;
    // Every missing-data question is answered with false, so the workspace carries on without
    // asking anyone.
    rr.missing_data = [](int, const std::string&) { return false; };
    ws = std::make_unique<document::Workspace>(eph, einst, &speicher, &blaetter, rr);
  }
  horoskop* radix(const std::string& name, int ziel) {
    // The next input sheet is answered with a made-up person of this name, and the answer is
    // cleared afterwards so that a later sheet is cancelled instead of being answered with the
    // same person again; ziel 0 fills the first chart and any other value the second.
    blaetter.answer_with(fixtures::person(name));
    if (!ws->new_radix(ziel)) qFatal("radix");
    blaetter.answer = nullptr;
    return ziel == 0 ? ws->first() : ws->second();
  }
};

// The search of the moving Sun into Widder, forward; `wahl` answers the result dialog.
struct Ablauf {
  shell::KonstellationsSuche suche;
  // Counts the calls of the search dialog; zustand and uebernehmen_an keep what the result dialog
  // last showed, and wahlen is the queue of answers to it.
  int dialoge = 0;
  QString zustand;
  bool uebernehmen_an = false;
  std::vector<int> wahlen;

  Ablauf() {
    suche.dialog_ausfuehren = [this](shell::Suchen1Dlg& d) {
      // Only the first call sets up the search and accepts it; a later call, which comes after a
      // NeueSuche answer reopens the dialog, rejects and so ends the run, which is why dialoge
      // reaches 2 in that case.
      if (++dialoge > 1) return static_cast<int>(QDialog::Rejected);
      // Sign index 0 is the one the tests later read back as sign_index 0, and richtung_1 is the
      // forward direction.
      waehlen(d, "zeichen", 0);
      d.findChild<QRadioButton*>(QStringLiteral("richtung_1"))->setChecked(true);
      return static_cast<int>(QDialog::Accepted);
    };
    suche.ergebnis_ausfuehren = [this](shell::such_ergebnis& e) {
      zustand = e.findChild<QLabel*>(QStringLiteral("zustand"))->text();
      uebernehmen_an = e.findChild<QPushButton*>(QStringLiteral("neues_horoskop"))->isEnabled();
      // Takes the front answer off the queue, and returns 0 once the queue is empty.
      const int w = wahlen.empty() ? 0 : wahlen.front();
      if (!wahlen.empty()) wahlen.erase(wahlen.begin());
      return w;
    };
  }
};

}  // namespace

class SucheTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { testumgebung::use_test_profile(profil_); }

  // The command of the main window on the active window's pair (here one chart twice): the
  // new chart becomes first and second chart of the window.
  void command_takes_the_windows_pair() {
    // Starts the whole program with its files, and with Anna Alt, born 14.3.1960 at 10:30, typed
    // into the first input sheet.
    testumgebung::Programm p;
    QVERIFY(p.aktion(shell::Command::SearchConstellation)->isEnabled());
    Ablauf a;
    a.wahlen = {shell::such_ergebnis::NeuesHoroskop};
    // The main window's own search object takes the scripted callbacks; they still capture a,
    // which lives until the end of this test.
    p.fenster()->konstellation.dialog_ausfuehren = a.suche.dialog_ausfuehren;
    p.fenster()->konstellation.ergebnis_ausfuehren = a.suche.ergebnis_ausfuehren;
    p.aktion(shell::Command::SearchConstellation)->trigger();
    QCOMPARE(a.zustand, QStringLiteral("ist gefunden und geschieht"));
    // The found chart keeps the source name with " S01" added and is dated 20.03.1960, six days
    // after the birth date, when the Sun reaches Widder.
    QCOMPARE(p.ws()->first()->daten.Name, std::string("Anna Alt S01"));
    QCOMPARE(p.ws()->second(), p.ws()->first());
    QCOMPARE(p.ws()->first()->daten.Datum.substr(0, 10), std::string("20.03.1960"));
    QVERIFY(p.ws()->modified());
  }

  void dialog_rules_and_stored_parameters() {
    // Bert is passed to the dialog first and Anna second.
    horoskop a, b;
    a.Bezeichnung = "Radix ";
    a.daten.Name = "Anna";
    b = a;
    b.daten.Name = "Bert";
    tools::SearchParameters p;
    // Preset parameters: direction 2 must select richtung_2 and sign 4 must be the shown sign;
    // aspect set 0 holds bits 1 and 2, set 1 is empty and set 2 holds bit 0.
    p.direction = 2;
    p.moving_body = 1;
    p.aspect_sets = {0x0006, 0, 0x0001};
    p.choose_sign(4);
    shell::Suchen1Dlg d(b, a, {0, 1, 2, 3, 4}, p);
    QCOMPARE(liste(d, "zeichen")->currentIndex(), 4);
    QCOMPARE(liste(d, "bewegter_koerper")->currentIndex(), 1);
    QVERIFY(d.findChild<QRadioButton*>(QStringLiteral("richtung_2"))->isChecked());
    // While a sign is the target, the partner list stays disabled.
    QVERIFY(!liste(d, "partner")->isEnabled());
    QCOMPARE(liste(d, "haus")->itemText(0), QStringLiteral("01. Haus"));
    // Set 0 is shown first: 0x0006 has bits 1 and 2, so boxes 1 and 2 are checked and box 0 is
    // not.
    QVERIFY(!angekreuzt(d, 0) && angekreuzt(d, 1) && angekreuzt(d, 2));

    // A house clears the sign; a target body clears the house and opens the partner list.
    waehlen(d, "haus", 6);
    QCOMPARE(liste(d, "zeichen")->currentIndex(), -1);
    QVERIFY(!liste(d, "partner")->isEnabled());
    waehlen(d, "ziel_koerper", 3);
    QCOMPARE(liste(d, "haus")->currentIndex(), -1);
    QVERIFY(liste(d, "partner")->isEnabled());
    waehlen(d, "partner", 2);
    // A sign clears target body and partner again.
    waehlen(d, "zeichen", 1);
    QCOMPARE(liste(d, "ziel_koerper")->currentIndex(), -1);
    QCOMPARE(liste(d, "partner")->currentIndex(), -1);
    QVERIFY(!liste(d, "partner")->isEnabled());
    waehlen(d, "ziel_koerper", 3);
    waehlen(d, "partner", 2);

    // The boxes belong to the set shown; an empty set shows the conjunction.
    d.findChild<QCheckBox*>(QStringLiteral("aspekt_5"))->setChecked(true);
    waehlen(d, "aspekt_auswahl", 1);
    // Box 5 was ticked while set 0 was shown; set 1 is empty, so it shows only the conjunction box
    // 0, and box 5 is not carried over.
    QVERIFY(angekreuzt(d, 0) && !angekreuzt(d, 5));
    d.findChild<QCheckBox*>(QStringLiteral("aspekt_0"))->setChecked(false);
    d.findChild<QCheckBox*>(QStringLiteral("aspekt_3"))->setChecked(true);
    waehlen(d, "aspekt_auswahl", 0);
    // In set 1 box 0 was cleared and box 3 ticked; back in set 0, the boxes show bits 1 and 2
    // together with the box 5 ticked earlier.
    QVERIFY(angekreuzt(d, 1) && angekreuzt(d, 2) && angekreuzt(d, 5));
    // Set 1 is shown last so that aspect_set_choice reads 1.
    waehlen(d, "aspekt_auswahl", 1);

    const tools::SearchParameters q = d.parameters();
    // 0x0026 is 0x0006 plus bit 5; set 1 holds only bit 3 (0x0008); set 2 was never shown and
    // keeps 0x0001.
    QCOMPARE(q.aspect_sets[0], std::uint16_t{0x0026});
    QCOMPARE(q.aspect_sets[1], std::uint16_t{0x0008});
    QCOMPARE(q.aspect_sets[2], std::uint16_t{0x0001});
    QVERIFY(q.is_body_target());
    QCOMPARE(q.target_position(), 3);
    QVERIFY(q.has_partner());
    QCOMPARE(q.partner_position(), 2);
    QCOMPARE(q.aspect_set_choice, std::int16_t{1});
    QCOMPARE(q.direction, std::uint16_t{2});
    // The stored form carries it unchanged into the next dialog.
    QCOMPARE(tools::SearchParameters::from_stored(q.to_stored()).to_stored(), q.to_stored());
  }

  void start_needs_a_target() {
    horoskop a;
    // Default parameters choose no sign, house or body, so the start button is disabled; choosing
    // house 0 alone enables it.
    shell::Suchen1Dlg d(a, a, {0, 1}, tools::SearchParameters{});
    auto* start = d.findChild<QPushButton*>(QStringLiteral("suche_beginnen"));
    QVERIFY(!start->isEnabled());
    waehlen(d, "haus", 0);
    QVERIFY(start->isEnabled());
  }

  // Each way on from a found moment, with a target chart and a moving chart of their own.
  void result_actions_data() {
    // wahl answers the result dialog, zweiter_name is the expected name of the second chart
    // afterwards, zweiter_gefunden tells whether its Sun stands at Widder, and bert_unveraendert
    // tells whether Bert's time stayed the same.
    QTest::addColumn<int>("wahl");
    QTest::addColumn<QString>("zweiter_name");
    QTest::addColumn<bool>("zweiter_gefunden");
    QTest::addColumn<bool>("bert_unveraendert");
    QTest::newRow("neues Horoskop")
        << int(shell::such_ergebnis::NeuesHoroskop) << QStringLiteral("Bert S01") << true << true;
    QTest::newRow("überschreiben")
        << int(shell::such_ergebnis::Ueberschreiben) << QStringLiteral("Bert S01") << true << false;
    QTest::newRow("verwerfen") << int(shell::such_ergebnis::Verwerfen) << QStringLiteral("Bert")
                               << false << true;
    // NeueSuche keeps Bert's name but moves him to the found time, then opens the search dialog
    // again.
    QTest::newRow("neue Suche") << int(shell::such_ergebnis::NeueSuche) << QStringLiteral("Bert")
                                << true << false;
  }
  void result_actions() {
    QFETCH(int, wahl);
    QFETCH(QString, zweiter_name);
    QFETCH(bool, zweiter_gefunden);
    QFETCH(bool, bert_unveraendert);
    Werkstatt w;
    horoskop* anna = w.radix("Anna", 0);
    horoskop* bert = w.radix("Bert", 1);
    const double bert_t = bert->t_1900;
    const std::size_t vorher = w.ws->chart_count();
    Ablauf a;
    a.wahlen = {wahl};
    // Runs with no parent widget; the return value is true here because the first dialog is
    // accepted.
    QVERIFY(a.suche.ausfuehren(*w.ws, nullptr));
    QCOMPARE(a.zustand, QStringLiteral("ist gefunden und geschieht"));
    QVERIFY(a.uebernehmen_an);
    // Only NeueSuche reopens the dialog, which the scripted callback then rejects.
    QCOMPARE(a.dialoge, wahl == shell::such_ergebnis::NeueSuche ? 2 : 1);
    // Whichever way out is taken, the workspace keeps the parameters used: sign 0 as the target.
    QCOMPARE(tools::SearchParameters::from_stored(w.ws->search_parameters).sign_index(), 0);
    QVERIFY(tools::SearchParameters::from_stored(w.ws->search_parameters).is_sign_target());

    horoskop* zweiter = w.ws->second();
    QCOMPARE(QString::fromStdString(zweiter->daten.Name), zweiter_name);
    QCOMPARE(zweiter->Bezeichnung, std::string("Radix "));
    // lon[0] is the Sun, which must lie within 1e-4 degrees of the start of Widder exactly when a
    // found moment was taken into the second chart.
    QCOMPARE(std::abs(von_widder(zweiter->lon[0])) < 1e-4, zweiter_gefunden);
    if (zweiter_gefunden) QCOMPARE(zweiter->daten.Datum.substr(0, 10), std::string("20.03.1960"));
    QCOMPARE(w.ws->first(), anna);
    QCOMPARE(bert->t_1900 == bert_t, bert_unveraendert);
    // Only NeuesHoroskop adds a chart; Ueberschreiben and NeueSuche change Bert in place.
    QCOMPARE(w.ws->chart_count(), vorher + (wahl == shell::such_ergebnis::NeuesHoroskop ? 1u : 0u));
  }

  // Both charts the same: the new chart becomes first and second, the source stays as it was.
  void same_chart_new_chart_replaces_both() {
    Werkstatt w;
    horoskop* anna = w.radix("Anna", 0);
    // The same chart fills both slots.
    w.ws->set_current(anna, anna);
    const double t = anna->t_1900;
    Ablauf a;
    a.wahlen = {shell::such_ergebnis::NeuesHoroskop};
    QVERIFY(a.suche.ausfuehren(*w.ws, nullptr));
    QCOMPARE(w.ws->first(), w.ws->second());
    QCOMPARE(w.ws->first()->daten.Name, std::string("Anna S01"));
    QCOMPARE(anna->t_1900, t);
    QCOMPARE(anna->daten.Name, std::string("Anna"));
    // A second result of the same chart counts on.
    w.ws->set_current(anna, anna);
    Ablauf b;
    b.wahlen = {shell::such_ergebnis::NeuesHoroskop};
    QVERIFY(b.suche.ausfuehren(*w.ws, nullptr));
    QCOMPARE(w.ws->first()->daten.Name, std::string("Anna S02"));
  }

  void closing_the_progress_window_cancels() {
    Werkstatt w;
    w.radix("Anna", 0);
    horoskop* bert = w.radix("Bert", 1);
    const double t = bert->t_1900;
    Ablauf a;
    a.wahlen = {shell::such_ergebnis::NeuesHoroskop};  // disabled: nothing taken
    // Called while the progress window is open; closing it cancels the search.
    a.suche.fortschritt_offen = [](shell::SuchFortschritt& f) {
      QVERIFY(f.isVisible());
      QCOMPARE(f.windowTitle(), QStringLiteral("Konstellation suchen"));
      // The rest of the program waits: the pumped events cannot take the charts away.
      QCOMPARE(QApplication::activeModalWidget(), &f);
      f.close();
    };
    const std::size_t vorher = w.ws->chart_count();
    a.suche.ausfuehren(*w.ws, nullptr);
    // The result dialog still comes, reports that nothing was found and disables taking over, so
    // the queued NeuesHoroskop answer has no effect.
    QCOMPARE(a.zustand, QStringLiteral("konnte nicht gefunden werden."));
    QVERIFY(!a.uebernehmen_an);
    QCOMPARE(bert->t_1900, t);
    QCOMPARE(bert->daten.Name, std::string("Bert"));
    QCOMPARE(w.ws->chart_count(), vorher);
  }

  void cancelling_the_dialog_changes_nothing() {
    Werkstatt w;
    w.radix("Anna", 0);
    w.radix("Bert", 1);
    const auto vorher = w.ws->search_parameters;
    shell::KonstellationsSuche s;
    s.dialog_ausfuehren = [](shell::Suchen1Dlg& d) {
      // A house is chosen and the dialog then rejected; ausfuehren returns false and the stored
      // parameters stay as they were.
      waehlen(d, "haus", 3);
      return static_cast<int>(QDialog::Rejected);
    };
    QVERIFY(!s.ausfuehren(*w.ws, nullptr));
    QCOMPARE(w.ws->search_parameters, vorher);
  }

 private:
  // initTestCase points QSettings at this folder, and as a member it lasts through every test
  // function.
  QTemporaryDir profil_;
};

// Creates the application object the widgets need and runs each private slot as a test.
QTEST_MAIN(SucheTest)
#include "suche_test.moc"
