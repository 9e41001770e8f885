// Writes the shipped settings files into a program directory.
// Usage: tarvic-defaultsgen [--missing-only] DIR
//   --missing-only  keeps every file that already exists (the user's own settings).
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "settings/orb_datei.h"
#include "settings/settings_file.h"
#include "shipped_defaults.h"

namespace {

namespace fs = std::filesystem;

int usage() {
  std::fprintf(stderr, "Aufruf: tarvic-defaultsgen [--missing-only] VERZEICHNIS\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  bool nur_fehlende = false;
  std::string ziel;
  for (int i = 1; i < argc; ++i) {
    const std::string_view a = argv[i];
    if (a == "--missing-only") {
      nur_fehlende = true;
    } else if (ziel.empty() && !a.starts_with("-")) {
      ziel = a;
    } else {
      return usage();
    }
  }
  if (ziel.empty()) return usage();
  std::error_code ec;
  fs::create_directories(ziel, ec);

  const auto programm = defaultsgen::programm_parameter();
  const auto bild = defaultsgen::darstellung();
  const auto orben = defaultsgen::orben();
  const auto korrektur = defaultsgen::korrektur();
  const struct {
    std::string_view name;
    std::function<bool(const fs::path&)> schreiben;
  } dateien[] = {
      {storage::kPparamDatei,
       [&](const fs::path& p) { return storage::einstellungen_schreiben(p, programm); }},
      {storage::kBildParDatei,
       [&](const fs::path& p) { return storage::einstellungen_schreiben(p, bild); }},
      {storage::kOrbParDatei,
       [&](const fs::path& p) { return storage::orb_tabellen_schreiben(p, orben); }},
      {storage::kKorrParDatei,
       [&](const fs::path& p) { return storage::einstellungen_schreiben(p, korrektur); }},
  };
  int fehler = 0;
  for (const auto& d : dateien) {
    const fs::path pfad = fs::path(ziel) / d.name;
    if (nur_fehlende && fs::exists(pfad, ec)) continue;
    if (!d.schreiben(pfad)) {
      std::fprintf(stderr, "%s kann nicht geschrieben werden\n", pfad.c_str());
      fehler = 1;
      continue;
    }
    std::printf("%s\n", pfad.c_str());
  }
  return fehler;
}
