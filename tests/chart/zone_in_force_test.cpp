// Charts of a later moment read their clock in the zone in force at their place: returns,
// and any chart whose input data are rebuilt from its moment.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "astro/calendar.h"
#include "chart/calc.h"

namespace chart {
namespace {

// Ulm's zone history as the atlas keeps it: local mean time (9°59' east) until 1893, then
// Central European Time with summer time in 2024. Changes are dated in the clock before them.
struct Change {
  long long key;  // YYYYMMDDhhmm
  double zone;
};
constexpr double kUlmMeanTime = -0.3956;
const std::vector<Change> kUlm = {
    {189304010007, -1.00}, {202403310200, -2.00}, {202410270300, -1.00}};

std::optional<double> ulm_zone(const geo_daten& place, const std::string& datum, double zeit) {
  if (place.Ort != "Ulm" || datum.size() < 10) return std::nullopt;
  const long long day = std::stoll(datum.substr(6, 4)) * 10000 +
                        std::stoll(datum.substr(3, 2)) * 100 + std::stoll(datum.substr(0, 2));
  const long long key = day * 10000 + std::llround(zeit * 100.0);
  double zone = kUlmMeanTime;
  for (const Change& c : kUlm)
    if (key >= c.key) zone = c.zone;
  return zone;
}

struct ZoneInForce : ::testing::Test {
  astro::Ephemeris eph{"/nonexistent-ephemeris-directory"};
  CalcContext ctx{eph};

  ZoneInForce() {
    ctx.ask = [](int, const std::string&) { return false; };
  }

  horoskop born_in_ulm(const std::string& datum, double zeit) {
    horoskop h;
    h.daten.Name = "Albert";
    h.daten.Datum = datum;
    h.daten.Zeit = zeit;
    h.daten.Zeit_Diff = kUlmMeanTime;
    h.daten.geo.Ort = "Ulm";
    h.daten.geo.Land = "D";
    h.daten.geo.Laenge = 9.59;
    h.daten.geo.Breite = 48.24;
    h.VR_ID = 7;
    EXPECT_EQ(calculate(h, kFromInput, typ::Radix, ctx), 1);
    return h;
  }

  horoskop solar(const horoskop& radix, int year, bool with_zones) {
    GivenCharts source(radix);
    ctx.source = &source;
    ctx.zone_in_force = with_zones ? ulm_zone : nullptr;
    horoskop s = radix;
    s.calc_typ = typ::Solar;
    s.src_calctyp = radix.calc_typ;
    s.src_ID = radix.VR_ID;
    s.jahr = static_cast<std::int16_t>(year);
    EXPECT_EQ(solar_return(s, ctx), 1);
    ctx.source = nullptr;
    return s;
  }
};

TEST_F(ZoneInForce, SolarReturnOfA19thCenturyBirthShowsTodaysZone) {
  const struct {
    const char* birth;
    double zone;  // in force at the 2024 return
  } cases[] = {
      {"14.03.1879 ", -1.00},  // before the change to summer time
      {"14.07.1879 ", -2.00},  // summer time
      {"14.11.1879 ", -1.00},  // after the change back
  };
  for (const auto& c : cases) {
    const horoskop radix = born_in_ulm(c.birth, 11.30);
    const horoskop kept = solar(radix, 2024, false);
    const horoskop s = solar(radix, 2024, true);
    EXPECT_EQ(kept.daten.Zeit_Diff, kUlmMeanTime) << c.birth;
    EXPECT_EQ(s.daten.Zeit_Diff, c.zone) << c.birth;
    // The same moment, only its clock differs.
    EXPECT_NEAR(s.julian_day, kept.julian_day, 1e-9) << c.birth;
    EXPECT_EQ(s.lon, kept.lon) << c.birth;
    const double clock = astro::decimal_from_packed(s.daten.Zeit);
    const double kept_clock = astro::decimal_from_packed(kept.daten.Zeit);
    const double shift =
        astro::decimal_from_packed(kUlmMeanTime) - astro::decimal_from_packed(c.zone);
    EXPECT_NEAR(std::remainder(clock - kept_clock - shift, 24.0), 0.0, 1e-6) << c.birth;
    EXPECT_EQ(s.jahr, 2024);
    // A recalculation finds the same return and keeps the zone.
    horoskop again = s;
    GivenCharts source(radix);
    ctx.source = &source;
    ASSERT_EQ(recalculate(again, ctx), 1);
    ctx.source = nullptr;
    EXPECT_NEAR(again.julian_day, s.julian_day, 1e-9);
    EXPECT_EQ(again.daten.Zeit_Diff, c.zone);
  }
}

TEST_F(ZoneInForce, LunarAndPersonarFollowTheZoneToo) {
  const horoskop radix = born_in_ulm("14.03.1879 ", 11.30);
  GivenCharts source(radix);
  ctx.source = &source;
  ctx.zone_in_force = ulm_zone;
  horoskop lunar = radix;
  lunar.calc_typ = typ::Lunar;
  lunar.src_calctyp = radix.calc_typ;
  lunar.src_ID = radix.VR_ID;
  lunar.daten.Datum = "01.08.2024 ";
  ASSERT_EQ(lunar_return(lunar, ctx), 1);
  EXPECT_EQ(lunar.daten.Zeit_Diff, -2.00);
  EXPECT_EQ(lunar.daten.Datum.substr(3, 7), "07.2024");
  // A Personar of the Moon lies within a year of the birth: still local mean time.
  horoskop personar = lunar;
  personar.calc_typ = typ::Personar;
  personar.daten = radix.daten;
  personar.personar = 1;
  ASSERT_EQ(personar_chart(personar, ctx), 1);
  EXPECT_EQ(personar.daten.Zeit_Diff, kUlmMeanTime);
  ctx.source = nullptr;
}

TEST_F(ZoneInForce, AroundTheClockChanges) {
  // Universal time of 2024 and the clock that shows it in Ulm.
  const struct {
    const char* datum;
    double ut;  // hours
    double zone;
    const char* local_date;
    double local_time;
  } cases[] = {
      {"31.03.2024 ", 0.30, -1.00, "31.03.2024", 1.30},  // an hour before the skipped hour
      {"31.03.2024 ", 1.30, -2.00, "31.03.2024", 3.30},  // 2:30 never showed
      {"27.10.2024 ", 0.30, -2.00, "27.10.2024", 2.30},  // the repeated hour, first time
      {"27.10.2024 ", 1.30, -1.00, "27.10.2024", 2.30},  // and second time
      {"27.10.2024 ", 2.30, -1.00, "27.10.2024", 3.30},
  };
  for (const auto& c : cases) {
    for (const double start_zone : {-1.00, -2.00, kUlmMeanTime}) {
      horoskop h = born_in_ulm(c.datum, c.ut);
      h.daten.Zeit_Diff = 0.0;
      ASSERT_TRUE(h.moment_from_input());  // the moment in universal time
      h.daten.Zeit_Diff = start_zone;
      h.input_from_moment();
      const double t = h.t_1900;
      ctx.zone_in_force = ulm_zone;
      adopt_zone_in_force(h, ctx);
      EXPECT_EQ(h.daten.Zeit_Diff, c.zone) << c.datum << c.ut << " from " << start_zone;
      EXPECT_EQ(h.daten.Datum.substr(0, 10), c.local_date);
      EXPECT_NEAR(h.daten.Zeit, c.local_time, 1e-9) << c.datum << c.ut;
      EXPECT_EQ(h.t_1900, t);
    }
  }
}

TEST_F(ZoneInForce, PlaceWithoutAtlasEntryKeepsItsZone) {
  horoskop h = born_in_ulm("14.03.1879 ", 11.30);
  h.daten.geo.Ort = "Irgendwo";
  const horoskop before = h;
  ctx.zone_in_force = ulm_zone;
  EXPECT_FALSE(adopt_zone_in_force(h, ctx));
  EXPECT_TRUE(h == before);
  // Without the look-up, or with the zone of the birth still in force.
  ctx.zone_in_force = nullptr;
  h.daten.geo.Ort = "Ulm";
  const horoskop ulm = h;
  EXPECT_FALSE(adopt_zone_in_force(h, ctx));
  EXPECT_TRUE(h == ulm);
  ctx.zone_in_force = ulm_zone;
  EXPECT_FALSE(adopt_zone_in_force(h, ctx));
  EXPECT_TRUE(h == ulm);
}

}  // namespace
}  // namespace chart
