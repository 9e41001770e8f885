// The two tool windows of the chart workspace, "Verschieben um:" and "Ereignissteuerung",
// driven through their widgets on a workspace with a test database and scripted input sheets.
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>
#include <optional>
#include <vector>

#include "document/workspace.h"
#include "shell/ereignis_steuer.h"
#include "shell/verschieben.h"
#include "tests/fixtures/document_doubles.h"
#include "umgebung.h"

using chart::ereignis;
using chart::horoskop;
namespace typ = chart::typ;
using testumgebung::person;

namespace {

// Wraps a person record with this name and date as an event; the dates passed in end with a space,
// as the person records do.
ereignis ereignis_von(const std::string& name, const std::string& datum) {
  ereignis e;
  e.daten = person(name, datum, 12.0);
  return e;
}

// One day plus half an hour, in days: a day has 1440 minutes, so 30/1440 ≈ 0.0208 and the step is
// ≈ 1.0208, the change in julian_day after one press of 30 minutes, 0 hours and 1 day.
constexpr double kTagUndHalbeStunde = 1.0 + 30.0 / 1440.0;

}  // namespace

// A workspace wired as the main window wires it: the event notice opens or refills the event
// control, the refresh of the shifting window reaches the open one.
struct Werkstatt {
  QTemporaryDir dir;
  // Members are built in the order they are declared, so dir exists before this file is opened
  // inside it; the window positions of the event control go here and not into the user's settings.
  QSettings profil{dir.filePath(QStringLiteral("profil.ini")), QSettings::IniFormat};
  astro::Ephemeris eph{"/nonexistent-ephemeris-directory"};
  fixtures::RecordingStore speicher;
  fixtures::ScriptedDialogs blaetter;
  QStringList meldungen;
  // A shown owner widget for the tool windows, which are opened with it as their parent.
  QWidget besitzer;
  std::unique_ptr<document::Workspace> ws;
  // QPointer turns null when a window deletes itself after closing, which the tests check with
  // isNull.
  QPointer<shell::verschieben> schieber;
  QPointer<shell::ereignis_steuer> steuer;
  // Receives the numbers and the rectangle when the shifting window closes, and is handed to the
  // next oeffnen.
  shell::verschieben_stand stand;
  // Counts the auffrischen callbacks of the event control.
  int auffrischungen = 0;

  explicit Werkstatt(int ereignis_typ = document::kDefaultEventType) {
    document::WorkspaceSettings einst;
    einst.location.Ort = "Hamburg";
    einst.location.Land = "D";
    einst.location.Laenge = 10.0;
    einst.location.Breite = 53.33;
    document::Callbacks rr;
    rr.message = [this](const std::string& m) { meldungen << QString::fromStdString(m); };
    rr.missing_data = [](int, const std::string&) { return false; };
    // Each event notice from the workspace goes to zeigen, which opens the control or refills the
    // open one and keeps it in steuer.
    rr.show_event = [this](const ereignis& e) {
      shell::ereignis_steuer::zeigen(steuer, *ws, &besitzer, profil, steuer_rr(), e);
    };
    rr.verschieben_auffrischen = [this] {
      // The refresh reaches the shifting window only while it exists.
      if (schieber) schieber->auffrischen();
    };
    ws = std::make_unique<document::Workspace>(eph, einst, &speicher, &blaetter, rr);
    // The event type is set before any event is added, so a control opened later shows this
    // method.
    ws->set_ereignis_typ(ereignis_typ);
    besitzer.setGeometry(50, 50, 300, 200);
    besitzer.show();
  }
  ~Werkstatt() {
    // Deleting a null QPointer does nothing, so windows that already deleted themselves are
    // skipped; the rest go in the destructor body, before the members ws and besitzer are
    // destroyed.
    delete schieber;
    delete steuer;
  }

  shell::SteuerRueckrufe steuer_rr() {
    shell::SteuerRueckrufe r;
    r.auffrischen = [this] { ++auffrischungen; };
    return r;
  }

  horoskop& radix(const std::string& name, int ziel = 0) {
    // Answers the next input sheet with a made-up person, then clears the answer so later sheets
    // are cancelled; the chart returned is list entry 0.
    blaetter.answer_with(person(name));
    if (!ws->new_radix(ziel)) qFatal("radix");
    blaetter.answer = nullptr;
    return ws->chart_at(0);
  }
  // A list entry of a type, without calculation.
  horoskop* eintrag(const std::string& name, int t) {
    // Builds a chart with only a name, a type and a Bezeichnung from chart_type_names plus a
    // space, for example "Solar " for a Solar chart, so the radio text reads "Solar Anna".
    auto h = std::make_unique<horoskop>();
    h->daten.Name = name;
    h->calc_typ = static_cast<std::int8_t>(t);
    h->Bezeichnung = std::string(chart::chart_type_names[static_cast<std::size_t>(t)]) + " ";
    return &ws->add(std::move(h));
  }

  shell::verschieben* schieben_oeffnen() {
    shell::VerschiebenRueckrufe r;
    r.meldung = [this](const QString& m) { meldungen << m; };
    r.geschlossen = [this](const shell::verschieben_stand& s) { stand = s; };
    // stand carries the numbers kept from the last window into the new one, and geschlossen writes
    // them back when it closes.
    return shell::verschieben::oeffnen(schieber, *ws, &besitzer, stand, r);
  }
  shell::ereignis_steuer* steuer_oeffnen() {
    // Opens the event control or returns the one already open; with no events it first offers the
    // input sheet for a new event.
    return shell::ereignis_steuer::oeffnen(steuer, *ws, &besitzer, profil, steuer_rr());
  }

  // Typing into the three fields of the shifting window.
  void schritt(const QString& min, const QString& std, const QString& tage) {
    // The three spin boxes in order minutes, hours, days; typing goes into each one's line edit.
    const char* namen[] = {"min", "std", "tage"};
    const QString* texte[] = {&min, &std, &tage};
    for (int i = 0; i < 3; ++i) {
      auto* f = schieber->findChild<QAbstractSpinBox*>(QString::fromUtf8(namen[i]));
      QVERIFY(f != nullptr);
      testumgebung::tippen(f->findChild<QLineEdit*>(), *texte[i]);
    }
  }
  void klick(QWidget* fenster, const char* name) {
    auto* b = fenster->findChild<QPushButton*>(QString::fromUtf8(name));
    QVERIFY2(b != nullptr, name);
    QTest::mouseClick(b, Qt::LeftButton);
  }
  QRadioButton* knopf(const char* name) {
    return schieber->findChild<QRadioButton*>(QString::fromUtf8(name));
  }
  QComboBox* combo(const char* name) {
    return steuer->findChild<QComboBox*>(QString::fromUtf8(name));
  }
  void menue_befehl(const QString& text) {
    QMenu* m = steuer->menue();
    const QList<QAction*> aktionen = m->actions();
    // Triggers the first menu action whose text matches exactly and fails the test when none does;
    // separators never match.
    for (QAction* a : aktionen)
      if (a->text() == text) {
        a->trigger();
        return;
      }
    QFAIL(qPrintable(text));
  }
};

class WerkzeugeTest : public QObject {
  Q_OBJECT
 private slots:

  void forwardAndBackwardByADayAndHalfAnHour() {
    Werkstatt w;
    horoskop& r = w.radix("Anna");
    const double jd = r.julian_day;
    w.schieben_oeffnen();
    QVERIFY(w.knopf("erstes")->isChecked());
    QCOMPARE(w.knopf("erstes")->text(), QStringLiteral("Radix Anna"));
    QVERIFY(!w.knopf("zweites")->isEnabled());  // the same chart twice
    // 30 minutes, 0 hours, 1 day forward: 14.03.1960 10:30 becomes 15.03.1960 11:00.
    w.schritt(QStringLiteral("30"), QStringLiteral("0"), QStringLiteral("1"));
    w.klick(w.schieber, "vorwaerts");
    QVERIFY(std::abs(r.julian_day - jd - kTagUndHalbeStunde) < 1e-6);
    QCOMPARE(QString::fromStdString(r.daten.Datum).left(10), QStringLiteral("15.03.1960"));
    w.klick(w.schieber, "rueckwaerts");
    // Two presses back leave 1 day and 30 minutes before the start: 13.03.1960 at 10:00.
    w.klick(w.schieber, "rueckwaerts");
    QVERIFY(std::abs(jd - r.julian_day - kTagUndHalbeStunde) < 1e-6);
    QVERIFY(std::abs(r.daten.Zeit - 10.00) < 1e-6);  // 10:30 less half an hour
    QCOMPARE(QString::fromStdString(r.daten.Datum).left(10), QStringLiteral("13.03.1960"));

    // Closing hands the numbers back; each press stays one undo step.
    const QRect rechteck = w.schieber->geometry();
    w.schieber->close();
    QCoreApplication::processEvents();
    QVERIFY(w.schieber.isNull());
    QCOMPARE(w.stand.minuten, std::int16_t{30});
    QCOMPARE(w.stand.stunden, std::int16_t{0});
    QCOMPARE(w.stand.tage, std::int16_t{1});
    QVERIFY(w.stand.rechteck.has_value());
    QCOMPARE(*w.stand.rechteck, rechteck);
    QCOMPARE(w.ws->undo_text(), std::string("Rückgängig Verschieben"));
    // Undo runs from the last press: the second press back returns to the start (0), the first
    // press back returns to +1.0208, and the press forward returns to 0.
    for (const double zurueck : {0.0, kTagUndHalbeStunde, 0.0}) {
      QVERIFY(w.ws->undo());
      QVERIFY(std::abs(r.julian_day - jd - zurueck) < 1e-6);
    }
    QVERIFY(!w.ws->can_undo());

    // The next window starts with the kept numbers.
    w.schieben_oeffnen();
    auto* min = w.schieber->findChild<QAbstractSpinBox*>(QStringLiteral("min"));
    // The new window starts with 30 in the minutes field, the number kept from the window closed
    // before.
    QCOMPARE(min->text(), QStringLiteral("30"));
  }

  void zeroStepOrNoPressLeavesNoUndoEntry() {
    Werkstatt w;
    horoskop& r = w.radix("Anna");
    const horoskop vorher = r;
    // Open and close without a press.
    w.schieben_oeffnen();
    QVERIFY(!w.ws->can_undo());
    w.schieber->close();
    QVERIFY(!w.ws->can_undo());
    // All three fields 0: neither button changes anything.
    w.schieben_oeffnen();
    w.schritt(QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"));
    w.klick(w.schieber, "vorwaerts");
    w.klick(w.schieber, "rueckwaerts");
    // The whole chart, not only its time, must be unchanged.
    QVERIFY(r == vorher);
    w.schieber->close();
    QVERIFY(!w.ws->can_undo());
    // A step of zero gives no message either.
    QVERIFY(w.meldungen.isEmpty());
  }

  void outOfRangeFieldGivesTheMessageAndNoShift() {
    Werkstatt w;
    horoskop& r = w.radix("Anna");
    const double jd = r.julian_day;
    w.schieben_oeffnen();
    w.schritt(QStringLiteral("61"), QStringLiteral("0"), QStringLiteral("1"));
    // 61 minutes lies outside 0 to 60: the message comes and the chart does not move.
    w.klick(w.schieber, "vorwaerts");
    QCOMPARE(w.meldungen,
             QStringList{QStringLiteral("Bitte geben Sie eine ganze Zahl zwischen 0 und 60 ein.")});
    QCOMPARE(r.julian_day, jd);
    // The typed limits are wider than the spin buttons: 60 and 24 are taken, stepping stops
    // at 59 and 23.
    w.schritt(QStringLiteral("60"), QStringLiteral("24"), QStringLiteral("0"));
    w.klick(w.schieber, "vorwaerts");
    // 60 minutes plus 24 hours is 1 hour plus 1 day, so the chart moves by 1 + 1/24 days.
    QVERIFY(std::abs(r.julian_day - jd - (1.0 + 1.0 / 24.0)) < 1e-6);
    auto* std_feld = w.schieber->findChild<QAbstractSpinBox*>(QStringLiteral("std"));
    // From 24, stepping down gives 23 and stepping up stops at 23.
    std_feld->stepDown();
    std_feld->stepUp();
    std_feld->stepUp();
    QCOMPARE(std_feld->text(), QStringLiteral("23"));
    w.schritt(QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("32"));
    // 32 days lies outside 0 to 31: the message comes and nothing moves back.
    w.klick(w.schieber, "rueckwaerts");
    QCOMPARE(w.meldungen.last(),
             QStringLiteral("Bitte geben Sie eine ganze Zahl zwischen 0 und 31 ein."));
    QVERIFY(std::abs(r.julian_day - jd - (1.0 + 1.0 / 24.0)) < 1e-6);
    // Letters never reach the field.
    auto* tage = w.schieber->findChild<QAbstractSpinBox*>(QStringLiteral("tage"));
    testumgebung::tippen(tage->findChild<QLineEdit*>(), QStringLiteral("x7"));
    // The x is refused and only the 7 reaches the field.
    QCOMPARE(tage->text(), QStringLiteral("7"));
  }

  void eachPressIsOneUndoStepWhileTheWindowStaysOpen() {
    Werkstatt w;
    horoskop& r = w.radix("Anna");
    const double jd = r.julian_day;
    w.schieben_oeffnen();
    // Three presses of different steps; each "Rückgängig" takes back exactly the last one.
    const struct {
      const char *minuten, *stunden, *tage;
      int richtung;
      double tage_danach;
    } druecke[] = {{"0", "0", "1", 1, 1.0},
                   {"0", "6", "0", 1, 1.25},
                   {"30", "0", "0", -1, 1.25 - 30.0 / 1440.0}};
    for (const auto& d : druecke) {
      w.schritt(QString::fromLatin1(d.minuten), QString::fromLatin1(d.stunden),
                QString::fromLatin1(d.tage));
      w.klick(w.schieber, d.richtung > 0 ? "vorwaerts" : "rueckwaerts");
      QVERIFY(std::abs(r.julian_day - jd - d.tage_danach) < 1e-6);
    }
    for (int i = 2; i >= 0; --i) {
      QCOMPARE(w.ws->undo_text(), std::string("Rückgängig Verschieben"));
      QVERIFY(w.ws->undo());
      // Undoing press i brings back the offset after press i-1, or the start for press 0.
      const double erwartet = i == 0 ? 0.0 : druecke[i - 1].tage_danach;
      QVERIFY2(std::abs(r.julian_day - jd - erwartet) < 1e-6, qPrintable(QString::number(i)));
    }
    QVERIFY(!w.ws->can_undo());
    // A press after undoing is a step of its own again.
    w.schritt(QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("2"));
    w.klick(w.schieber, "vorwaerts");
    // One undo takes back the whole 2-day press, and the window stays open.
    QVERIFY(w.ws->undo());
    QVERIFY(std::abs(r.julian_day - jd) < 1e-6);
    QVERIFY(w.schieber->isVisible());
  }

  void escapeClosesBothToolWindows() {
    Werkstatt w;
    w.radix("Anna");
    w.schieben_oeffnen();
    w.schritt(QStringLiteral("5"), QStringLiteral("0"), QStringLiteral("0"));
    auto* min = w.schieber->findChild<QAbstractSpinBox*>(QStringLiteral("min"));
    // Escape in a field closes the window as its close box would, so stand receives the 5 minutes.
    QTest::keyClick(min, Qt::Key_Escape);
    QVERIFY(!w.schieber->isVisible());
    QCOMPARE(w.stand.minuten, std::int16_t{5});  // closed as by its close box
    w.ws->set_ereignis_typ(typ::Transit);
    // The event notice opens the control through show_event.
    w.ws->add_event(ereignis_von("Umzug", "01.06.1990 "), false);
    QVERIFY(w.steuer->isVisible());
    w.combo("methode")->setCurrentIndex(w.combo("methode")->findText(QStringLiteral("Sekundär")));
    // Sekundär is shown and then Escape is pressed; the event type becomes Sekundär only because
    // the closing step ran.
    QTest::keyClick(w.combo("methode"), Qt::Key_Escape);
    QVERIFY(!w.steuer->isVisible());
    QCOMPARE(w.ws->ereignis_typ(), int{typ::Sekundaer});  // the closing step ran
  }

  void chartChoiceFollowsWhatCanBeShifted() {
    Werkstatt w;
    horoskop* radix = w.eintrag("Anna", typ::Radix);
    horoskop* solar = w.eintrag("Anna", typ::Solar);
    // Solar first and radix second: the first radio button is disabled and unchecked, and the
    // radix in the second slot is chosen.
    w.ws->set_current(solar, radix);
    w.schieben_oeffnen();
    QVERIFY(!w.knopf("erstes")->isEnabled());
    QVERIFY(!w.knopf("erstes")->isChecked());
    QCOMPARE(w.knopf("erstes")->text(), QStringLiteral("Solar Anna"));
    QVERIFY(w.knopf("zweites")->isEnabled());
    QVERIFY(w.knopf("zweites")->isChecked());
    // The same chart twice: only the first.
    w.ws->set_current(radix, radix);
    // With the same radix in both slots, only the first can be chosen and it becomes checked.
    w.schieber->auffrischen();
    QVERIFY(w.knopf("erstes")->isEnabled());
    QVERIFY(!w.knopf("zweites")->isEnabled());
    QVERIFY(!w.knopf("zweites")->isChecked());
    QVERIFY(w.knopf("erstes")->isChecked());
    // Two radix charts: the choice made stays.
    horoskop* bert = w.eintrag("Bert", typ::Radix);
    w.ws->set_current(radix, bert);
    w.schieber->auffrischen();
    // With two radix charts, the second is chosen by a click, and the next refresh keeps the
    // choice.
    QTest::mouseClick(w.knopf("zweites"), Qt::LeftButton, {}, QPoint(8, 8));
    w.schieber->auffrischen();
    QVERIFY(w.knopf("zweites")->isChecked());
    QVERIFY(!w.knopf("erstes")->isChecked());
  }

  void pressShiftsTheChartOfItsOwnWindow() {
    Werkstatt w;
    horoskop* anna = w.eintrag("Anna", typ::Radix);
    horoskop* bert = w.eintrag("Bert", typ::Radix);
    w.ws->set_current(anna, anna);
    shell::VerschiebenRueckrufe r;
    // vorher runs before each press and makes Anna current again, so the press shifts Anna even
    // though Bert became active meanwhile.
    r.vorher = [&] { w.ws->set_current(anna, anna); };
    w.schieber = shell::verschieben::oeffnen(w.schieber, *w.ws, &w.besitzer, {}, r);
    w.ws->set_current(bert, bert);  // another chart window became active
    const horoskop a = *anna, b = *bert;
    w.schritt(QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("0"));
    w.klick(w.schieber, "vorwaerts");
    QVERIFY(*bert == b);
    QCOMPARE(w.ws->first(), anna);
    QVERIFY(!(*anna == a));
  }

  void eventChartOfTypeTenShiftedByADay() {
    Werkstatt w(typ::TransitLangsam);
    horoskop& r = w.radix("Anna");
    w.ws->add_event(ereignis_von("Umzug", "01.06.1990 "), false);
    QVERIFY(w.steuer != nullptr);  // the notice opened the control
    QCOMPARE(w.combo("methode")->currentText(), QStringLiteral("Transit langsam"));
    w.schieben_oeffnen();
    // fuer_11 builds an event chart of the shown method and makes it the first chart, in place of
    // the radix.
    w.klick(w.steuer, "fuer_11");
    horoskop* x = w.ws->first();
    QVERIFY(x != &r);
    QCOMPARE(int{x->record_kind}, 6);
    // The application refreshed the shifting window's choice.
    QCOMPARE(w.knopf("erstes")->text(), QStringLiteral("Transit langsam Umzug"));
    QVERIFY(w.knopf("erstes")->isChecked());
    const double jd = x->event_jd;
    w.schritt(QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("1"));
    w.klick(w.schieber, "vorwaerts");
    // Shifting an event chart moves its event_jd by one day while its type, its record kind and
    // its link to the radix (src_ID) stay the same; the date goes from 01.06 to 02.06.1990.
    QVERIFY(std::abs(x->event_jd - jd - 1.0) < 1e-6);
    QCOMPARE(int{x->calc_typ}, int{typ::TransitLangsam});
    QCOMPARE(int{x->record_kind}, 6);
    QCOMPARE(QString::fromStdString(x->daten.Datum).left(10), QStringLiteral("02.06.1990"));
    QCOMPARE(x->src_ID, r.VR_ID);
  }

  void secondaryOpensSelectedAndIsKeptOnClose() {
    Werkstatt w(typ::Sekundaer);
    w.radix("Anna");
    w.ws->add_event(ereignis_von("Umzug", "01.06.1990 "), false);
    w.steuer->close();
    QCoreApplication::processEvents();
    QVERIFY(w.steuer.isNull());
    // Written while no control is open, so the next one opens at this position.
    w.profil.setValue(QStringLiteral("Settings/Ereignis-X"), 140);
    w.profil.setValue(QStringLiteral("Settings/Ereignis-Y"), 120);
    w.steuer_oeffnen();
    QCOMPARE(w.combo("methode")->currentText(), QStringLiteral("Sekundär"));
    // The method list holds 11 entries.
    QCOMPARE(w.combo("methode")->count(), 11);
    QCOMPARE(w.steuer->pos(), QPoint(140, 120));
    // A second command only activates it.
    QCOMPARE(w.steuer_oeffnen(), w.steuer.data());
    w.steuer->move(160, 130);
    w.steuer->close();
    QCOMPARE(w.ws->ereignis_typ(), int{typ::Sekundaer});
    // Closing writes the moved position back to the profile and keeps the shown method as the
    // event type.
    QCOMPARE(w.profil.value(QStringLiteral("Settings/Ereignis-X")).toInt(), 160);
    QCOMPARE(w.profil.value(QStringLiteral("Settings/Ereignis-Y")).toInt(), 130);
    QVERIFY(w.auffrischungen > 0);
  }

  void methodShownBecomesTheEventTypeAndEventChartsGiveWay() {
    Werkstatt w;
    horoskop& r = w.radix("Anna");
    w.ws->add_event(ereignis_von("Umzug", "01.06.1990 "), false);
    w.combo("methode")->setCurrentIndex(2);  // "Solar"
    w.klick(w.steuer, "fuer_12");
    // fuer_12 makes the second chart an event chart of the shown method, Solar.
    QCOMPARE(int{w.ws->second()->calc_typ}, int{typ::Solar});
    // Typing P selects the first entry starting with P, which is P-A direkt.
    QTest::keyClicks(w.combo("methode"), QStringLiteral("P"));  // "P-A direkt"
    QCOMPARE(w.combo("methode")->currentText(), QStringLiteral("P-A direkt"));
    w.steuer->close();
    QCOMPARE(w.ws->ereignis_typ(), int{typ::PADirekt});
    // When the shown method changes the event type on close, the Solar event chart gives way and
    // both slots return to the radix.
    QCOMPARE(w.ws->first(), &r);
    QCOMPARE(w.ws->second(), &r);
  }

  void sonnenbogenForOneToTwo() {
    Werkstatt w;
    horoskop& r = w.radix("Anna");
    w.ws->add_event(ereignis_von("Umzug", "01.06.1990 "), false);
    w.combo("methode")->setCurrentIndex(
        w.combo("methode")->findText(QStringLiteral("Sonnenbogen")));
    w.klick(w.steuer, "fuer_12");
    QCOMPARE(w.ws->first(), &r);
    horoskop* x = w.ws->second();
    QVERIFY(x != &r);
    QCOMPARE(int{x->calc_typ}, int{typ::Sonnenbogen});
    QCOMPARE(int{x->record_kind}, 6);
    // The event chart links back to the radix through src_ID.
    QCOMPARE(x->src_ID, r.VR_ID);
    QCOMPARE(w.ws->ereignis_typ(), int{typ::Sonnenbogen});
    // Another event reuses the window's event chart for the second chart.
    w.ws->add_event(ereignis_von("Heirat", "05.07.1995 "), false);
    QCOMPARE(w.combo("ereignis_auswahl")->currentText(), QStringLiteral("Heirat"));
    w.klick(w.steuer, "fuer_12");
    // The same chart object is reused and only its date changes, to 05.07.1995.
    QCOMPARE(w.ws->second(), x);
    QCOMPARE(QString::fromStdString(x->daten.Datum).left(10), QStringLiteral("05.07.1995"));
  }

  void listIsSortedAndHereAndNowIsSelected() {
    Werkstatt w;
    w.radix("Anna");
    for (const char* n : {"Zuzug", "Abitur", "Heirat"})
      w.ws->add_event(ereignis_von(n, "01.06.1990 "), false);
    // here_and_now adds its own entry, which is sorted in with the events and selected.
    w.ws->here_and_now();
    QComboBox* c = w.combo("ereignis_auswahl");
    QStringList namen;
    for (int i = 0; i < c->count(); ++i) namen << c->itemText(i);
    QCOMPARE(namen, (QStringList{QStringLiteral("Abitur"), QStringLiteral("Heirat"),
                                 QStringLiteral("Hier und Jetzt"), QStringLiteral("Zuzug")}));
    QCOMPARE(c->currentText(), QStringLiteral("Hier und Jetzt"));
    // Each item carries its own event: applying "Zuzug" uses the date of "Zuzug".
    c->setCurrentIndex(3);
    // A second notice for Zuzug with another date, while Zuzug is selected, refills the list and
    // keeps Zuzug selected.
    w.ws->add_event(ereignis_von("Zuzug", "03.03.2003 "), false);
    QCOMPARE(c->currentText(), QStringLiteral("Zuzug"));
    w.klick(w.steuer, "fuer_11");
    QCOMPARE(QString::fromStdString(w.ws->first()->daten.Datum).left(10),
             QStringLiteral("03.03.2003"));
  }

  void contextMenuCommands() {
    Werkstatt w;
    w.radix("Anna");
    w.ws->add_event(ereignis_von("Umzug", "01.06.1990 "), false);
    w.steuer->move(200, 150);
    QMenu* m = w.steuer->menue();
    QStringList texte;
    const QList<QAction*> aktionen = m->actions();
    for (QAction* a : aktionen)
      if (!a->isSeparator()) texte << a->text();
    QCOMPARE(texte, (QStringList{QStringLiteral("Neues Ereignis eingeben"),
                                 QStringLiteral("Neues Ereignis aus Datenbank"),
                                 QStringLiteral("aktuelles Ereignis ändern"),
                                 QStringLiteral("aktuelles Ereignis löschen")}));
    // Right click: at the pointer.
    QWidget* ziel = w.combo("methode");
    const QPoint punkt(10, 5);
    // A mouse context event at (10, 5) in the method list must open the menu at that point in
    // global coordinates.
    QContextMenuEvent rechts(QContextMenuEvent::Mouse, punkt, ziel->mapToGlobal(punkt));
    QApplication::sendEvent(ziel, &rechts);
    QVERIFY(m->isVisible());
    QCOMPARE(m->pos(), ziel->mapToGlobal(punkt));
    m->hide();
    // Shift+F10: 5 pixels into the client area.
    w.steuer->activateWindow();
    // Shift+F10 reaches the control only once its window is active, so the test waits for that
    // first.
    QVERIFY(QTest::qWaitForWindowActive(w.steuer));
    w.combo("ereignis_auswahl")->setFocus();
    QTest::keyClick(w.combo("ereignis_auswahl"), Qt::Key_F10, Qt::ShiftModifier);
    QVERIFY(m->isVisible());
    QCOMPARE(m->pos(), w.steuer->mapToGlobal(QPoint(5, 5)));
    m->hide();

    // "Neues Ereignis eingeben": the new event is shown selected.
    w.blaetter.answer_with(person("Ereignis1", "02.02.2002 ", 9.0));
    w.menue_befehl(QStringLiteral("Neues Ereignis eingeben"));
    QCOMPARE(w.combo("ereignis_auswahl")->currentText(), QStringLiteral("Ereignis1"));
    QCOMPARE(w.combo("ereignis_auswahl")->count(), 2);
    // "aktuelles Ereignis ändern": the sheet's data replace the event's, stored, selected.
    w.blaetter.answer_with(person("Umzug nach Bonn", "03.03.2003 ", 9.0));
    w.menue_befehl(QStringLiteral("aktuelles Ereignis ändern"));
    QCOMPARE(w.combo("ereignis_auswahl")->currentText(), QStringLiteral("Umzug nach Bonn"));
    QCOMPARE(w.speicher.events.back().daten.Name, std::string("Umzug nach Bonn"));
    // Cancelled: nothing changes.
    w.blaetter.answer = nullptr;
    w.menue_befehl(QStringLiteral("aktuelles Ereignis ändern"));
    QCOMPARE(w.ws->events().size(), std::size_t{2});
    QCOMPARE(w.combo("ereignis_auswahl")->currentText(), QStringLiteral("Umzug nach Bonn"));
    // Deleting both: the control closes with the last one.
    w.menue_befehl(QStringLiteral("aktuelles Ereignis löschen"));
    // One event is left and the control stays open.
    QCOMPARE(w.combo("ereignis_auswahl")->count(), 1);
    QVERIFY(w.steuer->isVisible());
    w.menue_befehl(QStringLiteral("aktuelles Ereignis löschen"));
    QVERIFY(w.ws->events().empty());
    QCoreApplication::processEvents();
    // The control removes itself through a deferred delete, so the posted delete events must be
    // run before the QPointer turns null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(w.steuer.isNull());
  }

  void deletingTheOnlyEventClosesTheControl() {
    Werkstatt w;
    w.radix("Anna");
    w.ws->add_event(ereignis_von("Umzug", "01.06.1990 "), false);
    // Deleting the only event directly also closes the control; the event type and the refresh
    // count show that the closing step ran.
    QVERIFY(w.steuer->aktuelles_loeschen());
    QVERIFY(!w.steuer->isVisible());
    QCOMPARE(w.ws->ereignis_typ(), int{typ::TransitLangsam});  // the closing step ran
    QVERIFY(w.auffrischungen > 0);
  }

  void emptyEventListOffersANewEventFirst() {
    Werkstatt w;
    w.radix("Anna");
    // With no events the control first asks for a new event; blaetter has no answer, so the sheet
    // is cancelled and no window opens.
    QVERIFY(w.steuer_oeffnen() == nullptr);  // the new event was cancelled
    QVERIFY(w.steuer.isNull());
    w.blaetter.answer_with(person("Ereignis1", "02.02.2002 ", 9.0));
    QVERIFY(w.steuer_oeffnen() != nullptr);
    // Once the sheet is answered, the control opens with the new event selected.
    QCOMPARE(w.combo("ereignis_auswahl")->currentText(), QStringLiteral("Ereignis1"));
    QCOMPARE(w.steuer->windowTitle(), QStringLiteral("Ereignissteuerung"));
  }

  // The pictures of the documentation, when TARVIC_BILDER names the folder for them.
  void bilder() {
    const QString aus = qEnvironmentVariable("TARVIC_BILDER");
    // Without the variable the test is skipped, so ordinary runs write no files.
    if (aus.isEmpty()) QSKIP("TARVIC_BILDER not set");
    Werkstatt w;
    w.radix("Erika Muster");
    for (const char* n : {"Umzug nach Köln", "Heirat", "Berufsbeginn"})
      w.ws->add_event(ereignis_von(n, "01.06.1990 "), false);
    // The list index of Sekundär comes from method_of_type and not from a fixed number.
    w.combo("methode")->setCurrentIndex(static_cast<int>(document::method_of_type(typ::Sekundaer)));
    w.klick(w.steuer, "fuer_12");
    w.combo("ereignis_auswahl")->setCurrentIndex(1);
    w.schieben_oeffnen();
    w.schritt(QStringLiteral("30"), QStringLiteral("0"), QStringLiteral("1"));
    w.schieber->findChild<QPushButton*>(QStringLiteral("vorwaerts"))->setFocus();
    // The 200 ms wait lets the windows paint before grab takes the picture; each save must
    // succeed.
    QTest::qWait(200);
    QVERIFY(w.schieber->grab().save(aus + QStringLiteral("/verschieben.png")));
    QVERIFY(w.steuer->grab().save(aus + QStringLiteral("/ereignissteuerung.png")));
  }
};

// Creates the application object and runs each private slot of WerkzeugeTest as a test.
QTEST_MAIN(WerkzeugeTest)
#include "werkzeuge_test.moc"
