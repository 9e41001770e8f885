// Where the installed data lives: the installation folder is the folder of the running
// program, whatever the working directory; the paths stored in the program parameters are
// read relative to it.
#pragma once

#include <filesystem>
#include <string_view>

namespace base {

// Folder of the running program (/proc/self/exe, links resolved); empty when unknown.
std::filesystem::path program_folder();

// The installation the running program belongs to: its own folder when that holds the
// settings folder "program/", else the working directory (a program run from its build tree).
std::filesystem::path installation_folder();

// The same rule for a given program folder and working directory.
std::filesystem::path installation_folder(const std::filesystem::path& program_folder,
                                          const std::filesystem::path& working_directory);

// A path as stored in the settings ("..\\ephem", "ephem/", "/opt/atlas"): '\\' read as '/',
// a relative path taken relative to the installation, an empty one as the installation itself.
std::filesystem::path stored_path(const std::filesystem::path& installation,
                                  std::string_view stored);

// The installed files and folders of one installation.
struct DataFolders {
  std::filesystem::path installation;
  std::filesystem::path program;       // installation/program: settings, database, documents
  std::filesystem::path ephemeris;     // the ephemeris folder of the settings
  std::filesystem::path atlas;         // the atlas root ("TR") of the settings
  std::filesystem::path country_list;  // installation/LandList98.txt
  std::filesystem::path database;      // program/Tvc_data.mdb
  std::filesystem::path settings;      // program/pparam.ini
};

// The folders of an installation from the two paths of its program parameters (as stored).
DataFolders data_folders(const std::filesystem::path& installation, std::string_view ephem_setting,
                         std::string_view atlas_setting);

// The folders before any program parameters are read: "ephem/" and "atlas/" in the
// installation, as the installation ships them.
DataFolders shipped_data_folders(const std::filesystem::path& installation);

}  // namespace base

namespace base {

// The per-user data folder: $XDG_DATA_HOME/vireon, else $HOME/.local/share/vireon; empty when
// neither is set.
std::filesystem::path user_data_folder(const char* xdg_data_home, const char* home);

// True when the user may change the settings and the database of `installation`, or when it
// has no settings folder at all.
bool installation_writable(const std::filesystem::path& installation);

// The installation the program works in. A shared installation the user may not change (a
// package under /opt) is mirrored in `user_folder`: its "program/" folder is copied there at
// the first start, every other entry (ephemeris, atlas, country list) is linked, so settings
// and charts are the user's own while the data stay shared. Returns `installation` itself when
// it is writable; on failure returns it as well and sets `error` to a German message.
std::filesystem::path working_installation(const std::filesystem::path& installation,
                                           const std::filesystem::path& user_folder,
                                           std::string& error);

// The mirror of `installation` in `user_folder`, made or completed whatever the rights.
std::filesystem::path mirror_installation(const std::filesystem::path& installation,
                                          const std::filesystem::path& user_folder,
                                          std::string& error);

}  // namespace base
