#include "cli/installation.h"

#include <cstdio>
#include <string>
#include <system_error>

#include "base/file_io.h"
#include "settings/programm_para.h"
#include "settings/settings_file.h"

namespace cli {

namespace {

base::DataFolders read_installed_folders() {
  const std::filesystem::path installation = base::installation_folder();
  const base::DataFolders shipped = base::shipped_data_folders(installation);
  std::error_code ec;
  if (!std::filesystem::exists(shipped.settings, ec)) return shipped;
  // A folder, device or pipe under that name is never read (a pipe would block for ever).
  std::string error;
  if (!base::check_input_file(shipped.settings.string(), storage::kMaxEinstellungsDatei, error)) {
    std::fprintf(stderr, "Hinweis: %s; Ephemeriden und Atlas werden in %s gesucht\n", error.c_str(),
                 installation.c_str());
    return shipped;
  }
  storage::programm_para para;
  const storage::lade_ergebnis r = storage::einstellungen_laden(shipped.settings, para);
  if (r.status == storage::lade_status::fehlt) return shipped;
  if (!r.ok()) {
    std::fprintf(stderr,
                 "Hinweis: %s ist beschädigt (%s); Ephemeriden und Atlas werden in %s gesucht\n",
                 shipped.settings.c_str(), r.fehler.c_str(), installation.c_str());
    return shipped;
  }
  return base::data_folders(installation, para.ephem_pfad, para.atlas_pfad);
}

}  // namespace

const base::DataFolders& installed_folders() {
  static const base::DataFolders folders = read_installed_folders();
  return folders;
}

std::filesystem::path default_database_path() {
  return base::shipped_data_folders(base::installation_folder()).database;
}

}  // namespace cli
