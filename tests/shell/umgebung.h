// The surroundings of the desktop tests: an installation directory of their own, recorded
// messages and typing into fields as the user does.
#pragma once

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>
#include <filesystem>
#include <string>

#include "analysis/orbs.h"
#include "settings/bildschirm_para.h"
#include "settings/orb_datei.h"
#include "settings/programm_para.h"
#include "settings/settings_file.h"
#include "settings/shipped_settings.h"
#include "shell/anwendung.h"
#include "storage/database.h"
#include "tests/fixtures/document_doubles.h"

namespace testumgebung {

// An installation directory of its own, the working directory while the test runs.
class Installation {
 public:
  Installation() : alt_(QDir::currentPath()) {
    QDir(dir_.path()).mkdir(QStringLiteral("program"));
    QDir::setCurrent(dir_.path());
  }
  ~Installation() { QDir::setCurrent(alt_); }
  Installation(const Installation&) = delete;
  Installation& operator=(const Installation&) = delete;

  static std::filesystem::path datei(const char* name) {
    return std::filesystem::path("program") / name;
  }
  void bild() { QVERIFY(storage::einstellungen_schreiben(datei("bild_par.ini"), bild_)); }
  void pparam(const std::string& atlas_pfad = {}) {
    storage::programm_para p;
    p.atlas_pfad = atlas_pfad;
    p.ephem_pfad = "/nonexistent-ephemeris-directory/";
    p.standort.Ort = "Hamburg";
    p.standort.Land = "D";
    p.standort.Laenge = 10.0;
    p.standort.Breite = 53.33;
    p.haus_system = 1;  // Placidus
    QVERIFY(storage::einstellungen_schreiben(datei("pparam.ini"), p));
  }
  void orben() {
    QVERIFY(storage::orb_tabellen_schreiben(datei("orb_par.ini"), storage::shipped_orb_tables()));
  }
  void datenbank() {
    storage::datenbank db;
    QVERIFY(db.db_anlegen(datei("Tvc_data.mdb")));
  }

 private:
  QTemporaryDir dir_;
  QString alt_;
  storage::bildschirm_para bild_;
};

struct Aufzeichnung {
  QStringList meldungen;
  QStringList fragen;
  document::NewDocumentChoice neu = document::NewDocumentChoice::Cancel;
  QStringList speichern_fragen;
  shell::Speichern speichern_antwort = shell::Speichern::Nein;
  QString speichern_unter;  // the file name chosen; empty cancels
  shell::Meldungen umfeld() {
    shell::Meldungen m;
    m.meldung = [this](const QString& t) { meldungen << t; };
    // The ephemeris files are absent in the test: go on without the bodies they carry.
    m.frage = [this](const QString& t) {
      fragen << t;
      return false;
    };
    m.neues_dokument = [this] { return neu; };
    m.speichern_frage = [this](const QString& titel) {
      speichern_fragen << titel;
      return speichern_antwort;
    };
    m.speichern_unter = [this](const QString&) { return speichern_unter; };
    return m;
  }
};

// Types into a field and leaves it as the user would.
inline void tippen(QWidget* feld, const QString& text) {
  QVERIFY(feld != nullptr);
  if (auto* c = qobject_cast<QComboBox*>(feld)) feld = c->lineEdit();
  auto* e = qobject_cast<QLineEdit*>(feld);
  QVERIFY(e != nullptr);
  e->setFocus();
  e->selectAll();
  QTest::keyClicks(e, text);
  emit e->editingFinished();
}

using fixtures::person;

}  // namespace testumgebung
