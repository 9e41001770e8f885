/*
 * Reads the start-up settings files in a fixed order into the caller's objects and turns every
 * load that fails into an entry of "-" and its path. It then asks the caller's opener for the
 * database and lists a newly created one as "-DatenBank". Each entry goes into both the entry
 * vector and the joined text. Any entry makes the result not ok, and only then is the message
 * built from that text.
 */
#include "settings/start_dateien.h"

#include <filesystem>
#include <system_error>

#include "base/stored_path.h"
#include "settings/orb_datei.h"
#include "settings/settings_file.h"

namespace storage {

// The template holds one "%s", and its two characters are replaced by the list, e.g.
// "-/p/pparam.ini-/p/orb_par.ini" lands between the parentheses.
std::string wichtige_dateien_meldung(std::string_view liste) {
  std::string text(kWichtigeDateien);
  const auto stelle = text.find("%s");
  text.replace(stelle, 2, liste);
  return text;
}

start_ergebnis einstellungen_beim_start(
    std::string_view programm_verzeichnis, const start_objekte& objekte,
    const std::function<datenbank_status()>& datenbank_oeffnen) {
  start_ergebnis ergebnis;
  auto eintragen = [&](std::string eintrag) {
    ergebnis.fehlliste += eintrag;
    ergebnis.eintraege.push_back(std::move(eintrag));
  };
  auto pruefen = [&](std::string_view name, auto&& laden) {
    // The folder text and file name are joined as text, so the folder must end in its separator;
    // this joined text, not the converted path, goes into the entry.
    const std::string text = std::string(programm_verzeichnis) + std::string(name);
    const lade_ergebnis r = laden(base::path_from_stored(text));
    if (!r.ok()) eintragen("-" + text);
  };

  pruefen(kBildParDatei, [&](const auto& p) { return einstellungen_laden(p, objekte.bild); });
  pruefen(kPparamDatei, [&](const auto& p) { return einstellungen_laden(p, objekte.programm); });
  pruefen(kOrbParDatei, [&](const auto& p) { return orb_tabellen_laden(p, objekte.orben); });
  pruefen(kLrDatei, [&](const std::filesystem::path& p) {
    std::error_code ec;
    // An absent file counts as read and is not listed; the error_code form keeps a failing check
    // from throwing and also counts as absent.
    if (!std::filesystem::exists(p, ec)) return lade_ergebnis{lade_status::gelesen, {}};
    return lr_daten_laden(p, objekte.eingaben, objekte.orte);
  });

  if (datenbank_oeffnen) {
    ergebnis.datenbank = datenbank_oeffnen();
    // Only a new database is listed; a failed creation adds no entry, so the start-up still
    // succeeds.
    if (ergebnis.datenbank == datenbank_status::neu_angelegt)
      eintragen(std::string(kDatenbankEintrag));
  }
  if (!ergebnis.ok()) ergebnis.meldung = wichtige_dateien_meldung(ergebnis.fehlliste);
  return ergebnis;
}

}  // namespace storage
