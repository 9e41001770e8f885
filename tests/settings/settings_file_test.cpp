#include "settings/settings_file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "settings/db_auswahl.h"
#include "tests/settings/test_support.h"

namespace storage {
namespace {

using namespace storage_test;
namespace fs = std::filesystem;

std::size_t entries_in(const fs::path& dir) {
  std::size_t n = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir)) ++n;
  return n;
}

TEST(SettingsFile, StoredPathsTakeEitherSeparator) {
  EXPECT_EQ(datei_pfad(".\\program\\pparam.ini"), fs::path("./program/pparam.ini"));
  EXPECT_EQ(datei_pfad("ephem/"), fs::path("ephem/"));
  EXPECT_EQ(datei_pfad("..\\ephem"), fs::path("../ephem"));
}

TEST(SettingsFile, ReplacingWritesANewFileAndNeverTruncatesTheOld) {
  temp_dir dir;
  const fs::path file = dir.path() / "pparam.ini";
  const fs::path old_copy = dir.path() / "alt";
  write_file(file, Bytes(100, 0xAA));
  // A hard link keeps the old inode visible: the new content must arrive in another inode,
  // so a reader (or a crash) at any moment sees the old bytes complete.
  fs::create_hard_link(file, old_copy);
  const Bytes neu{1, 2, 3};
  ASSERT_TRUE(datei_ersetzen(file, neu));
  EXPECT_EQ(read_file(file), neu);
  EXPECT_EQ(read_file(old_copy), Bytes(100, 0xAA));
  EXPECT_EQ(entries_in(dir.path()), 2u) << "no temporary file is left behind";
}

TEST(SettingsFile, AProcessKilledWhileSavingLeavesTheOldOrTheNewFileWhole) {
  temp_dir dir;
  const fs::path file = dir.path() / "korr_par.ini";
  const Bytes a(1 << 20, 0xA1);
  const Bytes b((1 << 20) + 7, 0xB2);
  ASSERT_TRUE(datei_ersetzen(file, a));
  for (int delay_ms : {1, 3, 7, 15}) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      for (;;) {
        datei_ersetzen(file, b);
        datei_ersetzen(file, a);
      }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(delay_ms));
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    const Bytes now = read_file(file);
    EXPECT_TRUE(now == a || now == b) << "size " << now.size() << " after " << delay_ms << " ms";
  }
}

TEST(SettingsFile, AFailedReplaceLeavesTheOldFileAndNoTemporary) {
  temp_dir dir;
  // The target is a non-empty directory: the rename fails after the new file was written.
  const fs::path target = dir.path() / "orb_par.ini";
  fs::create_directory(target);
  write_file(target / "inhalt", Bytes{9});
  EXPECT_FALSE(datei_ersetzen(target, Bytes{1, 2, 3}));
  EXPECT_TRUE(fs::is_directory(target));
  EXPECT_EQ(entries_in(dir.path()), 1u);
  // A directory that does not exist: nothing is created.
  EXPECT_FALSE(datei_ersetzen(dir.path() / "fehlt" / "x.ini", Bytes{1}));
}

TEST(SettingsFile, PipesFoldersAndEndlessDevicesAreRefusedWithoutWaiting) {
  temp_dir dir;
  const fs::path rohr = dir.path() / "rohr";
  ASSERT_EQ(::mkfifo(rohr.c_str(), 0600), 0);
  for (const fs::path& p : {rohr, dir.path(), fs::path("/dev/zero")}) {
    EXPECT_FALSE(datei_lesen(p)) << p;
    std::string grund;
    EXPECT_FALSE(storage::datei_lesen_begrenzt(p, 1 << 20, grund)) << p;
    EXPECT_NE(grund.find("keine gewöhnliche Datei"), std::string::npos) << grund;
  }
  write_file(dir.path() / "gross", Bytes(2000, 1));
  std::string grund;
  EXPECT_FALSE(storage::datei_lesen_begrenzt(dir.path() / "gross", 1000, grund));
  EXPECT_NE(grund.find("zu groß"), std::string::npos) << grund;
  EXPECT_EQ(storage::datei_lesen_begrenzt(dir.path() / "gross", 2000, grund)->size(), 2000u);
}

TEST(SettingsFile, DevicesAreNeverReplacedAndALinkStaysALink) {
  temp_dir dir;
  // A full device: the write fails, the device stays a device.
  EXPECT_FALSE(datei_ersetzen("/dev/full", Bytes{1, 2, 3}));
  EXPECT_TRUE(fs::is_character_file("/dev/full"));
  const fs::path file = dir.path() / "echt.tvc";
  write_file(file, Bytes{1});
  fs::create_symlink(file, dir.path() / "verweis.tvc");
  ASSERT_TRUE(datei_ersetzen(dir.path() / "verweis.tvc", Bytes{7, 8}));
  EXPECT_TRUE(fs::is_symlink(dir.path() / "verweis.tvc"));
  EXPECT_EQ(read_file(file), (Bytes{7, 8}));
  EXPECT_EQ(entries_in(dir.path()), 2u);
}

TEST(SettingsFile, ALeftoverFromAnEarlierCrashDoesNotBlockSaving) {
  temp_dir dir;
  const fs::path file = dir.path() / "bild_par.ini";
  for (int i = 0; i < 3; ++i) {
    fs::path stale = file;
    stale += "." + std::to_string(::getpid()) + "-" + std::to_string(i) + ".neu";
    write_file(stale, Bytes(5, 0));
  }
  ASSERT_TRUE(datei_ersetzen(file, Bytes{7}));
  EXPECT_EQ(read_file(file), Bytes{7});
}

TEST(SettingsFile, LoadingTellsMissingFromDamaged) {
  temp_dir dir;
  db_auswahl_data obj;
  EXPECT_EQ(einstellungen_laden(dir.path() / "fehlt.ini", obj).status, lade_status::fehlt);
  EXPECT_EQ(einstellungen_laden(dir.path(), obj).status, lade_status::fehlt) << "a directory";

  obj.planet1 = 3;
  obj.text1 = "Ärztin";
  ASSERT_TRUE(einstellungen_schreiben(dir.path() / "ok.ini", obj));
  db_auswahl_data back;
  EXPECT_TRUE(einstellungen_laden(dir.path() / "ok.ini", back).ok());
  EXPECT_EQ(back, obj);

  const Bytes full = read_file(dir.path() / "ok.ini");
  write_file(dir.path() / "kurz.ini", prefix(full, full.size() - 1));
  const lade_ergebnis r = einstellungen_laden(dir.path() / "kurz.ini", back);
  EXPECT_EQ(r.status, lade_status::beschaedigt);
  EXPECT_FALSE(r.fehler.empty());
}

TEST(SettingsFile, SavedFilesFollowTheUmaskNotPrivateTemporaryModes) {
  temp_dir dir;
  const fs::path file = dir.path() / "x.ini";
  const mode_t old = ::umask(022);
  ASSERT_TRUE(datei_ersetzen(file, Bytes{1}));
  ::umask(old);
  struct stat st {};
  ASSERT_EQ(::stat(file.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0644u);
}

}  // namespace
}  // namespace storage
