// The input sheets check every typed field again on OK: a field that does not read keeps the
// sheet open with a message naming the field and its range, and takes the focus.
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include "shell/anwendung.h"
#include "shell/eingabe_daten.h"
#include "shell/eingabe_seiten.h"
#include "shell/hauptfenster.h"
#include "umgebung.h"

using testumgebung::Aufzeichnung;
using testumgebung::Installation;

namespace {

// Checks the input sheets: each test builds a sheet (base data, Solar/Lunar or Composite), hands
// it a message callback that appends every text to a list, types a bad value through real key
// events, presses OK or calls accept, and expects the sheet to stay open with exactly one message
// and the focus on that field. Typing the value from gut() must then let the sheet close without a
// further message. The constants are the exact expected texts, compared after UTF-8 conversion.
// The last test drives the whole program start, answering the modal sheet from a zero-delay timer.
const char* const kName = "Name: Bitte geben Sie einen Namen ein.";
const char* const kDatum =
    "Datum: Bitte geben Sie ein Datum zwischen 01.01.-5000 und 31.12.3000 ein.";
const char* const kVorDem =
    "vor dem: Bitte geben Sie ein Datum zwischen 01.01.-5000 und 31.12.3000 ein.";
const char* const kZeit = "Zeit: Bitte geben Sie eine Zeit zwischen 00:00 und 24:59 ein.";
const char* const kZone = "Zone: Bitte geben Sie eine Zone zwischen 00:00 und 13:59 ein.";
const char* const kLaenge = "Länge: Bitte geben Sie eine Länge zwischen 180w00 und 180o00 ein.";
const char* const kBreite = "Breite: Bitte geben Sie eine Breite zwischen 85s00 und 85n00 ein.";

// The line edit of a field (the editable combo boxes type into theirs).
QLineEdit* zeile(QWidget* dlg, const QString& name) {
  // A field is either an editable QComboBox or a QLineEdit; for a combo the line edit inside it is
  // returned so typing reaches the text. A missing name or any other widget type gives nullptr
  // through qobject_cast.
  QWidget* w = dlg->findChild<QWidget*>(name);
  if (auto* c = qobject_cast<QComboBox*>(w)) return c->lineEdit();
  return qobject_cast<QLineEdit*>(w);
}

// Replaces the text as typed, without leaving the field.
void ueberschreiben(QLineEdit* e, const QString& text) {
  // On a null edit, QVERIFY records the failure and returns from this helper only, not from the
  // calling test.
  QVERIFY(e != nullptr);
  e->setFocus();
  // Select-all plus Backspace clears the text through key events, so the sheet sees a real edit;
  // the focus stays in the field, so no leave handling (such as the date replacement tested below)
  // runs.
  e->selectAll();
  QTest::keyClick(e, Qt::Key_Backspace);
  QTest::keyClicks(e, text);
}

bool hat_fokus(QWidget* dlg, QLineEdit* e) {
  QWidget* f = dlg->focusWidget();
  // Three cases count as focused: the edit itself, a widget whose focus proxy is the edit, or the
  // combo box that owns the edit, since focusWidget() may report the combo.
  return f == e || (f != nullptr && f->focusProxy() == e) ||
         (e->parentWidget() == f && qobject_cast<QComboBox*>(f) != nullptr);
}

chart::grund_daten anna() {
  // Geschlecht is set to 0 so that every sheet starts from the same record.
  chart::grund_daten d = testumgebung::person("Anna Alt");
  d.Geschlecht = 0;
  return d;
}

// What each field takes when it is mended.
QString gut(const QString& feld) {
  // All values lie inside the ranges; "48n08" and "11o35" must read back as 48.08 and 11.35,
  // checked below. An unknown field gives an empty string.
  static const QHash<QString, QString> werte{{"name", "Bert"},    {"datum", "1.2.1970"},
                                             {"zeit", "12:15"},   {"zone", "2"},
                                             {"laenge", "11o35"}, {"breite", "48n08"}};
  return werte.value(feld);
}

}  // namespace

class EingabeTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { testumgebung::use_test_profile(profil_); }

  void badFieldKeepsTheSheetOpen_data() {
    QTest::addColumn<QString>("feld");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("meldung");
    const struct {
      const char* feld;
      const char* text;
      const char* meldung;
    } faelle[] = {
        {"name", "", kName},
        {"name", "   ", kName},
        {"datum", "", kDatum},
        {"datum", "32.01.2000", kDatum},
        {"datum", "15.13.2000", kDatum},
        {"datum", "1.1.3001", kDatum},
        {"datum", "1.1.-5001", kDatum},
        {"datum", "1.1", kDatum},
        {"zeit", "", kZeit},
        {"zeit", "25:00", kZeit},
        {"zeit", "12:60", kZeit},
        {"zeit", "12:30:60", kZeit},
        {"zone", "", kZone},
        {"zone", "14", kZone},
        {"zone", "1:60", kZone},
        {"laenge", "", kLaenge},
        {"laenge", "181o00", kLaenge},
        {"laenge", "180o01", kLaenge},
        {"laenge", "12o60", kLaenge},
        {"breite", "", kBreite},
        {"breite", "95n00", kBreite},
        {"breite", "85n01", kBreite},
        {"breite", "90s00", kBreite},
        {"breite", "52n60", kBreite},
    };
    for (const auto& f : faelle)
      QTest::addRow("%s '%s'", f.feld, f.text)
          << QString::fromLatin1(f.feld) << QString::fromLatin1(f.text)
          << QString::fromUtf8(f.meldung);
  }

  // On the base-data page of a chart and of an event alike.
  void badFieldKeepsTheSheetOpen() {
    QFETCH(QString, feld);
    QFETCH(QString, text);
    QFETCH(QString, meldung);
    // Each row runs on the chart page and the event page, which must give the same message.
    for (const bool ereignis : {false, true}) {
      QStringList meldungen;
      shell::EingabeUmfeld u;
      u.meldung = [&meldungen](const std::string& m) { meldungen << QString::fromStdString(m); };
      shell::EingabeDaten dlg(anna(), ereignis, std::move(u));
      dlg.show();
      QLineEdit* e = zeile(&dlg, feld);
      ueberschreiben(e, text);
      auto* ok = dlg.findChild<QPushButton*>(QStringLiteral("ok"));
      // The sheet must not finish, so result() still holds the Rejected value of a dialog that was
      // never ended.
      ok->click();
      QVERIFY2(dlg.isVisible(), "the sheet closed");
      QCOMPARE(dlg.result(), int(QDialog::Rejected));
      QCOMPARE(meldungen, QStringList{meldung});
      QVERIFY(hat_fokus(&dlg, e));
      // Mended, the sheet takes it.
      ueberschreiben(e, gut(feld));
      ok->click();
      QVERIFY(!dlg.isVisible());
      QCOMPARE(dlg.result(), int(QDialog::Accepted));
      // The count stays at 1: the mended field must not add a second message.
      QCOMPARE(meldungen.size(), 1);
      const chart::grund_daten d = dlg.daten();
      // Latitude and longitude are read as degrees and minutes written as decimal digits, 48°08'
      // as 48.08.
      if (feld == QLatin1String("breite")) QCOMPARE(d.geo.Breite, 48.08);
      if (feld == QLatin1String("laenge")) QCOMPARE(d.geo.Laenge, 11.35);
      if (feld == QLatin1String("name")) QCOMPARE(d.Name, std::string("Bert"));
    }
  }

  // Leaving the date field puts today in place of an unreadable date; OK says so once.
  void dateReplacedOnLeavingIsNamedBeforeItIsTaken() {
    QStringList meldungen;
    shell::EingabeUmfeld u;
    u.meldung = [&meldungen](const std::string& m) { meldungen << QString::fromStdString(m); };
    shell::EingabeDaten dlg(anna(), false, std::move(u));
    dlg.show();
    // Here the field is left after typing, unlike with ueberschreiben, so today's date replaces
    // the unreadable one; only the first ten characters are compared, since the field may hold
    // more after the date.
    testumgebung::tippen(zeile(&dlg, QStringLiteral("datum")), QStringLiteral("31.13.1960"));
    const QString heute = QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"));
    QCOMPARE(zeile(&dlg, QStringLiteral("datum"))->text().left(10), heute);
    auto* ok = dlg.findChild<QPushButton*>(QStringLiteral("ok"));
    // The first OK only names the replaced date and keeps the sheet open; the second takes today's
    // date.
    ok->click();
    QVERIFY(dlg.isVisible());
    QCOMPARE(meldungen, QStringList{QString::fromUtf8(kDatum)});
    ok->click();
    QVERIFY(!dlg.isVisible());
    QCOMPARE(QString::fromStdString(dlg.daten().Datum).left(10), heute);
    // A date put right by the user is taken at once.
    shell::EingabeDaten zwei(anna(), false, {});
    zwei.show();
    testumgebung::tippen(zeile(&zwei, QStringLiteral("datum")), QStringLiteral("31.13.1960"));
    // A correct date typed after the replacement clears the pending notice, so a single OK is
    // accepted.
    testumgebung::tippen(zeile(&zwei, QStringLiteral("datum")), QStringLiteral("31.12.1960"));
    zwei.findChild<QPushButton*>(QStringLiteral("ok"))->click();
    QCOMPARE(zwei.result(), int(QDialog::Accepted));
  }

  void derivedPagesNameTheirField_data() {
    QTest::addColumn<int>("seite");  // 0 Solar, 1 Lunar, 2 Composite
    QTest::addColumn<QString>("feld");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("meldung");
    const struct {
      int seite;
      const char* feld;
      const char* text;
      const char* meldung;
    } faelle[] = {
        {1, "datum", "", kVorDem},        {1, "datum", "1.14.2020", kVorDem},
        {0, "laenge", "200o00", kLaenge}, {0, "breite", "86s00", kBreite},
        {0, "breite", "", kBreite},       {1, "laenge", "-181", kLaenge},
        {1, "breite", "85n60", kBreite},  {2, "laenge", "180o30", kLaenge},
        {2, "breite", "95n00", kBreite},  {2, "laenge", "", kLaenge},
    };
    for (const auto& f : faelle)
      QTest::addRow("%d %s '%s'", f.seite, f.feld, f.text)
          << f.seite << QString::fromLatin1(f.feld) << QString::fromLatin1(f.text)
          << QString::fromUtf8(f.meldung);
  }

  void derivedPagesNameTheirField() {
    QFETCH(int, seite);
    QFETCH(QString, feld);
    QFETCH(QString, text);
    QFETCH(QString, meldung);
    QStringList meldungen;
    // Solar/Lunar and Composite receive the callback as a constructor argument instead of an
    // EingabeUmfeld.
    auto melden = [&meldungen](const std::string& m) { meldungen << QString::fromStdString(m); };
    chart::horoskop quelle;
    quelle.daten = anna();
    chart::horoskop vorgabe = quelle;
    std::unique_ptr<QDialog> dlg;
    // seite 0 and 1 share the Solar/Lunar page, with the Lunar flag set for 1; seite 2 builds a
    // Composite with no members and null pointers.
    if (seite < 2)
      dlg = std::make_unique<shell::EingabeSolarLunar>(quelle, vorgabe, seite == 1, nullptr,
                                                       nullptr, melden);
    else
      dlg = std::make_unique<shell::EingabeComposite>(vorgabe, chart::typ::Composite,
                                                      std::vector<shell::Mitglied>{}, nullptr,
                                                      nullptr, nullptr, melden);
    dlg->show();
    QLineEdit* e = zeile(dlg.get(), feld);
    // On the Lunar page a readable date is typed first, so only the field under test fails; for
    // the date rows it is then overwritten with the bad text.
    if (seite == 1)
      ueberschreiben(zeile(dlg.get(), QStringLiteral("datum")), QStringLiteral("1.6.2020"));
    ueberschreiben(e, text);
    // accept() is called directly rather than clicking a button, so the page's own check in accept
    // must refuse the bad value.
    dlg->accept();
    QVERIFY(dlg->isVisible());
    QCOMPARE(meldungen, QStringList{meldung});
    QVERIFY(hat_fokus(dlg.get(), e));
    ueberschreiben(e, feld == QLatin1String("datum") ? QStringLiteral("1.6.2020") : gut(feld));
    dlg->accept();
    QCOMPARE(dlg->result(), int(QDialog::Accepted));
    QCOMPARE(meldungen.size(), 1);
  }

  // A composite may be left without a name: it is then named after its members.
  void compositeWithoutNameIsTaken() {
    chart::horoskop vorgabe;
    vorgabe.daten = anna();
    QStringList meldungen;
    shell::EingabeComposite dlg(
        vorgabe, chart::typ::Composite, {}, nullptr, nullptr, nullptr,
        [&meldungen](const std::string& m) { meldungen << QString::fromStdString(m); });
    dlg.show();
    // An empty name is typed, yet the sheet must accept with no message and keep the name empty.
    ueberschreiben(zeile(&dlg, QStringLiteral("name")), QString());
    dlg.accept();
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    QVERIFY(meldungen.isEmpty());
    QCOMPARE(dlg.ergebnis().daten.Name, std::string());
  }

  // The program's own path: "95n00" and an empty name no longer make a chart; the mended
  // sheet makes it with its houses and stores it.
  void badLatitudeAndEmptyNameMakeNoChartInTheProgram() {
    Installation inst;
    inst.all_files();
    Aufzeichnung a;
    // With Input as the new-document choice, the start opens the base-data sheet modally; the
    // zero-delay timer fires inside that modal loop and finds the sheet as the active modal
    // widget.
    a.neu = document::NewDocumentChoice::Input;
    shell::Anwendung app(a.umfeld());
    QStringList vor_ok;
    bool offen_nach_fehlern = true;
    QTimer::singleShot(0, [&] {
      auto* d = qobject_cast<shell::EingabeDaten*>(QApplication::activeModalWidget());
      QVERIFY(d != nullptr);
      auto* ok = d->findChild<QPushButton*>(QStringLiteral("ok"));
      ueberschreiben(zeile(d, QStringLiteral("datum")), QStringLiteral("14.3.1960"));
      ueberschreiben(zeile(d, QStringLiteral("zeit")), QStringLiteral("10:30"));
      ueberschreiben(zeile(d, QStringLiteral("laenge")), QStringLiteral("13o24"));
      ueberschreiben(zeile(d, QStringLiteral("breite")), QStringLiteral("95n00"));
      // Name and latitude are both wrong here, yet only the name message may appear: each OK
      // reports one field, the name first.
      ok->click();  // no name
      offen_nach_fehlern = offen_nach_fehlern && d->isVisible();
      ueberschreiben(zeile(d, QStringLiteral("name")), QStringLiteral("Erika Muster"));
      ok->click();  // latitude out of range
      offen_nach_fehlern = offen_nach_fehlern && d->isVisible();
      // The messages are taken before the last OK, so anything the start reports afterwards is not
      // compared.
      vor_ok = a.meldungen;
      ueberschreiben(zeile(d, QStringLiteral("breite")), QStringLiteral("52n31"));
      ok->click();
    });
    QVERIFY(app.starten({}));
    QVERIFY(offen_nach_fehlern);
    QCOMPARE(vor_ok, (QStringList{QString::fromUtf8(kName), QString::fromUtf8(kBreite)}));
    document::Workspace* ws = app.arbeitsbereich();
    QVERIFY(ws != nullptr);
    // Two refused OKs made no chart; only the mended sheet adds one.
    QCOMPARE(ws->chart_count(), std::size_t{1});
    const chart::horoskop& h = ws->chart_at(0);
    QCOMPARE(h.daten.geo.Breite, 52.31);
    QCOMPARE(h.daten.geo.Laenge, 13.24);
    QVERIFY(h.calc_done != 0);
    // At least one of these cusps must be non-zero, showing the houses were computed.
    QVERIFY(h.haus[0] != 0.0 || h.haus[3] != 0.0);
    // Exactly one chart is stored in the database under the type counted by anzahl(0).
    QCOMPARE(app.db.anzahl(0), std::int64_t{1});
  }

 private:
  QTemporaryDir profil_;
};

QTEST_MAIN(EingabeTest)
#include "eingabe_test.moc"
