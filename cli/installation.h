// The installation tarvic-cli belongs to, and the default data paths of its commands.
#pragma once

#include <filesystem>

#include "base/installation.h"

namespace cli {

// The folders of the program's own installation, with the ephemeris folder and the atlas
// root of its "program/pparam.ini" (the shipped "ephem/" and "atlas/" without that file). A
// damaged file is named once on standard error.
const base::DataFolders& installed_folders();

// Default of --db: "program/Tvc_data.mdb" of the installation.
std::filesystem::path default_database_path();

}  // namespace cli
