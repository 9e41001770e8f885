// Pictures of the program for the documentation: the main window with two charts and the
// input sheet, taken from the real windows (run under a display, e.g. xvfb-run -a), and the
// interpretation view after a click on the Sonne when the installation holds the texts
// ("deutung/"), the dialogs of "Konstellation suchen" and the birth-time correction with its
// parameter dialogs; those pictures go to "pictures/" of the output folder (docs/pictures).
// Aufruf: tarvic-bilder INSTALLATIONSVERZEICHNIS AUSGABEVERZEICHNIS
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>
#include <cstdio>
#include <filesystem>

#include "shell/anwendung.h"
#include "shell/eingabe_daten.h"
#include "shell/hauptfenster.h"
#include "shell/korrektur_dlg.h"
#include "texts/module_datei.h"
#include "views/tarvic_view.h"

using C = shell::Command;

namespace {

void tippen(QWidget* feld, const QString& text) {
  if (auto* c = qobject_cast<QComboBox*>(feld)) feld = c->lineEdit();
  auto* e = qobject_cast<QLineEdit*>(feld);
  e->setFocus();
  e->selectAll();
  QTest::keyClicks(e, text);
  emit e->editingFinished();
}

struct Person {
  const char* name;
  int geschlecht;
  const char* datum;
  const char* zeit;
  const char* ort;
  const char* land;
  const char* laenge;
  const char* breite;
  const char* zone;
  bool west;
};

// Fills the sheet once it is shown; a picture of it when asked.
void ausfuellen(const Person& p, const QString& bild) {
  QTimer::singleShot(200, [p, bild] {
    auto* d = qobject_cast<shell::EingabeDaten*>(QApplication::activeModalWidget());
    if (d == nullptr) return;
    tippen(d->findChild<QComboBox*>(QStringLiteral("name")), QString::fromUtf8(p.name));
    d->findChild<QRadioButton*>(QStringLiteral("geschlecht%1").arg(p.geschlecht))->click();
    tippen(d->findChild<QLineEdit*>(QStringLiteral("datum")), QLatin1String(p.datum));
    tippen(d->findChild<QLineEdit*>(QStringLiteral("zeit")), QLatin1String(p.zeit));
    tippen(d->findChild<QComboBox*>(QStringLiteral("ort")), QString::fromUtf8(p.ort));
    tippen(d->findChild<QLineEdit*>(QStringLiteral("land")), QLatin1String(p.land));
    tippen(d->findChild<QLineEdit*>(QStringLiteral("laenge")), QLatin1String(p.laenge));
    tippen(d->findChild<QLineEdit*>(QStringLiteral("breite")), QLatin1String(p.breite));
    tippen(d->findChild<QLineEdit*>(QStringLiteral("zone")), QLatin1String(p.zone));
    d->findChild<QRadioButton*>(p.west ? QStringLiteral("west") : QStringLiteral("ost"))->click();
    d->findChild<QLineEdit*>(QStringLiteral("text1"))->setFocus();
    QTest::qWait(500);  // the zone derivation follows once typing has paused
    if (!bild.isEmpty()) d->grab().save(bild);
    d->findChild<QPushButton*>(QStringLiteral("ok"))->click();
  });
}

// A picture of the page once it is shown; then it is cancelled.
void seite_zeigen(const QString& bild) {
  QTimer::singleShot(200, [bild] {
    auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (d == nullptr) return;
    QTest::qWait(100);
    d->grab().save(bild);
    d->reject();
  });
}

// The interpretation view beside the wheel after a click on the first wheel's Sonne; only with
// the interpretation texts installed (a picture of missing texts shows nothing).
void deutung_zeigen(shell::Hauptfenster* f, const QString& aus) {
  const std::filesystem::path deutung = std::filesystem::current_path() / "deutung";
  std::error_code ec;
  for (const char* name : {"ddallgem.txt", "ddprimar.txt", "ddsonn.txt"}) {
    if (!std::filesystem::is_regular_file(texts::find_file_nocase(deutung, name), ec)) {
      std::fprintf(stderr, "Keine Deutungstexte (%s fehlt): deutung-ansicht.png nicht erstellt\n",
                   name);
      return;
    }
  }
  views::CTarvicView* rad = f->kinder().front()->view()->wheel();
  if (rad == nullptr) return;
  rad->grab();
  const QPointF sonne = rad->last_paint().places_a[0];
  QMouseEvent klick(QEvent::MouseButtonPress, sonne, rad->mapToGlobal(sonne), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(rad, &klick);
  shell::ChartWindow* k = f->aktives_kind();
  if (k == nullptr || k->kind() != shell::ViewKind::Interpretation) return;
  k->showNormal();
  k->setGeometry(QRect(600, 0, 560, 700));
  QTest::qWait(300);
  const QString ordner =
      QDir(aus).dirName() == QStringLiteral("pictures") ? aus : aus + QStringLiteral("/pictures");
  QDir().mkpath(ordner);
  f->grab().save(ordner + QStringLiteral("/deutung-ansicht.png"));
  k->close();
}

// "Konstellation suchen" for the second chart's Sonne into Widder: the dialog and the result.
void suche_zeigen(shell::Hauptfenster* f, const QString& aus) {
  const QString ordner =
      QDir(aus).dirName() == QStringLiteral("pictures") ? aus : aus + QStringLiteral("/pictures");
  QDir().mkpath(ordner);
  const auto bild = [](QWidget& w, const QString& datei) {
    w.show();
    w.adjustSize();
    QTest::qWait(200);
    w.grab().save(datei);
  };
  shell::KonstellationsSuche s = f->konstellation;
  f->konstellation.dialog_ausfuehren = [&](shell::Suchen1Dlg& d) {
    auto* zeichen = d.findChild<QComboBox*>(QStringLiteral("zeichen"));
    zeichen->setCurrentIndex(0);
    emit zeichen->activated(0);
    d.findChild<QRadioButton*>(QStringLiteral("richtung_1"))->setChecked(true);
    bild(d, ordner + QStringLiteral("/suchen-dialog.png"));
    return static_cast<int>(QDialog::Accepted);
  };
  f->konstellation.ergebnis_ausfuehren = [&](shell::such_ergebnis& e) {
    bild(e, ordner + QStringLiteral("/suchen-ergebnis.png"));
    return static_cast<int>(shell::such_ergebnis::Verwerfen);
  };
  f->aktion(C::SearchConstellation)->trigger();
  f->konstellation = s;
}

// "Horoskop korrigieren" with one event computed and its first method with entries open, and
// the two parameter dialogs; into "pictures/" of the output folder.
void korrektur_zeigen(shell::Anwendung& app, const QString& aus) {
  shell::Hauptfenster* f = app.hauptfenster();
  document::Workspace* ws = app.arbeitsbereich();
  if (ws == nullptr) return;
  chart::ereignis e;
  e.daten = ws->first()->daten;
  e.daten.Name = "Hochzeit";
  e.daten.Datum = "12.06.1985 ";
  e.daten.Zeit = 15.0;
  ws->add_event(e, false);
  const QString ordner =
      QDir(aus).dirName() == QStringLiteral("pictures") ? aus : aus + QStringLiteral("/pictures");
  QDir().mkpath(ordner);
  f->korrektur_dialog_ausfuehren = [ordner](shell::korrektur_dlg& d) {
    d.resize(1000, 560);
    d.show();
    d.aus_liste();
    d.alles_rechnen();
    QTreeWidget* baum = d.baum();
    QTreeWidgetItem* ereignis = baum->topLevelItem(0);
    for (int m = 0; ereignis != nullptr && m < ereignis->childCount(); ++m)
      if (ereignis->child(m)->childCount() > 0) {
        ereignis->child(m)->setExpanded(true);
        baum->setCurrentItem(ereignis->child(m)->child(0));
        break;
      }
    QTest::qWait(300);
    d.grab().save(ordner + QStringLiteral("/korrektur-dialog.png"));
    d.methoden_ausfuehren = [ordner](shell::korrektur_methoden& m) {
      m.show();
      QTest::qWait(300);
      m.grab().save(ordner + QStringLiteral("/korrektur-methoden.png"));
      m.orben_ausfuehren = [ordner](shell::korrektur_orben& o) {
        o.show();
        QTest::qWait(300);
        o.grab().save(ordner + QStringLiteral("/korrektur-orben.png"));
        return 0;
      };
      m.findChild<QPushButton*>(QStringLiteral("orben"))->click();
      return 0;
    };
    d.parameter();
    return 0;
  };
  f->aktion(C::CorrectChart)->trigger();
}

}  // namespace

int main(int argc, char** argv) {
  QApplication qapp(argc, argv);
  if (argc != 3) {
    std::fputs("Aufruf: tarvic-bilder INSTALLATIONSVERZEICHNIS AUSGABEVERZEICHNIS\n", stderr);
    return 2;
  }
  const QString aus = QDir(QString::fromLocal8Bit(argv[2])).absolutePath();
  QDir::setCurrent(QString::fromLocal8Bit(argv[1]));
  shell::Meldungen m;
  m.meldung = [](const QString& t) { std::fprintf(stderr, "Meldung: %s\n", qPrintable(t)); };
  m.frage = [](const QString& t) {
    std::fprintf(stderr, "Frage (nein): %s\n", qPrintable(t));
    return false;
  };
  m.neues_dokument = [] { return document::NewDocumentChoice::Input; };
  const Person erste{"Erika Muster", 0,       "14.3.1960", "10:30", "Berlin", "D",
                     "13o24",        "52n31", "1",         false};
  const Person zweite{"Max Beispiel", 1,       "2.8.1958", "18:45", "Hamburg", "D",
                      "10o00",        "53n33", "1",        false};
  for (int versuch = 0; versuch < 2; ++versuch) {
    shell::Anwendung app(m);
    ausfuellen(erste, aus + QStringLiteral("/eingabe-daten.png"));
    QElapsedTimer uhr;
    uhr.start();
    if (!app.starten({})) continue;  // the first start creates the database and ends
    std::fprintf(stderr, "Start bis zum ersten Dokument: %lld ms (mit Eingabe)\n",
                 static_cast<long long>(uhr.elapsed()));
    shell::Hauptfenster* f = app.hauptfenster();
    f->showNormal();
    f->resize(1280, 860);
    ausfuellen(zweite, {});
    f->aktion(C::NewSecondRadix)->trigger();
    f->aktion(C::ModeSide)->trigger();  // "1. und 2. &nebeneinander"
    QTest::qWait(500);
    f->grab().save(aus + QStringLiteral("/hauptfenster.png"));
    // Full screen: the chart window maximised in a full-HD main window, both title blocks whole,
    // the pointer on the left wheel's Sonne and the clock running.
    f->resize(1920, 1080);
    f->kinder().front()->showMaximized();
    f->aktion(C::Clock60)->trigger();
    QTest::qWait(500);
    if (views::CTarvicView* rad = f->kinder().front()->view()->wheel()) {
      rad->grab();
      const QPointF sonne = rad->last_paint().places_a[0];
      QMouseEvent e(QEvent::MouseMove, sonne, rad->mapToGlobal(sonne), Qt::NoButton, Qt::NoButton,
                    Qt::NoModifier);
      QApplication::sendEvent(rad, &e);
    }
    QTest::qWait(200);
    f->grab().save(aus + QStringLiteral("/vollbild-nebeneinander.png"));
    f->aktion(C::ClockOff)->trigger();
    f->kinder().front()->showNormal();
    f->resize(1280, 860);
    suche_zeigen(f, aus);
    deutung_zeigen(f, aus);
    korrektur_zeigen(app, aus);
    // The page of a Solar series for the first chart, and the page of a group composite.
    seite_zeigen(aus + QStringLiteral("/eingabe-solar-lunar.png"));
    f->aktion(C::Derived11Solar)->trigger();
    seite_zeigen(aus + QStringLiteral("/eingabe-composite.png"));
    f->aktion(C::Derived11Composite)->trigger();
    return 0;
  }
  return 1;
}
