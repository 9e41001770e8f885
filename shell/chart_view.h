// A view of a document in a chart window: its own pair of current charts and chart mode. The
// wheel view draws them; the data, lists and interpretation views are placeholders.
#pragma once

#include <QPoint>
#include <QPointer>
#include <QSize>
#include <QWidget>

#include "chart/horoskop.h"
#include "shell/commands.h"
#include "shell/verschieben.h"
#include "views/tarvic_view.h"

namespace shell {

class Anwendung;
struct Dokument;

using ChartMode = views::CTarvicView::Mode;

// The popup menu of a right click at `p` in a view of kind `kind` whose client area has `size`.
Popup popup_at(ViewKind kind, QSize size, QPoint p);

class ChartView : public QWidget {
  Q_OBJECT
 public:
  explicit ChartView(Anwendung& app, ViewKind kind = ViewKind::Wheel, QWidget* parent = nullptr);
  ViewKind art() const { return art_; }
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
  ChartMode modus = ChartMode::First;
  // "Reversed" after "side by side" keeps the wheels side by side, swapped.
  bool nebeneinander = false;
  int panel = -1;
  // The charts drawn inside (A) and outside (B).
  const chart::horoskop* a() const;
  const chart::horoskop* b() const;
  // The wheel's commands (aspect filter, side panels); false when id is none of them.
  bool befehl(Command id);
  bool markiert(Command id) const;
  views::CTarvicView* rad() const { return rad_; }

 signals:
  void statustext(const QString& text);
  void seitenfeld_gewechselt(int choice);
  void kontextmenu(shell::Popup menu, QPoint global);

 protected:
  void paintEvent(QPaintEvent*) override;
  bool eventFilter(QObject* o, QEvent* e) override;
  void contextMenuEvent(QContextMenuEvent* e) override;

 private:
  // Hands the fields to the wheel.
  void uebernehmen();
  Anwendung& app_;
  ViewKind art_;
  views::CTarvicView* rad_ = nullptr;
};

}  // namespace shell
