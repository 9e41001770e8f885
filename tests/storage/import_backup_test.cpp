// The version-3 reader and import loop, and the backup copy.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>

#include "chart/calc.h"
#include "storage/backup.h"
#include "storage/database.h"
#include "storage/import_v3.h"
#include "tests/settings/test_support.h"

// Records are written with only the fields a case needs.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace {

using storage_test::Bytes;

// Fields of one version-3 record in aggregate order, so a case can give just a name and a date and
// take the default time, zone, place and coordinates, which the validity check accepts as they
// stand (the "Gut" case below).
struct Rec {
  std::string name, datum;
  double zeit = 12.0, zone = -1.0;
  std::string platz = "Bern/CH";
  double laenge = 7.26, breite = 46.57;
  std::string text1;
};

// Copies at most len bytes and adds no terminator; the record is zero-filled first, so a shorter
// text ends in zero bytes, while a text of exactly len bytes fills its field with no zero after
// it, which the 28-character name case relies on.
void put_text(Bytes& r, std::size_t off, std::size_t len, const std::string& s) {
  std::memcpy(r.data() + off, s.data(), std::min(len, s.size()));
}
// Writes the double's 8 bytes unaligned and in host byte order at the given offset.
void put_f64(Bytes& r, std::size_t off, double v) {
  std::memcpy(r.data() + off, &v, 8);
}

// Builds a header of kV3Kopf bytes filled with 0xEE, then one zero-filled record of kV3Satz bytes
// per Rec: name 28 bytes, date 12, time and zone as doubles, place 28, longitude and latitude as
// doubles and text 28, leaving bytes 84..86 and 102..106 zero.
Bytes v3_file(const std::vector<Rec>& recs) {
  Bytes f(storage::kV3Kopf, 0xEE);
  for (const Rec& x : recs) {
    Bytes r(storage::kV3Satz, 0);
    put_text(r, 0, 28, x.name);
    put_text(r, 28, 12, x.datum);
    put_f64(r, 40, x.zeit);
    put_f64(r, 48, x.zone);
    put_text(r, 56, 28, x.platz);
    put_f64(r, 86, x.laenge);
    put_f64(r, 94, x.breite);
    put_text(r, 106, 28, x.text1);
    f.insert(f.end(), r.begin(), r.end());
  }
  return f;
}

// The count follows from the length: a last record short by 8 bytes still counts, one short by 9
// does not, and neither an empty buffer nor 519 + 419 bytes yields any record.
TEST(Version3, RecordCountAndTheCutLastRecord) {
  const Bytes three = v3_file({{"A", "01.01.1950"}, {"B", "01.01.1950"}, {"C", "01.01.1950"}});
  EXPECT_EQ(storage::Datenbank3(three).anzahl(), 3u);
  EXPECT_EQ(storage::Datenbank3(storage_test::prefix(three, three.size() - 8)).anzahl(), 3u);
  EXPECT_EQ(storage::Datenbank3(storage_test::prefix(three, three.size() - 9)).anzahl(), 2u);
  EXPECT_EQ(storage::Datenbank3(storage_test::prefix(three, 519 + 419)).anzahl(), 0u);
  EXPECT_EQ(storage::Datenbank3(Bytes{}).anzahl(), 0u);
}

TEST(Version3, FieldsNameOfFullLengthPlaceSplitAndCodePage850) {
  const std::string name28(28, 'N');
  // 0x81 is "ü" in code page 850.
  const Bytes f =
      v3_file({{name28, "01.01.1950j", 24.0, 12.0, "M\x81nchen/D", 11.35, 48.08, "Notiz  "},
               {"X", "1.1.1950", 0, -12.0, "/D"},
               {"Y", "1.1.1950", 0, 0, "Ohne Land   "}});
  // The place is split at its slash into town and country and converted from code page 850, the
  // name keeps all 28 bytes, and trailing blanks are cut; a slash at the very start, as in "/D",
  // leaves the place whole and the country empty.
  storage::Datenbank3 d(f);
  storage::v3_satz s;
  ASSERT_TRUE(d.lesen(0, s));
  EXPECT_EQ(s.name, name28);
  EXPECT_EQ(s.datum, "01.01.1950j");
  EXPECT_EQ(s.ort, "München");
  EXPECT_EQ(s.land, "D");
  EXPECT_EQ(s.text1, "Notiz");
  ASSERT_TRUE(d.lesen(1, s));
  EXPECT_EQ(s.ort, "/D");
  EXPECT_EQ(s.land, "");
  ASSERT_TRUE(d.lesen(2, s));
  EXPECT_EQ(s.ort, "Ohne Land");
  // Index 3 is past the three records, so lesen reports failure.
  EXPECT_FALSE(d.lesen(3, s));
}

TEST(Version3, ImportSkipsBadRecordsKeepsTwoPersonsOfOneNameAndStops) {
  storage_test::temp_dir dir;
  storage::datenbank db;
  // Each test creates a fresh database file in its own temporary folder.
  ASSERT_TRUE(db.db_anlegen(dir.path() / "Tvc_data.mdb"));
  astro::Ephemeris eph("/nonexistent-ephemeris-directory");
  chart::CalcContext ctx(eph);
  ctx.ask = [](int, const std::string&) { return false; };
  // Only Kepler (the trailing j marks a Julian date) and the two Doppelt records are valid; the
  // others have an empty name, no date, time 24.01, zone 12.01 or an impossible date, which gives
  // 3 stored and 5 skipped below.
  const Bytes f = v3_file({{"Kepler", "27.12.1571j", 14.30, -0.35},
                           {"", "01.01.1950"},
                           {"Ohne Datum", ""},
                           {"Zeit", "01.01.1950", 24.01},
                           {"Zone", "01.01.1950", 12.0, 12.01},
                           {"Kaputt", "99.99.1950"},
                           {"Doppelt", "01.01.1950", 10.0},
                           {"Doppelt", "01.01.1951", 11.0, 12.0}});
  storage::Datenbank3 d(f);
  std::vector<int> prozente;
  // The fourth argument 2 is stored as the house flag of each imported chart, as hausflg shows;
  // the callback records every percentage and lets the run go on.
  const auto r = storage::v3_importieren(d, db, ctx, 2, [&](const std::string&, int p) {
    prozente.push_back(p);
    return true;
  });
  EXPECT_EQ(r.saetze, 8u);
  EXPECT_EQ(r.gespeichert, 3u);
  EXPECT_EQ(r.uebersprungen, 5u);
  // 12 equals 100 * 1 / 8 = 12.5 cut to an integer, and the last report reaches 100.
  EXPECT_EQ(prozente.front(), 12);
  EXPECT_EQ(prozente.back(), 100);
  // Two persons of one name with different birth data are two rows.
  EXPECT_EQ(db.anzahl(0), 3);
  // Row 1 is Kepler, whose j date is stored as not Gregorian.
  const auto k = db.horoskop_laden(0, 1);
  ASSERT_TRUE(k);
  EXPECT_EQ(k->daten.Gregorianisch, 0);
  EXPECT_EQ(k->hausflg, 2);
  EXPECT_EQ(db.horoskop_laden(0, 2)->daten.Datum, "01.01.1950");
  EXPECT_EQ(db.horoskop_laden(0, 3)->daten.Datum, "01.01.1951");
  // The question answered "continue": stored, and the row says what is missing.
  EXPECT_EQ(db.var_text(0, 1).rfind("fehlend: Jupiter,", 0), 0u) << db.var_text(0, 1);
  // The same file again updates the same persons.
  storage::v3_importieren(d, db, ctx, 2);
  EXPECT_EQ(db.anzahl(0), 3);

  storage::datenbank db2;
  ASSERT_TRUE(db2.db_anlegen(dir.path() / "zwei.mdb"));
  // Returning false from the progress callback cancels the run; it is flagged as aborted, and the
  // row written before that report is not removed.
  const auto s =
      storage::v3_importieren(d, db2, ctx, 0, [](const std::string&, int) { return false; });
  EXPECT_TRUE(s.abgebrochen);
  EXPECT_EQ(db2.anzahl(0), 1);  // kept
}

TEST(Version3, ValuesOutOfRangeAreSkippedWithAReason) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    Rec rec;
    std::string grund;
  };
  // Each case breaks one field, and grund is a word the error text must contain, empty for the
  // good record; 7.26 passes as a longitude while 7.75 fails, and time 12.99 fails, so a fraction
  // above .59 is rejected, and huge values and NaN fail as well.
  const std::vector<Case> cases{
      {{"Gut", "01.01.1950"}, ""},
      {{"Breite", "01.01.1950", 12, -1, "X/Y", 7.26, 99.99}, "Breite"},
      {{"Laenge", "01.01.1950", 12, -1, "X/Y", 999.99}, "Länge"},
      {{"Minuten", "01.01.1950", 12, -1, "X/Y", 7.75}, "Länge"},
      {{"Zone", "01.01.1950", 12, 99.99}, "Zeitzone"},
      {{"Stunden", "01.01.1950", 1e9}, "Zeit"},
      {{"Zeit", "01.01.1950", 12.99}, "Zeit"},
      {{"Gross", "01.01.1950", 12, 1e308}, "Zeitzone"},
      {{"Klein", "01.01.1950", 12, -1, "X/Y", -1e308}, "Länge"},
      {{"NaN", "01.01.1950", nan}, "Zeit"},
      {{"NaN2", "01.01.1950", 12, -1, "X/Y", 7.26, nan}, "Breite"},
      {{"Datum", "99.99.9999"}, "Datum"},
  };
  for (const Case& c : cases) {
    storage::v3_satz s;
    // Each case is written as a file of one record and read back, so the reason comes from
    // v3_satz_fehler alone, without the import loop.
    ASSERT_TRUE(storage::Datenbank3(v3_file({c.rec})).lesen(0, s));
    const std::string f = storage::v3_satz_fehler(s);
    if (c.grund.empty()) {
      EXPECT_EQ(f, "") << c.rec.name;
    } else {
      EXPECT_NE(f.find(c.grund), std::string::npos) << c.rec.name << ": " << f;
    }
  }
  storage_test::temp_dir dir;
  storage::datenbank db;
  ASSERT_TRUE(db.db_anlegen(dir.path() / "Tvc_data.mdb"));
  astro::Ephemeris eph("/nonexistent-ephemeris-directory");
  chart::CalcContext ctx(eph);
  std::vector<Rec> recs;
  for (const Case& c : cases) recs.push_back(c.rec);
  // The last argument true lets the import go on without ephemeris files, so only the validity
  // check decides, and every skipped record leaves one entry in gruende.
  const auto r = storage::v3_importieren(storage::Datenbank3(v3_file(recs)), db, ctx, 0, {}, true);
  EXPECT_EQ(r.gespeichert, 1u);
  EXPECT_EQ(r.uebersprungen, cases.size() - 1);
  EXPECT_EQ(r.gruende.size(), cases.size() - 1);
  EXPECT_EQ(db.anzahl(0), 1);
}

TEST(Version3, MissingEphemerisStopsUnlessAllowed) {
  storage_test::temp_dir dir;
  storage::datenbank db;
  ASSERT_TRUE(db.db_anlegen(dir.path() / "Tvc_data.mdb"));
  astro::Ephemeris eph("/nonexistent-ephemeris-directory");
  chart::CalcContext ctx(eph);  // no question: a batch import
  const storage::Datenbank3 d(v3_file({{"Eins", "01.01.1950"}, {"Zwei", "01.01.1951"}}));
  // With no ask and no permission, the first chart ends the run: the error names the bodies that
  // could not be calculated, and nothing is stored.
  auto r = storage::v3_importieren(d, db, ctx, 0);
  EXPECT_TRUE(r.abgebrochen);
  EXPECT_NE(r.fehler.find("Jupiter"), std::string::npos) << r.fehler;
  EXPECT_NE(r.fehler.find("Juno"), std::string::npos) << r.fehler;
  EXPECT_EQ(r.gespeichert, 0u);
  EXPECT_EQ(db.anzahl(0), 0);
  EXPECT_FALSE(ctx.ask);  // the caller's context is given back as it was

  // With permission both charts are stored, and each row's variable text begins with the list of
  // missing bodies.
  r = storage::v3_importieren(d, db, ctx, 0, {}, true);
  EXPECT_EQ(r.fehler, "");
  EXPECT_EQ(r.gespeichert, 2u);
  EXPECT_EQ(db.var_text(0, 2).rfind("fehlend: Jupiter,Saturn,", 0), 0u) << db.var_text(0, 2);

  // The desktop's question: "stop" ends the import with nothing of that chart stored.
  storage::datenbank db2;
  ASSERT_TRUE(db2.db_anlegen(dir.path() / "zwei.mdb"));
  int gefragt = 0;
  // This ask answers true, meaning stop, and counts its calls: the first chart's question ends the
  // import.
  ctx.ask = [&gefragt](int, const std::string&) { return ++gefragt > 0; };
  r = storage::v3_importieren(d, db2, ctx, 0);
  EXPECT_TRUE(r.abgebrochen);
  EXPECT_EQ(gefragt, 1);
  EXPECT_EQ(db2.anzahl(0), 0);
}

// Sizes are whole kilobytes rounded down: 1048576 / 1024 = 1024 and 1023 / 1024 = 0. The default
// target is the parent of the program folder with a trailing slash, the root stays the root, and a
// missing database shows its size as a dash.
TEST(Backup, TextsAndDefaultTarget) {
  EXPECT_EQ(storage::groesse_text(1048576), "1024 K-Byte");
  EXPECT_EQ(storage::groesse_text(1023), "0 K-Byte");
  EXPECT_EQ(storage::sicherung_standard_ziel("/home/a/tarvic"), "/home/a/");
  EXPECT_EQ(storage::sicherung_standard_ziel("/home/a/tarvic/"), "/home/a/");
  EXPECT_EQ(storage::sicherung_standard_ziel("/"), "/");
  EXPECT_EQ(storage::aenderung_text(0).size(), 24u);
  EXPECT_EQ(storage::datenbank_information("/nonexistent/Tvc_data.mdb").groesse, "-");
}

TEST(Backup, CopiesDatabaseDocumentsAndSettingsButNotTheRest) {
  storage_test::temp_dir dir;
  const auto prog = dir.path() / "program";
  std::filesystem::create_directory(prog);
  storage::datenbank db;
  ASSERT_TRUE(db.db_anlegen(prog / "Tvc_data.mdb"));
  chart::horoskop h;
  h.calc_typ = 0;
  h.Bezeichnung = "Radix ";
  h.daten.Name = "Offen";
  ASSERT_TRUE(db.horoskop_speichern(h));
  // Five files beside the database: the .tvc files in either letter case and the .ini files must
  // reach the backup, lr_data.dat must not.
  for (const char* n : {"standard.tvc", "pparam.ini", "X.TVC", "db_ausw0.ini", "lr_data.dat"}) {
    storage_test::write_file(prog / n, Bytes{1, 2, 3});
  }
  const std::string ziel = (dir.path() / "sich" / "neu").string();  // parent missing: fails
  auto r = storage::daten_sichern(prog, prog / "Tvc_data.mdb", ziel);
  EXPECT_GT(r.fehlgeschlagen, 0u);
  std::vector<std::string> log;
  const std::string ziel2 = (dir.path() / "sicherung").string();
  // The log callback receives exactly three entries for this run.
  r = storage::daten_sichern(prog, prog / "Tvc_data.mdb", ziel2,
                             [&log](const std::string& s) { log.push_back(s); });
  EXPECT_EQ(r.fehlgeschlagen, 0u);
  EXPECT_EQ(log.size(), 3u);
  const auto z = dir.path() / "sicherung";
  for (const char* n : {"Tvc_data.mdb", "standard.tvc", "X.TVC", "pparam.ini", "db_ausw0.ini"}) {
    EXPECT_TRUE(std::filesystem::exists(z / n)) << n;
  }
  EXPECT_FALSE(std::filesystem::exists(z / "lr_data.dat"));
  storage::datenbank copy;
  // The copy opens and holds the one chart saved above.
  ASSERT_EQ(copy.db_oeffnen(z / "Tvc_data.mdb", true), 1);
  EXPECT_EQ(copy.anzahl(0), 1);
}

}  // namespace

namespace {

// A program folder with a database of one chart and a settings file.
struct BackupFixture {
  // dir is declared first because members are built in declaration order, and prog and datei are
  // made from its path.
  storage_test::temp_dir dir;
  std::filesystem::path prog = dir.path() / "program";
  std::filesystem::path datei = prog / "Tvc_data.mdb";
  // EXPECT instead of ASSERT, since gtest's fatal assertions cannot be used in a constructor.
  BackupFixture() {
    std::filesystem::create_directory(prog);
    storage::datenbank db;
    EXPECT_TRUE(db.db_anlegen(datei));
    chart::horoskop h;
    h.calc_typ = 0;
    h.Bezeichnung = "Radix ";
    h.daten.Name = "Quelle";
    EXPECT_TRUE(db.horoskop_speichern(h));
    storage_test::write_file(prog / "pparam.ini", Bytes{1, 2, 3});
  }
  // Opens the source anew to count its charts; -1 marks a database that no longer opens, so a
  // refused backup that damaged the source fails the check.
  std::int64_t rows() {
    storage::datenbank db;
    if (db.db_oeffnen(datei, false) != 1) return -1;
    return db.anzahl(0);
  }
};

TEST(Backup, RefusesTheSourceFolderUnderAnyNameAndAnEmptyTarget) {
  BackupFixture f;
  const auto vorher = storage_test::read_file(f.datei);
  std::filesystem::create_directory_symlink(f.prog, f.dir.path() / "verweis");
  struct Case {
    std::string ziel, grund;
  };
  // Every spelling of the source folder must be recognised as the same folder: plain, with a
  // trailing slash, through .. and through a symbolic link, while empty or blank text counts as no
  // target.
  for (const Case& c : std::vector<Case>{
           {f.prog.string(), "Das Ziel ist der Ordner der Datenbank selbst."},
           {f.prog.string() + "/", "Das Ziel ist der Ordner der Datenbank selbst."},
           {(f.prog / ".." / "program").string(), "Das Ziel ist der Ordner der Datenbank selbst."},
           {(f.dir.path() / "verweis").string(), "Das Ziel ist der Ordner der Datenbank selbst."},
           {"", "Es ist kein Zielordner angegeben."},
           {"   ", "Es ist kein Zielordner angegeben."}}) {
    const auto r = storage::daten_sichern(f.prog, f.datei, c.ziel);
    EXPECT_EQ(r.kopiert, 0u) << c.ziel;
    EXPECT_GT(r.fehlgeschlagen, 0u) << c.ziel;
    EXPECT_EQ(r.fehler, "Sicherung abgelehnt: " + c.grund) << c.ziel;
    EXPECT_EQ(f.rows(), 1) << c.ziel;
  }
  // Besides the row count, the file is compared byte for byte with its state before the attempts.
  EXPECT_EQ(storage_test::read_file(f.datei), vorher);
}

TEST(Backup, CopyHoldsTheWriteAheadLogAndAnOldBackupIsReplacedOnlyByAWholeNewOne) {
  BackupFixture f;
  // An open connection keeps its rows in the log, not yet in the file.
  storage::datenbank offen;
  // offen stays open during the backup, so its 20 charts sit in the write-ahead log; a copy of the
  // file alone would show fewer rows.
  ASSERT_EQ(offen.db_oeffnen(f.datei, false), 1);
  for (int i = 0; i < 20; ++i) {
    chart::horoskop h;
    h.calc_typ = 0;
    h.Bezeichnung = "Radix ";
    h.daten.Name = "Neu " + std::to_string(i);
    ASSERT_TRUE(offen.horoskop_speichern(h));
  }
  const auto ziel = f.dir.path() / "sicherung";
  auto r = storage::daten_sichern(f.prog, f.datei, ziel.string());
  EXPECT_EQ(r.fehlgeschlagen, 0u) << r.fehler;
  {
    storage::datenbank copy;
    ASSERT_EQ(copy.db_oeffnen(ziel / "Tvc_data.mdb", false), 1);
    // 21 rows: the fixture's one chart plus the 20 written through offen.
    EXPECT_EQ(copy.anzahl(0), 21);
  }
  // A source that cannot be read leaves the earlier backup as it was, and no stray file.
  const auto alt = storage_test::read_file(ziel / "Tvc_data.mdb");
  // The source does not exist, so the run must fail before any target file is replaced.
  r = storage::daten_sichern(f.prog, f.prog / "fehlt.mdb", ziel.string());
  EXPECT_GT(r.fehlgeschlagen, 0u);
  EXPECT_FALSE(r.fehler.empty());
  EXPECT_FALSE(std::filesystem::exists(ziel / "fehlt.mdb"));
  EXPECT_EQ(storage_test::read_file(ziel / "Tvc_data.mdb"), alt);
  // Any file with the .neu extension left in the target counts as a stray.
  for (const auto& e : std::filesystem::directory_iterator(ziel)) {
    EXPECT_EQ(e.path().extension() == ".neu", false) << e.path();
  }
}

}  // namespace
