// The user profile of the desktop program (an INI file in the form the program's settings
// store writes) read and changed without a window: one value of one section at a time,
// everything else in the file kept as it stands.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace texts {

// "$XDG_CONFIG_HOME/Vireon/Tarvic.ini", else "$HOME/.config/Vireon/Tarvic.ini"; empty when
// neither is set.
std::filesystem::path profil_datei(const char* xdg_config_home, const char* home);
std::filesystem::path profil_datei();

// A value as stored: quoted or not, with its backslash escapes; "@@" stands for "@". Values of
// another kind (lists, "@Variant(...)") read as nothing.
std::optional<std::string> ini_wert_lesen(std::string_view stored);
// The stored form of a string: always quoted, '\\' and '"' escaped, control characters as
// escapes. Nothing for a string with a NUL byte.
std::optional<std::string> ini_wert_schreiben(std::string_view value);

// The value of `key` in `[section]` of the INI text; nothing when absent.
std::optional<std::string> ini_lesen(std::string_view text, std::string_view section,
                                     std::string_view key);
// The INI text with `key` in `[section]` set to `value` (the section added at the end when
// missing); nothing when the value cannot be stored.
std::optional<std::string> ini_setzen(std::string_view text, std::string_view section,
                                      std::string_view key, std::string_view value);

// One profile file.
class ProfilDatei {
 public:
  explicit ProfilDatei(std::filesystem::path path) : path_(std::move(path)) {}
  // Nothing when the file or the value is absent or the file cannot be read.
  std::optional<std::string> lesen(std::string_view section, std::string_view key) const;
  // Replaces the file atomically (its folder made when missing); false with the reason in
  // `fehler`.
  bool schreiben(std::string_view section, std::string_view key, std::string_view value);
  const std::filesystem::path& pfad() const { return path_; }
  const std::string& fehler() const { return fehler_; }

 private:
  std::filesystem::path path_;
  std::string fehler_;
};

}  // namespace texts
