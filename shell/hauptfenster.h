// The main window: the multiple-document area with the chart windows, menus, tool bar,
// selection bar, status bar with its clock, and the routing of the commands.
#pragma once

#include <QMainWindow>
#include <QMdiSubWindow>
#include <QPoint>
#include <QPointer>
#include <QSize>
#include <QWidget>
#include <functional>
#include <map>

#include "analysis/scratch.h"
#include "chart/horoskop.h"
#include "shell/ereignis_steuer.h"
#include "shell/verschieben.h"

class QAction;
class QComboBox;
class QLabel;
class QMdiArea;
class QMenu;
class QTimer;
class QToolBar;

#include "views/grafik_druck.h"

namespace shell {

class Anwendung;
struct Dokument;

// Which charts a chart window shows.
enum class Modus { Erstes, Zweites, Ineinander, Nebeneinander, Umgekehrt };

// The four view kinds of a document (the numbers of their menus).
inline constexpr int kGrafik = 129, kDaten = 130, kListen = 131, kDeutung = 132;

// The popup menu of a right click in a view of kind `art` whose client area has `groesse`:
// 120 chart, 125 side panels, 119 drawing (wheel), 124 view switch.
int kontextmenu_von(int art, QSize groesse, QPoint p);

// A view of a document: the window's own pair of current charts and its chart mode. The wheel
// view (kind 129) draws them; the data, lists and interpretation views are placeholders.
class GrafikAnsicht : public QWidget {
  Q_OBJECT
 public:
  explicit GrafikAnsicht(Anwendung& app, int art = kGrafik, QWidget* parent = nullptr);
  int art() const { return art_; }
  Dokument* dok = nullptr;  // none once the document is closed
  // The window's shifting window and what it kept of the last one.
  QPointer<verschieben> schieber;
  verschieben_stand stand;
  int orb_tab = 0;            // the method shown first in "Aspekte und Orben"
  int darstellung_seite = 0;  // and the page of "Darstellung und Farben"
  // Draws anew after the fields changed.
  void zeichnen();
  // Hands the fields to the wheel before it is printed.
  void fuer_druck();
  chart::horoskop* erstes = nullptr;
  chart::horoskop* zweites = nullptr;
  Modus modus = Modus::Erstes;
  bool nebeneinander = false;
  int panel = -1;
  // The charts drawn inside (A) and outside (B).
  const chart::horoskop* a() const;
  const chart::horoskop* b() const;
  // The wheel's commands (aspect filter, side panels); false when id is none of them.
  bool befehl(int id);
  bool markiert(int id) const;
  views::CTarvicView* rad() const { return rad_; }

 signals:
  void statustext(const QString& text);
  void seitenfeld_gewechselt(int choice);
  void kontextmenu(int menu, QPoint global);

 protected:
  void paintEvent(QPaintEvent*) override;
  bool eventFilter(QObject* o, QEvent* e) override;
  void contextMenuEvent(QContextMenuEvent* e) override;

 private:
  // Hands the fields to the wheel.
  void uebernehmen();
  Anwendung& app_;
  int art_;
  views::CTarvicView* rad_ = nullptr;
};

// A child window of one view kind; it keeps the placement of its kind in the profile.
class KindFenster : public QMdiSubWindow {
  Q_OBJECT
 public:
  KindFenster(Anwendung& app, GrafikAnsicht* ansicht);
  GrafikAnsicht* ansicht() const { return ansicht_; }
  void titel_setzen(const QString& dokument);
  int art() const { return ansicht_->art(); }

 protected:
  void closeEvent(QCloseEvent* e) override;

 private:
  Anwendung& app_;
  GrafikAnsicht* ansicht_;
};

class Hauptfenster : public QMainWindow {
  Q_OBJECT
 public:
  explicit Hauptfenster(Anwendung& app);
  ~Hauptfenster() override;

  // Placement from the profile, shown, maximised when stored so.
  void zeigen();
  // The document's charts changed: views, selectors, titles and command states.
  void auffrischen();
  // A new or opened document gets its wheel window; an open one is shown.
  void dokument_neu(Dokument* d);
  void dokument_zeigen(Dokument* d);
  void dokument_geschlossen(Dokument* d);
  QList<KindFenster*> fenster_von(const Dokument* d) const;
  // The event control of a document: opened or refilled with the event selected.
  void ereignis_zeigen(Dokument* d, const chart::ereignis& e);
  void verschieben_auffrischen();
  bool wird_geschlossen() const { return geschlossen_; }
  void titel_auffrischen();
  void zuletzt_auffrischen();

  QAction* aktion(int id) const;
  KindFenster* aktives_kind() const;
  QList<KindFenster*> kinder() const;
  // "Horoskop &Grafik": activates the wheel window or opens one; likewise the other kinds.
  KindFenster* grafik_oeffnen() { return ansicht_oeffnen(kGrafik); }
  KindFenster* ansicht_oeffnen(int art);
  // The active chart window's popup menu, as it would open.
  QMenu* kontextmenu_bauen(int menu);

  // The clock: a tick every 5, 15 or 60 seconds makes or updates the clock chart.
  void uhr_starten(int sekunden);
  void uhr_aus();
  bool uhr_laeuft() const;
  void uhr_tick();
  const chart::horoskop* uhr_horoskop() const { return uhr_horoskop_; }

 protected:
  void closeEvent(QCloseEvent* e) override;
  // A ".tvc" file dropped on the window is opened.
  void dragEnterEvent(QDragEnterEvent* e) override;
  void dropEvent(QDropEvent* e) override;

 private:
  QAction* neu(int id, const char* label, std::function<void()> ziel = {});
  void menus_bauen();
  void menu_128();
  void menu_fuer(int art);
  void zustand_auffrischen();
  void auswahl_fuellen();
  void kind_aktiviert(QMdiSubWindow* w);
  void modus_setzen(Modus m);
  GrafikAnsicht* ansicht_neu(int art);
  KindFenster* fenster_erzeugen(Dokument* d, int art, KindFenster* vorlage);
  SteuerRueckrufe steuer_rueckrufe(Dokument* d);
  std::function<void(const std::string&)> meldung();
  void einstellungen();
  void orben();
  void darstellung();
  void sichern();
  void aaf_import();
  void verschieben_oeffnen();
  void dialoge_verbinden();
  void auswahl(int welche, int index);
  void oeffnen();
  void info();

  Anwendung& app_;
  QMdiArea* mdi_;
  QToolBar* symbolleiste_;
  QToolBar* auswahlleiste_;
  QComboBox* auswahl_[2];
  QLabel* uhr_;
  QTimer* uhr_timer_;
  QTimer* uhr_397_;
  int uhr_sekunden_ = 0;
  chart::horoskop* uhr_horoskop_ = nullptr;
  Dokument* uhr_dokument_ = nullptr;
  int menu_art_ = 0;
  QMenu* zuletzt_menu_ = nullptr;
  std::map<int, QAction*> aktionen_;
  bool ohne_dokument_menu_ = false;
  bool menus_gebaut_ = false;
  bool geschlossen_ = false;  // the save question was answered
  views::GrafikDrucker drucker_;
};

}  // namespace shell
