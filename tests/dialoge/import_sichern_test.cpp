// "Aus Datenbank Version 3 lesen" with the progress window `abbrechen`: five records imported,
// and an import cancelled half-way keeping what was stored. "Daten und Einstellungen
// sichern": the fields on opening, the folder chooser with its check, and the copy.
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <cstring>
#include <fstream>

#include "astro/ephemeris.h"
#include "chart/calc.h"
#include "kind.h"
#include "shell/dialoge/datbank_sichern.h"
#include "shell/dialoge/db3_import.h"
#include "storage/database.h"

namespace {

// A version-3 data file: the header, then one 428-byte record per name.
void v3_datei(const QString& basis, int n) {
  // The data file opens with a 519-byte header filled with 0xEE, so record i starts at byte 519 +
  // 428·i; the third record, for example, starts at 519 + 856 = 1375.
  std::vector<char> f(519, '\xEE');
  for (int i = 0; i < n; ++i) {
    // Each record is zeroed first, so the name and the place are padded with zero bytes and every
    // field not set below stays zero.
    std::vector<char> r(428, 0);
    const std::string name = "Person " + std::to_string(i + 1);
    std::memcpy(r.data(), name.data(), name.size());
    std::memcpy(r.data() + 28, "01.01.1950", 10);
    const double zeit = 12.0, zone = -1.0, laenge = 7.26, breite = 46.57;
    // The doubles are copied in the host's own byte order and format, eight bytes each, at offsets
    // 40, 48, 86 and 94.
    std::memcpy(r.data() + 40, &zeit, 8);
    std::memcpy(r.data() + 48, &zone, 8);
    std::memcpy(r.data() + 56, "Bern/CH", 7);
    std::memcpy(r.data() + 86, &laenge, 8);
    std::memcpy(r.data() + 94, &breite, 8);
    // Records are appended after the header in order, so n = 0 leaves a 519-byte file that holds
    // only the header.
    f.insert(f.end(), r.begin(), r.end());
  }
  // Both files share the base name passed in, and the tests hand the importer that base name
  // without an extension.
  std::ofstream(basis.toStdString() + ".dat", std::ios::binary)
      .write(f.data(), static_cast<std::streamsize>(f.size()));
  std::ofstream(basis.toStdString() + ".key", std::ios::binary) << "key";
}

// Only a visible top-level window counts, so a progress window that is hidden but not yet deleted
// reads as gone; returns the first match or null.
QWidget* fenster(const char* name) {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == QString::fromUtf8(name) && w->isVisible()) return w;
  return nullptr;
}

}  // namespace

// Runs the version-3 import and the backup dialog against one temporary directory that lives as
// long as the test object, so files made in one slot are still there in later slots.
class ImportSichernTest : public QObject {
  Q_OBJECT
  QTemporaryDir dir_;
  // ctx_ is constructed from eph_, which works only because eph_ is declared above it: members are
  // initialised in declaration order.
  astro::Ephemeris eph_{"/nonexistent-ephemeris-directory"};
  chart::CalcContext ctx_{eph_};

 private slots:
  void initTestCase() {
    // Runs once before the test slots; every question the calculation asks is answered with false,
    // so no call waits on an answer.
    ctx_.ask = [](int, const std::string&) { return false; };
  }

  void fuenf_saetze_importiert() {
    const QString basis = dir_.filePath(QStringLiteral("astrodat"));
    v3_datei(basis, 5);
    storage::datenbank db;
    QVERIFY(db.db_anlegen(dir_.filePath(QStringLiteral("fuenf.mdb")).toStdString()));
    QStringList meldungen;
    // Queued before the blocking import call, this fires inside the import dialog's modal loop,
    // where that dialog is the active modal widget.
    QTimer::singleShot(0, [&] {
      QWidget* dlg = QApplication::activeModalWidget();
      QCOMPARE(dlg->windowTitle(), QStringLiteral("Aus Datenbank Version 3 lesen"));
      // A path that names no data file must give exactly one message through the callback and
      // leave the dialog open for another try.
      kind<QLineEdit>(dlg, "pfad")->setText(dir_.filePath(QStringLiteral("anders")));
      QTest::mouseClick(kind<QPushButton>(dlg, "ok"), Qt::LeftButton);
      QCOMPARE(meldungen.size(), 1);
      QVERIFY(meldungen.first().startsWith(
          QStringLiteral("Die angegebene Datei existiert nicht oder ist \n\nkeine Vireon")));
      // The real base name then starts the import from the same dialog.
      kind<QLineEdit>(dlg, "pfad")->setText(basis);
      QTest::mouseClick(kind<QPushButton>(dlg, "ok"), Qt::LeftButton);
    });
    int hoechster = 0;
    QTimer beobachter;
    // Polls on each pass of the event loop that runs during the import; while no visible progress
    // window exists, it records nothing.
    QObject::connect(&beobachter, &QTimer::timeout, [&] {
      if (QWidget* w = fenster("abbrechen"))
        hoechster = std::max(hoechster, kind<QProgressBar>(w, "balken")->value());
    });
    beobachter.start(0);
    // Blocks until the import ends; the lambda collects the messages instead of showing them.
    const auto r = dialoge::v3_importieren(nullptr, db, ctx_, 0, [&](const std::string& m) {
      meldungen << QString::fromStdString(m);
    });
    beobachter.stop();
    QVERIFY(r.has_value());
    QCOMPARE(r->gespeichert, std::size_t{5});
    QVERIFY(!r->abgebrochen);
    QCOMPARE(db.anzahl(0), 5);
    // The bar must have reached 100 % after the fifth of five records, and the progress window
    // must be closed once the import returns.
    QCOMPARE(hoechster, 100);
    QVERIFY(fenster("abbrechen") == nullptr);
  }

  void abbrechen_nach_der_haelfte_behaelt_das_gespeicherte() {
    const QString basis = dir_.filePath(QStringLiteral("halb"));
    v3_datei(basis, 5);
    storage::datenbank db;
    QVERIFY(db.db_anlegen(dir_.filePath(QStringLiteral("halb.mdb")).toStdString()));
    // The user presses "Abbrechen" once the bar shows 40 %: after the second record.
    QTimer klick;
    // With five records each stored record moves the bar 20 %; the timer stops itself after its
    // first click, so cancel is pressed once only.
    QObject::connect(&klick, &QTimer::timeout, [&] {
      QWidget* w = fenster("abbrechen");
      if (w != nullptr && kind<QProgressBar>(w, "balken")->value() >= 40) {
        QTest::mouseClick(kind<QPushButton>(w, "abbrechen_knopf"), Qt::LeftButton);
        klick.stop();
      }
    });
    klick.start(0);
    // Called without the path dialog, with the base name given directly.
    const auto r = dialoge::v3_import_ausfuehren(nullptr, basis.toStdString(), db, ctx_, 0);
    klick.stop();
    QVERIFY(r.has_value());
    // Cancelling keeps the two records already stored and reports them as saved.
    QVERIFY(r->abgebrochen);
    QCOMPARE(r->gespeichert, std::size_t{2});
    QCOMPARE(db.anzahl(0), 2);
    QVERIFY(fenster("abbrechen") == nullptr);
    // A data file that cannot be opened ends silently.
    QVERIFY(!dialoge::v3_import_ausfuehren(nullptr, "/nonexistent/astrodat", db, ctx_, 0));
  }

  void sichern() {
    // Lays out an install under "inst": the program folder holds the database and four files, and
    // the backup must copy all of them except lr_data.dat.
    const QString wurzel = dir_.filePath(QStringLiteral("inst"));
    const QString prog = wurzel + QStringLiteral("/program");
    QVERIFY(QDir().mkpath(prog));
    {
      storage::datenbank db;
      QVERIFY(db.db_anlegen((prog + QStringLiteral("/Tvc_data.mdb")).toStdString()));
    }
    for (const char* n : {"standard.tvc", "pparam.ini", "orb_par.ini", "lr_data.dat"}) {
      QFile f(prog + u'/' + QString::fromUtf8(n));
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write("x");
    }
    // Clearing the profile removes any stored backup target, so the dialog's first target comes
    // from the working directory.
    QSettings profil(dir_.filePath(QStringLiteral("profil.ini")), QSettings::IniFormat);
    profil.clear();
    dialoge::SichernUmfeld u;
    QStringList meldungen, log;
    u.meldung = [&](const std::string& m) { meldungen << QString::fromStdString(m); };
    u.log = [&](const std::string& m) { log << QString::fromStdString(m); };
    u.profil = &profil;
    u.programm_verzeichnis = prog.toStdString();
    u.datenbank_datei = (prog + QStringLiteral("/Tvc_data.mdb")).toStdString();
    u.arbeitsverzeichnis = wurzel.toStdString();
    // The first answer names a folder that does not exist, the second the temporary directory;
    // each call takes the next one.
    QStringList antworten{dir_.filePath(QStringLiteral("gibt-es-nicht")), dir_.path()};
    // Answers only a call with this title; any other title, or no answer left, acts like a
    // cancelled chooser.
    u.verzeichnis_waehlen = [&](const QString& titel, const QString&) -> std::optional<QString> {
      if (titel != QStringLiteral("Verzeichnis zum Sichern") || antworten.isEmpty())
        return std::nullopt;
      return antworten.takeFirst();
    };
    {
      dialoge::datbank_sichern dlg(u);
      QCOMPARE(kind<QLineEdit>(&dlg, "ziel")->text(), dir_.path() + u'/');  // beside "inst"
      QVERIFY(kind<QLineEdit>(&dlg, "groesse")->text().endsWith(QStringLiteral(" K-Byte")));
      QVERIFY(!kind<QLineEdit>(&dlg, "geaendert")->text().isEmpty());
      // Takes the first answer, the missing folder: one message, and the field keeps its text.
      QTest::mouseClick(kind<QPushButton>(&dlg, "durchsuchen"), Qt::LeftButton);
      QCOMPARE(meldungen, QStringList{QString::fromUtf8("Das gewählte Verzeichnis ist ungültig.")});
      QCOMPARE(kind<QLineEdit>(&dlg, "ziel")->text(), dir_.path() + u'/');
      // A target without its last directory and without a trailing separator.
      kind<QLineEdit>(&dlg, "ziel")->setText(dir_.filePath(QStringLiteral("sicherung")));
      // The copy creates the missing "sicherung" folder and closes the dialog as accepted.
      QTest::mouseClick(kind<QPushButton>(&dlg, "sichern"), Qt::LeftButton);
      QCOMPARE(dlg.result(), int(QDialog::Accepted));
    }
    const QDir ziel(dir_.filePath(QStringLiteral("sicherung")));
    for (const char* n : {"Tvc_data.mdb", "standard.tvc", "pparam.ini", "orb_par.ini"})
      QVERIFY2(ziel.exists(QString::fromUtf8(n)), n);
    // lr_data.dat is left out of the backup although it sits in the program folder.
    QVERIFY(!ziel.exists(QStringLiteral("lr_data.dat")));
    // The log callback must be called exactly three times during the copy.
    QCOMPARE(log.size(), 3);
    // The target is stored in the profile as typed, without a trailing separator.
    QCOMPARE(profil.value(QStringLiteral("Generell/DB-Sichern")).toString(),
             dir_.filePath(QStringLiteral("sicherung")));
    // The next opening shows the target of the last backup.
    dialoge::datbank_sichern wieder(u);
    QCOMPARE(kind<QLineEdit>(&wieder, "ziel")->text(), dir_.filePath(QStringLiteral("sicherung")));
  }
};

// QTEST_MAIN builds the application object the widgets need and runs each private slot in order.
QTEST_MAIN(ImportSichernTest)
#include "import_sichern_test.moc"
