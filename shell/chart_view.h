// A view of a document in a chart window: its own pair of current charts and chart mode. The
// wheel view and the data view draw them, the lists view shows the document's list and the
// interpretation view the single-topic text of the last click.
#pragma once

#include <QPoint>
#include <QPointer>
#include <QSize>
#include <QWidget>
#include <array>
#include <cstdint>

#include "chart/horoskop.h"
#include "shell/commands.h"
#include "shell/verschieben.h"
#include "views/daten_view.h"
#include "views/deutungs_view.h"
#include "views/list_view.h"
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
  ViewKind kind() const { return kind_; }
  Dokument* document = nullptr;  // none once the document is closed
  // The window's shifting window and what it kept of the last one.
  QPointer<verschieben> shifter;
  verschieben_stand shift_state;
  int orb_page = 0;      // the method shown first in "Aspekte und Orben"
  int display_page = 0;  // and the page of "Darstellung und Farben"
  // Draws anew after the fields changed.
  void redraw();
  // Hands the fields to the wheel before it is printed.
  void prepare_print();
  chart::horoskop* first = nullptr;
  chart::horoskop* second = nullptr;
  ChartMode mode = ChartMode::First;
  // "Reversed" after "side by side" keeps the wheels side by side, swapped.
  bool side_by_side = false;
  int panel = -1;
  // The charts drawn inside (A) and outside (B).
  const chart::horoskop* a() const;
  const chart::horoskop* b() const;
  // The wheel's commands (aspect filter, side panels); false when id is none of them.
  bool command(Command id);
  bool checked(Command id) const;
  views::CTarvicView* wheel() const { return wheel_; }
  // The data view's table mode 1..5 (positions, elements, aspects, half-sums, trees).
  void set_table_mode(int table_mode);
  views::CDatenView* daten() const { return daten_; }
  views::CListDatView* liste() const { return liste_; }
  views::DeutungsView* deutung() const { return deutung_; }
  // The lists view: the chart its list was computed for (null: none yet).
  chart::horoskop* list_chart = nullptr;
  // Shows the list computed for `radix`.
  void show_list(views::ListContent content, chart::horoskop* radix);
  // False (and the view says so) when the chart of the list has left the document.
  bool list_chart_valid();

 signals:
  void status_text(const QString& text);
  // The symbol under the pointer for the selection bar; empty when it left all symbols.
  void hover_changed(const views::HoverInfo& info);
  // A click on a symbol of a birth chart: the topic of the single-topic interpretation.
  void interpretation_requested(const views::SymbolTopic& topic);
  void panel_changed(int choice);
  void popup_requested(shell::Popup menu, QPoint global);

 protected:
  bool eventFilter(QObject* o, QEvent* e) override;
  void contextMenuEvent(QContextMenuEvent* e) override;

 private:
  // Hands the fields to the wheel.
  void hand_over();
  Anwendung& app_;
  ViewKind kind_;
  views::CTarvicView* wheel_ = nullptr;
  views::CDatenView* daten_ = nullptr;
  views::CListDatView* liste_ = nullptr;
  views::DeutungsView* deutung_ = nullptr;
  // What identifies the list's chart beyond its address, which a later chart may reuse.
  std::string list_name_, list_date_;
  // The group members last read from the database, for the chart and ids they belong to.
  std::array<std::uint32_t, chart::kRefCount> member_ids_{};
  const chart::horoskop* members_of_ = nullptr;
};

}  // namespace shell
