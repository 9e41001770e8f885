/*
 * Finds the installation folder and the data paths inside it. When that folder cannot be written,
 * it sets up a per-user copy to run from instead. installation_writable decides which applies.
 * mirror_installation then copies the settings folder whole on first use, or adds newly shipped
 * files later, each under a temporary name that is renamed into place, and links every other
 * top-level entry back to the installation. On any failure the installation itself is returned
 * with a German message in `error`, so the caller can go on with it.
 */
#include "base/installation.h"

#include <unistd.h>

#include <string>
#include <system_error>

#include "base/file_io.h"
#include "base/stored_path.h"

namespace base {

namespace fs = std::filesystem;

fs::path program_folder() {
  std::error_code ec;
  // Reads the link to the running executable; any failure gives an empty path.
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec || exe.empty()) return {};
  return exe.parent_path();
}

fs::path installation_folder(const fs::path& program, const fs::path& working_directory) {
  std::error_code ec;
  // The executable's folder counts only when it holds a program subfolder; otherwise the working
  // directory is used.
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
  // Only the ephemeris and atlas folders come from settings; the other paths are fixed names in
  // the installation and its program folder.
  f.country_list = installation / "LandList98.txt";
  f.database = f.program / "Tvc_data.mdb";
  f.settings = f.program / "pparam.ini";
  return f;
}

DataFolders shipped_data_folders(const fs::path& installation) {
  return data_folders(installation, "ephem/", "atlas/");
}

fs::path user_data_folder(const char* xdg_data_home, const char* home) {
  // XDG: a relative XDG_DATA_HOME is invalid and ignored.
  if (xdg_data_home != nullptr && *xdg_data_home == '/') return fs::path(xdg_data_home) / "vireon";
  if (home != nullptr && *home != '\0') return fs::path(home) / ".local" / "share" / "vireon";
  return {};
}

namespace {

bool may_write(const fs::path& path) {
  // access checks with the process's real user and group ids.
  return ::access(path.c_str(), W_OK) == 0;
}

bool file_writable_or_missing(const fs::path& path) {
  std::error_code ec;
  // A file that does not exist, or whose existence cannot be checked, counts as writable; whether
  // it can be created depends on the folder, which installation_writable checks separately.
  return !fs::exists(path, ec) || may_write(path);
}

std::string failure(const fs::path& path, const std::error_code& ec) {
  return "Der Datenordner " + path.string() +
         " kann nicht angelegt werden: " + german_error(ec.value());
}

// Copies the shipped settings folder whole under a temporary name and renames it, so a start
// that is cut short never leaves a half-copied folder behind.
bool copy_program_folder(const fs::path& from, const fs::path& to, std::string& error) {
  std::error_code ec;
  // The temporary name carries the process id, and a leftover of that name from a run cut short is
  // removed first.
  const fs::path partial = to.string() + ".neu-" + std::to_string(::getpid());
  fs::remove_all(partial, ec);
  fs::create_directories(partial, ec);
  if (!ec) {
    for (const fs::directory_entry& e : fs::directory_iterator(from, ec)) {
      const std::string name = e.path().filename().string();
      // A database's journal files belong to the shipped copy only.
      if (name.ends_with("-wal") || name.ends_with("-shm") || name.ends_with("-journal")) continue;
      // Subfolders and other non-regular entries are skipped, so only the folder's top-level files
      // are copied.
      if (!e.is_regular_file(ec)) continue;
      fs::copy_file(e.path(), partial / name, ec);
      if (ec) break;
      // Owner read and write are added because the copies may keep read-only modes from the
      // installation, and the mirror must be writable.
      fs::permissions(partial / name, fs::perms::owner_read | fs::perms::owner_write,
                      fs::perm_options::add, ec);
      if (ec) break;
    }
  }
  // The rename makes the folder appear whole. Any error on the way, from creating, listing,
  // copying or renaming, removes the partial folder.
  if (!ec) fs::rename(partial, to, ec);
  if (ec) {
    error = failure(to, ec);
    std::error_code ignored;
    fs::remove_all(partial, ignored);
    return false;
  }
  return true;
}

// Files a later version ships in its settings folder (a new phrase file, say) that the
// user's copy lacks; each copied under a temporary name and renamed. What is there stays.
bool add_missing_program_files(const fs::path& from, const fs::path& to, std::string& error) {
  std::error_code ec;
  for (const fs::directory_entry& e : fs::directory_iterator(from, ec)) {
    const std::string name = e.path().filename().string();
    if (name.ends_with("-wal") || name.ends_with("-shm") || name.ends_with("-journal")) continue;
    std::error_code entry_ec;
    // An entry whose kind or existence cannot be checked is skipped rather than failing the start,
    // and a file already present is never replaced.
    if (!e.is_regular_file(entry_ec) || fs::exists(to / name, entry_ec)) continue;
    const fs::path partial = to / (name + ".neu-" + std::to_string(::getpid()));
    // overwrite_existing lets a temporary file left by a crashed run be written over.
    fs::copy_file(e.path(), partial, fs::copy_options::overwrite_existing, ec);
    if (!ec)
      fs::permissions(partial, fs::perms::owner_read | fs::perms::owner_write,
                      fs::perm_options::add, ec);
    if (!ec) fs::rename(partial, to / name, ec);
    if (ec) {
      std::error_code ignored;
      fs::remove(partial, ignored);
      error = failure(to / name, ec);
      return false;
    }
  }
  // Here ec can only hold a failure to open the shipped folder, since copy errors return inside
  // the loop.
  if (ec) {
    error = failure(from, ec);
    return false;
  }
  return true;
}

}  // namespace

bool installation_writable(const fs::path& installation) {
  const DataFolders f = shipped_data_folders(installation);
  // Without a settings folder (a build tree) there is nothing to mirror: the program reports
  // what is missing as before.
  std::error_code ec;
  // A folder that exists but cannot be written, or a database or settings file that cannot be
  // written, sends the start to the mirror.
  if (!fs::is_directory(f.program, ec)) return true;
  return may_write(f.program) && file_writable_or_missing(f.database) &&
         file_writable_or_missing(f.settings);
}

fs::path working_installation(const fs::path& installation, const fs::path& user_folder,
                              std::string& error) {
  error.clear();
  // error is cleared first, so an empty error after the call means the returned folder can be used
  // as it stands.
  if (installation_writable(installation)) return installation;
  return mirror_installation(installation, user_folder, error);
}

fs::path mirror_installation(const fs::path& installation, const fs::path& user_folder,
                             std::string& error) {
  error.clear();
  if (user_folder.empty()) {
    error = "Das Programmverzeichnis " + installation.string() +
            " ist schreibgeschützt und es gibt keinen persönlichen Datenordner (HOME fehlt).";
    return installation;
  }
  std::error_code ec;
  fs::create_directories(user_folder, ec);
  if (ec) {
    error = failure(user_folder, ec);
    return installation;
  }
  // The whole settings folder is copied only once; later starts only add the files the user's copy
  // lacks, which keeps the user's edited settings and database.
  if (!fs::exists(user_folder / "program", ec)) {
    if (!copy_program_folder(installation / "program", user_folder / "program", error))
      return installation;
  } else if (!add_missing_program_files(installation / "program", user_folder / "program", error)) {
    return installation;
  }
  // Links to the shared data; entries the user has replaced by their own stay untouched.
  for (const fs::directory_entry& e : fs::directory_iterator(installation, ec)) {
    const fs::path name = e.path().filename();
    if (name == "program") continue;
    const fs::path link = user_folder / name;
    std::error_code exists_ec;
    // is_symlink also catches a dangling link, which exists reports as absent; either way an entry
    // that is already present is left alone.
    if (fs::is_symlink(link, exists_ec) || fs::exists(link, exists_ec)) continue;
    fs::create_symlink(e.path(), link, ec);
    if (ec) break;
  }
  // Reached with ec set when the installation cannot be listed or a link cannot be made; any links
  // made so far stay in place.
  if (ec) {
    error = failure(user_folder, ec);
    return installation;
  }
  return user_folder;
}

}  // namespace base
