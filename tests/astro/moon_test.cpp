#include "astro/moon.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <tuple>

#include "astro/angles.h"
#include "astro/elements.h"
#include "astro/ephemeris.h"
#include "astro/trpluto.h"

namespace astro {
namespace {

double t_of_jd(double jd_tt) {
  return jd_tt - kJdDayCountOrigin;
}
double t_of_year(double year) {
  return t_of_jd(2451545.0 + (year - 2000.0) * 365.25);
}

TEST(LunarSeries, TellingRowsAreKeptAndNoArgumentRepeats) {
  const std::span<const LunarTerm> rows = lunar_terms();
  ASSERT_EQ(rows.size(), 93u);
  const LunarTerm given[] = {
      {0, 0, 0, 4, 13.902, 14.06, 0.2607},      {0, 0, 0, 2, 2369.912, 2373.36, 28.2333},
      {1, 0, 0, 4, 1.979, 6.98, 0.0433},        {1, 0, 0, 2, 191.953, 192.72, 3.0861},
      {1, 0, 0, 0, 22639.5, 22609.1, 186.5398}, {1, 0, 0, -2, -4586.465, -4578.13, 34.3117},
      {2, -1, 0, -1, -0.352, -0.37, -0.0028},
  };
  for (int k = 0; k < 7; ++k) {
    const LunarTerm& want = given[k];
    const LunarTerm& got = rows[k < 6 ? k : 92];
    SCOPED_TRACE(k);
    EXPECT_EQ(std::tie(got.l, got.lp, got.F, got.D), std::tie(want.l, want.lp, want.F, want.D));
    EXPECT_EQ(got.lon, want.lon);
    EXPECT_EQ(got.lat, want.lat);
    EXPECT_EQ(got.par, want.par);
  }
  // A repeated argument (or its negative) would be a second, hidden coefficient of a row.
  std::set<std::tuple<int, int, int, int>> seen;
  for (const LunarTerm& r : rows) {
    EXPECT_TRUE(seen.insert({r.l, r.lp, r.F, r.D}).second) << r.l << r.lp << r.F << r.D;
    EXPECT_FALSE(seen.count({-r.l, -r.lp, -r.F, -r.D}) && (r.l || r.lp || r.F || r.D));
  }
}

TEST(LunarPoints, NominalMotionsAndDistancesWhateverTheDate) {
  for (double year : {-4000.0, -1000.0, 0.0, 1583.5, 1900.0, 2000.0, 2024.3, 2999.0}) {
    const ElementSet el = evaluate_elements(t_of_year(year));
    const BodyPosition node = mean_node(el);
    const BodyPosition lil = lilith(el);
    SCOPED_TRACE(year);
    EXPECT_EQ(node.speed, -0.053);
    EXPECT_EQ(lil.speed, 0.111404);
    EXPECT_EQ(node.dist, 0.0025955307);
    EXPECT_DOUBLE_EQ(lil.dist, 2.0 * 0.0025955307 * 0.054900489);
    EXPECT_EQ(node.lon, el.body[kMoon].node);
    EXPECT_EQ(node.lat, 0.0);
    EXPECT_EQ(lil.lat, 0.0);
  }
}

TEST(LunarPoints, LilithFromApogeeReducedToTheEcliptic) {
  // x = omega' - node + 180. At x = 0, 90, 180, 270 the reduction vanishes; elsewhere it
  // stays below i^2/4 (about 0.12 degrees) and keeps the quadrant.
  const double node = 40.0;
  for (double x : {0.0, 30.0, 89.99, 90.0, 90.01, 135.0, 180.0, 225.0, 270.0, 300.0, 359.9}) {
    ElementSet el = evaluate_elements(0.0);
    MeanElements& moon = el.body[kMoon];
    moon.node = node;
    moon.omega = norm360(x + node - 180.0);
    const double lon = lilith(el).lon;
    const double err = std::fabs(diff_180(lon, moon.omega + 180.0));
    SCOPED_TRACE(x);
    if (std::fmod(x, 90.0) == 0.0) {
      EXPECT_LT(err, 1e-9);
    } else {
      EXPECT_LT(err, 0.121);
      EXPECT_GT(err, 0.0);
    }
  }
  ElementSet flat = evaluate_elements(0.0);
  flat.body[kMoon].incl = 0.0;
  EXPECT_NEAR(diff_180(lilith(flat).lon, flat.body[kMoon].omega + 180.0), 0.0, 1e-9);
}

TEST(LunarPoints, TrueNodeStaysNearTheMeanNode) {
  for (double year = 1500.0; year < 2600.0; year += 3.17) {
    const ElementSet el = evaluate_elements(t_of_year(year));
    const BodyPosition tn = true_node(el);
    ASSERT_LT(std::fabs(diff_180(tn.lon, mean_node(el).lon)), 2.0) << year;
    ASSERT_LT(std::fabs(tn.speed), 1.0) << year;
  }
}

TEST(LunarPoints, TrueNodeAcrossTheAtanCutAt180) {
  // The mean node passes 180 degrees at T = 0.04094 + k * 0.186128 centuries. Around such
  // a passage, find where the true node crosses 180 and look at it from both sides: the
  // two half-step nodes then lie on either side of the atan2 cut.
  const double T = 0.040940 + 5 * 0.186128;
  const double t_mid = T * kDaysPerCentury - 18262.0;
  auto side = [](double t) { return diff_180(true_node(evaluate_elements(t)).lon, 180.0) > 0; };
  int crossings = 0;
  for (double t = t_mid - 200.0; t < t_mid + 200.0; t += 0.5) {
    if (side(t) == side(t + 0.5)) continue;
    double a = t, b = t + 0.5;
    const bool sa = side(a);
    for (int k = 0; k < 40; ++k) {
      const double m = 0.5 * (a + b);
      (side(m) == sa ? a : b) = m;
      const ElementSet el = evaluate_elements(m);
      ASSERT_LT(std::fabs(diff_180(true_node(el).lon, 180.0)), 2.0) << m;
    }
    ++crossings;
  }
  EXPECT_GT(crossings, 0);
}

TEST(LunarPoints, TrueNodeMotionMatchesItsLongitudes) {
  // The daily motion is N1 - N2 over the half step: it must agree with the change of the
  // longitude itself.
  for (double year : {1820.3, 1955.7, 2031.2, 2150.9}) {
    const double t = t_of_year(year);
    const double h = 0.02;
    const double a = true_node(evaluate_elements(t - h)).lon;
    const double b = true_node(evaluate_elements(t + h)).lon;
    const double speed = true_node(evaluate_elements(t)).speed;
    EXPECT_NEAR(diff_180(b, a) / (2 * h), speed, 0.02 + 0.02 * std::fabs(speed)) << year;
  }
}

TEST(LunarPoints, TrueNodeReusesAGivenMoonPlace) {
  const ElementSet el = evaluate_elements(t_of_year(2010.0));
  const MoonPlace p = lunar_theory(el);
  const BodyPosition a = true_node(el);
  const BodyPosition b = true_node(el, &p);
  EXPECT_EQ(a.lon, b.lon);
  EXPECT_EQ(a.speed, b.speed);
  const BodyPosition c = true_node(el, p, moon_neighbours(el.t));
  EXPECT_EQ(a.lon, c.lon);
  EXPECT_EQ(a.speed, c.speed);
}

TEST(LunarTheory, OnePassTripleAgreesWithSeparatePlaces) {
  for (double year : {-2500.0, 1066.3, 1900.0, 1984.13, 2020.19, 2999.9}) {
    const double t = t_of_year(year);
    const LunarTriple triple = lunar_theory_triple(evaluate_elements(t));
    const MoonPlace want[3] = {lunar_theory(evaluate_elements(t)),
                               lunar_theory(evaluate_lunar_elements(t - kMoonHalfStep)),
                               lunar_theory(evaluate_lunar_elements(t + kMoonHalfStep))};
    const MoonPlace got[3] = {triple.at, triple.before, triple.after};
    for (int k = 0; k < 3; ++k) {
      EXPECT_NEAR(diff_180(got[k].lon, want[k].lon), 0.0, 1e-9) << year << " " << k;
      EXPECT_NEAR(got[k].dist, want[k].dist, 1e-14) << year << " " << k;
      EXPECT_NEAR(got[k].z, want[k].z, 1e-14) << year << " " << k;
    }
  }
}

TEST(LunarTheory, DailyMotionIsTheChangeOfTheApparentLongitude) {
  // Over a month the motion runs from perigee to apogee speed; at every moment it matches
  // the change of the apparent longitude over half an hour either side.
  Ephemeris eph("");
  double slowest = 99, fastest = 0;
  for (double day = 0; day < 30; day += 0.37) {
    const double t = t_of_year(1987.4) + day;
    BodyPosition before, now, after;
    ASSERT_EQ(eph.position(1, t - 0.02, before), 0);
    ASSERT_EQ(eph.position(1, t + 0.02, after), 0);
    ASSERT_EQ(eph.position(1, t, now), 0);
    // The apparent longitude also carries the nutation, whose fortnightly and shorter terms
    // change it by up to 0.25" a day (7e-5 degrees); the motion is the Moon's own.
    EXPECT_NEAR(now.speed, diff_180(after.lon, before.lon) / 0.04, 7e-5) << day;
    slowest = std::min(slowest, now.speed);
    fastest = std::max(fastest, now.speed);
  }
  EXPECT_LT(slowest, 12.0);
  EXPECT_GT(fastest, 14.5);
  EXPECT_GT(slowest, 11.7);
  EXPECT_LT(fastest, 15.5);
}

TEST(TrPluto, SunAndPlanetAreSane) {
  // T = 1 is J2000.0: the Sun's apparent longitude is 280.37 degrees.
  const TrPlutoPlace j2000 = trpluto_place(1.0);
  EXPECT_NEAR(j2000.sun.lon, 280.37, 0.02);
  for (double T : {-30.0, -1.0, 0.0, 0.5, 1.0, 1.24, 3.0, 10.0}) {
    const TrPlutoPlace p = trpluto_place(T);
    SCOPED_TRACE(T);
    EXPECT_GT(p.sun.dist, 0.982);
    EXPECT_LT(p.sun.dist, 1.018);
    EXPECT_GT(p.sun.speed, 0.95);
    EXPECT_LT(p.sun.speed, 1.03);
    EXPECT_LT(std::fabs(p.sun.lat), 1e-9);
    // a(1 - e) - 1 .. a(1 + e) + 1
    EXPECT_GT(p.trpluto.dist, 77.755 * 0.7 - 1.0);
    EXPECT_LT(p.trpluto.dist, 77.755 * 1.3 + 1.0);
    EXPECT_LT(std::fabs(p.trpluto.lat), 0.001);
    EXPECT_LT(std::fabs(p.trpluto.speed), 0.03);
    for (double lon : {p.sun.lon, p.trpluto.lon}) {
      EXPECT_GE(lon, 0.0);
      EXPECT_LT(lon, 360.0);
    }
  }
  // Over a year the planet is once stationary and retrograde near opposition.
  double min_speed = 1, max_speed = -1;
  for (double d = 0; d < 366; d += 5) {
    const double s = trpluto_place(1.0 + d / kDaysPerCentury).trpluto.speed;
    min_speed = std::min(min_speed, s);
    max_speed = std::max(max_speed, s);
  }
  EXPECT_LT(min_speed, 0.0);
  EXPECT_GT(max_speed, 0.0);
}

TEST(LunarTheory, FiniteOverTheWholeRange) {
  for (double year = -5000.0; year <= 3000.0; year += 13.731) {
    const ElementSet el = evaluate_elements(t_of_year(year));
    const MoonPlace p = lunar_theory(el);
    const BodyPosition tn = true_node(el, &p);
    const BodyPosition lil = lilith(el);
    const TrPlutoPlace tp = trpluto_place(el.body[kEarth].T);
    for (double v : {p.lon, p.dist, p.z, tn.lon, tn.speed, lil.lon, tp.sun.lon, tp.trpluto.lon,
                     tp.trpluto.speed}) {
      ASSERT_TRUE(std::isfinite(v)) << year;
    }
    ASSERT_GE(p.lon, 0.0);
    ASSERT_LT(p.lon, 360.0);
    // 356,000 .. 407,000 km, latitude within 5.4 degrees
    ASSERT_GT(p.dist, 0.00236) << year;
    ASSERT_LT(p.dist, 0.00273) << year;
    ASSERT_LT(std::fabs(p.z / p.dist), std::sin(5.4 * kDegToRad)) << year;
  }
}

// Apparent longitudes of the reference ephemeris at ephemeris time (JD TT): Moon, mean
// node, osculating node, mean apogee. Made by `check_moon EPHE --table`.
struct RefRow {
  double jd, moon, mean_node, true_node, apogee;
};
constexpr RefRow kReference[] = {
    {2378495.0000, 329.186407, 33.323097, 34.324052, 45.235750},
    {2387637.7430, 195.277795, 269.185837, 270.158519, 343.774156},
    {2396803.2260, 353.507944, 143.829823, 143.740606, 285.014334},
    {2405991.4490, 113.249261, 17.278346, 17.462078, 228.407281},
    {2415202.4120, 155.612567, 249.528183, 250.611801, 174.713853},
    {2424436.1150, 139.527178, 120.558876, 121.561634, 123.306863},
    {2433692.5580, 68.450355, 350.400204, 349.292573, 74.503412},
    {2442971.7410, 298.806648, 219.034377, 219.938292, 28.307185},
    {2452273.6640, 94.822826, 86.454384, 87.198829, 344.477427},
    {2461598.3270, 212.126949, 312.686814, 311.715510, 303.369145},
    {2470945.7300, 251.999058, 177.703582, 176.394948, 264.647825},
    {2480315.8730, 233.622546, 41.516326, 40.484623, 228.492000},
    {2489708.7560, 162.519212, 264.137095, 264.596262, 195.000505},
    {2499124.3790, 26.393448, 125.536590, 126.334730, 163.729386},
    {2508562.7420, 181.650319, 345.746935, 344.344977, 135.407710},
    {2518023.8450, 290.331123, 204.748484, 205.279791, 109.276729},
};

TEST(LunarTheory, AgreesWithTheReferenceEphemeris) {
  Ephemeris eph("");
  for (const RefRow& r : kReference) {
    const double t = t_of_jd(r.jd);
    const ElementSet el = evaluate_elements(t);
    const MoonPlace p = lunar_theory(el);
    BodyPosition moon;
    ASSERT_EQ(eph.position(1, t, moon), 0);
    auto arcsec = [&](double ours, double ref) {
      return std::fabs(diff_180(ours + el.dpsi, ref)) * 3600.0;
    };
    SCOPED_TRACE(r.jd);
    EXPECT_LT(std::fabs(diff_180(moon.lon, r.moon)) * 3600.0, 5.0);
    EXPECT_LT(arcsec(mean_node(el).lon, r.mean_node), 1.0);
    EXPECT_LT(arcsec(true_node(el, &p).lon, r.true_node), 75.0);
    EXPECT_LT(arcsec(lilith(el).lon, r.apogee), 2.5);
  }
}

}  // namespace
}  // namespace astro
