// "Aspekte und Orben": the cell format, the bulk commands of the context menu on a row and on
// a column, the tab change that stores the grid, Cancel and OK writing "orb_par.ini".
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include "settings/orb_datei.h"
#include "shell/dialoge/asp_orb_dlg.h"

namespace {

// Each cell gets a value that encodes its own position: table m, row r, column k holds r + k/100 +
// 20·m, so table 3, row 0, column 2 holds 60.02.
analysis::orb_tables_t tabellen() {
  analysis::orb_tables_t t;
  for (std::size_t m = 0; m < t.size(); ++m)
    for (int r = 0; r < analysis::kOrbRowCount; ++r)
      for (int k = 0; k < analysis::kAspectCount; ++k)
        t[m].at(r, k) =
            static_cast<double>(r) + static_cast<double>(k) / 100.0 + static_cast<double>(m) * 20.0;
  return t;
}

// A right click on a widget of the dialog, as the user makes it.
void rechtsklick(QWidget* w) {
  // The event is sent synchronously, with the widget's centre in local and global coordinates, so
  // the dialog has reacted by the time this returns.
  const QPoint p = w->rect().center();
  QContextMenuEvent e(QContextMenuEvent::Mouse, p, w->mapToGlobal(p));
  QApplication::sendEvent(w, &e);
}

// Matches the full menu text exactly; returns null when no action has that text.
QAction* aktion(QMenu* m, const char* text) {
  for (QAction* a : m->actions())
    if (a->text() == QString::fromUtf8(text)) return a;
  return nullptr;
}

}  // namespace

// Tests the orb dialog on its own and through orben_bearbeiten, using tables whose values reveal
// the table, row and column they came from.
class OrbTest : public QObject {
  Q_OBJECT
 private slots:
  // Values are degrees with the minutes in the two digits after the point, so 7.30 is 7°30'.
  void zellen_format_und_lesen_data() {
    QTest::addColumn<double>("wert");
    QTest::addColumn<QString>("text");
    QTest::newRow("7°30'") << 7.30 << QString::fromUtf8("7°30'");
    QTest::newRow("negativ unter 1 Grad") << -0.45 << QString::fromUtf8("-0°45'");
    QTest::newRow("negativ") << -6.0 << QString::fromUtf8("-6°00'");
    // 7.996 rounds up to a full 100 minutes, which carries into the degrees.
    QTest::newRow("Übertrag") << 7.996 << QString::fromUtf8("8°00'");
    // A value of 10000 or more is shown as 0°00'.
    QTest::newRow("über 10000") << 12345.0 << QString::fromUtf8("0°00'");
  }
  void zellen_format_und_lesen() {
    QFETCH(double, wert);
    QFETCH(QString, text);
    QCOMPARE(dialoge::orb_text(wert), text);
    // Reading back is checked only where the text keeps the value: not for the carried 7.996 and
    // not for values shown as 0°00' because of their size.
    if (std::fabs(wert) < 10000 && wert != 7.996) QCOMPARE(dialoge::orb_lesen(text), wert);
  }
  void eingaben_gelesen() {
    // A single digit after the point is read as minutes, so "5.3" gives 5°03', stored as 5.03.
    QCOMPARE(dialoge::orb_lesen(QStringLiteral("5.3")), 5.03);
    QCOMPARE(dialoge::orb_lesen(QStringLiteral("12")), 12.0);
    // A colon also separates degrees from minutes, and a leading minus is kept.
    QCOMPARE(dialoge::orb_lesen(QStringLiteral("-0:30")), -0.30);
    // Text that does not start as a number reads as zero.
    QCOMPARE(dialoge::orb_lesen(QStringLiteral("x7")), 0.0);
  }

  void zelle_nimmt_acht_zeichen_und_zeigt_die_tabelle() {
    auto t = tabellen();
    // Opened on tab 3, the grid shows table 3: row 0, column 2 holds 0 + 0.02 + 60 = 60.02.
    dialoge::asp_orb_dlg dlg(t, 3, {});
    QCOMPARE(dlg.findChild<QTabBar*>(QStringLiteral("methoden"))->currentIndex(), 3);
    QCOMPARE(dlg.zelle(0, 2)->text(), QString::fromUtf8("60°02'"));
    // Grid row 11 is Chiron, orb row 12: TrueNode is not shown.
    QCOMPARE(dlg.zeilen_knopf(11)->text(), QStringLiteral("Chiron"));
    // Grid row 11 shows orb row 12 of table 3: 12 + 0 + 60 = 72.
    QCOMPARE(dlg.zelle(11, 0)->text(), QString::fromUtf8("72°00'"));
    QLineEdit* e = dlg.zelle(0, 0);
    e->clear();
    // Nine digits are typed but only eight remain, because the cell takes at most eight
    // characters.
    QTest::keyClicks(e, QStringLiteral("123456789"));
    QCOMPARE(e->text(), QStringLiteral("12345678"));
  }

  void sammelbefehle_auf_einer_zeile() {
    auto t = tabellen();
    dialoge::asp_orb_dlg dlg(t, 0, {});
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    // Mond takes the row of Sonne.
    rechtsklick(dlg.zeilen_knopf(1));
    QVERIFY(dlg.zeilen_knopf(1)->isChecked());
    QVERIFY(dlg.menue() != nullptr);
    QCOMPARE(dlg.menue()->actions().size(), 9);
    // Copies row 0 into row 1 cell by cell, then clears the selection.
    aktion(dlg.menue(), "von links/oben übernehmen")->trigger();
    for (int k = 0; k < 14; ++k) QCOMPARE(dlg.zelle(1, k)->text(), dlg.zelle(0, k)->text());
    QVERIFY(!dlg.zeilen_knopf(1)->isChecked());
    // "Alle Werte wie 1. Wert" on Venus: its Con cell goes into the other 13.
    rechtsklick(dlg.zeilen_knopf(3));
    aktion(dlg.menue(), "Alle Werte wie 1. Wert")->trigger();
    // Row 3's first cell holds 3.00, so all 14 cells show 3°00'.
    for (int k = 0; k < 14; ++k) QCOMPARE(dlg.zelle(3, k)->text(), QString::fromUtf8("3°00'"));
    // The last row has nothing below it: nothing changes and the selection stays.
    rechtsklick(dlg.zeilen_knopf(16));
    const QString vorher = dlg.zelle(16, 5)->text();
    aktion(dlg.menue(), "von rechts/unten übernehmen")->trigger();
    QCOMPARE(dlg.zelle(16, 5)->text(), vorher);
    // A command that does nothing keeps the row selected.
    QVERIFY(dlg.zeilen_knopf(16)->isChecked());
    // Copied downwards from MC's upper neighbour: Asc to MC.
    rechtsklick(dlg.zeilen_knopf(15));
    aktion(dlg.menue(), "nach rechts/unten kopieren")->trigger();
    // Grid row 15 is orb row 16, whose column 5 holds 16.05; afterwards no row stays checked,
    // including row 16, which the command that did nothing had left checked.
    QCOMPARE(dlg.zelle(16, 5)->text(), QString::fromUtf8("16°05'"));
    QVERIFY(!dlg.zeilen_knopf(16)->isChecked());
  }

  void sammelbefehle_auf_einer_spalte() {
    auto t = tabellen();
    dialoge::asp_orb_dlg dlg(t, 0, {});
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    // Column commands act on all 17 rows of that aspect.
    rechtsklick(dlg.spalten_knopf(2));  // Tri
    aktion(dlg.menue(), "Alle Werte negativ")->trigger();
    for (int z = 1; z < 17; ++z) QVERIFY(dlg.zelle(z, 2)->text().startsWith(u'-'));
    // Row 0 holds 0.02 and still shows its sign below one degree.
    QCOMPARE(dlg.zelle(0, 2)->text(), QString::fromUtf8("-0°02'"));
    rechtsklick(dlg.spalten_knopf(2));
    aktion(dlg.menue(), "Alle Werte invertieren")->trigger();
    // Invert turns the -5.02 in row 5 back into 5°02'.
    QCOMPARE(dlg.zelle(5, 2)->text(), QString::fromUtf8("5°02'"));
    rechtsklick(dlg.spalten_knopf(2));
    aktion(dlg.menue(), "nach links/oben kopieren")->trigger();
    for (int z = 0; z < 17; ++z) QCOMPARE(dlg.zelle(z, 1)->text(), dlg.zelle(z, 2)->text());
    rechtsklick(dlg.spalten_knopf(4));
    aktion(dlg.menue(), "Alle Werte wie 1. Wert")->trigger();
    // Row 0 of column 4 holds 0.04, so every row shows 0°04'.
    for (int z = 0; z < 17; ++z) QCOMPARE(dlg.zelle(z, 4)->text(), QString::fromUtf8("0°04'"));
    rechtsklick(dlg.spalten_knopf(13));
    aktion(dlg.menue(), "Alle Werte auf Null")->trigger();
    for (int z = 0; z < 17; ++z) QCOMPARE(dlg.zelle(z, 13)->text(), QString::fromUtf8("0°00'"));
    // Tao is the last column: nothing to its right.
    rechtsklick(dlg.spalten_knopf(13));
    // befehl runs a command on the current selection without the menu and reports whether it did
    // anything; the last column has no neighbour to its right.
    QVERIFY(!dlg.befehl(dialoge::nach_rechts_unten));
    QVERIFY(dlg.spalten_knopf(13)->isChecked());
    QVERIFY(dlg.befehl(dialoge::von_links_oben));
    // Taken from the left: column 12's value in row 7, 7.12, now stands in column 13.
    QCOMPARE(dlg.zelle(7, 13)->text(), QString::fromUtf8("7°12'"));
    rechtsklick(dlg.spalten_knopf(0));
    aktion(dlg.menue(), "Alle Werte auf Null")->trigger();
    rechtsklick(dlg.spalten_knopf(0));
    aktion(dlg.menue(), "Alle Werte positiv")->trigger();
    // A zero made positive stays 0°00'.
    QCOMPARE(dlg.zelle(3, 0)->text(), QString::fromUtf8("0°00'"));
  }

  void ohne_auswahl_eine_meldung_und_kein_menue() {
    auto t = tabellen();
    QStringList meldungen;
    dialoge::asp_orb_dlg dlg(t, 0,
                             [&](const std::string& m) { meldungen << QString::fromStdString(m); });
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    // With nothing selected, a right click on a cell gives a message instead of a menu.
    rechtsklick(dlg.zelle(4, 4));
    QCOMPARE(meldungen,
             QStringList{QString::fromUtf8("Wählen Sie einen Planeten oder einen Aspekt.")});
    QVERIFY(dlg.menue() == nullptr);
    // A button checked with the left mouse button stays the selection of a click elsewhere.
    QTest::mouseClick(dlg.zeilen_knopf(2), Qt::LeftButton);
    rechtsklick(dlg.zelle(4, 4));
    QVERIFY(dlg.menue() != nullptr);
    QVERIFY(dlg.zeilen_knopf(2)->isChecked());
    // Shift+F10: at the top left corner, where no button is.
    QContextMenuEvent tastatur(QContextMenuEvent::Keyboard, QPoint(0, 0),
                               dlg.mapToGlobal(QPoint(0, 0)));
    QApplication::sendEvent(&dlg, &tastatur);
    // With row 2 selected, the keyboard request adds no second message.
    QCOMPARE(meldungen.size(), 1);
  }

  void tab_wechsel_speichert_abbrechen_behaelt_ihn() {
    auto t = tabellen();
    const auto vorher = t;
    dialoge::asp_orb_dlg dlg(t, 0, {});
    QTest::keyClicks(dlg.zelle(10, 1), QString());  // Mknoten
    // Mknoten is grid row 10, column 1.
    dlg.zelle(10, 1)->setText(QString::fromUtf8("3°15'"));
    // "-0.45" is read as -0°45'.
    dlg.zelle(0, 0)->setText(QStringLiteral("-0.45"));
    // Changing the tab stores the grid into the table it showed, t[0], and then shows table 5.
    dlg.findChild<QTabBar*>(QStringLiteral("methoden"))->setCurrentIndex(5);
    QCOMPARE(t[0].at(10, 1), 3.15);
    QCOMPARE(t[0].at(11, 1), 3.15);  // TrueNode follows Mknoten
    // orb[11] is made equal to orb[10] as well.
    QCOMPARE(t[0].orb[11], t[0].orb[10]);
    QCOMPARE(t[0].at(0, 0), -0.45);
    // Table 5, row 0, column 0 holds 0 + 0 + 100 = 100.
    QCOMPARE(dlg.zelle(0, 0)->text(), QString::fromUtf8("100°00'"));
    dlg.zelle(0, 0)->setText(QStringLiteral("9"));
    dlg.reject();
    // Cancel discards the 9 typed into table 5 but keeps what the tab change stored, and the
    // dialog still reports the tab it showed last.
    QVERIFY(t[5] == vorher[5]);      // the grid on screen is not stored
    QCOMPARE(t[0].at(0, 0), -0.45);  // the one stored by the tab change stays
    QCOMPARE(dlg.tab(), 5);
  }

  void ok_schreibt_orb_par_ini() {
    QTemporaryDir dir;
    const std::filesystem::path datei = (dir.path() + QStringLiteral("/orb_par.ini")).toStdString();
    auto t = tabellen();
    int tab = 2;
    // Fires inside the modal loop of orben_bearbeiten: it edits tab 2, switches to tab 6, which
    // stores tab 2, and then clicks OK.
    QTimer::singleShot(0, [] {
      auto* dlg = qobject_cast<dialoge::asp_orb_dlg*>(QApplication::activeModalWidget());
      QVERIFY(dlg != nullptr);
      dlg->zelle(16, 3)->setText(QString::fromUtf8("7°30'"));
      dlg->findChild<QTabBar*>(QStringLiteral("methoden"))->setCurrentIndex(6);
      QTest::mouseClick(dlg->findChild<QPushButton*>(QStringLiteral("ok")), Qt::LeftButton);
    });
    // OK returns true, writes the file and hands back the tab shown last.
    QVERIFY(dialoge::orben_bearbeiten(nullptr, t, tab, datei, {}));
    QCOMPARE(tab, 6);
    QCOMPARE(t[2].at(17, 3), 7.30);  // grid row 16 is MC, orb row 17
    analysis::orb_tables_t gelesen;
    // What was written reads back equal to t, and the file has exactly kOrbParBytes bytes.
    QVERIFY(storage::orb_tabellen_laden(datei, gelesen).ok());
    QVERIFY(gelesen == t);
    QCOMPARE(std::filesystem::file_size(datei), storage::kOrbParBytes);

    // Cancel writes nothing.
    std::filesystem::remove(datei);
    // Closing the window acts as a cancel: the call returns false and no file appears.
    QTimer::singleShot(0, [] { QApplication::activeModalWidget()->close(); });
    QVERIFY(!dialoge::orben_bearbeiten(nullptr, t, tab, datei, {}));
    QVERIFY(!std::filesystem::exists(datei));
  }
};

QTEST_MAIN(OrbTest)
#include "orb_test.moc"
