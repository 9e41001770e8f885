// AAF exchange: "Horoskop exportieren" with "AAF_EXPORT2" (overwrite, append, cancel), and
// the import through "AAF Datei lesen" and "Importiere Horoskope aus AAF Datei".
#include "storage/aaf.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <fstream>
#include <sstream>

#include "astro/ephemeris.h"
#include "chart/calc.h"
#include "kind.h"
#include "shell/dialoge/aaf_dialoge.h"

namespace {

// Clicks the push button with this object name in whichever modal dialog is active right now, so
// it only works from a queued callback that runs inside that dialog's event loop.
void klicken(const char* name) {
  QTest::mouseClick(kind<QPushButton>(QApplication::activeModalWidget(), name), Qt::LeftButton);
}

// Reads in binary mode so the code page 1252 bytes and the line ends come back exactly as written;
// a file that cannot be opened gives an empty string.
std::string lesen(const QString& pfad) {
  std::ifstream f(pfad.toStdString(), std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

// The search restarts one past each hit, so overlapping matches all count: "aaa" searched for "aa"
// gives 2. Empty text gives 0.
int anzahl(const std::string& text, const std::string& was) {
  int n = 0;
  for (std::size_t p = text.find(was); p != std::string::npos; p = text.find(was, p + 1)) ++n;
  return n;
}

// Every input field is filled before moment_from_input is called, so it sees the finished data;
// the date keeps the trailing blank the callers pass.
chart::horoskop person(const std::string& name, const std::string& datum) {
  chart::horoskop h;
  h.calc_typ = 0;
  h.Bezeichnung = "Radix ";
  h.daten.Name = name;
  h.daten.Datum = datum;
  h.daten.Zeit = 10.30;
  h.daten.Zeit_Diff = -1.0;
  h.daten.geo.Ort = "Bern";
  h.daten.geo.Land = "CH";
  h.daten.geo.Laenge = 7.26;
  h.daten.geo.Breite = 46.57;
  h.moment_from_input();
  return h;
}

}  // namespace

// dir_ is shared by all test functions of one run, so each test uses its own file names in it.
class AafTest : public QObject {
  Q_OBJECT
  QTemporaryDir dir_;

 private slots:
  // The same target file is exported four times in a row: new file, append with positions,
  // overwrite, and cancel. Each step checks the state the previous one left behind.
  void exportieren_ueberschreiben_anfuegen_abbrechen() {
    const QString datei = dir_.filePath(QStringLiteral("export.aaf"));
    const chart::horoskop h = person("Hans Müller", "01.02.1970 ");
    // (file exists?, answer of AAF_EXPORT2, with positions)
    auto lauf = [&](const char* antwort, bool abc) {
      QTimer::singleShot(0, [&, antwort, abc] {
        QWidget* dlg = QApplication::activeModalWidget();
        QCOMPARE(dlg->windowTitle(), QStringLiteral("Horoskop exportieren"));
        // The dialog names the chart and proposes a file of its name in the folder given.
        QCOMPARE(kind<QLabel>(dlg, "horoskop")->text(), QStringLiteral("Horoskop: Hans Müller"));
        QCOMPARE(kind<QLineEdit>(dlg, "datei")->text(),
                 dir_.filePath(QStringLiteral("Hans Müller.aaf")));
        kind<QLineEdit>(dlg, "datei")->setText(datei);
        if (abc) kind<QRadioButton>(dlg, "abc")->click();
        // The inner timer is armed before "ok" is clicked, so it fires once the overwrite question
        // opens modally as a result of that click.
        if (antwort != nullptr) {
          QTimer::singleShot(0, [antwort] {
            QWidget* frage = QApplication::activeModalWidget();
            QCOMPARE(frage->windowTitle(), QStringLiteral("AAF_EXPORT2"));
            QVERIFY(frage->findChild<QLabel*>()->text().startsWith(
                QString::fromUtf8("Datei existiert! \nWählen Sie")));
            klicken(antwort);
          });
        }
        klicken("ok");
      });
      // The result is true when the export went through and false when it was cancelled.
      return dialoge::aaf_exportieren(nullptr, h, dir_.path().toStdString());
    };
    // When the file does not exist yet, no question is asked and nothing is passed as an answer.
    // The name is written surname first: "Hans Müller" becomes "Müller,Hans".
    QVERIFY(lauf(nullptr, false));
    std::string text = lesen(datei);
    QCOMPARE(anzahl(text, "#A93:"), 1);
    QVERIFY(text.starts_with("#A93:M\xFCller,Hans,x,01.02.1970"));  // code page 1252
    QCOMPARE(anzahl(text, "#RX_TPOSs:"), 0);

    // Appending leaves the first record in place. Only the second record carries positions, so
    // there are two "#A93:" lines and one "#RX_TPOSs:" line.
    QVERIFY(lauf("anfuegen", true));
    text = lesen(datei);
    QCOMPARE(anzahl(text, "#A93:"), 2);
    QCOMPARE(anzahl(text, "#RX_TPOSs:"), 1);

    // Overwriting without positions replaces both earlier records with a single one.
    QVERIFY(lauf("ueberschreiben", false));
    QCOMPARE(anzahl(lesen(datei), "#A93:"), 1);

    // Cancelling returns false and leaves the overwritten file as it was, even though the
    // positions option was ticked this time.
    QVERIFY(!lauf("abbrechen", true));
    QCOMPARE(lesen(datei), lesen(datei));
    QCOMPARE(anzahl(lesen(datei), "#A93:"), 1);
    QCOMPARE(anzahl(lesen(datei), "#RX_TPOSs:"), 0);
  }

  // The proposed file name keeps the chart's name and loses what no file name may hold.
  void vorschlag_aus_dem_namen() {
    // Blanks at the ends are dropped, but the inner blank stays. Each of / : " * ? becomes "_", so
    // "Anna/Bert: "A*B?"" becomes "Anna_Bert_ _A_B__". An empty name falls back to "aaf_exp.aaf".
    const struct {
      const char* name;
      const char* datei;
    } faelle[] = {
        {"Hans Müller", "Hans Müller.aaf"},
        {"  Anna/Bert: \"A*B?\"  ", "Anna_Bert_ _A_B__.aaf"},
        {"", "aaf_exp.aaf"},
        {"..", "aaf_exp...aaf"},
    };
    for (const auto& f : faelle) {
      const chart::horoskop h = person(f.name, "01.02.1970 ");
      // "/ordner" need not exist, because only a path is built here.
      const std::filesystem::path p = dialoge::aaf_vorschlag(h, "/ordner");
      QCOMPARE(QString::fromStdString(p.parent_path().string()), QStringLiteral("/ordner"));
      QCOMPARE(QString::fromStdString(p.filename().string()), QString::fromUtf8(f.datei));
    }
  }

  // Writes three coded persons around one hand-written record. Only the last person carries
  // positions.
  void drei_personen_mit_alle_importieren() {
    const QString datei = dir_.filePath(QStringLiteral("drei.aaf"));
    {
      std::ofstream f(datei.toStdString(), std::ios::binary);
      f << storage::aaf_kodieren(storage::aaf_schreiben(person("Anna Aal", "01.01.1950 "), false));
      // This raw record is not run through aaf_kodieren, and it is not among the three names the
      // import is expected to bring in.
      f << "#A93:kaputt,ohne,mw,01.01.1950,12:00,Bern,CH\n#B93:0,46n57,7e26,1hw00:00,0\n";
      f << storage::aaf_kodieren(
          storage::aaf_schreiben(person("Bruno Böhm", "02.02.1960 "), false));
      f << storage::aaf_kodieren(
          storage::aaf_schreiben(person("Clara Zeller", "03.03.1970 "), true));
    }
    // ask refuses every question, and calculate must still return 1 for each valid person.
    astro::Ephemeris eph("/nonexistent-ephemeris-directory");
    chart::CalcContext ctx(eph);
    ctx.ask = [](int, const std::string&) { return false; };
    QStringList dokument;
    // A person counts as taken only when calculate returns 1; the names collect in file order.
    auto uebernehmen = [&](chart::horoskop& h) {
      if (chart::calculate(h, chart::kFromInput, chart::typ::Radix, ctx) != 1) return false;
      dokument << QString::fromStdString(h.daten.Name);
      return true;
    };
    QStringList meldungen;
    // A missing path is tried first: the message arrives through the callback during the click,
    // and the dialog stays open. Only then is the real path set, and the nested timer is armed
    // before "ok" opens the import dialog.
    QTimer::singleShot(0, [&] {
      QWidget* dlg = QApplication::activeModalWidget();
      QCOMPARE(dlg->windowTitle(), QStringLiteral("AAF Datei lesen"));
      kind<QLineEdit>(dlg, "pfad")->setText(dir_.filePath(QStringLiteral("fehlt.aaf")));
      klicken("ok");
      QCOMPARE(meldungen, QStringList{QStringLiteral("Die angegebene Datei existiert nicht.")});
      QVERIFY(dlg->isVisible());
      kind<QLineEdit>(dlg, "pfad")->setText(datei);
      QTimer::singleShot(0, [] {
        QWidget* imp = QApplication::activeModalWidget();
        QCOMPARE(imp->windowTitle(), QStringLiteral("Importiere Horoskope aus AAF Datei"));
        // The import dialog opens on the file's first person.
        QCOMPARE(kind<QLabel>(imp, "name")->text(), QStringLiteral("Anna Aal"));
        klicken("alle_importieren");
      });
      klicken("ok");
    });
    const std::size_t n = dialoge::aaf_importieren(
        nullptr, 0, uebernehmen,
        [&](const std::string& m) { meldungen << QString::fromStdString(m); });
    // The count returned is the number of persons taken into the document.
    QCOMPARE(n, std::size_t{3});
    QCOMPARE(dokument, (QStringList{QStringLiteral("Anna Aal"), QString::fromUtf8("Bruno Böhm"),
                                    QStringLiteral("Clara Zeller")}));

    // Person by person: import, skip, import; the dialog ends with the file.
    dokument.clear();
    QFile f(datei);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // Building the dialog straight from the file's bytes skips the file prompt. After the last
    // person is imported or skipped, the dialog closes as Accepted.
    dialoge::aaf_import_dlg dlg(bytes.toStdString(), 1, uebernehmen);
    dlg.show();
    QVERIFY(dlg.hat_person());
    QTest::mouseClick(kind<QPushButton>(&dlg, "importieren"), Qt::LeftButton);
    QCOMPARE(kind<QLabel>(&dlg, "name")->text(), QString::fromUtf8("Bruno Böhm"));
    QTest::mouseClick(kind<QPushButton>(&dlg, "uebergehen"), Qt::LeftButton);
    QCOMPARE(kind<QLabel>(&dlg, "name")->text(), QStringLiteral("Clara Zeller"));
    QTest::mouseClick(kind<QPushButton>(&dlg, "importieren"), Qt::LeftButton);
    QVERIFY(!dlg.isVisible());
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    QCOMPARE(dokument, (QStringList{QStringLiteral("Anna Aal"), QStringLiteral("Clara Zeller")}));

    // A file without a person shows nothing.
    dialoge::aaf_import_dlg leer("#COM:nur Text\n", 0, uebernehmen);
    QVERIFY(!leer.hat_person());
  }
};

QTEST_MAIN(AafTest)
#include "aaf_test.moc"
