// "Partner Deutung": the sexes start from the charts and must both be chosen; OK writes them
// and makes the composite at the place of the fields; a composite that fails cancels.
#include "shell/partner_dialog.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include "chart/calc.h"

// Drives partner_deutung_dlg directly through a PartnerDialogUmfeld whose callbacks collect
// messages and the composite chart, so no window or calculation is needed.
class PartnerDialogTest : public QObject {
  Q_OBJECT

  static chart::horoskop person(const char* name, int sex) {
    // Only the label, name and sex are set; the dialog shows label and name together, so Bert's
    // field reads "Radix Bert".
    chart::horoskop h;
    h.Bezeichnung = "Radix";
    h.daten.Name = name;
    h.daten.Geschlecht = static_cast<std::int16_t>(sex);
    return h;
  }

 private slots:
  // Sex 0 checks "weiblich" for the first partner, while Bert's 2 leaves both of the second
  // partner's buttons unchecked, so the first accept must fail validation.
  void sexes_are_required_then_written() {
    chart::horoskop a = person("Anna", 0), b = person("Bert", 2);
    QStringList meldungen;
    chart::horoskop gerechnet;
    shell::PartnerDialogUmfeld u;
    u.meldung = [&](const std::string& m) { meldungen << QString::fromStdString(m); };
    u.standort = {"Hamburg", "D", -1, 9.59, 53.33};
    // Copies the composite it receives and reports success, so its type, name and place can be
    // checked after OK.
    u.composite_rechnen = [&](chart::horoskop& c) {
      gerechnet = c;
      return true;
    };
    shell::partner_deutung_dlg d(a, b, u);
    QVERIFY(d.findChild<QRadioButton*>(QStringLiteral("partner1_weiblich"))->isChecked());
    QVERIFY(!d.findChild<QRadioButton*>(QStringLiteral("partner2_weiblich"))->isChecked());
    QVERIFY(!d.findChild<QRadioButton*>(QStringLiteral("partner2_maennlich"))->isChecked());
    QCOMPARE(d.findChild<QLineEdit*>(QStringLiteral("partner2_name"))->text(),
             QStringLiteral("Radix Bert"));
    d.accept();
    QCOMPARE(meldungen.size(), 1);
    QCOMPARE(meldungen.front(),
             QStringLiteral("   Die Angabe der Geschlechter ist \n\nfür die Deutung zwingend "
                            "erforderlich!"));
    QCOMPARE(d.result(), 0);
    // The failed accept leaves the dialog open with result 0 and Bert's original value 2
    // untouched.
    QCOMPARE(b.daten.Geschlecht, 2);  // nothing written yet

    d.findChild<QRadioButton*>(QStringLiteral("partner2_maennlich"))->setChecked(true);
    d.findChild<QLineEdit*>(QStringLiteral("composite_name"))->setText(QStringLiteral("Wir"));
    d.accept();
    QCOMPARE(d.result(), static_cast<int>(QDialog::Accepted));
    QCOMPARE(a.daten.Geschlecht, 0);
    // Choosing "maennlich" writes 1, the value matching the radio button; Anna keeps 0.
    QCOMPARE(b.daten.Geschlecht, 1);
    QCOMPARE(gerechnet.calc_typ, chart::typ::Composite);
    QCOMPARE(gerechnet.daten.Name, std::string("Wir"));
    // The composite takes its place from u.standort, because no place search ran.
    QCOMPARE(gerechnet.daten.geo.Ort, std::string("Hamburg"));
    QCOMPARE(gerechnet.daten.geo.Laenge, 9.59);
  }

  void place_search_and_failed_composite() {
    chart::horoskop a = person("Anna", 0), b = person("Bert", 1);
    shell::PartnerDialogUmfeld u;
    u.standort = {"Hamburg", "D", -1, 9.59, 53.33};
    // The place search overwrites the geo data and returns true; the dialog then shows "München"
    // in the "ort" box.
    u.orts_suche = [](chart::geo_daten& g) {
      g = {"München", "D", -1, 11.35, 48.08};
      return true;
    };
    u.land_liste = [] { return std::optional<std::string>("A"); };
    // A composite that fails makes accept end with Rejected rather than Accepted.
    u.composite_rechnen = [](chart::horoskop&) { return false; };
    shell::partner_deutung_dlg d(a, b, u);
    d.findChild<QPushButton*>(QStringLiteral("tr_orte"))->click();
    QCOMPARE(d.findChild<QComboBox*>(QStringLiteral("ort"))->currentText(),
             QStringLiteral("München"));
    d.findChild<QPushButton*>(QStringLiteral("ll"))->click();
    QCOMPARE(d.findChild<QLineEdit*>(QStringLiteral("land"))->text(), QStringLiteral("A"));
    d.accept();
    QCOMPARE(d.result(), static_cast<int>(QDialog::Rejected));
  }
};

QTEST_MAIN(PartnerDialogTest)
#include "partner_dialog_test.moc"
