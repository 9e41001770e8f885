/*
 * Tests the program settings against their file form. all_fields_set gives each field a distinct
 * value and layout_of writes the expected sequence, so storing, loading, truncation and range
 * checks compare byte for byte. Further tests cover defaults, how the time zone is shown and taken
 * back, how typed paths are stored, how the planet page fills the bodies it hides, and how the
 * switches choose the selected bodies.
 */
#include "settings/programm_para.h"

#include <gtest/gtest.h>

#include "settings/settings_file.h"
#include "tests/settings/test_support.h"

namespace storage {
namespace {

using namespace storage_test;

// Every field differs from its default and from its neighbours, the words the dialog does not
// edit included.
programm_para all_fields_set() {
  programm_para p;
  p.haus_system = 2;
  p.wort2 = -2;
  p.sonnenbogen = 1;
  p.sek_aufenthaltsort = 1;
  p.wort5 = 0x1234;
  p.hs_orb = 1.5;
  p.methode_taeger = 1;
  p.erw_elemente = 1;
  p.spannung_ac_mc = 1;
  p.orb_rule = 2;
  p.listen_hauswechsel = 1;
  p.listen_zeichenwechsel = 1;
  p.wort13 = 13;
  p.benutzer_name = "Jürgen";
  p.text15 = "frei";
  p.zeit_diff = 5.0;
  p.hier_und_jetzt = 1;
  p.auto_speichern = 1;
  p.worte19_22 = {19, 20, 21, -22};
  p.standort = {"Zürich", "CH", 77, 8.32, 47.22};
  p.ephem_pfad = "C:\\ephem\\";
  p.atlas_pfad = "atlas/";
  for (int b = 0; b < 16; ++b) {
    p.verwendet[b] = static_cast<std::int16_t>(b % 2);
    p.transit_langsam[b] = static_cast<std::int16_t>(b % 3 == 0);
  }
  for (int b = 0; b < 25; ++b) {
    p.sekundaer[b] = static_cast<std::int16_t>(b % 4 == 0);
    p.element_werte[b] = static_cast<std::int16_t>(b - 3);
    p.hausvorlauf[b] = static_cast<std::int16_t>(2 * b);
  }
  return p;
}

// File order: five 16-bit words, the half-sum orb as a double, seven words, two strings, zone, two
// words, four more words, then the location and two paths. The five arrays of 16-bit values close
// the file.
Bytes layout_of(const programm_para& p) {
  bytes_out o;
  o.i16(p.haus_system).i16(p.wort2).i16(p.sonnenbogen).i16(p.sek_aufenthaltsort).i16(p.wort5);
  o.f64(p.hs_orb);
  o.i16(p.methode_taeger).i16(p.erw_elemente).i16(p.spannung_ac_mc).i16(p.orb_rule);
  o.i16(p.listen_hauswechsel).i16(p.listen_zeichenwechsel).i16(p.wort13);
  o.str("J\xFCrgen").str("frei");  // code page 1252
  o.f64(p.zeit_diff).i16(p.hier_und_jetzt).i16(p.auto_speichern);
  for (auto w : p.worte19_22) o.i16(w);
  // The location is place, country, code, longitude, latitude.
  o.str("Z\xFCrich").str("CH").i16(77).f64(8.32).f64(47.22);
  o.str("C:\\ephem\\").str("atlas/");
  for (auto v : p.verwendet) o.i16(v);
  for (auto v : p.transit_langsam) o.i16(v);
  for (auto v : p.sekundaer) o.i16(v);
  for (auto v : p.element_werte) o.i16(v);
  for (auto v : p.hausvorlauf) o.i16(v);
  return o.bytes();
}

TEST(ProgrammPara, FileLayoutFieldByField) {
  programm_para p = all_fields_set();
  const Bytes expected = layout_of(p);
  EXPECT_EQ(base::store_object(p), expected);
  programm_para back;
  ASSERT_TRUE(aus_bytes_laden(back, expected).ok());
  EXPECT_EQ(back, p) << "every field read back, the unedited words included";
}

TEST(ProgrammPara, NewObjectDefaults) {
  const programm_para p;
  EXPECT_EQ(p.hs_orb, 1.0);
  EXPECT_EQ(p.zeit_diff, -1.0);
  EXPECT_EQ(p.ephem_pfad, "..\\ephem");
  EXPECT_TRUE(p.atlas_pfad.empty());
  for (auto v : p.verwendet) EXPECT_EQ(v, 1);
  for (auto v : p.hausvorlauf) EXPECT_EQ(v, 1);
}

TEST(ProgrammPara, AFileThatEndsEarlyKeepsWhatWasRead) {
  const programm_para p = all_fields_set();
  const Bytes full = layout_of(p);
  // Cut inside the first string: the 13 words and the half-sum orb are read.
  const std::size_t before_name = 5 * 2 + 8 + 7 * 2;
  programm_para back;
  // before_name is 10 + 8 + 14 = 32, so a cut at 35 keeps the name's length byte and two
  // characters. The incomplete name is not taken, and zeit_diff after it keeps its default -1.
  const auto r = aus_bytes_laden(back, prefix(full, before_name + 3));
  EXPECT_EQ(r.status, lade_status::beschaedigt);
  EXPECT_EQ(back.wort13, 13);
  EXPECT_EQ(back.hs_orb, 1.5);
  EXPECT_EQ(back.orb_rule, 2);
  EXPECT_TRUE(back.benutzer_name.empty());
  EXPECT_EQ(back.zeit_diff, -1.0);
  // Every shorter length is damaged, never a crash or a success.
  for (std::size_t n = 0; n < full.size(); ++n) {
    programm_para q;
    EXPECT_EQ(aus_bytes_laden(q, prefix(full, n)).status, lade_status::beschaedigt) << n;
  }
}

TEST(ProgrammPara, AChoiceOutsideItsRangeIsDamageAndKeepsTheOldValue) {
  struct Case {
    std::size_t offset;
    std::int16_t programm_para::*field;
  };
  for (const Case c : {Case{0, &programm_para::haus_system}, Case{4, &programm_para::sonnenbogen},
                       Case{24, &programm_para::orb_rule}}) {
    // Offsets 0, 4 and 24 are haus_system, sonnenbogen and orb_rule. Five words and the 8-byte orb
    // put methode_taeger at 18, making orb_rule the fourth word from there. Bytes 3, 0 give the
    // value 3.
    Bytes b = layout_of(all_fields_set());
    b[c.offset] = 3;
    b[c.offset + 1] = 0;
    programm_para back;
    // The preset 1 has to survive the rejected value.
    back.*c.field = 1;
    EXPECT_EQ(aus_bytes_laden(back, b).status, lade_status::beschaedigt) << c.offset;
    EXPECT_EQ(back.*c.field, 1) << c.offset;
  }
}

TEST(ProgrammPara, ZoneShownAsMagnitudeWithEastOrWest) {
  // Zones are stored with east negative. Berlin's -1.0 shows as 1 east, a positive zone is west,
  // and zero counts as east. zone_uebernehmen turns a magnitude back, positive when west.
  const zone_anzeige berlin = zone_zeigen(-1.0);
  EXPECT_EQ(berlin.betrag, 1.0);
  EXPECT_FALSE(berlin.west);
  EXPECT_TRUE(zone_zeigen(5.0).west);
  EXPECT_FALSE(zone_zeigen(0.0).west);
  EXPECT_EQ(zone_uebernehmen(5.0, true), 5.0);
  EXPECT_EQ(zone_uebernehmen(1.0, false), -1.0);
}

TEST(ProgrammPara, PathsAreTrimmedAndEndInASeparator) {
  const struct {
    const char* typed;
    const char* stored;
  } cases[] = {
      {"C:\\ephem", "C:\\ephem\\"},  {"  C:\\ephem\\ ", "C:\\ephem\\"},
      {"/opt/ephem", "/opt/ephem/"}, {"ephem/", "ephem/"},
      {"..\\ephem", "..\\ephem\\"},  {"  ", ""},
      {"ephem", "ephem\\"},
  };
  // Spaces are trimmed and a path ending in a separator is kept. Otherwise a path using '/' gains
  // '/', any other a backslash, and a blank path is stored empty.
  for (const auto& c : cases) EXPECT_EQ(pfad_uebernehmen(c.typed), c.stored) << c.typed;
}

TEST(ProgrammPara, PlanetPageFillsTheBodiesItDoesNotShow) {
  programm_para p;
  p.element_werte.fill(7);
  p.hausvorlauf.fill(7);
  planeten_werte_ergaenzen(p);
  for (int b = 0; b < 25; ++b) {
    // Element weights keep 7 for bodies 0–15, 23 and 24, become 10 for 19 and 20 and 0 for the
    // rest. The house lead keeps 7 only for 0–15.
    const int weight = b <= 15 || b >= 23 ? 7 : (b == 19 || b == 20 ? 10 : 0);
    EXPECT_EQ(p.element_werte[b], weight) << b;
    EXPECT_EQ(p.hausvorlauf[b], b <= 15 ? 7 : 0) << b;
  }
}

TEST(ProgrammPara, SwitchesDecideTheSelectedBodies) {
  programm_para p;
  p.verwendet.fill(0);
  p.verwendet[0] = 1;
  p.verwendet[9] = 1;
  p.sekundaer[24] = 0;
  const chart::BodySwitches s = p.body_switches();
  // Only bodies 0 and 9 are switched on, yet 23 and 24 are selected too. Clearing sekundaer[24]
  // turns off only the MC's secondary flag.
  EXPECT_EQ(chart::selected_bodies(s), (std::vector<int>{0, 9, 23, 24}));
  EXPECT_FALSE(s.secondary[24]);
  EXPECT_TRUE(s.secondary[23]);

  // The MC's "Sekundär" switch stays off through the file.
  programm_para back;
  // The cleared switch survives a store and reload.
  ASSERT_TRUE(aus_bytes_laden(back, base::store_object(p)).ok());
  EXPECT_EQ(back.sekundaer[24], 0);
}

}  // namespace
}  // namespace storage
