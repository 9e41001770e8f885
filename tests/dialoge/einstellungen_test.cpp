// "Allgemeine Einstellungen": the three pages shown and applied, the zone with "Ost"/"West",
// paths with their trailing separator, the folder choosers with their checks, the atlas and
// the country list through their callbacks, and OK writing "pparam.ini".
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

#include "kind.h"
#include "settings/settings_file.h"
#include "shell/dialoge/allgemeine_einstellungen.h"

namespace {

// Selecting everything first makes either path replace the old text. QLineEdit::insert replaces a
// selection just as typing does.
void setzen(QWidget& w, const char* name, const QString& text) {
  QLineEdit* e = kind<QLineEdit>(w, name);
  e->selectAll();
  // The key simulation knows ASCII only.
  bool ascii = true;
  for (QChar c : text) ascii = ascii && c.unicode() < 128;
  if (ascii) {
    QTest::keyClicks(e, text);
  } else {
    e->insert(text);
  }
}

}  // namespace

class EinstellungenTest : public QObject {
  Q_OBJECT
  QTemporaryDir dir_;
  QStringList meldungen_;

  // Messages are collected into meldungen_ instead of being shown, and pparam.ini is written into
  // the temporary folder.
  dialoge::EinstellungenUmfeld umfeld() {
    dialoge::EinstellungenUmfeld u;
    u.meldung = [this](const std::string& m) { meldungen_ << QString::fromStdString(m); };
    u.pparam_datei = (dir_.path() + QStringLiteral("/pparam.ini")).toStdString();
    return u;
  }

 private slots:
  // Removing pparam.ini lets tests check that a refused OK writes nothing and that an accepted OK
  // writes the whole file.
  void init() {
    meldungen_.clear();
    QFile::remove(dir_.path() + QStringLiteral("/pparam.ini"));
  }

  // wort2, wort13, text15 and worte19_22 have no widget. Comparing the whole file read back with p
  // shows that OK also writes fields it never displays.
  void ok_schreibt_alle_felder_auch_die_nicht_gezeigten() {
    storage::programm_para p;
    p.wort2 = 7;
    p.wort13 = -3;
    p.text15 = "bleibt";
    p.worte19_22 = {1, 2, 3, 4};
    p.hs_orb = 1.5;  // 1°30'
    p.haus_system = 1;
    p.orb_rule = 2;
    // Opened on dialoge::programm, the dialog starts on page index 2.
    dialoge::allgemeine_einstellungen dlg(p, dialoge::programm, umfeld());
    dlg.show();
    QCOMPARE(kind<QTabWidget>(dlg, "seiten")->currentIndex(), 2);
    // hs_orb is shown as degrees.minutes: 1.5° is 1°30', shown as "1.30". Typed "2.15" reads back
    // as 2 + 15/60 = 2.25.
    QCOMPARE(kind<QLineEdit>(dlg, "hs_orb")->text(), QStringLiteral("1.30"));
    QVERIFY(kind<QRadioButton>(dlg, "haus1")->isChecked());
    QVERIFY(kind<QRadioButton>(dlg, "orb_regel2")->isChecked());
    kind<QCheckBox>(dlg, "taeger")->setChecked(true);
    setzen(dlg, "hs_orb", QStringLiteral("2.15"));
    setzen(dlg, "name", QStringLiteral("Anna Müller"));
    QTest::mouseClick(kind<QPushButton>(dlg, "ok"), Qt::LeftButton);
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    QCOMPARE(p.hs_orb, 2.25);
    QCOMPARE(p.methode_taeger, std::int16_t{1});
    QCOMPARE(p.benutzer_name, std::string("Anna Müller"));
    storage::programm_para gelesen;
    QVERIFY(storage::einstellungen_laden(
                (dir_.path() + QStringLiteral("/pparam.ini")).toStdString(), gelesen)
                .ok());
    // The whole struct must match, including the user name with its non-ASCII letter.
    QVERIFY(gelesen == p);
    QCOMPARE(gelesen.text15, std::string("bleibt"));
    QCOMPARE(gelesen.wort2, std::int16_t{7});
    QVERIFY(meldungen_.isEmpty());
  }

  void zone_ost_west_und_pfade() {
    // The default -1.00 is shown as "1.00" with Ost checked: east is stored negative, west
    // positive.
    storage::programm_para p;  // zone difference -1.00
    dialoge::allgemeine_einstellungen dlg(p, dialoge::programm, umfeld());
    dlg.show();
    QCOMPARE(kind<QLineEdit>(dlg, "zone")->text(), QStringLiteral("1.00"));
    QVERIFY(kind<QRadioButton>(dlg, "ost")->isChecked());
    setzen(dlg, "zone", QStringLiteral("5.00"));
    QTest::mouseClick(kind<QRadioButton>(dlg, "west"), Qt::LeftButton);
    // The surrounding spaces are trimmed and a separator is appended in the path's own style: a
    // backslash after "C:\ephem", a slash after "/daten/atlas". The trimmed text is also written
    // back into the field.
    setzen(dlg, "ephemeriden", QStringLiteral("  C:\\ephem "));
    setzen(dlg, "tr", QStringLiteral("/daten/atlas"));
    QVERIFY(dlg.uebernehmen());
    QCOMPARE(p.zeit_diff, 5.0);
    QCOMPARE(p.ephem_pfad, std::string("C:\\ephem\\"));
    QCOMPARE(p.atlas_pfad, std::string("/daten/atlas/"));
    QCOMPARE(kind<QLineEdit>(dlg, "ephemeriden")->text(), QStringLiteral("C:\\ephem\\"));
    // East again: stored negated.
    QTest::mouseClick(kind<QRadioButton>(dlg, "ost"), Qt::LeftButton);
    setzen(dlg, "zone", QStringLiteral("2.30"));
    QVERIFY(dlg.uebernehmen());
    // The zone stays the decimal text's value: "2.30" is stored as -2.30, not converted from
    // minutes as hs_orb is.
    QCOMPARE(p.zeit_diff, -2.30);
  }

  void werte_ausserhalb_des_bereichs_halten_den_dialog_offen() {
    storage::programm_para p;
    dialoge::allgemeine_einstellungen dlg(p, 0, umfeld());
    // 190 is outside -180..180. OK then keeps the dialog open, reports once, stays on page 2 and
    // writes no file.
    setzen(dlg, "laenge", QStringLiteral("190"));
    dlg.show();
    QTest::mouseClick(kind<QPushButton>(dlg, "ok"), Qt::LeftButton);
    QVERIFY(dlg.isVisible());
    QCOMPARE(meldungen_.size(), 1);
    QCOMPARE(kind<QTabWidget>(dlg, "seiten")->currentIndex(), 2);
    QVERIFY(!QFile::exists(dir_.path() + QStringLiteral("/pparam.ini")));
    setzen(dlg, "laenge", QStringLiteral("-179.59"));
    setzen(dlg, "breite", QStringLiteral("80.01"));
    // The longitude is valid but the latitude is beyond 80. The refusal leaves every field of p
    // untouched, so checking happens before anything is assigned.
    QVERIFY(!dlg.uebernehmen());
    QCOMPARE(p.standort.Laenge, 0.0);  // nothing applied
  }

  // The computer location: the message names the field; minutes of 60 and more do not read.
  void standort_felder_nennen_ihren_bereich_data() {
    QTest::addColumn<QString>("feld");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("meldung");
    const QString rest = QStringLiteral(" ein (nach dem Punkt Minuten und Sekunden unter 60).");
    const QString laenge = QStringLiteral("Länge: Bitte geben Sie eine Zahl zwischen -180 und 180");
    const QString breite = QStringLiteral("Breite: Bitte geben Sie eine Zahl zwischen -80 und 80");
    const QString zone = QStringLiteral("Zone: Bitte geben Sie eine Zahl zwischen -12 und 12");
    // meldung refers to the QStrings above, which live until the function ends.
    const struct {
      const char* feld;
      const char* text;
      const QString& meldung;
    } faelle[] = {
        {"laenge", "181", laenge},   {"laenge", "13.75", laenge}, {"laenge", "13.2460", laenge},
        {"laenge", "1,2,3", laenge}, {"breite", "80.01", breite}, {"breite", "-52.61", breite},
        {"zone", "1.60", zone},      {"zone", "13", zone},
    };
    for (const auto& f : faelle)
      QTest::addRow("%s %s", f.feld, f.text)
          << QString::fromLatin1(f.feld) << QString::fromLatin1(f.text) << f.meldung + rest;
  }

  void standort_felder_nennen_ihren_bereich() {
    QFETCH(QString, feld);
    QFETCH(QString, text);
    QFETCH(QString, meldung);
    storage::programm_para p;
    dialoge::allgemeine_einstellungen dlg(p, 0, umfeld());
    dlg.show();
    setzen(dlg, feld.toLatin1().constData(), text);
    QVERIFY(!dlg.uebernehmen());
    QCOMPARE(meldungen_, QStringList{meldung});
    // The refused field gets the focus, so the user lands where the error is.
    QCOMPARE(dlg.focusWidget(), kind<QLineEdit>(dlg, feld.toLatin1().constData()));
    QCOMPARE(p.standort.Laenge, 0.0);
    // "1.3459" means 1°34'59", which is valid in all three fields, so applying succeeds without a
    // further message.
    setzen(dlg, feld.toLatin1().constData(), QStringLiteral("1.3459"));
    QVERIFY(dlg.uebernehmen());
    QCOMPARE(meldungen_.size(), 1);
  }

  void planeten_seite() {
    storage::programm_para p;
    p.element_werte[19] = 4;
    p.hausvorlauf[20] = 6;
    p.verwendet[13] = 0;
    {
      dialoge::allgemeine_einstellungen dlg(p, dialoge::planeten, umfeld());
      dlg.show();
      QVERIFY(!kind<QCheckBox>(dlg, "verwendet13")->isChecked());
      QCOMPARE(kind<QCheckBox>(dlg, "verwendet13")->text(), QStringLiteral("Lilith"));
      // There are no widgets for these indices, although p has entries for them.
      QVERIFY(dlg.findChild<QCheckBox*>(QStringLiteral("verwendet24")) == nullptr);
      QVERIFY(dlg.findChild<QSpinBox*>(QStringLiteral("vorlauf23")) == nullptr);
      // Clicking turns sekundaer24 and transit9 off, since both read 0 after applying.
      QTest::mouseClick(kind<QCheckBox>(dlg, "sekundaer24"), Qt::LeftButton);
      QTest::mouseClick(kind<QCheckBox>(dlg, "transit9"), Qt::LeftButton);
      kind<QSpinBox>(dlg, "element23")->setValue(3);
      kind<QSpinBox>(dlg, "vorlauf0")->setValue(5);
      QVERIFY(dlg.uebernehmen());
    }
    QCOMPARE(p.sekundaer[24], std::int16_t{0});
    QCOMPARE(p.transit_langsam[9], std::int16_t{0});
    QCOMPARE(p.element_werte[23], std::int16_t{3});
    QCOMPARE(p.hausvorlauf[0], std::int16_t{5});
    // Entries without a spin box are set on apply regardless of what p held: element_werte[19]
    // goes from 4 to 10 and hausvorlauf[20] from 6 to 0.
    QCOMPARE(p.element_werte[16], std::int16_t{0});
    QCOMPARE(p.element_werte[19], std::int16_t{10});
    QCOMPARE(p.element_werte[20], std::int16_t{10});
    QCOMPARE(p.hausvorlauf[20], std::int16_t{0});
    QCOMPARE(p.hausvorlauf[24], std::int16_t{0});
    dialoge::allgemeine_einstellungen wieder(p, dialoge::planeten, umfeld());
    QVERIFY(!kind<QCheckBox>(wieder, "sekundaer24")->isChecked());
    QVERIFY(kind<QCheckBox>(wieder, "sekundaer23")->isChecked());
  }

  void verzeichnis_waehler_pruefen_ihre_dateien() {
    // ephem holds two files, tr holds folders d and Ch, and leer holds only a folder D. leer fails
    // both checks.
    QTemporaryDir leer, ephem, tr;
    for (const char* n : {"LRZ5_24", "chi_24"}) {
      QFile f(ephem.path() + u'/' + QString::fromUtf8(n));
      QVERIFY(f.open(QIODevice::WriteOnly));
    }
    QDir(tr.path()).mkdir(QStringLiteral("d"));
    QDir(tr.path()).mkdir(QStringLiteral("Ch"));
    QDir(leer.path()).mkdir(QStringLiteral("D"));

    storage::programm_para p;
    auto u = umfeld();
    QStringList titel, antworten{leer.path(), ephem.path(), leer.path(), tr.path()};
    // Replaces the folder dialog: it records each title and returns the next queued folder, or
    // nullopt like a cancel once the queue is empty.
    u.verzeichnis_waehlen = [&](const QString& t, const QString&) -> std::optional<QString> {
      titel << t;
      if (antworten.isEmpty()) return std::nullopt;
      return antworten.takeFirst();
    };
    dialoge::allgemeine_einstellungen dlg(p, dialoge::programm, u);
    dlg.show();
    // A single call consumes two answers: leer is refused with a message, then the chooser asks
    // again and accepts ephem. The accepted path gets a trailing slash.
    dlg.ephemeriden_durchsuchen();
    QCOMPARE(meldungen_, QStringList{QString::fromUtf8(
                             "Das gewählte Verzeichnis enthält keine Ephemeriden-Dateien.")});
    QCOMPARE(kind<QLineEdit>(dlg, "ephemeriden")->text(), ephem.path() + u'/');
    QCOMPARE(titel.first(), QString::fromUtf8("Wählen Sie das EPHE Verzeichnis"));
    // Again leer is refused before tr is accepted, using up the queue.
    QTest::mouseClick(kind<QPushButton>(dlg, "tr_durchsuchen"), Qt::LeftButton);
    QCOMPARE(meldungen_.last(),
             QString::fromUtf8("Das gewählte Verzeichnis enthält keine Terrava-Dateien."));
    QCOMPARE(kind<QLineEdit>(dlg, "tr")->text(), tr.path() + u'/');
    QCOMPARE(titel.last(), QString::fromUtf8("Wählen Sie das TR Verzeichnis"));
    // Cancelling the chooser keeps the field.
    QTest::mouseClick(kind<QPushButton>(dlg, "tr_durchsuchen"), Qt::LeftButton);
    QCOMPARE(kind<QLineEdit>(dlg, "tr")->text(), tr.path() + u'/');
  }

  // The computer location shows its coordinates as the input sheets do, and what is shown
  // reads back to the same value; the direction letters give the sign.
  void standort_wie_im_eingabeblatt_und_zurueck() {
    const struct {
      double laenge, breite;
      const char* laenge_text;
      const char* breite_text;
    } faelle[] = {
        {13.24, 52.31, "13o24'00\"", "52n31'00\""},  {-7.0502, -33.5259, "7w05'02\"", "33s52'59\""},
        {0.0, 0.0, "0o00'00\"", "0n00'00\""},        {180.0, 80.0, "180o00'00\"", "80n00'00\""},
        {-0.0001, 0.0059, "0w00'01\"", "0n00'59\""},
    };
    // Each value is degrees.minutesseconds with a direction letter: -7.0502 is 7°05'02" west and
    // shown "7w05'02\"". Overwriting p with 99 before applying shows that the values come back
    // from parsing the displayed text.
    for (const auto& f : faelle) {
      storage::programm_para p;
      p.standort.Laenge = f.laenge;
      p.standort.Breite = f.breite;
      dialoge::allgemeine_einstellungen dlg(p, dialoge::programm, umfeld());
      QCOMPARE(kind<QLineEdit>(dlg, "laenge")->text(), QString::fromLatin1(f.laenge_text));
      QCOMPARE(kind<QLineEdit>(dlg, "breite")->text(), QString::fromLatin1(f.breite_text));
      p.standort.Laenge = p.standort.Breite = 99.0;
      QVERIFY(dlg.uebernehmen());
      QCOMPARE(p.standort.Laenge, f.laenge);
      QCOMPARE(p.standort.Breite, f.breite);
    }
    // Typed in the sheets' short form; beyond the latitude limit it is refused.
    storage::programm_para p;
    dialoge::allgemeine_einstellungen dlg(p, dialoge::programm, umfeld());
    // The short form needs no seconds and accepts an upper-case letter: "52S31" becomes -52.31.
    setzen(dlg, "laenge", QStringLiteral("13o24"));
    setzen(dlg, "breite", QStringLiteral("52S31"));
    QVERIFY(dlg.uebernehmen());
    QCOMPARE(p.standort.Laenge, 13.24);
    QCOMPARE(p.standort.Breite, -52.31);
    setzen(dlg, "breite", QStringLiteral("80n01"));
    QVERIFY(!dlg.uebernehmen());
    QCOMPARE(meldungen_.size(), 1);
    QVERIFY(meldungen_.first().startsWith(QStringLiteral("Breite: ")));
  }

  void orts_koordinaten_und_laenderliste() {
    storage::programm_para p;
    auto u = umfeld();
    std::string gefragt;
    // The callback gets the typed place and country by reference and overwrites them along with
    // the coordinates; the dialog shows what it returns.
    u.orts_koordinaten = [&](std::string& ort, std::string& land, double& laenge, double& breite,
                             double& zd) {
      gefragt = ort + "/" + land;
      ort = "München";
      land = "D";
      laenge = 11.35;
      breite = 48.08;
      zd = -2.0;
      return true;
    };
    u.land_liste = [] { return std::optional<std::string>("CH"); };
    dialoge::allgemeine_einstellungen dlg(p, dialoge::programm, u);
    dlg.show();
    setzen(dlg, "ort", QStringLiteral("munchen"));
    setzen(dlg, "land", QStringLiteral("d"));
    QTest::mouseClick(kind<QPushButton>(dlg, "orts_koordinaten"), Qt::LeftButton);
    QCOMPARE(gefragt, std::string("munchen/d"));
    QCOMPARE(kind<QLineEdit>(dlg, "ort")->text(), QString::fromUtf8("München"));
    QCOMPARE(kind<QLineEdit>(dlg, "laenge")->text(), QStringLiteral("11o35'00\""));
    QCOMPARE(kind<QLineEdit>(dlg, "breite")->text(), QStringLiteral("48n08'00\""));
    // zd -2.0 appears as "2.00" with Ost, the same sign rule as the zone field.
    QCOMPARE(kind<QLineEdit>(dlg, "zone")->text(), QStringLiteral("2.00"));
    QVERIFY(kind<QRadioButton>(dlg, "ost")->isChecked());
    // The country list's answer replaces the land field; the optional string being set means a
    // choice was made.
    QTest::mouseClick(kind<QPushButton>(dlg, "ll"), Qt::LeftButton);
    QCOMPARE(kind<QLineEdit>(dlg, "land")->text(), QStringLiteral("CH"));
    QVERIFY(dlg.uebernehmen());
    QCOMPARE(p.standort.Breite, 48.08);
    QCOMPARE(p.zeit_diff, -2.0);
  }
};

QTEST_MAIN(EinstellungenTest)
#include "einstellungen_test.moc"
