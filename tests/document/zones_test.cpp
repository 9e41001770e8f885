// Event charts and their shifting read their clock in the zone in force at their place.
#include <cmath>
#include <optional>
#include <string>

#include "workspace_fixture.h"

namespace document {
namespace {

// Central European Time with the summer time of 2024, dated in the clock before each change.
std::optional<double> berlin_2024(const chart::geo_daten& place, const std::string& datum,
                                  double zeit) {
  if (place.Ort != "Berlin" || datum.size() < 10) return std::nullopt;
  // Reorders DD.MM.YYYY into YYYYMMDD so that plain string comparison follows calendar order. For
  // example, "30.03.2024" becomes "20240330".
  const std::string day = datum.substr(6, 4) + datum.substr(3, 2) + datum.substr(0, 2);
  // Each change is judged on the clock in force before it: 02:00 winter time on 31 March, 03:00
  // summer time on 27 October.
  const bool after_spring = day > "20240331" || (day == "20240331" && zeit >= 2.0);
  const bool after_autumn = day > "20241027" || (day == "20241027" && zeit >= 3.0);
  return after_spring && !after_autumn ? -2.0 : -1.0;
}

struct Zones : WorkspaceTest {
  // Every chart calculation of the workspace in these tests asks this hook for the zone of a place
  // at a date and clock time.
  Zones() { ws->calc_context().zone_in_force = berlin_2024; }
};

TEST_F(Zones, EventChartShiftedAcrossTheClockChangeKeepsItsMoment) {
  new_radix("Anna");
  ereignis e;
  e.daten = person("Umzug", "30.03.2024 ", 12.0);
  ASSERT_TRUE(ws->apply_event(e, method_of_type(typ::Transit), 0, 0));
  horoskop* x = ws->first();
  EXPECT_EQ(x->daten.Zeit_Diff, -1.0);
  const double jd = x->event_jd;
  const struct {
    double days;
    const char* datum;
    double zeit;
    double zone;
  } steps[] = {
      {1.0, "31.03.2024", 13.00, -2.0},   // one day of universal time: 13:00 summer time
      {-1.0, "30.03.2024", 12.00, -1.0},  // and back
      {211.0, "27.10.2024", 12.00, -1.0},
      {-1.0, "26.10.2024", 13.00, -2.0},
  };
  double total = 0.0;
  for (const auto& s : steps) {
    // Each step is in days divided by 36525, the days of a Julian century. From 30.03 12:00 at
    // -1:00 (11:00 universal), +1 day gives 31.03 11:00 universal, which after the spring change
    // reads 13:00 at -2:00. +211 days reaches 27.10 11:00 universal, which after the autumn change
    // is 12:00 at -1:00.
    ASSERT_TRUE(ws->shift(0, s.days / 36525.0));
    total += s.days;
    // The moment moves by universal days, not by clock hours, so the event keeps its instant
    // across both changes.
    EXPECT_NEAR(x->event_jd - jd, total, 1e-6) << s.datum;
    EXPECT_EQ(x->daten.Datum.substr(0, 10), s.datum);
    EXPECT_NEAR(x->daten.Zeit, s.zeit, 1e-7) << s.datum;
    EXPECT_EQ(x->daten.Zeit_Diff, s.zone) << s.datum;
    EXPECT_EQ(x->record_kind, 6);
  }
}

// probe takes the moment from the typed clock and its typed zone. The placed event must land on
// that same julian day while showing 11:00 universal as 13:00 in summer time.
TEST_F(Zones, EventTypedInTheWrongZoneKeepsItsMomentAndShowsTheZoneInForce) {
  new_radix("Anna");
  ereignis e;
  e.daten = person("Fest", "01.07.2024 ", 12.0);  // typed with -1:00 in summer
  horoskop probe;
  probe.daten = e.daten;
  ASSERT_TRUE(probe.moment_from_input());
  ASSERT_TRUE(ws->apply_event(e, method_of_type(typ::Transit), 0, 1));
  const horoskop* x = ws->second();
  EXPECT_EQ(x->daten.Zeit_Diff, -2.0);
  EXPECT_NEAR(x->daten.Zeit, 13.00, 1e-7);
  EXPECT_NEAR(x->julian_day, probe.julian_day, 1e-8);
}

// A radix entered at -1:00 and shifted one day into summer time keeps -1:00 and its 12:00 clock
// instead of taking the zone in force.
TEST_F(Zones, ShiftedRadixKeepsTheZoneItWasEnteredWith) {
  horoskop& r = new_radix("Anna");
  r.daten = person("Anna", "30.03.2024 ", 12.0);
  ASSERT_EQ(chart::recalculate(r, ws->calc_context()), 1);
  ASSERT_TRUE(ws->shift(0, 1.0 / 36525.0));
  EXPECT_EQ(r.daten.Zeit_Diff, -1.0);
  EXPECT_NEAR(r.daten.Zeit, 12.0, 1e-7);
}

}  // namespace
}  // namespace document
