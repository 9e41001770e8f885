// The input data of a chart from its typed fields: what reads, and the field each refusal names.
#include "chart/typed_chart.h"

#include <gtest/gtest.h>

#include <string>

#include "chart/example_chart.h"

namespace chart {
namespace {

// The present day handed to every parse, fixed so that each run reads the fields the same way.
const astro::Today kToday{1, 1, 2024};

TEST(TypedChart, FieldsReadIntoTheInputData) {
  grund_daten d;
  // input_from_typed gives back an error text only when it refuses, so an empty optional means
  // every field was read.
  ASSERT_FALSE(input_from_typed({"15.05.1970", "14:30", "-1:00", "13e24", "52n31"}, kToday, d));
  EXPECT_EQ(d.Datum.substr(0, 10), "15.05.1970");
  EXPECT_EQ(d.Gregorianisch, 1);
  // Times stay in hours.minutes: "14:30" reads as 14.30, not 14.5. The coordinates read the same
  // way, so "13e24" gives 13.24 and "52n31" gives 52.31.
  EXPECT_NEAR(d.Zeit, 14.30, 1e-9);
  EXPECT_NEAR(d.Zeit_Diff, -1.0, 1e-9);
  EXPECT_NEAR(d.geo.Laenge, 13.24, 1e-9);
  EXPECT_NEAR(d.geo.Breite, 52.31, 1e-9);
}

TEST(TypedChart, EachRefusalNamesItsFieldAndLeavesTheDataAlone) {
  // Each case swaps one field of this good set for a bad one: 31 February; 29 February 1900, which
  // has no leap day in the Gregorian calendar because 1900 divides by 100 but not by 400; text
  // after the time; hour 25; nan as the zone; 181 for a longitude; and 91 for a latitude.
  const TypedFields good{"15.05.1970", "14:30", "-1:00", "13e24", "52n31"};
  struct Case {
    TypedFields typed;
    std::string starts;
  } cases[] = {
      {{"31.02.2000", good.time, good.zone, good.lon, good.lat}, "ungültiges Datum"},
      {{"29.02.1900", good.time, good.zone, good.lon, good.lat}, "ungültiges Datum"},
      {{good.date, "12:00junk", good.zone, good.lon, good.lat}, "ungültige Zeit '"},
      {{good.date, "25:00", good.zone, good.lon, good.lat}, "ungültige Zeit '"},
      {{good.date, good.time, "nan", good.lon, good.lat}, "ungültige Zeit-Diff"},
      {{good.date, good.time, good.zone, "13e24xyz", good.lat}, "ungültige Länge"},
      {{good.date, good.time, good.zone, "181e00", good.lat}, "ungültige Länge"},
      {{good.date, good.time, good.zone, good.lon, "91n00"}, "ungültige Breite"},
  };
  grund_daten unchanged;
  // The name is set so that a refusal which reset or partly filled d would fail the equality check
  // below.
  unchanged.Name = "unverändert";
  for (const Case& c : cases) {
    grund_daten d = unchanged;
    const auto error = input_from_typed(c.typed, kToday, d);
    ASSERT_TRUE(error) << c.starts;
    // rfind at position 0 checks that the message begins with the expected phrase.
    EXPECT_EQ(error->rfind(c.starts, 0), 0u) << *error;
    EXPECT_EQ(d, unchanged) << *error;
  }
  // The Julian calendar has 29 February in every fourth year.
  grund_daten d;
  // The trailing j selects the Julian calendar, and the result records it as Gregorianisch 0.
  EXPECT_FALSE(
      input_from_typed({"29.02.1900j", good.time, good.zone, good.lon, good.lat}, kToday, d));
  EXPECT_EQ(d.Gregorianisch, 0);
}

TEST(ExampleChart, TurnedKeepsTheDataAndMovesEveryPosition) {
  const horoskop h = example_chart();
  EXPECT_EQ(h.calc_done, 1);
  EXPECT_EQ(h.lon[23], h.haus[1]);
  EXPECT_EQ(h.lon[24], h.haus[10]);
  const horoskop t = example_chart_turned(350.0);
  EXPECT_EQ(t.daten, h.daten);
  EXPECT_NEAR(t.lon[0], h.lon[0] - 10.0, 1e-9);
  EXPECT_NEAR(t.haus[7], h.haus[7] + 350.0 - 360.0, 1e-9);
}

}  // namespace
}  // namespace chart
