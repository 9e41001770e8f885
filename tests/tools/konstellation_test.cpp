// The constellation search with the bodies of the theories (no ephemeris files): targets,
// the same chart, the direction lock, the range limit, the directed charts against their own
// calculation, the result texts and the name rule.
#include "tools/konstellation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "analysis/orbs.h"
#include "astro/angles.h"
#include "astro/bodies.h"
#include "chart/calc.h"
#include "chart/progress.h"

namespace tools {
namespace {

using chart::horoskop;
namespace code = such_ergebnis_code;
namespace body = astro::body;

struct Search : ::testing::Test {
  astro::Ephemeris eph{"/nonexistent-ephemeris-directory"};
  chart::CalcContext ctx{eph};
  horoskop birth;
  std::unique_ptr<chart::GivenCharts> given;

  Search() {
    ctx.ask = [](int, const std::string&) { return false; };
    birth = radix("15.05.1970 ", 14.30, -1.0);
    birth.VR_ID = 1;
    given = std::make_unique<chart::GivenCharts>(birth);
    ctx.source = given.get();
  }

  horoskop radix(const std::string& datum, double zeit, double zone) {
    horoskop h;
    h.daten.Name = "Probe";
    h.daten.Datum = datum;
    h.daten.Zeit = zeit;
    h.daten.Zeit_Diff = zone;
    h.daten.geo.Laenge = 13.24;
    h.daten.geo.Breite = 52.31;
    EXPECT_EQ(chart::calculate(h, chart::kFromInput, chart::typ::Radix, ctx), 1) << datum;
    return h;
  }

  horoskop transit(const std::string& datum, double zeit) {
    horoskop h = birth;
    h.daten.Datum = datum;
    h.daten.Zeit = zeit;
    h.src_calctyp = birth.calc_typ;
    h.src_ID = birth.VR_ID;
    EXPECT_EQ(chart::calculate(h, chart::kFromInput, chart::typ::Transit, ctx), 1) << datum;
    return h;
  }

  horoskop directed(int type, const std::string& datum) {
    horoskop h = birth;
    h.calc_typ = static_cast<std::int8_t>(type);
    h.src_calctyp = birth.calc_typ;
    h.src_ID = birth.VR_ID;
    h.daten.Datum = datum;
    EXPECT_EQ(chart::create_chart(h, type, ctx, nullptr), 1) << type;
    return h;
  }

  // The list position of a body in selected_bodies.
  int pos(int b) const {
    for (std::size_t i = 0; i < ctx.selected.size(); ++i)
      if (ctx.selected[i] == b) return static_cast<int>(i);
    return -1;
  }

  SearchParameters to_body(int moving, int target, std::uint16_t aspects, int direction = 0) {
    SearchParameters p;
    p.moving_body = static_cast<std::uint16_t>(pos(moving));
    p.aspect_sets[1] = aspects;
    p.choose_target_body(pos(target), 1);
    p.direction = static_cast<std::uint16_t>(direction);
    return p;
  }
};

double arc_to_aspect(double a, double b, int aspect) {
  return std::fabs(astro::arc_distance(a, b) -
                   analysis::aspects[static_cast<std::size_t>(aspect)].angle);
}

TEST(SearchParametersTest, StoredOrderAndDialogRules) {
  const std::array<std::uint16_t, 10> stored{1, 0x11, 0x22, 0x3FFF, 4, 0, 0, 2, 0x80 | 6, 0x80 | 9};
  SearchParameters p = SearchParameters::from_stored(stored);
  EXPECT_EQ(p.direction, 1);
  EXPECT_EQ(p.moving_body, 4);
  EXPECT_TRUE(p.is_body_target());
  EXPECT_TRUE(p.has_partner());
  EXPECT_EQ(p.target_position(), 6);
  EXPECT_EQ(p.partner_position(), 9);
  EXPECT_EQ(p.search_mask(), 0x3FFF);
  EXPECT_EQ(p.to_stored(), stored);

  // A sign clears the body target and the partner and searches the conjunction alone.
  p.choose_sign(3);
  EXPECT_TRUE(p.is_sign_target());
  EXPECT_FALSE(p.is_body_target());
  EXPECT_FALSE(p.has_partner());
  EXPECT_EQ(p.aspect_set_choice, -1);
  EXPECT_EQ(p.search_mask(), 1);
  EXPECT_EQ(p.to_stored()[7], 0xFFFF);
  p.choose_house(11);
  EXPECT_TRUE(p.is_house_target());
  EXPECT_EQ(p.sign, 0);
  EXPECT_EQ(p.house_index(), 11);
  // An empty aspect set is the conjunction.
  p.choose_target_body(2, 0);
  p.aspect_sets[0] = 0;
  EXPECT_EQ(p.search_mask(), 1);
  EXPECT_EQ(p.house, 0);
}

TEST_F(Search, SunIntoAriesUsesTheConjunctionOnly) {
  horoskop t = transit("01.01.2024 ", 12.0);
  mark_search_copy(t);
  EXPECT_EQ(t.Bezeichnung, "Transit Suchen ");
  SearchParameters p;
  p.moving_body = static_cast<std::uint16_t>(pos(body::Sonne));
  p.aspect_sets = {0x3FFF, 0x3FFF, 0x3FFF};  // stored sets do not matter for a sign
  p.choose_sign(0);
  p.direction = 1;
  SearchOutcome out;
  ASSERT_EQ(konstellation_suchen(birth, t, p, ctx, {}, &out), code::Gefunden) << out.message;
  EXPECT_EQ(out.aspect, 0);
  EXPECT_LT(std::fabs(astro::diff_180(t.lon[body::Sonne], 0.0)), 1e-5);
  EXPECT_EQ(out.target_lon, 0.0);
  EXPECT_EQ(t.daten.Datum, "20.03.2024 ");  // 4:06 local time
  EXPECT_EQ(t.calc_typ, chart::typ::Transit);
  EXPECT_EQ(t.Bezeichnung, "Transit Suchen ");
  const SearchResultText r = search_result_text(out.result, t);
  EXPECT_EQ(r.state, "ist gefunden und geschieht");
  EXPECT_EQ(r.date, "20.03.2024");
  EXPECT_EQ(r.time.substr(0, 2), "03");
  EXPECT_EQ(r.zone, "-1:00");
}

TEST_F(Search, AspectsOfTransitBodiesToTheBirthChart) {
  struct Case {
    int moving, target;
    std::uint16_t mask;
    int direction;
  };
  const Case cases[] = {
      {body::Sonne, body::Mond, 0x1F, 0},   {body::Mond, body::Sonne, 0x3FFF, 1},
      {body::Merkur, body::Venus, 0x01, 1}, {body::Venus, body::Mars, 0x06, 2},
      {body::Mars, body::Sonne, 0x01, 1},   {body::Mknoten, body::Sonne, 0x01, 0},
      {body::Mknoten, body::Mond, 0x02, 1}, {body::Lilith, body::Asc, 0x08, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(astro::body_names[static_cast<std::size_t>(c.moving)]);
    horoskop t = transit("01.01.2024 ", 12.0);
    const double t0 = t.t_1900;
    SearchOutcome out;
    ASSERT_EQ(konstellation_suchen(birth, t, to_body(c.moving, c.target, c.mask, c.direction), ctx,
                                   {}, &out),
              code::Gefunden)
        << out.message;
    ASSERT_GE(out.aspect, 0);
    EXPECT_TRUE(c.mask & (1u << out.aspect));
    EXPECT_LT(arc_to_aspect(t.lon[static_cast<std::size_t>(c.moving)],
                            birth.lon[static_cast<std::size_t>(c.target)], out.aspect),
              1e-5);
    if (c.direction == 1) {
      EXPECT_GE(t.t_1900, t0 - 0.00003);
    }
    if (c.direction == 2) {
      EXPECT_LE(t.t_1900, t0 + 0.00003);
    }
  }
}

TEST_F(Search, ForwardSearchNeverReturnsBeforeItsStart) {
  // Mars to the birth Sun from many starts, some just after a conjunction.
  for (int month = 1; month <= 12; ++month) {
    char datum[16];
    std::snprintf(datum, sizeof datum, "01.%02d.2023 ", month);
    horoskop t = transit(datum, 12.0);
    const double t0 = t.t_1900;
    SearchOutcome out;
    ASSERT_EQ(
        konstellation_suchen(birth, t, to_body(body::Mars, body::Sonne, 0x01, 1), ctx, {}, &out),
        code::Gefunden)
        << datum << out.message;
    EXPECT_GE(t.t_1900, t0 - 0.00003) << datum;
    EXPECT_LT(arc_to_aspect(t.lon[body::Mars], birth.lon[body::Sonne], 0), 1e-5);
  }
}

TEST_F(Search, ForwardSearchFindsTheNextCrossing) {
  // The first step of a fast body can carry it past a point far ahead (the Sun in January, the
  // Moon near perigee): the crossing is still the one found, not the one a cycle later.
  for (const int b : {body::Sonne, body::Mond}) {
    for (int day = 1; day <= 28; day += 3) {
      char datum[16];
      std::snprintf(datum, sizeof datum, "%02d.01.2024 ", day);
      horoskop t = transit(datum, 0.0);
      const double start = t.julian_day;
      for (const double ahead : {35.0, 50.0, 100.0}) {
        horoskop target = birth;
        target.lon[body::Sonne] = astro::norm360(t.lon[static_cast<std::size_t>(b)] + ahead);
        horoskop m = t;
        SearchOutcome out;
        ASSERT_EQ(konstellation_suchen(target, m, to_body(b, body::Sonne, 0x01, 1), ctx, {}, &out),
                  code::Gefunden)
            << datum << out.message;
        const double speed = b == body::Sonne ? 0.95 : 11.5;  // slowest daily motion in January
        EXPECT_LT(m.julian_day - start, ahead / speed) << datum << " " << ahead;
        EXPECT_GT(m.julian_day - start, 0.0);
      }
    }
  }
}

TEST_F(Search, SameChart) {
  horoskop r = radix("01.01.2024 ", 12.0, -1.0);
  // A body with itself: impossible at once.
  SearchOutcome out;
  EXPECT_EQ(konstellation_suchen(r, r, to_body(body::Mond, body::Mond, 0x01), ctx, {}, &out),
            code::NichtGefunden);
  EXPECT_EQ(out.iterations, 0);
  EXPECT_EQ(search_result_text(out.result, r).state, "konnte nicht gefunden werden.");
  EXPECT_FALSE(search_result_text(out.result, r).found);
  // New moon: the Moon to the Sun of the same chart, and the Sun to the Moon.
  for (const auto& [moving, target] :
       {std::pair{body::Mond, body::Sonne}, std::pair{body::Sonne, body::Mond}}) {
    horoskop c = radix("01.01.2024 ", 12.0, -1.0);
    ASSERT_EQ(konstellation_suchen(c, c, to_body(moving, target, 0x01, 1), ctx, {}, &out),
              code::Gefunden)
        << out.message;
    EXPECT_LT(arc_to_aspect(c.lon[body::Mond], c.lon[body::Sonne], 0), 1e-5);
    EXPECT_EQ(c.daten.Datum, "11.01.2024 ");
  }
  // The Moon to the half-sum of Sun and Mars of the same chart.
  horoskop h = radix("01.01.2024 ", 12.0, -1.0);
  SearchParameters p = to_body(body::Mond, body::Sonne, 0x01);
  p.choose_partner(pos(body::Mars));
  ASSERT_EQ(konstellation_suchen(h, h, p, ctx, {}, &out), code::Gefunden) << out.message;
  EXPECT_LT(std::fabs(astro::diff_180(h.lon[body::Mond],
                                      astro::midpoint(h.lon[body::Sonne], h.lon[body::Mars]))),
            1e-5);
  // The Moon to the house cusp 10 of the same chart, which turns with the day.
  horoskop a = radix("01.01.2024 ", 12.0, -1.0);
  const double start = a.julian_day;
  SearchParameters ph;
  ph.moving_body = static_cast<std::uint16_t>(pos(body::Mond));
  ph.choose_house(9);
  ph.direction = 1;
  ASSERT_EQ(konstellation_suchen(a, a, ph, ctx, {}, &out), code::Gefunden) << out.message;
  EXPECT_LT(std::fabs(astro::diff_180(a.lon[body::Mond], a.haus[10])), 1e-5);
  EXPECT_GT(a.julian_day, start - 1.1);
  EXPECT_LT(a.julian_day, start + 1.1);  // within a lunar day
  // The ascendant against its own first cusp is the same point.
  SearchParameters same_point;
  same_point.moving_body = static_cast<std::uint16_t>(pos(body::Asc));
  same_point.choose_house(0);
  EXPECT_EQ(konstellation_suchen(a, a, same_point, ctx, {}, &out), code::NichtGefunden);
  EXPECT_EQ(out.iterations, 0);
}

TEST_F(Search, RangeLimitAndIterationBound) {
  // The next ingress lies in March 3000: outside the computable time.
  horoskop t = transit("20.12.2999 ", 12.0);
  SearchParameters p;
  p.moving_body = static_cast<std::uint16_t>(pos(body::Sonne));
  p.choose_sign(0);
  p.direction = 1;
  SearchOutcome out;
  EXPECT_EQ(konstellation_suchen(birth, t, p, ctx, {}, &out), code::AusserhalbZeit);
  const SearchResultText r = search_result_text(out.result, t);
  EXPECT_EQ(r.state, "liegt außerhalb des berechenbaren Zeitraums (5000 v.Chr - 3000 n.Chr).");
  EXPECT_FALSE(r.found);

  // A point the body can never reach (the MC against cusp 4 of its own chart) ends after
  // the bound with a message instead of spinning.
  horoskop c = radix("01.01.2024 ", 12.0, -1.0);
  SearchParameters q;
  q.moving_body = static_cast<std::uint16_t>(pos(body::MC));
  q.choose_house(3);
  SearchOptions o;
  o.max_iterations = 200;
  EXPECT_EQ(konstellation_suchen(c, c, q, ctx, o, &out), code::NichtGefunden);
  EXPECT_EQ(out.iterations, 201);
  EXPECT_NE(out.message.find("200 Schritten"), std::string::npos);

  // Cancelled from the progress window.
  horoskop d = transit("01.01.2024 ", 12.0);
  SearchOptions cancel;
  int calls = 0;
  cancel.progress = [&](int iteration) {
    ++calls;
    return iteration < 3;
  };
  EXPECT_EQ(konstellation_suchen(birth, d, to_body(body::Mars, body::Sonne, 1), ctx, cancel, &out),
            code::NichtGefunden);
  EXPECT_TRUE(out.cancelled);
  EXPECT_EQ(calls, 3);
}

TEST_F(Search, InvalidParametersAreRefused) {
  horoskop t = transit("01.01.2024 ", 12.0);
  SearchParameters p = to_body(body::Mars, body::Sonne, 1);
  p.direction = 7;
  EXPECT_EQ(konstellation_suchen(birth, t, p, ctx), code::NichtGefunden);
  p = to_body(body::Mars, body::Sonne, 1);
  p.moving_body = 40;
  EXPECT_EQ(konstellation_suchen(birth, t, p, ctx), code::NichtGefunden);
  p = to_body(body::Mars, body::Sonne, 1);
  p.target_body = 0;  // no target at all
  EXPECT_EQ(konstellation_suchen(birth, t, p, ctx), code::NichtGefunden);
  p.choose_sign(12);
  EXPECT_EQ(konstellation_suchen(birth, t, p, ctx), code::NichtGefunden);
  horoskop solar = birth;
  solar.calc_typ = chart::typ::Solar;
  EXPECT_EQ(konstellation_suchen(birth, solar, to_body(body::Sonne, body::Mond, 1), ctx),
            code::NichtGefunden);
}

TEST_F(Search, MercuryNearItsStation) {
  // Mercury turns retrograde on 13.12.2023 near 8°29' Capricorn. A point just short of the
  // turning point is crossed three times; one just beyond it is never reached.
  horoskop probe = transit("13.12.2023 ", 12.0);
  const double station = probe.lon[body::Merkur];
  for (const double offset : {-0.05, 0.02}) {
    horoskop t = transit("01.12.2023 ", 0.0);
    horoskop target = birth;
    target.lon[body::Sonne] = astro::norm360(station + offset);
    SearchOutcome out;
    SearchOptions o;
    const int result =
        konstellation_suchen(target, t, to_body(body::Merkur, body::Sonne, 1, 1), ctx, o, &out);
    SCOPED_TRACE(offset);
    ASSERT_TRUE(result == code::Gefunden || result == code::AmStillstand) << out.message;
    const double miss = std::fabs(astro::diff_180(t.lon[body::Merkur], target.lon[body::Sonne]));
    EXPECT_LT(miss, result == code::Gefunden ? 1e-5 : 1.0);
  }
}

TEST_F(Search, DirectedChartsAgreeWithTheirCalculation) {
  struct Case {
    int type, moving, target;
    std::uint16_t mask;
  };
  const Case cases[] = {
      {chart::typ::Sekundaer, body::Mond, body::Sonne, 0x1F},
      {chart::typ::Sekundaer, body::Sonne, body::Mars, 0x3FFF},
      {chart::typ::Sekundaer, body::Asc, body::Mond, 0x1F},
      {chart::typ::Sonnenbogen, body::Mars, body::Venus, 0x1F},
      {chart::typ::Tertiaer, body::Mond, body::Mond, 0x01},
      {chart::typ::PADirekt, body::MC, body::Sonne, 0x01},
      {chart::typ::PAKonvers, body::Asc, body::Mond, 0x01},
      {chart::typ::MultipleI, body::Mond, body::Sonne, 0x1F},
      {chart::typ::Alterspunkt1, body::Asc, body::Sonne, 0x01},
      {chart::typ::Rhythmus, body::Asc, body::Mond, 0x01},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(chart::chart_type_names[static_cast<std::size_t>(c.type)]) + " " +
                 std::string(astro::body_names[static_cast<std::size_t>(c.moving)]));
    horoskop m = directed(c.type, "01.01.2000 ");
    SearchOutcome out;
    const int result =
        konstellation_suchen(birth, m, to_body(c.moving, c.target, c.mask), ctx, {}, &out);
    ASSERT_EQ(result, code::Gefunden) << out.message;
    // A fresh chart of the found date of interest puts the body on the target.
    horoskop fresh = birth;
    fresh.calc_typ = static_cast<std::int8_t>(c.type);
    fresh.src_calctyp = birth.calc_typ;
    fresh.src_ID = birth.VR_ID;
    fresh.daten.Datum = m.daten.Datum;
    fresh.daten.Zeit = m.daten.Zeit;
    ASSERT_EQ(chart::create_chart(fresh, c.type, ctx, nullptr), 1);
    EXPECT_LT(arc_to_aspect(fresh.lon[static_cast<std::size_t>(c.moving)],
                            birth.lon[static_cast<std::size_t>(c.target)], out.aspect),
              0.001);
    EXPECT_NEAR(fresh.julian_day, out.jd_ut, 1e-6);

    // Forward only: never more than about a day of real time before the start.
    horoskop f = directed(c.type, "01.01.2000 ");
    const double start = f.julian_day;
    ASSERT_EQ(konstellation_suchen(birth, f, to_body(c.moving, c.target, c.mask, 1), ctx, {}, &out),
              code::Gefunden)
        << out.message;
    EXPECT_GT(out.jd_ut, start - 1.2);
  }
}

TEST(SearchResultName, SuffixRule) {
  auto none = [](const std::string&) { return false; };
  EXPECT_EQ(search_result_name("Anna", none), "Anna S01");
  EXPECT_EQ(search_result_name("Anna S09  ", none), "Anna S10");
  EXPECT_EQ(search_result_name("Anna S99", none), "Anna S01");
  EXPECT_EQ(search_result_name("MOSES", none), "MOSES S01");
  EXPECT_EQ(search_result_name("", none), " S01");
  const std::vector<std::string> names{"Anna S01", "Anna S02"};
  auto taken = [&](const std::string& n) {
    return std::find(names.begin(), names.end(), n) != names.end();
  };
  EXPECT_EQ(search_result_name("Anna", taken), "Anna S03");
  // Every counter taken: the search for a free name ends.
  EXPECT_EQ(search_result_name("Anna", [](const std::string&) { return true; }).size(), 8u);
}

}  // namespace
}  // namespace tools
