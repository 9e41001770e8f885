/*
 * Tests the file reading below the settings objects. A pipe, a directory and an endless device are
 * refused at once with the reason "keine gewöhnliche Datei". A size limit refuses a larger file
 * with "zu groß". Loading tells a missing file from a damaged one.
 */
#include "settings/settings_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "settings/db_auswahl.h"
#include "tests/settings/test_support.h"

namespace storage {
namespace {

using namespace storage_test;
namespace fs = std::filesystem;

TEST(SettingsFile, PipesFoldersAndEndlessDevicesAreRefusedWithoutWaiting) {
  temp_dir dir;
  const fs::path rohr = dir.path() / "rohr";
  // Opening a FIFO for reading blocks until a writer appears, so a prompt refusal shows it is
  // turned away before any read.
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
  // The limit is inclusive: a file of exactly 2000 bytes is read at a limit of 2000.
  EXPECT_EQ(storage::datei_lesen_begrenzt(dir.path() / "gross", 2000, grund)->size(), 2000u);
}

TEST(SettingsFile, LoadingTellsMissingFromDamaged) {
  temp_dir dir;
  db_auswahl_data obj;
  EXPECT_EQ(einstellungen_laden(dir.path() / "fehlt.ini", obj).status, lade_status::fehlt);
  // A directory counts as missing, not as damaged.
  EXPECT_EQ(einstellungen_laden(dir.path(), obj).status, lade_status::fehlt) << "a directory";

  obj.planet1 = 3;
  obj.text1 = "Ärztin";
  ASSERT_TRUE(einstellungen_schreiben(dir.path() / "ok.ini", obj));
  db_auswahl_data back;
  EXPECT_TRUE(einstellungen_laden(dir.path() / "ok.ini", back).ok());
  EXPECT_EQ(back, obj);

  const Bytes full = read_file(dir.path() / "ok.ini");
  // One byte short of a good file loads as damaged with a non-empty error text.
  write_file(dir.path() / "kurz.ini", prefix(full, full.size() - 1));
  const lade_ergebnis r = einstellungen_laden(dir.path() / "kurz.ini", back);
  EXPECT_EQ(r.status, lade_status::beschaedigt);
  EXPECT_FALSE(r.fehler.empty());
}

}  // namespace
}  // namespace storage
