// The display settings sheet on the offscreen platform: editing on every page with OK, Cancel
// after "Übernehmen", the messages without a selection, an unwritable file, the symbol combos.
#include "shell/dialoge/darstellung.h"

#include <QApplication>
#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "settings/settings_file.h"
#include "settings/shipped_settings.h"

using dialoge::Ini_Darst_Bild_Sheet;

// meldungen_, naechste_farbe_ and uebernommen_ are written by the service callbacks from umfeld.
// init resets them before each test function.
class DarstellungTest : public QObject {
  Q_OBJECT

  QTemporaryDir dir_;
  // Every message the sheet shows, in order, in place of a message box.
  QStringList meldungen_;
  // The colour the next chooser call returns; empty means the chooser was cancelled.
  std::optional<QColor> naechste_farbe_;
  // Counts calls of the applied callback.
  int uebernommen_ = 0;

  // Message, colour and font services are replaced by callbacks, so no modal window ever opens.
  // The colour callback writes rgb(1,2,3) into custom slot 3 on every call, cancelled or not. The
  // font callback always answers "Serifa".
  dialoge::DisplaySheetContext umfeld(const std::filesystem::path& datei) {
    dialoge::DisplaySheetContext u;
    u.file = datei;
    u.applied = [this] { ++uebernommen_; };
    u.services.message = [this](QWidget*, const QString& t) { meldungen_ << t; };
    u.services.colour = [this](QWidget*, const QColor&, std::array<std::uint32_t, 16>& eigene) {
      eigene[3] = storage::rgb(1, 2, 3);  // the chooser's custom slots come back
      return naechste_farbe_;
    };
    u.services.font = [](QWidget*, const QString&) { return std::optional<QString>("Serifa"); };
    return u;
  }

  // qFatal ends the whole run when a control name is missing, so a renamed control shows up at
  // once instead of as a null dereference.
  template <class T>
  static T* kind(QWidget& w, const char* name) {
    T* c = w.findChild<T*>(QLatin1String(name));
    if (!c) qFatal("control %s missing", name);
    return c;
  }

  static void klick(QWidget& w, const char* name) {
    QTest::mouseClick(kind<QAbstractButton>(w, name), Qt::LeftButton);
  }

  std::filesystem::path pfad(const char* name) const {
    return std::filesystem::path(dir_.path().toStdString()) / name;
  }

 private slots:
  void init() {
    meldungen_.clear();
    naechste_farbe_.reset();
    uebernommen_ = 0;
  }

  // Each colour is set in naechste_farbe_ just before the click that asks the chooser, because the
  // callback reads it at that moment.
  void ok_takes_every_page_and_writes_the_file() {
    storage::bildschirm_para bild = storage::shipped_display();
    const storage::bildschirm_para alt = bild;
    const auto datei = pfad("bild_par.ini");
    Ini_Darst_Bild_Sheet s(bild, umfeld(datei));
    s.show();

    // Signs: the fire group gets a new colour; size and a switch.
    klick(s, "gruppe_feuer");
    naechste_farbe_ = QColor(250, 10, 20);
    klick(s, "farbe_tierkreis");
    kind<QSlider>(s, "tkz_groesse")->setValue(120);
    kind<QCheckBox>(s, "dekanatskreis")->setChecked(true);
    // Planets: Pluto's third variant, the Sonne-Mond group coloured.
    s.pages()->setCurrentIndex(1);
    kind<QComboBox>(s, "variante_2")->setCurrentIndex(3);
    klick(s, "gruppe_son_mon");
    naechste_farbe_ = QColor(0, 0, 200);
    klick(s, "farbe_planeten");
    // Houses: orientation, axes colour, font.
    s.pages()->setCurrentIndex(2);
    kind<QListWidget>(s, "ausrichtung")->setCurrentRow(2);
    naechste_farbe_ = QColor(9, 8, 7);
    klick(s, "farbe_achsen");
    klick(s, "font_waehlen");
    // Aspects: tension group dotted, a width, a switch and the multiplier.
    s.pages()->setCurrentIndex(3);
    klick(s, "gruppe_spannung");
    QComboBox* stil = kind<QComboBox>(s, "stil");
    stil->setCurrentIndex(2);
    // QComboBox emits activated only for user choices, so the test emits it by hand after
    // setCurrentIndex. Whatever listens to activated then runs as it would after a real choice.
    emit stil->activated(2);
    kind<QSpinBox>(s, "breite_0")->setValue(4);
    kind<QCheckBox>(s, "schwache_schwaecher")->setChecked(true);
    kind<QSpinBox>(s, "multiplikator")->setValue(7);

    QVERIFY(bild == alt);  // nothing reaches the object before OK
    klick(s, "ok");
    QCOMPARE(s.result(), int(QDialog::Accepted));
    QCOMPARE(uebernommen_, 1);
    QVERIFY(meldungen_.isEmpty());

    storage::bildschirm_para soll = alt;
    // The fire group covers sign slots 0, 4 and 8.
    for (std::size_t k : {0u, 4u, 8u}) soll.zeichen_farben[k] = storage::rgb(250, 10, 20);
    soll.tkz_groesse = 120;
    soll.dekanatskreis = 1;
    soll.symbol_varianten[2] = 3;
    // The Sonne-Mond group covers planet slots 0 and 1; variante_2 maps to symbol_varianten[2].
    soll.planeten_farben[0] = soll.planeten_farben[1] = storage::rgb(0, 0, 200);
    soll.ausrichtung = 2;
    soll.achsen_farbe = storage::rgb(9, 8, 7);
    soll.hausziffern_font = "Serifa";
    // The tension group covers aspect slots 1, 3, 5 and 6. breite_0 maps to aspekte[0].breite.
    for (std::size_t k : {1u, 3u, 5u, 6u}) soll.aspekte[k].stil = 2;
    soll.aspekte[0].breite = 4;
    soll.schwache_schwaecher = 1;
    soll.aspekt_multiplikator = 7;
    // The custom slot set by the chooser callback is kept on OK as well.
    soll.eigene_farben[3] = storage::rgb(1, 2, 3);
    QVERIFY(bild == soll);

    storage::bildschirm_para gelesen;
    // The file read back must match the object exactly.
    QVERIFY(storage::einstellungen_laden(datei, gelesen).ok());
    QVERIFY(gelesen == soll);
  }

  // "Übernehmen" writes into bild and calls applied once. Cancel puts bild back and calls applied
  // again, so the views redraw. Neither step creates the file.
  void cancel_after_apply_restores_and_leaves_the_file() {
    storage::bildschirm_para bild = storage::shipped_display();
    const storage::bildschirm_para alt = bild;
    const auto datei = pfad("abbrechen.ini");
    Ini_Darst_Bild_Sheet s(bild, umfeld(datei));
    s.show();
    s.pages()->setCurrentIndex(3);
    // The conjunction group maps to aspekte[0]; breite_3 maps to aspekte[3].
    klick(s, "gruppe_konjunktion");
    naechste_farbe_ = QColor(1, 200, 1);
    klick(s, "farbe_aspekte");
    kind<QSpinBox>(s, "breite_3")->setValue(5);
    klick(s, "uebernehmen");
    QCOMPARE(bild.aspekte[0].farbe, storage::rgb(1, 200, 1));
    QCOMPARE(bild.aspekte[3].breite, std::int16_t{5});
    QCOMPARE(uebernommen_, 1);
    klick(s, "abbrechen");
    QCOMPARE(s.result(), int(QDialog::Rejected));
    QVERIFY(bild == alt);       // widths and styles too
    QCOMPARE(uebernommen_, 2);  // the views redraw the old settings
    QVERIFY(!std::filesystem::exists(datei));
  }

  void colour_without_selection_or_cancelled_changes_nothing() {
    storage::bildschirm_para bild = storage::shipped_display();
    // An empty path: these tests never press OK, so no file is needed.
    Ini_Darst_Bild_Sheet s(bild, umfeld({}));
    s.show();
    klick(s, "farbe_tierkreis");
    klick(s, "farbe_planeten");
    klick(s, "farbe_aspekte");
    QCOMPARE(meldungen_,
             QStringList({QStringLiteral("Wählen Sie erst ein Tierkreiszeichen \n\noder eine "
                                         "Gruppe von Tierkreiszeichen aus!"),
                          QStringLiteral("Wählen Sie erst einen Planeten \n\noder eine Gruppe "
                                         "von Planeten aus!"),
                          QStringLiteral("Wählen Sie erst einen Aspekt \n\noder eine Gruppe von "
                                         "Aspekten aus.")}));
    // A group chosen and then cleared again also counts as nothing selected.
    klick(s, "gruppe_wasser");
    // Clearing the selection makes the next colour click give a fourth message instead of opening
    // the chooser.
    klick(s, "auswahl_loeschen_tierkreis");
    klick(s, "farbe_tierkreis");
    QCOMPARE(meldungen_.size(), 4);
    // The chooser cancelled.
    klick(s, "gruppe_luft");
    naechste_farbe_.reset();
    klick(s, "farbe_tierkreis");
    // With the chooser cancelled, the working copy's sign colours still equal the untouched
    // originals.
    QVERIFY(s.working_copy().zeichen_farben == bild.zeichen_farben);
  }

  void unwritable_file_is_reported_and_settings_still_apply() {
    storage::bildschirm_para bild = storage::shipped_display();
    // None of the folders exists, so writing on OK fails.
    Ini_Darst_Bild_Sheet s(bild, umfeld(pfad("fehlt/nicht/da/bild_par.ini")));
    s.show();
    kind<QCheckBox>(s, "aspekte_zeichnen")->setChecked(false);
    klick(s, "ok");
    QVERIFY(s.write_failed());
    // The write error is reported exactly once, and the changed value still reaches bild.
    QCOMPARE(meldungen_, QStringList{QString::fromUtf8(Ini_Darst_Bild_Sheet::kWriteError)});
    QCOMPARE(bild.aspekte_zeichnen, 0u);
  }

  // Both 40 and 131 lie outside the slider's range and open as 100. The working copy takes 100,
  // while bild keeps 40 because nothing was applied.
  void sizes_outside_the_page_range_open_as_100() {
    storage::bildschirm_para bild = storage::shipped_display();
    bild.tkz_groesse = 40;
    bild.planeten_groesse = 131;
    Ini_Darst_Bild_Sheet s(bild, umfeld({}));
    QCOMPARE(kind<QSlider>(s, "tkz_groesse")->value(), 100);
    QCOMPARE(kind<QSlider>(s, "planeten_groesse")->value(), 100);
    QCOMPARE(s.working_copy().tkz_groesse, std::int16_t{100});
    QCOMPARE(bild.tkz_groesse, std::int16_t{40});
  }

  // The planets page is made current before show, so its combos have a size when grabbed. Every
  // pair of entry images must differ, and a failure names the two equal indices.
  void variant_combos_draw_distinct_glyphs() {
    storage::bildschirm_para bild = storage::shipped_display();
    Ini_Darst_Bild_Sheet s(bild, umfeld({}));
    s.pages()->setCurrentIndex(1);
    s.show();
    auto* pluto = kind<dialoge::CSymbComboBox>(s, "variante_2");
    QCOMPARE(pluto->count(), 5);
    QCOMPARE(pluto->codes(0), std::vector<std::uint8_t>{0xCE});
    QCOMPARE(pluto->codes(1), std::vector<std::uint8_t>{0xE5});
    auto* uranus = kind<dialoge::CSymbComboBox>(s, "variante_0");
    QCOMPARE(uranus->codes(1), std::vector<std::uint8_t>{0xE1});
    QVector<QImage> bilder;
    for (int i = 0; i < pluto->count(); ++i) {
      pluto->setCurrentIndex(i);
      bilder << pluto->grab().toImage();
    }
    for (int i = 0; i < bilder.size(); ++i)
      for (int j = i + 1; j < bilder.size(); ++j)
        QVERIFY2(bilder[i] != bilder[j], qPrintable(QStringLiteral("%1 = %2").arg(i).arg(j)));
  }

  // seite selects the starting page and receives the page that was current at close, even when the
  // sheet is rejected. A rejected sheet returns false and leaves bild unchanged.
  void opens_on_the_last_page_and_reports_the_page_back() {
    storage::bildschirm_para bild = storage::shipped_display();
    const storage::bildschirm_para alt = bild;
    int seite = 2;
    int gezeigt = -1;
    QTimer::singleShot(0, [&] {
      auto* s = qobject_cast<Ini_Darst_Bild_Sheet*>(QApplication::activeModalWidget());
      QVERIFY(s);
      gezeigt = s->pages()->currentIndex();
      s->pages()->setCurrentIndex(3);
      kind<QCheckBox>(*s, "aspekte_innen")->setChecked(false);
      s->reject();
    });
    QVERIFY(!dialoge::edit_display_settings(nullptr, bild, umfeld({}), &seite));
    QCOMPARE(gezeigt, 2);
    QCOMPARE(seite, 3);
    QVERIFY(bild == alt);
  }
};

QTEST_MAIN(DarstellungTest)
#include "darstellung_test.moc"
