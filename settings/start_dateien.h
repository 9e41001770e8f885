// The settings files at start-up, headless: reads them in start-up order into their objects
// and collects every file that is missing or damaged for the one message of the start-up.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/orbs.h"
#include "settings/bildschirm_para.h"
#include "settings/lr_listen.h"
#include "settings/programm_para.h"

namespace storage {

inline constexpr std::string_view kWichtigeDateien =
    "Wichtige Dateien (%s)\n\nfehlen oder sind beschädigt!\n\nInstallieren Sie Vireon erneut.";
inline constexpr std::string_view kDatenbankEintrag = "-DatenBank";

// The message with its one text in place of %s.
std::string wichtige_dateien_meldung(std::string_view liste);

enum class datenbank_status {
  geoeffnet,
  neu_angelegt,   // the start-up fails with "-DatenBank" in the list
  fehlgeschlagen  // the creation reported its own error; the program runs without database
};

// The objects of the run that the start-up fills.
struct start_objekte {
  bildschirm_para& bild;
  programm_para& programm;
  analysis::orb_tables_t& orben;
  lr_eingab& eingaben;
  lr_orte& orte;
};

struct start_ergebnis {
  std::vector<std::string> eintraege;  // "-" and the path, or "-DatenBank", in start-up order
  std::string fehlliste;               // the entries one after the other
  std::string meldung;                 // the message to show; empty when nothing is missing
  datenbank_status datenbank = datenbank_status::geoeffnet;

  bool ok() const noexcept { return eintraege.empty(); }
};

// "bild_par.ini", "pparam.ini", "orb_par.ini" (all required), "lr_data.dat" (when present),
// then the database through the caller's opener (skipped when there is none). A file that
// cannot be opened or that ends before its object is listed; the objects keep what was read.
start_ergebnis einstellungen_beim_start(
    std::string_view programm_verzeichnis, const start_objekte& objekte,
    const std::function<datenbank_status()>& datenbank_oeffnen = {});

}  // namespace storage
