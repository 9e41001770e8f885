/*
 * Holds the child-window side of the frame: the names of the view kinds, window placement kept in
 * the profile, and the close path of a chart window. A placement is written as left, top, right+1,
 * bottom+1 and read back by subtracting one, so a round trip returns the same rectangle. Closing
 * the last window of a document first asks about saving, unless the main window is already
 * closing. Once the window has closed, it tells the main window the document is gone.
 */
#include "shell/chart_window.h"

#include <QCloseEvent>
#include <cstdio>

#include "shell/anwendung.h"
#include "shell/hauptfenster.h"

namespace shell {

const char* view_kind_name(ViewKind kind) {
  switch (kind) {
    case ViewKind::Data:
      return "Daten";
    case ViewKind::Lists:
      return "Listen";
    case ViewKind::Interpretation:
      return "Deutung";
    default:
      // The default branch covers the wheel and any other kind.
      return "Grafik";
  }
}

std::optional<QRect> read_placement(QSettings& profile, const QString& key) {
  const QString text = profile.value(QStringLiteral("Settings/") + key).toString();
  int l = 0, t = 0, r = 0, b = 0;
  // "10,20,110,220" gives the rectangle (10,20)-(109,219), 100 wide and 200 high. The stored right
  // and bottom lie one past the last pixel, which write_placement matches by adding one.
  if (std::sscanf(text.toLatin1().constData(), "%d,%d,%d,%d", &l, &t, &r, &b) != 4)
    return std::nullopt;
  // Empty or inverted rectangles are rejected, just as unreadable text is.
  if (r <= l || b <= t) return std::nullopt;
  return QRect(QPoint(l, t), QPoint(r - 1, b - 1));
}

void write_placement(QSettings& profile, const QString& name, const QRect& g, int state) {
  // A negative left or top is not written, so the earlier position stays in the profile. The show
  // state is written in every case.
  if (g.left() >= 0 && g.top() >= 0)
    profile.setValue(QStringLiteral("Settings/%1WindowPos").arg(name), QStringLiteral("%1,%2,%3,%4")
                                                                           .arg(g.left())
                                                                           .arg(g.top())
                                                                           .arg(g.right() + 1)
                                                                           .arg(g.bottom() + 1));
  profile.setValue(QStringLiteral("Settings/%1WindowState").arg(name), state);
}

int show_state(const QWidget* w) {
  if (w->isMaximized()) return 3;
  if (w->isMinimized()) return 2;
  return 1;
}

ChartWindow::ChartWindow(Anwendung& app, ChartView* view) : app_(app), view_(view) {
  setWidget(view);
  // Qt deletes the window once it has closed.
  setAttribute(Qt::WA_DeleteOnClose);
}

void ChartWindow::set_title(const QString& dokument) {
  setWindowTitle(dokument + QStringLiteral(" - ") + QLatin1String(view_kind_name(kind())));
}

void ChartWindow::closeEvent(QCloseEvent* e) {
  // The last window of a document closes the document, after the save question.
  Hauptfenster* h = app_.hauptfenster();
  Dokument* d = view_->document;
  // The decision rests on how many windows the main window lists for the document before this one
  // closes.
  const bool letztes = h != nullptr && d != nullptr && h->fenster_von(d).size() == 1;
  // While the main window is closing, no question is asked here. Otherwise a cancelled save
  // question keeps the window open, and nothing is written to the profile.
  if (letztes && !h->wird_geschlossen() && !app_.schliessen_erlaubt(*d)) {
    e->ignore();
    return;
  }
  // A valid normalGeometry is the rectangle the window has when not maximised, so a maximised
  // window stores its normal place together with state 3.
  write_placement(app_.profil(), QLatin1String(view_kind_name(kind())),
                  normalGeometry().isValid() ? normalGeometry() : geometry(), show_state(this));
  QMdiSubWindow::closeEvent(e);
  // The document is dropped only after the base close has run.
  if (letztes) h->dokument_geschlossen(d);
}

}  // namespace shell
