/*
 * Checks how the installation's folders are found: settings paths read against the installation
 * folder, the fixed layout of data folders, the choice between the program's folder and the
 * working directory, and the user data folder from XDG_DATA_HOME or HOME. The Mirror tests build a
 * shared installation and check the per-user mirror, which copies the settings folder, links the
 * shared data, keeps user changes on a later run, and is chosen only when the installation itself
 * is not writable.
 */
#include "base/installation.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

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
  // Relative paths in either separator style are joined to the installation as written, without
  // resolving . or ..; an absolute path replaces it and an empty one gives the installation
  // itself.
  for (const auto& c : cases) EXPECT_EQ(base::stored_path(inst, c.stored), c.expected) << c.stored;
}

TEST(Installation, DataFoldersOfTheSettings) {
  // Only the ephemeris and atlas folders come from the arguments; the other paths are fixed below
  // the installation.
  const base::DataFolders f = base::data_folders("/opt/tarvic", "ephem\\", "atlas/");
  EXPECT_EQ(f.ephemeris, "/opt/tarvic/ephem/");
  EXPECT_EQ(f.atlas, "/opt/tarvic/atlas/");
  EXPECT_EQ(f.program, "/opt/tarvic/program");
  EXPECT_EQ(f.database, "/opt/tarvic/program/Tvc_data.mdb");
  EXPECT_EQ(f.settings, "/opt/tarvic/program/pparam.ini");
  EXPECT_EQ(f.country_list, "/opt/tarvic/LandList98.txt");
  // Without stored values the shipped defaults are used, with ephem/ as ephemeris folder.
  EXPECT_EQ(base::shipped_data_folders("/x").ephemeris, "/x/ephem/");
}

// The program's own folder when it holds "program/", else the working directory.
TEST(Installation, ProgramFolderWithItsSettingsFolder) {
  // A folder per process id, removed at the end of the test.
  const fs::path dir = fs::temp_directory_path() / ("inst-" + std::to_string(getpid()));
  fs::create_directories(dir / "bin");
  fs::create_directories(dir / "inst" / "program");
  // The first argument wins when it holds program/; otherwise the second is returned, even when it
  // lacks program/ too.
  EXPECT_EQ(base::installation_folder(dir / "inst", dir / "bin"), dir / "inst");
  EXPECT_EQ(base::installation_folder(dir / "bin", dir / "inst"), dir / "inst");
  EXPECT_EQ(base::installation_folder({}, dir / "bin"), dir / "bin");
  fs::remove_all(dir);
  // The program folder is the folder of the running executable as /proc/self/exe names it.
  EXPECT_EQ(base::program_folder(), fs::read_symlink("/proc/self/exe").parent_path());
}

}  // namespace

namespace {

TEST(UserDataFolder, FollowsTheXdgRules) {
  const struct {
    const char* xdg;
    const char* home;
    fs::path expected;
  } cases[] = {
      {"/home/ute/.daten", "/home/ute", "/home/ute/.daten/vireon"},
      {nullptr, "/home/ute", "/home/ute/.local/share/vireon"},
      {"relativ", "/home/ute", "/home/ute/.local/share/vireon"},  // invalid, ignored
      {"", "/home/ute", "/home/ute/.local/share/vireon"},
      {nullptr, nullptr, ""},
      {nullptr, "", ""},
  };
  // An absolute XDG_DATA_HOME is used; a relative or empty one is ignored as the XDG rules
  // require, and without a usable HOME the result is empty.
  for (const auto& c : cases)
    EXPECT_EQ(base::user_data_folder(c.xdg, c.home), c.expected) << (c.xdg ? c.xdg : "-");
}

// Builds a shared installation in a per-process folder with settings, database, a database
// journal, ephemeris data and the country list; user_ is where the mirror goes and does not exist
// yet.
class Mirror : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("mirror-" + std::to_string(getpid()));
    // Clears what an earlier run with the same process id may have left.
    fs::remove_all(dir_);
    shared_ = dir_ / "opt";
    user_ = dir_ / "home" / "vireon";
    fs::create_directories(shared_ / "program");
    fs::create_directories(shared_ / "ephem");
    write(shared_ / "program" / "pparam.ini", "[Pfade]\n");
    write(shared_ / "program" / "Tvc_data.mdb", "leer");
    write(shared_ / "program" / "Tvc_data.mdb-wal", "fremd");
    write(shared_ / "ephem" / "sepl.dat", "x");
    write(shared_ / "LandList98.txt", "D");
  }
  void TearDown() override { fs::remove_all(dir_); }
  static void write(const fs::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary) << text;
  }
  static std::string read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  fs::path dir_, shared_, user_;
};

TEST_F(Mirror, CopiesTheSettingsAndLinksTheSharedData) {
  std::string error;
  EXPECT_EQ(base::mirror_installation(shared_, user_, error), user_);
  EXPECT_EQ(error, "");
  // program/ is a real folder of copies, so settings can change per user, while ephem/ is a link
  // to the shared data.
  EXPECT_FALSE(fs::is_symlink(user_ / "program"));
  EXPECT_EQ(read(user_ / "program" / "pparam.ini"), "[Pfade]\n");
  EXPECT_TRUE(fs::exists(user_ / "program" / "Tvc_data.mdb"));
  EXPECT_FALSE(fs::exists(user_ / "program" / "Tvc_data.mdb-wal"));  // not the shipped journal
  EXPECT_TRUE(fs::is_symlink(user_ / "ephem"));
  EXPECT_EQ(read(user_ / "ephem" / "sepl.dat"), "x");
  EXPECT_EQ(read(user_ / "LandList98.txt"), "D");
  // Paths stored relative in the settings resolve inside the mirror, to the shared data.
  EXPECT_EQ(read(base::shipped_data_folders(user_).ephemeris / "sepl.dat"), "x");
}

TEST_F(Mirror, KeepsWhatTheUserChangedAndAddsNewSharedData) {
  std::string error;
  ASSERT_EQ(base::mirror_installation(shared_, user_, error), user_);
  write(user_ / "program" / "pparam.ini", "[Pfade]\nAtlas=/srv/atlas\n");
  fs::create_directories(shared_ / "texte");  // a later version ships more data
  write(shared_ / "program" / "tvcdeut.dat", "20 Daten\n");
  write(shared_ / "program" / "pparam.ini", "[Pfade]\nNeu=1\n");
  ASSERT_EQ(base::mirror_installation(shared_, user_, error), user_);
  // The second mirroring keeps the user's edited settings instead of the newer shared ones, copies
  // the new program file and links the new shared folder.
  EXPECT_EQ(read(user_ / "program" / "pparam.ini"), "[Pfade]\nAtlas=/srv/atlas\n");
  EXPECT_TRUE(fs::is_symlink(user_ / "texte"));
  EXPECT_EQ(read(user_ / "program" / "tvcdeut.dat"), "20 Daten\n");
  EXPECT_FALSE(fs::exists(user_ / "program" / "Tvc_data.mdb-wal"));
}

TEST_F(Mirror, ReportsAFolderThatCannotBeMade) {
  write(dir_ / "datei", "kein Ordner");
  std::string error;
  // When the mirror cannot be made, the shared installation is returned and error explains why; an
  // empty user folder counts as a failure too.
  EXPECT_EQ(base::mirror_installation(shared_, dir_ / "datei" / "vireon", error), shared_);
  EXPECT_NE(error.find("kann nicht angelegt werden"), std::string::npos) << error;
  EXPECT_EQ(base::mirror_installation(shared_, {}, error), shared_);
  EXPECT_NE(error.find("schreibgeschützt"), std::string::npos) << error;
}

TEST_F(Mirror, AFolderWithoutSettingsIsNeverMirrored) {
  std::string error;
  // A folder without program/ is returned unchanged and no mirror is created.
  EXPECT_EQ(base::working_installation(dir_ / "build", user_, error), dir_ / "build");
  EXPECT_EQ(error, "");
  EXPECT_FALSE(fs::exists(user_));
}

TEST_F(Mirror, AWritableInstallationIsUsedItself) {
  // Root ignores the write bits, so the read-only case cannot be produced.
  if (::geteuid() == 0) GTEST_SKIP() << "root may write everywhere";
  std::string error;
  EXPECT_EQ(base::working_installation(shared_, user_, error), shared_);
  // Once program/ is not writable for its owner, the user mirror is chosen.
  fs::permissions(shared_ / "program", fs::perms::owner_write, fs::perm_options::remove);
  EXPECT_EQ(base::working_installation(shared_, user_, error), user_);
  // Restoring write permission lets TearDown remove the files inside program/.
  fs::permissions(shared_ / "program", fs::perms::owner_write, fs::perm_options::add);
}

}  // namespace
