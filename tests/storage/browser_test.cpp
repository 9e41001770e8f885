// The browser's query: selection text, house and aspect conditions against stored rows, the
// name search, the sort orders and deletion.
#include "storage/browser.h"

#include <gtest/gtest.h>

#include "tests/settings/test_support.h"

namespace {

using chart::horoskop;
using storage::db_auswahl_data;

// Each test gets a new database file in its own temporary directory and every orb set to 2°; rows
// keeps a copy of each chart saved through add().
class BrowserTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(db.db_anlegen(dir.path() / "Tvc_data.mdb"));
    // With 2° orbs, Plain (100° against 101.5°, 1.5° apart) counts as a conjunction and Weit (40°
    // apart) as no aspect.
    for (auto& row : orben.orb) row.fill(2.0);
  }
  // Computes the moment from the date, then overwrites the Sun and Moon longitudes and the houses
  // before saving; the returned reference is the copy in rows, so changing it leaves the stored
  // row as it is.
  horoskop& add(const std::string& name, double sonne, double mond,
                const std::string& datum = "01.01.1980 ") {
    horoskop h;
    h.calc_typ = 0;
    h.Bezeichnung = "Radix ";
    h.daten.Name = name;
    h.daten.Datum = datum;
    EXPECT_TRUE(h.moment_from_input());
    h.lon[0] = sonne;
    h.lon[1] = mond;
    // Cusp c lies at (c-1)*30+15, so cusp 1 is at 15° and cusp 12 at 345°; slots 0 and 13 repeat
    // cusps 12 and 1, so house 12 runs from haus[12] to haus[13].
    for (int c = 1; c <= 12; ++c) h.haus[static_cast<std::size_t>(c)] = (c - 1) * 30.0 + 15.0;
    h.haus[0] = h.haus[12];
    h.haus[13] = h.haus[1];
    EXPECT_TRUE(db.horoskop_speichern(h));
    rows.push_back(h);
    return rows.back();
  }
  // Queries table 0 with the selection switched on and returns the names of up to 100 rows in the
  // given sort order.
  std::vector<std::string> names(const db_auswahl_data& a, int sort = 0) {
    storage::db_browser b(db);
    EXPECT_TRUE(b.abfrage(0, sort, true, a, orben, analysis::OrbRule::larger));
    std::vector<std::string> v;
    for (const auto& k : b.seite(0, 100)) v.push_back(k.Name);
    return v;
  }
  storage_test::temp_dir dir;
  storage::datenbank db;
  analysis::orben_para orben;
  std::vector<horoskop> rows;
};

TEST(SelectionText, PartsJoinsAndOnlyNumbersInTheText) {
  analysis::orben_para orben;
  db_auswahl_data a;
  a.planet2 = 1;
  // Sign 3 covers 60° to 90°, as the Between in the expected text shows.
  a.ort2 = 3;
  a.verknuepfung1 = 1;
  // The text reaches the query only as the bound value ?1, so none of its quotes or SQL appear in
  // the WHERE text, and werte holds it unchanged.
  a.text1 = "O'Brien'); DROP TABLE [Radix]; --";
  a.verknuepfung2 = 1;
  const auto s = storage::auswahl_text(a, orben, analysis::OrbRule::larger);
  EXPECT_EQ(s.text,
            " WHERE ([Long-Sonne] Between 60.00 And 90.00) And (instr(lower([Text1]), "
            "lower(?1)) > 0)");
  ASSERT_EQ(s.werte.size(), 1u);
  EXPECT_EQ(s.werte[0], a.text1);

  db_auswahl_data h;
  h.planet1 = 18;  // MC
  h.ort1 = 24;     // house 12
  const auto t = storage::auswahl_text(h, orben, analysis::OrbRule::larger).text;
  // The house condition has a second branch for a house whose end cusp is smaller than its start
  // cusp, that is, a house that crosses 0°.
  EXPECT_NE(t.find("[Long-MC] >= [Haus-12] And [Long-MC]  < [Haus-13] Or ([Haus-13] < [Haus-12]"),
            std::string::npos)
      << t;
  // Sort 2 orders by Julian day, then by name ignoring case, then by id, so rows with the same
  // date and name keep a fixed order.
  EXPECT_EQ(storage::sortier_text(0, 2), " ORDER BY [julian_day], [Name] COLLATE NOCASE, [VR_ID]");
}

TEST_F(BrowserTest, HouseAcrossZeroAndSigns) {
  // Cusp 12 at 340°, cusp 1 at 10°.
  add("A", 355.0, 0.0);
  add("B", 5.0, 0.0);
  add("C", 20.0, 0.0);
  // The update writes every row directly, so for A, B and C alike house 12 now spans 340° to 10°
  // across zero.
  storage::anweisung u(db.handle(), "UPDATE [Radix] SET [Haus-12]=340, [Haus-13]=10, [Haus-1]=10");
  u.schritt();
  db_auswahl_data s;
  s.planet1 = 1;
  s.ort1 = 24;
  // A at 355° and B at 5° lie in the wrapped house 12; C at 20° does not.
  EXPECT_EQ(names(s), (std::vector<std::string>{"A", "B"}));
  s.ort1 = 1;  // Widder
  // Sign 1 covers 0° to 30°, which takes B and C and leaves out A.
  EXPECT_EQ(names(s), (std::vector<std::string>{"B", "C"}));
}

TEST_F(BrowserTest, AspectAcrossZeroIsFound) {
  // Sun 359° and Moon 1° are 2° apart only when measured across 0°; the plain difference is 358°.
  add("Kreuzt", 359.0, 1.0);
  add("Plain", 100.0, 101.5);
  // Both 10° to 189° and 350° to 171° are 179° apart, 1° short of exact.
  add("Opposition", 10.0, 189.0);
  add("Opp ueber Null", 350.0, 171.0);
  add("Weit", 10.0, 50.0);
  db_auswahl_data s;
  s.planet1 = 1;       // Sonne
  s.ort1 = 0;          // Aspekt zu
  s.partner1 = 1;      // Mond
  s.aspekt_maske = 1;  // Konjunktion
  EXPECT_EQ(names(s), (std::vector<std::string>{"Kreuzt", "Plain"}));
  s.aspekt_maske = 2;  // Opposition
  EXPECT_EQ(names(s), (std::vector<std::string>{"Opp ueber Null", "Opposition"}));
  s.aspekt_maske = 0;
  EXPECT_TRUE(names(s).empty());
}

TEST_F(BrowserTest, TextConditionWithApostropheAndPatternCharacters) {
  // Only the copy in rows changes here; the next save of h keeps name and title, so it updates row
  // A with the new text.
  add("A", 0, 0).daten.Text1 = "x";
  horoskop h = rows.back();
  h.daten.Text1 = "bei O'Brien 100%";
  ASSERT_TRUE(db.horoskop_speichern(h));
  horoskop g = rows.back();
  g.daten.Name = "B";
  g.daten.Text1 = "Obrien 1000";
  // Saved under the name B, this must be a row of its own, since A alone matches; its text has
  // neither the apostrophe nor a percent sign.
  ASSERT_TRUE(db.horoskop_speichern(g));
  db_auswahl_data s;
  s.text1 = "o'brien 100%";
  EXPECT_EQ(names(s), (std::vector<std::string>{"A"}));
  // The % is matched as a plain character, not as a wildcard.
  s.text1 = "%";
  EXPECT_EQ(names(s), (std::vector<std::string>{"A"}));
}

TEST_F(BrowserTest, NameSearchShortensTheNameAndSortByDate) {
  add("Meier", 0, 0, "01.01.1990 ");
  add("Müller", 0, 0, "05.05.1950 ");
  add("Mülheim", 0, 0, "01.01.1900 ");
  add("müller, anna", 0, 0, "12.12.1820 ");
  add("Zander", 0, 0, "01.01.2000 ");
  add("100% O'Neil", 0, 0, "01.01.2001 ");
  storage::db_browser b(db);
  // With the selection off and sort 0, rows come by name ignoring case: 100% O'Neil, Meier,
  // Mülheim, Müller, müller anna, Zander.
  ASSERT_TRUE(b.abfrage(0, 0, false, {}, orben, analysis::OrbRule::larger));
  EXPECT_EQ(b.anzahl_text(), "6 Horoskope gefunden");
  const auto page = b.seite(0, 10);
  ASSERT_EQ(page.size(), 6u);
  EXPECT_EQ(page[0].Name, "100% O'Neil");
  EXPECT_EQ(page[1].Name, "Meier");
  EXPECT_EQ(b.name_suchen("Mül"), 2u);  // Mülheim
  // No name starts with Mülx, so the search falls back to the shorter Mül and lands on Mülheim.
  EXPECT_EQ(b.name_suchen("Mülx"), 2u);
  EXPECT_EQ(b.name_suchen("müll"), 3u);
  EXPECT_EQ(b.name_suchen("Zx"), 0u);
  EXPECT_EQ(b.name_suchen("100% O'"), 0u);
  EXPECT_EQ(b.name_suchen(""), 0u);
  // Sort 2 lists by date, from müller anna (1820) to 100% O'Neil (2001); the name search then
  // returns the first matching row in that order.
  ASSERT_TRUE(b.abfrage(0, 2, false, {}, orben, analysis::OrbRule::larger));
  const auto by_date = b.seite(0, 10);
  EXPECT_EQ(by_date[0].Name, "müller, anna");
  EXPECT_EQ(by_date[5].Name, "100% O'Neil");
  EXPECT_EQ(b.name_suchen("Mül"), 0u);   // müller, anna, 1820
  EXPECT_EQ(b.name_suchen("Mülh"), 1u);  // Mülheim, 1900
  EXPECT_EQ(b.seite(4, 10).size(), 2u);
  EXPECT_EQ(storage::listen_kopf(2, true), "Datum-Sortiert");
  ASSERT_TRUE(b.loeschen(by_date[0].VR_ID));
  EXPECT_EQ(b.anzahl(), 5u);
  // The deleted row can no longer be chosen, while the next row still loads.
  EXPECT_FALSE(b.waehlen(by_date[0].VR_ID));
  EXPECT_EQ(b.waehlen(by_date[1].VR_ID)->daten.Name, "Mülheim");
}

TEST_F(BrowserTest, EventTableHasNoSelectionAndFallsBackToColumnZero) {
  chart::ereignis e;
  e.daten.Name = "Hochzeit";
  e.daten.Datum = "01.06.2001 ";
  ASSERT_TRUE(db.ereignis_speichern(e));
  db_auswahl_data s;
  s.text1 = "nichts";
  storage::db_browser b(db);
  // For table 6 the selection and its text are ignored, and the unknown sort 8 falls back to 0.
  ASSERT_TRUE(b.abfrage(6, 8, true, s, orben, analysis::OrbRule::larger));
  EXPECT_FALSE(b.auswahl_aktiv());
  EXPECT_EQ(b.sortierung(), 0);
  const auto page = b.seite(0, 5);
  ASSERT_EQ(page.size(), 1u);
  EXPECT_EQ(page[0].Bezeichnung, "Ereignis");
  EXPECT_EQ(b.waehlen(page[0].VR_ID)->record_kind, 6);
}

}  // namespace
