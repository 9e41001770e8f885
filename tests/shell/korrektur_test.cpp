// "Horoskop korrigieren" in the program: the command's birth chart, the dialog driven through
// its buttons up to the corrected chart, and the parameter dialogs writing "korr_par.ini".
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidget>
#include <QtTest>
#include <filesystem>

#include "settings/korrektur_para.h"
#include "settings/settings_file.h"
#include "settings/shipped_settings.h"
#include "shell/korrektur_dlg.h"
#include "umgebung.h"

using testumgebung::Programm;
using C = shell::Command;
namespace fs = std::filesystem;

namespace {

// The first entry of the tree that is switched on and has a correction, as its item.
QTreeWidgetItem* eingeschalteter_eintrag(QTreeWidget* baum) {
  for (int e = 0; e < baum->topLevelItemCount(); ++e)
    for (int m = 0; m < baum->topLevelItem(e)->childCount(); ++m) {
      QTreeWidgetItem* mi = baum->topLevelItem(e)->child(m);
      if (!mi->text(0).startsWith(QStringLiteral("Ein"))) continue;
      for (int j = 0; j < mi->childCount(); ++j)
        if (mi->child(j)->text(0).startsWith(QStringLiteral("Ein")) &&
            mi->child(j)->text(0).contains(QStringLiteral("Std.")))
          return mi->child(j);
    }
  return nullptr;
}

}  // namespace

class KorrekturTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { testumgebung::use_test_profile(profil_); }

  void commandWithoutBirthChart() {
    Programm p;
    // A derived chart whose birth chart is neither in the workspace nor in the database.
    chart::horoskop h = *p.ws()->first();
    h.calc_typ = chart::typ::Transit;
    h.src_calctyp = chart::typ::Radix;
    h.src_ID = 987654;
    chart::horoskop& t = p.ws()->add_copy(h);
    p.ws()->set_current(&t, &t);
    bool dialog = false;
    p.fenster()->korrektur_dialog_ausfuehren = [&](shell::korrektur_dlg&) {
      dialog = true;
      return 0;
    };
    p.a.meldungen.clear();
    p.aktion(C::CorrectChart)->trigger();
    QCOMPARE(p.a.meldungen, QStringList{"Kein Radix zum Korrigieren gefunden!\n\nAbbruch."});
    QVERIFY(!dialog);
  }

  // Without "korr_par.ini" the dialog starts with the shipped parameters after the notice; an
  // event is added, computed, an entry switched off, the event removed and added again, and
  // OK makes "Anna Alt K01" the current chart with the event in the birth chart's ref_id list.
  void dialogComputesAndAdoptsTheResult() {
    Programm p;
    chart::ereignis hochzeit;
    hochzeit.daten = testumgebung::person("Hochzeit", "12.06.1985 ", 15.0);
    p.ws()->add_event(hochzeit, true);
    const std::uint32_t ereignis_id = p.ws()->events().back().VR_ID;
    QVERIFY(ereignis_id != 0);
    chart::horoskop* radix = p.ws()->first();
    const double radix_zeit = radix->daten.Zeit;
    p.a.meldungen.clear();

    QString mittel_an, mittel_aus;
    // QVERIFY leaves only this function; the outcome is checked after the dialog.
    const auto bedienen = [&](shell::korrektur_dlg& d) {
      QVERIFY(!d.ok()->isEnabled());
      QCOMPARE(d.liste()->count(), 1);
      QVERIFY(d.aus_liste());
      QVERIFY(!d.aus_liste());  // the same event only once
      QCOMPARE(d.baum()->topLevelItemCount(), 1);
      QVERIFY(d.baum()->topLevelItem(0)->text(0).startsWith(QStringLiteral("Ein - Hochzeit,  ")));
      QCOMPARE(d.baum()->topLevelItem(0)->childCount(), 9);

      d.knopf(QStringLiteral("alles"))->click();
      QVERIFY(d.ok()->isEnabled());
      mittel_an = d.abweichung()->text();
      QVERIFY(mittel_an != QStringLiteral("+00:00:00"));
      QTreeWidgetItem* eintrag = eingeschalteter_eintrag(d.baum());
      QVERIFY(eintrag != nullptr);
      const QString text = eintrag->text(0);
      d.baum()->setCurrentItem(eintrag);
      d.knopf(QStringLiteral("umschalten"))->click();
      mittel_aus = d.abweichung()->text();
      QVERIFY(mittel_aus != mittel_an);
      QCOMPARE(d.baum()->currentItem()->text(0), QStringLiteral("Aus") + text.mid(3));
      d.knopf(QStringLiteral("umschalten"))->click();
      QCOMPARE(d.abweichung()->text(), mittel_an);

      d.knopf(QStringLiteral("entfernen"))->click();
      QCOMPARE(d.baum()->topLevelItemCount(), 0);
      QCOMPARE(d.abweichung()->text(), QStringLiteral("+00:00:00"));
      QVERIFY(!d.ok()->isEnabled());

      QVERIFY(d.aus_liste());
      d.knopf(QStringLiteral("alles"))->click();
      QCOMPARE(d.abweichung()->text(), mittel_an);
      d.ok()->click();
    };
    p.fenster()->korrektur_dialog_ausfuehren = [&](shell::korrektur_dlg& d) {
      bedienen(d);
      return d.result();
    };
    p.a.fragen.clear();
    p.aktion(C::CorrectChart)->trigger();
    // The solver's hundreds of trials ask about a body without ephemeris data only once.
    QStringList gefragt;
    for (const QString& f : p.a.fragen) {
      const QString koerper = f.section(QStringLiteral("für "), 1).section(QLatin1Char(' '), 0, 0);
      QVERIFY2(!gefragt.contains(koerper), qPrintable(f));
      gefragt << koerper;
    }
    QCOMPARE(p.a.meldungen.size(), 1);
    QVERIFY(p.a.meldungen[0].startsWith(QStringLiteral("Wichtige Dateien (")));
    QVERIFY(p.a.meldungen[0].contains(QStringLiteral("korr_par.ini")));

    const chart::horoskop* neu = p.ws()->first();
    QCOMPARE(QString::fromStdString(neu->daten.Name), QStringLiteral("Anna Alt K01"));
    QVERIFY(neu->daten.Zeit != radix_zeit);
    QVERIFY(neu->VR_ID != 0);  // stored
    QCOMPARE(radix->ref_id[0], ereignis_id);
    QCOMPARE(radix->ref_id[1], 0u);

    // A second correction starts with the event of the first.
    int ereignisse = -1;
    p.ws()->set_current(radix, radix);
    p.fenster()->korrektur_dialog_ausfuehren = [&](shell::korrektur_dlg& d) {
      ereignisse = d.baum()->topLevelItemCount();
      return 0;
    };
    p.aktion(C::CorrectChart)->trigger();
    QCOMPARE(ereignisse, 1);
  }

  // OK of "Korrektur Methoden" writes the switches, the maximum and the grid of "Korrektur
  // Orben" at once; a write that fails is reported and changes nothing.
  void parameterDialogsWriteTheFile() {
    QTemporaryDir dir;
    const fs::path datei = fs::path(dir.path().toStdString()) / "korr_par.ini";
    storage::korrektur_para para = storage::shipped_correction();
    para.methode_ein[0] = 1;
    QStringList meldungen;
    const dialoge::Meldung melden = [&](const std::string& t) {
      meldungen << QString::fromStdString(t);
    };
    {
      shell::korrektur_methoden d(para, datei, melden);
      d.methode(0)->setChecked(false);
      d.stunden()->setValue(2);
      d.minuten()->setValue(30);
      d.orben_ausfuehren = [](shell::korrektur_orben& o) {
        o.ein(1, 3)->setChecked(false);
        testumgebung::tippen(o.zelle(1, 3, 0), QStringLiteral("2.30"));
        o.findChild<QPushButton*>(QStringLiteral("ok"))->click();
        return o.result();
      };
      d.findChild<QPushButton*>(QStringLiteral("orben"))->click();
      d.findChild<QPushButton*>(QStringLiteral("ok"))->click();
      QCOMPARE(d.result(), static_cast<int>(QDialog::Accepted));
    }
    QVERIFY(meldungen.isEmpty());
    storage::korrektur_para gelesen;
    QVERIFY(storage::einstellungen_laden(datei, gelesen).ok());
    QCOMPARE(gelesen, para);
    QCOMPARE(gelesen.methode_ein[0], std::uint16_t{0});
    QCOMPARE(gelesen.max_aenderung, 2.5);
    QCOMPARE(gelesen.koerper_ein[1][3], std::uint16_t{0});
    QCOMPARE(gelesen.orben[1].orb[3][0], 2.30);

    const storage::korrektur_para vorher = para;
    shell::korrektur_methoden d(para, datei.parent_path() / "fehlt" / "korr_par.ini", melden);
    d.methode(2)->setChecked(!d.methode(2)->isChecked());
    d.findChild<QPushButton*>(QStringLiteral("ok"))->click();
    QCOMPARE(meldungen.size(), 1);
    QVERIFY(meldungen[0].contains(QStringLiteral("konnte nicht geschrieben werden")));
    QVERIFY(para == vorher);
    QVERIFY(d.result() != QDialog::Accepted);
  }

 private:
  QTemporaryDir profil_;
};

QTEST_MAIN(KorrekturTest)
#include "korrektur_test.moc"
