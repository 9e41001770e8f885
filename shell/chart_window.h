// A chart window: the child window of one view kind. It keeps the placement of its kind in the
// profile.
#pragma once

#include <QMdiSubWindow>
#include <QRect>
#include <QSettings>
#include <QString>
#include <optional>

#include "shell/chart_view.h"

namespace shell {

class Anwendung;

// Title suffix and profile name of each view kind.
const char* view_kind_name(ViewKind kind);

// A placement stored as "%d,%d,%d,%d" (left, top, right, bottom) under "Settings/<key>";
// nothing unless it yields four numbers.
std::optional<QRect> read_placement(QSettings& profile, const QString& key);
// The placement and show state of a window named `name` ("Main", "Grafik", ...).
void write_placement(QSettings& profile, const QString& name, const QRect& g, int state);
// 3 maximised, 2 minimised, 1 normal.
int show_state(const QWidget* w);

class ChartWindow : public QMdiSubWindow {
  Q_OBJECT
 public:
  ChartWindow(Anwendung& app, ChartView* view);
  ChartView* view() const { return view_; }
  void set_title(const QString& dokument);
  ViewKind kind() const { return view_->kind(); }

 protected:
  void closeEvent(QCloseEvent* e) override;

 private:
  Anwendung& app_;
  ChartView* view_;
};

}  // namespace shell
