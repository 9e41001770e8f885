#include "base/installation.h"

#include <string>
#include <system_error>

#include "base/stored_path.h"

namespace base {

namespace fs = std::filesystem;

fs::path program_folder() {
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec || exe.empty()) return {};
  return exe.parent_path();
}

fs::path installation_folder(const fs::path& program, const fs::path& working_directory) {
  std::error_code ec;
  if (!program.empty() && fs::is_directory(program / "program", ec)) return program;
  return working_directory;
}

fs::path installation_folder() {
  std::error_code ec;
  fs::path cwd = fs::current_path(ec);
  if (ec) cwd = ".";
  return installation_folder(program_folder(), cwd);
}

fs::path stored_path(const fs::path& installation, std::string_view stored) {
  std::string p = path_from_stored(stored).string();
  while (!p.empty() && (p.back() == ' ' || p.back() == '\t')) p.pop_back();
  if (p.empty()) return installation;
  const fs::path path(p);
  return path.is_absolute() ? path : installation / path;
}

DataFolders data_folders(const fs::path& installation, std::string_view ephem_setting,
                         std::string_view atlas_setting) {
  DataFolders f;
  f.installation = installation;
  f.program = installation / "program";
  f.ephemeris = stored_path(installation, ephem_setting);
  f.atlas = stored_path(installation, atlas_setting);
  f.country_list = installation / "LandList98.txt";
  f.database = f.program / "Tvc_data.mdb";
  f.settings = f.program / "pparam.ini";
  return f;
}

DataFolders shipped_data_folders(const fs::path& installation) {
  return data_folders(installation, "ephem/", "atlas/");
}

}  // namespace base
