// "Daten und Einstellungen sichern" (`datbank_sichern`): the database, the documents and the
// settings files of the program directory copied into a chosen directory.
#pragma once

#include <QDialog>
#include <filesystem>
#include <functional>
#include <optional>

#include "shell/dialoge/gemeinsam.h"

class QLineEdit;
class QSettings;

namespace dialoge {

struct SichernUmfeld {
  Meldung meldung;
  QSettings* profil = nullptr;  // section "Generell", key "DB-Sichern"
  std::filesystem::path programm_verzeichnis = "program";
  std::filesystem::path datenbank_datei = "program/Tvc_data.mdb";
  std::filesystem::path arbeitsverzeichnis;     // empty: the current one
  std::function<void(const std::string&)> log;  // the diagnostic log
  // A folder chooser (title, start folder); nothing when cancelled. Empty: the platform's.
  std::function<std::optional<QString>(const QString& titel, const QString& start)>
      verzeichnis_waehlen;
};

class datbank_sichern : public QDialog {
  Q_OBJECT
 public:
  datbank_sichern(SichernUmfeld umfeld, QWidget* parent = nullptr);
  void durchsuchen();
  void sichern();

 private:
  SichernUmfeld umfeld_;
  QLineEdit* ziel_;
  QLineEdit* groesse_;
  QLineEdit* geaendert_;
};

// The command "Daten und Einstellungen &sichern"; true when "Sichern" ran.
bool daten_sichern(QWidget* parent, SichernUmfeld umfeld);

}  // namespace dialoge
