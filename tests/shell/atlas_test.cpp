// A new radix through the input sheet whose place, coordinates and zone come from the atlas.
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include "shell/anwendung.h"
#include "shell/eingabe_daten.h"
#include "tests/places/atlas_fixture.h"
#include "umgebung.h"

using testumgebung::Aufzeichnung;
using testumgebung::Installation;
using testumgebung::tippen;

class AtlasTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { testumgebung::use_test_profile(profil_); }

  void newRadixWithAnAtlasLookUpIsTheFirstChart() {
    Installation inst;
    // Country "D" with Berlin and its zone history (summer time 1980 from 6 April).
    const auto atlas = std::filesystem::current_path() / "atlas";
    fixture::write_packed(atlas / "D" / "B.trd",
                          fixture::record("Berlin", "001", "13E24", "52N31") +
                              fixture::record("Bonn", "7", "7E6", "50N44"));
    fixture::write_packed(atlas / "D" / "D001.trd",
                          "<\t01011800\tLMT\n01041893\t00.07\t-1.00\n06041980\t02.00\t-2.00\n"
                          "28091980\t03.00\t-1.00\n01012038\t00.00\t-1.00\n");
    inst.bild();
    inst.pparam(atlas.string() + "/");
    inst.orben();
    inst.datenbank();
    Aufzeichnung a;
    a.neu = document::NewDocumentChoice::Input;
    shell::Anwendung app(a.umfeld());
    QString laenge, zone;
    QTimer::singleShot(0, [&] {
      auto* d = qobject_cast<shell::EingabeDaten*>(QApplication::activeModalWidget());
      QVERIFY(d != nullptr);
      tippen(d->findChild<QComboBox*>(QStringLiteral("name")), QStringLiteral("Sommerkind"));
      tippen(d->findChild<QLineEdit*>(QStringLiteral("datum")), QStringLiteral("15.6.1980"));
      tippen(d->findChild<QLineEdit*>(QStringLiteral("zeit")), QStringLiteral("12:00"));
      tippen(d->findChild<QComboBox*>(QStringLiteral("ort")), QStringLiteral("berlin"));
      tippen(d->findChild<QLineEdit*>(QStringLiteral("land")), QStringLiteral("d"));
      auto* knopf = d->findChild<QPushButton*>(QStringLiteral("atlas"));
      QVERIFY(knopf->isEnabled());
      knopf->click();
      laenge = d->findChild<QLineEdit*>(QStringLiteral("laenge"))->text();
      zone = d->findChild<QLineEdit*>(QStringLiteral("zone"))->text();
      d->findChild<QPushButton*>(QStringLiteral("ok"))->click();
    });
    QVERIFY(app.starten({}));
    QVERIFY2(a.meldungen.isEmpty(), qPrintable(a.meldungen.join(QLatin1Char('|'))));
    QCOMPARE(laenge, QStringLiteral("13o24'00\""));
    QCOMPARE(zone, QStringLiteral("02:00:00"));
    document::Workspace* ws = app.arbeitsbereich();
    QCOMPARE(ws->chart_count(), std::size_t{1});
    const chart::horoskop& h = ws->chart_at(0);
    QCOMPARE(ws->first(), &h);
    QCOMPARE(QString::fromStdString(h.daten.geo.Ort), QStringLiteral("Berlin"));
    QCOMPARE(QString::fromStdString(h.daten.geo.Land), QStringLiteral("D"));
    QCOMPARE(h.daten.geo.Laenge, 13.24);
    QCOMPARE(h.daten.geo.Breite, 52.31);
    QCOMPARE(h.daten.Zeit_Diff, -2.0);  // summer time
    QVERIFY(h.calc_done != 0);
    QVERIFY(h.VR_ID != 0);
    QCOMPARE(app.db.anzahl(0), std::int64_t{1});
  }

 private:
  QTemporaryDir profil_;
};

QTEST_MAIN(AtlasTest)
#include "atlas_test.moc"
