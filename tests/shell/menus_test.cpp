// The menus, the tool bar and the popup menus as the user sees them in each state of the
// program: texts, order, shortcuts, icons, enabled and check marks. The listing is compared
// with tests/shell/data/menus.txt; a changed listing is written beside the test program.
#include <QAction>
#include <QActionGroup>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QtTest>
#include <set>

#include "shell/hauptfenster.h"
#include "umgebung.h"

using testumgebung::Aufzeichnung;
using testumgebung::Installation;
using testumgebung::person_eingeben;
using testumgebung::Programm;

using C = shell::Command;

namespace {

QString action_line(const QAction* a) {
  if (a->isSeparator()) return QStringLiteral("----");
  QString line = a->text();
  if (!a->shortcut().isEmpty())
    line += QStringLiteral(" <") + a->shortcut().toString(QKeySequence::PortableText) + u'>';
  if (!a->icon().isNull()) line += QStringLiteral(" {icon}");
  if (a->isCheckable()) line += a->isChecked() ? QStringLiteral(" [x]") : QStringLiteral(" [ ]");
  if (!a->isEnabled()) line += QStringLiteral(" (off)");
  if (!a->objectName().isEmpty()) line += QStringLiteral(" #") + a->objectName();
  return line;
}

void list_actions(const QList<QAction*>& actions, int depth, QStringList& out) {
  const QString indent(2 * depth, u' ');
  for (const QAction* a : actions) {
    out << indent + action_line(a);
    if (a->menu() != nullptr) list_actions(a->menu()->actions(), depth + 1, out);
  }
}

// The menu bar, the tool bar and the four popup menus under a heading.
QStringList listing(shell::Hauptfenster* f, const QString& state) {
  QStringList out{QStringLiteral("== ") + state};
  list_actions(f->menuBar()->actions(), 0, out);
  out << QStringLiteral("-- tool bar");
  list_actions(f->findChild<QToolBar*>(QStringLiteral("symbolleiste"))->actions(), 1, out);
  for (shell::Popup menu : {shell::Popup::Chart, shell::Popup::SidePanel, shell::Popup::Drawing,
                            shell::Popup::ViewSwitch}) {
    out << QStringLiteral("-- popup %1").arg(static_cast<int>(menu));
    QMenu* m = f->kontextmenu_bauen(menu);
    list_actions(m->actions(), 1, out);
    delete m;
  }
  return out;
}

}  // namespace

class MenusTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { testumgebung::use_test_profile(profil_); }

  void menusInEveryStateAreAsListed() {
    QStringList out;
    {
      // Started without a document.
      Installation inst;
      inst.all_files();
      Aufzeichnung a;
      shell::Anwendung app(a.umfeld());
      QVERIFY(app.starten({}));
      out << listing(app.hauptfenster(), QStringLiteral("no document"));
    }
    Programm p;
    out << listing(p.fenster(), QStringLiteral("one chart"));
    person_eingeben(QStringLiteral("Bert Bauer"), QStringLiteral("1.1.1970"),
                    QStringLiteral("12:00"));
    p.aktion(C::NewSecondRadix)->trigger();
    p.aktion(C::ModeInside)->trigger();      // inside each other
    p.aktion(C::MinorAspects)->trigger();    // minor aspects only
    p.aktion(C::PanelAspects)->trigger();    // the aspect grid beside the wheel
    p.aktion(C::PlacidusHouses)->trigger();  // Placidus
    p.aktion(C::Clock15)->trigger();         // the clock every 15 seconds
    out << listing(p.fenster(), QStringLiteral("two charts inside each other, clock on"));
    p.aktion(C::ClockOff)->trigger();
    p.aktion(C::HereAndNow)->trigger();  // "&Hier und Jetzt" opens the event control
    out << listing(p.fenster(), QStringLiteral("event control open"));
    p.aktion(C::HalfSums)->trigger();  // the data view
    out << listing(p.fenster(), QStringLiteral("data view"));
    // "Listen-Übersichten" answered with a solar-arc list (it needs no ephemeris files).
    p.fenster()->listen_dialog_ausfuehren = [](dialoge::zusatz_listen& d) {
      d.choose(analysis::list_kind::Sonnenbogen);
      return d.result();
    };
    p.aktion(C::ListOverview)->trigger();
    out << listing(p.fenster(), QStringLiteral("lists view"));
    p.fenster()->ansicht_oeffnen(shell::ViewKind::Interpretation);
    out << listing(p.fenster(), QStringLiteral("interpretation view"));
    p.aktion(C::Wheel)->trigger();
    p.aktion(C::ModeReversed)->trigger();  // reversed
    p.aktion(C::SelectionBar)->trigger();  // selection bar off
    out << listing(p.fenster(), QStringLiteral("wheel reversed, selection bar off"));

    const QString actual = out.join(u'\n') + u'\n';
    QFile expected(QStringLiteral(TARVIC_SHELL_TEST_DATA "/menus.txt"));
    QVERIFY(expected.open(QIODevice::ReadOnly));
    const QString wanted = QString::fromUtf8(expected.readAll());
    if (actual != wanted) {
      QFile written(QCoreApplication::applicationDirPath() + QStringLiteral("/menus.txt"));
      if (written.open(QIODevice::WriteOnly)) written.write(actual.toUtf8());
      QStringList a = actual.split(u'\n'), w = wanted.split(u'\n');
      for (qsizetype i = 0; i < std::min(a.size(), w.size()); ++i)
        QVERIFY2(
            a[i] == w[i],
            qPrintable(QStringLiteral("line %1: '%2', listed '%3'").arg(i + 1).arg(a[i], w[i])));
      QCOMPARE(a.size(), w.size());
    }
  }

  // Every command has one row, and its action carries the row's identifier and label.
  void oneRowAndOneActionPerCommand() {
    Installation inst;
    inst.all_files();
    Aufzeichnung a;
    shell::Anwendung app(a.umfeld());
    QVERIFY(app.starten({}));
    std::set<int> seen;
    for (const shell::CommandRow& row : shell::command_table()) {
      QVERIFY2(seen.insert(shell::number(row.id)).second, row.text);
      QCOMPARE(&shell::command_row(row.id), &row);
      const QAction* action = app.hauptfenster()->aktion(row.id);
      QVERIFY(action != nullptr);
      QCOMPARE(action->data().toInt(), shell::number(row.id));
      QCOMPARE(action->text(), QString::fromUtf8(row.text));
      // Commands without a handler are not part of the program yet: always off.
      if (row.handler == nullptr) QVERIFY(!action->isEnabled());
    }
    QCOMPARE(seen.size(), std::size_t{103});  // as many as the menus list
  }

  // "S&chließen" closes the active window; the document's last window asks to save first, and
  // "Abbrechen" keeps it open.
  void closeTakesTheActiveWindowThenTheDocument() {
    Programm p;
    p.aktion(C::NewWindow)->trigger();
    QCOMPARE(p.fenster()->kinder().size(), 2);
    QVERIFY(p.aktion(C::Close)->isEnabled());
    p.aktion(C::Close)->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(p.fenster()->kinder().size(), 1);
    QVERIFY(p.a.speichern_fragen.isEmpty());  // another window still shows the document

    p.a.speichern_antwort = shell::Speichern::Abbrechen;
    p.aktion(C::Close)->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(p.a.speichern_fragen, QStringList{QStringLiteral("Anna Alt")});
    QCOMPARE(p.fenster()->kinder().size(), 1);
    QVERIFY(p.app->dokument_offen());

    p.a.speichern_antwort = shell::Speichern::Nein;
    p.aktion(C::Close)->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(p.a.speichern_fragen.size(), 2);
    QVERIFY(p.fenster()->kinder().isEmpty());
    QVERIFY(!p.app->dokument_offen());
    QVERIFY(!p.aktion(C::Close)->isEnabled());
  }

  // "&Fenster" lists the open chart windows after its commands, the active one checked;
  // choosing an entry activates its window.
  void windowMenuListsAndActivatesTheWindows() {
    Programm p;
    p.aktion(C::NewWindow)->trigger();
    QMenu* menu = nullptr;
    for (QAction* a : p.fenster()->menuBar()->actions())
      if (a->text() == QStringLiteral("&Fenster")) menu = a->menu();
    QVERIFY(menu != nullptr);
    const auto entries = [&] {
      emit menu->aboutToShow();
      QList<QAction*> l;
      for (QAction* a : menu->actions())
        if (a->isCheckable()) l << a;
      return l;
    };
    const QList<shell::ChartWindow*> kinder = p.fenster()->kinder();
    QCOMPARE(kinder.size(), 2);
    QList<QAction*> l = entries();
    QCOMPARE(l.size(), 2);
    for (int i = 0; i < 2; ++i) {
      QCOMPARE(l[i]->text(), QStringLiteral("&%1 ").arg(i + 1) + kinder[i]->windowTitle());
      QCOMPARE(l[i]->isChecked(), kinder[i] == p.fenster()->aktives_kind());
    }
    const int other = l[0]->isChecked() ? 1 : 0;
    l[other]->trigger();
    QCOMPARE(p.fenster()->aktives_kind(), kinder[other]);
    l = entries();
    QVERIFY(l[other]->isChecked());
    QVERIFY(!l[1 - other]->isChecked());
  }

  // The chart modes of "&Ansicht" are one exclusive group: choosing one clears the others.
  void chartModesAreOneExclusiveGroup() {
    Programm p;
    person_eingeben(QStringLiteral("Bert Bauer"), QStringLiteral("1.1.1970"),
                    QStringLiteral("12:00"));
    p.aktion(C::NewSecondRadix)->trigger();
    const C modes[] = {C::ModeFirst, C::ModeSecond, C::ModeInside, C::ModeSide, C::ModeReversed};
    QActionGroup* group = p.aktion(C::ModeFirst)->actionGroup();
    QVERIFY(group != nullptr);
    QVERIFY(group->isExclusive());
    for (C m : modes) QCOMPARE(p.aktion(m)->actionGroup(), group);
    for (C chosen : modes) {
      p.aktion(chosen)->trigger();
      for (C m : modes) QCOMPARE(p.aktion(m)->isChecked(), m == chosen);
      // Choosing the checked mode again keeps it.
      p.aktion(chosen)->trigger();
      QVERIFY(p.aktion(chosen)->isChecked());
    }
  }

 private:
  QTemporaryDir profil_;
};

QTEST_MAIN(MenusTest)
#include "menus_test.moc"
