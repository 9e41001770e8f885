// The application object: start-up and shutdown, the objects held for the whole run, the
// document with its workspace, and the bridges from the workspace to the database and to the
// dialogs.
#pragma once

#include <QPointer>
#include <QSettings>
#include <QString>
#include <QStringList>
#include <ctime>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "analysis/orbs.h"
#include "astro/ephemeris.h"
#include "document/workspace.h"
#include "document/zone_derivation.h"
#include "settings/bildschirm_para.h"
#include "settings/lr_listen.h"
#include "settings/programm_para.h"
#include "settings/shipped_settings.h"
#include "shell/dialoge/neue_datenbank.h"
#include "storage/database.h"

namespace shell {

class Hauptfenster;
class Anwendung;

inline constexpr const char* kProgrammVerzeichnis = ".\\program\\";
inline constexpr const char* kDateiFehler =
    "Schwerwiegender Datei-Fehler (%s)\n\nEine notwendige Datei kann nicht geöffnet oder "
    "gelesen werden. Abbruch!";
inline constexpr int kZuletztGeoeffnet = 9;
// The profile key of the folder the file dialogs start in.
inline constexpr char kLetzterOrdner[] = "Settings/LetzterOrdner";

enum class Speichern { Ja, Nein, Abbrechen };

// Message boxes and questions; tests replace them.
struct Meldungen {
  std::function<void(const QString&)> meldung;                  // OK only
  std::function<bool(const QString&)> frage;                    // yes/no
  std::function<document::NewDocumentChoice()> neues_dokument;  // "Neues Dokument"
  // Saving a modified document before it is closed: Ja, Nein or Abbrechen.
  std::function<Speichern(const QString& titel)> speichern_frage;
  // The file name to save a document under; empty cancels.
  std::function<QString(const QString& vorschlag)> speichern_unter;
  static Meldungen standard();
};

// The horoscope database behind the workspace.
class DatenbankSpeicher : public document::ChartStore {
 public:
  explicit DatenbankSpeicher(storage::datenbank& db) : db_(db) {}
  bool store_chart(chart::horoskop& h, const chart::horoskop* previous) override;
  bool store_event(chart::ereignis& e, const chart::ereignis* previous) override;
  std::optional<chart::horoskop> read_chart(int calc_typ, std::uint32_t id) override;

 private:
  storage::datenbank& db_;
};

// The input pages of the workspace as Qt dialogs.
class QtDialoge : public document::Dialogs {
 public:
  explicit QtDialoge(Anwendung& app) : app_(app) {}
  std::optional<chart::horoskop> input_sheet(const chart::horoskop& h,
                                             const document::InputRequest& anfrage) override;
  document::NewDocumentChoice neuer_arbeitsbereich() override;
  std::optional<chart::horoskop> chart_from_database() override;
  std::optional<chart::ereignis> event_from_database() override;

 private:
  Anwendung& app_;
};

class ereignis_steuer;

// An open document: its workspace, the file it came from and its event control.
struct Dokument {
  std::unique_ptr<document::Workspace> ws;
  QString pfad;  // empty until saved
  QPointer<ereignis_steuer> steuer;
  int daten_modus = 1;  // the table of the data view, 1..5
  QString titel() const;
};

class Anwendung {
 public:
  explicit Anwendung(Meldungen meldungen = Meldungen::standard());
  ~Anwendung();
  Anwendung(const Anwendung&) = delete;
  Anwendung& operator=(const Anwendung&) = delete;

  // Start-up; false when the program must end (shutdown runs in any case at destruction).
  bool starten(const QStringList& argumente);
  void beenden();

  // Diagnostic log "debug.txt" in the program directory.
  void log(const std::string& text, bool neu);

  void melden(const std::string& text) const;
  bool fragen(const std::string& text) const;

  // ----- the documents; the active one is that of the active child window
  document::Workspace* arbeitsbereich() { return aktiv_ != nullptr ? aktiv_->ws.get() : nullptr; }
  Dokument* aktives_dokument() const { return aktiv_; }
  void aktivieren(Dokument* d) { aktiv_ = d; }
  const std::vector<std::unique_ptr<Dokument>>& dokumente() const { return dokumente_; }
  QString dokument_titel() const;
  bool dokument_offen() const { return aktiv_ != nullptr; }
  // "Ö&ffnen...": a document already open is activated instead.
  bool dokument_oeffnen(const QString& pfad, bool melden_bei_fehler);
  bool dokument_speichern(Dokument& d, const QString& pfad);
  // "&Speichern" (and "Speichern &unter..." with `unter`): asks for a file name when needed.
  bool speichern(bool unter);
  bool speichern(Dokument& d, bool unter);
  // A modified document is offered for saving; false when the user cancelled.
  bool schliessen_erlaubt(Dokument& d);
  bool schliessen_erlaubt();  // every document
  // The document goes (its windows are gone or going).
  void schliessen(Dokument* d);
  // "&Neu": a new document through `neuer_arbeitsbereich`; false when none was made.
  bool neues_dokument();
  // The present moment at the default place ("Hier und Jetzt" data).
  chart::grund_daten hier_und_jetzt() const;
  QStringList zuletzt() const { return zuletzt_; }
  void zuletzt_eintragen(const QString& pfad);
  // The folder the open and save dialogs start in: the last one used (kept in the profile),
  // else the user's documents folder.
  QString datei_ordner() const;

  Hauptfenster* hauptfenster() { return fenster_.get(); }
  QSettings& profil() { return *profil_; }
  const Meldungen& meldungen() const { return meldungen_; }

  storage::bildschirm_para bild;
  storage::programm_para programm;
  analysis::orb_tables_t orben = storage::shipped_orb_tables();
  storage::lr_eingab eingaben;
  storage::lr_orte orte;
  storage::datenbank db;
  std::unique_ptr<astro::Ephemeris> ephemeris;

  // The database browser's choice of a radix chart (member lists of group charts) and of any
  // chart or event; empty while the program has no browser.
  std::function<std::optional<chart::horoskop>()> radix_aus_datenbank;
  std::function<std::optional<chart::horoskop>()> horoskop_aus_datenbank;
  std::function<std::optional<chart::ereignis>()> ereignis_aus_datenbank;

  // What the database browser works with; its selection state lasts for the whole run.
  dialoge::BrowserUmfeld browser_umfeld();

  document::WorkspaceSettings einstellungen() const;
  document::LocalTime jetzt() const { return uhr_(); }
  // The present moment at the default place: universal time from the system clock, read in
  // the zone in force there now. Tests fix the clock (uhr_) or only universal time (weltzeit_).
  document::Clock uhr_ = [this] { return gegenwart(); };
  std::function<std::int64_t()> weltzeit_ = [] {
    return static_cast<std::int64_t>(std::time(nullptr));
  };
  document::LocalTime gegenwart();

 private:
  std::unique_ptr<Dokument> dokument_anlegen();
  void zuletzt_laden();
  void zuletzt_sichern();
  std::string programm_datei(const char* name) const;

  Meldungen meldungen_;
  std::unique_ptr<QSettings> profil_;
  std::unique_ptr<DatenbankSpeicher> speicher_;
  std::unique_ptr<QtDialoge> dialoge_;
  std::vector<std::unique_ptr<Dokument>> dokumente_;
  Dokument* aktiv_ = nullptr;
  std::unique_ptr<Dokument> werdend_;  // a new document while its first chart is made
  std::unique_ptr<Hauptfenster> fenster_;
  dialoge::browser_zustand browser_zustand_;
  QStringList zuletzt_;
  bool gestartet_ = false;
  // The zone history of the default place, looked up again when the place changes.
  std::optional<document::ZoneHistory> standort_zonen_;
  std::string standort_schluessel_;
  bool beendet_ = false;
};

}  // namespace shell
