// AAF records: name splits, coordinates and zones written and read back, calendar markers,
// encodings, summer-time flags and the records that are skipped.
#include "storage/aaf.h"

#include <gtest/gtest.h>

#include <vector>

#include "astro/calendar.h"
#include "tests/settings/test_support.h"

namespace {

using chart::horoskop;

// Calls aaf_lesen until it returns empty and copies every record it yields.
std::vector<horoskop> read_all(std::string_view text) {
  storage::aaf_leser r(text);
  std::vector<horoskop> v;
  while (auto h = r.aaf_lesen(1)) v.push_back(*h);
  return v;
}

// Baseline record. Zeit 14.3005 is the packed form of 14:30:05, as the aaf_zeit check below shows,
// and Zeit_Diff -1.0 is one hour east, the sign "1hE00" reads back as.
horoskop person(const std::string& name) {
  horoskop h;
  h.calc_typ = 0;
  h.daten.Name = name;
  h.daten.Datum = "15.05.1970 ";
  h.daten.Zeit = 14.3005;
  h.daten.Zeit_Diff = -1.0;
  h.daten.geo.Ort = "Zürich";
  h.daten.geo.Land = "CH";
  h.daten.geo.Laenge = 8.32;
  h.daten.geo.Breite = 47.23;
  h.julian_day = 2440722.0625;
  return h;
}

TEST(Aaf, NameSplitsAndRoundTrip) {
  struct Case {
    std::string name, nachname, vorname, zurueck;
  };
  for (const Case& c :
       std::vector<Case>{{"Hans Müller", "Müller", "Hans", "Hans Müller"},
                         {"Müller,Hans", "Müller", "Hans", "Hans Müller"},
                         {"Müller", "Müller", "", "Müller"},
                         {" Anna Maria Berg ", "Berg", "Anna Maria", "Anna Maria Berg"},
                         {",x", ",x", "", ",x"}}) {
    const auto [n, v] = storage::aaf_name_teilen(c.name);
    EXPECT_EQ(n, c.nachname) << c.name;
    EXPECT_EQ(v, c.vorname) << c.name;
    if (c.name == ",x") continue;  // a comma in the surname is no AAF field
    // Writing and reading back yields the given name first, so "Müller,Hans" returns as "Hans
    // Müller".
    const auto back = read_all(storage::aaf_schreiben(person(c.name), false));
    ASSERT_EQ(back.size(), 1u) << c.name;
    EXPECT_EQ(back[0].daten.Name, c.zurueck);
  }
}

// South, west and positive zones are written with letters instead of signs: -33.55 as "33s55",
// -70.40 as "70w40" and 4.00 as "4hw00:00". All three read back to the same numbers.
TEST(Aaf, CoordinatesAndZoneReadBackUnchanged) {
  horoskop h = person("Santiago");
  h.daten.geo.Breite = -33.55;
  h.daten.geo.Laenge = -70.40;
  h.daten.Zeit_Diff = 4.00;
  const std::string text = storage::aaf_schreiben(h, false);
  EXPECT_NE(text.find("#A93:Santiago,,x,15.05.1970 ,14:30:05,Zürich,CH\n"), std::string::npos);
  EXPECT_NE(text.find(",33s55,70w40,4hw00:00,0\n"), std::string::npos) << text;
  const auto back = read_all(text);
  ASSERT_EQ(back.size(), 1u);
  const chart::grund_daten& d = back[0].daten;
  EXPECT_DOUBLE_EQ(d.geo.Breite, -33.55);
  EXPECT_DOUBLE_EQ(d.geo.Laenge, -70.40);
  EXPECT_DOUBLE_EQ(d.Zeit_Diff, 4.0);
  EXPECT_DOUBLE_EQ(d.Zeit, 14.3005);
  EXPECT_EQ(d.Datum, "15.05.1970 ");
  EXPECT_EQ(d.geo.Ort, "Zürich");
  // The sex field is written as "x" and read back as 2.
  EXPECT_EQ(d.Geschlecht, 2);
  EXPECT_EQ(back[0].hausflg, 1);
  EXPECT_EQ(back[0].record_kind, -1);
}

// Kepler's "j" keeps the date Julian. Einstein's "g" is dropped, the month is padded and the
// trailing space of Gregorian text is used; his zone "0hE40" reads as -0.40.
TEST(Aaf, CalendarMarkersOfOtherPrograms) {
  const auto v = read_all(
      "#A93:Kepler,Johannes,m,27.12.1571j,14:30,Weil der Stadt,D\n"
      "#B93:2295230.0,48n45,8e52,0hE00,l\n"
      "#A93:Einstein,Albert,m,14.3.1879g,11:30,Ulm,D\n"
      "#B93:2407422.9,48n24,9e59,0hE40,0\n");
  ASSERT_EQ(v.size(), 2u);
  EXPECT_EQ(v[0].daten.Gregorianisch, 0);
  EXPECT_EQ(v[0].daten.Datum, "27.12.1571j");
  EXPECT_EQ(v[0].daten.Geschlecht, 1);
  // "l" with zone 0: local mean time from the longitude, 8°52' east.
  EXPECT_NEAR(astro::decimal_from_packed(v[0].daten.Zeit_Diff), -(8 + 52 / 60.0) / 15.0, 1e-4);
  EXPECT_EQ(v[1].daten.Gregorianisch, 1);
  EXPECT_EQ(v[1].daten.Datum, "14.03.1879 ");
  EXPECT_DOUBLE_EQ(v[1].daten.Zeit_Diff, -0.40);
}

TEST(Aaf, SummerTimeFlagsMakeTheDifferenceSmaller) {
  struct Case {
    std::string zone;
    double zeit_diff;
  };
  // Flags "1" and "w" add an hour, turning -1 into -2. "h" adds half an hour, giving packed -1.30.
  // "2" gives -3. West 5 with "1" gives 4. The last case shows the zone is also read without "h".
  for (const Case& c : std::vector<Case>{{"1hE00,1", -2.0},
                                         {"1hE00,w", -2.0},
                                         {"1hE00,h", -1.30},
                                         {"1hE00,2", -3.0},
                                         {"5hW00,1", 4.0},
                                         {"1hE00,0", -1.0},
                                         {"1E00:00,0", -1.0}}) {
    const auto v =
        read_all("#A93:X,Y,f,01.07.1980,12:00,Bern,CH\n#B93:0,46n57,7e26," + c.zone + "\n");
    ASSERT_EQ(v.size(), 1u) << c.zone;
    EXPECT_NEAR(v[0].daten.Zeit_Diff, c.zeit_diff, 1e-9) << c.zone;
    EXPECT_EQ(v[0].daten.Geschlecht, 0);
  }
}

TEST(Aaf, Utf8AndCodePage1252Files) {
  const std::string utf8 =
      "#A93:Müller,Jürgen,m,01.01.1950,12:00,Köln,D\n#B93:0,50n56,6e57,1hE00,0\n";
  // aaf_kodieren turns the UTF-8 text into code page 1252, so the two texts must differ.
  const std::string cp = storage::aaf_kodieren(utf8);
  ASSERT_NE(cp, utf8);  // single bytes for ü and ö
  // The reader accepts UTF-8, code page 1252, and UTF-8 with its byte order mark, with the same
  // result.
  for (const std::string& file : {utf8, cp, "\xEF\xBB\xBF" + utf8}) {
    const auto v = read_all(file);
    ASSERT_EQ(v.size(), 1u);
    EXPECT_EQ(v[0].daten.Name, "Jürgen Müller");
    EXPECT_EQ(v[0].daten.geo.Ort, "Köln");
  }
  // A name code page 1252 cannot hold stays UTF-8 and reads back whole.
  const std::string greek =
      storage::aaf_kodieren(storage::aaf_schreiben(person("Ελένη Παππά"), false));
  EXPECT_EQ(read_all(greek).at(0).daten.Name, "Ελένη Παππά");
}

TEST(Aaf, MalformedRecordsAreSkipped) {
  // Each of the eleven A93 lines is broken in a different way except two. Only "Gut" with CRLF
  // endings and "Stern" with given name "*" come back.
  const auto v = read_all(
      "#A93:Erste,A,m,01.01.1950,12:00,Ort,D\n"   // followed by another A93
      "#A93:Zweite,B,m,01.01.1950,12:00,Ort,D\n"  // read in place of the B93 line
      "#B93:0,50n56,6e57,1hE00,0\n"
      "#A93:Zwei,Buchstaben,mw,01.01.1950,12:00,Ort,D\n#B93:0,50n56,6e57,1hE00,0\n"
      "#A93:Ohne,Datum,m,,12:00,Ort,D\n#B93:0,50n56,6e57,1hE00,0\n"
      "#A93:Kurz,A,m,01.01.1950\n#B93:0,50n56,6e57,1hE00,0\n"
      "#A93:#kommentar,A,m,01.01.1950,12:00,Ort,D\n#B93:0,50n56,6e57,1hE00,0\n"
      "#A93:Ohne,Zone,m,01.01.1950,12:00,Ort,D\n#B93:0,50n56,6e57\n"
      "#A93:Gut,Ist,m,01.01.1950,12:00,Ort,D\r\n#B93:0,50n56,6e57,1hE00,0\r\n"
      "#A93:" +
      std::string(600, 'x') +
      ",A,m,01.01.1950,12:00,Ort,D\n#B93:0,50n56,6e57,1hE00,0\n"
      "#A93:Stern,*,m,01.01.1950,12:00,Ort,D\n#B93:0,50n56,6e57,1hE00,0\n"
      "#A93:Ende,A,m,01.01.1950,12:00,Ort,D\n");
  ASSERT_EQ(v.size(), 2u);
  // "Gut,Ist" is rebuilt given name first, and the "*" given name is dropped, leaving "Stern".
  EXPECT_EQ(v[0].daten.Name, "Ist Gut");
  EXPECT_EQ(v[0].daten.geo.Land, "D");
  EXPECT_EQ(v[1].daten.Name, "Stern");
}

TEST(Aaf, PositionsExport) {
  horoskop h = person("Hans Müller");
  h.Bezeichnung = "Radix ";
  h.lon[0] = 54.5;         // 24ta30:00
  h.lon[1] = 359.9999999;  // rounds to 00ar00:00
  h.daymot[0] = 0.9856;
  h.daymot[2] = -1.25;
  h.lat[1] = -5.1;
  h.lon[23] = 100.0;
  h.haus[1] = 100.0;
  h.hausflg = 2;
  // The true flag adds the position records after the person.
  const std::string t = storage::aaf_schreiben(h, true);
  EXPECT_NE(t.find("#VR_TYPE:Radix \n#RX_TPOSs:24ta30:00,00ar00:00,"), std::string::npos) << t;
  // A daily motion of 0.9856° is 59.1', written "00d59"; -1.25° is 1°15', written with "r".
  EXPECT_NE(t.find("#RX_GVALm:00d59,00d00,01r15,"), std::string::npos) << t;
  EXPECT_NE(t.find("#RX_BPOSm:00n00,05s06,"), std::string::npos) << t;
  EXPECT_NE(t.find("#TPOSs:CH00ar00:00,LL"), std::string::npos) << t;
  // With hausflg 2, house 1 at 100° is written as 10 degrees into "cn".
  EXPECT_NE(t.find("#H_TPOSm:10cn00,00ar00,10cn00,"), std::string::npos) << t;
  EXPECT_NE(t.find(",EA\n"), std::string::npos);
  // The position records are no persons.
  EXPECT_EQ(read_all(t).size(), 1u);
}

}  // namespace

namespace {

TEST(Aaf, ValuesOutOfRangeAreSkippedWithTheirReason) {
  struct Case {
    std::string zeit, breite, laenge, zone, grund;
  };
  // The first two rows are valid, including the limits 24:00:00, 90s00, 180w00 and 15hW00. Every
  // other row names the field its reason must mention.
  const std::vector<Case> cases{
      {"12:00", "46n57", "7e26", "1hE00", ""},
      {"24:00:00", "90s00", "180w00", "15hW00", ""},
      {"12:00", "99n99", "7e26", "1hE00", "Breite"},
      {"12:00", "90n01", "7e26", "1hE00", "Breite"},
      {"12:00", "46x57", "7e26", "1hE00", "Breite"},
      {"12:00", "46n57", "999e99", "1hE00", "Länge"},
      {"12:00", "46n57", "7e60", "1hE00", "Länge"},
      {"12:00", "46n57", "7e26", "99h99", "Zeitzone"},
      {"12:00", "46n57", "7e26", "16hE00", "Zeitzone"},
      {"99:99:99", "46n57", "7e26", "1hE00", "Zeit"},
      {"1000000000:00", "46n57", "7e26", "1hE00", "Zeit"},
      {"-1:00", "46n57", "7e26", "1hE00", "Zeit"},
      {"1e308", "46n57", "7e26", "1hE00", "Zeit"},
      {"12:00", "-1e308", "7e26", "1hE00", "Breite"},
      {"NaN", "46n57", "7e26", "1hE00", "Zeit"},
  };
  std::string text;
  for (const Case& c : cases) {
    text += "#A93:X,Y,m,01.01.1950," + c.zeit + ",Bern,CH\n#B93:0," + c.breite + "," + c.laenge +
            "," + c.zone + ",0\n";
  }
  // A record with an impossible date is added last; its reason must mention "Datum".
  text += "#A93:Datum,Y,m,99.99.1950,12:00,Bern,CH\n#B93:0,46n57,7e26,1hE00,0\n";
  storage::aaf_leser r(text);
  std::size_t gelesen = 0;
  while (r.aaf_lesen(0)) ++gelesen;
  EXPECT_EQ(gelesen, 2u);
  // The 13 bad rows plus the date record make 14 skipped records, one fewer than the 15 rows.
  ASSERT_EQ(r.uebersprungen(), cases.size() - 1);
  const auto& v = r.verworfene();
  std::size_t k = 0;
  for (const Case& c : cases) {
    if (c.grund.empty()) continue;
    // The skipped records are reported in file order, each with the name rebuilt as "Y X".
    EXPECT_NE(v[k].grund.find(c.grund), std::string::npos) << v[k].grund << " / " << c.zeit;
    EXPECT_EQ(v[k].name, "Y X");
    ++k;
  }
  EXPECT_NE(v.back().grund.find("Datum"), std::string::npos);
  // zeile is the 1-based line of the record's A93 line: 15 rows take 30 lines, so the date record
  // starts at 31.
  EXPECT_EQ(v.back().zeile, 2 * cases.size() + 1);
}

TEST(Aaf, ValueParsersKeepTheirRangesAndSigns) {
  EXPECT_DOUBLE_EQ(*storage::aaf_breite("33s55"), -33.55);
  EXPECT_DOUBLE_EQ(*storage::aaf_laenge("70W40"), -70.40);
  EXPECT_DOUBLE_EQ(*storage::aaf_zone("1hE00"), -1.0);
  // "5W30:15" reads as packed 5.3015, positive for west, and "12" alone reads as a whole hour.
  EXPECT_DOUBLE_EQ(*storage::aaf_zone("5W30:15"), 5.3015);
  EXPECT_DOUBLE_EQ(*storage::aaf_zeit("14:30:05"), 14.3005);
  EXPECT_DOUBLE_EQ(*storage::aaf_zeit("12"), 12.0);
  // An empty text, a lone letter, a missing minute part, inner spaces and 91 degrees are all
  // refused.
  for (std::string_view bad : {"", "n", "48n", "48 n 08", "91n00"}) {
    EXPECT_FALSE(storage::aaf_breite(bad)) << bad;
  }
}

TEST(Aaf, Utf16AndBinaryFilesAreRefusedWithAReason) {
  const std::string text = "#A93:X,Y,m,01.01.1950,12:00,Bern,CH\n";
  // Builds little-endian and big-endian UTF-16 with their byte order marks, and little-endian
  // without one; all three must be reported as UTF-16.
  std::string le = "\xFF\xFE", be = "\xFE\xFF", ohne_bom;
  for (char c : text) {
    le += c;
    le += '\0';
    be += '\0';
    be += c;
    ohne_bom += c;
    ohne_bom += '\0';
  }
  for (const std::string& f : {le, be, ohne_bom}) {
    const auto g = storage::aaf_datei_fehler(f);
    ASSERT_TRUE(g);
    EXPECT_NE(g->find("UTF-16"), std::string::npos) << *g;
  }
  // Mostly zero bytes with every third byte set, which is reported as binary data.
  std::string binaer(4096, '\0');
  for (std::size_t i = 0; i < binaer.size(); i += 3) binaer[i] = static_cast<char>(i * 7);
  const auto g = storage::aaf_datei_fehler(binaer);
  ASSERT_TRUE(g);
  EXPECT_NE(g->find("Binärdaten"), std::string::npos) << *g;
  EXPECT_FALSE(storage::aaf_datei_fehler(text));
  // A 1252 file with CRLF endings and a trailing 0x1A byte is still accepted as text.
  EXPECT_FALSE(storage::aaf_datei_fehler(storage::aaf_kodieren("#A93:Müller,Jürgen\r\n\x1A")));
}

TEST(Aaf, AVeryLongLineIsReadInPiecesAndTheRecordAfterItIsFound) {
  // A three-million-character comment line must not hide the record after it.
  const std::string text = "#COM:" + std::string(3'000'000, 'x') +
                           "\n#A93:Nach,Langer,m,01.01.1950,12:00,Bern,CH\n"
                           "#B93:0,46n57,7e26,1hE00,0\n";
  const auto v = read_all(text);
  ASSERT_EQ(v.size(), 1u);
  EXPECT_EQ(v[0].daten.Name, "Langer Nach");
}

}  // namespace

std::string text_of(const std::string& file) {
  const auto b = storage_test::read_file(file);
  return std::string(b.begin(), b.end());
}

// Append false overwrites the file and append true adds to it.
TEST(AafFile, AppendKeepsTheOldRecordsAndAFailedWriteLeavesThemWhole) {
  storage_test::temp_dir dir;
  const std::string file = (dir.path() / "export.aaf").string();
  std::string fehler;
  ASSERT_TRUE(storage::aaf_datei_schreiben(file, "#A93:eins\n", false, fehler)) << fehler;
  ASSERT_TRUE(storage::aaf_datei_schreiben(file, "#A93:zwei\n", true, fehler)) << fehler;
  EXPECT_EQ(text_of(file), "#A93:eins\n#A93:zwei\n");
  ASSERT_TRUE(storage::aaf_datei_schreiben(file, "#A93:drei\n", false, fehler)) << fehler;
  EXPECT_EQ(text_of(file), "#A93:drei\n");

  struct Case {
    std::string target, reason;
  };
  // Writing to /dev/full must report no space, and a folder as target must report "Ordner"; both
  // failures leave the earlier file unchanged.
  const Case refused[] = {{"/dev/full", "kein Platz"}, {dir.path().string(), "Ordner"}};
  for (const Case& c : refused) {
    fehler.clear();
    EXPECT_FALSE(storage::aaf_datei_schreiben(c.target, "#A93:vier\n", true, fehler)) << c.target;
    EXPECT_NE(fehler.find(c.reason), std::string::npos) << fehler;
  }
  EXPECT_EQ(text_of(file), "#A93:drei\n");
}
