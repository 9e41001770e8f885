/*
 * Tests einstellungen_beim_start on a scratch program folder. The fixture writes the display,
 * program-parameter and orb files from objects that each differ from defaults in one value, and
 * each test removes, damages or adds files before running the start-up read into a second set of
 * default objects. Each test then compares those objects with the written ones and checks the
 * returned start_ergebnis. Missing or damaged files appear as a dash plus the folder text and file
 * name, and a callback supplies the database status.
 */
#include "settings/start_dateien.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "settings/orb_datei.h"
#include "settings/settings_file.h"
#include "tests/settings/test_support.h"

namespace storage {
namespace {

using namespace storage_test;
namespace fs = std::filesystem;

class StartFiles : public ::testing::Test {
 protected:
  // One value in each written object differs from its default, so equality after run() shows that
  // the file was actually read rather than left at defaults.
  void SetUp() override {
    // The program directory as a text with a trailing separator, like "./program/".
    dir_text_ = (tmp_.path() / "program").string() + "/";
    fs::create_directory(tmp_.path() / "program");
    bild_file_.hausziffern_font = "DejaVu Sans";
    programm_file_.benutzer_name = "Ulla";
    orben_file_[3].orb[0][0] = 1.30;
    ASSERT_TRUE(einstellungen_schreiben(path("bild_par.ini"), bild_file_));
    ASSERT_TRUE(einstellungen_schreiben(path("pparam.ini"), programm_file_));
    ASSERT_TRUE(orb_tabellen_schreiben(path("orb_par.ini"), orben_file_));
  }
  fs::path path(const char* name) const { return fs::path(dir_text_ + name); }
  // This gives the expected entry form, for example "-<tmp>/program/orb_par.ini".
  std::string entry(const char* name) const { return "-" + dir_text_ + name; }

  start_ergebnis run(const std::function<datenbank_status()>& db = {}) {
    // Reads into bild_, programm_, orben_, eingaben_ and orte_. db defaults to an empty function
    // when a test passes none.
    return einstellungen_beim_start(dir_text_, {bild_, programm_, orben_, eingaben_, orte_}, db);
  }

  temp_dir tmp_;
  std::string dir_text_;
  bildschirm_para bild_file_;
  programm_para programm_file_;
  analysis::orb_tables_t orben_file_;

  bildschirm_para bild_;
  programm_para programm_;
  analysis::orb_tables_t orben_;
  lr_eingab eingaben_;
  lr_orte orte_;
};

TEST_F(StartFiles, AllPresentReadsEveryObjectAndReportsNothing) {
  lr_eingab e;
  lr_orte o;
  chart::grund_daten d;
  d.Name = "Max";
  e.eingabe_merken(d);
  ASSERT_TRUE(lr_daten_schreiben(path("lr_data.dat"), e, o));

  const start_ergebnis r = run([] { return datenbank_status::geoeffnet; });
  EXPECT_TRUE(r.ok());
  EXPECT_TRUE(r.meldung.empty());
  EXPECT_EQ(bild_, bild_file_);
  EXPECT_EQ(programm_, programm_file_);
  EXPECT_EQ(orben_, orben_file_);
  EXPECT_EQ(eingaben_.groesse(), 1u);
}

TEST_F(StartFiles, WithoutRecentListFileTheListsStayEmptyAndThatIsNoError) {
  const start_ergebnis r = run();
  EXPECT_TRUE(r.ok());
  EXPECT_EQ(eingaben_.groesse(), 0u);
  EXPECT_EQ(orte_.groesse(), 0u);
}

TEST_F(StartFiles, MissingFilesAreListedInStartUpOrderInOneMessage) {
  fs::remove(path("bild_par.ini"));
  fs::remove(path("orb_par.ini"));
  const start_ergebnis r = run();
  ASSERT_EQ(r.eintraege, (std::vector<std::string>{entry("bild_par.ini"), entry("orb_par.ini")}));
  // fehlliste is the entries joined without a separator.
  EXPECT_EQ(r.fehlliste, entry("bild_par.ini") + entry("orb_par.ini"));
  EXPECT_EQ(r.meldung, "Wichtige Dateien (" + r.fehlliste +
                           ")\n\nfehlen oder sind beschädigt!\n\nInstallieren Sie Vireon erneut.");
  EXPECT_EQ(programm_, programm_file_) << "the files between are still read";
}

TEST_F(StartFiles, DamagedFilesCountLikeMissingOnesAndKeepWhatWasRead) {
  // pparam.ini with its first five words only; lr_data.dat announcing an entry it lacks.
  programm_file_.haus_system = 1;
  ASSERT_TRUE(einstellungen_schreiben(path("pparam.ini"), programm_file_));
  // Only the first 10 bytes are kept. lr_data.dat gets a count of 1 with no entry behind it.
  write_file(path("pparam.ini"), prefix(read_file(path("pparam.ini")), 10));
  write_file(path("lr_data.dat"), bytes_out().i32(1).bytes());

  const start_ergebnis r = run([] { return datenbank_status::neu_angelegt; });
  EXPECT_EQ(r.eintraege,
            (std::vector<std::string>{entry("pparam.ini"), entry("lr_data.dat"), "-DatenBank"}));
  // haus_system lies inside the kept bytes and is read, while benutzer_name lies beyond the cut
  // and stays at its default.
  EXPECT_EQ(programm_.haus_system, 1) << "the words read stay";
  EXPECT_EQ(programm_.benutzer_name, "");
  EXPECT_EQ(r.datenbank, datenbank_status::neu_angelegt);
}

TEST_F(StartFiles, RecentListFileThatCannotBeOpenedIsListed) {
  // A directory with the file's name exists, so the path cannot be opened as a file.
  fs::create_directory(path("lr_data.dat"));
  const start_ergebnis r = run();
  EXPECT_EQ(r.eintraege, (std::vector<std::string>{entry("lr_data.dat")}));
}

TEST_F(StartFiles, ADatabaseThatCannotBeCreatedIsNoEntry) {
  const start_ergebnis r = run([] { return datenbank_status::fehlgeschlagen; });
  // A failed database shows only in datenbank and adds no entry, so ok() stays true.
  EXPECT_TRUE(r.ok());
  EXPECT_EQ(r.datenbank, datenbank_status::fehlgeschlagen);
}

TEST_F(StartFiles, ProgramDirectoryWithBackslashes) {
  fs::remove(path("pparam.ini"));
  const fs::path cwd = fs::current_path();
  // The relative backslash path resolves from the scratch directory. The working directory is
  // restored right after the call.
  fs::current_path(tmp_.path());
  const start_ergebnis r =
      einstellungen_beim_start(".\\program\\", {bild_, programm_, orben_, eingaben_, orte_});
  fs::current_path(cwd);
  // The entry keeps the folder text as given, backslashes included, while the files themselves are
  // still found.
  EXPECT_EQ(r.eintraege, (std::vector<std::string>{"-.\\program\\pparam.ini"}));
  EXPECT_EQ(bild_, bild_file_) << "found through the converted path";
}

}  // namespace
}  // namespace storage
