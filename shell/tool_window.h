// What the tool windows (event control, chart shifting) share.
#pragma once

#include <QKeyEvent>
#include <QWidget>

namespace shell {

// An open tool window comes to the front with the focus instead of opening a second one.
inline void bring_to_front(QWidget* w) {
  w->show();
  w->raise();
  w->activateWindow();
}

// Escape closes a tool window as it closes a dialog; true when it did.
inline bool escape_closes(QWidget* w, QKeyEvent* e) {
  if (e->key() != Qt::Key_Escape || e->modifiers() != Qt::NoModifier) return false;
  w->close();
  return true;
}

}  // namespace shell
