// Tarvic: the desktop program, started with its installation directory as working directory.
#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "shell/anwendung.h"

int main(int argc, char** argv) {
  QApplication qapp(argc, argv);
  QApplication::setOrganizationName(QStringLiteral("Vireon"));
  QApplication::setApplicationName(QStringLiteral("Tarvic"));
  // The program speaks German, and so do Qt's own dialogs (file choosers, print set-up).
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  QTranslator qt_texte;
  if (qt_texte.load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                    QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    QApplication::installTranslator(&qt_texte);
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
