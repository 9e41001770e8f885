// The surroundings of the desktop tests: an installation directory of their own, recorded
// messages, typing into fields as the user does and a started program with its first chart.
#pragma once

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "analysis/orbs.h"
#include "settings/bildschirm_para.h"
#include "settings/orb_datei.h"
#include "settings/programm_para.h"
#include "settings/settings_file.h"
#include "settings/shipped_settings.h"
#include "shell/anwendung.h"
#include "shell/eingabe_daten.h"
#include "shell/hauptfenster.h"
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
    // Ephemeris files only where a test run provides them (the transit lists).
    const QByteArray ephem = qgetenv("TARVIC_LISTS_EPHEM");
    p.ephem_pfad =
        ephem.isEmpty() ? "/nonexistent-ephemeris-directory/" : ephem.toStdString() + "/";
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
  // Everything a start needs: both settings files, the orbs and the database.
  void all_files() {
    bild();
    pparam();
    orben();
    datenbank();
  }

 private:
  QTemporaryDir dir_;
  QString alt_;
  storage::bildschirm_para bild_;
};

// The profile of the test run in a folder of its own, never the user's.
inline void use_test_profile(const QTemporaryDir& dir) {
  QStandardPaths::setTestModeEnabled(true);
  QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir.path());
}

struct Aufzeichnung {
  QStringList meldungen;
  QStringList fragen;
  document::NewDocumentChoice neu = document::NewDocumentChoice::Cancel;
  QStringList speichern_fragen;
  shell::Speichern speichern_antwort = shell::Speichern::Nein;
  QString speichern_unter;                      // the file name chosen; empty cancels
  QString vorschlag;                            // the file name the save dialog proposed
  std::function<bool(const QString&)> antwort;  // the answer to a question; "no" without
  shell::Meldungen umfeld() {
    shell::Meldungen m;
    m.meldung = [this](const QString& t) { meldungen << t; };
    // The ephemeris files are absent in the test: go on without the bodies they carry.
    m.frage = [this](const QString& t) {
      fragen << t;
      return antwort ? antwort(t) : false;
    };
    m.neues_dokument = [this] { return neu; };
    m.speichern_frage = [this](const QString& titel) {
      speichern_fragen << titel;
      return speichern_antwort;
    };
    m.speichern_unter = [this](const QString& v) {
      vorschlag = v;
      return speichern_unter;
    };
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

// Answers the next modal dialog of type D with `tun` once it is up.
template <class D>
void beantworten(std::function<void(D*)> tun) {
  QTimer::singleShot(0, [tun = std::move(tun)] {
    auto* d = qobject_cast<D*>(QApplication::activeModalWidget());
    QVERIFY2(d != nullptr, "kein Dialog offen");
    tun(d);
  });
}

// Fills the base-data sheet with a person born in Berlin and confirms it.
inline void person_eingeben(const QString& name, const QString& datum, const QString& zeit) {
  beantworten<shell::EingabeDaten>([=](shell::EingabeDaten* d) {
    tippen(d->findChild<QComboBox*>(QStringLiteral("name")), name);
    tippen(d->findChild<QLineEdit*>(QStringLiteral("datum")), datum);
    tippen(d->findChild<QLineEdit*>(QStringLiteral("zeit")), zeit);
    tippen(d->findChild<QComboBox*>(QStringLiteral("ort")), QStringLiteral("Berlin"));
    tippen(d->findChild<QLineEdit*>(QStringLiteral("land")), QStringLiteral("D"));
    tippen(d->findChild<QLineEdit*>(QStringLiteral("laenge")), QStringLiteral("13o24"));
    tippen(d->findChild<QLineEdit*>(QStringLiteral("breite")), QStringLiteral("52n31"));
    tippen(d->findChild<QLineEdit*>(QStringLiteral("zone")), QStringLiteral("1"));
    d->findChild<QPushButton*>(QStringLiteral("ok"))->click();
  });
}

// A started program whose first document begins with a radix typed into the sheet.
struct Programm {
  Installation inst;
  Aufzeichnung a;
  std::unique_ptr<shell::Anwendung> app;

  explicit Programm(const QStringList& argumente = {}, bool erstes = true) {
    inst.all_files();
    a.neu = document::NewDocumentChoice::Input;
    start(argumente, erstes);
  }
  void start(const QStringList& argumente, bool erstes) {
    app = std::make_unique<shell::Anwendung>(a.umfeld());
    // The clock stands still in the tests.
    app->uhr_ = [this] {
      document::LocalTime z;
      z.year = 2026;
      z.month = 12;
      z.day = 15;
      z.hour = 9;
      z.minute = minute;
      return z;
    };
    if (erstes)
      person_eingeben(QStringLiteral("Anna Alt"), QStringLiteral("14.3.1960"),
                      QStringLiteral("10:30"));
    QVERIFY(app->starten(argumente));
  }
  shell::Hauptfenster* fenster() { return app->hauptfenster(); }
  document::Workspace* ws() { return app->arbeitsbereich(); }
  QAction* aktion(shell::Command id) { return fenster()->aktion(id); }
  QComboBox* auswahl(int i) {
    return fenster()->findChild<QComboBox*>(QStringLiteral("auswahl%1").arg(101 + i));
  }
  int minute = 0;
};

}  // namespace testumgebung
