/*
 * Tests the recent-inputs list and the recent-places list. It covers their capacities and
 * newest-first order, how a repeated name replaces the older entry, the pool of entries addressed
 * by identity, and which chart types add to which list. It also covers copying a pick into the
 * form and the one file that holds both lists. names() reads a list in the order anzeige() shows
 * it, so every order check goes through that display.
 */
#include "settings/lr_listen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/settings/test_support.h"

namespace storage {
namespace {

using namespace storage_test;

// The defaults put the place in Berlin, Germany, well inside the valid ranges.
chart::geo_daten place(const std::string& ort, const std::string& land = "D", double laenge = 13.24,
                       double breite = 52.31) {
  chart::geo_daten g;
  g.Ort = ort;
  g.Land = land;
  g.Laenge = laenge;
  g.Breite = breite;
  return g;
}

// Fixed date, time, zone, place code and texts, matching the bytes the file test expects.
chart::grund_daten person(const std::string& name, const std::string& ort = "Berlin") {
  chart::grund_daten d;
  d.Name = name;
  d.Geschlecht = 0;
  d.Datum = "01.02.1960 ";
  d.Zeit = 12.3;
  d.Zeit_Diff = -1.0;
  d.geo = place(ort);
  d.geo.ort_code = 12;
  d.Text1 = "eins";
  d.Text2 = "zwei";
  return d;
}

template <class L>
std::vector<std::string> names(const L& list) {
  std::vector<std::string> out;
  for (const auto& [id, text] : list.anzeige()) out.push_back(text);
  return out;
}

TEST(LocalPlaceList, Validity) {
  // A place needs a name and a country, and the longitude must lie strictly between -180 and 180
  // and the latitude strictly between -90 and 90. So each end fails, while 179.59 passes.
  EXPECT_TRUE(ort_gueltig(place("Berlin")));
  EXPECT_FALSE(ort_gueltig(place("Berlin", "")));
  EXPECT_FALSE(ort_gueltig(place("", "D")));
  EXPECT_TRUE(ort_gueltig(place("Suva", "FJI", 179.59, -18.08)));
  EXPECT_FALSE(ort_gueltig(place("X", "D", 180.0, 0)));
  EXPECT_FALSE(ort_gueltig(place("X", "D", -180.0, 0)));
  EXPECT_FALSE(ort_gueltig(place("X", "D", 0, 90.0)));
  EXPECT_FALSE(ort_gueltig(place("X", "D", 0, -90.0)));
}

TEST(LocalPlaceList, InputListHoldsThirtyNineNewestFirst) {
  lr_eingab list;
  for (int i = 0; i < 39; ++i) list.eingabe_merken(person("P" + std::to_string(i)));
  ASSERT_EQ(list.groesse(), 39u);
  // The fortieth entry pushes out the oldest, keeping the count at 39.
  list.eingabe_merken(person("P39"));
  EXPECT_EQ(list.groesse(), 39u);
  const auto n = names(list);
  EXPECT_EQ(n.front(), "P39");
  EXPECT_EQ(n.back(), "P1") << "P0, the oldest, left the list";
}

TEST(LocalPlaceList, PlaceListHoldsNineteen) {
  lr_orte list;
  // Twenty places go into a list of nineteen, so O0 drops out and O1 is last.
  for (int i = 0; i < 20; ++i) list.ort_merken(place("O" + std::to_string(i)));
  EXPECT_EQ(list.groesse(), 19u);
  EXPECT_EQ(names(list).back(), "O1");
}

TEST(LocalPlaceList, SameNameMovesToTheHeadWithTheNewData) {
  lr_eingab list;
  list.eingabe_merken(person("Anna"));
  list.eingabe_merken(person("Bernd"));
  chart::grund_daten neu = person("Anna", "Hamburg");
  // Anna moves ahead of Bernd and holds the Hamburg data; no second entry appears.
  list.eingabe_merken(neu);
  EXPECT_EQ(names(list), (std::vector<std::string>{"Anna", "Bernd"}));
  EXPECT_EQ(list.eintrag(list.liste().front()), neu);
  // Letter case makes another name; an empty name is never entered.
  list.eingabe_merken(person("anna"));
  list.eingabe_merken(person(""));
  EXPECT_EQ(names(list), (std::vector<std::string>{"anna", "Anna", "Bernd"}));
}

TEST(LocalPlaceList, SamePlaceNameInAnotherCountryReplacesTheOlder) {
  lr_orte list;
  list.ort_merken(place("Frankfurt", "D"));
  // The key is the place name alone, so the American Frankfurt replaces the German one.
  list.ort_merken(place("Frankfurt", "USA", -84.52, 38.12));
  ASSERT_EQ(list.groesse(), 1u);
  EXPECT_EQ(list.eintrag(list.liste().front()).Land, "USA");
  list.ort_merken(place("", "D"));
  EXPECT_EQ(list.groesse(), 1u);
}

TEST(LocalPlaceList, EntriesAreToldApartByIdentity) {
  lr_eingab list;
  list.eingabe_merken(person("A"));
  list.eingabe_merken(person("B"));
  // liste() returns identities newest first, so the back is A.
  const auto id_a = list.liste().back();
  const auto id_b = list.liste().front();
  EXPECT_NE(id_a, id_b);
  // Removing returns true once; a second call on the same identity finds nothing.
  EXPECT_TRUE(list.entfernen(id_a));
  EXPECT_FALSE(list.entfernen(id_a));
  EXPECT_FALSE(list.enthaelt(id_a));
  // The freed pool object is the first free one and takes the next entry.
  list.eingabe_merken(person("C"));
  EXPECT_EQ(list.liste().front(), id_a);
  EXPECT_EQ(names(list), (std::vector<std::string>{"C", "B"}));
  // Re-entering an entry's own data (a pick from the list, confirmed) keeps one entry.
  list.eingabe_merken(list.eintrag(list.liste().back()));
  EXPECT_EQ(names(list), (std::vector<std::string>{"B", "C"}));
}

TEST(LocalPlaceList, WhatTheInputPagesAddByChartType) {
  const struct {
    int calc_typ;
    int record_kind;
    bool input;
    bool place;
  } cases[] = {
      {0, -1, true, true},   {6, -1, true, true},   {9, -1, true, true},    {2, -1, false, true},
      {3, -1, false, true},  {4, -1, false, true},  {7, -1, false, true},   {1, -1, false, false},
      {5, -1, false, false}, {8, -1, false, false}, {10, -1, false, false}, {20, -1, false, false},
      {11, 6, true, true},  // an event record counts as type 6
  };
  // Types 0, 6 and 9 add both an input and a place, 2, 3, 4 and 7 add only the place, and the rest
  // add nothing. Record kind 6 makes type 11 count as 6.
  for (const auto& c : cases) {
    lr_eingab e;
    lr_orte o;
    nach_eingabe_merken(c.calc_typ, c.record_kind, person("X"), e, o);
    EXPECT_EQ(e.groesse(), c.input ? 1u : 0u) << c.calc_typ;
    EXPECT_EQ(o.groesse(), c.place ? 1u : 0u) << c.calc_typ;
  }
}

TEST(LocalPlaceList, PickingCopiesTheFormFields) {
  chart::grund_daten form;
  form.geo.ort_code = 5;
  const chart::grund_daten entry = person("Anna", "Hamburg");
  // The form's place code 5 must survive the copy.
  eingabe_uebernehmen(entry, form);
  EXPECT_EQ(form.Name, "Anna");
  EXPECT_EQ(form.geo.Ort, "Hamburg") << "the place fields come with the input entry";
  EXPECT_EQ(form.geo.Land, "D");
  EXPECT_EQ(form.Text2, "zwei");
  EXPECT_EQ(form.geo.ort_code, 5) << "the place code is not copied";

  chart::geo_daten g;
  g.ort_code = 9;
  ort_uebernehmen(place("Wien", "A", 16.22, 48.13), g);
  // The aggregate order is place, country, code, longitude, latitude; the target's code 9 is kept.
  EXPECT_EQ(g, (chart::geo_daten{"Wien", "A", 9, 16.22, 48.13}));
}

TEST(LocalPlaceList, FileLayoutCountsAndEntriesNewestFirst) {
  lr_eingab e;
  lr_orte o;
  e.eingabe_merken(person("Alt"));
  e.eingabe_merken(person("Neu"));
  o.ort_merken(place("Berlin"));
  o.ort_merken(place("Ohne Land", ""));  // kept for the run, never written
  o.ort_merken(place("Köln", "D", 6.57, 50.56));

  temp_dir dir;
  const auto file = dir.path() / "lr_data.dat";
  ASSERT_TRUE(lr_daten_schreiben(file, e, o));

  // Expected bytes, starting with the input count. Each input follows newest first as name,
  // Geschlecht, date, a 16-bit 1, time, zone, its place with code, and the two texts. The place
  // count follows, then each place with code -1. The country-less place is neither counted nor
  // written, and ö becomes 0xF6.
  bytes_out x;
  x.i32(2);
  for (const char* n : {"Neu", "Alt"}) {
    x.str(n).i16(0).str("01.02.1960 ").u16(1).f64(12.3).f64(-1.0);
    x.str("Berlin").str("D").i16(12).f64(13.24).f64(52.31).str("eins").str("zwei");
  }
  x.i32(2);
  x.str("K\xF6ln").str("D").i16(-1).f64(6.57).f64(50.56);
  x.str("Berlin").str("D").i16(-1).f64(13.24).f64(52.31);
  EXPECT_EQ(read_file(file), x.bytes());

  lr_eingab e2;
  lr_orte o2;
  // Reading back restores both orders and the full input data.
  ASSERT_TRUE(lr_daten_laden(file, e2, o2).ok());
  EXPECT_EQ(names(e2), (std::vector<std::string>{"Neu", "Alt"}));
  EXPECT_EQ(names(o2), (std::vector<std::string>{"Köln", "Berlin"}));
  EXPECT_EQ(e2.eintrag(e2.liste().front()), person("Neu"));
}

TEST(LocalPlaceList, EmptyFileAndNonPositiveCounts) {
  lr_eingab e;
  lr_orte o;
  lr_daten_archiv a(e, o);
  // A count of zero or below reads as an empty list, not as damage.
  EXPECT_TRUE(aus_bytes_laden(a, bytes_out().i32(0).i32(0).bytes()).ok());
  EXPECT_TRUE(aus_bytes_laden(a, bytes_out().i32(-5).i32(-1).bytes()).ok());
  EXPECT_EQ(e.groesse(), 0u);
  EXPECT_EQ(o.groesse(), 0u);
}

TEST(LocalPlaceList, InvalidPlacesAreDroppedOnLoading) {
  bytes_out x;
  x.i32(0).i32(3);
  // Place records hold no date fields, only name, country, code, longitude and latitude.
  x.str("A").str("D").i16(-1).f64(1).f64(1);
  x.str("B").str("D").i16(-1).f64(200).f64(1);  // longitude out of range
  x.str("C").str("D").i16(-1).f64(1).f64(1);
  lr_eingab e;
  lr_orte o;
  lr_daten_archiv a(e, o);
  // An invalid place is dropped quietly; the load still succeeds and the order of the others is
  // kept.
  ASSERT_TRUE(aus_bytes_laden(a, x.bytes()).ok());
  EXPECT_EQ(names(o), (std::vector<std::string>{"A", "C"}));
}

TEST(LocalPlaceList, AFileThatEndsBeforeItsCountsKeepsTheEntriesRead) {
  bytes_out x;
  // The count promises three inputs but only two follow.
  x.i32(3);
  for (const char* n : {"Eins", "Zwei"}) {
    x.str(n).i16(-1).str("").u16(1).f64(0).f64(0).str("").str("").i16(-1).f64(0).f64(0);
    x.str("").str("");
  }
  lr_eingab e;
  lr_orte o;
  lr_daten_archiv a(e, o);
  // The load is damaged, yet the two complete entries stay in the list.
  EXPECT_EQ(aus_bytes_laden(a, x.bytes()).status, lade_status::beschaedigt);
  EXPECT_EQ(names(e), (std::vector<std::string>{"Eins", "Zwei"}));
}

TEST(LocalPlaceList, CountsBeyondThePoolTakeNoMoreThanTheListHolds) {
  // 45 input entries and 25 places: the surplus is read past and dropped, so the places that
  // follow are still found.
  bytes_out x;
  x.i32(45);
  for (int i = 0; i < 45; ++i) {
    x.str("N" + std::to_string(i)).i16(-1).str("").u16(1).f64(0).f64(0);
    x.str("").str("").i16(-1).f64(0).f64(0).str("").str("");
  }
  x.i32(25);
  for (int i = 0; i < 25; ++i) x.str("O" + std::to_string(i)).str("D").i16(-1).f64(1).f64(1);
  lr_eingab e;
  lr_orte o;
  lr_daten_archiv a(e, o);
  // The first 39 entries in file order are kept, N0 at the head and N38 at the back. The other six
  // are still parsed so the place count after them is found.
  ASSERT_TRUE(aus_bytes_laden(a, x.bytes()).ok());
  EXPECT_EQ(e.groesse(), 39u);
  EXPECT_EQ(names(e).back(), "N38");
  EXPECT_EQ(o.groesse(), 19u);
  // The rules go on working on a full list.
  e.eingabe_merken(person("Neu"));
  EXPECT_EQ(e.groesse(), 39u);
  EXPECT_EQ(names(e).front(), "Neu");
}

TEST(LocalPlaceList, APlaceWithoutCountryIsGoneAfterTheNextStart) {
  lr_eingab e;
  lr_orte o;
  o.ort_merken(place("Irgendwo", ""));
  o.ort_merken(place("Bern", "CH"));
  EXPECT_EQ(o.groesse(), 2u);
  temp_dir dir;
  // The country-less place lives in memory, but writing leaves it out, so the reload holds only
  // Bern.
  ASSERT_TRUE(lr_daten_schreiben(dir.path() / "lr_data.dat", e, o));
  lr_eingab e2;
  lr_orte o2;
  ASSERT_TRUE(lr_daten_laden(dir.path() / "lr_data.dat", e2, o2).ok());
  EXPECT_EQ(names(o2), (std::vector<std::string>{"Bern"}));
}

}  // namespace
}  // namespace storage
