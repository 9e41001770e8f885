// Tarvic: the desktop program, started with its installation directory as working directory.
#include <QApplication>

#include "shell/anwendung.h"

int main(int argc, char** argv) {
  QApplication qapp(argc, argv);
  QApplication::setOrganizationName(QStringLiteral("Vireon"));
  QApplication::setApplicationName(QStringLiteral("Tarvic"));
  QStringList argumente = QApplication::arguments();
  argumente.removeFirst();
  int rc = 1;
  {
    shell::Anwendung app;
    if (app.starten(argumente)) {
      QObject::connect(&qapp, &QApplication::lastWindowClosed, &qapp, &QApplication::quit);
      rc = QApplication::exec();
    }
  }  // shutdown
  return rc;
}
