/*
 * Builds and runs the main window: an MDI area of chart windows, a toolbar, a selection bar with
 * two chart combo boxes and a hover field, a status-bar clock, and a menu bar rebuilt for each
 * kind of active view. The actions are made once from command_table and reused in every menu,
 * toolbar and context menu, so zustand_auffrischen enables and checks them in one place from a
 * CommandState snapshot. Activating a chart window makes its document current and pushes the
 * window's chart pair into that document's workspace. Per-document tool windows are closed before
 * the document itself.
 */
#include "shell/hauptfenster.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QLabel>
#include <QMdiArea>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPainter>
#include <QPointer>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QSettings>
#include <QStandardPaths>
#include <QStatusBar>
#include <QStyle>
#include <QTime>
#include <QTimer>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>
#include <cstdio>

#include "base/stored_path.h"
#include "base/version.h"
#include "chart/calc.h"
#include "settings/settings_file.h"
#include "settings/start_dateien.h"
#include "shell/anwendung.h"
#include "shell/dialoge/aaf_dialoge.h"
#include "shell/dialoge/allgemeine_einstellungen.h"
#include "shell/dialoge/asp_orb_dlg.h"
#include "shell/dialoge/darstellung.h"
#include "shell/dialoge/datbank_sichern.h"
#include "shell/dialoge/db3_import.h"
#include "shell/eingabe_daten.h"
#include "shell/listen.h"
#include "storage/aaf.h"
#include "storage/aaf_liste.h"
#include "views/geometry/layout.h"
#include "views/qt_text.h"
#include "views/tarvic_view.h"

namespace shell {

using views::to_qstring;
using views::to_std_string;
namespace {

// Combo text is the chart's designation directly followed by its name, with no separator.
QString eintrag_text(const chart::horoskop& h) {
  return to_qstring(h.Bezeichnung) + to_qstring(h.daten.Name);
}

using C = Command;

// The menu layouts; Separator is a line.
constexpr C kSep = C::Separator;
// Fixed command sequences shared by the toolbar, the menus and the context menus.
constexpr C kToolBar[] = {
    C::New,  C::Open,  C::Save,      C::Print,        kSep, C::NewFirstRadix, C::NewSecondRadix,
    C::Undo, C::Wheel, C::ChartData, C::ListOverview, kSep, C::About};
constexpr C kViews[] = {C::ToolBar, C::SelectionBar, C::StatusBar,       kSep,
                        C::Wheel,   C::ChartData,    C::PlanetPositions, C::Elements,
                        C::Aspects, C::HalfSums,     C::HalfSumTree,     C::ListOverview};
constexpr C kAspectFilter[] = {C::AllAspects,   C::NoAspects,      C::MainAspects,
                               C::MinorAspects, C::TensionAspects, C::HarmonicAspects,
                               C::QAspects};
constexpr C kPanels[] = {C::PanelPositions,    C::PanelElementCount, C::PanelElementList,
                         C::PanelAspects,      C::PanelHalfSumTree,  C::PanelElementCount2,
                         C::PanelElementList2, C::PanelHalfSumTree2};
constexpr C kModes[] = {C::ModeFirst, C::ModeSecond, C::ModeInside, C::ModeSide, C::ModeReversed};
constexpr C kClocks[] = {C::Clock5, C::Clock15, C::Clock60};
// Indexed as [group][derivation]; the rows match the three submenu titles in menu_fuer, in the
// same order.
constexpr C kDerived[3][5] = {{C::Derived11Personar, C::Derived11Solar, C::Derived11Lunar,
                               C::Derived11Composite, C::Derived11Combine},
                              {C::Derived12Personar, C::Derived12Solar, C::Derived12Lunar,
                               C::Derived12Composite, C::Derived12Combine},
                              {C::Derived22Personar, C::Derived22Solar, C::Derived22Lunar,
                               C::Derived22Composite, C::Derived22Combine}};

}  // namespace

// ----- main window

Hauptfenster::Hauptfenster(Anwendung& app)
    : app_(app), drucker_(app.profil()), daten_drucker_(app.profil()) {
  setObjectName(QStringLiteral("hauptfenster"));
  setAcceptDrops(true);
  mdi_ = new QMdiArea;
  mdi_->setBackground(palette().brush(QPalette::Dark));
  setCentralWidget(mdi_);
  connect(mdi_, &QMdiArea::subWindowActivated, this,
          [this](QMdiSubWindow* w) { kind_aktiviert(w); });

  symbolleiste_ = addToolBar(QStringLiteral("Symbolleiste"));
  symbolleiste_->setObjectName(QStringLiteral("symbolleiste"));
  // The break puts the selection bar on its own toolbar row below the main toolbar.
  addToolBarBreak();
  auswahlleiste_ = addToolBar(QStringLiteral("Auswahlleiste"));
  auswahlleiste_->setObjectName(QStringLiteral("auswahlleiste"));
  symbolzeile_ = new views::HoverField;
  for (int i = 0; i < 2; ++i) {
    auswahl_[i] = new QComboBox;
    // The object names are built from 101 plus the index, so index 0 gives "auswahl101" and index
    // 1 gives "auswahl102".
    auswahl_[i]->setObjectName(QStringLiteral("auswahl%1").arg(101 + i));
    auswahl_[i]->setFixedWidth(200);
    auswahl_[i]->setToolTip(i == 0 ? QStringLiteral("1. Horoskop") : QStringLiteral("2. Horoskop"));
    // activated fires only on a user choice, not on the clear() and setCurrentIndex calls in
    // auswahl_fuellen, so refilling the boxes does not call auswahl again.
    connect(auswahl_[i], qOverload<int>(&QComboBox::activated), this,
            [this, i](int index) { auswahl(i, index); });
  }
  // This placeholder text stays until the first timeout, one second later.
  uhr_ = new QLabel(QStringLiteral("12:00:00"));
  uhr_->setObjectName(QStringLiteral("uhr"));
  statusBar()->addPermanentWidget(uhr_);
  statusBar()->showMessage(QStringLiteral("Bereit"));
  uhr_timer_ = new QTimer(this);
  connect(uhr_timer_, &QTimer::timeout, this, [this] {
    const QTime t = QTime::currentTime();
    // Each field is padded to two digits, so 9:05:03 shows as "09:05:03".
    uhr_->setText(QString::asprintf("%02d:%02d:%02d", t.hour(), t.minute(), t.second()));
  });
  uhr_timer_->start(1000);
  // This timer is created stopped; uhr_starten starts it and uhr_aus stops it.
  uhr_397_ = new QTimer(this);
  uhr_397_->setObjectName(QStringLiteral("uhr397"));
  connect(uhr_397_, &QTimer::timeout, this, [this] { uhr_tick(); });
  // Menus are built after the widgets exist, because menus_bauen places symbolzeile_ and both
  // combo boxes on the selection bar.
  menus_bauen();
  titel_auffrischen();
}

Hauptfenster::~Hauptfenster() {
  // Chart windows still open (a save question answered "Abbrechen" at the end) are taken down
  // with the base class, and the area activates the rest as each goes: this window is no
  // longer there to follow.
  disconnect(mdi_, nullptr, this, nullptr);
  // Both the window's own signals and its view's signals are disconnected.
  for (ChartWindow* k : kinder()) {
    disconnect(k, nullptr, this, nullptr);
    disconnect(k->view(), nullptr, this, nullptr);
  }
}

void Hauptfenster::aktionen_bauen() {
  for (const CommandRow& row : command_table()) {
    auto* a = new QAction(QString::fromUtf8(row.text), this);
    // The object name is "id" plus the command number, so command 57 would get "id57"; the data
    // holds the same number.
    a->setObjectName(QStringLiteral("id%1").arg(number(row.id)));
    a->setData(number(row.id));
    if (row.handler != nullptr) {
      // The handler receives this window and the id, so one handler can serve several commands.
      connect(a, &QAction::triggered, this,
              [this, handler = row.handler, id = row.id] { handler(*this, id); });
    } else {
      a->setEnabled(false);  // its dialog or view is not part of the program yet
    }
    // Toggle commands start checked, while Rule commands get their state from zustand_auffrischen.
    a->setCheckable(row.check != Check::None);
    if (row.check == Check::Toggle) a->setChecked(true);
    if (row.shortcut != QKeySequence::UnknownKey) a->setShortcut(row.shortcut);
    if (row.icon) a->setIcon(style()->standardIcon(*row.icon));
    // Actions are keyed by command id, and aktion returns nullptr for an id that has no row.
    aktionen_[row.id] = a;
  }
  // One chart mode at a time.
  auto* modi = new QActionGroup(this);
  // A QActionGroup is exclusive by default, so checking one mode unchecks the others.
  for (Command id : kModes) modi->addAction(aktion(id));
}

QAction* Hauptfenster::aktion(Command id) const {
  const auto it = aktionen_.find(id);
  return it == aktionen_.end() ? nullptr : it->second;
}

void Hauptfenster::hinzufuegen(QWidget* ziel, std::span<const Command> ids) {
  for (Command id : ids) {
    // Separators are added only to menus and toolbars; any other target widget skips them.
    if (id == Command::Separator) {
      if (auto* m = qobject_cast<QMenu*>(ziel))
        m->addSeparator();
      else if (auto* t = qobject_cast<QToolBar*>(ziel))
        t->addSeparator();
    } else {
      ziel->addAction(aktion(id));
    }
  }
}

void Hauptfenster::menus_bauen() {
  // The actions come first, because hinzufuegen looks each one up by id.
  aktionen_bauen();
  hinzufuegen(symbolleiste_, kToolBar);
  symbolleiste_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  auswahlleiste_->addWidget(symbolzeile_);
  auswahlleiste_->addWidget(auswahl_[0]);
  auswahlleiste_->addSeparator();
  auswahlleiste_->addWidget(auswahl_[1]);
  menu_128();
}

// Menu 128: no document open.
void Hauptfenster::menu_128() {
  // fenster_menu_ is reset so that fenster_liste_auffrischen does nothing while this menu set has
  // no window menu.
  menuBar()->clear();
  fenster_menu_ = nullptr;
  QMenu* datei = menuBar()->addMenu(QStringLiteral("&Datei"));
  hinzufuegen(datei, {C::New, C::Open, kSep, C::PrintSetup, kSep});
  zuletzt_menu_ = datei->addMenu(QStringLiteral("Zuletzt geöffnete Dateien"));
  hinzufuegen(datei, {kSep, C::Exit});
  hinzufuegen(menuBar()->addMenu(QStringLiteral("&Ansicht")), {C::ToolBar, C::StatusBar});
  hinzufuegen(menuBar()->addMenu(QStringLiteral("&?")), {C::About});
  // The flag tells kind_aktiviert and the window-destroyed handler which menu set is showing.
  ohne_dokument_menu_ = true;
  zuletzt_auffrischen();
}

// Menus 129 (wheel), 130 (data), 131 (lists) and 132 (interpretation).
void Hauptfenster::menu_fuer(ViewKind art) {
  menuBar()->clear();
  // Stored so that kind_aktiviert rebuilds the menus only when the kind of active view changes.
  menu_art_ = art;
  QMenu* datei = menuBar()->addMenu(QStringLiteral("&Datei"));
  hinzufuegen(datei, {C::New, C::Open, C::Close, C::Save, C::SaveAs, kSep, C::Backup,
                      C::ImportVersion3, C::AafImport, C::AafExport, kSep});
  // Only the wheel and data views get the print and preview items.
  if (art == ViewKind::Wheel || art == ViewKind::Data)
    hinzufuegen(datei, {C::Print, C::PrintPreview});
  hinzufuegen(datei, {C::PrintSetup, kSep});
  zuletzt_menu_ = datei->addMenu(QStringLiteral("Zuletzt geöffnete Dateien"));
  hinzufuegen(datei, {kSep, C::Exit});
  // Lists and interpretation views get a shorter menu set and return before the editing, event and
  // clock menus.
  if (art == ViewKind::Lists || art == ViewKind::Interpretation) {
    if (art == ViewKind::Lists) {
      menuBar()->addAction(aktion(C::Lists));
      hinzufuegen(menuBar()->addMenu(QStringLiteral("&Optionen")),
                  {C::GeneralSettings, C::AspectsAndOrbs, kSep, C::AafListExport});
    }
    hinzufuegen(menuBar()->addMenu(QStringLiteral("&Ansicht")), kViews);
    fenster_menu_bauen();
    hinzufuegen(menuBar()->addMenu(QStringLiteral("&?")), {C::About});
    ohne_dokument_menu_ = false;
    zuletzt_auffrischen();
    return;
  }
  QMenu* bearbeiten = menuBar()->addMenu(QStringLiteral("&Bearbeiten"));
  hinzufuegen(bearbeiten, {C::Undo, kSep, C::ChangeFirst, C::ChangeSecond, kSep});
  hinzufuegen(bearbeiten->addMenu(QStringLiteral("1. Horoskop")), {C::FirstToTop, C::RemoveFirst});
  hinzufuegen(bearbeiten->addMenu(QStringLiteral("2. Horoskop")),
              {C::SecondToTop, C::RemoveSecond});
  hinzufuegen(bearbeiten, {kSep, C::KochHouses, C::PlacidusHouses, C::ThirtyDegreeHouses, kSep,
                           C::CorrectChart, C::SearchConstellation, C::ShiftChart});
  QMenu* mehr = menuBar()->addMenu(QStringLiteral("&Mehr"));
  hinzufuegen(mehr, {C::NewFirstRadix, C::NewSecondRadix, kSep, C::FirstFromDatabase,
                     C::SecondFromDatabase, kSep});
  const char* gruppen[] = {"Weiteres für 1. Horoskop -> 1", "Weiteres für 1. Horoskop -> 2",
                           "Weiteres für 2. Horoskop -> 2"};
  // Group g takes row g of kDerived, which matches its title in gruppen.
  for (int g = 0; g < 3; ++g)
    hinzufuegen(mehr->addMenu(QString::fromUtf8(gruppen[g])), kDerived[g]);
  hinzufuegen(mehr, {kSep, C::CompositeToFirst, C::CombineToFirst, C::CompositeToSecond,
                     C::CombineToSecond});
  hinzufuegen(menuBar()->addMenu(QStringLiteral("Texte")),
              {C::RadixInterpretation, C::YearPreview, C::PartnerInterpretation, kSep,
               C::TextProgramSetup});
  hinzufuegen(menuBar()->addMenu(QStringLiteral("&Ereignis")),
              {C::NewEvent, C::EventFromDatabase, C::ChangeCurrentEvent, C::DeleteCurrentEvent,
               kSep, C::EventControl, C::HereAndNow});
  QMenu* optionen = menuBar()->addMenu(QStringLiteral("&Optionen"));
  hinzufuegen(optionen, {C::GeneralSettings, C::AspectsAndOrbs, C::DisplayAndColours, kSep});
  hinzufuegen(optionen, kAspectFilter);
  hinzufuegen(optionen, {kSep});
  hinzufuegen(optionen->addMenu(QStringLiteral("Seitenfeld")), kPanels);
  QMenu* uhr = menuBar()->addMenu(QStringLiteral("&Uhr"));
  hinzufuegen(uhr, kClocks);
  hinzufuegen(uhr, {C::ClockOff});
  QMenu* ansicht = menuBar()->addMenu(QStringLiteral("&Ansicht"));
  hinzufuegen(ansicht, kViews);
  hinzufuegen(ansicht, {kSep});
  hinzufuegen(ansicht, kModes);
  fenster_menu_bauen();
  hinzufuegen(menuBar()->addMenu(QStringLiteral("&?")), {C::About});
  ohne_dokument_menu_ = false;
  zuletzt_auffrischen();
}

void Hauptfenster::fenster_menu_bauen() {
  fenster_menu_ = menuBar()->addMenu(QStringLiteral("&Fenster"));
  // Filled when it opens too: a window title may have changed since the last refresh.
  connect(fenster_menu_, &QMenu::aboutToShow, this, [this] { fenster_liste_auffrischen(); });
  fenster_liste_auffrischen();
}

void Hauptfenster::fenster_liste_auffrischen() {
  if (fenster_menu_ == nullptr) return;
  fenster_menu_->clear();
  // clear() removes the actions, but the group made by the previous refresh is a child of the
  // menu, so it is deleted here to keep groups from piling up.
  qDeleteAll(fenster_menu_->findChildren<QActionGroup*>(Qt::FindDirectChildrenOnly));
  hinzufuegen(fenster_menu_, {C::NewWindow, C::Cascade, C::Tile});
  const QList<ChartWindow*> liste = kinder();
  // With no chart windows, only the three window commands remain.
  if (liste.isEmpty()) return;
  fenster_menu_->addSeparator();
  auto* gruppe = new QActionGroup(fenster_menu_);
  ChartWindow* aktiv = aktives_kind();
  int n = 1;
  for (ChartWindow* k : liste) {
    // Windows are numbered in list order, so the third one titled T appears as "&3 T", with 3 as
    // its mnemonic.
    QAction* a = fenster_menu_->addAction(QStringLiteral("&%1 %2").arg(n++).arg(k->windowTitle()));
    a->setCheckable(true);
    a->setChecked(k == aktiv);
    gruppe->addAction(a);
    // A QPointer guards against a window destroyed after the menu was filled; triggering its entry
    // then does nothing.
    connect(a, &QAction::triggered, this, [this, k = QPointer<ChartWindow>(k)] {
      if (k) mdi_->setActiveSubWindow(k);
    });
  }
}

void Hauptfenster::zuletzt_auffrischen() {
  if (zuletzt_menu_ == nullptr) return;
  zuletzt_menu_->clear();
  int n = 1;
  for (const QString& p : app_.zuletzt()) {
    auto* a = zuletzt_menu_->addAction(QStringLiteral("&%1 %2").arg(n++).arg(p));
    connect(a, &QAction::triggered, this, [this, p] {
      // Opens the file the same way as a drop or the open dialog; if opening fails, the windows
      // are refreshed.
      if (!app_.dokument_oeffnen(p, true)) auffrischen();
    });
  }
  // With no recent files, the submenu stays disabled.
  zuletzt_menu_->setEnabled(!app_.zuletzt().isEmpty());
}

void Hauptfenster::zeigen() {
  QSettings& p = app_.profil();
  const auto pos = read_placement(p, QStringLiteral("MainWindowPos"));
  // Without a stored placement, the window gets 1100 by 780.
  if (pos)
    setGeometry(*pos);
  else
    resize(1100, 780);
  // The key defaults to 1, so the toolbar is shown when no value is stored.
  const bool tools = p.value(QStringLiteral("Settings/Symbolleiste"), 1).toInt() != 0;
  symbolleiste_->setVisible(tools);
  aktion(C::ToolBar)->setChecked(tools);
  zustand_auffrischen();  // without a document its commands are off
  show();
  // The window is maximized only when the stored state equals 3 (also the default) and a placement
  // was stored, so a first start keeps the plain size.
  if (p.value(QStringLiteral("Settings/MainWindowState"), 3).toInt() == 3 && pos) showMaximized();
}

void Hauptfenster::closeEvent(QCloseEvent* e) {
  // schliessen_erlaubt is asked only until geschlossen_ is set; after that, further close events
  // pass straight through.
  if (!geschlossen_ && !app_.schliessen_erlaubt()) {
    e->ignore();
    return;
  }
  geschlossen_ = true;
  QSettings& p = app_.profil();
  // normalGeometry stores the restored size and position even while the window is maximized.
  write_placement(p, QStringLiteral("Main"), normalGeometry(), show_state(this));
  p.setValue(QStringLiteral("Settings/Symbolleiste"), symbolleiste_->isVisible() ? 1 : 0);
  // Each chart window is closed after the settings are written.
  for (ChartWindow* k : kinder()) k->close();
  e->accept();
}

namespace {

QString tvc_datei(const QMimeData* m) {
  // Exactly one URL is accepted, and only when its local path ends in ".tvc" in any letter case.
  // For example, "a.TVC" is accepted, while two dropped files are rejected.
  if (m == nullptr || !m->hasUrls() || m->urls().size() != 1) return {};
  const QString pfad = m->urls().first().toLocalFile();
  return pfad.endsWith(QStringLiteral(".tvc"), Qt::CaseInsensitive) ? pfad : QString();
}

}  // namespace

void Hauptfenster::dragEnterEvent(QDragEnterEvent* e) {
  // Leaving the event unaccepted refuses the drag, so only a single .tvc file shows as droppable.
  if (!tvc_datei(e->mimeData()).isEmpty()) e->acceptProposedAction();
}

void Hauptfenster::dropEvent(QDropEvent* e) {
  const QString pfad = tvc_datei(e->mimeData());
  if (pfad.isEmpty()) return;
  e->acceptProposedAction();
  app_.dokument_oeffnen(pfad, true);
}

QList<ChartWindow*> Hauptfenster::kinder() const {
  QList<ChartWindow*> l;
  // Subwindows that are not ChartWindow are skipped, and the rest keep the area's order.
  for (QMdiSubWindow* w : mdi_->subWindowList())
    if (auto* k = qobject_cast<ChartWindow*>(w)) l << k;
  return l;
}

ChartWindow* Hauptfenster::aktives_kind() const {
  // The current window stays current while a tool window has the focus.
  if (auto* k = qobject_cast<ChartWindow*>(mdi_->currentSubWindow())) return k;
  const auto l = kinder();
  // Without a current subwindow, the first chart window stands in, or nullptr if there are none.
  return l.isEmpty() ? nullptr : l.first();
}

ChartWindow* Hauptfenster::ansicht_oeffnen(ViewKind art) {
  Dokument* d = app_.aktives_dokument();
  if (d == nullptr) return nullptr;
  if (art == ViewKind::Lists) {
    // The clock is stopped before a list is opened; lists go through liste_oeffnen, which may ask
    // for settings first.
    uhr_aus();
    return liste_oeffnen(d);
  }
  ChartWindow* aktiv = aktives_kind();
  // An existing window of the same kind and document is reused instead of making a second one.
  for (ChartWindow* k : kinder()) {
    if (k->kind() != art || k->view()->document != d) continue;
    // The data view takes over the chart mode of the window it was opened from.
    if (aktiv != nullptr && aktiv != k && art == ViewKind::Data)
      k->view()->mode = aktiv->view()->mode;
    mdi_->setActiveSubWindow(k);
    k->view()->redraw();
    return k;
  }
  // A new window copies the active window's pair and mode only when both belong to the same
  // document.
  return fenster_erzeugen(d, art,
                          aktiv != nullptr && aktiv->view()->document == d ? aktiv : nullptr);
}

ChartWindow* Hauptfenster::fenster_erzeugen(Dokument* d, ViewKind art, ChartWindow* vorlage) {
  document::Workspace* ws = d->ws.get();
  ChartView* v = ansicht_neu(art);
  v->document = d;
  if (vorlage != nullptr) {
    v->first = vorlage->view()->first;
    v->second = vorlage->view()->second;
    v->mode = vorlage->view()->mode;
  } else {
    v->first = ws->first();
    v->second = ws->second();
  }
  // The stored value is unsigned and is read through int32, so 0xFFFFFFFF becomes -1. Anything
  // outside -1..7 falls back to -1.
  v->panel = static_cast<int>(static_cast<std::int32_t>(ws->side_panel));
  if (v->panel < -1 || v->panel > 7) v->panel = -1;
  auto* k = new ChartWindow(app_, v);
  mdi_->addSubWindow(k);
  k->set_title(d->titel());
  // The check is deferred to the next event loop turn so that kinder() no longer lists the window
  // being destroyed; when none remain, the no-document menu returns.
  connect(k, &QObject::destroyed, this, [this] {
    QTimer::singleShot(0, this, [this] {
      if (kinder().isEmpty() && !ohne_dokument_menu_) menu_128();
    });
  });
  QSettings& p = app_.profil();
  // A view kind named N reads "NWindowPos" for its placement and "Settings/NWindowState" for its
  // state.
  const QString name = QLatin1String(view_kind_name(art));
  const auto pos = read_placement(p, name + QStringLiteral("WindowPos"));
  if (pos)
    k->setGeometry(*pos);
  else
    k->resize(mdi_->size() * 0.9);
  if (p.value(QStringLiteral("Settings/%1WindowState").arg(name), 3).toInt() == 3)
    k->showMaximized();
  else
    k->show();
  mdi_->setActiveSubWindow(k);
  // kind_aktiviert is called directly as well, so the document, menus and selectors are current
  // before the window is returned.
  kind_aktiviert(k);
  return k;
}

ChartView* Hauptfenster::ansicht_neu(ViewKind art) {
  auto* v = new ChartView(app_, art);
  connect(v, &ChartView::popup_requested, this, [this](Popup menu, QPoint wo) {
    QMenu* m = kontextmenu_bauen(menu);
    // exec blocks until the menu closes, and the menu is then deleted later.
    m->exec(wo);
    m->deleteLater();
  });
  connect(v, &ChartView::status_text, this, [this](const QString& t) {
    if (t.isEmpty())
      statusBar()->showMessage(QStringLiteral("Bereit"));
    else
      statusBar()->showMessage(t);
  });
  connect(v, &ChartView::hover_changed, this,
          [this](const views::HoverInfo& info) { symbolzeile_->show_hover(info); });
  connect(v, &ChartView::interpretation_requested, this,
          [this, v](const views::SymbolTopic& t) { einzel_deutung(v, t); });
  // The panel choice goes back to the document (also when one chart turned 5..7 into 1..3).
  connect(v, &ChartView::panel_changed, this, [this, v](int c) {
    // Only the active window's view writes its panel back to the document.
    if (ChartWindow* k = aktives_kind(); k == nullptr || k->view() != v) return;
    if (v->document != nullptr) v->document->ws->side_panel = static_cast<std::uint32_t>(c);
    zustand_auffrischen();
  });
  return v;
}

void Hauptfenster::dokument_neu(Dokument* d) {
  fenster_erzeugen(d, ViewKind::Wheel, nullptr);
  auffrischen();
}

void Hauptfenster::dokument_zeigen(Dokument* d) {
  // The document's first window in list order is activated; a new wheel window opens only when it
  // has none.
  for (ChartWindow* k : kinder()) {
    if (k->view()->document != d) continue;
    mdi_->setActiveSubWindow(k);
    return;
  }
  dokument_neu(d);
}

QList<ChartWindow*> Hauptfenster::fenster_von(const Dokument* d) const {
  QList<ChartWindow*> l;
  for (ChartWindow* k : kinder())
    if (k->view()->document == d) l << k;
  return l;
}

void Hauptfenster::dokument_geschlossen(Dokument* d) {
  // The clock stops if it was running on this document.
  if (uhr_dokument_ == d) uhr_aus();
  // Both tool windows work on the document's workspace: they go first.
  if (d->steuer) d->steuer->close();
  // Deleting through data() is a no-op when the control is already gone.
  delete d->steuer.data();
  for (ChartWindow* k : fenster_von(d)) {
    if (k->view()->shifter) k->view()->shifter->close();
    delete k->view()->shifter.data();
  }
  for (ChartWindow* k : fenster_von(d)) {
    // Views are detached before schliessen, so no window keeps pointers into the closed document's
    // workspace.
    k->view()->document = nullptr;
    k->view()->first = k->view()->second = nullptr;
  }
  app_.schliessen(d);
  // Another document's window becomes active, or none is left.
  ChartWindow* naechstes = nullptr;
  for (ChartWindow* k : kinder())
    if (k->view()->document != nullptr && k->isVisible()) naechstes = k;
  if (naechstes != nullptr) {
    mdi_->setActiveSubWindow(naechstes);
    kind_aktiviert(naechstes);
  } else {
    // With no document left, the application is deactivated and the no-document menu is restored.
    app_.aktivieren(nullptr);
    menu_128();
  }
  titel_auffrischen();
  auswahl_fuellen();
  zustand_auffrischen();
}

void Hauptfenster::titel_auffrischen() {
  const QString t = app_.dokument_offen() ? app_.dokument_titel() : QString();
  // Without an open document, or with an empty title, only the program name shows; otherwise " - "
  // and the program name are appended.
  setWindowTitle(t.isEmpty() ? QStringLiteral("Tarvic") : t + QStringLiteral(" - Tarvic"));
  for (ChartWindow* k : kinder())
    if (k->view()->document != nullptr) k->set_title(k->view()->document->titel());
  fenster_liste_auffrischen();
}

void Hauptfenster::kind_aktiviert(QMdiSubWindow* w) {
  // The hover field is cleared first, because it named a symbol of the window that was left.
  symbolzeile_->show_hover({});  // it named a symbol of the window left
  auto* k = qobject_cast<ChartWindow*>(w);
  if (k == nullptr || k->view()->document == nullptr) return;
  app_.aktivieren(k->view()->document);
  document::Workspace* ws = app_.arbeitsbereich();
  // The document takes over the pair of the window that became active.
  auto gilt = [ws](chart::horoskop* h) { return h != nullptr && ws->position(h).has_value(); };
  ChartView* v = k->view();
  if (!gilt(v->first)) v->first = ws->first();
  if (!gilt(v->second)) v->second = ws->second();
  ws->set_current(v->first, v->second);
  // The menus are rebuilt when the view kind changed or when the no-document set is showing.
  if (menu_art_ != k->kind() || ohne_dokument_menu_) menu_fuer(k->kind());
  titel_auffrischen();
  auswahl_fuellen();
  zustand_auffrischen();
}

void Hauptfenster::auffrischen() {
  ChartWindow* aktiv = aktives_kind();
  // The active window follows its document; the others keep their charts while these are
  // still in their document's list (event charts of the document are kept as they are).
  for (ChartWindow* k : kinder()) {
    ChartView* v = k->view();
    if (v->document == nullptr) continue;
    document::Workspace* ws = v->document->ws.get();
    auto gilt = [ws](chart::horoskop* h) {
      // For inactive windows, the workspace's two event charts also count as valid, so windows
      // showing them keep them.
      return h != nullptr &&
             (ws->position(h).has_value() || h == ws->event_chart(0) || h == ws->event_chart(1));
    };
    if (k == aktiv) {
      // The active window always takes the workspace's current pair.
      v->first = ws->first();
      v->second = ws->second();
    } else {
      if (!gilt(v->first)) v->first = ws->first();
      if (!gilt(v->second)) v->second = ws->second();
    }
    v->redraw();
  }
  titel_auffrischen();
  auswahl_fuellen();
  zustand_auffrischen();
  verschieben_auffrischen();
}

void Hauptfenster::auswahl_fuellen() {
  document::Workspace* ws = app_.arbeitsbereich();
  ChartWindow* k = aktives_kind();
  for (int i = 0; i < 2; ++i) {
    QComboBox* c = auswahl_[i];
    c->clear();
    if (ws == nullptr) continue;
    // Item n is chart n, so a chart's position in the workspace is directly its combo index.
    for (std::size_t n = 0; n < ws->chart_count(); ++n) c->addItem(eintrag_text(ws->chart_at(n)));
    // The pair comes from the active window, or from the workspace when no window exists.
    chart::horoskop* h = k != nullptr ? (i == 0 ? k->view()->first : k->view()->second)
                                      : (i == 0 ? ws->first() : ws->second());
    const auto p = ws->position(h);
    if (p) {
      c->setCurrentIndex(static_cast<int>(*p));
    } else if (h != nullptr) {
      // A chart outside the list, the event chart of the event control: named last.
      c->addItem(eintrag_text(*h));
      c->setCurrentIndex(c->count() - 1);
    } else {
      c->setCurrentIndex(-1);
    }
  }
}

void Hauptfenster::auswahl(int welche, int index) {
  document::Workspace* ws = app_.arbeitsbereich();
  ChartWindow* k = aktives_kind();
  // Picking the appended event-chart item returns here, since its index equals chart_count. For
  // example, index 4 with 4 charts changes nothing.
  if (ws == nullptr || index < 0 || static_cast<std::size_t>(index) >= ws->chart_count()) return;
  chart::horoskop* h = &ws->chart_at(static_cast<std::size_t>(index));
  // The slot that was not picked keeps the workspace's chart, or the active window's chart when a
  // window exists.
  chart::horoskop* e = welche == 0 ? h : ws->first();
  chart::horoskop* z = welche == 1 ? h : ws->second();
  if (k != nullptr) {
    e = welche == 0 ? h : k->view()->first;
    z = welche == 1 ? h : k->view()->second;
    k->view()->first = e;
    k->view()->second = z;
    k->view()->redraw();
  }
  // The workspace takes the new pair in either case.
  ws->set_current(e, z);
  // The lists view computes its list anew for the chosen first chart.
  if (k != nullptr && welche == 0 && k->view()->liste() != nullptr &&
      k->view()->document != nullptr)
    liste_oeffnen(k->view()->document, h);
  auswahl_fuellen();  // an event chart no longer shown leaves the list
  zustand_auffrischen();
  verschieben_auffrischen();
}

void Hauptfenster::modus_setzen(ChartMode m) {
  ChartWindow* k = aktives_kind();
  if (k == nullptr) return;
  ChartView* v = k->view();
  // Side turns side_by_side on, First, Second and Inside turn it off, and Reversed leaves it as it
  // was.
  if (m == ChartMode::Side) v->side_by_side = true;
  if (m == ChartMode::First || m == ChartMode::Second || m == ChartMode::Inside)
    v->side_by_side = false;
  v->mode = m;
  v->redraw();
  zustand_auffrischen();
}

CommandState Hauptfenster::befehl_zustand() const {
  CommandState s;
  document::Workspace* ws = app_.arbeitsbereich();
  s.document = ws != nullptr && app_.dokument_offen();
  ChartWindow* aktiv = aktives_kind();
  s.view = aktiv != nullptr ? aktiv->view() : nullptr;
  // Without a document, all remaining fields keep their defaults.
  if (!s.document) return s;
  // A chart counts as editable only when its calc_typ is not negative.
  s.first_editable = ws->first_edit() != nullptr && ws->first_edit()->calc_typ >= 0;
  s.second_editable = ws->second_edit() != nullptr && ws->second_edit()->calc_typ >= 0;
  s.has_first = ws->first() != nullptr;
  s.has_second = ws->second() != nullptr;
  s.distinct_pair = s.has_first && s.has_second && ws->first() != ws->second();
  s.derive_from_first = ws->derived_allowed(0);
  s.derive_from_second = ws->derived_allowed(1);
  // The control is gone once closed, even before its object is.
  const Dokument* d = app_.aktives_dokument();
  s.event_control = d->steuer && d->steuer->isVisible();
  s.undo = ws->can_undo();
  s.house_system = ws->house_system();
  return s;
}

void Hauptfenster::zustand_auffrischen() {
  const CommandState s = befehl_zustand();
  for (const CommandRow& row : command_table()) {
    QAction* a = aktion(row.id);
    // Commands whose target exists follow the document's state.
    if (row.handler != nullptr && row.enabled != nullptr) a->setEnabled(row.enabled(s));
    if (row.check != Check::Rule) continue;
    // A rule that returns nullopt leaves the action's check state unchanged.
    if (const std::optional<bool> an = row.checked(s, row.id)) a->setChecked(*an);
  }
  // The undo item shows the workspace's undo text while undo is possible, and its plain label
  // otherwise.
  aktion(C::Undo)->setText(s.undo ? to_qstring(ws()->undo_text()) : QStringLiteral("&Rückgängig"));
}

// ----- command handlers

document::Workspace* Hauptfenster::ws() const {
  return app_.arbeitsbereich();
}

void Hauptfenster::nach(bool) {
  // The handler's result is ignored, and everything is refreshed in either case.
  auffrischen();
}

// Printing the wheel of the active chart window.
chart::horoskop* Hauptfenster::listen_radix(Dokument* d) {
  ChartWindow* aktiv = aktives_kind();
  // The active window's first chart is used when that window shows d; otherwise it is the
  // workspace's first chart, or nullptr if neither exists.
  if (aktiv != nullptr && aktiv->view()->document == d && aktiv->view()->first != nullptr)
    return aktiv->view()->first;
  return d->ws->first();
}

bool Hauptfenster::listen_dialog(Dokument* d, chart::horoskop& radix) {
  const document::LocalTime jetzt = app_.jetzt();
  // The dialog starts from the document's stored settings and the profile, with the current month
  // and year.
  const analysis::ListSettings start = document::list_dialog_start(
      d->ws->list_settings, listen_profil(app_.profil()), jetzt.month, jetzt.year);
  dialoge::zusatz_listen dlg(this, to_qstring(radix.Bezeichnung + radix.daten.Name), start,
                             meldung());
  if (listen_dialog_ausfuehren(dlg) != QDialog::Accepted) return false;
  const analysis::ListSettings s = dlg.settings();
  // If the store is refused, false is returned and the profile is not written.
  if (!document::store_list_settings(d->ws->list_settings, s, radix)) return false;
  listen_profil_schreiben(app_.profil(), s);
  return true;
}

void Hauptfenster::listen_uebersicht() {
  Dokument* d = app_.aktives_dokument();
  if (d == nullptr) return;
  uhr_aus();
  chart::horoskop* radix = listen_radix(d);
  if (radix == nullptr || !listen_dialog(d, *radix)) return;
  liste_oeffnen(d, radix);
}

ChartWindow* Hauptfenster::liste_oeffnen(Dokument* d, chart::horoskop* radix) {
  if (d == nullptr) return nullptr;
  if (radix == nullptr) radix = listen_radix(d);
  if (radix == nullptr) return nullptr;
  // The dialog runs only when the document has no list settings yet.
  if (!d->ws->list_settings && !listen_dialog(d, *radix)) return nullptr;
  std::string fehler;
  std::optional<views::ListContent> c =
      liste_berechnen(app_, *radix, *d->ws->list_settings, fehler);
  // A failed calculation reports its error text and opens no window.
  if (!c) {
    app_.melden(fehler);
    return nullptr;
  }
  ChartWindow* k = nullptr;
  for (ChartWindow* w : kinder())
    if (w->kind() == ViewKind::Lists && w->view()->document == d) k = w;
  if (k == nullptr) {
    ChartWindow* aktiv = aktives_kind();
    k = fenster_erzeugen(d, ViewKind::Lists,
                         aktiv != nullptr && aktiv->view()->document == d ? aktiv : nullptr);
  }
  // first is set to the list's chart, so the selectors and clock checks see it.
  k->view()->first = radix;
  k->view()->show_list(std::move(*c), radix);
  mdi_->setActiveSubWindow(k);
  k->view()->redraw();
  zustand_auffrischen();
  return k;
}

void Hauptfenster::listen_export() {
  ChartWindow* k = aktives_kind();
  if (k == nullptr || k->view()->liste() == nullptr || !k->view()->list_chart_valid()) return;
  const views::ListContent& c = k->view()->liste()->content();
  // Only transit lists can be exported.
  if (!c.transit()) return;
  const chart::horoskop& radix = *k->view()->list_chart;
  const std::optional<dialoge::aaf_ziel> z = aaf_ziel_waehlen(
      this, radix,
      to_std_string(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)));
  if (!z) return;
  std::string fehler;
  // The transits are encoded with the list's display settings and start month and year, then
  // written or appended, as the chosen target says.
  if (!storage::aaf_datei_schreiben(z->datei.string(),
                                    storage::aaf_kodieren(storage::aaf_transit_liste(
                                        radix, c.transits, c.display, c.start_month, c.start_year)),
                                    z->anfuegen, fehler))
    app_.melden("Der Export ist fehlgeschlagen: " + fehler);
}

void Hauptfenster::liste_drucken(bool vorschau) {
  ChartWindow* k = aktives_kind();
  if (k == nullptr || k->view()->liste() == nullptr || !k->view()->list_chart_valid()) return;
  // The content is copied so that the preview lambda's reference stays valid for as long as the
  // dialog runs.
  const views::ListContent c = k->view()->liste()->content();
  std::unique_ptr<QPrinter> printer = dialoge::a4_printer(QStringLiteral("Tarvic Liste"));
  if (vorschau) {
    QPrintPreviewDialog dlg(printer.get(), this);
    connect(&dlg, &QPrintPreviewDialog::paintRequested, this,
            [&c](QPrinter* p) { dialoge::liste_drucken(*p, c); });
    dlg.exec();
    return;
  }
  QPrintDialog dlg(printer.get(), this);
  if (dlg.exec() != QDialog::Accepted) return;
  // PDF output asks for a file name when the printer has none; an empty answer cancels the print.
  if (printer->outputFormat() == QPrinter::PdfFormat) {
    // Into a file: written whole or not at all.
    QString datei = printer->outputFileName();
    if (datei.isEmpty()) datei = dialoge::ask_pdf_file(this);
    if (datei.isEmpty()) return;
    QString fehler;
    if (!dialoge::liste_als_pdf(c, datei, fehler))
      dialoge::warn_print(this, QStringLiteral("Der Druck ist fehlgeschlagen: ") + fehler);
    return;
  }
  if (!dialoge::liste_drucken(*printer, c))
    dialoge::warn_print(this, QStringLiteral("Der Druck ist fehlgeschlagen."));
}

void Hauptfenster::rad_drucken(bool vorschau) {
  ChartWindow* k = aktives_kind();
  // The order of checks is list view, then data view, then wheel.
  if (k != nullptr && k->view()->liste() != nullptr) {
    liste_drucken(vorschau);
    return;
  }
  if (k != nullptr && k->view()->daten() != nullptr) {
    // The data view prints its tables.
    k->view()->prepare_print();
    const views::CDatenView& d = *k->view()->daten();
    if (d.display() == nullptr) return;
    if (vorschau)
      daten_drucker_.preview(this, d.input(), *d.display());
    else
      daten_drucker_.print(this, d.input(), *d.display());
    return;
  }
  if (k == nullptr || k->view()->wheel() == nullptr) return;
  k->view()->prepare_print();
  if (vorschau)
    drucker_.preview(this, *k->view()->wheel());
  else
    drucker_.print(this, *k->view()->wheel());
}

// The wheel's own commands go to the active wheel.
void Hauptfenster::rad_befehl(Command id) {
  // The state is refreshed only when the view reports that it handled the command.
  if (ChartWindow* k = aktives_kind(); k != nullptr && k->view()->command(id))
    zustand_auffrischen();
}

// The document's event items act on the event selected in its open event control.
void Hauptfenster::ereignis_befehl(bool (ereignis_steuer::*was)()) {
  Dokument* d = app_.aktives_dokument();
  // Does nothing unless the active document's control is open; the member's result is then passed
  // to nach, which refreshes everything.
  if (d != nullptr && d->steuer) nach((d->steuer.data()->*was)());
}

void Hauptfenster::ereignissteuerung() {
  Dokument* d = app_.aktives_dokument();
  if (d == nullptr) return;
  ereignis_steuer::oeffnen(d->steuer, *d->ws, this, app_.profil(), steuer_rueckrufe(d));
  zustand_auffrischen();
}

void Hauptfenster::neues_fenster() {
  // The new window copies the active window's document, kind and chart pair.
  if (ChartWindow* alt = aktives_kind()) fenster_erzeugen(alt->view()->document, alt->kind(), alt);
}

void Hauptfenster::v3_import() {
  document::Workspace* w = app_.arbeitsbereich();
  if (w == nullptr) return;
  dialoge::v3_importieren(this, app_.db, w->calc_context(),
                          static_cast<std::uint8_t>(w->house_system()), meldung());
}

void Hauptfenster::aaf_export() {
  document::Workspace* w = app_.arbeitsbereich();
  if (w == nullptr || w->first() == nullptr) return;
  dialoge::aaf_exportieren(
      this, *w->first(),
      to_std_string(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)));
}

// ----- dialogs and tool windows

dialoge::Meldung Hauptfenster::meldung() {
  // The returned callback captures this window and sends each message to the application.
  return [this](const std::string& m) { app_.melden(m); };
}

void Hauptfenster::einstellungen() {
  dialoge::EinstellungenUmfeld u;
  u.meldung = meldung();
  u.pparam_datei = base::path_from_stored(std::string(kProgrammVerzeichnis) + "pparam.ini");
  u.orts_koordinaten = [this](std::string& ort, std::string& land, double& laenge, double& breite,
                              double& zeit_diff) {
    const chart::grund_daten jetzt = app_.hier_und_jetzt();
    places::atlas_einstellungen atlas;
    atlas.wurzel = app_.programm.atlas_pfad;
    AtlasDialoge ui(this, meldung());
    // The place lookup receives the current date and time and fills zeit_diff.
    return places::ort_suchen(atlas, ui, ort, land, laenge, breite, jetzt.Datum, jetzt.Zeit,
                              &zeit_diff);
  };
  u.land_liste = [this] {
    return land_waehlen(QApplication::activeModalWidget(), "LandList98.txt",
                        app_.programm.atlas_pfad, meldung());
  };
  // If the dialog is cancelled, nothing is applied.
  if (!dialoge::einstellungen_bearbeiten(this, app_.programm, 0, std::move(u))) return;
  app_.db.set_body_switches(app_.programm.body_switches());
  // The general settings reach every open document, not only the active one.
  for (const auto& d : app_.dokumente()) d->ws->apply_general_settings(app_.einstellungen());
  auffrischen();
}

void Hauptfenster::darstellung() {
  ChartWindow* k = aktives_kind();
  dialoge::DisplaySheetContext u;
  u.example = k != nullptr ? k->view()->a() : nullptr;
  u.selected = chart::selected_bodies(app_.programm.body_switches());
  u.orbs = &app_.orben;
  u.file = base::path_from_stored(std::string(kProgrammVerzeichnis) + "bild_par.ini");
  u.applied = [this] {
    for (ChartWindow* f : kinder()) f->view()->redraw();
  };
  // The display dialog opens on the active view's last page and writes the page it ends on back
  // into the view.
  int seite = k != nullptr ? k->view()->display_page : 0;
  dialoge::edit_display_settings(this, app_.bild, std::move(u), &seite);
  if (k != nullptr) k->view()->display_page = seite;
}

void Hauptfenster::orben() {
  ChartWindow* k = aktives_kind();
  int tab = k != nullptr ? k->view()->orb_page : 0;
  const bool ok = dialoge::orben_bearbeiten(
      this, app_.orben, tab,
      base::path_from_stored(std::string(kProgrammVerzeichnis) + "orb_par.ini"), meldung());
  // The tab is written back even when the dialog was cancelled; only a change triggers a refresh.
  if (k != nullptr) k->view()->orb_page = tab;
  if (ok) auffrischen();
}

void Hauptfenster::sichern() {
  dialoge::SichernUmfeld u;
  u.meldung = meldung();
  u.profil = &app_.profil();
  u.programm_verzeichnis = base::path_from_stored(kProgrammVerzeichnis);
  u.datenbank_datei = base::path_from_stored(std::string(kProgrammVerzeichnis) +
                                             std::string(storage::kDatenbankDatei));
  u.log = [this](const std::string& t) { app_.log(t, false); };
  dialoge::daten_sichern(this, std::move(u));
}

void Hauptfenster::aaf_import() {
  document::Workspace* w = app_.arbeitsbereich();
  if (w == nullptr) return;
  const auto hausflg = static_cast<std::uint8_t>(w->house_system());
  // Each person becomes a birth chart of the document and its current first chart.
  dialoge::aaf_importieren(
      this, hausflg,
      [this, w](chart::horoskop& h) {
        // A chart that fails to calculate is skipped; the callback returns true in both cases.
        if (!chart::calculate(h, chart::kFromInput, chart::typ::Radix, w->calc_context()))
          return true;
        chart::horoskop& k = w->add_copy(h);
        // The new chart becomes the first chart; the second stays, or becomes the new chart too
        // when there was none.
        w->set_current(&k, w->second() != nullptr ? w->second() : &k);
        w->set_modified(true);
        return true;
      },
      meldung());
  auffrischen();
}

SteuerRueckrufe Hauptfenster::steuer_rueckrufe(Dokument* d) {
  SteuerRueckrufe rr;
  // The document's windows give their event charts back for the charts they came from.
  rr.auffrischen = [this, d] {
    for (ChartWindow* k : fenster_von(d)) {
      ChartView* v = k->view();
      // base maps each of the window's charts back to the chart it came from.
      v->first = d->ws->base(v->first);
      v->second = d->ws->base(v->second);
    }
    auffrischen();
    // The closing control is still on screen here; the event items follow once it is gone.
    QTimer::singleShot(0, this, [this] { zustand_auffrischen(); });
  };
  return rr;
}

void Hauptfenster::ereignis_zeigen(Dokument* d, const chart::ereignis& e) {
  ereignis_steuer::zeigen(d->steuer, *d->ws, this, app_.profil(), steuer_rueckrufe(d), e);
  zustand_auffrischen();
}

void Hauptfenster::verschieben_auffrischen() {
  for (ChartWindow* k : kinder())
    if (k->view()->shifter) k->view()->shifter->auffrischen();
}

void Hauptfenster::konstellation_suchen() {
  document::Workspace* w = ws();
  if (w == nullptr) return;
  konstellation.auffrischen = [this] { auffrischen(); };
  // nach refreshes the windows after the search, whatever it returns.
  nach(konstellation.ausfuehren(*w, this));
}

void Hauptfenster::verschieben_oeffnen() {
  ChartWindow* k = aktives_kind();
  if (k == nullptr || k->view()->document == nullptr) return;
  ChartView* v = k->view();
  document::Workspace& w = *v->document->ws;
  // A QPointer lets each callback check whether the view still exists before using it.
  QPointer<ChartView> ansicht(v);
  VerschiebenRueckrufe rr;
  rr.meldung = [this](const QString& m) { app_.melden(to_std_string(m)); };
  rr.auffrischen = [this] { auffrischen(); };
  rr.vorher = [ansicht, &w] {
    if (ansicht) w.set_current(ansicht->first, ansicht->second);
  };
  rr.geschlossen = [ansicht](const verschieben_stand& s) {
    if (ansicht) ansicht->shift_state = s;
  };
  rr.paar = [ansicht, &w] {
    // Without the view, the pair falls back to the workspace's current charts.
    return ansicht ? std::pair(ansicht->first, ansicht->second) : std::pair(w.first(), w.second());
  };
  verschieben::oeffnen(v->shifter, w, k, v->shift_state, std::move(rr));
}

QMenu* Hauptfenster::kontextmenu_bauen(Popup menu) {
  auto* m = new QMenu(this);
  m->setObjectName(QStringLiteral("kontext%1").arg(static_cast<int>(menu)));
  // Every Popup value builds its own item set from the same shared actions.
  switch (menu) {
    case Popup::Chart:
      hinzufuegen(m, {C::Save, kSep, C::KochHouses, C::PlacidusHouses, C::ThirtyDegreeHouses, kSep,
                      C::ChangeFirst, C::ChangeSecond, kSep, C::SearchConstellation, C::ShiftChart,
                      C::CorrectChart, kSep, C::GeneralSettings});
      break;
    case Popup::SidePanel:
      hinzufuegen(m, kPanels);
      hinzufuegen(m, {kSep, C::AspectsAndOrbs});
      break;
    case Popup::Drawing:
      hinzufuegen(m, kAspectFilter);
      hinzufuegen(m, {kSep, C::PlanetPositions, C::Elements, C::Aspects, C::HalfSums,
                      C::HalfSumTree, kSep, C::DisplayAndColours});
      break;
    case Popup::ViewSwitch:
      hinzufuegen(m, {C::Wheel, C::PlanetPositions, C::Elements, C::Aspects, C::HalfSums,
                      C::HalfSumTree, C::ListOverview});
      break;
  }
  return m;
}

void Hauptfenster::uhr_starten(int sekunden) {
  uhr_sekunden_ = sekunden;
  // The interval is given in seconds, so 15 gives 15000 ms.
  uhr_397_->start(sekunden * 1000);
  if (ChartWindow* k = aktives_kind()) k->view()->redraw();  // the small clock shows at once
  for (int i = 0; i < 3; ++i)
    aktion(kClocks[i])->setChecked((sekunden == 5 ? 0 : sekunden == 15 ? 1 : 2) == i);
}

void Hauptfenster::uhr_aus() {
  uhr_397_->stop();
  uhr_horoskop_ = nullptr;
  uhr_dokument_ = nullptr;
  for (C id : kClocks) aktion(id)->setChecked(false);
  if (ChartWindow* k = aktives_kind()) k->view()->redraw();
}

bool Hauptfenster::uhr_laeuft() const {
  return uhr_397_->isActive();
}

void Hauptfenster::uhr_tick() {
  document::Workspace* ws = app_.arbeitsbereich();
  ChartWindow* k = aktives_kind();
  if (ws == nullptr || !app_.dokument_offen()) return;
  // After the first tick the clock chart exists, and each later tick only updates it, as long as
  // it is still shown.
  if (uhr_horoskop_ != nullptr) {
    // Only while the clock chart is still shown in the active window.
    const bool gezeigt = k != nullptr && ws->position(uhr_horoskop_).has_value() &&
                         (k->view()->first == uhr_horoskop_ || k->view()->second == uhr_horoskop_);
    // When the active window no longer shows the clock chart, or the workspace no longer lists it,
    // the clock stops.
    if (!gezeigt) {
      uhr_aus();
      return;
    }
    ws->set_clock_chart(uhr_horoskop_);
    k->view()->redraw();
    return;
  }
  // On the first tick, set_clock_chart(nullptr) creates the clock chart; if nullptr comes back,
  // the clock stops at once.
  uhr_horoskop_ = ws->set_clock_chart(nullptr);
  uhr_dokument_ = app_.aktives_dokument();
  if (uhr_horoskop_ == nullptr) {
    uhr_aus();
    return;
  }
  auffrischen();
}

void Hauptfenster::oeffnen() {
  const QString pfad =
      QFileDialog::getOpenFileName(this, QStringLiteral("Öffnen"), app_.datei_ordner(),
                                   QStringLiteral("Dateityp Tarvic (*.tvc)"));
  // A cancelled dialog returns an empty path, and nothing is opened.
  if (!pfad.isEmpty()) app_.dokument_oeffnen(pfad, true);
}

void Hauptfenster::info() {
  // The version shown comes from base::kVersion.
  QMessageBox::about(
      this, QStringLiteral("Info über Vireon"),
      QStringLiteral("<b>Vireon</b> (Tarvic) Version %1<br><br>Ortsdaten des Atlas: GeoNames "
                     "(geonames.org), Lizenz CC BY 4.0.")
          .arg(QString::fromLatin1(base::kVersion)));
}

}  // namespace shell
