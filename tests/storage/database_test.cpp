// The horoscope database: schema, saving by name and title, cuts, 8-bit columns, loading.
#include "storage/database.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>

#include "tests/settings/test_support.h"

namespace {

using chart::horoskop;
using storage::datenbank;

// Builds a fixed birth chart. Time and place are written as hours.minutes and degrees.minutes:
// 14.30 is 14:30 and 13.24 is 13°24'. Each body b sits at 10b+0.5°.
horoskop radix(const std::string& name) {
  horoskop h;
  h.calc_typ = 0;
  h.Bezeichnung = "Radix ";
  h.daten.Name = name;
  h.daten.Datum = "15.05.1970 ";
  h.daten.Zeit = 14.30;
  h.daten.Zeit_Diff = -1.0;
  h.daten.geo.Ort = "Berlin";
  h.daten.geo.Land = "D";
  h.daten.geo.Laenge = 13.24;
  h.daten.geo.Breite = 52.31;
  h.julian_day = 2440722.0625;
  for (std::size_t b = 0; b < h.lon.size(); ++b) h.lon[b] = 10.0 * static_cast<double>(b) + 0.5;
  return h;
}

class DatabaseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Every message the database reports is recorded, and each test starts on a newly created
    // file.
    db.meldung = [this](const std::string& m) { meldungen.push_back(m); };
    ASSERT_TRUE(db.db_anlegen(dir.path() / "Tvc_data.mdb"));
  }
  storage_test::temp_dir dir;
  datenbank db;
  std::vector<std::string> meldungen;
};

TEST_F(DatabaseTest, FreshDatabaseHasSevenTablesWithColumnsInOrderAndTheTwoIndexes) {
  // Each of the seven tables starts empty and lists its columns in order: 14 for table 6, the
  // events, and 164 for the others. Each table also has an ID index and a Name index.
  for (int code = 0; code < storage::kTabellenAnzahl; ++code) {
    EXPECT_EQ(db.anzahl(code), 0);
    const std::string table(storage::tabellen_namen[static_cast<std::size_t>(code)]);
    storage::anweisung s(db.handle(), "PRAGMA table_info([" + table + "])");
    const auto& cols = code == 6 ? storage::ereignis_spalten() : storage::horoskop_spalten();
    std::size_t i = 0;
    while (s.schritt()) {
      ASSERT_LT(i, cols.size());
      EXPECT_EQ(s.text(1), cols[i].name);
      ++i;
    }
    EXPECT_EQ(i, code == 6 ? 14u : 164u);
    storage::anweisung idx(db.handle(),
                           "SELECT count(*) FROM sqlite_master WHERE type='index' AND name IN "
                           "(?1, ?2)");
    idx.bind(1, std::string_view(table + "-ID-Index"));
    idx.bind(2, std::string_view(table + "-Name-Index"));
    ASSERT_TRUE(idx.schritt());
    EXPECT_EQ(idx.ganz(0), 2);
  }
  const auto& c = storage::horoskop_spalten();
  EXPECT_EQ(c[23].name, "Long-Sonne");
  EXPECT_EQ(c[42].name, "Long-Er-Mond");
  EXPECT_EQ(c[109].name, "Daymot-Vesta");
  EXPECT_EQ(c[163].name, "Ref-ID49");
}

// The same name and title update row 1, and a changed title makes a second row, so the title is
// part of what identifies a chart.
TEST_F(DatabaseTest, SecondSaveUpdatesOneRowNewTitleInsertsAnother) {
  horoskop h = radix("Hans Müller");
  ASSERT_TRUE(db.horoskop_speichern(h));
  EXPECT_EQ(h.VR_ID, 1u);
  h.daten.Zeit = 15.0;
  ASSERT_TRUE(db.horoskop_speichern(h));
  EXPECT_EQ(h.VR_ID, 1u);
  EXPECT_EQ(db.anzahl(0), 1);
  EXPECT_EQ(db.horoskop_laden(0, 1)->daten.Zeit, 15.0);
  h.Bezeichnung = "Radix korrigiert ";
  ASSERT_TRUE(db.horoskop_speichern(h));
  EXPECT_EQ(h.VR_ID, 2u);
  EXPECT_EQ(db.anzahl(0), 2);
}

// Passing the earlier version lets the save find the row under the old name, so the rename
// overwrites that row instead of adding one.
TEST_F(DatabaseTest, SaveUnderNewNameWithEarlierVersionOverwritesTheEarlierRow) {
  horoskop alt = radix("Anna");
  ASSERT_TRUE(db.horoskop_speichern(alt));
  horoskop neu = alt;
  neu.daten.Name = "Anna Berg";
  ASSERT_TRUE(db.horoskop_speichern(neu, &alt));
  EXPECT_EQ(neu.VR_ID, alt.VR_ID);
  EXPECT_EQ(db.anzahl(0), 1);
  EXPECT_EQ(db.horoskop_laden(0, alt.VR_ID)->daten.Name, "Anna Berg");
}

// Each chart is refused: calc type 9, an empty name, an empty title. None of them leaves a row in
// any table.
TEST_F(DatabaseTest, RefusedCharts) {
  horoskop transit = radix("X");
  transit.calc_typ = 9;
  EXPECT_FALSE(db.horoskop_speichern(transit));
  horoskop ohne_name = radix("");
  EXPECT_FALSE(db.horoskop_speichern(ohne_name));
  horoskop ohne_titel = radix("Y");
  ohne_titel.Bezeichnung.clear();
  EXPECT_FALSE(db.horoskop_speichern(ohne_titel));
  for (int c = 0; c < 7; ++c) EXPECT_EQ(db.anzahl(c), 0);
}

TEST_F(DatabaseTest, TextsAreCutToTheColumnWidthsInCharacters) {
  // The name has 45 a's and 7 umlauts; each umlaut is one character but two bytes in UTF-8, and
  // the cut to 50 characters drops ü and ß whole.
  horoskop h = radix(std::string(45, 'a') + "ÄÖÜäöüß");  // 52 characters
  h.Bezeichnung = "Solar " + std::string(40, 'x');
  // Calc type 2 stores the chart in table 2, which is where it is loaded from.
  h.calc_typ = 2;
  h.daten.Datum = "15.05.1970 extra";
  h.daten.geo.Land = std::string(40, 'L');  // not cut
  ASSERT_TRUE(db.horoskop_speichern(h));
  const auto r = db.horoskop_laden(2, h.VR_ID);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->daten.Name, std::string(45, 'a') + "ÄÖÜäö");
  // The 46-character title is cut to 40: "Solar " plus 34 x.
  EXPECT_EQ(r->Bezeichnung, "Solar " + std::string(34, 'x'));
  EXPECT_EQ(r->daten.Datum.substr(0, 12), "15.05.1970 e");
  EXPECT_EQ(r->daten.geo.Land, std::string(40, 'L'));
  // Saved again with the long values, the cut row is found and updated.
  ASSERT_TRUE(db.horoskop_speichern(h));
  // The long values are cut the same way before the lookup, so they match the stored row and the
  // count stays one.
  EXPECT_EQ(db.anzahl(2), 1);
}

TEST_F(DatabaseTest, EightBitColumnsKeepMinusOneAsTheirTypesSay) {
  horoskop h = radix("Minus");
  h.daten.Geschlecht = -1;
  h.src_calctyp = -1;
  ASSERT_TRUE(db.horoskop_speichern(h));
  storage::anweisung s(db.handle(), "SELECT [Geschlecht],[src_calctyp] FROM [Radix]");
  ASSERT_TRUE(s.schritt());
  // -1 in an 8-bit column is stored as the byte 255.
  EXPECT_EQ(s.ganz(0), 255);
  EXPECT_EQ(s.ganz(1), 255);
  const auto r = db.horoskop_laden(0, h.VR_ID);
  EXPECT_EQ(r->src_calctyp, -1);
  // src_calctyp loads back as -1 but Geschlecht as 255, so the first is read as signed and the
  // second as unsigned.
  EXPECT_EQ(r->daten.Geschlecht, 255);
}

TEST_F(DatabaseTest, NamesWithQuotesAndSqlAreStoredAndFoundExactly) {
  const std::vector<std::string> names{
      "O'Brien",          "Say \"Hi\"", "a'b\"c", "[Name]%_*", "x'); DROP TABLE [Radix]; --",
      "Robert' OR '1'='1"};
  for (const std::string& n : names) {
    horoskop h = radix(n);
    ASSERT_TRUE(db.horoskop_speichern(h)) << n;
  }
  EXPECT_EQ(db.anzahl(0), static_cast<std::int64_t>(names.size()));
  for (std::size_t i = 0; i < names.size(); ++i) {
    // Saving each name again must find its own row, ids 1 to 6 in save order, and update it.
    horoskop h = radix(names[i]);
    ASSERT_TRUE(db.horoskop_speichern(h));
    EXPECT_EQ(h.VR_ID, i + 1) << names[i];
    EXPECT_EQ(db.horoskop_laden(0, h.VR_ID)->daten.Name, names[i]);
  }
  EXPECT_EQ(db.anzahl(0), static_cast<std::int64_t>(names.size()));
}

TEST_F(DatabaseTest, ClearingText1LeavesABlank) {
  horoskop h = radix("Text");
  h.daten.Text1 = "Notiz";
  ASSERT_TRUE(db.horoskop_speichern(h));
  h.daten.Text1.clear();
  ASSERT_TRUE(db.horoskop_speichern(h));
  // An emptied Text1 is stored and loaded as a single blank, not as an empty string.
  EXPECT_EQ(db.horoskop_laden(0, h.VR_ID)->daten.Text1, " ");
}

TEST_F(DatabaseTest, LoadingRecomputesTheMomentFromTheInputColumnsAndKeepsPositions) {
  horoskop h = radix("Moment");
  // These derived values are not kept by the save; loading recomputes them from date, time, zone
  // and place.
  h.gr_time = 99.0;
  h.GeoLong = 99.0;
  h.GeoLat = 9.0;
  ASSERT_TRUE(db.horoskop_speichern(h));
  const auto r = db.horoskop_laden(0, h.VR_ID);
  ASSERT_TRUE(r);
  EXPECT_NEAR(r->gr_time, 13.5, 1e-9);  // 14:30 with zone -1:00
  // 13.24 as degrees and minutes is 13.4°; the latitude 52.31 becomes 52°31', given in radians.
  EXPECT_NEAR(r->GeoLong, 13.4, 1e-9);
  EXPECT_NEAR(r->GeoLat, (52.0 + 31.0 / 60.0) * 3.14159265358979323846 / 180.0, 1e-9);
  // Julian day and longitudes come back as saved, not recomputed.
  EXPECT_EQ(r->julian_day, h.julian_day);
  EXPECT_EQ(r->lon, h.lon);
  EXPECT_EQ(r->calc_done, 1);
  EXPECT_EQ(r->tag, 15);
  // An unknown id, or a known id looked up in the wrong table, gives no chart.
  EXPECT_FALSE(db.horoskop_laden(0, 77));
  EXPECT_FALSE(db.horoskop_laden(1, h.VR_ID));
}

TEST_F(DatabaseTest, EventsAreIdentifiedByNameAndNeedAValidDate) {
  chart::ereignis e;
  e.daten.Name = "Umzug";
  e.daten.Datum = "01.01.2000 ";
  e.daten.Zeit = 12.0;
  e.daten.Zeit_Diff = -1.0;
  ASSERT_TRUE(db.ereignis_speichern(e));
  EXPECT_EQ(e.VR_ID, 1u);
  // 2451545.0 is the Julian day of 01.01.2000 at 12:00.
  EXPECT_DOUBLE_EQ(e.julian_day, 2451545.0);  // clock time without the zone
  e.daten.Zeit = 13.0;
  ASSERT_TRUE(db.ereignis_speichern(e));
  EXPECT_EQ(db.anzahl(6), 1);
  const auto h = db.ereignis_als_horoskop_laden(1);
  ASSERT_TRUE(h);
  EXPECT_EQ(h->record_kind, 6);
  EXPECT_EQ(h->calc_typ, -1);
  EXPECT_EQ(h->daten.Zeit, 13.0);
  // Renamed: the row is found through the event as it was.
  const chart::ereignis vorher = e;
  e.daten.Name = "Umzug nach Köln";
  ASSERT_TRUE(db.ereignis_speichern(e, &vorher));
  EXPECT_EQ(e.VR_ID, 1u);
  EXPECT_EQ(db.anzahl(6), 1);
  chart::ereignis bad = e;
  bad.daten.Name = "Kaputt";
  // Day and month 99 make the date invalid, so the save is refused and the count stays one.
  bad.daten.Datum = "99.99.2000";
  EXPECT_FALSE(db.ereignis_speichern(bad));
  EXPECT_EQ(db.anzahl(6), 1);
}

TEST_F(DatabaseTest, DeletedIdsAreNotGivenAgainAndReopeningWorks) {
  horoskop a = radix("A"), b = radix("B");
  ASSERT_TRUE(db.horoskop_speichern(a));
  ASSERT_TRUE(db.horoskop_speichern(b));
  EXPECT_TRUE(db.loeschen(0, b.VR_ID));
  db.schliessen();
  // A return of 1 means the file opened; after reopening, the deleted id 2 is still skipped.
  ASSERT_EQ(db.db_oeffnen(dir.path() / "Tvc_data.mdb", true), 1);
  horoskop c = radix("C");
  ASSERT_TRUE(db.horoskop_speichern(c));
  EXPECT_EQ(c.VR_ID, 3u);
}

TEST_F(DatabaseTest, AnotherPersonOfTheSameNameIsKeptUnlessTheAnswerSaysReplace) {
  horoskop alt = radix("Test Person");
  alt.daten.Datum = "14.03.1879";
  ASSERT_TRUE(db.horoskop_speichern(alt));
  // The same person again: found and updated.
  horoskop wieder = radix("Test Person");
  wieder.daten.Datum = "14.03.1879";
  wieder.daten.Text1 = "wieder";
  ASSERT_TRUE(db.horoskop_speichern(wieder));
  EXPECT_EQ(wieder.VR_ID, alt.VR_ID);
  EXPECT_EQ(db.anzahl(0), 1);

  struct Case {
    storage::namensgleich antwort;
    bool gespeichert;
    std::int64_t zeilen;
  };
  // abbrechen refuses the save and sets abgebrochen; als_neu stores the other birth date as a
  // second person.
  for (const Case& c : std::vector<Case>{{storage::namensgleich::abbrechen, false, 1},
                                         {storage::namensgleich::als_neu, true, 2}}) {
    horoskop neu = radix("Test Person");
    neu.daten.Datum = "01.01.1990";
    int gefragt = 0;
    // The question comes exactly once, with the chart being saved, because a person of that name
    // exists with another date.
    const bool ok = db.horoskop_speichern(neu, nullptr, [&](const horoskop& h) {
      ++gefragt;
      EXPECT_EQ(h.daten.Datum, "01.01.1990");
      return c.antwort;
    });
    EXPECT_EQ(ok, c.gespeichert);
    EXPECT_EQ(db.abgebrochen(), !c.gespeichert);
    EXPECT_EQ(gefragt, 1);
    EXPECT_EQ(db.anzahl(0), c.zeilen);
  }
  EXPECT_EQ(db.horoskop_laden(0, 1)->daten.Datum, "14.03.1879");
  EXPECT_EQ(db.horoskop_laden(0, 2)->daten.Datum, "01.01.1990");
  // Without a question (the importers) a third birth date is a third person.
  horoskop dritte = radix("Test Person");
  dritte.daten.Datum = "02.02.2002";
  ASSERT_TRUE(db.horoskop_speichern(dritte));
  EXPECT_EQ(dritte.VR_ID, 3u);
  // "Ersetzen" overwrites the first of that name.
  horoskop ersatz = radix("Test Person");
  ersatz.daten.Datum = "03.03.2003";
  ASSERT_TRUE(db.horoskop_speichern(
      ersatz, nullptr, [](const horoskop&) { return storage::namensgleich::ersetzen; }));
  // ersetzen overwrites the first row of that name, id 1, so the count stays at three.
  EXPECT_EQ(ersatz.VR_ID, 1u);
  EXPECT_EQ(db.anzahl(0), 3);
}

TEST_F(DatabaseTest, AChartFromTheDatabaseUpdatesItsOwnRowAndAStrayIdIsNotTrusted) {
  horoskop a = radix("Zwilling");
  a.daten.Datum = "01.01.1950";
  horoskop b = radix("Zwilling");
  b.daten.Datum = "01.01.1960";
  ASSERT_TRUE(db.horoskop_speichern(a));
  ASSERT_TRUE(db.horoskop_speichern(b));
  ASSERT_EQ(b.VR_ID, 2u);
  // The second one edited: its own row changes, never the first of the name.
  auto geladen = db.horoskop_laden(0, 2);
  ASSERT_TRUE(geladen);
  geladen->daten.Zeit = 23.15;
  // The loaded chart has id 2 and its own name, so it updates row 2 without asking.
  ASSERT_TRUE(db.horoskop_speichern(*geladen, nullptr, [](const horoskop&) {
    ADD_FAILURE() << "no question for a chart's own row";
    return storage::namensgleich::abbrechen;
  }));
  EXPECT_EQ(geladen->VR_ID, 2u);
  EXPECT_EQ(db.horoskop_laden(0, 2)->daten.Zeit, 23.15);
  EXPECT_EQ(db.horoskop_laden(0, 1)->daten.Zeit, 14.30);
  // An id of another person (from another database) does not overwrite that person.
  horoskop fremd = radix("Fremder");
  fremd.VR_ID = 1;
  ASSERT_TRUE(db.horoskop_speichern(fremd));
  // The stray id 1 belongs to another name, so the save gets the new id 3.
  EXPECT_EQ(fremd.VR_ID, 3u);
  EXPECT_EQ(db.horoskop_laden(0, 1)->daten.Name, "Zwilling");
}

TEST(DatabaseOpen, MissingDamagedAndBulk) {
  storage_test::temp_dir dir;
  datenbank db;
  std::vector<std::string> m;
  db.meldung = [&m](const std::string& t) { m.push_back(t); };
  // With false, a missing file gives 0 and no message; with true, it gives 0 and one message.
  EXPECT_EQ(db.db_oeffnen(dir.path() / "fehlt.mdb", false), 0);
  EXPECT_TRUE(m.empty());
  EXPECT_EQ(db.db_oeffnen(dir.path() / "fehlt.mdb", true), 0);
  ASSERT_EQ(m.size(), 1u);
  EXPECT_EQ(m[0].rfind("Couldn't open database--Exception: ", 0), 0u);
  storage_test::write_file(dir.path() / "kaputt.mdb", storage_test::Bytes(4096, 0x5A));
  // A 4096-byte file that is not a database gives -1 and a new message even with false.
  EXPECT_EQ(db.db_oeffnen(dir.path() / "kaputt.mdb", false), -1);
  EXPECT_EQ(m.back().rfind("Kann Datenbank nicht öffnen - Fehler: ", 0), 0u);

  bool angelegt = false;
  ASSERT_TRUE(db.oeffnen_oder_anlegen(dir.path() / "neu.mdb", &angelegt));
  EXPECT_TRUE(angelegt);
  {
    // t.zeile() runs once per saved row. Twenty saves over the fifteen names P0 to P14 leave 15
    // rows, because the last five update P0 to P4.
    datenbank::sammel_transaktion t(db, 7);
    for (int i = 0; i < 20; ++i) {
      horoskop h = radix("P" + std::to_string(i % 15));
      ASSERT_TRUE(db.horoskop_speichern(h));
      t.zeile();
    }
  }
  EXPECT_EQ(db.anzahl(0), 15);
  // Autocommit is back on once t is gone, so no transaction is left open.
  EXPECT_TRUE(sqlite3_get_autocommit(db.handle()));
}

}  // namespace
