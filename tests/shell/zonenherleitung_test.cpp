// The input sheet keeps the Julian marker and names the calendar in force, shows how the zone
// difference follows from the atlas zone table, asks which zone a skipped or repeated clock time
// means, and "Hier und Jetzt" reads universal time in the zone in force at the default place.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QtTest>

#include "document/zone_derivation.h"
#include "shell/anwendung.h"
#include "shell/eingabe_daten.h"
#include "tests/places/atlas_fixture.h"
#include "umgebung.h"

using testumgebung::Aufzeichnung;
using testumgebung::Installation;
using testumgebung::tippen;

namespace {

// Country "D": Berlin, Ulm and Hamburg on one zone table shaped like the generated ones.
std::filesystem::path atlas_schreiben(const std::filesystem::path& wurzel) {
  // The three place records all carry the code "001", and the derivation test expects them to
  // resolve to the table file D001.trd written below as "#1 (Europe/Berlin)".
  const auto d = wurzel / "D";
  fixture::write_packed(d / "B.trd", fixture::record("Berlin", "001", "13E24", "52N31"));
  fixture::write_packed(d / "U.trd", fixture::record("Ulm", "001", "9E59", "48N24"));
  fixture::write_packed(d / "H.trd", fixture::record("Hamburg", "001", "10E0", "53N33"));
  // The derivation rows quote rows of this table, such as "01.04.1893 00:07 -1.00" and "06.04.1980
  // 02:00 -2.00". The 2024 switch dates here are the ones the skipped and repeated hour rows use,
  // and the 2025 rows decide the zone read by "Hier und Jetzt".
  fixture::write_packed(d / "D001.trd",
                        "/Europe/Berlin\n<\t01011800\tLMT\n01041893\t00.07\t-1.00\n"
                        "06041980\t02.00\t-2.00\n28091980\t03.00\t-1.00\n"
                        "31032024\t02.00\t-2.00\n27102024\t03.00\t-1.00\n"
                        "30032025\t02.00\t-2.00\n26102025\t03.00\t-1.00\n"
                        "01012038\t00.00\t-1.00\n#\n");
  return wurzel;
}

// Reaches through an editable combo box to its line edit, so combo fields and plain line edits are
// typed into the same way. The result is null when no child has that name or the widget is neither
// kind.
QLineEdit* feld(QWidget* d, const char* name) {
  QWidget* w = d->findChild<QWidget*>(QString::fromLatin1(name));
  if (auto* c = qobject_cast<QComboBox*>(w)) return c->lineEdit();
  return qobject_cast<QLineEdit*>(w);
}

// Returns the placeholder "<fehlt>" instead of dereferencing null, so a missing label fails a
// comparison with readable text rather than crashing.
QString label(QWidget* d, const char* name) {
  auto* l = d->findChild<QLabel*>(QString::fromLatin1(name));
  return l == nullptr ? QStringLiteral("<fehlt>") : l->text();
}

// Clicks the button `knopf` of the question that comes up next.
void frage_beantworten(const QString& knopf, QString* text) {
  // The zero-delay timer fires only once the modal question runs its own event loop, so this must
  // be armed before the call that opens the question. It then checks the box is the one named
  // "zeit_wahl", copies its text for later checks and clicks the button whose object name is
  // knopf.
  QTimer::singleShot(0, [knopf, text] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    QVERIFY2(box != nullptr && box->objectName() == QStringLiteral("zeit_wahl"), "keine Frage");
    *text = box->text();
    auto* b = box->findChild<QPushButton*>(knopf);
    QVERIFY2(b != nullptr, qPrintable(knopf));
    b->click();
  });
}

}  // namespace

class ZonenherleitungTest : public QObject {
  Q_OBJECT
 private slots:
  // The atlas root points at the fixture written into the temporary folder. Every message is
  // collected into meldungen_, so a test can assert that a lookup raised none.
  void initTestCase() {
    testumgebung::use_test_profile(profil_);
    umfeld_.atlas.wurzel =
        atlas_schreiben(std::filesystem::path(atlas_.path().toStdString())).string() + "/";
    umfeld_.meldung = [this](const std::string& m) { meldungen_ << QString::fromStdString(m); };
  }
  // Clears the collected messages so each test sees only the ones it caused itself.
  void init() { meldungen_.clear(); }

  void julianMarkerStaysAndNamesTheCalendar() {
    shell::EingabeDaten d(chart::grund_daten{}, false, umfeld_);
    d.show();
    tippen(feld(&d, "land"), QStringLiteral("D"));
    // The short date is padded to two-digit day and month, and the Julian marker "j" is kept.
    tippen(feld(&d, "datum"), QStringLiteral("12.5.1500j"));
    QCOMPARE(feld(&d, "datum")->text(), QStringLiteral("12.05.1500j"));
    QCOMPARE(label(&d, "kalender"), QStringLiteral("Kalender: julianisch"));
    // findChild without a name returns the first check box, which the test uses as the Gregorian
    // switch.
    auto* gregorianisch = d.findChild<QCheckBox*>();
    QVERIFY(gregorianisch->isEnabled());
    QVERIFY(!gregorianisch->isChecked());
    QVERIFY(!d.findChild<QLabel*>(QStringLiteral("kalender_hinweis"))->isVisibleTo(&d));
    // The record stores 0 for a Julian date and 1 for a Gregorian one.
    QCOMPARE(d.daten().Gregorianisch, std::uint16_t{0});
    QCOMPARE(QString::fromStdString(d.daten().Datum), QStringLiteral("12.05.1500j"));

    // Without the marker: Gregorian, with a warning that does not refuse the date.
    tippen(feld(&d, "datum"), QStringLiteral("12.5.1500"));
    QCOMPARE(label(&d, "kalender"), QStringLiteral("Kalender: gregorianisch"));
    QVERIFY(gregorianisch->isChecked());
    QVERIFY(d.findChild<QLabel*>(QStringLiteral("kalender_hinweis"))->isVisibleTo(&d));
    QVERIFY(label(&d, "kalender_hinweis").contains(QStringLiteral("julianische Kalender")));
    QCOMPARE(d.daten().Gregorianisch, std::uint16_t{1});
    // After Britain's reform no warning; before it one.
    tippen(feld(&d, "land"), QStringLiteral("GB"));
    QVERIFY(label(&d, "kalender_hinweis").contains(QStringLiteral("14.09.1752")));
    tippen(feld(&d, "datum"), QStringLiteral("14.9.1752"));
    QVERIFY(label(&d, "kalender_hinweis").isEmpty());

    // The check box switches the marker of the date.
    gregorianisch->click();
    // Clicking appends "j"; clicking again replaces it with a trailing space, the text form a
    // Gregorian date takes, and sets the flag back to 1.
    QCOMPARE(feld(&d, "datum")->text(), QStringLiteral("14.09.1752j"));
    QCOMPARE(label(&d, "kalender"), QStringLiteral("Kalender: julianisch"));
    gregorianisch->click();
    QCOMPARE(feld(&d, "datum")->text(), QStringLiteral("14.09.1752 "));
    QCOMPARE(d.daten().Gregorianisch, std::uint16_t{1});

    // A Julian record opens Julian, also when its date text lacks the marker.
    for (const char* text : {"12.05.1500j", "12.05.1500 "}) {
      chart::grund_daten alt;
      alt.Datum = text;
      alt.Gregorianisch = 0;
      shell::EingabeDaten e(alt, false, umfeld_);
      QCOMPARE(feld(&e, "datum")->text(), QStringLiteral("12.05.1500j"));
      QVERIFY(!e.findChild<QCheckBox*>()->isChecked());
      QCOMPARE(label(&e, "kalender"), QStringLiteral("Kalender: julianisch"));
      QCOMPARE(e.daten().Gregorianisch, std::uint16_t{0});
    }
  }

  // Each row gives the place and date to type, the zone the atlas button must fill in, text the
  // derivation must contain, and text it must not contain.
  void derivationFollowsTheAtlasTable_data() {
    QTest::addColumn<QString>("ort");
    QTest::addColumn<QString>("datum");
    QTest::addColumn<QString>("zone");
    QTest::addColumn<QStringList>("zeilen");
    QTest::addColumn<QStringList>("ohne");
    // Ulm in 1879 lies before the 1893 row, so local mean time from 9°59' east applies: 9°×4 min +
    // 59'×4 s = 36:00 + 3:56 = 0:39:56.
    QTest::newRow("Ulm 1879") << "Ulm"
                              << "10.2.1879"
                              << "00:39:56"
                              << QStringList{"Ortszeit von Ulm −0:39:56",
                                             "Zonendifferenz −0:39:56 (Zone 0:39:56 Ost)",
                                             "Zonentafel D001.trd #1 (Europe/Berlin), Eintrag "
                                             "„&lt;“ LMT bis 01.04.1893 00:07"}
                              << QStringList{"Sommerzeit", "abweichend"};
    // July 1970 falls under the 1893 row of -1.00, giving MEZ one hour east with no summer time
    // line.
    QTest::newRow("Berlin 1970") << "Berlin"
                                 << "1.7.1970"
                                 << "01:00:00"
                                 << QStringList{"Zonenzeit MEZ −1:00",
                                                "Eintrag 01.04.1893 00:07 -1.00"}
                                 << QStringList{"Sommerzeit", "abweichend"};
    // June 1980 falls after the 06.04.1980 row of -2.00. The derivation splits this into zone time
    // −1:00 plus summer time +1:00, giving −2:00.
    QTest::newRow("Berlin Sommer 1980")
        << "Berlin"
        << "15.6.1980"
        << "02:00:00"
        << QStringList{"Zonenzeit MEZ −1:00", "Sommerzeit +1:00",
                       "Zonendifferenz −2:00 (Zone 2:00 Ost)", "Eintrag 06.04.1980 02:00 -2.00"}
        << QStringList{"abweichend"};
  }
  void derivationFollowsTheAtlasTable() {
    QFETCH(QString, ort);
    QFETCH(QString, datum);
    QFETCH(QString, zone);
    QFETCH(QStringList, zeilen);
    QFETCH(QStringList, ohne);
    shell::EingabeDaten d(chart::grund_daten{}, false, umfeld_);
    d.show();
    tippen(feld(&d, "name"), QStringLiteral("Probe"));
    tippen(feld(&d, "datum"), datum);
    tippen(feld(&d, "zeit"), QStringLiteral("12:00"));
    tippen(feld(&d, "ort"), ort);
    tippen(feld(&d, "land"), QStringLiteral("D"));
    // The atlas button looks up place and country and writes the table's zone into the zone field.
    d.findChild<QPushButton*>(QStringLiteral("atlas"))->click();
    QCOMPARE(feld(&d, "zone")->text(), zone);
    // The derivation label is rebuilt only by this call, so it is called again after each change
    // before the label is read.
    d.herleitung_zeigen();
    const QString text = label(&d, "zonen_herleitung");
    for (const QString& z : zeilen) QVERIFY2(text.contains(z), qPrintable(text));
    for (const QString& o : ohne) QVERIFY2(!text.contains(o), qPrintable(text));
    // A zone typed over the atlas value is named as such.
    tippen(feld(&d, "zone"), QStringLiteral("3"));
    d.herleitung_zeigen();
    QVERIFY(label(&d, "zonen_herleitung").contains(QStringLiteral("abweichend vom Atlas")));
    QVERIFY2(meldungen_.isEmpty(), qPrintable(meldungen_.join(QLatin1Char('|'))));
    // Only the Berlin summer row names a picture; the other rows pass null, which bild ignores.
    // Before the picture, the callback types the zone as "2" again.
    bild(&d,
         ort == QStringLiteral("Berlin") && zone == QStringLiteral("02:00:00")
             ? "eingabe-zonenherleitung.png"
             : nullptr,
         [&] {
           tippen(feld(&d, "zone"), QStringLiteral("2"));
           d.herleitung_zeigen();
         });
  }

  void skippedAndRepeatedHoursAskWhichZone_data() {
    QTest::addColumn<QString>("datum");
    QTest::addColumn<QString>("hinweis");
    QTest::addColumn<QString>("knopf");
    QTest::addColumn<double>("zeit_diff");
    // At 02:30 on 31.03.2024 the clock time is skipped: the earlier zone gives -1 and the later
    // gives -2. On 27.10.2024 it occurs twice: the first time under -2, the second under -1.
    QTest::newRow("übersprungen, vor der Umstellung") << "31.3.2024"
                                                      << "gibt es am 31.03.2024 nicht"
                                                      << "zone_frueher" << -1.0;
    QTest::newRow("übersprungen, danach") << "31.3.2024"
                                          << "gibt es am 31.03.2024 nicht"
                                          << "zone_spaeter" << -2.0;
    QTest::newRow("zweimal, erstes Mal") << "27.10.2024"
                                         << "gab es am 27.10.2024 zweimal"
                                         << "zone_frueher" << -2.0;
    QTest::newRow("zweimal, zweites Mal") << "27.10.2024"
                                          << "gab es am 27.10.2024 zweimal"
                                          << "zone_spaeter" << -1.0;
  }
  void skippedAndRepeatedHoursAskWhichZone() {
    QFETCH(QString, datum);
    QFETCH(QString, hinweis);
    QFETCH(QString, knopf);
    QFETCH(double, zeit_diff);
    shell::EingabeDaten d(chart::grund_daten{}, false, umfeld_);
    d.show();
    tippen(feld(&d, "name"), QStringLiteral("Probe"));
    tippen(feld(&d, "datum"), datum);
    // 02:30 lies inside the switch hour on both test dates.
    tippen(feld(&d, "zeit"), QStringLiteral("02:30"));
    tippen(feld(&d, "ort"), QStringLiteral("Berlin"));
    tippen(feld(&d, "land"), QStringLiteral("D"));
    d.findChild<QPushButton*>(QStringLiteral("atlas"))->click();
    d.herleitung_zeigen();
    QVERIFY2(label(&d, "zonen_herleitung").contains(hinweis),
             qPrintable(label(&d, "zonen_herleitung")));
    // Before any answer, the derivation still names the standard zone time MEZ −1:00.
    QVERIFY2(label(&d, "zonen_herleitung").contains(QStringLiteral("Zonenzeit MEZ −1:00")),
             qPrintable(label(&d, "zonen_herleitung")));
    if (datum.startsWith(QStringLiteral("31")) && knopf == QStringLiteral("zone_frueher"))
      bild(&d, "eingabe-uebersprungene-stunde.png", [] {});
    // Cancelling the question keeps the sheet open; the answer sets the zone and OK goes on.
    QString frage;
    // Rejects whatever question opens during the next accept, standing in for a cancel, so the
    // sheet must stay not accepted.
    QTimer::singleShot(0, [] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (box != nullptr) box->reject();
    });
    d.accept();
    QVERIFY(d.result() != QDialog::Accepted);
    // The second accept meets the same question, now answered with knopf, and the sheet is
    // accepted.
    frage_beantworten(knopf, &frage);
    d.accept();
    QCOMPARE(d.result(), int(QDialog::Accepted));
    QVERIFY2(frage.contains(hinweis), qPrintable(frage));
    // The zone difference stored in the record is the one belonging to the chosen button.
    QCOMPARE(d.daten().Zeit_Diff, zeit_diff);
    // Settled: OK does not ask again.
    d.setResult(0);
    d.accept();
    QCOMPARE(d.result(), int(QDialog::Accepted));
  }

  // "Hier und Jetzt" at the default place Hamburg: universal time in the zone in force there.
  void hereAndNowReadsTheZoneInForce_data() {
    QTest::addColumn<qint64>("weltzeit");
    QTest::addColumn<QString>("datum");
    QTest::addColumn<QString>("zeit");
    QTest::addColumn<QString>("zone");
    // 10:15 universal time on 1 July 2025 lies between the 2025 switch rows, so zone 02:00 gives
    // 12:15. In the winter row, 23:30 on 15 January plus one hour crosses midnight to 00:30 on
    // 16.01.2025.
    QTest::newRow("Sommer") << qint64(document::seconds_of(1, 7, 2025, 10 * 3600 + 15 * 60, true))
                            << "01.07.2025 "
                            << "12:15:00"
                            << "02:00:00";
    QTest::newRow("Winter") << qint64(document::seconds_of(15, 1, 2025, 23 * 3600 + 30 * 60, true))
                            << "16.01.2025 "
                            << "00:30:00"
                            << "01:00:00";
  }
  void hereAndNowReadsTheZoneInForce() {
    QFETCH(qint64, weltzeit);
    QFETCH(QString, datum);
    QFETCH(QString, zeit);
    QFETCH(QString, zone);
    // Builds an installation whose pparam points at the same fixture atlas, so the default place
    // Hamburg resolves through D001.trd.
    Installation inst;
    inst.bild();
    inst.pparam(umfeld_.atlas.wurzel);
    inst.orben();
    inst.datenbank();
    Aufzeichnung a;
    // Choosing Input makes the application open the input sheet when it starts.
    a.neu = document::NewDocumentChoice::Input;
    shell::Anwendung app(a.umfeld());
    // Replaces the clock so "Hier und Jetzt" reads the fixed universal time of the row.
    app.weltzeit_ = [weltzeit] { return static_cast<std::int64_t>(weltzeit); };
    QString gelesen[3];
    bool ost = false;
    // Runs once starten shows the modal sheet. It reads the three fields and the east button, then
    // rejects the sheet so the test continues after starten.
    QTimer::singleShot(0, [&] {
      auto* d = qobject_cast<shell::EingabeDaten*>(QApplication::activeModalWidget());
      QVERIFY(d != nullptr);
      d->findChild<QPushButton*>(QStringLiteral("hier_und_jetzt"))->click();
      gelesen[0] = feld(d, "datum")->text();
      gelesen[1] = feld(d, "zeit")->text();
      gelesen[2] = feld(d, "zone")->text();
      ost = d->findChild<QRadioButton*>(QStringLiteral("ost"))->isChecked();
      d->reject();
    });
    app.starten({});
    QCOMPARE(gelesen[0], datum);
    QCOMPARE(gelesen[1], zeit);
    QCOMPARE(gelesen[2], zone);
    QVERIFY(ost);
  }

 private:
  // With TARVIC_BILDER set, `vorher` prepares the sheet and its picture goes into that folder.
  void bild(QWidget* d, const char* name, const std::function<void()>& vorher) {
    // Without the variable, or with a null name, nothing runs, not even vorher. adjustSize gives
    // the grab the sheet's natural size.
    const QString aus = qEnvironmentVariable("TARVIC_BILDER");
    if (aus.isEmpty() || name == nullptr) return;
    vorher();
    d->adjustSize();
    QVERIFY(d->grab().save(aus + QLatin1Char('/') + QString::fromLatin1(name)));
  }

  // Temporary folders for the test profile and for the fixture atlas; umfeld_ is shared by every
  // sheet the tests build.
  QTemporaryDir profil_;
  QTemporaryDir atlas_;
  shell::EingabeUmfeld umfeld_;
  QStringList meldungen_;
};

QTEST_MAIN(ZonenherleitungTest)
#include "zonenherleitung_test.moc"
