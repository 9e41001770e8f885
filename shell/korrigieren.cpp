// The command "Horoskop korrigieren" of the main window.
#include <map>
#include <optional>
#include <string>

#include "base/stored_path.h"
#include "chart/calc.h"
#include "settings/settings_file.h"
#include "settings/shipped_settings.h"
#include "settings/start_dateien.h"
#include "shell/anwendung.h"
#include "shell/hauptfenster.h"
#include "shell/korrektur_dlg.h"

namespace shell {
namespace {

// The solver recomputes the charts hundreds of times; a body whose ephemeris data are missing
// is asked about once per correction, and that answer holds for the rest of it.
class EinmalFragen {
 public:
  // For as long as this object lives, every question from the context goes through this lambda.
  // The first question about a body goes to the previous handler, or counts as false when there is
  // none. That answer is stored in antworten_, and later questions about the same body get it back
  // without asking again.
  explicit EinmalFragen(chart::CalcContext& ctx) : ctx_(ctx), alt_(ctx.ask) {
    ctx_.ask = [this](int body, const std::string& text) {
      const auto it = antworten_.find(body);
      if (it != antworten_.end()) return it->second;
      const bool stop = alt_ ? alt_(body, text) : false;
      antworten_[body] = stop;
      return stop;
    };
  }
  // Puts the previous handler back. The installed lambda captures `this`, so it must not stay in
  // the context after this object is gone.
  ~EinmalFragen() { ctx_.ask = alt_; }
  // Copying is deleted because the installed lambda points at this object's own map, not at a
  // copy's.
  EinmalFragen(const EinmalFragen&) = delete;
  EinmalFragen& operator=(const EinmalFragen&) = delete;

 private:
  chart::CalcContext& ctx_;
  astro::MissingDataQuestion alt_;
  std::map<int, bool> antworten_;
};

}  // namespace

void Hauptfenster::korrigieren() {
  document::Workspace* w = ws();
  if (w == nullptr) return;
  // The birth chart: the current one, else the one the current chart was derived from, in the
  // workspace or in the database.
  chart::horoskop* radix = nullptr;
  // Holds a birth chart read from storage when the workspace has none for src_ID. radix may point
  // into it, so it must live until the end of this function.
  std::optional<chart::horoskop> geladen;
  if (chart::horoskop* h = w->first()) {
    if (h->calc_typ == chart::typ::Radix) {
      radix = h;
    } else if (h->src_calctyp == chart::typ::Radix && h->src_ID != 0) {
      radix = w->find(chart::typ::Radix, h->src_ID);
      if (radix == nullptr) {
        geladen = w->read_stored(chart::typ::Radix, h->src_ID);
        // The loaded chart counts only when calculate returns 1; otherwise radix stays null and
        // the command stops with the message below.
        if (geladen && chart::calculate(*geladen, chart::kFromInput, chart::typ::Radix,
                                        w->calc_context()) == 1)
          radix = &*geladen;
      }
    }
  }
  if (radix == nullptr) {
    app_.melden("Kein Radix zum Korrigieren gefunden!\n\nAbbruch.");
    return;
  }

  const std::filesystem::path datei = base::path_from_stored(std::string(kProgrammVerzeichnis) +
                                                             std::string(storage::kKorrParDatei));
  storage::korrektur_para para;
  // On a load failure the user is shown the message about the important file, and the shipped
  // defaults are used so the correction can still run.
  if (!storage::einstellungen_laden(datei, para).ok()) {
    app_.melden(storage::wichtige_dateien_meldung(datei.string()));
    para = storage::shipped_correction();
  }

  // The events of earlier corrections; ids that no longer resolve are cleared.
  std::vector<chart::ereignis> fruehere;
  bool geaendert = false;
  // Walks ref_id by reference. Each nonzero id is looked up first among the workspace events (when
  // several match, the last one wins), then in the database when it is open. An id found nowhere
  // is set to 0 in the birth chart itself.
  for (std::uint32_t& id : radix->ref_id) {
    if (id == 0) continue;
    std::optional<chart::ereignis> e;
    for (const chart::ereignis& x : w->events())
      if (x.VR_ID == id) e = x;
    if (!e && app_.db.offen()) e = app_.db.ereignis_laden(id);
    if (e) {
      fruehere.push_back(*e);
    } else {
      id = 0;
      geaendert = true;
    }
  }
  // The workspace is marked modified only when radix is one of its own charts. A chart read into
  // `geladen` is a local copy, so its cleared ids stay there.
  if (geaendert && geladen == std::nullopt) w->set_modified(true);

  // Installed before korr is built, so the correction and the dialog ask at most once per body.
  // The destructor at the end of this function restores the handler.
  const EinmalFragen fragen(w->calc_context());
  tools::Korrektur korr(*radix, para, w->calc_context());
  for (const chart::ereignis& e : fruehere) korr.add_event(e);
  KorrekturUmfeld u;
  u.arbeitsbereich = w->events();
  // An event is returned only when new_event reports success and the list actually grew; the added
  // event is then the last one.
  u.eingeben = [w]() -> std::optional<chart::ereignis> {
    const std::size_t n = w->events().size();
    if (!w->new_event() || w->events().size() <= n) return std::nullopt;
    return w->events().back();
  };
  u.aus_datenbank = [w]() -> std::optional<chart::ereignis> {
    const std::size_t n = w->events().size();
    if (!w->event_from_database() || w->events().size() <= n) return std::nullopt;
    return w->events().back();
  };
  u.para_datei = datei;
  u.meldung = meldung();
  korrektur_dlg dlg(korr, std::move(u), this);
  const int antwort = korrektur_dialog_ausfuehren(dlg);
  // The main window is refreshed even on cancel, since events may have been added to the workspace
  // through the dialog.
  auffrischen();
  if (antwort != QDialog::Accepted) return;

  // The predicate tells uebernehmen whether a chart name is already taken by a chart in the
  // workspace.
  const tools::Uebernahme ergebnis = korr.uebernehmen([w](const std::string& name) {
    for (std::size_t i = 0; i < w->chart_count(); ++i)
      if (w->chart_at(i).daten.Name == name) return true;
    return false;
  });
  if (!ergebnis.calculated) {
    app_.melden("Das korrigierte Horoskop ließ sich nicht berechnen.\n\nAbbruch.");
    return;
  }
  DatenbankSpeicher speicher(app_.db);
  // Copy of the birth chart before its ref_id changes; store_chart receives it as the earlier
  // state.
  const chart::horoskop vorher = *radix;
  radix->ref_id = ergebnis.radix.ref_id;
  // A failed store is reported only while the database is open.
  if (!speicher.store_chart(*radix, &vorher) && app_.db.offen())
    app_.melden("Das Geburtshoroskop wurde nicht gespeichert.\n\n" + app_.db.letzter_fehler());
  chart::horoskop& neu = w->add_copy(ergebnis.corrected);
  // The corrected chart becomes the first chart. The existing second chart is kept, or, when there
  // is none, the corrected chart fills both places.
  w->set_current(&neu, w->second() != nullptr ? w->second() : &neu);
  if (!speicher.store_chart(neu, nullptr) && app_.db.offen())
    app_.melden("Das korrigierte Horoskop wurde nicht gespeichert.\n\n" + app_.db.letzter_fehler());
  w->set_modified(true);
  auffrischen();
}

}  // namespace shell
