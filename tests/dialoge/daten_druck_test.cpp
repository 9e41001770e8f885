// Printing the data tables headless: the profile values of section "Drucken", the dialog
// "Daten Druck" with its page count, and "Drucken" and "Schließen" into a PDF printer.
#include "shell/dialoge/daten_druck.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

#include "analysis/orbs.h"
#include "chart/example_chart.h"
#include "settings/shipped_settings.h"

// b_ is the example chart turned by 40.0. initTestCase marks it as a transit, so a two-chart input
// reads the "RadixTransit" key.
class DatenDruckTest : public QObject {
  Q_OBJECT

  QTemporaryDir dir_;
  chart::horoskop a_ = chart::example_chart();
  chart::horoskop b_ = chart::example_chart_turned(40.0);
  storage::bildschirm_para bp_ = storage::shipped_display();
  analysis::orb_tables_t orbs_ = storage::shipped_orb_tables();
  analysis::AnalysisParams params_;
  std::vector<int> selected_ = chart::selected_bodies(chart::BodySwitches{});

  // With two false, B is A itself. This counts as a single chart: the key is "Radix" and the
  // second-chart sections are disabled.
  views::TableInput input(bool two) {
    views::TableInput in;
    in.A = &a_;
    in.B = two ? &b_ : &a_;
    in.selected = selected_;
    in.params = &params_;
    in.orbs = &orbs_;
    return in;
  }
  QString datei(const char* name) const { return dir_.filePath(QLatin1String(name)); }

 private slots:
  // Runs once before every test function.
  void initTestCase() { b_.calc_typ = chart::typ::Transit; }

  // "abc" and "-1" fall back to 1.0, "2.5" is kept, and the missing bottom margin is 1.0. An
  // AnzZeilen of 200 comes back as 80, and the mask 33 is read under "RadixTransit".
  void profile_values_with_their_defaults_and_bad_margins() {
    QSettings profil(datei("lesen.ini"), QSettings::IniFormat);
    profil.setValue("Drucken/Rand-Oben", "abc");
    profil.setValue("Drucken/Rand-Links", "2.5");
    profil.setValue("Drucken/Rand-Rechts", "-1");
    profil.setValue("Drucken/AnzZeilen", 200);
    profil.setValue("Drucken/RadixTransit", 33);
    views::DatenDruckEinstellungen e;
    views::daten_profil_lesen(profil, views::abschnitte_schluessel(a_, &b_), e);
    QCOMPARE(e.rand_oben, 1.0);
    QCOMPARE(e.rand_links, 2.5);
    QCOMPARE(e.rand_rechts, 1.0);
    QCOMPARE(e.rand_unten, 1.0);
    QCOMPARE(e.zeilen, 80);
    QCOMPARE(e.schrift, QStringLiteral("Arial"));
    QCOMPARE(e.abschnitte, 33u);
    QCOMPARE(views::abschnitte_schluessel(a_, &a_), QStringLiteral("Radix"));
  }

  // Starting from mask 1, sections 1, 3, 5, 6 and 7 are ticked. This needs 3 pages at 50 lines and
  // 2 pages at 80 lines.
  void dialog_counts_pages_and_disables_the_second_charts_sections() {
    views::DatenDruckEinstellungen e;
    e.abschnitte = 1;
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    const views::TableInput in = input(false);
    dialoge::DataPrintDialog dlg(e, printer, in);
    QCOMPARE(dlg.windowTitle(), QStringLiteral("Daten Druck"));
    auto* seiten = dlg.findChild<QLabel*>("seiten");
    QCOMPARE(seiten->text(), QStringLiteral("Ausdruck auf 1 Seite(n)"));
    QVERIFY(!dlg.findChild<QCheckBox*>("abschnitt2")->isEnabled());  // "Elemente 2"
    QVERIFY(!dlg.findChild<QCheckBox*>("abschnitt4")->isEnabled());  // "Spannungsherrscher 2"
    for (int s : {1, 3, 5, 6, 7})
      dlg.findChild<QCheckBox*>(QStringLiteral("abschnitt%1").arg(s))->setChecked(true);
    dlg.findChild<QSpinBox*>("zeilen")->setValue(50);
    QCOMPARE(seiten->text(), QStringLiteral("Ausdruck auf 3 Seite(n)"));
    dlg.findChild<QSpinBox*>("zeilen")->setValue(80);
    QCOMPARE(seiten->text(), QStringLiteral("Ausdruck auf 2 Seite(n)"));
    // Bits 0, 1, 3, 5, 6 and 7 give 0xEB (1+2+8+32+64+128 = 235).
    QCOMPARE(dlg.current().abschnitte, 0xEBu);
    const views::TableInput zwei = input(true);
    dialoge::DataPrintDialog dlg2(e, printer, zwei);
    QVERIFY(dlg2.findChild<QCheckBox*>("abschnitt2")->isEnabled());
  }

  // run_dialog replaces exec: it ticks sections 0, 1, 5, 6 and 7 and returns the result set by
  // "drucken". Bits 0, 1, 5, 6 and 7 give 0xE3. The empty profile shows the defaults being stored:
  // the margin as "1.000000" and 60 lines. The PDF header check and the size bound show that pages
  // were really printed.
  void drucken_stores_the_profile_and_prints_the_pages() {
    QSettings profil(datei("drucken.ini"), QSettings::IniFormat);
    dialoge::DataPrinter d(profil);
    const QString pdf = datei("daten.pdf");
    d.printer().setOutputFormat(QPrinter::PdfFormat);
    d.printer().setOutputFileName(pdf);
    d.run_dialog = [&](QDialog& dlg) {
      for (int s : {0, 1, 5, 6, 7})
        dlg.findChild<QCheckBox*>(QStringLiteral("abschnitt%1").arg(s))->setChecked(true);
      QTest::mouseClick(dlg.findChild<QPushButton*>("drucken"), Qt::LeftButton);
      return dlg.result();
    };
    QVERIFY(d.print(nullptr, input(true), bp_));
    QCOMPARE(profil.value("Drucken/RadixTransit").toUInt(), 0xE3u);
    QCOMPARE(profil.value("Drucken/Rand-Oben").toString(), QStringLiteral("1.000000"));
    QCOMPARE(profil.value("Drucken/AnzZeilen").toInt(), 60);
    QFile f(pdf);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QVERIFY(f.read(5) == "%PDF-");
    QVERIFY(f.size() > 5000);
  }

  // With "schliessen", print returns false, the stored mask 1 stays despite the tick, and no PDF
  // is created.
  void schliessen_prints_nothing_and_keeps_the_profile() {
    QSettings profil(datei("schliessen.ini"), QSettings::IniFormat);
    profil.setValue("Drucken/Radix", 1);
    dialoge::DataPrinter d(profil);
    const QString pdf = datei("nie.pdf");
    d.printer().setOutputFormat(QPrinter::PdfFormat);
    d.printer().setOutputFileName(pdf);
    d.run_dialog = [](QDialog& dlg) {
      dlg.findChild<QCheckBox*>("abschnitt5")->setChecked(true);
      QTest::mouseClick(dlg.findChild<QPushButton*>("schliessen"), Qt::LeftButton);
      return dlg.result();
    };
    QVERIFY(!d.print(nullptr, input(false), bp_));
    QCOMPARE(profil.value("Drucken/Radix").toInt(), 1);
    QVERIFY(!QFile::exists(pdf));
  }

  // Without a stored mask, the "Daten Druck" dialog comes first and its mask (bit 0 only, so 1) is
  // stored; with 33 stored, the preview opens at once. run_dialog tells the dialogs apart by the
  // "abschnitt0" box and rejects the preview window so the call returns.
  void seitenansicht_asks_first_only_without_a_stored_mask() {
    for (bool gespeichert : {false, true}) {
      QSettings profil(datei(gespeichert ? "ansicht1.ini" : "ansicht0.ini"), QSettings::IniFormat);
      if (gespeichert) profil.setValue("Drucken/Radix", 33);
      dialoge::DataPrinter d(profil);
      d.printer().setOutputFormat(QPrinter::PdfFormat);
      QStringList titel;
      d.run_dialog = [&](QDialog& dlg) {
        titel << dlg.windowTitle();
        if (auto* box = dlg.findChild<QCheckBox*>("abschnitt0")) {
          box->setChecked(true);
          QTest::mouseClick(dlg.findChild<QPushButton*>("drucken"), Qt::LeftButton);
          return dlg.result();
        }
        return int(QDialog::Rejected);
      };
      d.preview(nullptr, input(false), bp_);
      const QStringList erwartet =
          gespeichert ? QStringList{"Seitenansicht"} : QStringList{"Daten Druck", "Seitenansicht"};
      QCOMPARE(titel, erwartet);
      QCOMPARE(profil.value("Drucken/Radix").toUInt(), gespeichert ? 33u : 1u);
    }
  }
};

QTEST_MAIN(DatenDruckTest)
#include "daten_druck_test.moc"
