#include "cli/installation.h"

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "base/file_io.h"
#include "settings/orb_datei.h"
#include "settings/programm_para.h"
#include "settings/settings_file.h"
#include "settings/shipped_settings.h"

namespace cli {

namespace {

// The installation this program works in: the shared one, or the user's mirror of it when
// the shared one may not be changed (the desktop program uses the same folder).
const std::filesystem::path& working_folder() {
  static const std::filesystem::path folder = [] {
    std::string error;
    const std::filesystem::path f = base::working_installation(
        base::installation_folder(),
        base::user_data_folder(std::getenv("XDG_DATA_HOME"), std::getenv("HOME")), error);
    if (!error.empty()) std::fprintf(stderr, "Hinweis: %s\n", error.c_str());
    return f;
  }();
  return folder;
}

std::optional<std::filesystem::path>& chosen_settings_folder() {
  static std::optional<std::filesystem::path> folder;
  return folder;
}

// Reads one settings file of the settings folder into `object` with `load`. False, with a
// note on standard error when the file is there but unusable, when `object` was not read: a
// folder, device or pipe under that name is never read (a pipe would block for ever).
template <class Load>
bool read_settings_file(const std::filesystem::path& path, Load load, const char* fallback) {
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return false;
  std::string error;
  if (!base::check_input_file(path.string(), storage::kMaxEinstellungsDatei, error)) {
    std::fprintf(stderr, "Hinweis: %s; %s\n", error.c_str(), fallback);
    return false;
  }
  const storage::lade_ergebnis r = load(path);
  if (r.status == storage::lade_status::fehlt) return false;
  if (!r.ok()) {
    std::fprintf(stderr, "Hinweis: %s ist beschädigt (%s); %s\n", path.c_str(), r.fehler.c_str(),
                 fallback);
    return false;
  }
  return true;
}

base::DataFolders read_installed_folders() {
  const std::filesystem::path& installation = working_folder();
  const base::DataFolders shipped = base::shipped_data_folders(installation);
  const std::string fallback =
      "Ephemeriden und Atlas werden in " + installation.string() + " gesucht";
  storage::programm_para para;
  const bool read = read_settings_file(
      settings_folder() / storage::kPparamDatei,
      [&](const std::filesystem::path& p) { return storage::einstellungen_laden(p, para); },
      fallback.c_str());
  if (!read) return shipped;
  return base::data_folders(installation, para.ephem_pfad, para.atlas_pfad);
}

constexpr const char* kShippedValues = "es gelten die mitgelieferten Einstellungen";

// The object of the settings file `name`, or `shipped` where it is missing or damaged.
template <class T, class Load>
T installed_or_shipped(std::string_view name, T shipped, Load load) {
  T read;
  const bool ok = read_settings_file(
      settings_folder() / name, [&](const std::filesystem::path& p) { return load(p, read); },
      kShippedValues);
  return ok ? read : shipped;
}

}  // namespace

void use_settings_folder(const std::filesystem::path& folder) {
  chosen_settings_folder() = folder;
}

const std::filesystem::path& settings_folder() {
  static const std::filesystem::path folder =
      chosen_settings_folder() ? *chosen_settings_folder()
                               : base::shipped_data_folders(working_folder()).program;
  return folder;
}

const base::DataFolders& installed_folders() {
  static const base::DataFolders folders = read_installed_folders();
  return folders;
}

const storage::bildschirm_para& display_settings() {
  static const storage::bildschirm_para display =
      installed_or_shipped(storage::kBildParDatei, storage::shipped_display(),
                           [](const std::filesystem::path& p, storage::bildschirm_para& b) {
                             return storage::einstellungen_laden(p, b);
                           });
  return display;
}

const analysis::orb_tables_t& orb_tables() {
  static const analysis::orb_tables_t tables =
      installed_or_shipped(storage::kOrbParDatei, storage::shipped_orb_tables(),
                           [](const std::filesystem::path& p, analysis::orb_tables_t& t) {
                             return storage::orb_tabellen_laden(p, t);
                           });
  return tables;
}

const storage::programm_para& program_settings() {
  static const storage::programm_para para =
      installed_or_shipped(storage::kPparamDatei, storage::shipped_program_parameters(),
                           [](const std::filesystem::path& p, storage::programm_para& v) {
                             return storage::einstellungen_laden(p, v);
                           });
  return para;
}

const storage::korrektur_para& correction_settings() {
  static const storage::korrektur_para para =
      installed_or_shipped(storage::kKorrParDatei, storage::shipped_correction(),
                           [](const std::filesystem::path& p, storage::korrektur_para& v) {
                             return storage::einstellungen_laden(p, v);
                           });
  return para;
}

std::filesystem::path default_database_path() {
  return base::shipped_data_folders(working_folder()).database;
}

}  // namespace cli
