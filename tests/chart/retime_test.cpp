/*
 * Checks that moving a calculated radix to a new moment in place (retime_chart), and re-deriving
 * single bodies of a directed chart from such a moved radix (redirect_body), match a full
 * recalculation. The fixture calculates one Berlin radix. Each test compares the in-place result
 * with full_at, a radix recalculated from the same moment, or with directed charts that
 * directed_of builds from scratch from that full radix.
 */
#include "chart/retime.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "astro/bodies.h"
#include "chart/calc.h"
#include "chart/progress.h"

namespace chart {
namespace {

// Absolute tolerance for longitudes and cusps between the in-place and the full results.
constexpr double kTol = 1e-9;

// A radix in Berlin and an event in 2005. No ephemeris data files: the question is answered
// "no", and only the analytic bodies (Sun..Mars, Erde, Er-Mond) and the axes are compared.
struct Retime : ::testing::Test {
  astro::Ephemeris eph{"/nonexistent-ephemeris"};
  CalcContext ctx{eph};
  horoskop radix;
  grund_daten event;

  void SetUp() override {
    ctx.ask = [](int, const std::string&) { return false; };
    radix.daten.Name = "Test";
    radix.daten.Datum = "15.06.1970 ";
    radix.daten.Zeit = 12.0;
    radix.daten.Zeit_Diff = -1.0;
    radix.daten.geo.Laenge = 13.24;
    radix.daten.geo.Breite = 52.31;
    // Asserting here stops the test if the radix fails, so every test starts from a calculated
    // radix.
    ASSERT_EQ(calculate(radix, kFromInput, typ::Radix, ctx), 1);
    event.Datum = "20.08.2005 ";
    event.Zeit = 15.30;
    event.Zeit_Diff = -2.0;
    event.geo.Laenge = 11.35;
    event.geo.Breite = 48.08;
  }

  // Builds the event chart of a given type from source: transit types are calculated from the
  // event's own data, every other type is derived from source. A failure is recorded but the chart
  // is still returned.
  horoskop directed_of(const horoskop& source, int type) {
    horoskop d;
    d.daten = event;
    d.record_kind = 6;
    // The house system follows the source chart, so cusps compare like for like.
    d.hausflg = source.hausflg;
    const int ok = type == typ::Transit || type == typ::TransitLangsam
                       ? calculate(d, kFromInput, type, ctx)
                       : calculate_directed_from(d, source, type, ctx);
    EXPECT_EQ(ok, 1) << type;
    return d;
  }

  // Reference chart: a copy of the radix recalculated in full from the moment alone, so its date,
  // time and axes all follow from t_1900.
  horoskop full_at(double t_1900) {
    horoskop h = radix;
    h.t_1900 = t_1900;
    EXPECT_EQ(calculate(h, kFromMoment, typ::Radix, ctx), 1);
    return h;
  }
};

// Shifts within the hour, across local midnight, across the birthday and back before it.
const double kShiftsHours[] = {0.37, -13.25, 75.0, -30.5};

TEST_F(Retime, ChartEqualsFullRecalculation) {
  const int bodies[] = {0, 1, 2, 3, 4, astro::body::ErMond, astro::body::Erde};
  for (const double dh : kShiftsHours) {
    SCOPED_TRACE(dh);
    // Hours to centuries: 24 × 36525 = 876600 hours per century, so 0.37 h adds about 4.2e-7.
    const double t = radix.t_1900 + dh / 876600.0;
    const horoskop full = full_at(t);
    horoskop moved = radix;
    // The first flag also moves the axes and cusps, which is why they are compared below. The next
    // test shows that with false they stay put.
    ASSERT_EQ(retime_chart(moved, t, RetimeParts{true, bodies}, ctx), 1);
    EXPECT_EQ(moved.daten.Datum, full.daten.Datum);
    EXPECT_DOUBLE_EQ(moved.daten.Zeit, full.daten.Zeit);
    EXPECT_EQ(moved.tag, full.tag);
    EXPECT_DOUBLE_EQ(moved.gr_time, full.gr_time);
    EXPECT_DOUBLE_EQ(moved.julian_day, full.julian_day);
    EXPECT_DOUBLE_EQ(moved.ramc, full.ramc);
    for (const int b : bodies) EXPECT_NEAR(moved.lon[b], full.lon[b], kTol) << b;
    EXPECT_NEAR(moved.lon[astro::body::Asc], full.lon[astro::body::Asc], kTol);
    EXPECT_NEAR(moved.lon[astro::body::MC], full.lon[astro::body::MC], kTol);
    for (std::size_t k = 1; k <= 12; ++k) EXPECT_NEAR(moved.haus[k], full.haus[k], kTol) << k;
  }
}

TEST_F(Retime, OnlyThePartsAskedForMove) {
  const int moon[] = {astro::body::Mond};
  horoskop moved = radix;
  // A two-hour shift with the flag off: only the Moon changes, while Sun, Ascendant and cusps keep
  // their exact radix values.
  ASSERT_EQ(retime_chart(moved, radix.t_1900 + 2.0 / 876600.0, RetimeParts{false, moon}, ctx), 1);
  EXPECT_NE(moved.lon[astro::body::Mond], radix.lon[astro::body::Mond]);
  EXPECT_EQ(moved.lon[astro::body::Sonne], radix.lon[astro::body::Sonne]);
  EXPECT_EQ(moved.lon[astro::body::Asc], radix.lon[astro::body::Asc]);
  EXPECT_EQ(moved.haus, radix.haus);
}

TEST_F(Retime, MomentOutsideTheCalendarLeavesTheChart) {
  horoskop moved = radix;
  // Both an out-of-range moment and NaN return 0 and leave the chart unchanged, as the equality
  // check below confirms.
  EXPECT_EQ(retime_chart(moved, 1e9, RetimeParts{}, ctx), 0);
  EXPECT_EQ(retime_chart(moved, std::numeric_limits<double>::quiet_NaN(), RetimeParts{}, ctx), 0);
  EXPECT_EQ(moved, radix);
}

// Each directed type against its full calculation from the moved radix.
TEST_F(Retime, DirectedBodyEqualsFullRecalculation) {
  struct Case {
    int type;
    std::vector<int> bodies;
  };
  const std::vector<Case> cases = {
      {typ::Transit, {0, 1, 4, 23, 24}},
      {typ::TransitLangsam, {0, 4}},
      {typ::Sonnenbogen, {0, 1, 2, 3, 4, 23, 24}},
      {typ::Sekundaer, {0, 1, 2, 3, 4, 23, 24}},
      {typ::Tertiaer, {0, 1, 4}},
      {typ::PADirekt, {23, 24}},
      {typ::PAKonvers, {23, 24}},
      {typ::MultipleI, {0, 1, 2, 3, 4, 23, 24}},
      {typ::Alterspunkt1, {23}},
      {typ::Alterspunkt2, {23, 0}},
      {typ::Rhythmus, {23}},
  };
  const int all[] = {0, 1, 2, 3, 4};
  // Solar-arc results depend on the arc method, so each case runs under two methods.
  for (const SolarArcMethod arc : {SolarArcMethod::Naibod, SolarArcMethod::Individuell}) {
    ctx.solar_arc = arc;
    for (const Case& c : cases) {
      for (const double dh : kShiftsHours) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " shift " << dh);
        // d comes from the unmoved radix and is updated body by body from moved. expected is
        // derived afresh from the fully recalculated radix.
        horoskop d = directed_of(radix, c.type);
        const double t = radix.t_1900 + dh / 876600.0;
        const horoskop full_radix = full_at(t);
        horoskop moved = radix;
        ASSERT_EQ(retime_chart(moved, t, RetimeParts{true, all}, ctx), 1);
        const horoskop expected = directed_of(full_radix, c.type);
        for (const int b : c.bodies) {
          ASSERT_EQ(redirect_body(d, moved, b, ctx), 1);
          EXPECT_NEAR(d.lon[b], expected.lon[b], kTol) << "body " << b;
        }
      }
    }
  }
}

TEST_F(Retime, TypesWithoutCalculationFail) {
  horoskop d = directed_of(radix, typ::Sonnenbogen);
  // Body indices outside the chart's range fail. So does a type without a calculation, such as
  // Multiple II.
  EXPECT_EQ(redirect_body(d, radix, 25, ctx), 0);
  EXPECT_EQ(redirect_body(d, radix, -1, ctx), 0);
  d.calc_typ = typ::MultipleII;
  EXPECT_EQ(redirect_body(d, radix, 0, ctx), 0);
}

}  // namespace
}  // namespace chart
