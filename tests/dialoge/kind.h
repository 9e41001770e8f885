// The named child widget of a dialog under test; a missing one ends the test program.
#pragma once

#include <QString>
#include <QWidget>

template <class T>
T* kind(QWidget* w, const char* name) {
  T* t = w != nullptr ? w->findChild<T*>(QString::fromUtf8(name)) : nullptr;
  if (t == nullptr) qFatal("no child %s", name);
  return t;
}

template <class T>
T* kind(QWidget& w, const char* name) {
  return kind<T>(&w, name);
}
