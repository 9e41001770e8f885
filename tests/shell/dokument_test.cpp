// The document through the real widgets: charts made, edited, undone, saved and reopened, the
// derived pages, the clock, the save question and the popup menus.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTimer>
#include <QtTest>
#include <functional>

#include "shell/anwendung.h"
#include "shell/eingabe_daten.h"
#include "shell/eingabe_seiten.h"
#include "shell/hauptfenster.h"
#include "umgebung.h"
#include "views/tarvic_view.h"

using testumgebung::Aufzeichnung;
using testumgebung::beantworten;
using testumgebung::Installation;
using testumgebung::person_eingeben;
using testumgebung::Programm;
using testumgebung::tippen;

using C = shell::Command;

namespace {

QString name_von(const chart::horoskop* h) {
  return h == nullptr ? QString() : QString::fromStdString(h->daten.Name);
}

}  // namespace

class DokumentTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { testumgebung::use_test_profile(profil_); }

  void threeChartsSavedClosedAndReopened() {
    QString pfad;
    {
      Programm p;
      QVERIFY(p.app->dokument_offen());
      for (const char* name : {"Bert Bauer", "Clara Chor"}) {
        person_eingeben(QString::fromLatin1(name), QStringLiteral("1.1.1970"),
                        QStringLiteral("12:00"));
        p.aktion(C::NewFirstRadix)->trigger();
      }
      QCOMPARE(p.ws()->chart_count(), std::size_t{3});
      // The second selector on the third chart of the list.
      QComboBox* zwei = p.auswahl(1);
      QCOMPARE(zwei->count(), 3);
      zwei->setCurrentIndex(2);
      emit zwei->activated(2);
      QCOMPARE(p.ws()->second(), &p.ws()->chart_at(2));
      QCOMPARE(p.fenster()->kinder().first()->view()->second, &p.ws()->chart_at(2));
      QVERIFY(p.ws()->modified());
      pfad = QDir::current().filePath(QStringLiteral("drei"));
      p.a.speichern_unter = pfad;
      p.aktion(C::SaveAs)->trigger();  // "Speichern unter..." adds the extension
      pfad += QStringLiteral(".tvc");
      QVERIFY(QFileInfo::exists(pfad));
      QVERIFY(!p.ws()->modified());
      QVERIFY(p.fenster()->windowTitle().startsWith(QStringLiteral("drei - Tarvic")));
      p.fenster()->close();  // nothing to ask: saved
      QVERIFY(p.a.speichern_fragen.isEmpty());
      // A new program reopens it from the command line.
      Aufzeichnung b;
      shell::Anwendung zweite(b.umfeld());
      QVERIFY(zweite.starten({pfad}));
      document::Workspace* ws = zweite.arbeitsbereich();
      QCOMPARE(ws->chart_count(), std::size_t{3});
      QCOMPARE(name_von(&ws->chart_at(0)), QStringLiteral("Clara Chor"));
      QCOMPARE(name_von(&ws->chart_at(2)), QStringLiteral("Anna Alt"));
      QCOMPARE(ws->first(), &ws->chart_at(0));
      QCOMPARE(ws->second(), &ws->chart_at(2));
      auto* z = zweite.hauptfenster()->findChild<QComboBox*>(QStringLiteral("auswahl102"));
      QCOMPARE(z->currentIndex(), 2);
      QCOMPARE(zweite.zuletzt().first(), QFileInfo(pfad).absoluteFilePath());
      QVERIFY(b.meldungen.isEmpty());
    }
  }

  // The save dialog proposes the documents folder at first, then the folder last used for a
  // save or an open, also in the next program run; a saved document proposes its own file.
  void fileDialogsStartInTheLastFolderUsed() {
    QTemporaryDir ordner;
    QVERIFY(ordner.isValid());
    const QString dokumente = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    {
      Programm p;
      p.app->profil().remove(QLatin1String(shell::kLetzterOrdner));
      QCOMPARE(p.app->datei_ordner(), dokumente);
      p.a.speichern_unter = ordner.filePath(QStringLiteral("erste"));
      p.aktion(C::Save)->trigger();
      QCOMPARE(p.a.vorschlag, QDir(dokumente).filePath(QStringLiteral("Anna Alt.tvc")));
      QVERIFY(QFileInfo::exists(ordner.filePath(QStringLiteral("erste.tvc"))));
      QCOMPARE(p.app->datei_ordner(), QFileInfo(ordner.path()).absoluteFilePath());
      p.aktion(C::SaveAs)->trigger();
      QCOMPARE(p.a.vorschlag,
               QFileInfo(ordner.filePath(QStringLiteral("erste.tvc"))).absoluteFilePath());
      p.fenster()->close();
    }
    {
      // The next run reopens the document saved last and keeps its folder.
      Programm p({}, false);
      QCOMPARE(p.app->datei_ordner(), QFileInfo(ordner.path()).absoluteFilePath());
      p.aktion(C::SaveAs)->trigger();
      QCOMPARE(p.a.vorschlag,
               QFileInfo(ordner.filePath(QStringLiteral("erste.tvc"))).absoluteFilePath());
      p.fenster()->close();
    }
    // A folder that is gone falls back to the documents folder.
    QVERIFY(ordner.remove());
    Programm p;
    QCOMPARE(p.app->datei_ordner(), dokumente);
  }

  void twoDocumentsEachWithItsWindows() {
    Programm p;
    shell::Dokument* erstes = p.app->aktives_dokument();
    p.a.speichern_unter = QDir::current().filePath(QStringLiteral("anna.tvc"));
    p.aktion(C::Save)->trigger();
    // "&Neu" makes a second document beside the first.
    person_eingeben(QStringLiteral("Bert Bauer"), QStringLiteral("1.1.1970"),
                    QStringLiteral("12:00"));
    p.aktion(C::New)->trigger();
    QCOMPARE(p.app->dokumente().size(), std::size_t{2});
    shell::Dokument* zweites = p.app->aktives_dokument();
    QVERIFY(zweites != erstes);
    QCOMPARE(name_von(p.ws()->first()), QStringLiteral("Bert Bauer"));
    QCOMPARE(p.auswahl(0)->count(), 1);
    QCOMPARE(p.fenster()->kinder().size(), 2);
    // Opening the file of the first activates its window instead of a copy.
    QVERIFY(p.app->dokument_oeffnen(p.a.speichern_unter, true));
    QCOMPARE(p.app->dokumente().size(), std::size_t{2});
    QCOMPARE(p.app->aktives_dokument(), erstes);
    QCOMPARE(name_von(p.ws()->first()), QStringLiteral("Anna Alt"));
    QCOMPARE(p.fenster()->aktives_kind()->windowTitle(), QStringLiteral("anna - Grafik"));
    // The modified second document asks when its last window closes; Abbrechen keeps it.
    shell::ChartWindow* fenster_b = p.fenster()->fenster_von(zweites).first();
    p.a.speichern_antwort = shell::Speichern::Abbrechen;
    QVERIFY(!fenster_b->close());
    QCOMPARE(p.a.speichern_fragen, QStringList{QStringLiteral("Bert Bauer")});
    QCOMPARE(p.app->dokumente().size(), std::size_t{2});
    p.a.speichern_antwort = shell::Speichern::Nein;
    QVERIFY(fenster_b->close());
    QCOMPARE(p.app->dokumente().size(), std::size_t{1});
    QCOMPARE(p.app->aktives_dokument(), erstes);
    // The saved first document goes without a question; the program shows menu 128.
    p.fenster()->fenster_von(erstes).first()->close();
    QCOMPARE(p.a.speichern_fragen.size(), 2);
    QVERIFY(!p.app->dokument_offen());
    QCOMPARE(p.fenster()->menuBar()->actions().size(), 3);
    QCOMPARE(p.auswahl(0)->count(), 0);
  }

  void hereAndNowAppliedAsSolarArcForOneToTwo() {
    Programm p;
    chart::horoskop* radix = p.ws()->first();
    p.aktion(C::HereAndNow)->trigger();  // "&Hier und Jetzt" opens the event control
    shell::Dokument* d = p.app->aktives_dokument();
    QVERIFY(d->steuer);
    auto* auswahl = d->steuer->findChild<QComboBox*>(QStringLiteral("ereignis_auswahl"));
    QCOMPARE(auswahl->currentText(), QStringLiteral("Hier und Jetzt"));
    QVERIFY(p.aktion(C::DeleteCurrentEvent)->isEnabled());
    auto* methode = d->steuer->findChild<QComboBox*>(QStringLiteral("methode"));
    methode->setCurrentIndex(methode->findText(QStringLiteral("Sonnenbogen")));
    d->steuer->findChild<QPushButton*>(QStringLiteral("fuer_12"))->click();
    const chart::horoskop* zweites = p.ws()->second();
    QVERIFY(zweites != nullptr && zweites != radix);
    QCOMPARE(zweites->calc_typ, std::int8_t{chart::typ::Sonnenbogen});
    QCOMPARE(p.ws()->first(), radix);
    QCOMPARE(p.fenster()->aktives_kind()->view()->second, zweites);
    // Both charts in one wheel, drawn at once on screen.
    views::CTarvicView* rad = p.fenster()->aktives_kind()->view()->wheel();
    QTRY_VERIFY(rad->last_paint().drawn);
    QCOMPARE(rad->last_paint().places_b[0], QPointF());
    p.aktion(C::ModeInside)->trigger();
    QTRY_VERIFY(rad->last_paint().places_b[0] != QPointF());
    // Closing the control keeps the method and gives the radix back to the window.
    d->steuer->close();
    QCOMPARE(p.ws()->ereignis_typ(), int{chart::typ::Sonnenbogen});
    QCOMPARE(p.fenster()->aktives_kind()->view()->second, radix);
    QTRY_VERIFY(!p.aktion(C::DeleteCurrentEvent)->isEnabled());
  }

  void dialogCommandsOpenTheirDialogsAndCancelChangesNothing() {
    Programm p;
    const struct {
      C id;
      const char* titel;
    } faelle[] = {
        {C::GeneralSettings, "Allgemeine Einstellungen"},
        {C::AspectsAndOrbs, "Aspekte und Orben"},
        {C::DisplayAndColours, "Darstellung und Farben"},
        {C::FirstFromDatabase, "Vireon Datenbank"},
        {C::SecondFromDatabase, "Vireon Datenbank"},
        {C::EventFromDatabase, "Vireon Datenbank"},
        {C::Backup, "Daten und Einstellungen sichern"},
        {C::ImportVersion3, "Aus Datenbank Version 3 lesen"},
        {C::AafImport, "AAF Datei lesen"},
        {C::AafExport, "Horoskop exportieren"},
        {C::Print, "Grafik-Druck"},
        {C::PrintPreview, "Seitenansicht"},
    };
    const std::size_t vorher = p.ws()->chart_count();
    const storage::bildschirm_para bild = p.app->bild;
    for (const auto& f : faelle) {
      QAction* a = p.aktion(f.id);
      QVERIFY2(a != nullptr && a->isEnabled(), f.titel);
      QString gesehen;
      QTimer::singleShot(0, [&gesehen] {
        if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
          gesehen = d->windowTitle();
          d->reject();
        }
      });
      a->trigger();
      QCOMPARE(gesehen, QString::fromUtf8(f.titel));
    }
    QCOMPARE(p.ws()->chart_count(), vorher);
    QVERIFY(p.app->bild == bild);
    QVERIFY(p.a.meldungen.isEmpty());
  }

  void tenEditsAndElevenUndos() {
    Programm p;
    chart::horoskop* r = p.ws()->first();
    QAction* rueck = p.aktion(C::Undo);
    QVERIFY(!rueck->isEnabled());
    for (int i = 0; i < 10; ++i) {
      person_eingeben(QStringLiteral("Name %1").arg(i), QStringLiteral("14.3.1960"),
                      QStringLiteral("10:%1").arg(i, 2, 10, QLatin1Char('0')));
      p.aktion(C::ChangeFirst)->trigger();
      QCOMPARE(name_von(r), QStringLiteral("Name %1").arg(i));
      QVERIFY(rueck->isEnabled());
      QCOMPARE(rueck->text(), QStringLiteral("Rückgängig Ändern 1. Horoskop"));
    }
    for (int i = 8; i >= -1; --i) {
      QVERIFY(rueck->isEnabled());
      rueck->trigger();
      QCOMPARE(name_von(r), i >= 0 ? QStringLiteral("Name %1").arg(i) : QStringLiteral("Anna Alt"));
    }
    QCOMPARE(r->daten.Zeit, 10.30);
    // The eleventh finds nothing left and changes nothing.
    QVERIFY(!rueck->isEnabled());
    QCOMPARE(rueck->text(), QStringLiteral("&Rückgängig"));
    rueck->trigger();
    QCOMPARE(name_von(r), QStringLiteral("Anna Alt"));
    QCOMPARE(p.ws()->chart_count(), std::size_t{1});
  }

  void kochHousesTwice() {
    Programm p;
    const int vorher = p.ws()->house_system();
    QVERIFY(vorher != 0);
    QAction* koch = p.aktion(C::KochHouses);
    koch->trigger();
    QVERIFY(koch->isChecked());
    QCOMPARE(p.ws()->first()->hausflg, std::uint8_t{0});
    const double spitze = p.ws()->first()->haus[2];
    koch->trigger();  // back to the system of the settings
    QCOMPARE(p.ws()->house_system(), vorher);
    QVERIFY(!koch->isChecked());
    QVERIFY(p.aktion(vorher == 1 ? C::PlacidusHouses : C::ThirtyDegreeHouses)->isChecked());
    QVERIFY(p.ws()->first()->haus[2] != spitze);
  }

  void solarSeriesOfThreeThroughItsPage() {
    Programm p;
    chart::horoskop* radix = p.ws()->first();
    QAction* solar = p.aktion(C::Derived11Solar);  // "Solar" under "Weiteres für 1. Horoskop -> 1"
    QVERIFY(solar->isEnabled());
    QString kopf;
    beantworten<shell::EingabeSolarLunar>([&](shell::EingabeSolarLunar* d) {
      kopf = d->findChild<QLabel*>(QStringLiteral("quelle"))->text();
      d->findChild<QSpinBox*>(QStringLiteral("jahr"))->setValue(1995);
      d->findChild<QSpinBox*>(QStringLiteral("anzahl"))->setValue(3);
      tippen(d->findChild<QComboBox*>(QStringLiteral("ort")), QStringLiteral("Rom"));
      tippen(d->findChild<QLineEdit*>(QStringLiteral("land")), QStringLiteral("I"));
      tippen(d->findChild<QLineEdit*>(QStringLiteral("laenge")), QStringLiteral("12o29"));
      tippen(d->findChild<QLineEdit*>(QStringLiteral("breite")), QStringLiteral("41n54"));
      d->accept();
    });
    solar->trigger();
    QCOMPARE(kopf, QStringLiteral("Radix  Anna Alt"));  // the type name ends in a blank
    document::Workspace* ws = p.ws();
    QCOMPARE(ws->chart_count(), std::size_t{4});
    QCOMPARE(QString::fromStdString(ws->chart_at(0).Bezeichnung), QStringLiteral("Solar 1997 "));
    QCOMPARE(QString::fromStdString(ws->chart_at(2).Bezeichnung), QStringLiteral("Solar 1995 "));
    QCOMPARE(QString::fromStdString(ws->first()->Bezeichnung), QStringLiteral("Solar 1995 "));
    for (std::size_t i = 0; i < 3; ++i) {
      QCOMPARE(QString::fromStdString(ws->chart_at(i).daten.geo.Ort), QStringLiteral("Rom"));
      QCOMPARE(ws->chart_at(i).src_ID, radix->VR_ID);
    }
    QCOMPARE(p.app->db.anzahl(chart::typ::Solar), std::int64_t{3});
    // A Solar chart is no source for another derived chart.
    QVERIFY(!solar->isEnabled());
    // A bad longitude keeps the page open; cancelling it makes nothing.
    ws->set_current(radix, radix);
    p.fenster()->auffrischen();
    bool offen_nach_fehler = false;
    beantworten<shell::EingabeSolarLunar>([&](shell::EingabeSolarLunar* d) {
      tippen(d->findChild<QLineEdit*>(QStringLiteral("laenge")), QStringLiteral("200o00"));
      d->accept();
      offen_nach_fehler = d->isVisible();
      d->reject();
    });
    solar->trigger();
    QVERIFY(offen_nach_fehler);
    QCOMPARE(ws->chart_count(), std::size_t{4});
  }

  void personarWithoutABodyMakesNothing() {
    Programm p;
    beantworten<shell::EingabePersonar>([](shell::EingabePersonar* d) { d->accept(); });
    p.aktion(C::Derived11Personar)->trigger();
    QCOMPARE(p.ws()->chart_count(), std::size_t{1});
    beantworten<shell::EingabePersonar>([](shell::EingabePersonar* d) {
      d->findChild<QCheckBox*>(QStringLiteral("koerper1"))->setChecked(true);  // Mond
      d->findChild<QCheckBox*>(QStringLiteral("koerper4"))->setChecked(true);  // Mars
      d->accept();
    });
    p.aktion(C::Derived11Personar)->trigger();
    QCOMPARE(p.ws()->chart_count(), std::size_t{3});
    QCOMPARE(p.ws()->first()->calc_typ, std::int8_t{chart::typ::Personar});
  }

  void clockChartFollowsTheTicksAndStops() {
    Programm p;
    p.aktion(C::Clock5)->trigger();  // "alle 5 Sekunden"
    QVERIFY(p.fenster()->uhr_laeuft());
    // The wheel draws the small clock while it runs.
    views::CTarvicView* rad = p.fenster()->kinder()[0]->view()->wheel();
    rad->grab();
    QVERIFY(rad->clock_shown());
    auto* timer = p.fenster()->findChild<QTimer*>(QStringLiteral("uhr397"));
    QCOMPARE(timer->interval(), 5000);
    p.fenster()->uhr_tick();
    const chart::horoskop* uhr = p.fenster()->uhr_horoskop();
    QVERIFY(uhr != nullptr);
    QCOMPARE(name_von(uhr), QStringLiteral("Uhr"));
    QCOMPARE(uhr->calc_typ, std::int8_t{chart::typ::Transit});
    QCOMPARE(p.ws()->second(), uhr);
    QCOMPARE(name_von(p.ws()->first()), QStringLiteral("Anna Alt"));
    const double jd = uhr->julian_day;
    p.minute = 1;
    p.fenster()->uhr_tick();
    QCOMPARE(p.fenster()->uhr_horoskop(), uhr);
    QVERIFY(qAbs(uhr->julian_day - jd - 1.0 / 1440.0) < 1e-9);
    QCOMPARE(p.ws()->chart_count(), std::size_t{2});
    // Another second chart chosen: the next tick stops the clock.
    emit p.auswahl(1)->activated(1);
    QVERIFY(p.ws()->second() != uhr);
    p.fenster()->uhr_tick();
    QVERIFY(!p.fenster()->uhr_laeuft());
    QVERIFY(p.fenster()->uhr_horoskop() == nullptr);
    rad->grab();
    QVERIFY(!rad->clock_shown());
    // A new radix as current chart stops a running clock.
    p.aktion(C::Clock60)->trigger();
    QCOMPARE(timer->interval(), 60000);
    person_eingeben(QStringLiteral("Bert"), QStringLiteral("1.1.1970"), QStringLiteral("12:00"));
    p.aktion(C::NewFirstRadix)->trigger();
    QVERIFY(!p.fenster()->uhr_laeuft());
  }

  void closingAModifiedDocumentAsksFirst() {
    Programm p;
    QVERIFY(p.ws()->modified());
    p.a.speichern_antwort = shell::Speichern::Abbrechen;
    QVERIFY(!p.fenster()->close());
    QCOMPARE(p.a.speichern_fragen, QStringList{QStringLiteral("Anna Alt")});
    QVERIFY(p.fenster()->isVisible());
    // "Ja" without a file name chosen cancels as well.
    p.a.speichern_antwort = shell::Speichern::Ja;
    p.a.speichern_unter.clear();
    QVERIFY(!p.fenster()->close());
    p.a.speichern_antwort = shell::Speichern::Nein;
    QVERIFY(p.fenster()->close());
    QCOMPARE(p.a.speichern_fragen.size(), 3);
    // The shutdown after it does not ask again.
    p.app->beenden();
    QCOMPARE(p.a.speichern_fragen.size(), 3);
  }

  // The save refused at the end: the main window goes with its chart windows still open, and
  // the area's last activations no longer reach the half-destroyed window.
  void shutdownWithTheSaveRefusedTakesTheWindowsDown() {
    Programm p;
    p.aktion(C::NewWindow)->trigger();  // "&Neues Fenster"
    QCOMPARE(p.fenster()->kinder().size(), 2);
    p.a.speichern_antwort = shell::Speichern::Abbrechen;
    p.app->beenden();
    QCOMPARE(p.a.speichern_fragen.size(), 1);
    QVERIFY(p.app->hauptfenster() == nullptr);
    QVERIFY(!p.app->dokument_offen());
  }

  void popupMenuByViewKindAndPlace() {
    const struct {
      shell::ViewKind art;
      QPoint p;
      shell::Popup menu;
    } faelle[] = {
        {shell::ViewKind::Wheel, {10, 10}, shell::Popup::Chart},  // top-left ninth
        {shell::ViewKind::Wheel,
         {10, 500},
         shell::Popup::SidePanel},  // strip left of the wheel (900 - 600 wide)
        {shell::ViewKind::Wheel, {299, 500}, shell::Popup::SidePanel},  //
        {shell::ViewKind::Wheel, {300, 500}, shell::Popup::Drawing},    // the wheel
        {shell::ViewKind::Wheel,
         {400, 10},
         shell::Popup::Drawing},                                   // top, right of the first third
        {shell::ViewKind::Data, {800, 100}, shell::Popup::Chart},  // top quarter of the data view
        {shell::ViewKind::Data, {800, 150}, shell::Popup::ViewSwitch},
        {shell::ViewKind::Lists, {10, 10}, shell::Popup::ViewSwitch},
        {shell::ViewKind::Interpretation, {10, 590}, shell::Popup::ViewSwitch},
    };
    for (const auto& f : faelle)
      QVERIFY2(shell::popup_at(f.art, {900, 600}, f.p) == f.menu,
               qPrintable(QStringLiteral("%1 at %2,%3")
                              .arg(static_cast<int>(f.art))
                              .arg(f.p.x())
                              .arg(f.p.y())));
    // A square wheel window: the strip is a sixth of the width.
    QCOMPARE(shell::popup_at(shell::ViewKind::Wheel, {600, 600}, {99, 400}),
             shell::Popup::SidePanel);
    QCOMPARE(shell::popup_at(shell::ViewKind::Wheel, {600, 600}, {100, 400}),
             shell::Popup::Drawing);
    // The menus carry the routed commands.
    Programm p;
    QMenu* seitenfeld = p.fenster()->kontextmenu_bauen(shell::Popup::SidePanel);
    QVERIFY(seitenfeld->actions().contains(p.aktion(C::PanelAspects)));
    QVERIFY(seitenfeld->actions().contains(p.aktion(C::AspectsAndOrbs)));
    QMenu* horoskop = p.fenster()->kontextmenu_bauen(shell::Popup::Chart);
    QVERIFY(horoskop->actions().contains(p.aktion(C::KochHouses)));
    QVERIFY(horoskop->actions().contains(p.aktion(C::ChangeFirst)));
  }

  void dataCommandsOpenTheDataViewOnTheirTable() {
    Programm p;
    p.aktion(C::Elements)->trigger();
    shell::ChartWindow* k = p.fenster()->aktives_kind();
    QCOMPARE(k->kind(), shell::ViewKind::Data);
    QVERIFY(k->view()->daten() != nullptr);
    QCOMPARE(k->view()->daten()->mode(), 2);
    const auto fenster = p.fenster()->kinder().size();
    p.aktion(C::HalfSumTree)->trigger();  // the same window, on the trees
    QCOMPARE(p.fenster()->kinder().size(), fenster);
    QCOMPARE(p.fenster()->aktives_kind(), k);
    QCOMPARE(k->view()->daten()->mode(), 5);
    // The document keeps the table: the data view opened again shows it.
    k->close();
    QApplication::processEvents();
    p.aktion(C::ChartData)->trigger();
    k = p.fenster()->aktives_kind();
    QCOMPARE(k->kind(), shell::ViewKind::Data);
    QVERIFY(k->view()->grab().width() > 0);
    QCOMPARE(k->view()->daten()->mode(), 5);
    // The page shows the chart's tables: more than a white sheet.
    p.aktion(C::PlanetPositions)->trigger();
    QWidget* seite = k->view()->daten()->widget();
    QVERIFY(seite->width() >= 630 && seite->height() >= 380);
    const QImage bild = seite->grab().toImage();
    int dunkel = 0;
    for (int y = 0; y < bild.height(); y += 2) {
      for (int x = 0; x < bild.width(); x += 2) dunkel += qGray(bild.pixel(x, y)) < 128 ? 1 : 0;
    }
    QVERIFY2(dunkel > 500, qPrintable(QString::number(dunkel)));
    // The running event clock shows the small red clock in the top right corner.
    auto rot_oben_rechts = [&] {
      const QImage b = seite->grab().toImage();
      const int breite = k->view()->daten()->viewport()->width();
      int n = 0;
      for (int y = 0; y < b.height() / 10; ++y) {
        for (int x = breite - b.height() / 10; x < breite; ++x) {
          const QColor c = b.pixelColor(x, y);
          n += c.red() > 180 && c.green() < 100 && c.blue() < 100 ? 1 : 0;
        }
      }
      return n;
    };
    QCOMPARE(rot_oben_rechts(), 0);
    p.aktion(C::Clock15)->trigger();
    QVERIFY(p.fenster()->uhr_laeuft());
    QVERIFY(rot_oben_rechts() > 20);
  }

  void placeholderViewsHaveTheirTitlesAndMenus() {
    Programm p;
    p.aktion(C::Aspects)->trigger();  // "&Aspekte": the data view
    shell::ChartWindow* k = p.fenster()->aktives_kind();
    QCOMPARE(k->kind(), shell::ViewKind::Data);
    QVERIFY(k->windowTitle().endsWith(QStringLiteral(" - Daten")));
    p.aktion(C::Clock15)->trigger();  // a running clock stops when the lists view opens
    p.fenster()->listen_dialog_ausfuehren = [](dialoge::zusatz_listen& d) {
      d.choose(analysis::list_kind::Alterspunkt1);  // needs no ephemeris files
      return d.result();
    };
    p.aktion(C::ListOverview)->trigger();
    QVERIFY(!p.fenster()->uhr_laeuft());
    k = p.fenster()->aktives_kind();
    QCOMPARE(k->kind(), shell::ViewKind::Lists);
    QStringList menus;
    for (QAction* m : p.fenster()->menuBar()->actions()) menus << m->text();
    QCOMPARE(menus, (QStringList{"&Datei", "&Listen", "&Optionen", "&Ansicht", "&Fenster", "&?"}));
    QCOMPARE(p.fenster()->kinder().size(), 3);
    // "Horoskop &Grafik" activates the wheel window instead of opening another.
    p.aktion(C::Wheel)->trigger();
    QCOMPARE(p.fenster()->aktives_kind()->kind(), shell::ViewKind::Wheel);
    QCOMPARE(p.fenster()->kinder().size(), 3);
  }

 private:
  QTemporaryDir profil_;
};

QTEST_MAIN(DokumentTest)
#include "dokument_test.moc"
