// Zone derivation: a Berlin history read in universal time, clock times skipped or repeated at
// a change, the derivation in words, the present moment and the calendar reform warnings.
#include "document/zone_derivation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document/calendar_reform.h"

namespace document {
namespace {

using Kind = LocalReading::Kind;

// This builds one zone table for different places; only the name and longitude change. Each entry
// holds a date as DDMMYYYY, a clock time of the change as HH.MM and an offset. The first entry is
// the flagged LMT entry. The two 2024 entries give the spring and autumn changes tested below.
places::zonen_verlauf berlin_table(const std::string& ort, const std::string& laenge) {
  places::zonen_verlauf v;
  v.ort = ort;
  v.land = "D";
  v.laenge = laenge;
  v.datei = "D001.trd";
  v.name = "Europe/Berlin";
  v.eintraege = {
      {"01011800", "", "LMT", true},         {"01041893", "00.07", "-1.00", false},
      {"06041980", "02.00", "-2.00", false}, {"28091980", "03.00", "-1.00", false},
      {"31032024", "02.00", "-2.00", false}, {"27102024", "03.00", "-1.00", false},
      {"01012038", "00.00", "-1.00", false},
  };
  return v;
}

// The result serves both as a local clock reading and as a universal instant, for example at(…, 1,
// 0) for a change in UT.
std::int64_t at(int d, int m, int y, int hh, int mm) {
  return seconds_of(d, m, y, hh * 3600 + mm * 60, true);
}

class ZoneDerivationTest : public ::testing::Test {
 protected:
  // Ulm uses Berlin's table, so the two differ only in the local-mean-time part. At 9E59 that is
  // 9.9833° × 4 min, which gives 39 min 56 s.
  ZoneHistory berlin = *zone_history(berlin_table("Berlin", "13E24"));
  ZoneHistory ulm = *zone_history(berlin_table("Ulm", "9E59"));
};

// On 31 March the clock jumps from 02:00 to 03:00, so 02:00–02:59 is skipped. On 27 October it
// goes back from 03:00 to 02:00, so 02:00–02:59 is repeated. Both changes fall at 01:00 UT: 02:00
// at −1:00 and 03:00 at −2:00 each equal 01:00 UT.
TEST_F(ZoneDerivationTest, ClockTimesAroundTheChangesOf2024) {
  struct Case {
    int d, m, hh, mm;
    Kind kind;
    double first, second;  // the unique value, or the values before and after the change
  };
  const Case cases[] = {
      {31, 3, 1, 59, Kind::Unique, -1.0, 0},       {31, 3, 2, 0, Kind::Skipped, -1.0, -2.0},
      {31, 3, 2, 30, Kind::Skipped, -1.0, -2.0},   {31, 3, 3, 0, Kind::Unique, -2.0, 0},
      {27, 10, 1, 59, Kind::Unique, -2.0, 0},      {27, 10, 2, 0, Kind::Repeated, -2.0, -1.0},
      {27, 10, 2, 30, Kind::Repeated, -2.0, -1.0}, {27, 10, 3, 0, Kind::Unique, -1.0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.d) + "." + std::to_string(c.m) + " " + std::to_string(c.hh) +
                 ":" + std::to_string(c.mm));
    const LocalReading r = read_local(berlin, at(c.d, c.m, 2024, c.hh, c.mm));
    ASSERT_EQ(r.kind, c.kind);
    if (c.kind == Kind::Unique) {
      EXPECT_EQ(r.unique->zeit_diff, c.first);
    } else {
      EXPECT_EQ(r.earlier->zeit_diff, c.first);
      EXPECT_EQ(r.later->zeit_diff, c.second);
      EXPECT_EQ(r.change_ut, at(c.d, c.m, 2024, 1, 0));
    }
  }
  // An ordinary summer noon reads uniquely, so no warning is given even with empty date and time
  // texts.
  EXPECT_TRUE(local_reading_warning(read_local(berlin, at(15, 6, 2024, 12, 0)), "", "").empty());
  EXPECT_EQ(
      local_reading_warning(read_local(berlin, at(31, 3, 2024, 2, 30)), "31.03.2024", "02:30"),
      "Die Zeit 02:30 gibt es am 31.03.2024 nicht: die Uhr sprang um 02:00 auf 03:00. "
      "Gemeint ist die Zeit mit −1:00 (vor der Umstellung) oder mit −2:00 (danach).");
  EXPECT_EQ(
      local_reading_warning(read_local(berlin, at(27, 10, 2024, 2, 30)), "27.10.2024", "02:30"),
      "Die Zeit 02:30 gab es am 27.10.2024 zweimal: die Uhr wurde um 03:00 auf 02:00 "
      "zurückgestellt. Beim ersten Mal gilt −2:00, beim zweiten Mal −1:00.");
}

// Offsets are negative east of Greenwich. In June 1980 the zone's −1:00 plus one hour of summer
// time gives −2:00. In 1970 there is no summer time. In 1879 Ulm still kept its local mean time.
TEST_F(ZoneDerivationTest, DerivationNamesZoneSummerTimeAndLocalMeanTime) {
  const auto lines = [](const ZoneHistory& h, std::int64_t local) {
    return derivation_lines(h, *read_local(h, local).unique);
  };
  EXPECT_EQ(lines(berlin, at(15, 6, 1980, 12, 0)),
            (std::vector<std::string>{
                "Zonenzeit MEZ −1:00", "Sommerzeit +1:00", "Zonendifferenz −2:00 (Zone 2:00 Ost)",
                "Atlas: Zonentafel D001.trd #1 (Europe/Berlin), Eintrag 06.04.1980 02:00 -2.00"}));
  EXPECT_EQ(lines(berlin, at(1, 7, 1970, 12, 0)),
            (std::vector<std::string>{
                "Zonenzeit MEZ −1:00", "Zonendifferenz −1:00 (Zone 1:00 Ost)",
                "Atlas: Zonentafel D001.trd #1 (Europe/Berlin), Eintrag 01.04.1893 00:07 -1.00"}));
  EXPECT_EQ(lines(ulm, at(10, 2, 1879, 12, 0)),
            (std::vector<std::string>{
                "Ortszeit von Ulm −0:39:56", "Zonendifferenz −0:39:56 (Zone 0:39:56 Ost)",
                "Atlas: Zonentafel D001.trd #1 (Europe/Berlin), Eintrag „<“ LMT bis "
                "01.04.1893 00:07"}));
  // A summer of seven months.
  EXPECT_EQ(lines(berlin, at(15, 7, 2024, 12, 0))[1], "Sommerzeit +1:00");
  // A lasting change of zone is no summer time.
  places::zonen_verlauf v = berlin_table("Kiew", "30E31");
  v.eintraege = {{"01011800", "", "-1.00", true}, {"01061990", "00.00", "-2.00", false}};
  const ZoneHistory kiew = *zone_history(v);
  EXPECT_EQ(lines(kiew, at(1, 7, 1990, 12, 0))[0], "Zonenzeit OEZ −2:00");
}

// A UT instant becomes local time through the zone in force at that place. At 10:00 UT in July
// Berlin is at −2:00, giving 12:00. At 23:30 UT in January it is −1:00, giving 00:30 on the next
// day. With no history the fixed −1:00 is used, giving 11:00.
TEST_F(ZoneDerivationTest, PresentMomentTakesTheZoneInForceAtThePlace) {
  const PresentMoment summer = present_moment(at(1, 7, 2024, 10, 0), &berlin, -1.0);
  EXPECT_EQ(summer.hour, 12);
  EXPECT_EQ(summer.zeit_diff, -2.0);
  const PresentMoment winter = present_moment(at(15, 1, 2024, 23, 30), &berlin, -1.0);
  EXPECT_EQ(winter.day, 16);
  EXPECT_EQ(winter.hour, 0);
  EXPECT_EQ(winter.minute, 30);
  EXPECT_EQ(winter.zeit_diff, -1.0);
  const PresentMoment fixed = present_moment(at(1, 7, 2024, 10, 0), nullptr, -1.0);
  EXPECT_EQ(fixed.hour, 11);
  EXPECT_EQ(fixed.zeit_diff, -1.0);
}

// A warning is given only for a date meant as Gregorian that lies before the country's change. The
// same date meant as Julian gets none. The lower-case "gb" still warns on 13.09.1752, the day
// before the British change.
TEST(CalendarReformTest, WarnsOfGregorianDatesBeforeTheCountrysChange) {
  struct Case {
    const char* land;
    int d, m, y;
    bool gregorian, warns;
  };
  const Case cases[] = {
      {"D", 12, 5, 1500, true, true},  {"D", 12, 5, 1500, false, false},
      {"D", 28, 2, 1700, true, true},  {"D", 1, 3, 1700, true, false},
      {"gb", 13, 9, 1752, true, true}, {"GB", 14, 9, 1752, true, false},
      {"RUS", 1, 1, 1900, true, true}, {"GR", 1, 3, 1923, true, false},
      {"I", 14, 10, 1582, true, true}, {"USA", 1, 1, 1500, true, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(!calendar_warning(c.land, c.d, c.m, c.y, c.gregorian).empty(), c.warns)
        << c.land << " " << c.d << "." << c.m << "." << c.y;
  EXPECT_EQ(calendar_warning("GB", 1, 1, 1700, true),
            "Am 01.01.1700 galt in Großbritannien noch der julianische Kalender (gregorianisch ab "
            "14.09.1752). Ist das Datum julianisch gemeint, hängen Sie ein „j“ an.");
}

}  // namespace
}  // namespace document
