#include "shell/hauptfenster.h"

#include <QAction>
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
#include <QSettings>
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
#include "shell/dialoge/datbank_sichern.h"
#include "shell/dialoge/db3_import.h"
#include "shell/eingabe_daten.h"
#include "views/darstellung.h"
#include "views/geometry/layout.h"
#include "views/tarvic_view.h"

namespace shell {
namespace {

QString q(const std::string& s) {
  return QString::fromStdString(s);
}

QString eintrag_text(const chart::horoskop& h) {
  return q(h.Bezeichnung) + q(h.daten.Name);
}

// "%d,%d,%d,%d" (left, top, right, bottom); nothing unless it yields four numbers.
std::optional<QRect> position_lesen(QSettings& p, const QString& key) {
  const QString text = p.value(QStringLiteral("Settings/") + key).toString();
  int l = 0, t = 0, r = 0, b = 0;
  if (std::sscanf(text.toLatin1().constData(), "%d,%d,%d,%d", &l, &t, &r, &b) != 4)
    return std::nullopt;
  if (r <= l || b <= t) return std::nullopt;
  return QRect(QPoint(l, t), QPoint(r - 1, b - 1));
}

void position_schreiben(QSettings& p, const QString& name, const QRect& g, int zustand) {
  if (g.left() >= 0 && g.top() >= 0)
    p.setValue(QStringLiteral("Settings/%1WindowPos").arg(name), QStringLiteral("%1,%2,%3,%4")
                                                                     .arg(g.left())
                                                                     .arg(g.top())
                                                                     .arg(g.right() + 1)
                                                                     .arg(g.bottom() + 1));
  p.setValue(QStringLiteral("Settings/%1WindowState").arg(name), zustand);
}

int zustand_von(const QWidget* w) {
  if (w->isMaximized()) return 3;
  if (w->isMinimized()) return 2;
  return 1;
}

// Title suffix and profile name of each view kind.
const char* art_name(int art) {
  switch (art) {
    case kDaten:
      return "Daten";
    case kListen:
      return "Listen";
    case kDeutung:
      return "Deutung";
    default:
      return "Grafik";
  }
}

}  // namespace

int kontextmenu_von(int art, QSize groesse, QPoint p) {
  const int w = groesse.width(), h = groesse.height();
  if (art != kGrafik) {
    if (p.y() < h / 4) return art == kDaten ? 120 : 124;
    return 124;
  }
  if (p.x() < w / 3 && p.y() < h / 3) return 120;
  int streifen = w - std::min(w, h);
  if (streifen <= 0) streifen = w / 6;
  return p.x() < streifen ? 125 : 119;
}

// ----- wheel view

GrafikAnsicht::GrafikAnsicht(Anwendung& app, int art, QWidget* parent)
    : QWidget(parent), app_(app), art_(art) {
  setMinimumSize(200, 150);
  if (art_ != kGrafik) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    return;
  }
  rad_ = new views::CTarvicView(this);
  auto* l = new QVBoxLayout(this);
  l->setContentsMargins(0, 0, 0, 0);
  l->addWidget(rad_);
  // The wheel takes the fields over right before each pass, so it never draws a chart the
  // window has already let go.
  rad_->installEventFilter(this);
  connect(rad_, &views::CTarvicView::status_text, this, &GrafikAnsicht::statustext);
  connect(rad_, &views::CTarvicView::panel_changed, this, [this](int c) {
    panel = c;
    emit seitenfeld_gewechselt(c);
  });
}

bool GrafikAnsicht::eventFilter(QObject* o, QEvent* e) {
  if (o == rad_ && e->type() == QEvent::Paint) uebernehmen();
  return QWidget::eventFilter(o, e);
}

void GrafikAnsicht::contextMenuEvent(QContextMenuEvent* e) {
  emit kontextmenu(kontextmenu_von(art_, size(), e->pos()), e->globalPos());
  e->accept();
}

void GrafikAnsicht::uebernehmen() {
  if (rad_ == nullptr) return;
  using M = views::CTarvicView::Mode;
  const bool side = nebeneinander;
  switch (modus) {
    case Modus::Erstes:
      rad_->set_charts(erstes, erstes);
      rad_->set_mode(M::Single);
      break;
    case Modus::Zweites:
      rad_->set_charts(zweites, zweites);
      rad_->set_mode(M::Single);
      break;
    case Modus::Ineinander:
      rad_->set_charts(erstes, zweites);
      rad_->set_mode(M::Inside);
      break;
    case Modus::Nebeneinander:
      rad_->set_charts(erstes, zweites);
      rad_->set_mode(M::Side);
      break;
    case Modus::Umgekehrt:
      rad_->set_charts(side ? zweites : erstes, side ? erstes : zweites);
      rad_->set_mode(side ? M::Side : M::Reversed);
      break;
  }
  rad_->set_context(&app_.bild, &app_.orben, chart::selected_bodies(app_.programm.body_switches()));
  rad_->set_user_name(app_.programm.benutzer_name);
  rad_->set_panel(panel);
}

void GrafikAnsicht::zeichnen() {
  update();
  // The wheel is a child of its own: it needs its own pass.
  if (rad_ != nullptr) rad_->update();
}

void GrafikAnsicht::fuer_druck() {
  uebernehmen();
}

bool GrafikAnsicht::befehl(int id) {
  if (rad_ == nullptr) return false;
  uebernehmen();
  if (!rad_->command(id)) return false;
  panel = rad_->panel();
  return true;
}

bool GrafikAnsicht::markiert(int id) const {
  // The panel from the field: the wheel takes it over only at its next pass.
  if (rad_ == nullptr) return false;
  return rad_->filter().checked(id) || (panel >= 0 && views::panel_command_id(panel) == id);
}

const chart::horoskop* GrafikAnsicht::a() const {
  switch (modus) {
    case Modus::Zweites:
      return zweites;
    case Modus::Umgekehrt:
      return zweites;
    default:
      return erstes;
  }
}

const chart::horoskop* GrafikAnsicht::b() const {
  switch (modus) {
    case Modus::Erstes:
      return erstes;
    case Modus::Zweites:
      return zweites;
    case Modus::Umgekehrt:
      return erstes;
    default:
      return zweites;
  }
}

void GrafikAnsicht::paintEvent(QPaintEvent*) {
  if (art_ != kGrafik) {
    // The data tables, lists and interpretation texts are not part of the program yet.
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    p.setPen(Qt::gray);
    p.drawText(rect(), Qt::AlignCenter,
               QStringLiteral("Diese Ansicht ist in dieser Version noch nicht enthalten."));
    return;
  }
}

// ----- child window

KindFenster::KindFenster(Anwendung& app, GrafikAnsicht* ansicht) : app_(app), ansicht_(ansicht) {
  setWidget(ansicht);
  setAttribute(Qt::WA_DeleteOnClose);
}

void KindFenster::titel_setzen(const QString& dokument) {
  setWindowTitle(dokument + QStringLiteral(" - ") + QLatin1String(art_name(art())));
}

void KindFenster::closeEvent(QCloseEvent* e) {
  // The last window of a document closes the document, after the save question.
  Hauptfenster* h = app_.hauptfenster();
  Dokument* d = ansicht_->dok;
  const bool letztes = h != nullptr && d != nullptr && h->fenster_von(d).size() == 1;
  if (letztes && !h->wird_geschlossen() && !app_.schliessen_erlaubt(*d)) {
    e->ignore();
    return;
  }
  position_schreiben(app_.profil(), QLatin1String(art_name(art())),
                     normalGeometry().isValid() ? normalGeometry() : geometry(), zustand_von(this));
  QMdiSubWindow::closeEvent(e);
  if (letztes) h->dokument_geschlossen(d);
}

// ----- main window

Hauptfenster::Hauptfenster(Anwendung& app) : app_(app), drucker_(app.profil()) {
  setObjectName(QStringLiteral("hauptfenster"));
  setAcceptDrops(true);
  mdi_ = new QMdiArea;
  mdi_->setBackground(palette().brush(QPalette::Dark));
  setCentralWidget(mdi_);
  connect(mdi_, &QMdiArea::subWindowActivated, this,
          [this](QMdiSubWindow* w) { kind_aktiviert(w); });

  symbolleiste_ = addToolBar(QStringLiteral("Symbolleiste"));
  symbolleiste_->setObjectName(QStringLiteral("symbolleiste"));
  addToolBarBreak();
  auswahlleiste_ = addToolBar(QStringLiteral("Auswahlleiste"));
  auswahlleiste_->setObjectName(QStringLiteral("auswahlleiste"));
  for (int i = 0; i < 2; ++i) {
    auswahl_[i] = new QComboBox;
    auswahl_[i]->setObjectName(QStringLiteral("auswahl%1").arg(101 + i));
    auswahl_[i]->setFixedWidth(200);
    auswahl_[i]->setToolTip(i == 0 ? QStringLiteral("1. Horoskop") : QStringLiteral("2. Horoskop"));
    connect(auswahl_[i], qOverload<int>(&QComboBox::activated), this,
            [this, i](int index) { auswahl(i, index); });
  }
  uhr_ = new QLabel(QStringLiteral("12:00:00"));
  uhr_->setObjectName(QStringLiteral("uhr"));
  statusBar()->addPermanentWidget(uhr_);
  statusBar()->showMessage(QStringLiteral("Bereit"));
  uhr_timer_ = new QTimer(this);
  connect(uhr_timer_, &QTimer::timeout, this, [this] {
    const QTime t = QTime::currentTime();
    uhr_->setText(QString::asprintf("%02d:%02d:%02d", t.hour(), t.minute(), t.second()));
  });
  uhr_timer_->start(1000);
  uhr_397_ = new QTimer(this);
  uhr_397_->setObjectName(QStringLiteral("uhr397"));
  connect(uhr_397_, &QTimer::timeout, this, [this] { uhr_tick(); });
  menus_bauen();
  titel_auffrischen();
}

Hauptfenster::~Hauptfenster() {
  // Chart windows still open (a save question answered "Abbrechen" at the end) are taken down
  // with the base class, and the area activates the rest as each goes: this window is no
  // longer there to follow.
  disconnect(mdi_, nullptr, this, nullptr);
  for (KindFenster* k : kinder()) {
    disconnect(k, nullptr, this, nullptr);
    disconnect(k->ansicht(), nullptr, this, nullptr);
  }
}

QAction* Hauptfenster::neu(int id, const char* label, std::function<void()> ziel) {
  auto* a = new QAction(QString::fromUtf8(label), this);
  a->setObjectName(QStringLiteral("id%1").arg(id));
  a->setData(id);
  if (ziel) {
    connect(a, &QAction::triggered, this, [ziel = std::move(ziel)] { ziel(); });
  } else {
    a->setEnabled(false);  // its dialog or view is not part of the program yet
    a->setProperty("fehlt", true);
  }
  aktionen_[id] = a;
  return a;
}

QAction* Hauptfenster::aktion(int id) const {
  const auto it = aktionen_.find(id);
  return it == aktionen_.end() ? nullptr : it->second;
}

void Hauptfenster::menus_bauen() {
  auto ws = [this] { return app_.arbeitsbereich(); };
  auto nach = [this](bool) { auffrischen(); };
  // Application and frame.
  neu(57600, "&Neu", [this] { app_.neues_dokument(); });
  neu(57601, "Ö&ffnen...", [this] { oeffnen(); });
  neu(57603, "&Speichern", [this] { app_.speichern(false); });
  neu(57604, "Speichern &unter...", [this] { app_.speichern(true); });
  neu(57606, "Drucker&einrichtung...", [this] { drucker_.druckereinrichtung(this); });
  // Printing the wheel of the active chart window.
  auto rad_drucken = [this](bool vorschau) {
    KindFenster* k = aktives_kind();
    if (k == nullptr || k->ansicht()->rad() == nullptr) return;
    k->ansicht()->fuer_druck();
    if (vorschau)
      drucker_.seitenansicht(this, *k->ansicht()->rad());
    else
      drucker_.drucken(this, *k->ansicht()->rad());
  };
  neu(57607, "&Drucken...", [=] { rad_drucken(false); });
  neu(57609, "Seitenansic&ht", [=] { rad_drucken(true); });
  neu(57665, "&Beenden", [this] { close(); });
  neu(57664, "Inf&o über Vireon...", [this] { info(); });
  // Document.
  neu(32780, "Allgemeine Einstellungen", [this] { einstellungen(); });
  neu(32781, "Aspekte und Orben", [this] { orben(); });
  neu(32782, "Darstellung und Farben", [this] { darstellung(); });
  neu(32783, "Ändern 1. Horoskop", [=, this] { nach(ws()->edit(0)); });
  neu(32791, "Ändern 2. Horoskop", [=, this] { nach(ws()->edit(1)); });
  neu(32784, "Horoskop korrigieren");
  neu(32785, "Konstellation suchen");
  neu(32834, "Neues Ereignis eingeben", [=, this] { nach(ws()->new_event()); });
  neu(32935, "Neues Ereignis aus Datenbank", [=, this] { nach(ws()->event_from_database()); });
  // The document's event items act on the event selected in its open event control.
  auto steuer = [this] {
    Dokument* d = app_.aktives_dokument();
    return d != nullptr ? d->steuer.data() : nullptr;
  };
  neu(32961, "aktuelles Ereignis löschen", [=, this] {
    if (ereignis_steuer* e = steuer()) nach(e->aktuelles_loeschen());
  });
  neu(32962, "aktuelles Ereignis ändern", [=, this] {
    if (ereignis_steuer* e = steuer()) nach(e->aktuelles_aendern());
  });
  neu(32937, "&Ereignissteuerung", [this] {
    Dokument* d = app_.aktives_dokument();
    if (d == nullptr) return;
    ereignis_steuer::oeffnen(d->steuer, *d->ws, this, app_.profil(), steuer_rueckrufe(d));
    zustand_auffrischen();
  });
  neu(32975, "&Hier und Jetzt", [=, this] { nach(ws()->here_and_now()); });
  neu(32847, "Koch Häuser", [=, this] {
    ws()->toggle_house_system(0);
    auffrischen();
  });
  neu(32848, "Placidus Häuser", [=, this] {
    ws()->toggle_house_system(1);
    auffrischen();
  });
  neu(32849, "30 Grad Häuser", [=, this] {
    ws()->toggle_house_system(2);
    auffrischen();
  });
  for (int id : {32847, 32848, 32849}) aktion(id)->setCheckable(true);
  neu(32880, "&Neues 1. Radix eingeben", [=, this] { nach(ws()->new_radix(0)); });
  neu(32881, "Neues 2. Radix eingeben", [=, this] { nach(ws()->new_radix(1)); });
  neu(32920, "Neues 1. Horoskop aus &Datenbank", [=, this] { nach(ws()->from_database(0)); });
  neu(32919, "Neues 2. Horoskop aus Datenbank", [=, this] { nach(ws()->from_database(1)); });
  // Personar, Solar, Lunar, Composite, Kombin (types 1..5) for the three source/target pairs.
  const char* weitere[] = {"Personar", "Solar", "Lunar", "Composite", "Kombin"};
  const std::pair<int, int> paare[] = {{0, 0}, {0, 1}, {1, 1}};
  for (int g = 0; g < 3; ++g)
    for (int k = 0; k < 5; ++k)
      neu(32938 + g * 5 + k, weitere[k],
          [=, this] { nach(ws()->new_chart(k + 1, paare[g].first, paare[g].second)); });
  neu(32957, "Composite aus 1 und 2  -> 1",
      [=, this] { nach(ws()->new_chart(chart::typ::Composite, 0, 0)); });
  neu(32958, "Kombin aus 1 und 2  -> 1",
      [=, this] { nach(ws()->new_chart(chart::typ::Combine, 0, 0)); });
  neu(32959, "Composite aus 1 und 2  -> 2",
      [=, this] { nach(ws()->new_chart(chart::typ::Composite, 0, 1)); });
  neu(32960, "Kombin aus 1 und 2  -> 2",
      [=, this] { nach(ws()->new_chart(chart::typ::Combine, 0, 1)); });
  neu(32954, "aktuelles Horoskop auf 1. Stelle", [=, this] { nach(ws()->move_to_front(0)); });
  neu(32955, "aktuelles Horoskop auf 1. Stelle", [=, this] { nach(ws()->move_to_front(1)); });
  neu(32964, "aktuelles Horoskop aus Liste löschen",
      [=, this] { nach(ws()->delete_from_list(0)); });
  neu(32965, "aktuelles Horoskop aus Liste löschen",
      [=, this] { nach(ws()->delete_from_list(1)); });
  neu(57643, "&Rückgängig", [=, this] { nach(ws()->undo()); });
  neu(32966, "Daten und Einstellungen &sichern", [this] { sichern(); });
  neu(32867, "Datenbank Vers.3 &importieren", [this] {
    document::Workspace* w = app_.arbeitsbereich();
    if (w == nullptr) return;
    dialoge::v3_importieren(this, app_.db, w->calc_context(),
                            static_cast<std::uint8_t>(w->house_system()), meldung());
  });
  neu(32976, "AAF Import", [this] { aaf_import(); });
  neu(32989, "AAF E&xport", [this] {
    document::Workspace* w = app_.arbeitsbereich();
    if (w != nullptr && w->first() != nullptr)
      dialoge::aaf_exportieren(this, *w->first(), "program");
  });
  neu(32990, "AAF Export");
  // Frame.
  neu(32821, "Horoskop &Grafik", [this] { grafik_oeffnen(); });
  // The data, lists and interpretation views are placeholders until their contents exist.
  const std::pair<int, const char*> daten[] = {
      {32931, "Horoskop-Daten"}, {32823, "&Planetenpositionen"}, {32833, "&Elemente"},
      {32824, "&Aspekte"},       {32825, "&Halbsummen"},         {32827, "Halbsummen&baum"}};
  for (const auto& [id, text] : daten) neu(id, text, [this] { ansicht_oeffnen(kDaten); });
  neu(32932, "&Liste - Übersicht", [this] { ansicht_oeffnen(kListen); });
  neu(32974, "&Listen");
  neu(32977, "Radix Interpretation");
  neu(32978, "Jahresvorschau");
  neu(32979, "Partner Deutung");
  neu(32988, "Textprogramm einrichten");
  neu(32983, "alle 5 Sekunden", [this] { uhr_starten(5); });
  neu(32984, "alle 15 Sekunden", [this] { uhr_starten(15); });
  neu(32985, "jede Minute", [this] { uhr_starten(60); });
  neu(32987, "Uhr  AUS", [this] { uhr_aus(); });
  for (int id : {32983, 32984, 32985}) aktion(id)->setCheckable(true);
  auto* wahl = neu(32927, "Aus&wahlleiste",
                   [this] { auswahlleiste_->setVisible(aktion(32927)->isChecked()); });
  wahl->setCheckable(true);
  wahl->setChecked(true);
  auto* sym = neu(59392, "&Symbolleiste",
                  [this] { symbolleiste_->setVisible(aktion(59392)->isChecked()); });
  sym->setCheckable(true);
  sym->setChecked(true);
  auto* status =
      neu(59393, "S&tatusleiste", [this] { statusBar()->setVisible(aktion(59393)->isChecked()); });
  status->setCheckable(true);
  status->setChecked(true);
  // Child: chart modes.
  neu(32786, "&1. Horoskop", [this] { modus_setzen(Modus::Erstes); });
  neu(32787, "&2. Horoskop", [this] { modus_setzen(Modus::Zweites); });
  neu(32788, "1. und 2. &ineinander", [this] { modus_setzen(Modus::Ineinander); });
  neu(32789, "1. und 2. &nebeneinander", [this] { modus_setzen(Modus::Nebeneinander); });
  neu(32790, "1. und 2. &umgekehrt", [this] { modus_setzen(Modus::Umgekehrt); });
  for (int id = 32786; id <= 32790; ++id) aktion(id)->setCheckable(true);
  neu(32832, "Horoskop verschieben", [this] { verschieben_oeffnen(); });
  // Wheel: aspects drawn and side panels.
  // The wheel's own commands go to the active wheel.
  auto rad_befehl = [this](int id) {
    return [this, id] {
      if (KindFenster* k = aktives_kind(); k != nullptr && k->ansicht()->befehl(id))
        zustand_auffrischen();
    };
  };
  const std::pair<int, const char*> filter[] = {{32872, "alle Aspekte zeichnen"},
                                                {32850, "keine Aspekte zeichnen"},
                                                {32851, "nur Hauptwinkel (Con - Sxt)"},
                                                {32854, "nur Nebenwinkel"},
                                                {32852, "nur Spannungswinkel"},
                                                {32853, "nur harmonische Winkel"},
                                                {32855, "nur Q-Winkel"}};
  for (const auto& [id, text] : filter) neu(id, text, rad_befehl(id))->setCheckable(true);
  const std::pair<int, const char*> panels[] = {
      {32856, "Planetenpositionen"},    {32857, "Elemente Auszählung"},
      {32861, "Elemente Auflistung"},   {32858, "Aspekte"},
      {32859, "Halbsummenbaum"},        {32863, "Elemente 2 Auszählung"},
      {32864, "Elemente 2 Auflistung"}, {32865, "Halbsummenbaum 2 -> 1"}};
  for (const auto& [id, text] : panels) neu(id, text, rad_befehl(id))->setCheckable(true);
  // Windows.
  neu(57648, "&Neues Fenster", [this] {
    if (KindFenster* alt = aktives_kind()) fenster_erzeugen(alt->ansicht()->dok, alt->art(), alt);
  });
  neu(57650, "Über&lappend", [this] { mdi_->cascadeSubWindows(); });
  neu(57651, "&Nebeneinander", [this] { mdi_->tileSubWindows(); });

  aktion(57600)->setIcon(style()->standardIcon(QStyle::SP_FileIcon));
  aktion(57601)->setIcon(style()->standardIcon(QStyle::SP_DialogOpenButton));
  aktion(57603)->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
  aktion(57664)->setIcon(style()->standardIcon(QStyle::SP_MessageBoxQuestion));
  aktion(57600)->setShortcut(QKeySequence::New);
  aktion(57601)->setShortcut(QKeySequence::Open);
  aktion(57603)->setShortcut(QKeySequence::Save);
  aktion(57607)->setShortcut(QKeySequence::Print);
  aktion(57607)->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
  aktion(57643)->setShortcut(QKeySequence::Undo);
  for (int id : {57600, 57601, 57603, 57607}) symbolleiste_->addAction(aktion(id));
  symbolleiste_->addSeparator();
  for (int id : {32880, 32881, 57643, 32821, 32931, 32932}) symbolleiste_->addAction(aktion(id));
  symbolleiste_->addSeparator();
  symbolleiste_->addAction(aktion(57664));
  symbolleiste_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  auswahlleiste_->addWidget(auswahl_[0]);
  auswahlleiste_->addSeparator();
  auswahlleiste_->addWidget(auswahl_[1]);
  menu_128();
}

// Menu 128: no document open.
void Hauptfenster::menu_128() {
  menuBar()->clear();
  QMenu* datei = menuBar()->addMenu(QStringLiteral("&Datei"));
  datei->addAction(aktion(57600));
  datei->addAction(aktion(57601));
  datei->addSeparator();
  datei->addAction(aktion(57606));
  datei->addSeparator();
  zuletzt_menu_ = datei->addMenu(QStringLiteral("Zuletzt geöffnete Dateien"));
  datei->addSeparator();
  datei->addAction(aktion(57665));
  QMenu* ansicht = menuBar()->addMenu(QStringLiteral("&Ansicht"));
  ansicht->addAction(aktion(59392));
  ansicht->addAction(aktion(59393));
  menuBar()->addMenu(QStringLiteral("&?"))->addAction(aktion(57664));
  ohne_dokument_menu_ = true;
  zuletzt_auffrischen();
}

// Menus 129 (wheel), 130 (data), 131 (lists) and 132 (interpretation).
void Hauptfenster::menu_fuer(int art) {
  menuBar()->clear();
  menu_art_ = art;
  auto add = [this](QMenu* m, std::initializer_list<int> ids) {
    for (int id : ids) {
      if (id == 0)
        m->addSeparator();
      else
        m->addAction(aktion(id));
    }
  };
  QMenu* datei = menuBar()->addMenu(QStringLiteral("&Datei"));
  add(datei, {57600, 57601, 57603, 57604, 0, 32966, 32867, 32976, 32989, 0});
  if (art == kGrafik) add(datei, {57607, 57609});
  add(datei, {57606, 0});
  zuletzt_menu_ = datei->addMenu(QStringLiteral("Zuletzt geöffnete Dateien"));
  add(datei, {0, 57665});
  const std::initializer_list<int> ansichten = {59392, 32927, 59393, 0,     32821, 32931,
                                                32823, 32833, 32824, 32825, 32827, 32932};
  if (art == kListen || art == kDeutung) {
    if (art == kListen) {
      menuBar()->addAction(aktion(32974));
      add(menuBar()->addMenu(QStringLiteral("&Optionen")), {32780, 32781, 0, 32990});
    }
    add(menuBar()->addMenu(QStringLiteral("&Ansicht")), ansichten);
    add(menuBar()->addMenu(QStringLiteral("&Fenster")), {57648, 57650, 57651});
    add(menuBar()->addMenu(QStringLiteral("&?")), {57664});
    ohne_dokument_menu_ = false;
    zuletzt_auffrischen();
    return;
  }
  QMenu* bearbeiten = menuBar()->addMenu(QStringLiteral("&Bearbeiten"));
  add(bearbeiten, {57643, 0, 32783, 32791, 0});
  add(bearbeiten->addMenu(QStringLiteral("1. Horoskop")), {32954, 32964});
  add(bearbeiten->addMenu(QStringLiteral("2. Horoskop")), {32955, 32965});
  add(bearbeiten, {0, 32847, 32848, 32849, 0, 32784, 32785, 32832});
  QMenu* mehr = menuBar()->addMenu(QStringLiteral("&Mehr"));
  add(mehr, {32880, 32881, 0, 32920, 32919, 0});
  const char* gruppen[] = {"Weiteres für 1. Horoskop -> 1", "Weiteres für 1. Horoskop -> 2",
                           "Weiteres für 2. Horoskop -> 2"};
  for (int g = 0; g < 3; ++g) {
    QMenu* sub = mehr->addMenu(QString::fromUtf8(gruppen[g]));
    for (int k = 0; k < 5; ++k) sub->addAction(aktion(32938 + g * 5 + k));
  }
  add(mehr, {0, 32957, 32958, 32959, 32960});
  add(menuBar()->addMenu(QStringLiteral("Texte")), {32977, 32978, 32979, 0, 32988});
  add(menuBar()->addMenu(QStringLiteral("&Ereignis")),
      {32834, 32935, 32962, 32961, 0, 32937, 32975});
  QMenu* optionen = menuBar()->addMenu(QStringLiteral("&Optionen"));
  add(optionen, {32780, 32781, 32782, 0, 32872, 32850, 32851, 32854, 32852, 32853, 32855, 0});
  add(optionen->addMenu(QStringLiteral("Seitenfeld")),
      {32856, 32857, 32861, 32858, 32859, 32863, 32864, 32865});
  add(menuBar()->addMenu(QStringLiteral("&Uhr")), {32983, 32984, 32985, 32987});
  QMenu* ansicht = menuBar()->addMenu(QStringLiteral("&Ansicht"));
  add(ansicht, ansichten);
  add(ansicht, {0, 32786, 32787, 32788, 32789, 32790});
  add(menuBar()->addMenu(QStringLiteral("&Fenster")), {57648, 57650, 57651});
  add(menuBar()->addMenu(QStringLiteral("&?")), {57664});
  ohne_dokument_menu_ = false;
  zuletzt_auffrischen();
}

void Hauptfenster::zuletzt_auffrischen() {
  if (zuletzt_menu_ == nullptr) return;
  zuletzt_menu_->clear();
  int n = 1;
  for (const QString& p : app_.zuletzt()) {
    auto* a = zuletzt_menu_->addAction(QStringLiteral("&%1 %2").arg(n++).arg(p));
    connect(a, &QAction::triggered, this, [this, p] {
      if (!app_.dokument_oeffnen(p, true)) auffrischen();
    });
  }
  zuletzt_menu_->setEnabled(!app_.zuletzt().isEmpty());
}

void Hauptfenster::zeigen() {
  QSettings& p = app_.profil();
  const auto pos = position_lesen(p, QStringLiteral("MainWindowPos"));
  if (pos)
    setGeometry(*pos);
  else
    resize(1100, 780);
  const bool tools = p.value(QStringLiteral("Settings/Symbolleiste"), 1).toInt() != 0;
  symbolleiste_->setVisible(tools);
  aktion(59392)->setChecked(tools);
  zustand_auffrischen();  // without a document its commands are off
  show();
  if (p.value(QStringLiteral("Settings/MainWindowState"), 3).toInt() == 3 && pos) showMaximized();
}

void Hauptfenster::closeEvent(QCloseEvent* e) {
  if (!geschlossen_ && !app_.schliessen_erlaubt()) {
    e->ignore();
    return;
  }
  geschlossen_ = true;
  QSettings& p = app_.profil();
  position_schreiben(p, QStringLiteral("Main"), normalGeometry(), zustand_von(this));
  p.setValue(QStringLiteral("Settings/Symbolleiste"), symbolleiste_->isVisible() ? 1 : 0);
  for (KindFenster* k : kinder()) k->close();
  e->accept();
}

namespace {

QString tvc_datei(const QMimeData* m) {
  if (m == nullptr || !m->hasUrls() || m->urls().size() != 1) return {};
  const QString pfad = m->urls().first().toLocalFile();
  return pfad.endsWith(QStringLiteral(".tvc"), Qt::CaseInsensitive) ? pfad : QString();
}

}  // namespace

void Hauptfenster::dragEnterEvent(QDragEnterEvent* e) {
  if (!tvc_datei(e->mimeData()).isEmpty()) e->acceptProposedAction();
}

void Hauptfenster::dropEvent(QDropEvent* e) {
  const QString pfad = tvc_datei(e->mimeData());
  if (pfad.isEmpty()) return;
  e->acceptProposedAction();
  app_.dokument_oeffnen(pfad, true);
}

QList<KindFenster*> Hauptfenster::kinder() const {
  QList<KindFenster*> l;
  for (QMdiSubWindow* w : mdi_->subWindowList())
    if (auto* k = qobject_cast<KindFenster*>(w)) l << k;
  return l;
}

KindFenster* Hauptfenster::aktives_kind() const {
  // The current window stays current while a tool window has the focus.
  if (auto* k = qobject_cast<KindFenster*>(mdi_->currentSubWindow())) return k;
  const auto l = kinder();
  return l.isEmpty() ? nullptr : l.first();
}

KindFenster* Hauptfenster::ansicht_oeffnen(int art) {
  Dokument* d = app_.aktives_dokument();
  if (d == nullptr) return nullptr;
  if (art == kListen) uhr_aus();
  KindFenster* aktiv = aktives_kind();
  for (KindFenster* k : kinder()) {
    if (k->art() != art || k->ansicht()->dok != d) continue;
    // The data view takes over the chart mode of the window it was opened from.
    if (aktiv != nullptr && aktiv != k && art == kDaten)
      k->ansicht()->modus = aktiv->ansicht()->modus;
    mdi_->setActiveSubWindow(k);
    k->ansicht()->zeichnen();
    return k;
  }
  return fenster_erzeugen(d, art, aktiv != nullptr && aktiv->ansicht()->dok == d ? aktiv : nullptr);
}

KindFenster* Hauptfenster::fenster_erzeugen(Dokument* d, int art, KindFenster* vorlage) {
  document::Workspace* ws = d->ws.get();
  GrafikAnsicht* v = ansicht_neu(art);
  v->dok = d;
  if (vorlage != nullptr) {
    v->erstes = vorlage->ansicht()->erstes;
    v->zweites = vorlage->ansicht()->zweites;
    v->modus = vorlage->ansicht()->modus;
  } else {
    v->erstes = ws->first();
    v->zweites = ws->second();
  }
  v->panel = static_cast<int>(static_cast<std::int32_t>(ws->side_panel));
  if (v->panel < -1 || v->panel > 7) v->panel = -1;
  auto* k = new KindFenster(app_, v);
  mdi_->addSubWindow(k);
  k->titel_setzen(d->titel());
  connect(k, &QObject::destroyed, this, [this] {
    QTimer::singleShot(0, this, [this] {
      if (kinder().isEmpty() && !ohne_dokument_menu_) menu_128();
    });
  });
  QSettings& p = app_.profil();
  const QString name = QLatin1String(art_name(art));
  const auto pos = position_lesen(p, name + QStringLiteral("WindowPos"));
  if (pos)
    k->setGeometry(*pos);
  else
    k->resize(mdi_->size() * 0.9);
  if (p.value(QStringLiteral("Settings/%1WindowState").arg(name), 3).toInt() == 3)
    k->showMaximized();
  else
    k->show();
  mdi_->setActiveSubWindow(k);
  kind_aktiviert(k);
  return k;
}

GrafikAnsicht* Hauptfenster::ansicht_neu(int art) {
  auto* v = new GrafikAnsicht(app_, art);
  connect(v, &GrafikAnsicht::kontextmenu, this, [this](int menu, QPoint wo) {
    QMenu* m = kontextmenu_bauen(menu);
    m->exec(wo);
    m->deleteLater();
  });
  connect(v, &GrafikAnsicht::statustext, this, [this](const QString& t) {
    if (t.isEmpty())
      statusBar()->showMessage(QStringLiteral("Bereit"));
    else
      statusBar()->showMessage(t);
  });
  // The panel choice goes back to the document (also when one chart turned 5..7 into 1..3).
  connect(v, &GrafikAnsicht::seitenfeld_gewechselt, this, [this, v](int c) {
    if (KindFenster* k = aktives_kind(); k == nullptr || k->ansicht() != v) return;
    if (v->dok != nullptr) v->dok->ws->side_panel = static_cast<std::uint32_t>(c);
    zustand_auffrischen();
  });
  return v;
}

void Hauptfenster::dokument_neu(Dokument* d) {
  fenster_erzeugen(d, kGrafik, nullptr);
  auffrischen();
}

void Hauptfenster::dokument_zeigen(Dokument* d) {
  for (KindFenster* k : kinder()) {
    if (k->ansicht()->dok != d) continue;
    mdi_->setActiveSubWindow(k);
    return;
  }
  dokument_neu(d);
}

QList<KindFenster*> Hauptfenster::fenster_von(const Dokument* d) const {
  QList<KindFenster*> l;
  for (KindFenster* k : kinder())
    if (k->ansicht()->dok == d) l << k;
  return l;
}

void Hauptfenster::dokument_geschlossen(Dokument* d) {
  if (uhr_dokument_ == d) uhr_aus();
  // Both tool windows work on the document's workspace: they go first.
  if (d->steuer) d->steuer->close();
  delete d->steuer.data();
  for (KindFenster* k : fenster_von(d)) {
    if (k->ansicht()->schieber) k->ansicht()->schieber->close();
    delete k->ansicht()->schieber.data();
  }
  for (KindFenster* k : fenster_von(d)) {
    k->ansicht()->dok = nullptr;
    k->ansicht()->erstes = k->ansicht()->zweites = nullptr;
  }
  app_.schliessen(d);
  // Another document's window becomes active, or none is left.
  KindFenster* naechstes = nullptr;
  for (KindFenster* k : kinder())
    if (k->ansicht()->dok != nullptr && k->isVisible()) naechstes = k;
  if (naechstes != nullptr) {
    mdi_->setActiveSubWindow(naechstes);
    kind_aktiviert(naechstes);
  } else {
    app_.aktivieren(nullptr);
    menu_128();
  }
  titel_auffrischen();
  auswahl_fuellen();
  zustand_auffrischen();
}

void Hauptfenster::titel_auffrischen() {
  const QString t = app_.dokument_offen() ? app_.dokument_titel() : QString();
  setWindowTitle(t.isEmpty() ? QStringLiteral("Tarvic") : t + QStringLiteral(" - Tarvic"));
  for (KindFenster* k : kinder())
    if (k->ansicht()->dok != nullptr) k->titel_setzen(k->ansicht()->dok->titel());
}

void Hauptfenster::kind_aktiviert(QMdiSubWindow* w) {
  auto* k = qobject_cast<KindFenster*>(w);
  if (k == nullptr || k->ansicht()->dok == nullptr) return;
  app_.aktivieren(k->ansicht()->dok);
  document::Workspace* ws = app_.arbeitsbereich();
  // The document takes over the pair of the window that became active.
  auto gilt = [ws](chart::horoskop* h) { return h != nullptr && ws->position(h).has_value(); };
  GrafikAnsicht* v = k->ansicht();
  if (!gilt(v->erstes)) v->erstes = ws->first();
  if (!gilt(v->zweites)) v->zweites = ws->second();
  ws->set_current(v->erstes, v->zweites);
  if (menu_art_ != k->art() || ohne_dokument_menu_) menu_fuer(k->art());
  titel_auffrischen();
  auswahl_fuellen();
  zustand_auffrischen();
}

void Hauptfenster::auffrischen() {
  KindFenster* aktiv = aktives_kind();
  // The active window follows its document; the others keep their charts while these are
  // still in their document's list (event charts of the document are kept as they are).
  for (KindFenster* k : kinder()) {
    GrafikAnsicht* v = k->ansicht();
    if (v->dok == nullptr) continue;
    document::Workspace* ws = v->dok->ws.get();
    auto gilt = [ws](chart::horoskop* h) {
      return h != nullptr &&
             (ws->position(h).has_value() || h == ws->event_chart(0) || h == ws->event_chart(1));
    };
    if (k == aktiv) {
      v->erstes = ws->first();
      v->zweites = ws->second();
    } else {
      if (!gilt(v->erstes)) v->erstes = ws->first();
      if (!gilt(v->zweites)) v->zweites = ws->second();
    }
    v->zeichnen();
  }
  titel_auffrischen();
  auswahl_fuellen();
  zustand_auffrischen();
}

void Hauptfenster::auswahl_fuellen() {
  document::Workspace* ws = app_.arbeitsbereich();
  KindFenster* k = aktives_kind();
  for (int i = 0; i < 2; ++i) {
    QComboBox* c = auswahl_[i];
    c->clear();
    if (ws == nullptr) continue;
    for (std::size_t n = 0; n < ws->chart_count(); ++n) c->addItem(eintrag_text(ws->chart_at(n)));
    chart::horoskop* h = k != nullptr ? (i == 0 ? k->ansicht()->erstes : k->ansicht()->zweites)
                                      : (i == 0 ? ws->first() : ws->second());
    const auto p = ws->position(h);
    c->setCurrentIndex(p ? static_cast<int>(*p) : -1);
  }
}

void Hauptfenster::auswahl(int welche, int index) {
  document::Workspace* ws = app_.arbeitsbereich();
  KindFenster* k = aktives_kind();
  if (ws == nullptr || index < 0 || static_cast<std::size_t>(index) >= ws->chart_count()) return;
  chart::horoskop* h = &ws->chart_at(static_cast<std::size_t>(index));
  chart::horoskop* e = welche == 0 ? h : ws->first();
  chart::horoskop* z = welche == 1 ? h : ws->second();
  if (k != nullptr) {
    e = welche == 0 ? h : k->ansicht()->erstes;
    z = welche == 1 ? h : k->ansicht()->zweites;
    k->ansicht()->erstes = e;
    k->ansicht()->zweites = z;
    k->ansicht()->zeichnen();
  }
  ws->set_current(e, z);
  zustand_auffrischen();
}

void Hauptfenster::modus_setzen(Modus m) {
  KindFenster* k = aktives_kind();
  if (k == nullptr) return;
  GrafikAnsicht* v = k->ansicht();
  if (m == Modus::Nebeneinander) v->nebeneinander = true;
  if (m == Modus::Erstes || m == Modus::Zweites || m == Modus::Ineinander) v->nebeneinander = false;
  v->modus = m;
  v->zeichnen();
  zustand_auffrischen();
}

void Hauptfenster::zustand_auffrischen() {
  document::Workspace* ws = app_.arbeitsbereich();
  const bool dok = ws != nullptr && app_.dokument_offen();
  // Commands whose target exists follow the document's state.
  auto setzen = [this](int id, bool an) {
    if (QAction* a = aktion(id); a != nullptr && !a->property("fehlt").toBool()) a->setEnabled(an);
  };
  const bool erstes = dok && ws->first_edit() != nullptr && ws->first_edit()->calc_typ >= 0;
  const bool zweites = dok && ws->second_edit() != nullptr && ws->second_edit()->calc_typ >= 0;
  setzen(32783, erstes);
  setzen(32791, zweites);
  setzen(32954, dok && ws->first() != nullptr);
  setzen(32964, dok && ws->first() != nullptr);
  setzen(32955, dok && ws->second() != nullptr);
  setzen(32965, dok && ws->second() != nullptr);
  for (int id : {57603, 57604, 32880, 32881, 32834, 32975, 32847, 32848, 32849, 32821, 57648,
                 32931, 32823, 32833, 32824, 32825, 32827, 32932, 32983, 32984, 32985, 32987})
    setzen(id, dok);
  for (int g = 0; g < 3; ++g) {
    const bool erlaubt = dok && ws->derived_allowed(g == 2 ? 1 : 0);
    for (int k = 0; k < 5; ++k) setzen(32938 + g * 5 + k, erlaubt);
  }
  const bool paar = dok && ws->first() != nullptr && ws->second() != nullptr;
  for (int id = 32957; id <= 32960; ++id) setzen(id, paar);
  // The control is gone once closed, even before its object is.
  const bool steuer =
      dok && app_.aktives_dokument()->steuer && app_.aktives_dokument()->steuer->isVisible();
  setzen(32961, steuer);
  setzen(32962, steuer);
  for (int id : {32935, 32937, 32920, 32919, 32832, 32867, 32976, 32780, 32781, 32782, 32966})
    setzen(id, dok);
  const bool rad = aktives_kind() != nullptr && aktives_kind()->ansicht()->rad() != nullptr;
  setzen(57607, dok && rad);
  setzen(57609, dok && rad);
  setzen(32989, dok && ws->first() != nullptr);
  const bool undo = dok && ws->can_undo();
  setzen(57643, undo);
  aktion(57643)->setText(undo ? q(ws->undo_text()) : QStringLiteral("&Rückgängig"));
  for (int i = 0; i < 3; ++i) aktion(32847 + i)->setChecked(dok && ws->house_system() == i);
  KindFenster* aktiv = aktives_kind();
  for (int id = 32786; id <= 32790; ++id) setzen(id, aktiv != nullptr);
  if (KindFenster* k = aktiv) {
    const int m = static_cast<int>(k->ansicht()->modus);
    for (int i = 0; i < 5; ++i) aktion(32786 + i)->setChecked(i == m);
    for (int id : {32872, 32850, 32851, 32854, 32852, 32853, 32855, 32856, 32857, 32861, 32858,
                   32859, 32863, 32864, 32865}) {
      aktion(id)->setEnabled(k->ansicht()->rad() != nullptr);
      aktion(id)->setChecked(k->ansicht()->markiert(id));
    }
  } else {
    for (int id : {32872, 32850, 32851, 32854, 32852, 32853, 32855, 32856, 32857, 32861, 32858,
                   32859, 32863, 32864, 32865, 32832})
      aktion(id)->setEnabled(false);
  }
}

// ----- dialogs and tool windows

dialoge::Meldung Hauptfenster::meldung() {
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
    return places::ort_suchen(atlas, ui, ort, land, laenge, breite, jetzt.Datum, jetzt.Zeit,
                              &zeit_diff);
  };
  u.land_liste = [this] {
    return land_waehlen(QApplication::activeModalWidget(), "LandList98.txt",
                        app_.programm.atlas_pfad, meldung());
  };
  if (!dialoge::einstellungen_bearbeiten(this, app_.programm, 0, std::move(u))) return;
  app_.db.set_body_switches(app_.programm.body_switches());
  for (const auto& d : app_.dokumente()) d->ws->apply_general_settings(app_.einstellungen());
  auffrischen();
}

void Hauptfenster::darstellung() {
  KindFenster* k = aktives_kind();
  views::DarstellungsUmfeld u;
  u.beispiel = k != nullptr ? k->ansicht()->a() : nullptr;
  u.selected = chart::selected_bodies(app_.programm.body_switches());
  u.orbs = &app_.orben;
  u.datei = base::path_from_stored(std::string(kProgrammVerzeichnis) + "bild_par.ini");
  u.uebernommen = [this] {
    for (KindFenster* f : kinder()) f->ansicht()->zeichnen();
  };
  int seite = k != nullptr ? k->ansicht()->darstellung_seite : 0;
  views::darstellung_und_farben(this, app_.bild, std::move(u), &seite);
  if (k != nullptr) k->ansicht()->darstellung_seite = seite;
}

void Hauptfenster::orben() {
  KindFenster* k = aktives_kind();
  int tab = k != nullptr ? k->ansicht()->orb_tab : 0;
  const bool ok = dialoge::orben_bearbeiten(
      this, app_.orben, tab,
      base::path_from_stored(std::string(kProgrammVerzeichnis) + "orb_par.ini"), meldung());
  if (k != nullptr) k->ansicht()->orb_tab = tab;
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
        if (!chart::calculate(h, chart::kFromInput, chart::typ::Radix, w->calc_context()))
          return true;
        chart::horoskop& k = w->add_copy(h);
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
    for (KindFenster* k : fenster_von(d)) {
      GrafikAnsicht* v = k->ansicht();
      v->erstes = d->ws->base(v->erstes);
      v->zweites = d->ws->base(v->zweites);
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
  for (KindFenster* k : kinder())
    if (k->ansicht()->schieber) k->ansicht()->schieber->auffrischen();
}

void Hauptfenster::verschieben_oeffnen() {
  KindFenster* k = aktives_kind();
  if (k == nullptr || k->ansicht()->dok == nullptr) return;
  GrafikAnsicht* v = k->ansicht();
  document::Workspace& w = *v->dok->ws;
  QPointer<GrafikAnsicht> ansicht(v);
  VerschiebenRueckrufe rr;
  rr.meldung = [this](const QString& m) { app_.melden(m.toStdString()); };
  rr.auffrischen = [this] { auffrischen(); };
  rr.vorher = [ansicht, &w] {
    if (ansicht) w.set_current(ansicht->erstes, ansicht->zweites);
  };
  rr.geschlossen = [ansicht](const verschieben_stand& s) {
    if (ansicht) ansicht->stand = s;
  };
  verschieben::oeffnen(v->schieber, w, k, v->stand, std::move(rr));
}

QMenu* Hauptfenster::kontextmenu_bauen(int menu) {
  auto* m = new QMenu(this);
  m->setObjectName(QStringLiteral("kontext%1").arg(menu));
  std::vector<int> ids;
  switch (menu) {
    case 120:
      ids = {57603, 0, 32847, 32848, 32849, 0, 32783, 32791, 0, 32785, 32832, 32784, 0, 32780};
      break;
    case 125:
      ids = {32856, 32857, 32861, 32858, 32859, 32863, 32864, 32865, 0, 32781};
      break;
    case 119:
      ids = {32872, 32850, 32851, 32854, 32852, 32853, 32855, 0,
             32823, 32833, 32824, 32825, 32827, 0,     32782};
      break;
    default:
      ids = {32821, 32823, 32833, 32824, 32825, 32827, 32932};
      break;
  }
  for (int id : ids) {
    if (id == 0)
      m->addSeparator();
    else
      m->addAction(aktion(id));
  }
  return m;
}

void Hauptfenster::uhr_starten(int sekunden) {
  uhr_sekunden_ = sekunden;
  uhr_397_->start(sekunden * 1000);
  for (int i = 0; i < 3; ++i)
    aktion(32983 + i)->setChecked((sekunden == 5 ? 0 : sekunden == 15 ? 1 : 2) == i);
}

void Hauptfenster::uhr_aus() {
  uhr_397_->stop();
  uhr_horoskop_ = nullptr;
  uhr_dokument_ = nullptr;
  for (int i = 0; i < 3; ++i) aktion(32983 + i)->setChecked(false);
  if (KindFenster* k = aktives_kind()) k->ansicht()->zeichnen();
}

bool Hauptfenster::uhr_laeuft() const {
  return uhr_397_->isActive();
}

void Hauptfenster::uhr_tick() {
  document::Workspace* ws = app_.arbeitsbereich();
  KindFenster* k = aktives_kind();
  if (ws == nullptr || !app_.dokument_offen()) return;
  if (uhr_horoskop_ != nullptr) {
    // Only while the clock chart is still shown in the active window.
    const bool gezeigt =
        k != nullptr && ws->position(uhr_horoskop_).has_value() &&
        (k->ansicht()->erstes == uhr_horoskop_ || k->ansicht()->zweites == uhr_horoskop_);
    if (!gezeigt) {
      uhr_aus();
      return;
    }
    ws->set_clock_chart(uhr_horoskop_);
    k->ansicht()->zeichnen();
    return;
  }
  uhr_horoskop_ = ws->set_clock_chart(nullptr);
  uhr_dokument_ = app_.aktives_dokument();
  if (uhr_horoskop_ == nullptr) {
    uhr_aus();
    return;
  }
  auffrischen();
}

void Hauptfenster::oeffnen() {
  const QString pfad = QFileDialog::getOpenFileName(this, QStringLiteral("Öffnen"), QString(),
                                                    QStringLiteral("Dateityp Tarvic (*.tvc)"));
  if (!pfad.isEmpty()) app_.dokument_oeffnen(pfad, true);
}

void Hauptfenster::info() {
  QMessageBox::about(
      this, QStringLiteral("Info über Vireon"),
      QStringLiteral("<b>Vireon</b> (Tarvic) Version %1<br><br>Ortsdaten des Atlas: GeoNames "
                     "(geonames.org), Lizenz CC BY 4.0.")
          .arg(QString::fromLatin1(base::kVersion)));
}

}  // namespace shell
