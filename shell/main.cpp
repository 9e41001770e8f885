// Tarvic: the desktop program. It works in its installation directory, wherever it is
// started from; a shared installation the user may not change is worked on through the
// user's own data folder.
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QTranslator>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "base/installation.h"
#include "shell/anwendung.h"
#include "views/qt_text.h"

int main(int argc, char** argv) {
  QApplication qapp(argc, argv);
  QApplication::setOrganizationName(QStringLiteral("Vireon"));
  QApplication::setApplicationName(QStringLiteral("Tarvic"));
  // The desktop entry's name, so that the window is grouped under the icon of the entry.
  QApplication::setDesktopFileName(QStringLiteral("tarvic"));
  QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/tarvic.svg")));
  // The program speaks German, and so do Qt's own dialogs (file choosers, print set-up).
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  QTranslator qt_texte;
  if (qt_texte.load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                    QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    QApplication::installTranslator(&qt_texte);
  QStringList argumente = QApplication::arguments();
  argumente.removeFirst();
  // A document named on the command line is found from the folder the user started in.
  QString dokument = argumente.join(QLatin1Char(' ')).trimmed();
  if (dokument.size() >= 2 && dokument.startsWith(QLatin1Char('"')) &&
      dokument.endsWith(QLatin1Char('"')))
    dokument = dokument.mid(1, dokument.size() - 2);
  argumente.clear();
  if (!dokument.isEmpty()) argumente << QFileInfo(dokument).absoluteFilePath();
  const std::filesystem::path shared = base::installation_folder();
  std::string fehler;
  const std::filesystem::path installation = base::working_installation(
      shared, base::user_data_folder(std::getenv("XDG_DATA_HOME"), std::getenv("HOME")), fehler);
  if (!fehler.empty()) {
    std::fprintf(stderr, "Tarvic: %s\n", fehler.c_str());
    QMessageBox::warning(nullptr, QStringLiteral("Vireon"),
                         views::to_qstring(fehler) +
                             QStringLiteral("\n\nEinstellungen und Horoskope können in dieser "
                                            "Sitzung nicht gespeichert werden."));
  }
  if (!QDir::setCurrent(views::to_qstring(installation.string()))) {
    std::fprintf(stderr, "Tarvic: Das Programmverzeichnis %s ist nicht erreichbar.\n",
                 installation.c_str());
    return 1;
  }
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
