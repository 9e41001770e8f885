/*
 * Searches places and their zones through ort_suchen against a small atlas that SetUp writes
 * afresh for each test: letter files and zone files for country D, and one place file and one zone
 * file for CH. The helper suchen keeps place and country in members because ort_suchen rewrites
 * them to the stored spelling. Longitude, latitude and zone difference come back by reference, and
 * diff_ starts at 99 so that a zone left untouched stays visible. The recording UI collects every
 * message and answers a place choice with its preset index.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "atlas_fixture.h"
#include "places/terrava.h"

namespace {

using fixture::record;
using fixture::write_packed;

// Country "D" with letter files and two zone files; country "CH" with one place file.
class Lookup : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto d = dir_.path() / "atlas" / "D";
    // The test cases read zone references this way: a short reference names a file, as "7" for
    // D007, while five characters name a table and a file, as "01003" for table 3 of D001.
    write_packed(d / "B.trd", record("Berlin", "001", "13E24", "52N31") +
                                  record("Bonn", "7", "7E6", "50N44") +
                                  record("Bremen", "01003", "8E48", "53N5") +
                                  record("Bamberg", "002", "10E53", "49N54"));
    write_packed(d / "M.trd", record("M\x81nchen", "001", "11E35", "48N8"));
    // Tables are closed by "#". A "<" line gives the value before the first dated entry, and LMT
    // there means local mean time from the place's longitude. Entries are DDMMYYYY, a packed clock
    // time and a value, and "=" hands the rest of the table to another reference.
    write_packed(d / "D001.trd",
                 "/Europe/Berlin\n<\t01011800\tLMT\n01041893\t00.07\t-1.00\n"
                 "06041980\t02.00\t-2.00\n28091980\t03.00\t-1.00\n01012038\t00.00\t-1.00\n#\n"
                 "/table 2\n<\t01011800\t-0.5000\n#\n"
                 "/table 3\n<\t01011800\t-0.3000\n01011900\t00.00\t=02001\n#\n");
    // Values are written with ':', ',' or '.' alike. Files 003 and 004 redirect to each other from
    // 1960, so a chain reaching them never ends on a value.
    write_packed(d / "D002.trd", "<\t01011800\t-3:30\n01011950\t0.00\t=00003\n#\n");
    write_packed(d / "D007.trd", "<\t01011800\t-0,45\n#\n");
    write_packed(d / "D003.trd", "<\t01011800\t-4.00\n01011960\t00.00\t=00004\n#\n");
    write_packed(d / "D004.trd", "<\t01011800\t-5.00\n01011960\t00.00\t=00003\n#\n");
    const auto ch = dir_.path() / "atlas" / "CH";
    write_packed(ch / "terrava.trd",
                 record("Z\x81rich", "1", "8E33", "47N23") + record("Bern", "9", "7E27", "46N57"));
    // This file has no closing "#" and its last entry is in 1894, which drives the end-of-data
    // warning.
    write_packed(ch / "CH001.trd", "<\t01011800\tLMT\n01011894\t00.00\t-1.00\n");
    // The root carries a trailing backslash instead of a slash; the searches below still find
    // their files under it.
    cfg_.wurzel = (dir_.path() / "atlas").string() + "\\";
  }

  bool suchen(std::string ort, std::string land, const std::string& datum, double zeit) {
    ort_ = std::move(ort);
    land_ = std::move(land);
    return places::ort_suchen(cfg_, ui_, ort_, land_, laenge_, breite_, datum, zeit, &diff_);
  }

  fixture::temp_dir dir_;
  places::atlas_einstellungen cfg_;
  fixture::recording_ui ui_;
  std::string ort_, land_;
  double laenge_ = 0, breite_ = 0, diff_ = 99.0;
};

TEST_F(Lookup, FindsPlaceCoordinatesAndZone) {
  // Blanks are trimmed, case is folded, and the typed ü meets the stored OEM name. The place comes
  // back in its stored spelling and the country upper-cased. 11E35 gives 11.35 in packed degrees
  // and minutes. 15 June lies between the April and September changes of 1980, so the zone is
  // -2:00.
  ASSERT_TRUE(suchen("  münchen ", "d ", "15.06.1980", 12.0));
  EXPECT_EQ(ort_, "München");
  EXPECT_EQ(land_, "D");
  EXPECT_DOUBLE_EQ(laenge_, 11.35);
  EXPECT_DOUBLE_EQ(breite_, 48.08);
  EXPECT_DOUBLE_EQ(diff_, -2.0);
  EXPECT_TRUE(ui_.meldungen.empty());
}

TEST_F(Lookup, ChangeTimesAndLocalMeanTime) {
  const struct {
    const char* date;
    double time;
    double diff;
  } cases[] = {
      {"06.04.1980", 1.59, -1.0},    {"06.04.1980", 2.00, -2.0},  // exactly at the entry
      {"28.09.1980", 2.59, -2.0},    {"28.09.1980", 3.00, -1.0},
      {"01.04.1893", 0.06, -0.5336}, {"01.04.1893", 0.07, -1.0},  // LMT of 13°24' east
  };
  // The pairs sit one minute either side of each entry. For LMT at 13°24' east, 13.4 degrees times
  // 4 minutes is 53.6 minutes, that is 53 min 36 s, written -0.5336.
  for (const auto& c : cases) {
    // Reset before each case, since a lookup that leaves the zone alone would otherwise show the
    // previous case's value.
    diff_ = 99.0;
    ASSERT_TRUE(suchen("Berlin", "D", c.date, c.time));
    EXPECT_NEAR(diff_, c.diff, 1e-9) << c.date << " " << c.time;
  }
  EXPECT_TRUE(ui_.meldungen.empty());
}

TEST_F(Lookup, ZoneReferencesTablesAndRedirects) {
  const struct {
    const char* place;
    const char* date;
    double diff;  // 99 = left unchanged
  } cases[] = {
      {"Bonn", "01.01.2000", -0.45},    // reference 7: table 1 of file 007
      {"Bremen", "01.01.1850", -0.30},  // 01003: table 3 of file 001
      {"Bremen", "01.01.1920", -3.30},  // =02001: table 1 of file 002, same moment
      {"Bremen", "01.01.1970", 99.0},   // 002 -> 003 -> 004 -> 003 ...: chain ended
  };
  for (const auto& c : cases) {
    ui_.meldungen.clear();
    diff_ = 99.0;
    // Bremen in 1970 follows 01003 to table 3 of 001, whose 1900 entry leads to 002. From 1950,
    // 002 leads to 003, and from there into the 003/004 loop, so diff_ stays at 99.
    ASSERT_TRUE(suchen(c.place, "D", c.date, 12.0));
    EXPECT_NEAR(diff_, c.diff, 1e-9) << c.place << " " << c.date;
  }
  EXPECT_TRUE(ui_.meldungen.empty());
}

TEST_F(Lookup, EndOfDataWarnsAndKeepsTheLastValue) {
  // Zürich's zone file ends in 1894, so its last value -1.00 is kept and one warning names the
  // date of that last entry.
  ASSERT_TRUE(suchen("Zürich", "CH", "01.01.2040", 12.0));
  EXPECT_DOUBLE_EQ(diff_, -1.0);
  ASSERT_EQ(ui_.meldungen.size(), 1u);
  EXPECT_EQ(ui_.meldungen[0],
            "Die Zeitzonen-Daten für diesen Ort enden am 01.01.1894.\n\nMöglicherweise ist "
            "dies ein Fehler, möglicherweise hat\nsich die Zeitzone seit diesem Datum nicht "
            "mehr geändert.");
}

TEST_F(Lookup, OnePlaceFileServesEveryInitial) {
  // CH has no letter files, only terrava.trd, which serves "bern" as it serves any other initial.
  // Bern's reference 9 points to CH009, which does not exist.
  ASSERT_TRUE(suchen("bern", "ch", "01.01.2000", 12.0));
  EXPECT_EQ(ort_, "Bern");
  EXPECT_EQ(land_, "CH");
  EXPECT_DOUBLE_EQ(diff_, 99.0);  // zone file CH009 missing: place still accepted, no message
  EXPECT_TRUE(ui_.meldungen.empty());
  ui_.wahl = 1;
  // "B" matches all four D records in file order (Berlin, Bonn, Bremen, Bamberg), so index 1 picks
  // Bonn.
  ASSERT_TRUE(suchen("B", "D", "", 0.0));  // choice of the second hit; no date: zone untouched
  EXPECT_EQ(ort_, "Bonn");
  EXPECT_EQ(ui_.gezeigt.size(), 4u);
  EXPECT_DOUBLE_EQ(diff_, 99.0);
}

// A hit knows whether its whole name was typed; only a single such hit is taken unasked.
TEST_F(Lookup, ExactHitsAreMarked) {
  struct Case {
    const char* typed;
    std::vector<bool> genau;
    bool eindeutig;
  };
  // Exactness goes by search key. Trailing blanks are cut and ü folds to U, so "BONN  " and
  // "Munchen" are exact while the prefixes are not.
  const Case cases[] = {
      {"Berlin", {true}, true},
      {"BONN  ", {true}, true},
      {"Bre", {false}, false},
      {"München", {true}, true},
      {"Munchen", {true}, true},
      {"Münch", {false}, false},
      {"B", {false, false, false, false}, false},
  };
  for (const Case& c : cases) {
    ui_.wahl = 0;
    ASSERT_TRUE(suchen(c.typed, "D", "", 0.0)) << c.typed;
    std::vector<bool> genau;
    for (const auto& t : ui_.gezeigt) genau.push_back(t.genau);
    EXPECT_EQ(genau, c.genau) << c.typed;
    EXPECT_EQ(places::eindeutiger_treffer(ui_.gezeigt).has_value(), c.eindeutig) << c.typed;
  }
  // Two places of the same name: both exact, and the choice is still asked.
  const std::vector<places::ort_treffer> zwei = {{"Au", "1", "1E0", "1N0", true},
                                                 {"Au", "1", "2E0", "2N0", true}};
  // eindeutiger_treffer answers only when exactly one hit is exact; two exact hits of one name
  // give no answer.
  EXPECT_FALSE(places::eindeutiger_treffer(zwei));
}

TEST_F(Lookup, MissingTableNamesTheFile) {
  // Drives the search steps by hand: the country is set and the library loaded before any zone is
  // read.
  places::terrava_suche suche(cfg_, ui_);
  ASSERT_TRUE(suche.land_setzen("D"));
  ASSERT_TRUE(suche.bibliothek_laden());
  // Reference 01009 asks for table 9 of D001, which has three tables. The answer is -1, with one
  // message naming the file followed by the end-of-data warning without a date.
  EXPECT_EQ(suche.zeitzone_lesen("01009", "01.01.2000", "12.00"), -1);
  ASSERT_EQ(ui_.meldungen.size(), 2u);
  EXPECT_EQ(ui_.meldungen[0].rfind("Zonentafel #9 in ", 0), 0u);
  EXPECT_NE(ui_.meldungen[0].find("D001.trd nicht gefunden!\n\nMerken Sie sich bitte Datum, "
                                  "Zeit und Ort,\n\nund wenden Sie sich an den "
                                  "Software-Hersteller"),
            std::string::npos);
  EXPECT_EQ(ui_.meldungen[1].rfind("Die Zeitzonen-Daten für diesen Ort enden am ..", 0), 0u);
  EXPECT_EQ(suche.zeitzone_lesen("001", "01.01.2000", "1200"), 0);  // time without separator
}

TEST_F(Lookup, FailuresShowTheirMessages) {
  // Each failure ends the search with false and exactly one message; a blank place and an empty
  // country give the same message.
  const std::string kein_ort = places::meldung::kKeinOrt;
  const struct {
    const char* ort;
    const char* land;
    const char* bibliothek;
    std::string meldung;
  } cases[] = {
      {" ", "D", "libtrva.so", places::meldung::kOhneOrt},
      {"Berlin", "", "libtrva.so", places::meldung::kOhneOrt},
      {"Berlin", "XY", "libtrva.so", places::meldung::kKeinLand},
      {"Berlin", "D", "libtrva-fehlt.so", places::meldung::kKeineBibliothek},
      {"Berlin", "D", "libm.so.6", kein_ort},  // loads, but has no decodetrva
      {"Berlinchen", "D", "libtrva.so", kein_ort},
      {"Xanten", "D", "libtrva.so", kein_ort},  // no letter file X.trd
  };
  for (const auto& c : cases) {
    ui_.meldungen.clear();
    // Each case sets the decoding library. libm loads but lacks the decodetrva symbol, and that
    // counts as no place found.
    cfg_.bibliothek = c.bibliothek;
    EXPECT_FALSE(suchen(c.ort, c.land, "01.01.2000", 12.0)) << c.ort;
    ASSERT_EQ(ui_.meldungen.size(), 1u) << c.ort;
    EXPECT_EQ(ui_.meldungen[0], c.meldung) << c.ort;
  }
  ui_.meldungen.clear();
  cfg_.bibliothek = "libtrva.so";
  // A cancelled choice also returns false, but shows nothing.
  ui_.wahl = std::nullopt;  // the user cancels the place choice
  EXPECT_FALSE(suchen("Berlin", "D", "01.01.2000", 12.0));
  EXPECT_TRUE(ui_.meldungen.empty());
}

}  // namespace
