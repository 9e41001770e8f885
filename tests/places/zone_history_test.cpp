// A place's whole zone history for the derivation of its zone: found again from its name and
// coordinates without asking, its tables read whole and redirects followed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "atlas_fixture.h"
#include "places/terrava.h"

namespace {

using fixture::record;
using fixture::write_packed;

class ZoneHistory : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto d = dir_.path() / "atlas" / "D";
    write_packed(d / "B.trd", record("Berlin", "001", "13E24", "52N31") +
                                  record("Bremen", "002", "8E48", "53N5") +
                                  record("Buch", "001", "10E0", "50N0") +
                                  record("Buch", "001", "11E0", "48N0"));
    write_packed(d / "K.trd", record("Kiel", "005", "10E8", "54N20"));
    write_packed(d / "D001.trd",
                 "/Europe/Berlin\n<\t01011800\tLMT\n01041893\t00.07\t-1.00\n"
                 "06041980\t02.00\t-2.00\n28091980\t03.00\t-1.00\n#\n");
    // D002 redirects at 1900 to "=03001" and D003 redirects at 1950 back to "=02001", so Bremen's
    // chain is a circle with no end.
    write_packed(d / "D002.trd", "<\t01011800\t-0.3000\n01011900\t00.00\t=03001\n#\n");
    write_packed(d / "D003.trd", "<\t01011800\t-0.4000\n01011950\t00.00\t=02001\n#\n");
    // Kiel's table redirects at 1900 to D006, whose value in force then (-0.4000 since 1890) takes
    // over, followed by D006's later 1950 entry.
    write_packed(d / "D005.trd", "/Teil\n<\t01011800\t-0.3000\n01011900\t00.00\t=06001\n#\n");
    write_packed(d / "D006.trd",
                 "/Ziel\n<\t01011800\t-0.2000\n01011890\t00.00\t-0.4000\n"
                 "01011950\t00.00\t-1.00\n#\n");
    cfg_.wurzel = (dir_.path() / "atlas").string() + "/";
  }

  // Joins date, time and value with spaces, so the opening "<" entry, which has no time, shows a
  // double space.
  static std::vector<std::string> werte(const places::zonen_verlauf& v) {
    std::vector<std::string> w;
    for (const auto& e : v.eintraege) w.push_back(e.datum + " " + e.zeit + " " + e.wert);
    return w;
  }

  fixture::temp_dir dir_;
  places::atlas_einstellungen cfg_;
};

TEST_F(ZoneHistory, ReadsThePlacesWholeTable) {
  // A leading space and a lower-case country still find Berlin, and the result reports the atlas
  // spellings.
  const auto v = places::zonen_verlauf_suchen(cfg_, " berlin", "d", 13.24, 52.31);
  ASSERT_TRUE(v);
  EXPECT_EQ(v->ort, "Berlin");
  EXPECT_EQ(v->land, "D");
  EXPECT_EQ(v->laenge, "13E24");
  EXPECT_EQ(v->datei, "D001.trd");
  EXPECT_EQ(v->tafel, 1);
  EXPECT_EQ(v->name, "Europe/Berlin");
  EXPECT_EQ(werte(*v), (std::vector<std::string>{"01011800  LMT", "01041893 00.07 -1.00",
                                                 "06041980 02.00 -2.00", "28091980 03.00 -1.00"}));
  // Only the opening "<" entry is expected to carry vorab.
  EXPECT_TRUE(v->eintraege[0].vorab);
}

TEST_F(ZoneHistory, RedirectTakesOverWithTheValueInForce) {
  const auto v = places::zonen_verlauf_suchen(cfg_, "Kiel", "D", 10.08, 54.20);
  ASSERT_TRUE(v);
  EXPECT_EQ(v->datei, "D005.trd");
  EXPECT_EQ(v->name, "Teil");
  EXPECT_EQ(werte(*v), (std::vector<std::string>{"01011800  -0.3000", "01011900 00.00 -0.4000",
                                                 "01011950 00.00 -1.00"}));
}

// Coordinates are degrees.minutes: the nearest Buch (10E0 50N0) lies a whole degree from 9.0/50.0,
// beyond the half-degree allowance.
TEST_F(ZoneHistory, NoHistoryWhenThePlaceOrChainIsUnclear) {
  // Two places of that name, neither at the coordinates; the right one is found.
  EXPECT_FALSE(places::zonen_verlauf_suchen(cfg_, "Buch", "D", 9.0, 50.0));
  EXPECT_TRUE(places::zonen_verlauf_suchen(cfg_, "Buch", "D", 11.0, 48.0));
  // Typed a minute off the atlas: the nearest of that name within half a degree.
  EXPECT_TRUE(places::zonen_verlauf_suchen(cfg_, "Buch", "D", 10.01, 49.59));
  EXPECT_TRUE(places::zonen_verlauf_suchen(cfg_, "Berlin", "D", 13.25, 52.30));
  // Redirects in a circle.
  EXPECT_FALSE(places::zonen_verlauf_suchen(cfg_, "Bremen", "D", 8.48, 53.05));
  EXPECT_FALSE(places::zonen_verlauf_suchen(cfg_, "Nirgendwo", "D", 8.48, 53.05));
  // No history comes back for a country with no atlas folder.
  EXPECT_FALSE(places::zonen_verlauf_suchen(cfg_, "Berlin", "XX", 13.24, 52.31));
}

TEST(ZoneTable, ReadsEntriesUpToTheEndOrARedirect) {
  const std::string datei =
      "/Eins\n<\t01011800\tLMT\n01041893\t0:7\t-1.00\n#\n/Zwei\n<\t01011800\t-0.3000\n"
      "01011900\t00.00\t=02001\n01011950\t00.00\t-1.00\n#\n";
  // The second argument picks which table to read; the tables in one file are separated by "#" end
  // marks.
  const auto eins = places::tafel_lesen(datei, 1);
  ASSERT_TRUE(eins);
  EXPECT_EQ(eins->name, "Eins");
  ASSERT_EQ(eins->eintraege.size(), 2u);
  // "0:7" comes back as "00.70".
  EXPECT_EQ(eins->eintraege[1].zeit, "00.70");  // normalised as the query does
  const auto zwei = places::tafel_lesen(datei, 2);
  ASSERT_TRUE(zwei);
  ASSERT_EQ(zwei->eintraege.size(), 2u);
  // Reading stops at a redirect: the entry is kept as the last one, and the 1950 entry after it is
  // not read.
  EXPECT_EQ(zwei->eintraege[1].wert, "=02001");
  // A third table exists behind the last "#" but has no entries, while a fourth does not exist.
  EXPECT_TRUE(places::tafel_lesen(datei, 3)->eintraege.empty());  // behind the last end mark
  EXPECT_FALSE(places::tafel_lesen(datei, 4));
  // This table has no end mark and a time without a separator, and it is refused.
  EXPECT_FALSE(places::tafel_lesen("<\t01011800\t-1.00\n01011900\t1200\t-2.00\n", 1));
}

}  // namespace
