// Writes the shipped settings files into a program directory.
// Usage: tarvic-defaultsgen [--missing-only] DIR
//   --missing-only  keeps every file that already exists (the user's own settings).
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

#include "settings/shipped_settings.h"

namespace {

namespace fs = std::filesystem;

int usage() {
  std::fprintf(stderr, "Aufruf: tarvic-defaultsgen [--missing-only] VERZEICHNIS\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  bool missing_only = false;
  std::string target;
  for (int i = 1; i < argc; ++i) {
    const std::string_view a = argv[i];
    if (a == "--missing-only") {
      missing_only = true;
    } else if (target.empty() && !a.starts_with("-")) {
      target = a;
    } else {
      return usage();
    }
  }
  if (target.empty()) return usage();
  std::error_code ec;
  fs::create_directories(target, ec);

  int failed = 0;
  for (const storage::ShippedFile& file : storage::shipped_files()) {
    const fs::path path = fs::path(target) / file.name;
    if (missing_only && fs::exists(path, ec)) continue;
    if (!file.write(path)) {
      std::fprintf(stderr, "%s kann nicht geschrieben werden\n", path.c_str());
      failed = 1;
      continue;
    }
    std::printf("%s\n", path.c_str());
  }
  return failed;
}
