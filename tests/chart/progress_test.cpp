#include "chart/progress.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "astro/angles.h"
#include "astro/bodies.h"
#include "astro/calendar.h"
#include "astro/houses.h"
#include "astro/moment.h"
#include "chart/calc.h"

namespace chart {
namespace {

using astro::body::Asc;
using astro::body::MC;
using astro::body::Sonne;

constexpr double kAngleTol = 1e-9;

// The document's chart list with the radix in it; nothing in the database.
class ListSource : public ChartSource {
 public:
  std::vector<const horoskop*> charts;
  std::vector<const horoskop*> document_charts() const override { return charts; }
  std::optional<horoskop> read_stored(int, std::uint32_t) override { return std::nullopt; }
  void add_to_document(const horoskop&) override {}
  const horoskop* current_first() const override { return nullptr; }
  const horoskop* current_second() const override { return nullptr; }
};

// A radix in Berlin, 15.06.1970 12:00 CET. No ephemeris data files: the question is
// answered "no", and only the analytic bodies and the axes are checked.
struct Progress : ::testing::Test {
  astro::Ephemeris eph{"/nonexistent-ephemeris"};
  CalcContext ctx{eph};
  ListSource list;
  std::vector<std::string> messages;
  horoskop radix;

  void SetUp() override {
    ctx.ask = [](int, const std::string&) { return false; };
    ctx.message = [this](const std::string& m) { messages.push_back(m); };
    ctx.source = &list;
    radix.daten.Name = "Test";
    radix.daten.Datum = "15.06.1970 ";
    radix.daten.Zeit = 12.0;
    radix.daten.Zeit_Diff = -1.0;
    radix.daten.geo.Laenge = 13.24;
    radix.daten.geo.Breite = 52.31;
    radix.VR_ID = 7;
    ASSERT_EQ(calculate(radix, kFromInput, typ::Radix, ctx), 1);
    list.charts.push_back(&radix);
  }

  // A chart of the radix's person whose own date (and clock time) is the date of interest.
  horoskop directed(const std::string& datum, double zeit = 12.0) const {
    horoskop c;
    c.daten = radix.daten;
    c.daten.Datum = datum;
    c.daten.Zeit = zeit;
    c.src_calctyp = typ::Radix;
    c.src_ID = radix.VR_ID;
    return c;
  }

  // The radix's birthday moment in a year.
  double birthday(int year) const { return birthday_jd(radix, year); }
};

TEST_F(Progress, MomentOneDayPerYearOfLife) {
  struct Case {
    const char* what;
    double jd;
    double expected;
  };
  const double b1999 = birthday(1999), b2000 = birthday(2000), b2001 = birthday(2001);
  const Case cases[] = {
      {"on the 30th birthday: completed years exactly", b2000, radix.julian_day + 30.0},
      {"before the birthday: last year's and this year's birthday",
       astro::julian_day(3, 15, 2000, 12.0, true),
       radix.julian_day + 29.0 + (astro::julian_day(3, 15, 2000, 12.0, true) - b1999) / 366.0},
      {"after the birthday: this year's and next year's birthday",
       astro::julian_day(9, 15, 2000, 12.0, true),
       radix.julian_day + 30.0 + (astro::julian_day(9, 15, 2000, 12.0, true) - b2000) / 365.0},
      {"one minute before the birthday", b2000 - 1.0 / 1440.0,
       radix.julian_day + 30.0 - 1.0 / 1440.0 / 366.0},
      {"the birth itself", radix.julian_day, radix.julian_day},
      {"before the birth: negative years of life", birthday(1968) + 100.0,
       radix.julian_day - 2.0 + 100.0 / 365.0},
  };
  EXPECT_DOUBLE_EQ(b2001 - b2000, 365.0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int year = astro::calendar_from_jd(c.jd, true).year;
    const ProgressedMoment p = progressed_moment(radix, c.jd, year);
    EXPECT_NEAR(p.prog_jd, c.expected, 1e-8);
    EXPECT_DOUBLE_EQ(p.prog_t, astro::century_count(p.prog_jd));
  }
}

TEST_F(Progress, ChartDateFieldsFollowTheProgressedMoment) {
  horoskop c = directed("15.06.2000 ");  // the 30th birthday, 12:00 CET
  ASSERT_TRUE(c.moment_from_input());
  progress_chart(radix, c);
  EXPECT_NEAR(c.prog_jd, radix.julian_day + 30.0, 1e-8);
  // Thirty days after the birth, at the birth's clock time in the chart's zone.
  EXPECT_EQ(c.prog_datum, "15.07.1970 ");
  EXPECT_EQ(c.tag, 15);
  EXPECT_EQ(c.monat, 7);
  EXPECT_EQ(c.jahr, 1970);
  EXPECT_NEAR(c.prog_time, 12.0, 1e-6);
  // The input data stay the date of interest.
  EXPECT_EQ(c.daten.Datum, "15.06.2000");
}

TEST_F(Progress, SolarArcMethods) {
  const double prog_t = astro::century_count(radix.julian_day + 30.0);
  EXPECT_NEAR(solar_arc(radix, prog_t, SolarArcMethod::EinGrad, eph), 30.0, kAngleTol);
  EXPECT_NEAR(solar_arc(radix, prog_t, SolarArcMethod::Naibod, eph), 30.0 * 36000.0 / 36525.0,
              kAngleTol);
  EXPECT_NEAR(solar_arc(radix, prog_t, SolarArcMethod::Naibod, eph), 29.57, 0.005);
  // The real Sun 30 days after a June birth moves a little less than a degree a day.
  const double individual = solar_arc(radix, prog_t, SolarArcMethod::Individuell, eph);
  EXPECT_GT(individual, 28.0);
  EXPECT_LT(individual, 29.5);
  EXPECT_EQ(solar_arc(radix, prog_t, SolarArcMethod::SekundaerDirektionen, eph), individual);
  // Across 0°: a Sun at 350° directed by 30° gives an arc of 30°, not 330° or -30°.
  horoskop late = radix;
  late.lon[Sonne] = 350.0;
  EXPECT_NEAR(solar_arc(late, prog_t, SolarArcMethod::EinGrad, eph), 30.0, kAngleTol);
  // Before the birth the arc runs backwards, normalised.
  const double before = astro::century_count(radix.julian_day - 10.0);
  EXPECT_NEAR(solar_arc(radix, before, SolarArcMethod::EinGrad, eph), 350.0, kAngleTol);
}

TEST_F(Progress, SonnenbogenMovesEveryPointByTheArc) {
  ctx.solar_arc = SolarArcMethod::EinGrad;
  horoskop c = directed("15.06.2000 ");
  c.daymot[Sonne] = 0.9567;
  ASSERT_EQ(calculate_directed(c, typ::Sonnenbogen, ctx), 1);
  EXPECT_EQ(c.calc_typ, typ::Sonnenbogen);
  EXPECT_EQ(c.Bezeichnung, "Sonnenbogen ");
  for (std::size_t k = 0; k < kBodyCount; ++k)
    EXPECT_NEAR(astro::diff_180(c.lon[k], radix.lon[k]), 30.0, 1e-8) << k;
  for (std::size_t k = 0; k < kHausCount; ++k)
    EXPECT_NEAR(astro::diff_180(c.haus[k], radix.haus[k]), 30.0, 1e-8) << k;
  for (std::size_t k = 0; k < 16; ++k) EXPECT_EQ(c.daymot[k], 0.9567) << k;
  EXPECT_EQ(c.haus_ok, 0);
}

TEST_F(Progress, SecondaryAxesInterpolateBetweenTwoDays) {
  const double lon = astro::decimal_from_packed(radix.daten.geo.Laenge);
  auto direct = [&](double jd) {
    const astro::Moment m = astro::prepare_moment(astro::century_count(jd), lon);
    return Axes{astro::ascendant(m.ramc, m.obliquity, radix.GeoLat),
                astro::midheaven(m.ramc, m.obliquity)};
  };
  horoskop day = radix;  // the progressed day is the birth day
  // At the birth moment the progressed axes are the radix axes.
  Axes at_birth = interpolated_axes(radix, day, radix.julian_day, lon, radix.GeoLat);
  EXPECT_NEAR(at_birth.asc, radix.lon[Asc], 1e-7);
  EXPECT_NEAR(at_birth.mc, radix.lon[MC], 1e-7);
  // A quarter of the way to the next day's birth time: a quarter of the day's advance.
  const Axes a = direct(radix.julian_day), b = direct(radix.julian_day + 1.0);
  const Axes q = interpolated_axes(radix, day, radix.julian_day + 0.25, lon, radix.GeoLat);
  EXPECT_NEAR(q.mc, a.mc + astro::norm360(b.mc - a.mc) * 0.25, 1e-9);
  EXPECT_NEAR(q.asc, a.asc + astro::norm360(b.asc - a.asc) * 0.25, 1e-9);
  // The MC advances about a degree a day, not the whole circle.
  EXPECT_NEAR(astro::norm360(b.mc - a.mc), 1.0, 0.15);
  // A moment before the day's birth time takes the day before.
  const Axes p = interpolated_axes(radix, day, radix.julian_day - 0.5, lon, radix.GeoLat);
  const Axes y = direct(radix.julian_day - 1.0);
  EXPECT_NEAR(p.mc, astro::norm360(y.mc + astro::norm360(a.mc - y.mc) * 0.5), 1e-9);
}

// A universal time of day beyond 24 h (a late birth west of Greenwich) puts the birth time of
// the progressed date more than a day after an early moment of that date; the two days
// taken must still bracket the moment instead of extrapolating.
TEST_F(Progress, SecondaryAxesBracketTheMomentForLateUniversalTimes) {
  horoskop late = radix;
  late.gr_time = 25.0;  // 23:00 at a zone two hours west
  horoskop day = radix;
  const double midnight = astro::julian_day(6, 15, 1970, 0.0, true);
  const double moment = midnight + 0.5 / 24.0;  // before 01:00 UT of that date
  const double lon = 0.0;
  const Axes got = interpolated_axes(late, day, moment, lon, radix.GeoLat);
  const double ja = midnight + 25.0 / 24.0 - 2.0;  // the birth time before the moment
  auto mc_at = [&](double jd) {
    const astro::Moment m = astro::prepare_moment(astro::century_count(jd), lon);
    return astro::midheaven(m.ramc, m.obliquity);
  };
  const double f = moment - ja;
  ASSERT_GT(f, 0.0);
  ASSERT_LT(f, 1.0);
  EXPECT_NEAR(got.mc, astro::norm360(mc_at(ja) + astro::norm360(mc_at(ja + 1.0) - mc_at(ja)) * f),
              1e-9);
}

TEST_F(Progress, SekundaerChart) {
  horoskop c = directed("15.06.2000 ");
  c.daten.geo.Laenge = -74.00;  // living far away; the axes stay at the birthplace
  c.daten.geo.Breite = 40.43;
  ASSERT_EQ(calculate_directed(c, typ::Sekundaer, ctx), 1);
  EXPECT_EQ(c.Bezeichnung, "Sekundär ");
  const double jd = radix.julian_day + 30.0;
  astro::BodyPosition sun;
  ASSERT_EQ(eph.position(0, astro::prepare_moment(astro::century_count(jd), 0.0).t_eph, sun), 0);
  EXPECT_NEAR(c.lon[Sonne], sun.lon, 1e-9);
  // The progressed moment is the birth time of its day: the birthplace axes of that moment.
  const astro::Moment m = astro::prepare_moment(astro::century_count(jd), radix.GeoLong);
  EXPECT_NEAR(c.lon[MC], astro::midheaven(m.ramc, m.obliquity), 1e-6);
  EXPECT_NEAR(c.lon[Asc], astro::ascendant(m.ramc, m.obliquity, radix.GeoLat), 1e-6);
  EXPECT_EQ(c.haus[1], c.lon[Asc]);
  EXPECT_EQ(c.haus[10], c.lon[MC]);
  EXPECT_EQ(c.GeoLong, radix.GeoLong);

  // With the residence setting the axes are those of the chart's own place.
  ctx.secondary_at_residence = true;
  horoskop r = directed("15.06.2000 ");
  r.daten.geo = c.daten.geo;
  ASSERT_EQ(calculate_directed(r, typ::Sekundaer, ctx), 1);
  EXPECT_NEAR(r.GeoLong, -74.0, 1e-9);
  EXPECT_GT(astro::arc_distance(r.lon[MC], c.lon[MC]), 80.0);
  EXPECT_EQ(r.lon[Sonne], c.lon[Sonne]);
}

TEST_F(Progress, SekundaerSlotsFollowTheSecondarySwitches) {
  BodySwitches s;
  s.secondary[astro::body::Mond] = false;
  ctx.set_switches(s);
  horoskop c = directed("15.06.2000 ");
  ASSERT_EQ(calculate_directed(c, typ::Sekundaer, ctx), 1);
  EXPECT_EQ(c.body_slot[0], 0);
  EXPECT_EQ(c.body_slot[1], -1);
}

TEST_F(Progress, TertiaerOneDayPer27Days) {
  horoskop c = directed("01.01.1980 ", 0.0);
  c.prog_datum = "unverändert";
  ASSERT_EQ(calculate_directed(c, typ::Tertiaer, ctx), 1);
  ASSERT_TRUE(c.moment_from_input());
  const double jd = radix.julian_day + (c.julian_day - radix.julian_day) / 27.0;
  EXPECT_DOUBLE_EQ(c.prog_t, astro::century_count(jd));
  EXPECT_EQ(c.prog_datum, "unverändert");
  astro::BodyPosition sun;
  ASSERT_EQ(eph.position(0, astro::prepare_moment(c.prog_t, 0.0).t_eph, sun), 0);
  EXPECT_NEAR(c.lon[Sonne], sun.lon, 1e-9);
}

TEST_F(Progress, PrimaryDirectionsConverseMirrorsDirect) {
  // At the birth both directions give the radix axes.
  for (int type : {typ::PADirekt, typ::PAKonvers}) {
    horoskop c = directed("15.06.1970 ");
    ASSERT_EQ(calculate_directed(c, type, ctx), 1);
    EXPECT_NEAR(c.lon[Asc], radix.lon[Asc], 1e-7);
    EXPECT_NEAR(c.lon[MC], radix.lon[MC], 1e-7);
    EXPECT_EQ(c.body_slot[0], -1);  // only the axes
  }
  horoskop d = directed("15.06.2000 ");
  horoskop k = directed("15.06.2000 ");
  ASSERT_EQ(calculate_directed(d, typ::PADirekt, ctx), 1);
  ASSERT_EQ(calculate_directed(k, typ::PAKonvers, ctx), 1);
  EXPECT_EQ(d.Bezeichnung, "P-A direkt ");
  EXPECT_EQ(k.Bezeichnung, "P-A konvers ");
  // Same progressed moment, the converse mirrored before the birth.
  EXPECT_EQ(d.prog_jd, k.prog_jd);
  EXPECT_DOUBLE_EQ(primary_direction_jd(radix, d.prog_jd, true),
                   2.0 * radix.julian_day - d.prog_jd);
  // The RAMC moves the same amount both ways (up to the change of nutation over 60 days).
  const double radix_ramc = radix.ramc * astro::kRadToDeg;
  const double fwd = astro::diff_180(d.ramc * astro::kRadToDeg, radix_ramc);
  const double back = astro::diff_180(k.ramc * astro::kRadToDeg, radix_ramc);
  EXPECT_NEAR(fwd, 30.0 * 0.9856, 0.05);
  EXPECT_NEAR(back, -fwd, 0.01);
  // The converse MC lies before the radix MC, the direct one after it.
  EXPECT_LT(astro::diff_180(k.lon[MC], radix.lon[MC]), -25.0);
  EXPECT_GT(astro::diff_180(d.lon[MC], radix.lon[MC]), 25.0);
}

TEST_F(Progress, MultipleI) {
  horoskop zero = directed("15.06.1970 ");
  ASSERT_EQ(calculate_directed(zero, typ::MultipleI, ctx), 1);
  for (std::size_t i = 0; i < kBodyCount; ++i) EXPECT_NEAR(zero.lon[i], radix.lon[i], 1e-9) << i;
  EXPECT_EQ(zero.Bezeichnung, "Multiple I ");
  // At the first birthday (k = 2) the degree within the sign doubles.
  EXPECT_NEAR(multiple_longitude(45.0, 2.0), 60.0, 1e-12);
  EXPECT_NEAR(multiple_longitude(359.0, 2.0), 28.0, 1e-12);  // 330 + 58, normalised
  EXPECT_NEAR(multiple_longitude(0.0, 1000.0), 0.0, 1e-12);
}

TEST_F(Progress, AgePointAndRhythmOnTheCusps) {
  struct Case {
    int type;
    int age;
    int cusp;
  };
  const Case cases[] = {
      {typ::Alterspunkt1, 0, 1},   {typ::Alterspunkt1, 6, 2},  {typ::Alterspunkt1, 12, 3},
      {typ::Alterspunkt1, 66, 12}, {typ::Alterspunkt1, 72, 1}, {typ::Alterspunkt2, 6, 2},
      {typ::Rhythmus, 0, 1},       {typ::Rhythmus, 7, 12},     {typ::Rhythmus, 14, 11},
      {typ::Rhythmus, 77, 2},      {typ::Rhythmus, 84, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.type << " at " << c.age);
    EXPECT_NEAR(age_point(radix, birthday(1970 + c.age), c.type),
                radix.haus[static_cast<std::size_t>(c.cusp)], 1e-9);
  }
  // Halfway between the 6th and 12th birthday: halfway through the second house.
  const double mid = (birthday(1976) + birthday(1982)) / 2.0;
  EXPECT_NEAR(age_point(radix, mid, typ::Alterspunkt1),
              astro::norm360(radix.haus[2] + astro::norm360(radix.haus[3] - radix.haus[2]) / 2),
              1e-9);
  // Halfway to the 7th birthday the rhythm is halfway back from the ascendant to cusp 12.
  const double mid7 = (birthday(1970) + birthday(1977)) / 2.0;
  EXPECT_NEAR(age_point(radix, mid7, typ::Rhythmus),
              astro::norm360(radix.haus[1] - astro::norm360(radix.haus[1] - radix.haus[12]) / 2),
              1e-9);
}

TEST_F(Progress, AgePointCharts) {
  horoskop c = directed("15.06.1976 ");
  ASSERT_EQ(calculate_directed(c, typ::Alterspunkt1, ctx), 1);
  EXPECT_NEAR(c.lon[Asc], radix.haus[2], 1e-9);
  EXPECT_EQ(c.haus[1], c.lon[Asc]);
  EXPECT_EQ(c.haus[13], c.haus[1]);
  EXPECT_EQ(c.haus[5], radix.haus[5]);
  EXPECT_EQ(c.Bezeichnung, "Alterspunkt1 ");
  const std::size_t n = ctx.selected.size();
  for (std::size_t k = 0; k < n; ++k)
    EXPECT_EQ(c.body_slot[k], ctx.selected[k] == Asc ? Asc : -1) << k;

  // Alterspunkt2: a radix with the age point as its ascendant.
  horoskop r2 = directed("15.06.1976 ");
  ASSERT_EQ(calculate_directed(r2, typ::Alterspunkt2, ctx), 1);
  EXPECT_EQ(r2.lon[Sonne], radix.lon[Sonne]);
  EXPECT_EQ(r2.lon[MC], radix.lon[MC]);
  EXPECT_EQ(r2.body_slot[0], 0);

  horoskop s = directed("15.06.1977 ");
  ASSERT_EQ(calculate_directed(s, typ::Rhythmus, ctx), 1);
  EXPECT_NEAR(s.lon[Asc], radix.haus[12], 1e-9);
  EXPECT_EQ(s.Bezeichnung, "7-Jahres-Rhythmus ");
}

TEST_F(Progress, InverseAgePointRoundTrip) {
  for (int type : {typ::Alterspunkt1, typ::Rhythmus}) {
    const int span = type == typ::Rhythmus ? 84 : 72;
    for (double age = 0.3; age < span; age += 2.9) {
      SCOPED_TRACE(::testing::Message() << type << " at " << age);
      const double jd = radix.julian_day + age * 365.25;
      const double point = age_point(radix, jd, type);
      const std::optional<double> t = inverse_age_point(radix, point, type);
      ASSERT_TRUE(t.has_value());
      // The forward point uses the real birthdays, the inverse 365.25 days a year.
      EXPECT_NEAR(astro::jd_from_century(*t), jd, 1.5);
    }
  }
  // Any chart but a radix counts one month per house.
  horoskop other = radix;
  other.calc_typ = typ::Sonnenbogen;
  EXPECT_NEAR(*inverse_age_point(other, radix.haus[3], typ::Alterspunkt1) - radix.t_1900,
              2.0 / 1200.0, 1e-12);
  EXPECT_NEAR(*inverse_age_point(radix, radix.haus[3], typ::Alterspunkt1) - radix.t_1900, 0.12,
              1e-12);
  EXPECT_NEAR(*inverse_age_point(radix, radix.haus[12], typ::Rhythmus) - radix.t_1900, 0.07, 1e-12);
}

// Cusps that are not numbers hold no longitude: no house 13 with a cusp after it is read.
TEST_F(Progress, InverseAgePointWithoutHouses) {
  horoskop broken = radix;
  broken.haus.fill(std::numeric_limits<double>::quiet_NaN());
  EXPECT_FALSE(inverse_age_point(broken, 100.0, typ::Alterspunkt1).has_value());
  EXPECT_FALSE(inverse_age_point(broken, 100.0, typ::Rhythmus).has_value());
}

TEST_F(Progress, Failures) {
  // Missing source: the message, the chart uncalculated.
  horoskop lost = directed("15.06.2000 ");
  lost.src_ID = 99;
  lost.calc_typ = typ::Sonnenbogen;
  EXPECT_EQ(calculate_directed(lost, typ::Sonnenbogen, ctx), 0);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], kSourceNotFound);
  EXPECT_EQ(lost.calc_typ, -1);

  // A source that is no valid source: silent failure.
  horoskop directed_source = radix;
  directed_source.calc_typ = typ::Sonnenbogen;
  directed_source.VR_ID = 8;
  list.charts.push_back(&directed_source);
  horoskop wrong = directed("15.06.2000 ");
  wrong.src_calctyp = typ::Sonnenbogen;
  wrong.src_ID = 8;
  EXPECT_EQ(calculate_directed(wrong, typ::Sekundaer, ctx), 0);
  EXPECT_EQ(messages.size(), 1u);
  EXPECT_EQ(wrong.calc_done, 0);

  // A date that does not parse, and Multiple II, calculate nothing.
  horoskop bad = directed("31.13.2000 ");
  EXPECT_EQ(calculate_directed(bad, typ::Sonnenbogen, ctx), 0);
  EXPECT_EQ(bad.calc_done, 0);
  horoskop m2 = directed("15.06.2000 ");
  EXPECT_EQ(calculate_directed(m2, typ::MultipleII, ctx), 0);

  // Stopping at missing ephemeris data fails Sekundär and Tertiär.
  ctx.ask = [](int, const std::string&) { return true; };
  for (int type : {typ::Sekundaer, typ::Tertiaer}) {
    horoskop c = directed("15.06.2000 ");
    EXPECT_EQ(calculate_directed(c, type, ctx), 0);
    EXPECT_EQ(c.calc_done, 0);
  }
}

// The recalculation by type reaches the directed charts.
TEST_F(Progress, RecalculationDispatches) {
  horoskop c = directed("15.06.2000 ");
  c.calc_typ = typ::Sonnenbogen;
  ctx.solar_arc = SolarArcMethod::EinGrad;
  ASSERT_EQ(recalculate(c, ctx), 1);
  EXPECT_NEAR(astro::diff_180(c.lon[Sonne], radix.lon[Sonne]), 30.0, 1e-8);
}

// Transit charts are the common calculation from their own date, time and place.
TEST_F(Progress, TransitChartsFromTheirOwnData) {
  horoskop t = directed("01.01.2024 ", 18.30);
  ASSERT_EQ(calculate(t, kFromInput, typ::Transit, ctx), 1);
  EXPECT_DOUBLE_EQ(t.julian_day, astro::julian_day(1, 1, 2024, 17.5, true));
  EXPECT_EQ(t.Bezeichnung, "Transit ");
  EXPECT_EQ(t.haus_ok, 1);

  BodySwitches s;
  s.slow_transit.fill(false);
  s.slow_transit[astro::body::Saturn] = true;
  ctx.set_switches(s);
  horoskop slow = directed("01.01.2024 ", 18.30);
  ASSERT_EQ(calculate(slow, kFromInput, typ::TransitLangsam, ctx), 1);
  EXPECT_EQ(slow.haus_ok, 0);
  for (std::size_t k = 0; k < ctx.selected.size(); ++k) {
    const int b = ctx.selected[k];
    EXPECT_EQ(slow.body_slot[k], b == astro::body::Saturn ? b : -1) << b;
  }
}

}  // namespace
}  // namespace chart
