// The installation tarvic-cli belongs to, and the default data paths of its commands.
#pragma once

#include <filesystem>

#include "analysis/orbs.h"
#include "base/installation.h"
#include "settings/bildschirm_para.h"
#include "settings/korrektur_para.h"
#include "settings/programm_para.h"

namespace cli {

// The folder of the settings files: "program/" of the installation unless --settings named
// another; to be set before anything below is asked for.
void use_settings_folder(const std::filesystem::path& folder);
const std::filesystem::path& settings_folder();

// The folders of the program's own installation, with the ephemeris folder and the atlas
// root of its "pparam.ini" (the shipped "ephem/" and "atlas/" without that file). A damaged
// file is named once on standard error.
const base::DataFolders& installed_folders();

// The display settings and orb tables the desktop program shows: those of "bild_par.ini" and
// "orb_par.ini" in the settings folder, the shipped ones where a file is missing or damaged
// (named once on standard error).
const storage::bildschirm_para& display_settings();
const analysis::orb_tables_t& orb_tables();
// The program parameters of "pparam.ini" (body switches, solar-arc key, list switches), the
// shipped ones where the file is missing or damaged.
const storage::programm_para& program_settings();

// The parameters of the birth-time correction ("korr_par.ini"), the shipped ones where the file
// is missing or damaged.
const storage::korrektur_para& correction_settings();

// Default of --db: "program/Tvc_data.mdb" of the installation.
std::filesystem::path default_database_path();

}  // namespace cli
