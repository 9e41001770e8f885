// The version-3 reader and import loop, and the backup copy.
#include <gtest/gtest.h>

#include <cstring>

#include "chart/calc.h"
#include "storage/backup.h"
#include "storage/database.h"
#include "storage/import_v3.h"
#include "test_support.h"

// Records are written with only the fields a case needs.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace {

using storage_test::Bytes;

struct Rec {
  std::string name, datum;
  double zeit = 12.0, zone = -1.0;
  std::string platz = "Bern/CH";
  double laenge = 7.26, breite = 46.57;
  std::string text1;
};

void put_text(Bytes& r, std::size_t off, std::size_t len, const std::string& s) {
  std::memcpy(r.data() + off, s.data(), std::min(len, s.size()));
}
void put_f64(Bytes& r, std::size_t off, double v) {
  std::memcpy(r.data() + off, &v, 8);
}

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
  EXPECT_FALSE(d.lesen(3, s));
}

TEST(Version3, ImportSkipsBadRecordsKeepsTheLaterOfTwoNamesAndStops) {
  storage_test::temp_dir dir;
  storage::datenbank db;
  ASSERT_TRUE(db.db_anlegen(dir.path() / "Tvc_data.mdb"));
  astro::Ephemeris eph("/nonexistent-ephemeris-directory");
  chart::CalcContext ctx(eph);
  ctx.ask = [](int, const std::string&) { return false; };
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
  const auto r = storage::v3_importieren(d, db, ctx, 2, [&](const std::string&, int p) {
    prozente.push_back(p);
    return true;
  });
  EXPECT_EQ(r.saetze, 8u);
  EXPECT_EQ(r.gespeichert, 3u);
  EXPECT_EQ(r.uebersprungen, 5u);
  EXPECT_EQ(prozente.front(), 12);
  EXPECT_EQ(prozente.back(), 100);
  EXPECT_EQ(db.anzahl(0), 2);
  const auto k = db.horoskop_laden(0, 1);
  ASSERT_TRUE(k);
  EXPECT_EQ(k->daten.Gregorianisch, 0);
  EXPECT_EQ(k->hausflg, 2);
  EXPECT_EQ(db.horoskop_laden(0, 2)->daten.Datum, "01.01.1951");

  storage::datenbank db2;
  ASSERT_TRUE(db2.db_anlegen(dir.path() / "zwei.mdb"));
  const auto s =
      storage::v3_importieren(d, db2, ctx, 0, [](const std::string&, int) { return false; });
  EXPECT_TRUE(s.abgebrochen);
  EXPECT_EQ(db2.anzahl(0), 1);  // kept
}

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
  for (const char* n : {"standard.tvc", "pparam.ini", "X.TVC", "db_ausw0.ini", "lr_data.dat"}) {
    storage_test::write_file(prog / n, Bytes{1, 2, 3});
  }
  const std::string ziel = (dir.path() / "sich" / "neu").string();  // parent missing: fails
  auto r = storage::daten_sichern(prog, prog / "Tvc_data.mdb", ziel);
  EXPECT_GT(r.fehlgeschlagen, 0u);
  std::vector<std::string> log;
  const std::string ziel2 = (dir.path() / "sicherung").string();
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
  ASSERT_EQ(copy.db_oeffnen(z / "Tvc_data.mdb", true), 1);
  EXPECT_EQ(copy.anzahl(0), 1);
}

}  // namespace
