// Charts of a later moment in the main window: the zone of a return made from a birth in the
// atlas, the chart selectors while an event chart is shown, the shifting window's labels.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>
#include <QtTest>
#include <cmath>

#include "chart/calc.h"
#include "shell/anwendung.h"
#include "shell/eingabe_daten.h"
#include "shell/eingabe_seiten.h"
#include "shell/ereignis_steuer.h"
#include "shell/hauptfenster.h"
#include "shell/verschieben.h"
#include "storage/aaf.h"
#include "tests/places/atlas_fixture.h"
#include "umgebung.h"

using testumgebung::Aufzeichnung;
using testumgebung::beantworten;
using testumgebung::Installation;
using testumgebung::person_eingeben;
using testumgebung::Programm;
using testumgebung::tippen;

using C = shell::Command;

namespace {

QString titel(const chart::horoskop* h) {
  return h == nullptr ? QString() : QString::fromStdString(h->Bezeichnung + h->daten.Name);
}

// Applies the first event of the open event control with a method and a button.
void ereignis_anwenden(shell::Dokument* d, const QString& methode, const char* knopf) {
  QVERIFY(d->steuer);
  auto* m = d->steuer->findChild<QComboBox*>(QStringLiteral("methode"));
  m->setCurrentIndex(m->findText(methode));
  d->steuer->findChild<QPushButton*>(QString::fromLatin1(knopf))->click();
}

}  // namespace

class AbgeleitetTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { testumgebung::use_test_profile(profil_); }

  void solarReturnOfAnOldBirthShowsTheZoneInForce() {
    Installation inst;
    // Ulm with its zone history: local mean time until 1893, summer time in 2024.
    const auto atlas = std::filesystem::current_path() / "atlas";
    fixture::write_packed(atlas / "D" / "U.trd", fixture::record("Ulm", "001", "9E59", "48N24"));
    fixture::write_packed(atlas / "D" / "D001.trd",
                          "<\t01011800\tLMT\n01041893\t00.07\t-1.00\n31032024\t02.00\t-2.00\n"
                          "27102024\t03.00\t-1.00\n01012038\t00.00\t-1.00\n");
    inst.bild();
    inst.pparam(atlas.string() + "/");
    inst.orben();
    inst.datenbank();
    Aufzeichnung a;
    a.neu = document::NewDocumentChoice::Input;
    shell::Anwendung app(a.umfeld());
    auto ort_tippen = [](QWidget* d) {
      tippen(d->findChild<QComboBox*>(QStringLiteral("ort")), QStringLiteral("Ulm"));
      tippen(d->findChild<QLineEdit*>(QStringLiteral("land")), QStringLiteral("D"));
    };
    QTimer::singleShot(0, [&] {
      auto* d = qobject_cast<shell::EingabeDaten*>(QApplication::activeModalWidget());
      QVERIFY(d != nullptr);
      tippen(d->findChild<QComboBox*>(QStringLiteral("name")), QStringLiteral("Albert"));
      tippen(d->findChild<QLineEdit*>(QStringLiteral("datum")), QStringLiteral("14.3.1879"));
      tippen(d->findChild<QLineEdit*>(QStringLiteral("zeit")), QStringLiteral("11:30"));
      ort_tippen(d);
      d->findChild<QPushButton*>(QStringLiteral("atlas"))->click();
      d->findChild<QPushButton*>(QStringLiteral("ok"))->click();
    });
    QVERIFY(app.starten({}));
    document::Workspace* ws = app.arbeitsbereich();
    chart::horoskop* radix = ws->first();
    QVERIFY(radix != nullptr);
    QCOMPARE(radix->daten.Zeit_Diff, -0.3956);  // Ulm's mean time

    beantworten<shell::EingabeSolarLunar>([&](shell::EingabeSolarLunar* d) {
      d->findChild<QSpinBox*>(QStringLiteral("jahr"))->setValue(2024);
      d->findChild<QSpinBox*>(QStringLiteral("anzahl"))->setValue(1);
      ort_tippen(d);
      tippen(d->findChild<QLineEdit*>(QStringLiteral("laenge")), QStringLiteral("9o59"));
      tippen(d->findChild<QLineEdit*>(QStringLiteral("breite")), QStringLiteral("48n24"));
      d->accept();
    });
    app.hauptfenster()->aktion(C::Derived11Solar)->trigger();
    QVERIFY2(a.meldungen.isEmpty(), qPrintable(a.meldungen.join(QLatin1Char('|'))));
    const chart::horoskop* solar = ws->first();
    QCOMPARE(int{solar->calc_typ}, int{chart::typ::Solar});
    QCOMPARE(solar->daten.Zeit_Diff, -1.0);  // Central European Time in March 2024
    QCOMPARE(QString::fromStdString(solar->daten.Datum).mid(3, 7), QStringLiteral("03.2024"));
    QVERIFY(app.db.anzahl(chart::typ::Solar) == 1);
    // The exchange file carries the same zone and clock.
    const QString aaf = QString::fromStdString(storage::aaf_schreiben(*solar, false));
    QVERIFY2(aaf.contains(QStringLiteral(",1he00:00,0\n")), qPrintable(aaf));

    // The moment is the one found without the zone history: only the clock differs.
    chart::CalcContext& ctx = ws->calc_context();
    const auto zonen = ctx.zone_in_force;
    ctx.zone_in_force = nullptr;
    chart::horoskop ohne = *solar;
    ohne.daten.Zeit_Diff = radix->daten.Zeit_Diff;
    QCOMPARE(chart::recalculate(ohne, ctx), 1);
    ctx.zone_in_force = zonen;
    QCOMPARE(ohne.daten.Zeit_Diff, -0.3956);
    QVERIFY(std::abs(ohne.julian_day - solar->julian_day) < 1e-9);
    QVERIFY(ohne.daten.Zeit != solar->daten.Zeit);
  }

  void selectorsNameTheEventChartShown() {
    Programm p;
    p.aktion(C::HereAndNow)->trigger();
    shell::Dokument* d = p.app->aktives_dokument();
    ereignis_anwenden(d, QStringLiteral("Transit"), "fuer_12");
    const chart::horoskop* transit = p.ws()->second();
    QCOMPARE(int{transit->calc_typ}, int{chart::typ::Transit});
    QVERIFY(!p.ws()->position(transit).has_value());  // the event chart is not listed
    QCOMPARE(p.auswahl(1)->currentText(), QStringLiteral("Transit Hier und Jetzt"));
    QCOMPARE(p.auswahl(0)->currentText(), QStringLiteral("Radix Anna Alt"));
    QCOMPARE(p.auswahl(1)->count(), static_cast<int>(p.ws()->chart_count()) + 1);
    // Choosing it again keeps it; a listed chart replaces it.
    emit p.auswahl(1)->activated(p.auswahl(1)->count() - 1);
    QCOMPARE(p.ws()->second(), transit);
    p.auswahl(1)->setCurrentIndex(0);
    emit p.auswahl(1)->activated(0);
    QCOMPARE(titel(p.ws()->second()), QStringLiteral("Radix Anna Alt"));
    QCOMPARE(p.auswahl(1)->currentText(), QStringLiteral("Radix Anna Alt"));
    QCOMPARE(p.auswahl(1)->count(), static_cast<int>(p.ws()->chart_count()));
    // The first selector likewise ("Für 1 --> 1").
    ereignis_anwenden(d, QStringLiteral("Transit"), "fuer_11");
    QCOMPARE(p.auswahl(0)->currentText(), QStringLiteral("Transit Hier und Jetzt"));
  }

  void shiftingWindowLabelsFollowTheWindowsCharts() {
    Programm p;
    p.aktion(C::ShiftChart)->trigger();
    QPointer<shell::verschieben> v = p.fenster()->aktives_kind()->view()->shifter;
    QVERIFY(v);
    auto knopf = [&](const char* name) {
      return v->findChild<QRadioButton*>(QString::fromLatin1(name));
    };
    QCOMPARE(knopf("erstes")->text(), QStringLiteral("Radix Anna Alt"));
    QVERIFY(!knopf("zweites")->isEnabled());
    // A new second chart.
    person_eingeben(QStringLiteral("Bert"), QStringLiteral("1.1.1970"), QStringLiteral("12:00"));
    p.aktion(C::NewSecondRadix)->trigger();
    QCOMPARE(knopf("zweites")->text(), QStringLiteral("Radix Bert"));
    QVERIFY(knopf("zweites")->isEnabled());
    // Another second chart through the selector.
    emit p.auswahl(1)->activated(p.auswahl(1)->findText(QStringLiteral("Radix Anna Alt")));
    QCOMPARE(knopf("zweites")->text(), QStringLiteral("Radix Anna Alt"));
    QVERIFY(!knopf("zweites")->isEnabled());  // the same chart as the first
    // An event chart applied while it is open.
    p.aktion(C::HereAndNow)->trigger();
    ereignis_anwenden(p.app->aktives_dokument(), QStringLiteral("Transit"), "fuer_12");
    QCOMPARE(knopf("zweites")->text(), QStringLiteral("Transit Hier und Jetzt"));
  }

 private:
  QTemporaryDir profil_;
};

QTEST_MAIN(AbgeleitetTest)
#include "abgeleitet_test.moc"
