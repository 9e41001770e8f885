// The program's start-up and its main path, driven through the real widgets.
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <QtTest>
#include <filesystem>

#include "settings/bildschirm_para.h"
#include "settings/orb_datei.h"
#include "settings/programm_para.h"
#include "settings/settings_file.h"
#include "shell/anwendung.h"
#include "shell/eingabe_daten.h"
#include "shell/hauptfenster.h"
#include "umgebung.h"
#include "views/hover_field.h"
#include "views/tarvic_view.h"

using testumgebung::Aufzeichnung;
using testumgebung::Installation;
using testumgebung::tippen;
using C = shell::Command;

// Each start-up case builds its own Installation and Aufzeichnung inside the case, so no case sees
// files or messages left by another; only the temporary profile is shared.
class ShellTest : public QObject {
  Q_OBJECT
 private slots:
  // Runs once before all cases; profil_ lives as long as the test object, so the profile directory
  // stays in place for every case and is removed with it.
  void initTestCase() { testumgebung::use_test_profile(profil_); }

  // Only the program parameters and the database are put in place here, so both settings files
  // named in the expected message are absent.
  void startWithoutTwoSettingsFilesNamesBothAndEnds() {
    Installation inst;
    inst.pparam();
    inst.datenbank();
    // Whatever the application reports is collected in a.meldungen, which the checks after the
    // block read.
    Aufzeichnung a;
    {
      shell::Anwendung app(a.umfeld());
      // An empty argument list; a failed start returns false and leaves no main window behind.
      QVERIFY(!app.starten({}));
      QVERIFY(app.hauptfenster() == nullptr);
    }
    // Both missing files go into one message, not one message each.
    QCOMPARE(a.meldungen.size(), 1);
    QCOMPARE(a.meldungen[0],
             QStringLiteral("Wichtige Dateien (-.\\program\\bild_par.ini-.\\program\\orb_par.ini)"
                            "\n\nfehlen oder sind beschädigt!\n\nInstallieren Sie Vireon erneut."));
    // The shutdown ran: the recent lists were written.
    QVERIFY(std::filesystem::exists(Installation::datei("lr_data.dat")));
    // The log: version line, empty line, program directory.
    QFile log(QStringLiteral("program/debug.txt"));
    QVERIFY(log.open(QIODevice::ReadOnly));
    // Splitting on '\n' leaves an empty last element after a trailing newline, so the size is
    // checked with >= rather than compared to three.
    const QStringList zeilen = QString::fromUtf8(log.readAll()).split(QLatin1Char('\n'));
    QVERIFY(zeilen.size() >= 3);
    QVERIFY(zeilen[0].startsWith(QStringLiteral("WindowsVersion ist Maj:")));
    QCOMPARE(zeilen[1], QString());
    QCOMPARE(zeilen[2], QStringLiteral(".\\program\\"));
  }

  // Everything except the database is installed, so the first start fails on the database alone
  // and creates the database file as it ends.
  void firstStartCreatesTheDatabaseAndEnds() {
    Installation inst;
    inst.bild();
    inst.pparam();
    inst.orben();
    Aufzeichnung a;
    {
      shell::Anwendung app(a.umfeld());
      QVERIFY(!app.starten({}));
    }
    QCOMPARE(a.meldungen.size(), 1);
    QVERIFY(a.meldungen[0].startsWith(QStringLiteral("Wichtige Dateien (-DatenBank)")));
    QVERIFY(std::filesystem::exists(Installation::datei("Tvc_data.mdb")));
    // The next start opens the new database and comes up.
    Aufzeichnung b;
    shell::Anwendung app(b.umfeld());
    QVERIFY(app.starten({}));
    QVERIFY(b.meldungen.isEmpty());
    // No document was made: only what needs none is offered.
    QVERIFY(!app.dokument_offen());
    // The failure text is the command's number, so a failing loop iteration names the action.
    for (C id : {C::New, C::Open, C::About})
      QVERIFY2(app.hauptfenster()->aktion(id)->isEnabled(),
               qPrintable(QString::number(shell::number(id))));
    // Commands that act on a chart or document must stay disabled while no document is open.
    for (C id : {C::Save, C::SaveAs, C::Print, C::Undo, C::NewFirstRadix, C::Wheel, C::ChartData,
                 C::GeneralSettings})
      QVERIFY2(!app.hauptfenster()->aktion(id)->isEnabled(),
               qPrintable(QString::number(shell::number(id))));
  }

  void newRadixThroughTheInputSheetIsTheFirstChart() {
    Installation inst;
    inst.all_files();
    Aufzeichnung a;
    // The recorder answers the new-document choice with the input sheet, which is the modal dialog
    // the timer below fills in.
    a.neu = document::NewDocumentChoice::Input;
    shell::Anwendung app(a.umfeld());
    // The new document at start asks for its first chart: a new radix through the sheet.
    bool ausgefuellt = false;
    QString titel;
    // A zero timer fires only once an event loop runs, here the loop of the modal sheet inside
    // starten; if the modal widget is not an EingabeDaten, nothing is filled and the check on
    // ausgefuellt fails.
    QTimer::singleShot(0, [&] {
      auto* d = qobject_cast<shell::EingabeDaten*>(QApplication::activeModalWidget());
      if (d == nullptr) return;
      titel = d->windowTitle();
      tippen(d->findChild<QComboBox*>(QStringLiteral("name")), QStringLiteral("Erika Muster"));
      d->findChild<QRadioButton*>(QStringLiteral("geschlecht0"))->click();
      // "14.3.1960" comes back as "14.03.1960" in the first ten characters of Datum.
      tippen(d->findChild<QLineEdit*>(QStringLiteral("datum")), QStringLiteral("14.3.1960"));
      // Letters are not taken by the time field.
      tippen(d->findChild<QLineEdit*>(QStringLiteral("zeit")), QStringLiteral("10x:30"));
      tippen(d->findChild<QComboBox*>(QStringLiteral("ort")), QStringLiteral("Berlin"));
      // Lower-case "d" is stored as "D".
      tippen(d->findChild<QLineEdit*>(QStringLiteral("land")), QStringLiteral("d"));
      // "13o24" is stored as 13.24 and "52n31" as 52.31.
      tippen(d->findChild<QLineEdit*>(QStringLiteral("laenge")), QStringLiteral("13o24"));
      tippen(d->findChild<QLineEdit*>(QStringLiteral("breite")), QStringLiteral("52n31"));
      // Zone 1 together with the "ost" button gives Zeit_Diff -1.0.
      tippen(d->findChild<QLineEdit*>(QStringLiteral("zone")), QStringLiteral("1"));
      d->findChild<QRadioButton*>(QStringLiteral("ost"))->click();
      ausgefuellt = true;
      d->findChild<QPushButton*>(QStringLiteral("ok"))->click();
    });
    // starten returns only after the timer's click on OK has closed the sheet.
    QVERIFY(app.starten({}));
    QVERIFY(app.hauptfenster() != nullptr);
    QVERIFY(app.dokument_offen());
    QVERIFY(ausgefuellt);
    QCOMPARE(titel, QStringLiteral("Eingabe-Daten"));
    document::Workspace* ws = app.arbeitsbereich();
    QCOMPARE(ws->chart_count(), std::size_t{1});
    const chart::horoskop& h = ws->chart_at(0);
    // first() points at the stored chart itself, not at a copy.
    QCOMPARE(ws->first(), &ws->chart_at(0));
    QCOMPARE(QString::fromStdString(h.daten.Name), QStringLiteral("Erika Muster"));
    QCOMPARE(h.daten.Geschlecht, std::int16_t{0});
    QCOMPARE(QString::fromStdString(h.daten.Datum).left(10), QStringLiteral("14.03.1960"));
    QCOMPARE(h.daten.Gregorianisch, std::uint16_t{1});
    QCOMPARE(h.daten.Zeit, 10.30);
    QCOMPARE(h.daten.Zeit_Diff, -1.0);
    QCOMPARE(QString::fromStdString(h.daten.geo.Land), QStringLiteral("D"));
    QCOMPARE(h.daten.geo.Laenge, 13.24);
    QCOMPARE(h.daten.geo.Breite, 52.31);
    QVERIFY(h.calc_done != 0);
    QVERIFY(h.VR_ID != 0);  // stored in the database
    // The database holds exactly one entry after the sheet.
    QCOMPARE(app.db.anzahl(0), std::int64_t{1});
    // Shown in the wheel window and offered in the first selector.
    const auto kinder = app.hauptfenster()->kinder();
    QCOMPARE(kinder.size(), 1);
    QCOMPARE(kinder[0]->view()->first, &ws->chart_at(0));
    QVERIFY(kinder[0]->windowTitle().endsWith(QStringLiteral(" - Grafik")));
    auto* wahl = app.hauptfenster()->findChild<QComboBox*>(QStringLiteral("auswahl101"));
    QCOMPARE(wahl->count(), 1);
    QCOMPARE(wahl->currentIndex(), 0);
    // The wheel window's menus.
    QStringList menus;
    for (QAction* m : app.hauptfenster()->menuBar()->actions()) menus << m->text();
    QCOMPARE(menus, (QStringList{"&Datei", "&Bearbeiten", "&Mehr", "Texte", "&Ereignis",
                                 "&Optionen", "&Uhr", "&Ansicht", "&Fenster", "&?"}));
    // "Neues 2. Radix eingeben" from the menu, cancelled: nothing changes.
    QAction* zwei = app.hauptfenster()->aktion(C::NewSecondRadix);
    QVERIFY(zwei != nullptr && zwei->isEnabled());
    QTimer::singleShot(0, [] {
      if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) d->reject();
    });
    // The cancelling timer is queued first; trigger then opens the sheet, whose loop runs the
    // timer.
    zwei->trigger();
    QCOMPARE(ws->chart_count(), std::size_t{1});
    // Remembered for the next sheet.
    QCOMPARE(app.eingaben.groesse(), std::size_t{1});
    QCOMPARE(app.orte.groesse(), std::size_t{1});
    // The wheel's aspect filter and side panels go to the active wheel and carry check marks.
    views::CTarvicView* rad = kinder[0]->view()->wheel();
    QVERIFY(rad != nullptr);
    // NoAspects and AllAspects act as a pair: checking one unchecks the other, and the wheel's
    // filter follows.
    QAction* keine = app.hauptfenster()->aktion(C::NoAspects);
    QVERIFY(keine->isEnabled());
    keine->trigger();
    QVERIFY(keine->isChecked());
    QVERIFY(!app.hauptfenster()->aktion(C::AllAspects)->isChecked());
    QVERIFY(rad->filter().keine);
    app.hauptfenster()->aktion(C::AllAspects)->trigger();
    QVERIFY(!keine->isChecked() && !rad->filter().keine);
    // A panel command toggles, also before the wheel's first pass.
    QAction* aspekte = app.hauptfenster()->aktion(C::PanelAspects);
    // The start state is read rather than assumed; each trigger flips the check mark, and
    // side_panel is 3 while the aspects panel is shown and std::uint32_t(-1) while it is not.
    const bool war = aspekte->isChecked();
    aspekte->trigger();
    QCOMPARE(aspekte->isChecked(), !war);
    QCOMPARE(ws->side_panel, war ? std::uint32_t(-1) : std::uint32_t{3});
    aspekte->trigger();
    QCOMPARE(aspekte->isChecked(), war);
    aspekte->trigger();
    QVERIFY(aspekte->isChecked());
    // With the aspects panel checked, the positions panel is not.
    QVERIFY(!app.hauptfenster()->aktion(C::PanelPositions)->isChecked());
    // Hover over the Sonne names it in the status line.
    rad->grab();
    QVERIFY(rad->last_paint().drawn);
    const QPointF sonne = rad->last_paint().places_a[0];
    // A move with no buttons pressed is a hover, not a drag.
    QMouseEvent e(QEvent::MouseMove, sonne, rad->mapToGlobal(sonne), Qt::NoButton, Qt::NoButton,
                  Qt::NoModifier);
    QApplication::sendEvent(rad, &e);
    QVERIFY(app.hauptfenster()->statusBar()->currentMessage().startsWith(QStringLiteral("Sonne ")));
    // And in the field at the left of the selection bar, with its glyph.
    auto* feld = app.hauptfenster()->findChild<views::HoverField*>(QStringLiteral("symbolzeile"));
    QVERIFY(feld != nullptr);
    QVERIFY(app.hauptfenster()
                ->findChild<QToolBar*>(QStringLiteral("auswahlleiste"))
                ->isAncestorOf(feld));
    QCOMPARE(feld->shown().index, 0);
    QVERIFY(feld->plain_text().startsWith(QStringLiteral("Sonne ")));
    // A click hands the birth chart's Sonne (in Fische) to the interpretation.
    QSignalSpy deutung(kinder[0]->view(), &shell::ChartView::interpretation_requested);
    QMouseEvent klick(QEvent::MouseButtonPress, sonne, rad->mapToGlobal(sonne), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(rad, &klick);
    QCOMPARE(deutung.count(), 1);
    const auto thema = deutung.at(0).at(0).value<views::SymbolTopic>();
    QCOMPARE(thema.chart, ws->first());
    QCOMPARE(thema.topic, 0);
    // With signs counted from zero, 11 is the twelfth sign, Fische, where the Sonne stands on 14
    // March.
    QCOMPARE(thema.sign, 11);
    // Only the range is checked, since the house depends on the time and place.
    QVERIFY(thema.house >= 1 && thema.house <= 12);
  }

  // The sheet is built directly, without starting the application, to test its field checks alone.
  void fieldsRefuseWhatDoesNotRead() {
    chart::grund_daten d;
    shell::EingabeDaten dlg(d, false, {});
    const struct {
      const char* feld;
      const char* text;
    } faelle[] = {{"zeit", "25:00"}, {"zone", "14"}, {"laenge", "181o00"}, {"breite", "86n00"}};
    for (const auto& f : faelle) {
      auto* e = dlg.findChild<QLineEdit*>(QLatin1String(f.feld));
      e->setText(QLatin1String(f.text));
    }
    QVERIFY(!dlg.zeit_pruefen());
    QVERIFY(!dlg.zone_pruefen());
    QVERIFY(!dlg.laenge_pruefen());
    QVERIFY(!dlg.breite_pruefen());
    // The values taken over stay those accepted last.
    const chart::grund_daten r = dlg.daten();
    // None of the refused texts was taken over, so the values are still those the sheet started
    // with, here zero.
    QCOMPARE(r.Zeit, 0.0);
    QCOMPARE(r.geo.Laenge, 0.0);
    QCOMPARE(r.geo.Breite, 0.0);
    // An unreadable date falls back to today.
    auto* datum = dlg.findChild<QLineEdit*>(QStringLiteral("datum"));
    // Day 32 does not exist; the check fails and the field is rewritten with today's date in
    // dd.MM.yyyy form, compared on its first ten characters.
    datum->setText(QStringLiteral("32.01.2001"));
    QVERIFY(!dlg.datum_pruefen());
    QCOMPARE(datum->text().left(10), QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")));
  }

 private:
  QTemporaryDir profil_;
};

// QTEST_MAIN creates the QApplication and runs each private slot in turn; the moc include is
// needed because the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(ShellTest)
#include "shell_test.moc"
