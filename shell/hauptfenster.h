// The main window: the multiple-document area with the chart windows, menus, tool bar,
// selection bar, status bar with its clock, and the routing of the commands.
#pragma once

#include <QMainWindow>
#include <QMdiSubWindow>
#include <QWidget>
#include <functional>
#include <map>

#include "analysis/scratch.h"
#include "chart/horoskop.h"

class QAction;
class QComboBox;
class QLabel;
class QMdiArea;
class QMenu;
class QTimer;
class QToolBar;

namespace views {
class CTarvicView;
}

namespace shell {

class Anwendung;

// Which charts a chart window shows.
enum class Modus { Erstes, Zweites, Ineinander, Nebeneinander, Umgekehrt };

// The wheel view (kind 129): the window's own pair of current charts drawn as a wheel.
class GrafikAnsicht : public QWidget {
  Q_OBJECT
 public:
  explicit GrafikAnsicht(Anwendung& app, QWidget* parent = nullptr);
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

 protected:
  void paintEvent(QPaintEvent*) override;
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  // Hands the fields to the wheel.
  void uebernehmen();
  Anwendung& app_;
  views::CTarvicView* rad_ = nullptr;
};

// A child window of one view kind; it keeps the placement of its kind in the profile.
class KindFenster : public QMdiSubWindow {
  Q_OBJECT
 public:
  KindFenster(Anwendung& app, GrafikAnsicht* ansicht);
  GrafikAnsicht* ansicht() const { return ansicht_; }
  void titel_setzen(const QString& dokument);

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
  void dokument_gewechselt();
  void titel_auffrischen();
  void zuletzt_auffrischen();

  QAction* aktion(int id) const;
  KindFenster* aktives_kind() const;
  QList<KindFenster*> kinder() const;
  // "Horoskop &Grafik": activates the wheel window or opens one.
  KindFenster* grafik_oeffnen();

 protected:
  void closeEvent(QCloseEvent* e) override;

 private:
  QAction* neu(int id, const char* label, std::function<void()> ziel = {});
  void menus_bauen();
  void menu_128();
  void menu_129();
  void zustand_auffrischen();
  void auswahl_fuellen();
  void kind_aktiviert(QMdiSubWindow* w);
  void modus_setzen(Modus m);
  GrafikAnsicht* ansicht_neu();
  void auswahl(int welche, int index);
  void oeffnen();
  bool speichern(bool unter);
  void info();

  Anwendung& app_;
  QMdiArea* mdi_;
  QToolBar* symbolleiste_;
  QToolBar* auswahlleiste_;
  QComboBox* auswahl_[2];
  QLabel* uhr_;
  QTimer* uhr_timer_;
  QMenu* zuletzt_menu_ = nullptr;
  std::map<int, QAction*> aktionen_;
  bool ohne_dokument_menu_ = false;
  bool menus_gebaut_ = false;
};

}  // namespace shell
