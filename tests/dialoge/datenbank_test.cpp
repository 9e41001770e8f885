// The browser "Vireon Datenbank" and "Datenbank Auswahl": name search while
// typing (with the fall-back to a shorter name), sorting by a header click, paging with the
// scroll bar over the whole result, a house condition on house 12, deleting a row, the event
// table, a store error, and the chosen chart or event for the program's commands.
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include "kind.h"
#include "settings/settings_file.h"
#include "shell/dialoge/neue_datenbank.h"
#include "storage/database.h"

namespace {

// Types a (possibly non-ASCII) text into the name field as the user does.
void tippen(QWidget& dlg, const QString& text) {
  // Without the emitted signal nothing would react, because QLineEdit::setText emits textChanged
  // but never textEdited. Emitting it by hand reaches the handlers that follow the user's typing.
  QLineEdit* e = kind<QLineEdit>(dlg, "such_name");
  e->setText(text);
  emit e->textEdited(text);
}

// Row 0 of the view's model is the top row of the current page, not of the whole result, since the
// model holds only one page. spalte picks the column, and 0 is the name column.
QString erste_zeile(const dialoge::neue_datenbank& dlg, int spalte = 0) {
  return dlg.liste()->model()->index(0, spalte).data().toString();
}

// The click lands 5 pixels into the given section, halfway down the header, so the header's own
// click handling changes the sorting as a user's click would.
void kopf_klicken(dialoge::neue_datenbank& dlg, int spalte) {
  QHeaderView* h = dlg.liste()->horizontalHeader();
  QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                    QPoint(h->sectionViewportPosition(spalte) + 5, h->height() / 2));
}

}  // namespace

class DatenbankTest : public QObject {
  Q_OBJECT
  QTemporaryDir dir_;
  // The store the dialogs read and change; init recreates it empty before every test.
  storage::datenbank db_;
  analysis::orben_para orben_;
  dialoge::browser_zustand zustand_;
  // Collects every text passed to db_.meldung, so a store error can be counted and compared.
  QStringList meldungen_;

  // The sun longitude goes into lon[0], and the date text must be accepted by moment_from_input.
  // Cusp c is set to (c-1)*30+15, so cusp 1 = 15° and cusp 12 = 345°.
  void add(const std::string& name, double sonne, const std::string& datum) {
    chart::horoskop h;
    h.calc_typ = 0;
    h.Bezeichnung = "Radix ";
    h.daten.Name = name;
    h.daten.Datum = datum;
    QVERIFY(h.moment_from_input());
    h.lon[0] = sonne;
    // House 12 runs from 345° across 0° to 15°.
    for (int c = 1; c <= 12; ++c) h.haus[static_cast<std::size_t>(c)] = (c - 1) * 30.0 + 15.0;
    // haus[0] repeats cusp 12 and haus[13] repeats cusp 1, so the array wraps around at both ends.
    h.haus[0] = h.haus[12];
    h.haus[13] = h.haus[1];
    QVERIFY(db_.horoskop_speichern(h));
  }

  // The dialog gets pointers to the test's own members, so what it changes in db_ and zustand_ can
  // be checked directly afterwards. Selection files go into the temporary folder.
  dialoge::BrowserUmfeld umfeld() {
    dialoge::BrowserUmfeld u;
    u.db = &db_;
    u.orben = &orben_;
    u.zustand = &zustand_;
    u.auswahl_verzeichnis = dir_.path().toStdString();
    return u;
  }

 private slots:
  // Runs before each test. It clears the shared browser state, then closes the store before
  // removing its file and the ten selection files db_ausw0..9.ini, so every test starts from the
  // same 44 charts and no saved selection.
  void init() {
    zustand_ = {};
    meldungen_.clear();
    db_.schliessen();
    QFile::remove(dir_.path() + QStringLiteral("/Tvc_data.mdb"));
    for (int i = 0; i < 10; ++i)
      QFile::remove(dir_.path() + QStringLiteral("/db_ausw%1.ini").arg(i));
    QVERIFY(db_.db_anlegen((dir_.path() + QStringLiteral("/Tvc_data.mdb")).toStdString()));
    // Set after db_anlegen, so only messages raised during a test are collected.
    db_.meldung = [this](const std::string& m) { meldungen_ << QString::fromStdString(m); };
    // The 44 inserts run as one grouped transaction, which t.ende() finishes.
    storage::datenbank::sammel_transaktion t(db_);
    // These are "Aal 10" to "Aal 49", with suns at 100° to 139° and years 1990 down to 1951. By
    // name they take sorted rows 0..39, which puts Mülheim, Müller Anna, Müller Carl and Zeller at
    // rows 40..43 ("Mülh" sorts before "Müll").
    for (int i = 0; i < 40; ++i)
      add("Aal " + std::to_string(10 + i), 100.0 + i, "01.01." + std::to_string(1990 - i) + " ");
    add("Müller Anna", 350.0, "03.03.1950 ");
    add("Mülheim Bert", 10.0, "02.02.2001 ");
    add("Müller Carl", 20.0, "04.04.1960 ");
    add("Zeller Dora", 200.0, "05.05.1940 ");
    t.ende();
  }

  void oeffnen_tippen_und_zurueckfallen() {
    dialoge::neue_datenbank dlg(umfeld(), 0, QString());
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    QCOMPARE(dlg.windowTitle(), QString::fromUtf8("Vireon Datenbank"));
    // 40 filler charts plus the 4 named ones.
    QCOMPARE(kind<QLabel>(dlg, "anzahl")->text(), QStringLiteral("44 Horoskope gefunden"));
    QCOMPARE(dlg.liste()->model()->headerData(0, Qt::Horizontal).toString(),
             QStringLiteral("Name-Sortiert"));
    QCOMPARE(dlg.liste()->model()->columnCount(), 11);
    QCOMPARE(dlg.oben(), 0u);
    // The page height depends on the window, so only a loose range is checked; the model carries
    // exactly one page of rows.
    QVERIFY(dlg.zeilen_pro_seite() > 5 && dlg.zeilen_pro_seite() < 40);
    QCOMPARE(dlg.liste()->model()->rowCount(), dlg.zeilen_pro_seite());
    QCOMPARE(kind<QPushButton>(dlg, "auswahl")->text(),
             QStringLiteral("Auswahl ist Aus (Einschalten)"));

    // The first name starting with "Mül" is Mülheim Bert at sorted row 40, so the page top jumps
    // to 40.
    tippen(dlg, QString::fromUtf8("Mül"));
    QCOMPARE(dlg.oben(), 40u);
    QCOMPARE(erste_zeile(dlg), QString::fromUtf8("Mülheim Bert"));
    // Müller Carl is sorted row 42, which already lies on the page starting at 40, so the page
    // does not move and view row 42-40 = 2 is selected. This needs more than 2 rows per page,
    // which the check above guarantees.
    tippen(dlg, QString::fromUtf8("Müller C"));  // on the page: selected, the page stays
    QCOMPARE(dlg.oben(), 40u);
    QCOMPARE(dlg.liste()->selectionModel()->selectedRows().first().row(), 2);
    tippen(dlg, QStringLiteral("Aal 3"));
    QCOMPARE(erste_zeile(dlg), QStringLiteral("Aal 30"));
    // No name starts with "Mülx", so the search falls back to the shorter "Mül" and lands on
    // Mülheim Bert, this time without a selection.
    tippen(dlg, QString::fromUtf8("Mülx"));
    QCOMPARE(erste_zeile(dlg), QString::fromUtf8("Mülheim Bert"));
    QVERIFY(dlg.liste()->selectionModel()->selectedRows().isEmpty());
    // The search name passed in by the caller is searched on opening.
    dialoge::neue_datenbank mit_name(umfeld(), 0, QStringLiteral("Zeller"));
    QCOMPARE(erste_zeile(mit_name), QStringLiteral("Zeller Dora"));
  }

  void sortieren_und_blaettern() {
    dialoge::neue_datenbank dlg(umfeld(), 0, QString());
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    // After the click, only the date header carries the "-Sortiert" mark.
    kopf_klicken(dlg, 2);
    QCOMPARE(dlg.liste()->model()->headerData(2, Qt::Horizontal).toString(),
             QStringLiteral("Datum-Sortiert"));
    QCOMPARE(dlg.liste()->model()->headerData(0, Qt::Horizontal).toString(),
             QStringLiteral("Name"));
    QCOMPARE(erste_zeile(dlg), QStringLiteral("Zeller Dora"));  // 1940, the earliest
    QCOMPARE(dlg.liste()->model()->index(1, 0).data().toString(), QString::fromUtf8("Müller Anna"));
    // Column 7 shows lon[0] as degrees, minutes and sign. The suns in ascending order are 10°,
    // 20°, 100°..139°, 200°, 350°.
    kopf_klicken(dlg, 7);
    QCOMPARE(erste_zeile(dlg), QString::fromUtf8("Mülheim Bert"));  // Sonne 10°
    QCOMPARE(erste_zeile(dlg, 7), QString::fromUtf8(" 10°00' Widder"));

    // The scroll bar spans the whole result.
    QScrollBar* r = dlg.rollbalken();
    // The scroll bar ranges over start rows 0..43, not over pages, so its maximum leaves only the
    // last row on the page.
    QCOMPARE(r->maximum(), 43);
    r->setValue(r->maximum());
    QCOMPARE(dlg.oben(), 43u);
    QCOMPARE(dlg.liste()->model()->rowCount(), 1);
    QCOMPARE(erste_zeile(dlg), QString::fromUtf8("Müller Anna"));  // Sonne 350°, the last
    r->setValue(0);
    // A page step moves by the full page height and a single step by one row. With 10 rows per
    // page, 0 goes to 10, then 11, and stepping a page back gives 11-9 = 2.
    r->triggerAction(QAbstractSlider::SliderPageStepAdd);
    QCOMPARE(dlg.oben(), static_cast<std::uint32_t>(dlg.zeilen_pro_seite()));
    r->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    QCOMPARE(dlg.oben(), static_cast<std::uint32_t>(dlg.zeilen_pro_seite() + 1));
    r->triggerAction(QAbstractSlider::SliderPageStepSub);
    QCOMPARE(dlg.oben(), 2u);  // back by a page less one row
  }

  void haus_bedingung_auf_haus_12() {
    dialoge::neue_datenbank dlg(umfeld(), 0, QString());
    dlg.show();
    // A zero timer fires once the modal selection dialog opened by the click below is running its
    // event loop. QVERIFY inside the lambda only leaves the lambda.
    QTimer::singleShot(0, [] {
      auto* a = qobject_cast<dialoge::datenbank_auswahl*>(QApplication::activeModalWidget());
      QVERIFY(a != nullptr);
      // Ten slots, matching the files db_ausw0..9.ini.
      QCOMPARE(kind<QComboBox>(*a, "nummer")->count(), 10);
      kind<QComboBox>(*a, "nummer")->setCurrentIndex(3);
      // The place box stays disabled until a planet is chosen. Choosing a house place (item 24)
      // disables the partner box again.
      QVERIFY(!kind<QComboBox>(*a, "ort1")->isEnabled());
      kind<QComboBox>(*a, "planet1")->setCurrentIndex(1);  // Sonne
      QVERIFY(kind<QComboBox>(*a, "partner1")->isEnabled());
      QCOMPARE(kind<QComboBox>(*a, "ort1")->itemText(24), QStringLiteral("12. Haus"));
      kind<QComboBox>(*a, "ort1")->setCurrentIndex(24);
      QVERIFY(!kind<QComboBox>(*a, "partner1")->isEnabled());
      QTest::mouseClick(kind<QPushButton>(*a, "ok"), Qt::LeftButton);
    });
    QTest::mouseClick(kind<QPushButton>(dlg, "auswahl"), Qt::LeftButton);
    QCOMPARE(kind<QPushButton>(dlg, "auswahl")->text(),
             QStringLiteral("Auswahl ist Ein (Ausschalten)"));
    QVERIFY(zustand_.auswahl_ein);
    // The chosen slot number names the file the selection is saved to.
    QCOMPARE(zustand_.auswahl_nr, 3);
    // Sonne at 350° and at 10° lie in house 12 (345° to 15°); 20° does not.
    QCOMPARE(kind<QLabel>(dlg, "anzahl")->text(), QStringLiteral("2 Horoskope gefunden"));
    QCOMPARE(erste_zeile(dlg), QString::fromUtf8("Mülheim Bert"));
    QCOMPARE(dlg.liste()->model()->index(1, 0).data().toString(), QString::fromUtf8("Müller Anna"));
    // Slot 3 is saved as db_ausw3.ini in auswahl_verzeichnis and can be read back on its own.
    storage::db_auswahl_data gespeichert;
    QVERIFY(storage::einstellungen_laden(
                dir_.filePath(QStringLiteral("db_ausw3.ini")).toStdString(), gespeichert)
                .ok());
    QCOMPARE(gespeichert.ort1, 24);

    // A new opening loads the selection that is switched on.
    dialoge::neue_datenbank wieder(umfeld(), 0, QString());
    QCOMPARE(kind<QLabel>(wieder, "anzahl")->text(), QStringLiteral("2 Horoskope gefunden"));
    // The button toggles the selection off, clears the flag in the shared state and shows all 44
    // charts again.
    QTest::mouseClick(kind<QPushButton>(wieder, "auswahl"), Qt::LeftButton);
    QVERIFY(!zustand_.auswahl_ein);
    QCOMPARE(kind<QLabel>(wieder, "anzahl")->text(), QStringLiteral("44 Horoskope gefunden"));
  }

  void loeschen_einer_zeile() {
    // Zeller Dora is the last name, so the search puts the page top at 43.
    dialoge::neue_datenbank dlg(umfeld(), 0, QStringLiteral("Zeller"));
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    QCOMPARE(dlg.oben(), 43u);
    // Nothing selected: nothing deleted.
    QTest::mouseClick(kind<QPushButton>(dlg, "loeschen"), Qt::LeftButton);
    // anzahl(0) counts the rows of table 0 in the store itself, not in the dialog.
    QCOMPARE(db_.anzahl(0), 44);
    dlg.liste()->selectRow(0);
    QTest::mouseClick(kind<QPushButton>(dlg, "loeschen"), Qt::LeftButton);
    QCOMPARE(db_.anzahl(0), 43);
    QCOMPARE(kind<QLabel>(dlg, "anzahl")->text(), QStringLiteral("43 Horoskope gefunden"));
    // Deleting row 43 leaves 43 charts; the page top moves to the new last index 42, and the
    // scroll bar maximum shrinks with it.
    QCOMPARE(dlg.oben(), 42u);
    QCOMPARE(erste_zeile(dlg), QString::fromUtf8("Müller Carl"));
    QCOMPARE(dlg.rollbalken()->maximum(), 42);
  }

  void gewaehltes_horoskop_und_ereignis() {
    // horoskop_aus_datenbank opens the browser modally, so this timer drives it from inside that
    // dialog's loop.
    QTimer::singleShot(0, [] {
      auto* b = qobject_cast<dialoge::neue_datenbank*>(QApplication::activeModalWidget());
      QVERIFY(b != nullptr);
      tippen(*b, QString::fromUtf8("Müller C"));
      // The name search brings the row to the top of the page without selecting it.
      QVERIFY(b->liste()->selectionModel()->selectedRows().isEmpty());
      b->liste()->selectRow(0);
      QTest::mouseClick(kind<QPushButton>(*b, "ok"), Qt::LeftButton);
    });
    // The result is empty unless a row is selected when OK is pressed.
    const auto h = dialoge::horoskop_aus_datenbank(nullptr, umfeld());
    QVERIFY(h.has_value());
    QCOMPARE(h->daten.Name, std::string("Müller Carl"));
    QCOMPARE(h->calc_typ, std::int8_t{0});
    QVERIFY(h->daten.Datum.starts_with("04.04.1960"));

    // OK without a selected row: nothing.
    QTimer::singleShot(0, [] {
      QTest::mouseClick(kind<QPushButton>(*QApplication::activeModalWidget(), "ok"),
                        Qt::LeftButton);
    });
    QVERIFY(!dialoge::horoskop_aus_datenbank(nullptr, umfeld()).has_value());

    chart::ereignis e;
    e.daten.Name = "Hochzeit";
    e.daten.Datum = "06.06.2006 ";
    e.daten.Zeit = 14.30;
    QVERIFY(db_.ereignis_speichern(e));
    // Set before the event browser opens, to check that opening the event table disables the
    // selection button and clears the flag.
    zustand_.auswahl_ein = true;
    QTimer::singleShot(0, [this] {
      auto* b = qobject_cast<dialoge::neue_datenbank*>(QApplication::activeModalWidget());
      QVERIFY(b != nullptr);
      QVERIFY(!kind<QPushButton>(*b, "auswahl")->isEnabled());
      QVERIFY(!zustand_.auswahl_ein);
      // The event table has 7 columns, against 11 for charts.
      QCOMPARE(b->liste()->model()->columnCount(), 7);
      QCOMPARE(erste_zeile(*b, 1), QStringLiteral("Ereignis"));
      b->liste()->selectRow(0);
      QTest::mouseClick(kind<QPushButton>(*b, "ok"), Qt::LeftButton);
    });
    const auto ev = dialoge::ereignis_aus_datenbank(nullptr, umfeld());
    QVERIFY(ev.has_value());
    QCOMPARE(ev->daten.Name, std::string("Hochzeit"));
    QCOMPARE(ev->daten.Zeit, 14.30);
  }

  void tabelle_wechseln_und_fehler_des_speichers() {
    dialoge::neue_datenbank dlg(umfeld(), 0, QString());
    dlg.show();
    // Column 8 exists only in the chart table, so switching to the event table has to reset the
    // sorting to column 0.
    kopf_klicken(dlg, 8);
    dlg.tabelle_setzen(storage::kEreignisTabelle);
    QCOMPARE(dlg.browser().sortierung(), 0);  // column 8 is no event column
    QCOMPARE(dlg.liste()->columnWidth(1), 80);
    // Table 1 is empty here, and leaving the event table enables the selection button again.
    dlg.tabelle_setzen(1);
    QCOMPARE(dlg.liste()->columnWidth(1), 120);
    QVERIFY(kind<QPushButton>(dlg, "auswahl")->isEnabled());
    QCOMPARE(kind<QLabel>(dlg, "anzahl")->text(), QStringLiteral("0 Horoskope gefunden"));
    // Dropping [Solar] directly through the store's handle makes the following switch to table 2
    // fail. The failure is reported once through meldung and leaves an empty model.
    storage::anweisung drop(db_.handle(), "DROP TABLE [Solar]");
    drop.schritt();
    dlg.tabelle_setzen(2);
    QCOMPARE(meldungen_.size(), 1);
    QVERIFY(meldungen_.first().startsWith(QStringLiteral("CDaoException - Fehler: ")));
    QCOMPARE(dlg.liste()->model()->rowCount(), 0);
  }
};

// QTEST_MAIN creates the application and runs every private slot. Each slot named init runs before
// each test; the .moc include is needed because the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(DatenbankTest)
#include "datenbank_test.moc"
