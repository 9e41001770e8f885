/*
 * Exercises the chart calculation entry points (calculate, the solar and lunar returns, personar,
 * composite, combine, recalculate and find_source) against a FakeSource that plays both the
 * document's chart list and the database. The radix helper computes a birth chart from input data,
 * and derived_from turns a copy of it into a derived chart that names its source through src_ID
 * and src_calctyp. The calculation under test then has to find that source, either in the document
 * or through read_stored. Every database lookup is logged in db_reads and every message in the
 * fixture's messages, so tests can tell a silent failure from a reported one and see which ids
 * were read.
 */
#include "chart/calc.h"

#include <gtest/gtest.h>

#include <cmath>
#include <list>
#include <string>
#include <vector>

#include "astro/angles.h"
#include "astro/bodies.h"
#include "astro/calendar.h"

namespace chart {
namespace {

// The document's chart list and the database, as a derived chart sees them.
class FakeSource : public ChartSource {
 public:
  // add_to_document appends while group charts are still being collected, and document_charts
  // hands out raw pointers, so the container must not move elements on push_back.
  std::list<horoskop> doc;  // stable addresses
  std::vector<horoskop> db;
  // current_first and current_second return these pointers; a null second makes composite_chart
  // fail, as CompositeOfTheTwoCurrentCharts shows at its end.
  const horoskop* first = nullptr;
  const horoskop* second = nullptr;
  // Every id passed to read_stored, in call order, whether found or not; charts found in the
  // document never appear here.
  std::vector<std::uint32_t> db_reads;

  std::vector<const horoskop*> document_charts() const override {
    std::vector<const horoskop*> v;
    for (const horoskop& h : doc) v.push_back(&h);
    return v;
  }
  // A match needs both calc_typ and VR_ID, so a chart with the right id but another type is a
  // miss; the id is logged before the search.
  std::optional<horoskop> read_stored(int calc_typ, std::uint32_t id) override {
    db_reads.push_back(id);
    for (const horoskop& h : db)
      if (h.calc_typ == calc_typ && h.VR_ID == id) return h;
    return std::nullopt;
  }
  void add_to_document(const horoskop& h) override { doc.push_back(h); }
  const horoskop* current_first() const override { return first; }
  const horoskop* current_second() const override { return second; }
};

// Sun and Moon come from the theories; the file bodies are missing and answered "no".
struct Calc : ::testing::Test {
  astro::Ephemeris eph{"/nonexistent-ephemeris-directory"};
  FakeSource src;
  CalcContext ctx{eph};
  std::vector<std::string> messages;

  Calc() {
    // Answering false lets calculation continue past missing data; StoppingAfterMissingDataFails
    // shows that answering true makes calculate return 0.
    ctx.ask = [](int, const std::string&) { return false; };
    // Collects every message so tests can check both the count and the exact text.
    ctx.message = [this](const std::string& m) { messages.push_back(m); };
    ctx.source = &src;
  }

  // Builds input data and runs calculate in kFromInput mode as a Radix, expecting 1; the default
  // place is 13.24/52.31 in packed degrees.minutes.
  horoskop radix(const std::string& name, const std::string& datum, double zeit, double zone,
                 double laenge = 13.24, double breite = 52.31, std::uint32_t id = 0) {
    horoskop h;
    h.daten.Name = name;
    h.daten.Datum = datum;
    // A trailing 'j' marks a Julian calendar date, e.g. "10.07.1500j" gives 0; "15.05.1970 " gives
    // 1.
    h.daten.Gregorianisch = datum.find('j') == std::string::npos ? 1 : 0;
    h.daten.Zeit = zeit;
    h.daten.Zeit_Diff = zone;
    h.daten.geo.Laenge = laenge;
    h.daten.geo.Breite = breite;
    h.VR_ID = id;
    EXPECT_EQ(calculate(h, kFromInput, typ::Radix, ctx), 1) << datum;
    return h;
  }

  // A derived chart as its dialog leaves it: a copy of the source naming it.
  static horoskop derived_from(const horoskop& source, int type) {
    horoskop h = source;
    h.calc_typ = static_cast<std::int8_t>(type);
    // find_source matches on this pair, so the copy's own VR_ID, which is the source's id too,
    // does not name it as its own source.
    h.src_calctyp = source.calc_typ;
    h.src_ID = source.VR_ID;
    return h;
  }

  double sun_at(double jd) {
    astro::BodyPosition p;
    const double d = jd - astro::kJdDayCountOrigin;
    eph.position(0, d + astro::delta_t_days(d), p);
    return p.lon;
  }
};

TEST_F(Calc, RadixFromInputData) {
  // Packed 14.3 is 14:30 local, and zone -1.0 is added: 14.5 + (-1.0) gives gr_time 13.5 hours UT.
  const horoskop h = radix("Anna", "15.05.1970 ", 14.3, -1.0, 13.24, 52.31, 7);
  EXPECT_EQ(h.calc_done, 1);
  EXPECT_EQ(h.calc_typ, typ::Radix);
  EXPECT_EQ(h.Bezeichnung, "Radix ");
  EXPECT_NEAR(h.gr_time, 13.5, 1e-9);
  EXPECT_DOUBLE_EQ(h.RadixGeoLong, h.GeoLong);
  EXPECT_DOUBLE_EQ(h.RadixGeoLat, h.GeoLat);
  EXPECT_NEAR(h.lon[astro::body::Sonne], 54.1, 0.2);  // mid-May: about 24° Stier
  // The Ascendant is the first cusp, and haus[13] repeats haus[1] so cusp arithmetic can wrap
  // around.
  EXPECT_DOUBLE_EQ(h.lon[astro::body::Asc], h.haus[1]);
  EXPECT_DOUBLE_EQ(h.haus[13], h.haus[1]);
  EXPECT_FALSE(houses_fell_back(h));

  // Month 13 makes calculate return 0 and leaves calc_done at 0.
  horoskop bad;
  bad.daten.Datum = "31.13.1970 ";
  EXPECT_EQ(calculate(bad, kFromInput, typ::Radix, ctx), 0);
  EXPECT_EQ(bad.calc_done, 0);
  EXPECT_EQ(calculate(bad, 3, typ::Radix, ctx), 0);  // no such mode
}

TEST_F(Calc, StoppingAfterMissingDataFails) {
  ctx.ask = [](int, const std::string&) { return true; };
  horoskop h;
  h.daten.Datum = "15.05.1970 ";
  // The record has no name, time or place; with ask answering true the calculation stops and
  // calc_typ stays at its fresh -1.
  EXPECT_EQ(calculate(h, kFromInput, typ::Radix, ctx), 0);
  EXPECT_EQ(h.calc_done, 0);
  EXPECT_EQ(h.calc_typ, -1);
}

TEST_F(Calc, PolarPlaceFallsBackToEqualHouses) {
  // At 69.39° north in late June the chosen house system fails, and equal houses 30° apart replace
  // it.
  const horoskop h = radix("Nord", "21.06.1990 ", 12.0, -1.0, 18.57, 69.39);  // Tromsø
  EXPECT_TRUE(houses_fell_back(h));
  EXPECT_NEAR(astro::norm360(h.haus[2] - h.haus[1]), 30.0, 1e-9);
}

// The solar return of the year of birth is the birth itself, for births near the turn of the
// year in zones on both sides of Greenwich and near 0° Widder.
TEST_F(Calc, SolarOfTheBirthYearIsTheBirth) {
  // With zone 5.0, 23:30 local on 31.12.1985 is 04:30 UT on 1 January. The next return falls about
  // 5.8 hours later, already in 1987 local time, so the 1986 request yields the 1985 return again;
  // at 13:30 it stays in 1986.
  struct Case {
    const char* datum;
    double zeit, zone;
    int year;
    bool next_year_has_one;  // false: 6 hours later next year, which is past its end
  } cases[] = {
      {"15.05.1970 ", 14.30, -1.0, 1970, true},   {"01.01.1981 ", 0.30, -1.0, 1981, true},
      {"31.12.1985 ", 23.30, 5.0, 1985, false},   {"31.12.1985 ", 13.30, 5.0, 1985, true},
      {"20.03.2000 ", 8.35, 0.0, 2000, true},     {"21.03.1999 ", 2.00, -1.0, 1999, true},
      {"10.07.1500j", 12.0, -0.5324, 1500, true}, {"31.12.2020 ", 13.00, -10.0, 2020, true},
  };
  // Ids start at 101 and grow, so each radix pushed below is a distinct source.
  std::uint32_t id = 100;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.datum);
    // r refers to the list element itself, which stays valid while later cases push more charts.
    src.doc.push_back(radix("R", c.datum, c.zeit, c.zone, 13.24, 52.31, ++id));
    const horoskop& r = src.doc.back();
    horoskop s = derived_from(r, typ::Solar);
    s.jahr = static_cast<std::int16_t>(c.year);
    ASSERT_EQ(solar_return(s, ctx), 1);
    // The return must lie within one second of the birth moment.
    EXPECT_NEAR((s.julian_day - r.julian_day) * 86400.0, 0.0, 1.0);
    EXPECT_LE(astro::arc_distance(s.lon[0], r.lon[0]), 2e-6);
    EXPECT_EQ(s.jahr, c.year);
    EXPECT_EQ(s.Bezeichnung, "Solar " + std::to_string(c.year) + " ");
    EXPECT_EQ(s.tag, r.tag);
    EXPECT_EQ(s.monat, r.monat);

    // The next year's return, and the same again on recalculation.
    horoskop next = s;
    next.jahr = static_cast<std::int16_t>(c.year + 1);
    ASSERT_EQ(solar_return(next, ctx), 1);
    if (c.next_year_has_one) {
      // Consecutive returns lie one tropical year apart, 365.2422 days within 0.02.
      EXPECT_NEAR(next.julian_day - s.julian_day, 365.2422, 0.02);
      EXPECT_EQ(next.jahr, c.year + 1);
    } else {
      EXPECT_NEAR(next.julian_day, s.julian_day, 1e-5);  // the last one before its end
    }
    const double jd = next.julian_day;
    // Recalculation must land on the same return within half a second, not on a neighbouring
    // year's.
    ASSERT_EQ(recalculate(next, ctx), 1);
    EXPECT_NEAR((next.julian_day - jd) * 86400.0, 0.0, 0.5);
  }
  EXPECT_TRUE(messages.empty());
}

// With h_anzahl 3, create_chart emits three charts through the callback for 2001, 2002 and 2003.
// Each has its count and partner bit cleared, keeps the residence place, and still names the radix
// as its source.
TEST_F(Calc, SolarSeriesAndResidencePlace) {
  src.doc.push_back(radix("R", "28.02.1964 ", 6.1, -1.0, 13.24, 52.31, 5));
  horoskop s = derived_from(src.doc.back(), typ::Solar);
  s.jahr = 2001;
  s.h_anzahl = 3;
  s.partner_bit = 4;
  // Fields in order: Ort, Land, ort_code, Laenge, Breite; Laenge 16.22 is packed, so GeoLong
  // becomes 16 + 22/60.
  s.daten.geo = {"Wien", "A", -1, 16.22, 48.13};
  std::vector<horoskop> made;
  ASSERT_EQ(create_chart(s, typ::Solar, ctx, [&](const horoskop& c) { made.push_back(c); }), 1);
  ASSERT_EQ(made.size(), 3u);
  for (std::size_t i = 0; i < made.size(); ++i) {
    EXPECT_EQ(made[i].jahr, 2001 + static_cast<int>(i));
    EXPECT_EQ(made[i].h_anzahl, 0);
    EXPECT_EQ(made[i].partner_bit, 0u);
    EXPECT_EQ(made[i].daten.geo.Ort, "Wien");
    EXPECT_NEAR(made[i].GeoLong, 16.0 + 22.0 / 60.0, 1e-9);
    EXPECT_EQ(made[i].src_ID, 5u);
    if (i) {
      EXPECT_NEAR(made[i].julian_day - made[i - 1].julian_day, 365.2422, 0.02);
    }
  }
  // create_chart also leaves the first chart's title on s itself.
  EXPECT_EQ(made[0].Bezeichnung, s.Bezeichnung);
}

TEST_F(Calc, LunarReturnBeforeTheDateAndItsSeries) {
  src.doc.push_back(radix("R", "03.11.1975 ", 22.15, -1.0, 13.24, 52.31, 9));
  horoskop l = derived_from(src.doc.back(), typ::Lunar);
  l.daten.Datum = "05.03.1995 ";
  l.h_anzahl = 4;
  l.partner_bit = 2;
  // Arguments are month, day, year, UT hour and calendar: hour -1.0 is 23:00 UT on 4 March, which
  // is local midnight at the start of 5 March in zone -1.
  const double before = astro::julian_day(3, 5, 1995, -1.0, true);  // local midnight
  std::vector<horoskop> made;
  // The first lunar return lies before that midnight and less than 27.6 days earlier. Later ones
  // follow at about 27.32 days, which is one return of the Moon to the same longitude.
  ASSERT_EQ(create_chart(l, typ::Lunar, ctx, [&](const horoskop& c) { made.push_back(c); }), 1);
  ASSERT_EQ(made.size(), 4u);
  EXPECT_LT(made[0].julian_day, before);
  EXPECT_GT(made[0].julian_day, before - 27.6);
  for (std::size_t i = 0; i < made.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_LE(astro::arc_distance(made[i].lon[1], src.doc.back().lon[1]), 1e-5);
    EXPECT_EQ(made[i].Bezeichnung, "Lunar " + made[i].daten.Datum + " ");
    EXPECT_EQ(made[i].partner_bit, 0u);
    EXPECT_EQ(made[i].h_anzahl, 0);
    if (i) {
      EXPECT_NEAR(made[i].julian_day - made[i - 1].julian_day, 27.32, 0.4);
    }
    // Recalculation finds the return of the chart's own day again.
    horoskop again = made[i];
    ASSERT_EQ(recalculate(again, ctx), 1);
    EXPECT_NEAR((again.julian_day - made[i].julian_day) * 86400.0, 0.0, 1.0);
  }

  horoskop bad = derived_from(src.doc.back(), typ::Lunar);
  // An unreadable date makes lunar_return return 0 without a message.
  bad.daten.Datum = "xx";
  EXPECT_EQ(lunar_return(bad, ctx), 0);
  EXPECT_TRUE(messages.empty());
}

TEST_F(Calc, ReturnSearchesConvergeOverTheYearAndTheMonth) {
  src.doc.push_back(radix("R", "01.01.2000 ", 0.0, 0.0, 0.0, 51.3, 11));
  // r refers to the chart in the document, so overwriting its Sun and Moon changes what
  // find_source returns for every derived chart below.
  horoskop& r = src.doc.back();
  // Every target longitude in steps of 7.5°, the Sun's and the Moon's, from the same start.
  for (int k = 0; k < 48; ++k) {
    SCOPED_TRACE(k);
    r.lon[0] = r.lon[1] = k * 7.5;
    horoskop s = derived_from(r, typ::Solar);
    s.jahr = 2010;
    ASSERT_EQ(solar_return(s, ctx), 1);
    EXPECT_LE(astro::arc_distance(s.lon[0], k * 7.5), 2e-6);
    horoskop l = derived_from(r, typ::Lunar);
    l.daten.Datum = "17.08.2010 ";
    ASSERT_EQ(lunar_return(l, ctx), 1);
    EXPECT_LE(astro::arc_distance(l.lon[1], k * 7.5), 1e-5);
    // The lunar return is always searched before the given day, here before UT midnight of 17
    // August.
    EXPECT_LT(l.julian_day, astro::julian_day(8, 17, 2010, 0.0, true));
  }
}

TEST_F(Calc, SourceNotFound) {
  // The radix with id 3 is never put into the document or the database, and src_ID 99 names
  // nothing.
  horoskop s = derived_from(radix("R", "15.05.1970 ", 14.3, -1.0, 13.24, 52.31, 3), typ::Solar);
  s.src_ID = 99;
  const std::uint8_t done = s.calc_done;
  EXPECT_EQ(solar_return(s, ctx), 0);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0],
            "Das Ausgangshoroskop konnte nicht gefunden werden.\n\nOperation wird abgebrochen.");
  // A failed search sets calc_typ to -1 but leaves calc_done as it was, and reads id 99 from the
  // database exactly once.
  EXPECT_EQ(s.calc_typ, -1);
  EXPECT_EQ(s.calc_done, done);
  EXPECT_EQ(src.db_reads, std::vector<std::uint32_t>{99});

  // An event chart keeps its type.
  horoskop e = derived_from(radix("E", "15.05.1970 ", 14.3, -1.0), typ::Solar);
  // record_kind 6 marks an event chart, which fails with the same message but keeps calc_typ
  // Solar.
  e.record_kind = 6;
  e.src_ID = 98;
  EXPECT_EQ(solar_return(e, ctx), 0);
  EXPECT_EQ(messages.size(), 2u);
  EXPECT_EQ(e.calc_typ, typ::Solar);

  // Without any source at all the message is the same.
  ctx.source = nullptr;
  horoskop p = derived_from(radix("P", "15.05.1970 ", 14.3, -1.0), typ::Personar);
  p.personar = 1;
  EXPECT_EQ(personar_chart(p, ctx), 0);
  EXPECT_EQ(messages.size(), 3u);
}

TEST_F(Calc, SourceFromTheDatabaseAndNotItself) {
  src.db.push_back(radix("R", "15.05.1970 ", 14.3, -1.0, 13.24, 52.31, 21));
  // A chart with the same type and id in the document is itself, not its source.
  horoskop& self = src.doc.emplace_back(derived_from(src.db.back(), typ::Solar));
  self.VR_ID = 21;
  self.src_calctyp = typ::Solar;
  self.jahr = 1980;
  // With src_calctyp Solar the only matching chart is self, so nothing is found; switching to
  // Radix finds the database record.
  EXPECT_EQ(find_source(self, ctx), std::nullopt);
  self.src_calctyp = typ::Radix;
  const auto found = find_source(self, ctx);
  ASSERT_TRUE(found);
  EXPECT_EQ(found->daten.Name, "R");
  EXPECT_EQ(solar_return(self, ctx), 1);
}

TEST_F(Calc, PersonarMaskMakesOneChartPerBody) {
  src.doc.push_back(radix("R", "15.05.1970 ", 14.3, -1.0, 13.24, 52.31, 4));
  const horoskop& r = src.doc.back();
  horoskop p = derived_from(r, typ::Personar);
  // Bits 1, 4 and 24 each give one chart, emitted in ascending bit order.
  p.personar_mask = (1u << 1) | (1u << 4) | (1u << 24);
  p.partner_bit = 8;
  std::vector<horoskop> made;
  ASSERT_EQ(create_chart(p, typ::Personar, ctx, [&](const horoskop& c) { made.push_back(c); }), 1);
  ASSERT_EQ(made.size(), 3u);
  const int bodies[] = {1, 4, 24};
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const int k = bodies[i];
    EXPECT_EQ(made[i].personar, k);
    EXPECT_EQ(made[i].personar_mask, 0u);
    EXPECT_EQ(made[i].partner_bit, 0u);
    EXPECT_EQ(made[i].Bezeichnung,
              "Personar " + std::string(astro::body_names[static_cast<std::size_t>(k)]) + " ");
    // Each chart's Sun stands where the chosen body stood in the radix, at the first such moment
    // after birth.
    EXPECT_LE(astro::arc_distance(made[i].lon[0], r.lon[static_cast<std::size_t>(k)]), 2e-6);
    // The first moment after the birth.
    EXPECT_GT(made[i].julian_day, r.julian_day);
    EXPECT_LT(made[i].julian_day, r.julian_day + 366.0);
    EXPECT_EQ(made[i].daten.geo, r.daten.geo);
  }
  // p itself is left with the first selected body.
  EXPECT_EQ(p.personar, 1);

  horoskop none = derived_from(r, typ::Personar);
  // With neither personar nor mask set, create_chart returns 0, here even with a null callback.
  EXPECT_EQ(create_chart(none, typ::Personar, ctx, nullptr), 0);
}

TEST_F(Calc, PersonarStartsAsManyDaysAfterBirthAsTheBodyIsAhead) {
  src.doc.push_back(radix("R", "15.05.1970 ", 14.3, -1.0, 13.24, 52.31, 4));
  horoskop& r = src.doc.back();
  // With the Moon 10° behind the Sun, the Sun must travel 350° to reach it; at about 0.9856° a day
  // that takes about 355 days.
  r.lon[1] = astro::norm360(r.lon[0] - 10.0);  // the Moon 10° behind the Sun
  horoskop p = derived_from(r, typ::Personar);
  p.personar = 1;
  ASSERT_EQ(personar_chart(p, ctx), 1);
  EXPECT_NEAR(p.julian_day - r.julian_day, 355.0, 2.0);  // 350° of solar motion

  // Only a Radix is a Personar source, and only bodies 1..24; neither is reported.
  horoskop solar = derived_from(r, typ::Solar);
  solar.jahr = 1975;
  ASSERT_EQ(solar_return(solar, ctx), 1);
  solar.VR_ID = 40;
  src.doc.push_back(solar);
  horoskop q = derived_from(src.doc.back(), typ::Personar);
  q.personar = 2;
  EXPECT_EQ(personar_chart(q, ctx), 0);
  horoskop k0 = derived_from(r, typ::Personar);
  k0.personar = 0;
  EXPECT_EQ(personar_chart(k0, ctx), 0);
  EXPECT_TRUE(messages.empty());
}

// composite_longitude unrolls the values across the widest gap between them, so {350, 10} averages
// to 0 rather than 180. Ties between equal gaps resolve by order, as the {90, 270} case shows, and
// a NaN anywhere gives NaN.
TEST(CompositeLongitude, MeanOnTheSideOfTheTightestGroup) {
  struct Case {
    std::vector<double> values;
    double mean;
  } cases[] = {
      {{350.0, 10.0}, 0.0},
      {{10.0, 350.0}, 0.0},
      {{0.0, 120.0, 240.0}, 240.0},
      {{10.0, 20.0}, 15.0},
      {{355.0, 5.0, 15.0}, 5.0},
      {{100.0, 100.0}, 100.0},
      {{179.0, 181.0}, 180.0},
      {{90.0, 270.0}, 0.0},  // the first of two equal gaps: origin 270
      {{359.5, 0.5, 1.5, 358.5}, 0},
      {{42.0}, 42.0},
  };
  for (const Case& c : cases) {
    // Comparing through arc_distance accepts both 0 and 360 as the same mean.
    EXPECT_NEAR(astro::arc_distance(composite_longitude(c.values), c.mean), 0.0, 1e-9)
        << c.values.size() << " " << c.values[0];
  }
  EXPECT_TRUE(std::isnan(composite_longitude({10.0, std::nan(""), 20.0, 30.0})));
}

TEST_F(Calc, CompositeOfTheTwoCurrentCharts) {
  horoskop a = radix("Anna", "15.05.1970 ", 14.3, -1.0, 13.24, 52.31, 1);
  horoskop b = radix("Bernd", "02.10.1968 ", 3.1, -1.0, 9.59, 53.33, 2);
  // The Suns straddle 0°, so their composite is 0, and the MCs 355 and 15 give 5.
  a.lon[0] = 350.0;
  b.lon[0] = 10.0;
  a.lon[24] = 355.0;
  b.lon[24] = 15.0;
  // The two members get different house flags, so the result shows which one is taken.
  b.hausflg = 1;
  a.hausflg = 2;
  src.first = &a;
  src.second = &b;
  horoskop c;
  c.daten.geo = {"Hamburg", "D", -1, 9.59, 53.33};
  c.daten.Zeit = 12.0;
  c.daten.Datum = "01.01.2000 ";
  ASSERT_EQ(composite_chart(c, typ::Composite, ctx), 1);
  EXPECT_NEAR(astro::arc_distance(c.lon[0], 0.0), 0.0, 1e-9);
  EXPECT_EQ(c.daten.Name, "Anna & Bernd ");
  EXPECT_EQ(c.hausflg, 2);  // the first member's
  EXPECT_EQ(c.Bezeichnung, "Composite ");
  EXPECT_EQ(c.h_anzahl, 2);
  // t_1900 is the plain mean of the two members.
  EXPECT_DOUBLE_EQ(c.t_1900, (a.t_1900 + b.t_1900) / 2.0);
  EXPECT_TRUE(c.daten.Datum.empty());
  EXPECT_EQ(c.daten.Zeit, 0.0);
  EXPECT_EQ(c.lat[0], 0.0);
  EXPECT_EQ(c.daymot[18], 0.0);
  // The houses come from the composite midheaven's right ascension: its MC is that one.
  EXPECT_NEAR(astro::arc_distance(c.lon[24], 5.0), 0.0, 1e-9);
  // sid_time in hours times 15 equals the RAMC in degrees, because the houses are cast from the
  // composite MC's right ascension.
  EXPECT_NEAR(c.sid_time * 15.0, c.ramc * astro::kRadToDeg, 1e-9);
  EXPECT_NEAR(astro::norm360(c.haus[2] - c.haus[1]), 30.0, 1e-9);  // equal houses
  EXPECT_NEAR(c.obliquity * astro::kRadToDeg, 23.44, 0.01);

  // Without a second current chart the composite fails with calc_typ -1 and calc_done left at 0.
  src.second = nullptr;
  horoskop d;
  d.calc_done = 0;
  EXPECT_EQ(composite_chart(d, typ::Composite, ctx), 0);
  EXPECT_EQ(d.calc_typ, -1);
  EXPECT_EQ(d.calc_done, 0);
}

TEST_F(Calc, GroupCompositeOfThreeMembers) {
  src.doc.push_back(
      radix("Anna-Katharina Mustermann-Schulze", "15.05.1970 ", 14.3, -1.0, 13.24, 52.31, 11));
  src.db.push_back(radix("Bernd", "02.10.1968 ", 3.1, -1.0, 9.59, 53.33, 12));
  src.db.push_back(radix("Clara", "21.12.1972 ", 18.0, -1.0, 11.34, 48.08, 13));
  horoskop g;
  g.calc_typ = typ::GroupComposite;
  // Slots 0, 2, 3 and 49 are set. Id 11 is found in the document without a database read, while
  // 77, 12 and 13 are read in slot order.
  g.ref_id[0] = 11;
  g.ref_id[2] = 77;  // not found anywhere: skipped
  g.ref_id[3] = 12;
  g.ref_id[49] = 13;
  ASSERT_EQ(composite_chart(g, typ::GroupComposite, ctx), 1);
  EXPECT_EQ(g.Bezeichnung, "Composite (3) ");
  EXPECT_EQ(g.title_suffix, "(3)");
  EXPECT_EQ(g.h_anzahl, 3);
  // The first member's name is cut to 22 characters before the second name is joined; a further
  // member adds " +".
  EXPECT_EQ(g.daten.Name, "Anna-Katharina Musterm & Bernd +");
  EXPECT_EQ(src.db_reads, (std::vector<std::uint32_t>{77, 12, 13}));
  // Members read from the database are added to the document, so a later run finds them there.
  EXPECT_EQ(src.doc.size(), 3u);  // the database's members joined the document
  std::vector<double> suns;
  for (const horoskop& m : src.doc) suns.push_back(m.lon[0]);
  // The Sun equals composite_longitude of the members' Suns, taken in document order, which here
  // matches slot order.
  EXPECT_DOUBLE_EQ(g.lon[0], composite_longitude(suns));

  // Recalculation again finds the members, now all in the document.
  src.db_reads.clear();
  ASSERT_EQ(recalculate(g, ctx), 1);
  // On recalculation only the still missing id 77 goes to the database.
  EXPECT_EQ(src.db_reads, std::vector<std::uint32_t>{77});
  EXPECT_EQ(g.daten.Name, "Anna-Katharina Musterm & Bernd +");
  EXPECT_EQ(g.Bezeichnung, "Composite (3) ");

  // Only one member available: silent failure.
  horoskop one;
  // Only id 11 resolves, and a single member makes both composite_chart and combine_chart fail
  // without a message.
  one.ref_id[0] = 11;
  one.ref_id[1] = 78;
  EXPECT_EQ(composite_chart(one, typ::GroupComposite, ctx), 0);
  EXPECT_EQ(one.calc_typ, -1);
  EXPECT_EQ(one.calc_done, 0);
  horoskop combine_one = one;
  EXPECT_EQ(combine_chart(combine_one, typ::GroupCombine, ctx), 0);
  EXPECT_EQ(combine_one.calc_typ, -1);
  EXPECT_TRUE(messages.empty());
}

TEST_F(Calc, CombineOfTheMeanMomentAndPlace) {
  horoskop a = radix("A", "15.05.1970 ", 14.3, -1.0, 10.0, 50.0, 1);
  horoskop b = radix("B", "15.05.1972 ", 2.3, -1.0, 20.0, 52.0, 2);
  horoskop c3 = radix("C", "15.05.1974 ", 8.0, -1.0, 15.0, 51.0, 3);
  src.first = &a;
  src.second = &b;
  horoskop c;
  c.daten.geo = {"Irgendwo", "D", -1, 1.0, 1.0};
  // Combine takes the mean place: longitudes 10 and 20 give 15, latitudes 50 and 52 give 51. The
  // chart's own place name and country are cleared, and its moment is the mean Julian day.
  ASSERT_EQ(combine_chart(c, typ::Combine, ctx), 1);
  EXPECT_NEAR(c.daten.geo.Laenge, 15.0, 1e-9);
  EXPECT_NEAR(c.daten.geo.Breite, 51.0, 1e-9);
  EXPECT_TRUE(c.daten.geo.Ort.empty());
  EXPECT_TRUE(c.daten.geo.Land.empty());
  EXPECT_EQ(c.Bezeichnung, "Combine ");
  EXPECT_EQ(c.calc_typ, typ::Combine);
  EXPECT_NEAR(c.julian_day, (a.julian_day + b.julian_day) / 2.0, 1e-6);
  EXPECT_NEAR(c.GeoLong, 15.0, 1e-9);
  EXPECT_EQ(c.daten.Name, "A & B ");

  src.doc = {a, b, c3};
  horoskop g;
  // Clears every slot so only the three set ids are members.
  g.ref_id = {};
  g.ref_id[0] = 1;
  g.ref_id[1] = 2;
  g.ref_id[2] = 3;
  ASSERT_EQ(combine_chart(g, typ::GroupCombine, ctx), 1);
  EXPECT_EQ(g.Bezeichnung, "Combine (3) ");
  // Group combine names three members "A & B ++", unlike the group composite's single "+".
  EXPECT_EQ(g.daten.Name, "A & B ++");
  EXPECT_EQ(g.calc_typ, typ::GroupCombine);
  EXPECT_NEAR(g.julian_day, (a.julian_day + b.julian_day + c3.julian_day) / 3.0, 1e-6);
}

TEST_F(Calc, RecalculationByType) {
  src.doc.push_back(radix("R", "15.05.1970 ", 14.3, -1.0, 13.24, 52.31, 4));
  horoskop r = src.doc.back();
  r.lon[0] = 0.0;
  // Even with the Sun overwritten, recalculating a radix reproduces the stored chart exactly, so
  // it recomputes from input data.
  ASSERT_EQ(recalculate(r, ctx), 1);
  EXPECT_EQ(r, src.doc.back());

  // No recalculation: the chart stays as it is.
  for (int t : {6, 7, 8, 17, 21, -1}) {
    SCOPED_TRACE(t);
    horoskop h = src.doc.back();
    h.calc_typ = static_cast<std::int8_t>(t);
    h.lon[0] = 1.0;
    const horoskop before = h;
    EXPECT_EQ(recalculate(h, ctx), 0);
    EXPECT_EQ(h, before);
  }

  // The directed types go to their own calculation, which finds its source like the rest.
  horoskop s = derived_from(src.doc.back(), typ::Sonnenbogen);
  s.daten.Datum = "15.05.2000 ";
  ASSERT_EQ(recalculate(s, ctx), 1);
  EXPECT_EQ(s.calc_typ, typ::Sonnenbogen);
  // With its source gone the directed chart fails like the returns do, with one message and
  // calc_typ -1.
  s.src_ID = 1234;
  EXPECT_EQ(recalculate(s, ctx), 0);
  EXPECT_EQ(messages.size(), 1u);
  EXPECT_EQ(s.calc_typ, -1);

  // A transit is a chart from its own data.
  horoskop t = src.doc.back();
  // A transit is calculated from its own date, giving its title and jahr 2020 without any source.
  t.calc_typ = typ::Transit;
  t.daten.Datum = "01.01.2020 ";
  ASSERT_EQ(recalculate(t, ctx), 1);
  EXPECT_EQ(t.Bezeichnung, "Transit ");
  EXPECT_EQ(t.jahr, 2020);
}

}  // namespace
}  // namespace chart
