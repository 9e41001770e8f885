// "Listen-Übersichten": the fields start from the settings and come back as settings; each
// list button chooses its kind; no aspect, no list; the years stay within -5000..3000.
#include "shell/dialoge/zusatz_listen.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QtTest>

#include "kind.h"

using analysis::ListSettings;

namespace {

// Settings with a value in every field the dialog shows, so each field can be checked against its
// source.
ListSettings start() {
  ListSettings s;
  s.kind = analysis::list_kind::Transit;
  // Mask bits 0 and 2 correspond to the checkboxes aspekt_0 and aspekt_2.
  s.aspect_mask = 0x0005;  // Konjunktion, Trigon
  s.start_month = 12;
  s.start_year = 2024;
  s.months = 12;
  s.progression_start_year = 1990;
  s.years = 30;
  s.transit_display = 3;
  s.progression_display = 2;
  return s;
}

}  // namespace

// Builds the dialog without showing it and drives its widgets; settings() gives back what the
// fields hold.
class ZusatzListenTest : public QObject {
  Q_OBJECT

 private slots:
  void fields_show_the_settings() {
    dialoge::zusatz_listen d(nullptr, QStringLiteral("Radix Erika Muster"), start());
    QCOMPARE(d.windowTitle(), QStringLiteral("Listen-Übersichten"));
    QCOMPARE(kind<QLineEdit>(d, "horoskop")->text(), QStringLiteral("Radix Erika Muster"));
    QVERIFY(kind<QLineEdit>(d, "horoskop")->isReadOnly());
    QCOMPARE(kind<QSpinBox>(d, "monat")->value(), 12);
    QCOMPARE(kind<QSpinBox>(d, "jahr")->value(), 2024);
    QCOMPARE(kind<QSpinBox>(d, "monate")->value(), 12);
    QCOMPARE(kind<QSpinBox>(d, "prog_jahr")->value(), 1990);
    QCOMPARE(kind<QSpinBox>(d, "jahre")->value(), 30);
    QVERIFY(kind<QRadioButton>(d, "transit_3")->isChecked());
    QVERIFY(kind<QRadioButton>(d, "prog_2")->isChecked());
    QVERIFY(kind<QCheckBox>(d, "aspekt_0")->isChecked());
    QVERIFY(!kind<QCheckBox>(d, "aspekt_1")->isChecked());
    QVERIFY(kind<QCheckBox>(d, "aspekt_2")->isChecked());
    // Reading back fields that were not changed gives the same mask and display choices.
    const ListSettings back = d.settings();
    QCOMPARE(back.aspect_mask, std::uint16_t{0x0005});
    QCOMPARE(back.transit_display, 3);
    QCOMPARE(back.progression_display, 2);
  }

  // Each button its kind; the changed fields come back with it.
  void buttons_choose_the_kind_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("wanted");
    // The number is the list kind that button must set.
    QTest::newRow("Transit-Liste") << "transit_liste" << 21;
    QTest::newRow("Sonnenbogen") << "sonnenbogen" << 22;
    QTest::newRow("Sekundär") << "sekundaer" << 23;
    QTest::newRow("Alterspkt 0 - 72") << "alterspunkt1" << 18;
    QTest::newRow("Alterspkt 72 -144") << "alterspunkt2" << 19;
    QTest::newRow("7-Jahres") << "rhythmus" << 20;
  }
  void buttons_choose_the_kind() {
    QFETCH(QString, button);
    QFETCH(int, wanted);
    dialoge::zusatz_listen d(nullptr, QString(), start());
    kind<QSpinBox>(d, "monat")->setValue(3);
    kind<QSpinBox>(d, "monate")->setValue(24);
    kind<QSpinBox>(d, "jahre")->setValue(99);
    kind<QRadioButton>(d, "transit_1")->setChecked(true);
    kind<QRadioButton>(d, "prog_3")->setChecked(true);
    // Adds bit 13 to the mask: 0x0005 | 0x2000 = 0x2005.
    kind<QCheckBox>(d, "aspekt_13")->setChecked(true);
    // The button both sets the kind and accepts the dialog.
    kind<QPushButton>(d, button.toUtf8().constData())->click();
    QCOMPARE(d.result(), int(QDialog::Accepted));
    const ListSettings s = d.settings();
    QCOMPARE(s.kind, wanted);
    QCOMPARE(s.start_month, 3);
    QCOMPARE(s.months, 24);
    QCOMPARE(s.years, 99);
    QCOMPARE(s.transit_display, 1);
    QCOMPARE(s.progression_display, 3);
    QCOMPARE(s.aspect_mask, std::uint16_t{0x2005});
  }

  void no_aspect_no_list() {
    std::vector<std::string> meldungen;
    dialoge::zusatz_listen d(nullptr, QString(), start(),
                             [&](const std::string& m) { meldungen.push_back(m); });
    kind<QCheckBox>(d, "aspekt_0")->setChecked(false);
    kind<QCheckBox>(d, "aspekt_2")->setChecked(false);
    // With no aspect checked, the button gives one message and rejects instead of accepting.
    kind<QPushButton>(d, "transit_liste")->click();
    QCOMPARE(d.result(), int(QDialog::Rejected));
    QCOMPARE(meldungen.size(), std::size_t{1});
    QVERIFY(d.isVisible() == false);  // never shown in the test; it stays open when shown
  }

  // Typed years beyond the range are held within -5000..3000, typed ones count on the button.
  void years_are_held_in_range() {
    dialoge::zusatz_listen d(nullptr, QString(), start());
    QSpinBox* jahr = kind<QSpinBox>(d, "jahr");
    QSpinBox* prog = kind<QSpinBox>(d, "prog_jahr");
    // The text is set in the spin box's own line edit, as typing does, without committing the
    // value.
    jahr->findChild<QLineEdit*>()->setText(QStringLiteral("9999"));
    prog->findChild<QLineEdit*>()->setText(QStringLiteral("-7000"));
    // The click reads the typed years and holds them within the range.
    kind<QPushButton>(d, "sonnenbogen")->click();
    const ListSettings s = d.settings();
    QVERIFY(s.start_year >= -5000 && s.start_year <= 3000);
    QVERIFY(s.progression_start_year >= -5000 && s.progression_start_year <= 3000);
    // A typed year inside the range is taken unchanged when the button is clicked.
    jahr->findChild<QLineEdit*>()->setText(QStringLiteral("1850"));
    kind<QPushButton>(d, "transit_liste")->click();
    QCOMPARE(d.settings().start_year, 1850);
  }
};

QTEST_MAIN(ZusatzListenTest)
#include "zusatz_listen_test.moc"
