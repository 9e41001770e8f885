#include "base/installation.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;

TEST(Installation, StoredPathsAreReadAgainstTheInstallation) {
  const fs::path inst = "/opt/tarvic";
  const struct {
    const char* stored;
    fs::path expected;
  } cases[] = {
      {"ephem/", "/opt/tarvic/ephem/"},
      {"ephem\\", "/opt/tarvic/ephem/"},
      {".\\daten\\eph\\", "/opt/tarvic/./daten/eph/"},
      {"..\\ephem", "/opt/tarvic/../ephem"},  // the object default
      {"/srv/atlas/", "/srv/atlas/"},
      {"", "/opt/tarvic"},
  };
  for (const auto& c : cases) EXPECT_EQ(base::stored_path(inst, c.stored), c.expected) << c.stored;
}

TEST(Installation, DataFoldersOfTheSettings) {
  const base::DataFolders f = base::data_folders("/opt/tarvic", "ephem\\", "atlas/");
  EXPECT_EQ(f.ephemeris, "/opt/tarvic/ephem/");
  EXPECT_EQ(f.atlas, "/opt/tarvic/atlas/");
  EXPECT_EQ(f.program, "/opt/tarvic/program");
  EXPECT_EQ(f.database, "/opt/tarvic/program/Tvc_data.mdb");
  EXPECT_EQ(f.settings, "/opt/tarvic/program/pparam.ini");
  EXPECT_EQ(f.country_list, "/opt/tarvic/LandList98.txt");
  EXPECT_EQ(base::shipped_data_folders("/x").ephemeris, "/x/ephem/");
}

// The program's own folder when it holds "program/", else the working directory.
TEST(Installation, ProgramFolderWithItsSettingsFolder) {
  const fs::path dir = fs::temp_directory_path() / ("inst-" + std::to_string(getpid()));
  fs::create_directories(dir / "bin");
  fs::create_directories(dir / "inst" / "program");
  EXPECT_EQ(base::installation_folder(dir / "inst", dir / "bin"), dir / "inst");
  EXPECT_EQ(base::installation_folder(dir / "bin", dir / "inst"), dir / "inst");
  EXPECT_EQ(base::installation_folder({}, dir / "bin"), dir / "bin");
  fs::remove_all(dir);
  EXPECT_EQ(base::program_folder(), fs::read_symlink("/proc/self/exe").parent_path());
}

}  // namespace
