// A long run of the real program with a fixed seed: random menu commands, every modal dialog
// answered (cancelled, or confirmed with its defaults), charts typed into the input sheets with
// valid and invalid values, window modes, new documents and closed windows. After each step the
// windows may only show charts their document still holds.
//
// TARVIC_SOAK_SCHRITTE sets the number of steps (150 by default), TARVIC_SOAK_STARTWERT the
// seed. Under the sanitizers any error ends the program with a report.
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPointer>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <filesystem>
#include <functional>
#include <map>
#include <random>
#include <set>

#include "shell/anwendung.h"
#include "shell/eingabe_daten.h"
#include "shell/eingabe_seiten.h"
#include "shell/hauptfenster.h"
#include "umgebung.h"

using testumgebung::Installation;

using C = shell::Command;

namespace {

// The offscreen platform's notes about what it cannot do would fill Qt Test's warning budget
// in a long run and hide the summary.
QtMessageHandler weiter = nullptr;
void meldungen_filtern(QtMsgType typ, const QMessageLogContext& ort, const QString& text) {
  if (typ == QtWarningMsg && text.startsWith(QStringLiteral("This plugin does not support")))
    return;
  if (weiter != nullptr) weiter(typ, ort, text);
}

int umgebung_zahl(const char* name, int vorgabe) {
  bool ok = false;
  const int n = qEnvironmentVariableIntValue(name, &ok);
  return ok && n > 0 ? n : vorgabe;
}

// Commands the run leaves out: they end the program or open a file chooser or a printer set-up
// that talks to the print system.
const std::set<int> kAusgelassen = {shell::number(C::Exit), shell::number(C::Open),
                                    shell::number(C::PrintSetup)};

// Dialogs that are only ever cancelled: printing and the choosers.
bool nur_abbrechen(QWidget* w) {
  return qobject_cast<QFileDialog*>(w) != nullptr || qobject_cast<QPrintDialog*>(w) != nullptr ||
         qobject_cast<QPrintPreviewDialog*>(w) != nullptr ||
         qobject_cast<QPageSetupDialog*>(w) != nullptr ||
         w->windowTitle() == QStringLiteral("Grafik-Druck");
}

class Lauf {
 public:
  explicit Lauf(unsigned startwert) : zufall_(startwert) {}

  int zahl(int n) { return n <= 1 ? 0 : static_cast<int>(zufall_() % static_cast<unsigned>(n)); }
  bool wurf(int prozent) { return zahl(100) < prozent; }
  template <class T>
  const T& eins(const std::vector<T>& v) {
    return v[static_cast<std::size_t>(zahl(static_cast<int>(v.size())))];
  }

  // Answers the modal dialogs until switched off; each tick schedules the next first, so a
  // dialog opened from inside an answer is answered in its own loop.
  void antworten_an() {
    ++runde_;
    QTimer::singleShot(1, [this, r = runde_] { tick(r); });
  }
  void antworten_aus() { ++runde_; }
  // Runs at every tick (the program's clock timer is kept from firing on its own).
  std::function<void()> nebenbei;

  bool protokoll = qEnvironmentVariableIsSet("TARVIC_SOAK_PROTOKOLL");
  int dialoge = 0;
  int kontext = 0;
  int eingaben = 0;
  int ungueltige_eingaben = 0;
  QStringList titel;  // of every dialog answered, for the summary

 private:
  void tick(int runde) {
    if (runde != runde_) return;
    QTimer::singleShot(1, [this, runde] { tick(runde); });
    if (nebenbei) nebenbei();
    // A popup menu: one of its commands, or closed.
    if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
      std::vector<QAction*> wahl;
      for (QAction* a : menu->actions())
        if (!a->isSeparator() && a->isEnabled() && a->menu() == nullptr) wahl.push_back(a);
      if (wahl.empty() || wurf(20)) {
        menu->close();
        return;
      }
      QAction* a = eins(wahl);
      if (protokoll) qInfo().noquote() << "  Kontextmenue" << a->text();
      ++kontext;
      menu->setActiveAction(a);
      QTest::keyClick(menu, Qt::Key_Return);
      return;
    }
    QWidget* m = QApplication::activeModalWidget();
    if (m == nullptr || !m->isVisible()) return;
    // Counted on the dialog itself: a new dialog starts afresh.
    const int n = m->property("soak_versuche").toInt() + 1;
    m->setProperty("soak_versuche", n);
    if (protokoll)
      qInfo().noquote() << "  Dialog" << m->windowTitle() << n
                        << (qobject_cast<QMessageBox*>(m) ? qobject_cast<QMessageBox*>(m)->text()
                                                          : QString());
    if (n == 1) {
      ++dialoge;
      if (!titel.contains(m->windowTitle())) titel << m->windowTitle();
    }
    antworten(m, n);
  }

  void antworten(QWidget* m, int versuch) {
    if (auto* box = qobject_cast<QMessageBox*>(m)) {
      const auto knoepfe = box->buttons();
      if (knoepfe.isEmpty()) {
        box->reject();
        return;
      }
      // Mostly the default answer, now and then any other; the question about missing
      // ephemeris data (the test installation has none) mostly goes on without them.
      QAbstractButton* b = box->defaultButton();
      if (box->text().endsWith(QStringLiteral("abbrechen?")) && box->button(QMessageBox::No))
        b = box->button(QMessageBox::No);
      if (b == nullptr || wurf(25)) b = knoepfe[zahl(static_cast<int>(knoepfe.size()))];
      b->click();
      return;
    }
    auto* d = qobject_cast<QDialog*>(m);
    if (d == nullptr) {
      m->close();
      return;
    }
    // A dialog that keeps refusing is cancelled.
    if (versuch > 4 || nur_abbrechen(d)) {
      d->reject();
      return;
    }
    if (auto* e = qobject_cast<shell::EingabeDaten*>(d)) return eingabe(e);
    if (auto* p = qobject_cast<shell::EingabePersonar*>(d)) {
      for (auto* c : p->findChildren<QCheckBox*>())
        if (wurf(20)) c->setChecked(true);
      for (auto* r : p->findChildren<QRadioButton*>())
        if (wurf(20)) r->setChecked(true);
      return wurf(85) ? p->accept() : p->reject();
    }
    if (auto* c = qobject_cast<shell::EingabeComposite*>(d)) {
      if (auto* vorhanden = c->findChild<QListWidget*>(QStringLiteral("vorhanden"))) {
        for (int i = 0; i < vorhanden->count(); ++i) vorhanden->item(i)->setSelected(wurf(60));
        if (auto* dazu = c->findChild<QPushButton*>(QStringLiteral("hinzufuegen"))) dazu->click();
      }
      ort(c);
      return wurf(85) ? c->accept() : c->reject();
    }
    if (auto* s = qobject_cast<shell::EingabeSolarLunar*>(d)) {
      ort(s);
      if (auto* datum = s->findChild<QLineEdit*>(QStringLiteral("datum")))
        datum->setText(wurf(80) ? QStringLiteral("1.6.2020") : QStringLiteral("31.13.2020"));
      return wurf(85) ? s->accept() : s->reject();
    }
    // Any other dialog: confirmed with what it shows, or cancelled.
    wurf(50) ? d->accept() : d->reject();
  }

  // A place typed into a page, now and then one that does not read.
  void ort(QWidget* d) {
    auto* laenge = d->findChild<QLineEdit*>(QStringLiteral("laenge"));
    auto* breite = d->findChild<QLineEdit*>(QStringLiteral("breite"));
    if (laenge == nullptr || breite == nullptr) return;
    laenge->setText(eins(std::vector<QString>{"12o29", "180w00", "0", "181o00"}));
    breite->setText(eins(std::vector<QString>{"41n54", "85s00", "0", "95n00"}));
  }

  void eingabe(shell::EingabeDaten* d) {
    auto feld = [d](const char* name) -> QLineEdit* {
      QWidget* w = d->findChild<QWidget*>(QLatin1String(name));
      if (auto* c = qobject_cast<QComboBox*>(w)) return c->lineEdit();
      return qobject_cast<QLineEdit*>(w);
    };
    const int art = zahl(100);
    if (art < 5) return d->reject();
    if (art < 12) {
      d->findChild<QPushButton*>(QStringLiteral("hier_und_jetzt"))->click();
    } else {
      ++eingaben;
      static const std::vector<QString> namen = {"Anna Alt",   "Bert Bauer", "Clara Chor",
                                                 "Dora Dach",  "Emil Eck",   "Test Person",
                                                 "Ereignis 1", "Uhr"};
      feld("name")->setText(eins(namen));
      feld("datum")->setText(QStringLiteral("%1.%2.%3")
                                 .arg(1 + zahl(28))
                                 .arg(1 + zahl(12))
                                 .arg(wurf(10) ? -400 + zahl(800) : 1850 + zahl(180)));
      feld("zeit")->setText(QStringLiteral("%1:%2").arg(zahl(25)).arg(zahl(60)));
      feld("zone")->setText(QString::number(zahl(14)));
      d->findChild<QRadioButton*>(wurf(50) ? QStringLiteral("ost") : QStringLiteral("west"))
          ->setChecked(true);
      feld("ort")->setText(eins(std::vector<QString>{"Berlin", "Rom", "", "Quito"}));
      feld("land")->setText(eins(std::vector<QString>{"D", "I", "", "EC"}));
      feld("laenge")->setText(
          eins(std::vector<QString>{"13o24", "12o29", "78w30", "180o00", "180w00", "0"}));
      feld("breite")->setText(
          eins(std::vector<QString>{"52n31", "41n54", "0s13", "85n00", "85s00", "66n33"}));
      // One field now and then that the sheet must refuse.
      if (wurf(30)) {
        ++ungueltige_eingaben;
        static const std::vector<std::pair<const char*, QString>> schlecht = {
            {"name", ""},   {"datum", "32.1.2000"}, {"datum", ""},       {"zeit", "25:00"},
            {"zone", "14"}, {"laenge", "181o00"},   {"breite", "95n00"}, {"breite", "85n01"},
            {"laenge", ""}, {"zeit", "12:60"}};
        const auto& [name, text] = eins(schlecht);
        feld(name)->setText(text);
      }
    }
    d->findChild<QPushButton*>(QStringLiteral("ok"))->click();
  }

  std::mt19937 zufall_;
  int runde_ = 0;
};

}  // namespace

class SoakTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() {
    testumgebung::use_test_profile(profil_);
    weiter = qInstallMessageHandler(meldungen_filtern);
  }

  void randomStepsThroughTheProgram() {
    const int schritte = umgebung_zahl("TARVIC_SOAK_SCHRITTE", 150);
    const auto startwert = static_cast<unsigned>(umgebung_zahl("TARVIC_SOAK_STARTWERT", 20261215));
    Installation inst;
    // The program's folder one level down: a backup confirmed with its defaults goes to the
    // folder above, which is still the test's own.
    QVERIFY(QDir().mkdir(QStringLiteral("tarvic")));
    QVERIFY(QDir::setCurrent(QStringLiteral("tarvic")));
    QVERIFY(QDir().mkdir(QStringLiteral("program")));
    inst.all_files();

    Lauf lauf(startwert);
    shell::Meldungen m = shell::Meldungen::standard();
    // "Speichern unter" names one of five files here instead of opening a file chooser.
    int gespeichert = 0;
    m.speichern_unter = [&gespeichert](const QString&) {
      return QDir::current().filePath(QStringLiteral("soak%1.tvc").arg(gespeichert++ % 5));
    };
    shell::Anwendung app(m);
    // The clock moves one minute a step, whatever the time of the run.
    int minute = 0;
    app.uhr_ = [&minute] {
      document::LocalTime z;
      z.year = 2026;
      z.month = 12;
      z.day = 15;
      z.hour = 9 + minute / 60 % 12;
      z.minute = minute % 60;
      return z;
    };
    QElapsedTimer zeit;
    zeit.start();
    lauf.antworten_an();
    QVERIFY(app.starten({}));
    lauf.antworten_aus();
    shell::Hauptfenster* f = app.hauptfenster();
    // An interpretation handed to a word processor starts nothing outside the test.
    int gestartet = 0;
    f->programm_starten = [&gestartet](const std::filesystem::path&, const std::string&,
                                       const std::vector<std::string>&, std::string&) {
      ++gestartet;
      return true;
    };
    QVERIFY(f != nullptr);
    auto* mdi = f->findChild<QMdiArea*>();
    auto* uhr = f->findChild<QTimer*>(QStringLiteral("uhr397"));
    QVERIFY(mdi != nullptr && uhr != nullptr);
    // The clock runs only when the run says so.
    lauf.nebenbei = [uhr] {
      if (uhr->isActive() && uhr->interval() < 10 * 3600 * 1000) uhr->start(10 * 3600 * 1000);
    };

    int befehle = 0;
    std::map<QString, int> je_befehl;
    auto ausfuehren = [&](QAction* a) {
      if (lauf.protokoll) qInfo().noquote() << "Befehl" << a->data().toInt() << a->text();
      ++befehle;
      ++je_befehl[a->text()];
      lauf.antworten_an();
      a->trigger();
      lauf.antworten_aus();
    };
    auto befehl = [&](C id) {
      QAction* a = f->aktion(id);
      if (a != nullptr && a->isEnabled()) ausfuehren(a);
    };

    for (int schritt = 0; schritt < schritte; ++schritt) {
      minute = schritt;
      const int art = lauf.zahl(100);
      if (art < 45) {
        // A command from the menus as they stand.
        std::vector<QAction*> aktionen;
        std::function<void(QMenu*)> sammeln = [&](QMenu* menu) {
          for (QAction* a : menu->actions()) {
            if (a->isSeparator() || !a->isEnabled()) continue;
            if (a->menu() != nullptr) {
              sammeln(a->menu());
              continue;
            }
            if (kAusgelassen.count(a->data().toInt()) != 0) continue;
            aktionen.push_back(a);
          }
        };
        for (QAction* a : f->menuBar()->actions())
          if (a->menu() != nullptr)
            sammeln(a->menu());
          else if (a->isEnabled() && kAusgelassen.count(a->data().toInt()) == 0)
            aktionen.push_back(a);
        if (!aktionen.empty()) ausfuehren(lauf.eins(aktionen));
      } else if (art < 60) {
        // A chart through the input sheet.
        befehl(lauf.eins(std::vector<C>{C::NewFirstRadix, C::NewSecondRadix, C::ChangeFirst,
                                        C::ChangeSecond, C::NewEvent, C::ChangeCurrentEvent}));
      } else if (art < 68) {
        // Window modes and arrangement.
        const int was = lauf.zahl(8);
        if (was < 5) {
          befehl(std::array{C::ModeFirst, C::ModeSecond, C::ModeInside, C::ModeSide,
                            C::ModeReversed}[static_cast<std::size_t>(was)]);
        } else if (was == 5) {
          befehl(lauf.wurf(50) ? C::Cascade : C::Tile);
        } else if (QMdiSubWindow* k = fenster_wahl(mdi, lauf)) {
          was == 6 ? k->showMaximized() : k->showNormal();
          mdi->setActiveSubWindow(k);
        }
      } else if (art < 72) {
        befehl(C::New);  // "&Neu"
      } else if (art < 77) {
        // A window closed; the last of its document asks about saving.
        if (QMdiSubWindow* k = fenster_wahl(mdi, lauf)) {
          ++befehle;
          lauf.antworten_an();
          k->close();
          lauf.antworten_aus();
        }
      } else if (art < 82) {
        // A chart chosen in the selection bar.
        auto* wahl = f->findChild<QComboBox*>(lauf.wurf(50) ? QStringLiteral("auswahl101")
                                                            : QStringLiteral("auswahl102"));
        if (wahl != nullptr && wahl->count() > 0) {
          const int i = lauf.zahl(wahl->count());
          wahl->setCurrentIndex(i);
          emit wahl->activated(i);
        }
      } else if (art < 85) {
        befehl(C::NewWindow);  // "&Neues Fenster"
      } else if (art < 89) {
        // A right click somewhere in a chart window.
        if (auto* k = qobject_cast<shell::ChartWindow*>(fenster_wahl(mdi, lauf))) {
          QWidget* v = k->view();
          const QPoint p(lauf.zahl(std::max(1, v->width())), lauf.zahl(std::max(1, v->height())));
          QContextMenuEvent e(QContextMenuEvent::Mouse, p, v->mapToGlobal(p));
          ++befehle;
          lauf.antworten_an();
          QApplication::sendEvent(v, &e);
          lauf.antworten_aus();
        }
      } else if (art < 97) {
        // The tool windows: the event control of a document, the shifting of a window.
        std::vector<QWidget*> werkzeuge;
        for (const auto& d : app.dokumente())
          if (d->steuer && d->steuer->isVisible()) werkzeuge.push_back(d->steuer);
        for (shell::ChartWindow* k : f->kinder())
          if (k->view()->shifter && k->view()->shifter->isVisible())
            werkzeuge.push_back(k->view()->shifter);
        if (!werkzeuge.empty()) {
          ++befehle;
          lauf.antworten_an();
          werkzeug_bedienen(lauf.eins(werkzeuge), lauf);
          lauf.antworten_aus();
        }
      } else if (uhr->isActive()) {
        // The clock's tick, here rather than from its timer.
        lauf.antworten_an();
        f->uhr_tick();
        lauf.antworten_aus();
      }
      lauf.nebenbei();
      QCoreApplication::processEvents();
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

      // The windows show only charts of their document.
      for (shell::ChartWindow* k : f->kinder()) {
        shell::ChartView* v = k->view();
        if (v->document == nullptr) continue;
        document::Workspace* ws = v->document->ws.get();
        QVERIFY2(ws->chart_count() <= 40, qPrintable(QString::number(schritt)));
        for (chart::horoskop* h : {v->first, v->second})
          QVERIFY2(h == nullptr || ws->position(h).has_value() || h == ws->event_chart(0) ||
                       h == ws->event_chart(1),
                   qPrintable(QStringLiteral("Schritt %1").arg(schritt)));
      }
      QVERIFY(QApplication::activeModalWidget() == nullptr);
    }
    const qint64 ms = zeit.elapsed();
    const auto offen = app.dokumente().size();
    lauf.antworten_an();
    app.beenden();
    lauf.antworten_aus();
    qInfo().noquote() << QStringLiteral(
                             "Soak: Startwert %1, Schritte %2, Befehle %3, Dialoge %4, "
                             "Eingaben %5 (davon %6 ungueltig), Kontextmenue-Befehle %7, "
                             "Dokumente offen %8, %9 ms, Abstuerze 0")
                             .arg(startwert)
                             .arg(schritte)
                             .arg(befehle)
                             .arg(lauf.dialoge)
                             .arg(lauf.eingaben)
                             .arg(lauf.ungueltige_eingaben)
                             .arg(lauf.kontext)
                             .arg(offen)
                             .arg(ms);
    qInfo().noquote() << "Soak:" << je_befehl.size()
                      << "verschiedene Befehle, Dialoge:" << lauf.titel.join(QStringLiteral(" | "));
    QVERIFY(befehle > schritte / 3);
    QVERIFY(lauf.dialoge > 0);
  }

 private:
  // Choices, fields and buttons of a tool window as the user works them; now and then it is
  // closed.
  static void werkzeug_bedienen(QWidget* w, Lauf& lauf) {
    QPointer<QWidget> fenster(w);
    if (lauf.wurf(10)) {
      w->close();
      return;
    }
    for (QComboBox* c : w->findChildren<QComboBox*>()) {
      if (!lauf.wurf(30) || c->count() == 0) continue;
      const int i = lauf.zahl(c->count());
      c->setCurrentIndex(i);
      emit c->activated(i);
      if (!fenster) return;
    }
    for (QAbstractSpinBox* f : w->findChildren<QAbstractSpinBox*>())
      if (auto* e = f->findChild<QLineEdit*>(); e != nullptr && lauf.wurf(30)) {
        e->setText(QString::number(lauf.zahl(40)));
        emit f->editingFinished();
        if (!fenster) return;
      }
    std::vector<QAbstractButton*> knoepfe;
    for (QAbstractButton* b : w->findChildren<QAbstractButton*>())
      if (b->isEnabled() && b->isVisible()) knoepfe.push_back(b);
    if (knoepfe.empty() || !lauf.wurf(80)) return;
    QAbstractButton* b = lauf.eins(knoepfe);
    if (lauf.protokoll) qInfo().noquote() << "Werkzeug" << w->objectName() << b->text();
    b->click();
  }

  static QMdiSubWindow* fenster_wahl(QMdiArea* mdi, Lauf& lauf) {
    const auto l = mdi->subWindowList();
    if (l.isEmpty()) return nullptr;
    return l[lauf.zahl(static_cast<int>(l.size()))];
  }
  QTemporaryDir profil_;
};

QTEST_MAIN(SoakTest)
#include "soak_test.moc"
