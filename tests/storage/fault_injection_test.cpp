// The database under injected faults: a refused COMMIT, a lock held by another program, a
// reader during an import, a full disk (page limit and a small tmpfs), a damaged file and a
// kill during an import. After each the rows the import reported are exactly the rows in the
// table, and the file passes the integrity check.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <set>
#include <string>

#include "chart/calc.h"
#include "storage/aaf.h"
#include "storage/browser.h"
#include "storage/database.h"
#include "storage/import_v3.h"
#include "tests/settings/test_support.h"

namespace {

namespace fs = std::filesystem;
using storage::datenbank;

// Builds n AAF records named Person<ab> upwards, each an #A93 line with birth data and a #B93
// line, so every record is a distinct person.
std::string personen(int n, int ab = 0) {
  std::string t;
  for (int i = ab; i < ab + n; ++i) {
    t += "#A93:Person" + std::to_string(i) +
         ",Test,m,01.01.1950,12:00,Bern,CH\n#B93:0,46n57,7e26,1hE00,0\n";
  }
  return t;
}

// Opens the file read-only with plain SQLite and returns the first line of the integrity check,
// "ok" for a sound file, or "nicht geöffnet" if the file cannot be opened; the handle is closed
// either way.
std::string integritaet(const fs::path& p) {
  sqlite3* db = nullptr;
  std::string r = "nicht geöffnet";
  if (sqlite3_open_v2(p.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &s, nullptr) == SQLITE_OK &&
        sqlite3_step(s) == SQLITE_ROW) {
      r = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    }
    sqlite3_finalize(s);
  }
  sqlite3_close(db);
  return r;
}

// Opens a new connection without messages and counts table 0, or returns -1 if the open does not
// report 1.
std::int64_t zeilen(const fs::path& p) {
  datenbank db;
  if (db.db_oeffnen(p, false) != 1) return -1;
  return db.anzahl(0);
}

// An import with the ephemeris missing but allowed: the fault, not the data, decides.
struct Import {
  astro::Ephemeris eph{"/nonexistent-ephemeris-directory"};
  chart::CalcContext ctx{eph};
  // Collects every VR_ID the import reports through its callback, to be checked against the table.
  std::set<std::uint32_t> ids;
  storage::aaf_import_ergebnis lauf(datenbank& db, const std::string& text) {
    return storage::aaf_importieren(
        text, db, ctx, 0, true, [this](const chart::horoskop& h) { ids.insert(h.VR_ID); }, true);
  }
};

// Every id shown is a row of the table with that person; the totals equal the rows.
void bericht_stimmt(datenbank& db, const Import& imp, const storage::aaf_import_ergebnis& r) {
  EXPECT_EQ(static_cast<std::int64_t>(r.gespeichert), db.anzahl(0));
  EXPECT_EQ(imp.ids.size(), r.gespeichert);
  for (std::uint32_t id : imp.ids) EXPECT_TRUE(db.horoskop_laden(0, id)) << id;
}

class FaultTest : public ::testing::Test {
 protected:
  void SetUp() override {
    db.meldung = [this](const std::string& m) { meldungen.push_back(m); };
    ASSERT_TRUE(db.db_anlegen(pfad));
  }
  storage_test::temp_dir dir;
  fs::path pfad = dir.path() / "Tvc_data.mdb";
  datenbank db;
  std::vector<std::string> meldungen;
};

TEST_F(FaultTest, RefusedCommitLosesOnlyItsGroupAndIsReported) {
  int commits = 0;
  // The hook returns nonzero only on the second commit, which SQLite turns into a rollback, so of
  // the groups of 1000 the first stays and the second is reported lost.
  sqlite3_commit_hook(
      db.handle(), [](void* n) { return ++*static_cast<int*>(n) == 2 ? 1 : 0; }, &commits);
  Import imp;
  const auto r = imp.lauf(db, personen(2500));
  EXPECT_EQ(r.gespeichert, 1000u);
  EXPECT_EQ(r.nicht_gespeichert, 1000u);
  EXPECT_NE(r.fehler.find("abgelehnt"), std::string::npos) << r.fehler;
  bericht_stimmt(db, imp, r);
  // Removed before the second run, which must add the lost persons and find the stored ones by
  // name.
  sqlite3_commit_hook(db.handle(), nullptr, nullptr);
  // The lost persons come in with the next import; the stored ones are not doubled.
  Import noch;
  const auto s = noch.lauf(db, personen(2500));
  EXPECT_EQ(s.fehler, "");
  EXPECT_EQ(db.anzahl(0), 2500);
  EXPECT_EQ(integritaet(pfad), "ok");
}

TEST_F(FaultTest, WriteLockOfAnotherProgramEndsInABoundedWaitAndAClearError) {
  sqlite3* andere = nullptr;
  ASSERT_EQ(sqlite3_open(pfad.c_str(), &andere), SQLITE_OK);
  // BEGIN IMMEDIATE on another connection takes the write lock and keeps it until the ROLLBACK
  // below.
  ASSERT_EQ(sqlite3_exec(andere, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  // Bounds the wait for the lock, so each write fails with "gesperrt" instead of hanging.
  db.set_wartezeit(200);
  Import imp;
  const auto r = imp.lauf(db, personen(10));
  EXPECT_NE(r.fehler.find("gesperrt"), std::string::npos) << r.fehler;
  EXPECT_EQ(r.gespeichert, 0u);
  astro::Ephemeris eph("/nonexistent-ephemeris-directory");
  chart::CalcContext ctx(eph);
  // A v3 file of one header and one blank record; the v3 import must report the lock too.
  storage_test::Bytes v3(storage::kV3Kopf + storage::kV3Satz, 0);
  const auto v = storage::v3_importieren(storage::Datenbank3(v3), db, ctx, 0, {}, true);
  EXPECT_NE(v.fehler.find("gesperrt"), std::string::npos) << v.fehler;
  chart::horoskop h;
  h.calc_typ = 0;
  h.Bezeichnung = "Radix ";
  h.daten.Name = "Einzeln";
  EXPECT_FALSE(db.horoskop_speichern(h));
  ASSERT_FALSE(meldungen.empty());
  EXPECT_NE(meldungen.back().find("gesperrt"), std::string::npos) << meldungen.back();

  sqlite3_exec(andere, "ROLLBACK", nullptr, nullptr, nullptr);
  // After the lock is released the same run stores all ten; imp.ids is still empty from the failed
  // run, so the report check holds.
  const auto s = imp.lauf(db, personen(10));
  EXPECT_EQ(s.fehler, "");
  bericht_stimmt(db, imp, s);
  sqlite3_close(andere);
  EXPECT_EQ(integritaet(pfad), "ok");
}

TEST_F(FaultTest, AReaderDoesNotBlockAnImport) {
  sqlite3* leser = nullptr;
  ASSERT_EQ(sqlite3_open(pfad.c_str(), &leser), SQLITE_OK);
  // The reader's transaction stays open for the whole import, until its COMMIT below.
  ASSERT_EQ(sqlite3_exec(leser, "BEGIN; SELECT count(*) FROM [Radix];", nullptr, nullptr, nullptr),
            SQLITE_OK);
  db.set_wartezeit(200);
  Import imp;
  const auto r = imp.lauf(db, personen(1500));
  EXPECT_EQ(r.fehler, "");
  bericht_stimmt(db, imp, r);
  sqlite3_exec(leser, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(leser);
  EXPECT_EQ(integritaet(pfad), "ok");
}

TEST_F(FaultTest, FullDatabaseKeepsTheCommittedGroupsAndReportsTheRest) {
  // The page limit makes the store answer "full" as a full disk does.
  sqlite3_exec(db.handle(), "PRAGMA max_page_count = 400", nullptr, nullptr, nullptr);
  Import imp;
  const auto r = imp.lauf(db, personen(5000));
  EXPECT_NE(r.fehler.find("voll"), std::string::npos) << r.fehler;
  // Fewer than 5000 rows fit, yet every reported row must be in the table and none beyond them.
  EXPECT_LT(r.gespeichert, 5000u);
  bericht_stimmt(db, imp, r);
  EXPECT_EQ(integritaet(pfad), "ok");
}

TEST(FaultDisk, FullFileSystemKeepsTheCommittedRowsAndReportsTheRest) {
  storage_test::temp_dir dir;
  const fs::path mnt = dir.path() / "klein";
  fs::create_directory(mnt);
  // Mounting a 2 MB tmpfs needs privileges; where that fails, the test is skipped.
  if (::mount("tmpfs", mnt.c_str(), "tmpfs", 0, "size=2m") != 0) {
    GTEST_SKIP() << "no tmpfs can be mounted here; the page-limit test covers a full store";
  }
  struct Aushaengen {
    fs::path p;
    // Detaches the mount at the end of the test, after the database is closed and the integrity
    // check has run.
    ~Aushaengen() { ::umount2(p.c_str(), MNT_DETACH); }
  } aushaengen{mnt};
  const fs::path pfad = mnt / "Tvc_data.mdb";
  {
    datenbank db;
    std::vector<std::string> meldungen;
    db.meldung = [&meldungen](const std::string& m) { meldungen.push_back(m); };
    ASSERT_TRUE(db.db_anlegen(pfad)) << (meldungen.empty() ? "" : meldungen.back());
    Import imp;
    const auto r = imp.lauf(db, personen(5000));
    EXPECT_FALSE(r.fehler.empty());
    EXPECT_LT(r.gespeichert, 5000u);
    bericht_stimmt(db, imp, r);
  }
  EXPECT_EQ(integritaet(pfad), "ok");
}

TEST_F(FaultTest, DamagedFileIsReportedNotListedAsIfWhole) {
  Import imp;
  // 300 persons are stored, then the connection is closed so the file can be changed underneath
  // it.
  ASSERT_EQ(imp.lauf(db, personen(300)).gespeichert, 300u);
  db.schliessen();
  {
    // Pages in the middle of the table overwritten.
    std::FILE* f = std::fopen(pfad.c_str(), "r+b");
    ASSERT_TRUE(f);
    // Four 4096-byte pages starting at 80 KiB are overwritten with filler bytes.
    std::fseek(f, 4096 * 20, SEEK_SET);
    const std::string muell(4096 * 4, '\x5A');
    std::fwrite(muell.data(), 1, muell.size(), f);
    std::fclose(f);
  }
  EXPECT_NE(integritaet(pfad), "ok");
  datenbank kaputt;
  std::vector<std::string> m;
  kaputt.meldung = [&m](const std::string& t) { m.push_back(t); };
  // The damage may show when the file is opened or only when rows are read, so a query and a page
  // of all rows are tried; either way a message must say "beschädigt".
  if (kaputt.db_oeffnen(pfad, true) == 1) {
    storage::db_browser b(kaputt);
    if (b.abfrage(0, 0, false, {}, {}, analysis::OrbRule::larger)) b.seite(0, b.anzahl());
  }
  ASSERT_FALSE(m.empty());
  EXPECT_NE(m.back().find("beschädigt"), std::string::npos) << m.back();
}

TEST_F(FaultTest, KillDuringAnImportLeavesTheCommittedGroups) {
  // Closing here leaves the child as the only writer.
  db.schliessen();
  int rohr[2];
  ASSERT_EQ(::pipe(rohr), 0);
  const pid_t kind = ::fork();
  ASSERT_GE(kind, 0);
  // The child imports 20000 persons and writes one byte per 1000 rows reported; _exit ends it
  // without running the test framework's exit handlers.
  if (kind == 0) {
    ::close(rohr[0]);
    datenbank d;
    if (d.db_oeffnen(pfad, false) != 1) ::_exit(1);
    Import imp;
    std::size_t n = 0;
    storage::aaf_importieren(
        personen(20000), d, imp.ctx, 0, true,
        [&](const chart::horoskop&) {
          if (++n % 1000 == 0) (void)!::write(rohr[1], "x", 1);
        },
        true);
    ::_exit(0);
  }
  ::close(rohr[1]);
  char c = 0;
  std::size_t gemeldet = 0;
  while (gemeldet < 2 && ::read(rohr[0], &c, 1) == 1) ++gemeldet;
  ::kill(kind, SIGKILL);
  int status = 0;
  ::waitpid(kind, &status, 0);
  ::close(rohr[0]);
  EXPECT_EQ(integritaet(pfad), "ok");
  const std::int64_t n = zeilen(pfad);
  // Each byte stands for 1000 reported rows, and reported rows must already be committed, so at
  // least that many survive the kill.
  EXPECT_GE(n, static_cast<std::int64_t>(gemeldet * 1000));
  EXPECT_EQ(n % 1000, 0) << n;  // whole groups only
}

}  // namespace
