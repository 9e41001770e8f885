// A new radix through the input sheet whose place, coordinates and zone come from the atlas;
// a typed name the atlas knows only as the start of longer names is never taken silently.
#include <QApplication>
#include <QComboBox>
#include <QInputDialog>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <memory>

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
  // profil_ lives as long as the test object, so the profile set here stays for every test.
  void initTestCase() { testumgebung::use_test_profile(profil_); }

  void newRadixWithAnAtlasLookUpIsTheFirstChart() {
    Installation inst;
    // Country "D" with Berlin and its zone history (summer time 1980 from 6 April).
    const auto atlas = std::filesystem::current_path() / "atlas";
    // Berlin carries the code 001, the same number that names the zone file D001.trd.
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
    // The input sheet is modal inside starten, so the typing runs from a zero timer once the event
    // loop shows the sheet.
    QTimer::singleShot(0, [&] {
      auto* d = qobject_cast<shell::EingabeDaten*>(QApplication::activeModalWidget());
      QVERIFY(d != nullptr);
      tippen(d->findChild<QComboBox*>(QStringLiteral("name")), QStringLiteral("Sommerkind"));
      tippen(d->findChild<QLineEdit*>(QStringLiteral("datum")), QStringLiteral("15.6.1980"));
      tippen(d->findChild<QLineEdit*>(QStringLiteral("zeit")), QStringLiteral("12:00"));
      // Place and country are typed in lower case, and the checks below expect the atlas spelling
      // "Berlin" and "D".
      tippen(d->findChild<QComboBox*>(QStringLiteral("ort")), QStringLiteral("berlin"));
      tippen(d->findChild<QLineEdit*>(QStringLiteral("land")), QStringLiteral("d"));
      auto* knopf = d->findChild<QPushButton*>(QStringLiteral("atlas"));
      QVERIFY(knopf->isEnabled());
      knopf->click();
      // The fields are read after the atlas click and before OK closes the sheet.
      laenge = d->findChild<QLineEdit*>(QStringLiteral("laenge"))->text();
      zone = d->findChild<QLineEdit*>(QStringLiteral("zone"))->text();
      d->findChild<QPushButton*>(QStringLiteral("ok"))->click();
    });
    QVERIFY(app.starten({}));
    QVERIFY2(a.meldungen.isEmpty(), qPrintable(a.meldungen.join(QLatin1Char('|'))));
    // 13E24 comes back as 13°24'00". The zone 02:00:00 follows from the history: 15.6.1980 lies
    // between the 06041980 line (-2.00) and the 28091980 line (-1.00).
    QCOMPARE(laenge, QStringLiteral("13o24'00\""));
    QCOMPARE(zone, QStringLiteral("02:00:00"));
    document::Workspace* ws = app.arbeitsbereich();
    QCOMPARE(ws->chart_count(), std::size_t{1});
    const chart::horoskop& h = ws->chart_at(0);
    QCOMPARE(ws->first(), &h);
    QCOMPARE(QString::fromStdString(h.daten.geo.Ort), QStringLiteral("Berlin"));
    QCOMPARE(QString::fromStdString(h.daten.geo.Land), QStringLiteral("D"));
    // Coordinates are kept in degrees.minutes form, so 13E24 becomes 13.24.
    QCOMPARE(h.daten.geo.Laenge, 13.24);
    QCOMPARE(h.daten.geo.Breite, 52.31);
    QCOMPARE(h.daten.Zeit_Diff, -2.0);  // summer time
    QVERIFY(h.calc_done != 0);
    QVERIFY(h.VR_ID != 0);
    // Exactly one chart of type 0 is stored in the database.
    QCOMPARE(app.db.anzahl(0), std::int64_t{1});
  }

  // "München" typed, the atlas only knows longer names: the choice is shown; cancelled, the
  // sheet keeps what was typed, chosen, it takes the place.
  void aLongerNameIsOfferedNotTaken() {
    Installation inst;
    atlas_schreiben(fixture::record("M\x81ncheberg", "001", "14E8", "52N30") +
                    fixture::record("M\x81nchenbernsdorf", "001", "11E56", "50N49") +
                    fixture::record("M\x81nchehofe", "001", "13E50", "52N9"));
    shell::EingabeDaten dlg(muenchen(), false, umfeld());
    dlg.show();
    // The same sheet is searched twice, first cancelled and then accepted. Cancelling must leave
    // the typed München and the longitude 1.0 from muenchen().
    for (const bool waehlen : {false, true}) {
      Auswahl a = auswahl_beantworten(&dlg, waehlen);
      dlg.atlas_suchen();
      // Of the three records, only Münchenbernsdorf begins with the whole typed "München". It is
      // offered as the single entry, with a remark that no place has exactly that name.
      QCOMPARE(a->liste, QStringList{QStringLiteral("Münchenbernsdorf\t11E56\t50N49")});
      QVERIFY2(a->text.contains(QStringLiteral("keiner heißt genau so")), qPrintable(a->text));
      const chart::grund_daten d = dlg.daten();
      QCOMPARE(QString::fromStdString(d.geo.Ort),
               waehlen ? QStringLiteral("Münchenbernsdorf") : QStringLiteral("München"));
      QCOMPARE(d.geo.Laenge, waehlen ? 11.56 : 1.0);
    }
    // The beginning of a name: every place it begins, the first preselected.
    chart::grund_daten anfang = muenchen();
    // "Münche" begins all three names, so all three are offered.
    anfang.geo.Ort = "M\xc3\xbcnche";
    shell::EingabeDaten zweiter(anfang, false, umfeld());
    zweiter.show();
    Auswahl a = auswahl_beantworten(&zweiter, false);
    zweiter.atlas_suchen();
    QCOMPARE(a->liste.size(), 3);
    QCOMPARE(a->gewaehlt, a->liste.value(0));
    // A picture of the choice is saved only when TARVIC_BILDER is set.
    if (const QByteArray ordner = qgetenv("TARVIC_BILDER"); !ordner.isEmpty())
      QVERIFY(a->bild.save(QString::fromLocal8Bit(ordner) + QStringLiteral("/ort-auswahl.png")));
    QVERIFY2(meldungen_.isEmpty(), qPrintable(meldungen_.join(QLatin1Char('|'))));
  }

  // Several hits: the one with the whole typed name is preselected; a single exact hit is
  // taken without asking.
  void theExactNameIsPreselectedAndAloneTaken() {
    Installation inst;
    atlas_schreiben(fixture::record("M\x81nchenbernsdorf", "001", "11E56", "50N49") +
                    fixture::record("M\x81nchen", "001", "11E35", "48N8") +
                    fixture::record("M\x81nchberg", "001", "11E51", "50N12"));
    shell::EingabeDaten dlg(muenchen(), false, umfeld());
    dlg.show();
    Auswahl a = auswahl_beantworten(&dlg, true);
    dlg.atlas_suchen();
    // München and Münchenbernsdorf begin with the typed name and Münchberg does not, giving two
    // entries. The exact München is preselected and taken on OK, giving a longitude of 11.35.
    QCOMPARE(a->liste.size(), 2);
    QCOMPARE(a->gewaehlt, QStringLiteral("München\t11E35\t48N8"));
    QVERIFY2(!a->text.contains(QStringLiteral("genau")), qPrintable(a->text));
    QCOMPARE(dlg.daten().geo.Laenge, 11.35);

    chart::grund_daten d = muenchen();
    // "Münchberg" matches one record exactly, so it is taken without a choice. The list stays
    // empty and the longitude becomes 11.51.
    d.geo.Ort = "M\xc3\xbcnchberg";
    shell::EingabeDaten eins(d, false, umfeld());
    eins.show();
    Auswahl keine = auswahl_beantworten(&eins, false);
    eins.atlas_suchen();
    QVERIFY(keine->liste.isEmpty());
    QCOMPARE(eins.daten().geo.Laenge, 11.51);
    QVERIFY2(meldungen_.isEmpty(), qPrintable(meldungen_.join(QLatin1Char('|'))));
  }

 private:
  // What the place choice showed, and a picture of it.
  struct Gezeigt {
    QStringList liste;
    QString text, gewaehlt;
    QPixmap bild;
  };
  using Auswahl = std::shared_ptr<Gezeigt>;

  // Answers the next place choice over the sheet (OK or "Abbrechen") once it is shown, noting
  // what it showed.
  static Auswahl auswahl_beantworten(QWidget* bogen, bool waehlen) {
    // Shared so that the timer's lambda can fill the result after this function has returned to
    // the test.
    auto a = std::make_shared<Gezeigt>();
    auto* timer = new QTimer(bogen);
    // The timer polls every 10 ms because the choice appears only inside atlas_suchen's modal
    // loop. Ticks before it is the active modal widget do nothing.
    QObject::connect(timer, &QTimer::timeout, timer, [a, timer, waehlen] {
      auto* dlg = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
      if (dlg == nullptr) return;
      timer->stop();
      // Stopped and deleted after the first answer, so that a later dialog is not answered as
      // well.
      timer->deleteLater();
      a->liste = dlg->comboBoxItems();
      a->text = dlg->labelText();
      a->gewaehlt = dlg->textValue();
      a->bild = dlg->grab();
      waehlen ? dlg->accept() : dlg->reject();
    });
    timer->start(10);
    return a;
  }

  static chart::grund_daten muenchen() {
    chart::grund_daten d;
    d.Name = "Probe";
    d.Datum = "15.06.1980 ";
    d.Zeit = 12.0;
    d.geo.Ort = "M\xc3\xbcnchen";
    d.geo.Land = "D";
    // Longitude 1.0 matches no record, so a taken place shows up as a changed longitude.
    d.geo.Laenge = 1.0;
    d.geo.Breite = 2.0;
    return d;
  }

  static void atlas_schreiben(const std::string& orte) {
    const auto atlas = std::filesystem::current_path() / "atlas";
    fixture::write_packed(atlas / "D" / "M.trd", orte);
    // The zone file has only -1.00 lines, so no summer offset applies.
    fixture::write_packed(atlas / "D" / "D001.trd", "<\t01011800\t-1.00\n01012038\t00.00\t-1.00\n");
  }

  shell::EingabeUmfeld umfeld() {
    shell::EingabeUmfeld u;
    u.atlas.wurzel = (std::filesystem::current_path() / "atlas").string() + "/";
    // Messages are collected so that each test can check that none came.
    u.meldung = [this](const std::string& m) { meldungen_ << QString::fromStdString(m); };
    return u;
  }

  QTemporaryDir profil_;
  QStringList meldungen_;
};

QTEST_MAIN(AtlasTest)
#include "atlas_test.moc"
