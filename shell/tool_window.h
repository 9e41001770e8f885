// What the tool windows (event control, chart shifting) share.
#pragma once

#include <QWidget>

namespace shell {

// An open tool window comes to the front with the focus instead of opening a second one.
inline void bring_to_front(QWidget* w) {
  w->show();
  w->raise();
  w->activateWindow();
}

}  // namespace shell
