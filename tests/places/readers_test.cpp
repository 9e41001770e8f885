/*
 * Checks the atlas readers one piece at a time, without a library or atlas folder. The pieces are
 * name folding into search keys, the conversions between UTF-8 and code page 850, normalising
 * clock times, packed degree and hour values, coordinate strings, the search in a zone table, the
 * scan of packed place records, and the country list with its region tree. Place records come from
 * the fixture's record builder, so a test can alter single bytes at known offsets.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "atlas_fixture.h"
#include "places/laender.h"
#include "places/oem.h"
#include "places/terrava.h"
#include "places/zonen.h"

namespace {

using fixture::record;

std::span<const unsigned char> as_bytes(const std::string& s) {
  // A byte view of the string's own buffer, valid only while that string lives unchanged.
  return std::span(reinterpret_cast<const unsigned char*>(s.data()), s.size());
}

TEST(NameNormieren, FoldsBothCodePagesAlike) {
  const struct {
    std::string in, key;
  } cases[] = {
      {"M\x81nchen", "MUNCHEN"},               // OEM ü
      {"M\xFCnchen", "MUNCHEN"},               // Windows ü
      {"\x8E\x99\x9A\xA5\x80\x90", "AOUNCE"},  // OEM Ä Ö Ü Ñ Ç É
      {"Stra\xDF"
       "e  ",
       "STRASE"},           // Windows ß, trailing blanks cut
      {"Gro\xE1", "GROA"},  // OEM ß is taken by the first rule
      {"Gen\x8A"
       "ve",
       "GEN\x8AVE"},       // è has no rule
      {"  Bad", "  BAD"},  // leading blanks stay
  };
  // Keys are upper case, with umlauts and accented capitals folded to plain letters and Windows ß
  // to S. Trailing blanks are cut and leading ones kept, so OEM and Windows spellings of one name
  // share a key.
  for (const auto& c : cases) EXPECT_EQ(places::name_normieren(c.in), c.key) << c.in;
}

TEST(NameNormieren, TypedNamesMeetStoredOemNames) {
  // suchschluessel takes typed UTF-8 and reaches the same key that name_normieren gives for the
  // stored OEM name.
  EXPECT_EQ(places::suchschluessel("München"), places::name_normieren("M\x81nchen"));
  EXPECT_EQ(places::suchschluessel("Müns"), "MUNS");
  // Letters without a folding rule still match, since both sides are code page 850.
  EXPECT_EQ(places::suchschluessel("Genève"), places::name_normieren("Gen\x8Ave"));
  EXPECT_EQ(places::suchschluessel("Großenhain"), places::name_normieren("Gro\xE1"
                                                                         "enhain"));
  // oem_to_utf8 reads code page 850 bytes back into UTF-8.
  EXPECT_EQ(places::oem_to_utf8("Gen\x8Ave \xE1"), "Genève ß");
  // Latin letters the code page lacks are typed as the atlas stores them: without accents.
  const std::pair<const char*, const char*> folded[] = {
      {"București", "BUCURESTI"},     {"İstanbul", "ISTANBUL"}, {"Łódź", "LODZ"},
      {"Świnoujście", "SWINOUJSCIE"}, {"Plzeň", "PLZEN"},       {"東京", "??"},
  };
  // Latin letters the code page lacks lose their accents before folding; characters with no Latin
  // form become one '?' each.
  for (const auto& [typed, key] : folded) EXPECT_EQ(places::suchschluessel(typed), key) << typed;
  bool ok = true;
  // utf8_to_oem puts '?' for each letter the code page lacks, keeps ó as its code page byte, and
  // clears ok.
  EXPECT_EQ(places::utf8_to_oem("Łódź", &ok),
            "?\xA2"
            "d?");
  EXPECT_FALSE(ok);
}

TEST(ZeitNormieren, PadsOrRejects) {
  const struct {
    const char* in;
    std::optional<std::string> out;
  } cases[] = {
      {"2:0", "02.00"}, {"9.3", "09.30"},       {"12.00", "12.00"}, {"02:00", "02.00"},
      {".5", "00.50"},  {"1200", std::nullopt}, {"", std::nullopt}, {"123.4", std::nullopt},
  };
  // Hours and minutes are padded to two digits each and joined by '.'. A single minute digit
  // counts as tens, so "9.3" is 09.30. No separator, or a three-digit hour, gives no value.
  for (const auto& c : cases) EXPECT_EQ(places::zeit_normieren(c.in), c.out) << c.in;
}

TEST(Packed, ConvertsAndGivesLocalMeanTime) {
  // Packed values write minutes after the point, so 1.30 is 1 h 30 min, or 1.5 hours; the sign
  // carries over.
  EXPECT_NEAR(places::packed_to_decimal(1.30), 1.5, 1e-11);
  EXPECT_NEAR(places::decimal_to_packed(1.5), 1.30, 1e-12);
  EXPECT_NEAR(places::packed_to_decimal(-0.30), -0.5, 1e-11);
  // Local mean time is 4 minutes per degree, with east negative. 13°24' east is 53 min 36 s,
  // giving -0.5336; 8°30' west is 34 min, giving 0.3400.
  EXPECT_NEAR(places::lmt_zeit_diff(13.24), -0.5336, 1e-9);
  EXPECT_NEAR(places::lmt_zeit_diff(-8.30), 0.3400, 1e-9);
}

TEST(Koordinate, ReadsHemispheres) {
  // Degrees and minutes are joined as packed values. W and S make them negative, letters are read
  // in either case, and an empty string gives 0.
  EXPECT_DOUBLE_EQ(places::koordinate_lesen("8W30", true), -8.30);
  EXPECT_DOUBLE_EQ(places::koordinate_lesen("33S55", false), -33.55);
  EXPECT_DOUBLE_EQ(places::koordinate_lesen("13E24", true), 13.24);
  EXPECT_DOUBLE_EQ(places::koordinate_lesen("52n31", false), 52.31);
  EXPECT_DOUBLE_EQ(places::koordinate_lesen("0w18", true), -0.18);
  EXPECT_DOUBLE_EQ(places::koordinate_lesen("", true), 0.0);
}

// A zone file with two tables; table 2 ends without a line break.
const std::string kZonen =
    "/Europe/Berlin\n"
    "<\t01011800\t-0.5336\n"
    "01041893\t00.07\t-1.00\n"
    "30041916\t23:00\t-2:00\n"
    "01101916\t01.00\t-1,00\n"
    "#\n"
    "<\t01011900\tLMT\n"
    "01011950\t0.00\t+1.00";

using art = places::tafel_ergebnis::art;

// Tables count from 1. The query date is YYYYMMDD while entries store DDMMYYYY, and value receives
// the entry's text unparsed, with ':' or ',' as written.
TEST(TafelSuchen, AnswersWithTheLastEntryNotLaterThanTheQuery) {
  const struct {
    int table;
    const char* date;  // YYYYMMDD
    const char* time;
    art expected;
    const char* value;
  } cases[] = {
      {1, "18500101", "12.00", art::gefunden, "-0.5336"},  // before every entry: "<" value
      {1, "18930401", "00.06", art::gefunden, "-0.5336"},  // one minute early
      {1, "18930401", "00.07", art::gefunden, "-1.00"},    // exactly at the entry
      {1, "19160430", "23.00", art::gefunden, "-2:00"},
      {1, "19161001", "00.59", art::gefunden, "-2:00"},
      {1, "19200101", "00.00", art::ende, "-1,00"},  // after the last entry
      {2, "18000101", "00.00", art::gefunden, "LMT"},
      {2, "19500101", "00.00", art::ende, "+1.00"},  // value right before the end of file
  };
  for (const auto& c : cases) {
    std::string value, last;
    const auto e = places::tafel_suchen(kZonen, c.table, c.date, c.time, value, last);
    EXPECT_EQ(e.ergebnis, c.expected) << c.table << " " << c.date << " " << c.time;
    EXPECT_EQ(value, c.value) << c.table << " " << c.date << " " << c.time;
    EXPECT_FALSE(e.tafel_fehlt);
  }
}

TEST(TafelSuchen, MissingTablesRedirectsAndBadTimes) {
  std::string value = "kept", last;
  // A table number beyond the file's tables is flagged and leaves value as it was.
  auto e = places::tafel_suchen(kZonen, 3, "20000101", "12.00", value, last);
  EXPECT_TRUE(e.tafel_fehlt);
  EXPECT_EQ(e.ergebnis, art::ende);
  EXPECT_EQ(value, "kept");

  const std::string umleitung = "01011900\t0.00\t-1.00\n01011950\t00.00\t=02001\n#\n";
  value.clear();
  // From 1950 on, the table hands the query to reference 02001 instead of giving a value.
  e = places::tafel_suchen(umleitung, 1, "19600101", "00.00", value, last);
  EXPECT_EQ(e.ergebnis, art::umleitung);
  EXPECT_EQ(e.umleitung, "02001");
  value.clear();
  e = places::tafel_suchen(umleitung, 1, "19400101", "00.00", value, last);
  EXPECT_EQ(e.ergebnis, art::gefunden);
  EXPECT_EQ(value, "-1.00");

  // Without a "<" line the value before the first entry is empty.
  value.clear();
  e = places::tafel_suchen(umleitung, 1, "18000101", "00.00", value, last);
  EXPECT_EQ(e.ergebnis, art::gefunden);
  EXPECT_EQ(value, "");

  // An entry time without a separator makes the whole answer invalid.
  e = places::tafel_suchen("01011900\t1200\t-1.00\n", 1, "20000101", "00.00", value, last);
  EXPECT_EQ(e.ergebnis, art::ungueltig);
}

TEST(OrteSuchenIn, PrefixMatchesInFileOrderAtMost80) {
  // Format A records are 71 bytes: 51 for the name, 6 for the reference and 7 each for longitude
  // and latitude. Each field is a length byte followed by its room.
  std::string file = record("M\x81nster", "001", "7E37", "51N58") +
                     record("M\x81nchen", "01003", "11E35", "48N8") +
                     record("Bad Ems", "002", "7E43", "50N20");
  for (int i = 0; i < 90; ++i) file += record("Bad " + std::to_string(i), "3", "8E0", "49N0");
  file += std::string(40, 'x');  // partial record at the end

  // The key is matched against the start of each stored name's key. München's five-character
  // reference comes back unchanged.
  auto hits = places::orte_suchen_in(as_bytes(file), places::suchschluessel("Müns"));
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0].name, "Münster");
  EXPECT_EQ(hits[0].zonen_ref, "001");
  EXPECT_EQ(hits[0].laenge, "7E37");
  EXPECT_EQ(hits[0].breite, "51N58");

  hits = places::orte_suchen_in(as_bytes(file), places::suchschluessel("München"));
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0].zonen_ref, "01003");

  hits = places::orte_suchen_in(as_bytes(file), "BAD");
  // Hits are capped at 80 in file order (Bad Ems, then Bad 0 to Bad 78), so Bad 79 onward is
  // dropped.
  ASSERT_EQ(hits.size(), 80u);
  EXPECT_EQ(hits[0].name, "Bad Ems");
  EXPECT_EQ(hits[79].name, "Bad 78");
}

TEST(OrteSuchenIn, SkipsBadRecordsAndFallsBackToFormatB) {
  std::string bad = record("Berlin", "001", "13E24", "52N31");
  bad[51] = 6;  // zone reference longer than its room
  std::string zero = record("Bern", "7", "7E27", "46N57");
  zero[52 + 1] = '\0';  // ends the reference early: "7" then blanks
  zero[51] = 3;
  zero[52] = '7';
  const std::string file_a = bad + zero;
  // The Berlin record is skipped whole and the scan goes on with the next. In Bern's reference,
  // the bytes from the NUL on read as blanks within the stated length of 3.
  auto hits = places::orte_suchen_in(as_bytes(file_a), "BER");
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0].name, "Bern");
  EXPECT_EQ(hits[0].zonen_ref, "7  ");

  const std::string file_b =
      record("Zug", "12", "8E31", "47N10", false) + record("Zuoz", "13", "9E58", "46N36", false);
  // Format B records have 3 bytes of reference room, 69 bytes in all; such a file is still read
  // with its fields in place.
  hits = places::orte_suchen_in(as_bytes(file_b), "ZU");
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[1].name, "Zuoz");
  EXPECT_EQ(hits[1].zonen_ref, "13");
  EXPECT_EQ(hits[1].laenge, "9E58");
}

TEST(Laender, FixedColumnsAndTree) {
  auto line = [](std::string code, std::string name, std::string region) {
    // Columns are 5 characters of code, 59 of name and 27 of region, followed by a line break.
    code.resize(5, ' ');
    name.resize(59, ' ');
    region.resize(27, ' ');
    return code + name + region + "\n";
  };
  const std::string list = line("D", "Deutschland", "Europa") + line("CH", "Schweiz", "Europa") +
                           line("A", "\x99sterreich", "Europa") +
                           line("USA", "Vereinigte Staaten", "Nordamerika") +
                           line("ZZ", "Nirgendwo", "Antarktis") +
                           "F    Frankreich\nEuropa\n";  // short line: columns shift
  // Lines are read by column and names come back in UTF-8. The short F line takes its region from
  // the start of the next line.
  const auto laender = places::laender_lesen(list);
  ASSERT_GE(laender.size(), 6u);
  EXPECT_EQ(laender[2].name, "Österreich");
  EXPECT_EQ(laender[3].code, "USA");
  EXPECT_EQ(laender[3].region, "Nordamerika");
  EXPECT_EQ(laender[5].code, "F");
  EXPECT_EQ(laender[5].name, "Frankreich");
  EXPECT_EQ(laender[5].region, "Europa");  // the next line ran into the region column

  fixture::temp_dir root;
  for (const char* d : {"D", "Ch", "A", "USA"}) std::filesystem::create_directory(root.path() / d);
  // The tree holds only countries whose folder exists under the root, matched regardless of case
  // as "Ch" shows, so ZZ and F are left out. Regions keep list order, and countries sort by name.
  const auto baum = places::laender_baum(laender, root.path());
  ASSERT_EQ(baum.size(), 2u);
  EXPECT_EQ(baum[0].name, "Europa");
  ASSERT_EQ(baum[0].laender.size(), 3u);
  EXPECT_EQ(baum[0].laender[0].code, "D");
  EXPECT_EQ(baum[0].laender[1].code, "A");  // Ö sorts as O
  EXPECT_EQ(baum[0].laender[2].code, "CH");
  EXPECT_EQ(baum[1].name, "Nordamerika");

  // The code is read back from the end of the entry text, after the blanks.
  EXPECT_EQ(places::land_code_aus_text(places::land_eintrag_text(laender[0])), "D");
  EXPECT_EQ(places::land_code_aus_text("Vereinigte Staaten   USA"), "USA");
  EXPECT_TRUE(places::ist_terrava_verzeichnis(root.path()));
  std::filesystem::remove(root.path() / "Ch");
  EXPECT_FALSE(places::ist_terrava_verzeichnis(root.path()));
}

}  // namespace
