/*
 * The Qt shell runs the application and stands between the document layer and the user. It fills
 * the Meldungen callbacks with message boxes and file dialogs, and it routes the workspace's
 * storage and dialog requests to the database and the input sheets. starten must run first: it
 * creates the profile and reads the settings files. Only when none is missing does it build the
 * ephemeris, storage, dialogs and main window, then open a first document. Documents are owned by
 * dokumente_, aktiv_ points into that list, each is made by dokument_anlegen with callbacks back
 * into Anwendung, and beenden writes the input lists and tears everything down once.
 */
#include "shell/anwendung.h"

#include <sys/utsname.h>

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardPaths>
#include <cstdio>
#include <fstream>

#include "base/stored_path.h"
#include "settings/orb_datei.h"
#include "settings/settings_file.h"
#include "settings/start_dateien.h"
#include "shell/eingabe_daten.h"
#include "shell/eingabe_seiten.h"
#include "shell/hauptfenster.h"
#include "storage/document.h"
#include "views/qt_text.h"

namespace shell {

using views::to_qstring;
using views::to_std_string;
namespace {

// Only the first "%s" is replaced; a pattern without one comes back unchanged.
std::string mit_text(const char* muster, const std::string& text) {
  std::string m(muster);
  const auto p = m.find("%s");
  if (p != std::string::npos) m.replace(p, 2, text);
  return m;
}

// Major, minor and build number of the running kernel ("6.1.0-18-amd64" -> 6, 1, 0).
std::array<int, 3> system_version() {
  std::array<int, 3> v{0, 0, 0};
  utsname u{};
  // If uname fails the result stays 0, 0, 0; sscanf fills only the fields it parses, so "6.1"
  // gives 6, 1, 0.
  if (uname(&u) == 0) std::sscanf(u.release, "%d.%d.%d", &v[0], &v[1], &v[2]);
  return v;
}

}  // namespace

Meldungen Meldungen::standard() {
  Meldungen m;
  m.meldung = [](const QString& text) {
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Tarvic"), text, QMessageBox::Ok,
                    QApplication::activeWindow());
    box.exec();
  };
  m.frage = [](const QString& text) {
    return QMessageBox::question(QApplication::activeWindow(), QStringLiteral("Tarvic"), text,
                                 QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
  };
  // Any outcome other than a click on Ja or Nein, including the Abbrechen button, yields
  // Abbrechen.
  m.speichern_frage = [](const QString& titel) {
    QMessageBox box(
        QMessageBox::Question, QStringLiteral("Tarvic"),
        QStringLiteral("Sollen die Änderungen in \"%1\" gespeichert werden?").arg(titel),
        QMessageBox::NoButton, QApplication::activeWindow());
    auto* ja = box.addButton(QStringLiteral("Ja"), QMessageBox::YesRole);
    auto* nein = box.addButton(QStringLiteral("Nein"), QMessageBox::NoRole);
    box.addButton(QStringLiteral("Abbrechen"), QMessageBox::RejectRole);
    box.setDefaultButton(ja);
    box.exec();
    if (box.clickedButton() == ja) return Speichern::Ja;
    if (box.clickedButton() == nein) return Speichern::Nein;
    return Speichern::Abbrechen;
  };
  // A cancelled dialog returns an empty string, which speichern treats as cancel.
  m.speichern_unter = [](const QString& vorschlag) {
    return QFileDialog::getSaveFileName(QApplication::activeWindow(),
                                        QStringLiteral("Speichern unter"), vorschlag,
                                        QStringLiteral("Dateityp Tarvic (*.tvc)"));
  };
  // Any outcome other than the two choice buttons counts as Cancel.
  m.neues_dokument = [] {
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(QStringLiteral("Neues Dokument"));
    box.setText(QStringLiteral("Wie soll das erste Horoskop des neuen Dokuments entstehen?"));
    auto* eingabe = box.addButton(QStringLiteral("Neue Eingabe"), QMessageBox::AcceptRole);
    auto* db = box.addButton(QStringLiteral("Aus Datenbank"), QMessageBox::ActionRole);
    box.addButton(QStringLiteral("Abbrechen"), QMessageBox::RejectRole);
    box.setDefaultButton(eingabe);
    box.exec();
    if (box.clickedButton() == eingabe) return document::NewDocumentChoice::Input;
    if (box.clickedButton() == db) return document::NewDocumentChoice::Database;
    return document::NewDocumentChoice::Cancel;
  };
  return m;
}

// ----- database bridge

namespace {

// Another person of a stored name, or the stored one corrected: the user decides.
document::SameName gleicher_name_fragen(const chart::horoskop& neu) {
  QMessageBox box(QApplication::activeWindow());
  box.setIcon(QMessageBox::Question);
  box.setWindowTitle(QStringLiteral("Tarvic"));
  // A radix differs by its birth data, a derived chart by the data of its moment.
  const QString daten =
      neu.calc_typ == chart::typ::Radix ? QStringLiteral("Geburtsdaten") : QStringLiteral("Daten");
  // arg fills the lowest placeholders in order: the name goes to both %1, Bezeichnung to %2, the
  // date to %3 and the word chosen above to %4.
  box.setText(QStringLiteral("In der Datenbank ist bereits \"%1\" (%2) mit anderen %4 "
                             "gespeichert.\n\nSoll der gespeicherte Eintrag ersetzt oder \"%1\" "
                             "(%3) als neue Person gespeichert werden?")
                  .arg(to_qstring(neu.daten.Name), to_qstring(neu.Bezeichnung).trimmed(),
                       to_qstring(neu.daten.Datum).trimmed(), daten));
  auto* ersetzen = box.addButton(QStringLiteral("Ersetzen"), QMessageBox::DestructiveRole);
  auto* neue = box.addButton(QStringLiteral("Als neue Person speichern"), QMessageBox::AcceptRole);
  auto* abbrechen = box.addButton(QStringLiteral("Abbrechen"), QMessageBox::RejectRole);
  // Adding a new person is the default and Escape maps to Abbrechen, so only an explicit click
  // replaces the stored entry.
  box.setDefaultButton(neue);
  box.setEscapeButton(abbrechen);
  box.exec();
  if (box.clickedButton() == ersetzen) return document::SameName::Replace;
  if (box.clickedButton() == neue) return document::SameName::AddNew;
  return document::SameName::Cancel;
}

}  // namespace

bool DatenbankSpeicher::store_chart(chart::horoskop& h, const chart::horoskop* previous) {
  // Without an open database nothing is stored and the call reports false.
  if (!db_.offen()) return false;
  const storage::namens_frage frage = [this](const chart::horoskop& neu) {
    // An installed same_name handler takes precedence over the Qt box; Cancel or any value outside
    // the switch ends as abbrechen.
    switch (same_name ? same_name(neu) : gleicher_name_fragen(neu)) {
      case document::SameName::Replace:
        return storage::namensgleich::ersetzen;
      case document::SameName::AddNew:
        return storage::namensgleich::als_neu;
      case document::SameName::Cancel:
        break;
    }
    return storage::namensgleich::abbrechen;
  };
  return db_.horoskop_speichern(h, previous, frage);
}

bool DatenbankSpeicher::store_event(chart::ereignis& e, const chart::ereignis* previous) {
  if (!db_.offen()) return false;
  return db_.ereignis_speichern(e, previous);
}

std::optional<chart::horoskop> DatenbankSpeicher::read_chart(int calc_typ, std::uint32_t id) {
  if (!db_.offen()) return std::nullopt;
  // Events have their own table and are loaded as a chart; other types are table indexes from 0 to
  // below kEreignisTabelle, so e.g. calc_typ -1 yields nullopt.
  if (calc_typ == chart::typ::Ereignis) return db_.ereignis_als_horoskop_laden(id);
  if (calc_typ < 0 || calc_typ >= storage::kEreignisTabelle) return std::nullopt;
  return db_.horoskop_laden(calc_typ, id);
}

// ----- dialogs

std::optional<chart::horoskop> QtDialoge::input_sheet(const chart::horoskop& h,
                                                      const document::InputRequest& anfrage) {
  QWidget* eltern = app_.hauptfenster();
  // The Personar, SolarLunar and Composite pages return from inside the switch; only BaseData
  // falls through to the base-data sheet below. A rejected dialog always yields nullopt.
  switch (anfrage.page) {
    case document::InputPage::BaseData:
      break;
    case document::InputPage::Personar: {
      // The Personar and Solar/Lunar sheets need the source chart; without it no dialog opens.
      if (anfrage.source == nullptr) return std::nullopt;
      EingabePersonar dlg(*anfrage.source, chart::selected_bodies(app_.programm.body_switches()),
                          anfrage.edit, h.personar, eltern);
      if (dlg.exec() != QDialog::Accepted) return std::nullopt;
      // The result is a copy of h in which only the personar mask and number change.
      chart::horoskop r = h;
      r.personar_mask = dlg.maske();
      r.personar = static_cast<std::uint16_t>(dlg.personar());
      return r;
    }
    case document::InputPage::SolarLunar: {
      if (anfrage.source == nullptr) return std::nullopt;
      EingabeSolarLunar dlg(*anfrage.source, h, anfrage.calc_typ == chart::typ::Lunar, &app_.orte,
                            eltern, [this](const std::string& m) { app_.melden(m); });
      if (dlg.exec() != QDialog::Accepted) return std::nullopt;
      return dlg.ergebnis();
    }
    case document::InputPage::Composite: {
      // The members offered are radix charts of the open workspace with a database id (VR_ID not
      // 0), shown as name and date.
      std::vector<Mitglied> radixe;
      if (document::Workspace* ws = app_.arbeitsbereich())
        for (std::size_t i = 0; i < ws->chart_count(); ++i) {
          const chart::horoskop& c = ws->chart_at(i);
          if (c.calc_typ == chart::typ::Radix && c.VR_ID != 0)
            radixe.push_back({c.VR_ID, to_qstring(c.daten.Name + ", " + c.daten.Datum)});
        }
      std::function<std::optional<Mitglied>()> aus_db;
      // The database pick is offered only when the application has a picker, and a chosen chart
      // without an id is discarded.
      if (app_.radix_aus_datenbank)
        aus_db = [this]() -> std::optional<Mitglied> {
          const auto c = app_.radix_aus_datenbank();
          if (!c || c->VR_ID == 0) return std::nullopt;
          return Mitglied{c->VR_ID, to_qstring(c->daten.Name + ", " + c->daten.Datum)};
        };
      EingabeComposite dlg(h, anfrage.calc_typ, std::move(radixe), std::move(aus_db), &app_.orte,
                           eltern, [this](const std::string& m) { app_.melden(m); });
      if (dlg.exec() != QDialog::Accepted) return std::nullopt;
      return dlg.ergebnis();
    }
  }
  EingabeUmfeld u;
  u.eingaben = &app_.eingaben;
  u.orte = &app_.orte;
  u.atlas.wurzel = app_.programm.atlas_pfad;
  u.computer_land = app_.programm.standort.Land;
  u.hier_und_jetzt_holen = [this] { return app_.hier_und_jetzt(); };
  u.meldung = [this](const std::string& m) { app_.melden(m); };
  // An event request or record_kind 6 selects the event table; otherwise calc_typ is used when it
  // is a valid table index, else table 0 (calc_typ 2 gives 2, calc_typ -1 gives 0).
  const int tabelle = anfrage.event || h.record_kind == 6 ? storage::kEreignisTabelle
                      : h.calc_typ >= 0 && h.calc_typ < storage::kEreignisTabelle ? h.calc_typ
                                                                                  : 0;
  u.datenbank = [this, tabelle](const std::string& name) -> std::optional<chart::grund_daten> {
    // The browser is parented to the modal widget on top, the base-data sheet, and only the base
    // data of the chosen chart are returned.
    const auto c = dialoge::horoskop_aus_datenbank(QApplication::activeModalWidget(),
                                                   app_.browser_umfeld(), tabelle, name);
    if (!c) return std::nullopt;
    return c->daten;
  };
  EingabeDaten dlg(h.daten, anfrage.event || h.record_kind == 6, std::move(u), app_.hauptfenster());
  if (dlg.exec() != QDialog::Accepted) return std::nullopt;
  // Only the base data of the copy are replaced; everything else of h is kept.
  chart::horoskop r = h;
  r.daten = dlg.daten();
  return r;
}

std::optional<chart::horoskop> QtDialoge::chart_from_database() {
  // There is no result without an installed picker; starten installs default pickers unless one
  // was set before.
  if (!app_.horoskop_aus_datenbank) return std::nullopt;
  return app_.horoskop_aus_datenbank();
}

std::optional<chart::ereignis> QtDialoge::event_from_database() {
  if (!app_.ereignis_aus_datenbank) return std::nullopt;
  return app_.ereignis_aus_datenbank();
}

document::NewDocumentChoice QtDialoge::neuer_arbeitsbereich() {
  // Without a neues_dokument callback a new workspace is always cancelled.
  if (app_.meldungen().neues_dokument) return app_.meldungen().neues_dokument();
  return document::NewDocumentChoice::Cancel;
}

// ----- application

Anwendung::Anwendung(Meldungen meldungen) : meldungen_(std::move(meldungen)) {}

Anwendung::~Anwendung() {
  // beenden does nothing when the application never started or has already ended, so an earlier
  // explicit call makes this one a no-op.
  beenden();
}

void Anwendung::melden(const std::string& text) const {
  // Without a callback the message is dropped.
  if (meldungen_.meldung) meldungen_.meldung(to_qstring(text));
}

bool Anwendung::fragen(const std::string& text) const {
  // Without a callback every question is answered no.
  return meldungen_.frage ? meldungen_.frage(to_qstring(text)) : false;
}

std::string Anwendung::programm_datei(const char* name) const {
  // The program folder and name are joined as text before path_from_stored converts them.
  return base::path_from_stored(std::string(kProgrammVerzeichnis) + name).string();
}

void Anwendung::log(const std::string& text, bool neu) {
  const std::string pfad = programm_datei("debug.txt");
  // With neu the log is truncated, otherwise appended; a file that cannot be opened is reported
  // under its program-folder name.
  std::ofstream f(pfad, neu ? std::ios::out | std::ios::trunc : std::ios::out | std::ios::app);
  if (!f) {
    melden(mit_text(kDateiFehler, std::string(kProgrammVerzeichnis) + "debug.txt"));
    return;
  }
  f << text << '\n';
}

// Copies the program settings a new workspace starts with; the integer flags become true when
// nonzero.
document::WorkspaceSettings Anwendung::einstellungen() const {
  document::WorkspaceSettings e;
  e.house_system = programm.haus_system;
  e.location = programm.standort;
  e.time_diff = programm.zeit_diff;
  e.start_here_and_now = programm.hier_und_jetzt != 0;
  e.switches = programm.body_switches();
  e.solar_arc = static_cast<chart::SolarArcMethod>(programm.sonnenbogen);
  e.secondary_at_residence = programm.sek_aufenthaltsort != 0;
  e.atlas_root = programm.atlas_pfad;
  return e;
}

// Reads File1 up to File kZuletztGeoeffnet, skipping empty values so gaps close up; profil_ must
// already exist.
void Anwendung::zuletzt_laden() {
  zuletzt_.clear();
  profil_->beginGroup(QStringLiteral("Recent File List"));
  for (int i = 1; i <= kZuletztGeoeffnet; ++i) {
    const QString p = profil_->value(QStringLiteral("File%1").arg(i)).toString();
    if (!p.isEmpty()) zuletzt_ << p;
  }
  profil_->endGroup();
}

void Anwendung::zuletzt_sichern() {
  // Without a profile, as before starten, nothing is written.
  if (!profil_) return;
  profil_->beginGroup(QStringLiteral("Recent File List"));
  for (int i = 1; i <= kZuletztGeoeffnet; ++i) {
    const QString key = QStringLiteral("File%1").arg(i);
    // Keys past the list's length are removed, so a shorter list leaves no stale entries; sync
    // then writes the profile.
    if (i <= zuletzt_.size())
      profil_->setValue(key, zuletzt_[i - 1]);
    else
      profil_->remove(key);
  }
  profil_->endGroup();
  profil_->sync();
}

void Anwendung::zuletzt_eintragen(const QString& pfad) {
  // Removing before prepending keeps each path once and moves a reopened one to the front; the
  // list is cut to kZuletztGeoeffnet, and the file's folder becomes the last folder.
  const QString voll = QFileInfo(pfad).absoluteFilePath();
  zuletzt_.removeAll(voll);
  zuletzt_.prepend(voll);
  while (zuletzt_.size() > kZuletztGeoeffnet) zuletzt_.removeLast();
  profil_->setValue(QLatin1String(kLetzterOrdner), QFileInfo(voll).absolutePath());
  if (fenster_) fenster_->zuletzt_auffrischen();
}

QString Anwendung::datei_ordner() const {
  const QString ordner = profil_->value(QLatin1String(kLetzterOrdner)).toString();
  // The last folder is used only while it still is a directory; otherwise the user's documents
  // location is.
  if (!ordner.isEmpty() && QFileInfo(ordner).isDir()) return ordner;
  return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

dialoge::BrowserUmfeld Anwendung::browser_umfeld() {
  dialoge::BrowserUmfeld u;
  u.db = &db;
  // The browser gets only the first orb table, and browser_zustand_ keeps its state between
  // openings.
  u.orben = &orben[0];
  u.regel = static_cast<analysis::OrbRule>(programm.orb_rule);
  u.zustand = &browser_zustand_;
  return u;
}

// Each callback checks fenster_ at call time, because documents exist before the window is made
// and while beenden resets it.
std::unique_ptr<Dokument> Anwendung::dokument_anlegen() {
  auto d = std::make_unique<Dokument>();
  Dokument* dok = d.get();
  document::Callbacks rr;
  rr.message = [this](const std::string& m) { melden(m); };
  rr.question = [this](const std::string& m) { return fragen(m); };
  // The int passed with missing data is ignored; the text becomes a plain question.
  rr.missing_data = [this](int, const std::string& m) { return fragen(m); };
  rr.refresh_views = [this] {
    if (fenster_) fenster_->auffrischen();
  };
  rr.eingabe_merken = [this](int t, int kind, const chart::grund_daten& daten) {
    storage::nach_eingabe_merken(t, kind, daten, eingaben, orte);
  };
  rr.stop_clock = [this] {
    if (fenster_) fenster_->uhr_aus();
  };
  rr.clock_running = [this] { return fenster_ && fenster_->uhr_laeuft(); };
  rr.write_orbs = [this] { storage::orb_tabellen_schreiben(programm_datei("orb_par.ini"), orben); };
  // A new event is shown in the document's event control, which opens when it is not open.
  rr.show_event = [this, dok](const chart::ereignis& e) {
    if (fenster_) fenster_->ereignis_zeigen(dok, e);
  };
  rr.verschieben_auffrischen = [this] {
    if (fenster_) fenster_->verschieben_auffrischen();
  };
  // The workspace needs ephemeris, speicher_ and dialoge_, which exist only after starten
  // succeeded; neues_dokument and dokument_oeffnen check speicher_ for that.
  d->ws = std::make_unique<document::Workspace>(*ephemeris, einstellungen(), speicher_.get(),
                                                dialoge_.get(), std::move(rr),
                                                [this] { return uhr_(); });
  return d;
}

document::LocalTime Anwendung::gegenwart() {
  const chart::geo_daten& ort = programm.standort;
  char schluessel[160];
  // The key holds place, country, longitude and latitude to two decimals, and the atlas path; e.g.
  // longitudes 8.541 and 8.544 both give "8.54", so no new lookup follows.
  std::snprintf(schluessel, sizeof schluessel, "%s|%s|%.2f|%.2f|%s", ort.Ort.c_str(),
                ort.Land.c_str(), ort.Laenge, ort.Breite, programm.atlas_pfad.c_str());
  // The zone history is looked up only when the key changes; otherwise the cached one, or none, is
  // used.
  if (schluessel != standort_schluessel_) {
    standort_schluessel_ = schluessel;
    standort_zonen_.reset();
    places::atlas_einstellungen atlas;
    atlas.wurzel = programm.atlas_pfad;
    // Without an atlas root or a place name, or when no history is found, present_moment gets
    // nullptr alongside programm.zeit_diff.
    if (!atlas.wurzel.empty() && !ort.Ort.empty())
      if (const auto v =
              places::zonen_verlauf_suchen(atlas, ort.Ort, ort.Land, ort.Laenge, ort.Breite))
        standort_zonen_ = document::zone_history(*v);
  }
  const document::PresentMoment p = document::present_moment(
      weltzeit_(), standort_zonen_ ? &*standort_zonen_ : nullptr, programm.zeit_diff);
  document::LocalTime z;
  z.year = p.year;
  z.month = p.month;
  z.day = p.day;
  z.hour = p.hour;
  z.minute = p.minute;
  z.second = p.second;
  z.zeit_diff = p.zeit_diff;
  return z;
}

chart::grund_daten Anwendung::hier_und_jetzt() const {
  // During neues_dokument the document being built is in werdend_, so its first input sheet can
  // use it; with no document the data are empty.
  const Dokument* d = aktiv_ != nullptr ? aktiv_ : werdend_.get();
  if (d != nullptr) return d->ws->here_and_now_event().daten;
  return {};
}

bool Anwendung::starten(const QStringList& argumente) {
  // Set first, so beenden tears down even when the start fails after this point.
  gestartet_ = true;
  // The user profile and the list of recently opened documents.
  profil_ = std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                        QStringLiteral("Vireon"), QStringLiteral("Tarvic"));
  zuletzt_laden();
  // The diagnostic log starts with the system version and the program folder.
  const auto v = system_version();
  char zeile[128];
  std::snprintf(zeile, sizeof zeile, "WindowsVersion ist Maj:%d  Min:%d  Build:%d\n", v[0], v[1],
                v[2]);
  log(zeile, true);
  log(kProgrammVerzeichnis, false);
  // The settings files, the recent place and input lists, and the database (created when
  // missing).
  db.meldung = [this](const std::string& m) { melden(m); };
  const storage::start_objekte objekte{bild, programm, orben, eingaben, orte};
  const std::filesystem::path db_pfad =
      programm_datei(std::string(storage::kDatenbankDatei).c_str());
  const storage::start_ergebnis r =
      storage::einstellungen_beim_start(kProgrammVerzeichnis, objekte, [&] {
        // A result of 1 from db_oeffnen counts as opened; otherwise the database is created.
        if (db.db_oeffnen(db_pfad, false) == 1) return storage::datenbank_status::geoeffnet;
        if (db.db_anlegen(db_pfad)) return storage::datenbank_status::neu_angelegt;
        return storage::datenbank_status::fehlgeschlagen;
      });
  // Without its files the program does not start: one message names every missing one.
  if (!r.ok()) {
    melden(r.meldung);
    return false;
  }
  // speicher_ and dialoge_ are created before any document, because dokument_anlegen passes them
  // to each workspace.
  ephemeris = std::make_unique<astro::Ephemeris>(programm.ephem_pfad);
  db.set_body_switches(programm.body_switches());
  speicher_ = std::make_unique<DatenbankSpeicher>(db);
  dialoge_ = std::make_unique<QtDialoge>(*this);
  // Default pickers are installed only where none was set before starten.
  if (!horoskop_aus_datenbank)
    horoskop_aus_datenbank = [this] {
      return dialoge::horoskop_aus_datenbank(fenster_.get(), browser_umfeld());
    };
  if (!radix_aus_datenbank)
    radix_aus_datenbank = [this] {
      return dialoge::horoskop_aus_datenbank(QApplication::activeModalWidget(), browser_umfeld());
    };
  if (!ereignis_aus_datenbank)
    ereignis_aus_datenbank = [this] {
      return dialoge::ereignis_aus_datenbank(fenster_.get(), browser_umfeld());
    };
  // The main window with its menus and tool bar.
  fenster_ = std::make_unique<Hauptfenster>(*this);
  fenster_->zeigen();
  // The first document: the one named on the command line, else the last one opened, else
  // the standard document, else a new one.
  QString pfad = argumente.join(QLatin1Char(' ')).trimmed();
  if (pfad.size() >= 2 && pfad.startsWith(QLatin1Char('"')) && pfad.endsWith(QLatin1Char('"')))
    pfad = pfad.mid(1, pfad.size() - 2);
  bool offen = !pfad.isEmpty() && dokument_oeffnen(pfad, true);
  // The last document is tried only when it still exists; the standard document is opened without
  // reporting a failure.
  if (!offen && !zuletzt_.isEmpty() && QFileInfo::exists(zuletzt_.first()))
    offen = dokument_oeffnen(zuletzt_.first(), true);
  if (!offen) offen = dokument_oeffnen(to_qstring(programm_datei("standard.tvc")), false);
  // The result of neues_dokument is not checked; the start counts as done either way.
  if (!offen) neues_dokument();
  return true;
}

void Anwendung::beenden() {
  if (!gestartet_ || beendet_) return;
  beendet_ = true;
  // The window closes before the input lists are written.
  if (fenster_) fenster_->close();
  // Written anew each time; a failure is not reported.
  storage::lr_daten_schreiben(programm_datei(std::string(storage::kLrDatei).c_str()), eingaben,
                              orte);
  fenster_.reset();
  aktiv_ = nullptr;
  // Documents are cleared before the database is closed and the ephemeris is reset, since their
  // workspaces were built with both.
  dokumente_.clear();
  db.schliessen();
  ephemeris.reset();
  zuletzt_sichern();
}

QString Dokument::titel() const {
  // completeBaseName drops only the last suffix: "a.b.tvc" gives "a.b"; an unsaved document falls
  // back to its workspace title, then "Unbenannt".
  if (!pfad.isEmpty()) return QFileInfo(pfad).completeBaseName();
  if (ws && !ws->title().empty()) return to_qstring(ws->title());
  return QStringLiteral("Unbenannt");
}

QString Anwendung::dokument_titel() const {
  return aktiv_ != nullptr ? aktiv_->titel() : QString();
}

bool Anwendung::speichern(bool unter) {
  return aktiv_ != nullptr && speichern(*aktiv_, unter);
}

bool Anwendung::speichern(Dokument& d, bool unter) {
  QString pfad = d.pfad;
  // The user is asked for a path on "save as" or when the document has none yet; a new document is
  // offered its title with ".tvc" in the last folder.
  if (unter || pfad.isEmpty()) {
    if (!meldungen_.speichern_unter) return false;
    pfad = meldungen_.speichern_unter(
        d.pfad.isEmpty() ? QDir(datei_ordner()).filePath(d.titel() + QStringLiteral(".tvc"))
                         : d.pfad);
    if (pfad.isEmpty()) return false;
    // The suffix check ignores case: "chart" becomes "chart.tvc", "chart.TVC" stays.
    if (!pfad.endsWith(QStringLiteral(".tvc"), Qt::CaseInsensitive)) pfad += QStringLiteral(".tvc");
  }
  return dokument_speichern(d, pfad);
}

bool Anwendung::schliessen_erlaubt(Dokument& d) {
  // An unmodified document closes without asking; with no question callback the answer is Nein, so
  // the document closes unsaved.
  if (!d.ws->modified()) return true;
  const Speichern a =
      meldungen_.speichern_frage ? meldungen_.speichern_frage(d.titel()) : Speichern::Nein;
  if (a == Speichern::Abbrechen) return false;
  // With Ja the document may close only if saving succeeded.
  if (a == Speichern::Ja) return speichern(d, false);
  return true;
}

bool Anwendung::schliessen_erlaubt() {
  // Stops at the first document refused; documents before it may already have been saved.
  for (const auto& d : dokumente_)
    if (!schliessen_erlaubt(*d)) return false;
  return true;
}

void Anwendung::schliessen(Dokument* d) {
  // aktiv_ is cleared before the erase so it never points to a destroyed document.
  if (aktiv_ == d) aktiv_ = nullptr;
  std::erase_if(dokumente_, [d](const auto& x) { return x.get() == d; });
}

bool Anwendung::neues_dokument() {
  if (!speicher_) return false;
  // werdend_ holds the document while neuer_arbeitsbereich runs and is moved out afterwards in
  // either case, so it is always empty on return.
  werdend_ = dokument_anlegen();
  const bool ok = werdend_->ws->neuer_arbeitsbereich();
  std::unique_ptr<Dokument> d = std::move(werdend_);
  if (!ok) return false;
  dokumente_.push_back(std::move(d));
  aktiv_ = dokumente_.back().get();
  if (fenster_) fenster_->dokument_neu(aktiv_);
  return true;
}

bool Anwendung::dokument_oeffnen(const QString& pfad, bool melden_bei_fehler) {
  if (!speicher_) return false;
  const QString voll = QFileInfo(pfad).absoluteFilePath();
  // A document already open under the same absolute path is only activated, not read again.
  for (const auto& d : dokumente_) {
    if (!d->pfad.isEmpty() && d->pfad == voll) {
      aktiv_ = d.get();
      if (fenster_) fenster_->dokument_zeigen(aktiv_);
      return true;
    }
  }
  std::string fehler;
  auto dok = storage::dokument_oeffnen(std::filesystem::path(to_std_string(pfad)), &fehler);
  if (!dok) {
    // A failure is reported only when asked and the file exists, so a vanished file stays silent.
    if (melden_bei_fehler && QFileInfo::exists(pfad)) melden(fehler);
    return false;
  }
  std::unique_ptr<Dokument> neu = dokument_anlegen();
  document::Workspace& ws = *neu->ws;
  // The workspace's fields are set before take_over_document receives the charts, events and both
  // stored active positions.
  const int a1 = dok->aktiv_1, a2 = dok->aktiv_2;
  ws.side_panel = dok->seitenfeld;
  ws.reserved_1 = dok->reserviert_1;
  ws.reserved_2 = dok->reserviert_2;
  ws.search_parameters = dok->such_parameter;
  ws.set_ereignis_typ(dok->ereignis_typ);
  ws.take_over_document(std::move(dok->horoskope), std::move(dok->ereignisse), a1, a2);
  neu->pfad = voll;
  dokumente_.push_back(std::move(neu));
  aktiv_ = dokumente_.back().get();
  zuletzt_eintragen(voll);
  if (fenster_) fenster_->dokument_neu(aktiv_);
  return true;
}

bool Anwendung::dokument_speichern(Dokument& d, const QString& pfad) {
  document::Workspace* ws = d.ws.get();
  storage::dokument dok;
  // A chart that is null or not in the workspace is stored as position -1.
  auto stelle = [ws](const chart::horoskop* h) {
    const auto p = ws->position(h);
    return p ? static_cast<std::int32_t>(*p) : -1;
  };
  dok.aktiv_1 = stelle(ws->first());
  dok.aktiv_2 = stelle(ws->second());
  dok.seitenfeld = ws->side_panel;
  dok.reserviert_1 = ws->reserved_1;
  dok.reserviert_2 = ws->reserved_2;
  dok.ereignis_typ = static_cast<std::uint16_t>(ws->ereignis_typ());
  dok.such_parameter = ws->search_parameters;
  dok.horoskope = ws->copy_charts();
  dok.ereignisse = ws->events();
  // On failure the path, modified flag and recent list stay as they were.
  if (!storage::dokument_speichern(std::filesystem::path(to_std_string(pfad)), dok)) {
    melden(mit_text(kDateiFehler, to_std_string(pfad)));
    return false;
  }
  // Only after a successful write does the document take the absolute path, lose its modified flag
  // and move to the front of the recent list.
  d.pfad = QFileInfo(pfad).absoluteFilePath();
  ws->set_modified(false);
  zuletzt_eintragen(d.pfad);
  if (fenster_) fenster_->titel_auffrischen();
  return true;
}

}  // namespace shell
