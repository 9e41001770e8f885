#include "astro/planets.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "astro/angles.h"
#include "astro/apparent.h"
#include "astro/elements.h"

namespace astro {
namespace {

// An ellipse in the ecliptic with perihelion and node at 0: the longitude is the true anomaly.
ElementSet plain_orbit(ElementBlock block, double e, double M) {
  ElementSet el = evaluate_elements(0.0);
  MeanElements& m = el.body[block];
  m.e = e;
  m.M = M;
  m.omega = 0;
  m.node = 0;
  m.incl = 0;
  return el;
}

TEST(Kepler, ConvergesForMercuryAtEveryMeanAnomaly) {
  for (double e : {0.2056, 0.21, 0.25}) {
    for (int step = 0; step < 36000; ++step) {
      const double M = step * 0.01;
      const ElementSet el = plain_orbit(kMercury, e, M);
      const HelioPlace p = heliocentric_orbit(el, kMercury, {});
      // Back from the true anomaly to the eccentric and mean anomalies.
      const double nu = p.lon * kDegToRad;
      const double E = 2.0 * std::atan(std::sqrt((1 - e) / (1 + e)) * std::tan(nu / 2));
      const double M_back = norm360((E - e * std::sin(E)) * kRadToDeg);
      ASSERT_NEAR(diff_180(M_back, M), 0.0, 1e-8) << "e " << e << " M " << M;
      ASSERT_NEAR(p.r, el.body[kMercury].a * (1 - e * std::cos(E)), 1e-12);
    }
  }
}

TEST(Kepler, AphelionAndPerihelion) {
  const double e = 0.2056;
  const ElementSet peri = plain_orbit(kMercury, e, 0.0);
  const ElementSet aph = plain_orbit(kMercury, e, 180.0);
  const double a = peri.body[kMercury].a;
  EXPECT_NEAR(heliocentric_orbit(peri, kMercury, {}).r, a * (1 - e), 1e-14);
  const HelioPlace p = heliocentric_orbit(aph, kMercury, {});
  EXPECT_NEAR(p.r, a * (1 + e), 1e-14);
  EXPECT_NEAR(p.lon, 180.0, 1e-9);
  EXPECT_TRUE(std::isfinite(p.dlon));
}

TEST(PerturbationTables, HaveTheirSizesAndLeadingRows) {
  struct Case {
    ElementBlock block;
    std::size_t size;
    std::vector<PerturbationTerm> leading;
  };
  const Case cases[] = {
      {kEarth,
       91,
       {{-1, 1, 0.013, 243.0, 28, 335.0, 8},
        {-1, 3, 0.015, 357.0, 18, 267.0, 8},
        {-1, 4, 0.023, 326.0, 5, 239.0, 8}}},
      {kMercury,
       31,
       {{1, -1, 0.711, 35.47, 491, 305.28, 4}, {2, -3, 0.552, 161.15, 712, 71.12, 4}}},
      {kVenus, 39, {{-1, 2, 0.264, -19.2, 175, 251.1, 8}, {1, -1, 4.889, 119.11, 2246, 29.11, 9}}},
      {kMars, 98, {{-1, 1, 0.115, 65.84, 684, 156.14, 12}, {-1, 3, 6.368, 57.6, 556, -32.06, 12}}},
  };
  for (const Case& c : cases) {
    const auto table = perturbation_table(c.block);
    ASSERT_EQ(table.size(), c.size) << c.block;
    for (std::size_t i = 0; i < c.leading.size(); ++i) {
      const PerturbationTerm& want = c.leading[i];
      const PerturbationTerm& got = table[i];
      EXPECT_EQ(got.j, want.j);
      EXPECT_EQ(got.k, want.k);
      EXPECT_EQ(got.a, want.a);
      EXPECT_EQ(got.phi_a, want.phi_a);
      EXPECT_EQ(got.c, want.c);
      EXPECT_EQ(got.phi_c, want.phi_c);
      EXPECT_EQ(got.idx, want.idx);
    }
    for (const PerturbationTerm& t : table) {
      EXPECT_GE(t.idx, 0);
      EXPECT_LT(t.idx, 20);
      EXPECT_TRUE(std::isfinite(t.a) && std::isfinite(t.c));
    }
  }
  EXPECT_TRUE(perturbation_table(kMoon).empty());
  EXPECT_TRUE(secular_table(kMoon).empty());
  for (ElementBlock b : {kEarth, kMercury, kVenus, kMars})
    for (const SecularTerm& t : secular_table(b)) {
      EXPECT_GE(t.idx, 0);
      EXPECT_LT(t.idx, 20);
      EXPECT_TRUE(std::isfinite(t.a) && std::isfinite(t.c));
    }
}

TEST(HeliocentricOrbit, SecularTermsGrowWithTheCenturyCount) {
  // k = 0 leaves the argument constant: the shift is T a cos(phi_a) and T c cos(phi_c).
  const SecularTerm secular[] = {{0, 0, 2.0, 60.0, 1000.0, 0.0, 0}};
  for (double t : {-18262.0, 0.0, 200000.0, -900000.0}) {
    const ElementSet el = evaluate_elements(t);
    const double T = el.body[kMars].T;
    const HelioPlace plain = heliocentric_orbit(el, kMars, {});
    const HelioPlace with = heliocentric_orbit(el, kMars, {}, secular);
    EXPECT_NEAR(diff_180(with.lon, plain.lon) * 3600.0, T * 1.0, 1e-6) << t;
    EXPECT_NEAR(std::log10(with.r / plain.r) * 1e9, T * 1000.0, 1e-3) << t;
    EXPECT_EQ(with.z, plain.z);
  }
}

TEST(HeliocentricOrbit, DailyChangesMatchTheNumericalDerivative) {
  // The daily changes belong to the ellipse; the slow turning of perihelion and node
  // (about 0.00014 degrees per day) is not part of them, nor, for the Earth, the monthly
  // wobble about the Earth-Moon barycentre (0.0004 degrees and 7e-6 AU per day).
  for (ElementBlock b : {kEarth, kMercury, kVenus, kMars}) {
    const double lunar = b == kEarth ? 1.0 : 0.0;
    for (double t : {-80000.0, -1234.5, 18000.25, 60000.0}) {
      const double h = 0.01;
      const HelioPlace p = heliocentric_orbit(evaluate_elements(t), b, {});
      const HelioPlace lo = heliocentric_orbit(evaluate_elements(t - h), b, {});
      const HelioPlace hi = heliocentric_orbit(evaluate_elements(t + h), b, {});
      EXPECT_NEAR(p.dlon, diff_180(hi.lon, lo.lon) / (2 * h), 3e-4 + lunar * 4e-4) << b << " " << t;
      EXPECT_NEAR(p.dr, (hi.r - lo.r) / (2 * h), 2e-7 + lunar * 7e-6) << b << " " << t;
      EXPECT_NEAR(p.dz, (hi.z - lo.z) / (2 * h), 2e-7) << b << " " << t;
    }
  }
}

TEST(HeliocentricOrbit, StaysNearTheKeplerEllipse) {
  // The perturbations are small corrections: at most a few arcminutes and parts in 1e4.
  for (ElementBlock b : {kEarth, kMercury, kVenus, kMars}) {
    for (int i = 0; i <= 40; ++i) {
      const double t = -400000.0 + i * 20000.0;  // about 1050 to 3240
      const ElementSet el = evaluate_elements(t);
      const HelioPlace kepler = heliocentric_orbit(el, b, {});
      const HelioPlace full = heliocentric_orbit(el, b);
      EXPECT_LT(std::fabs(diff_180(full.lon, kepler.lon)), 0.1) << b << " " << t;
      EXPECT_NEAR(full.r / kepler.r, 1.0, 3e-4) << b << " " << t;
      EXPECT_EQ(full.z, kepler.z);
      EXPECT_EQ(full.dlon, kepler.dlon);
    }
  }
}

HelioPlace place(double lon, double r, double z = 0, double dlon = 0, double dr = 0,
                 double dz = 0) {
  return {lon, r, z, dlon, dr, dz};
}

TEST(GeocentricApparent, BodyOppositeTheSun) {
  const HelioPlace earth = place(100.0, 1.0);
  const BodyPosition p = geocentric_apparent(place(100.0, 1.5), earth, 0.0);
  EXPECT_NEAR(p.lon, 100.0, 1e-12);
  EXPECT_NEAR(p.dist, 0.5, 1e-12);
  EXPECT_EQ(p.lat, 0.0);
  EXPECT_NEAR(p.speed, 0.0, 1e-12);
}

TEST(GeocentricApparent, RetrogradeAtOppositionWithLightTime) {
  const HelioPlace earth = place(100.0, 1.0, 0, 1.0);
  const BodyPosition p = geocentric_apparent(place(100.0, 1.5, 0, 0.5), earth, 0.001);
  // One day later: body at 100.5 degrees and r 1.5, the Earth at 101 degrees and r 1.
  const double x = 1.5 * cosd(100.5) - cosd(101.0);
  const double y = 1.5 * sind(100.5) - sind(101.0);
  const double motion = norm360(std::atan2(y, x) * kRadToDeg) - 100.0;
  EXPECT_LT(motion, 0.0);
  EXPECT_NEAR(p.speed, motion, 1e-12);
  // The body where it stood when the light left it (0.5 AU away): 0.5 tau degrees back
  // along its orbit; the Earth moved back along its velocity now (a straight line, tau
  // degrees' worth of arc along the tangent).
  const double tau = 0.5 * kLightTimePerAu;
  const double w = tau * kDegToRad;
  const double xs = 1.5 * cosd(100.0 - 0.5 * tau) - (cosd(100.0) + w * sind(100.0));
  const double ys = 1.5 * sind(100.0 - 0.5 * tau) - (sind(100.0) - w * cosd(100.0));
  EXPECT_NEAR(p.lon, norm360(std::atan2(ys, xs) * kRadToDeg) + 0.001, 1e-12);
  // To first order that is the light time times the geocentric motion.
  EXPECT_NEAR(p.lon, 100.0 - tau * motion + 0.001, 1e-6);
}

TEST(GeocentricApparent, CrossesZeroAries) {
  // Seen from the Earth at 180 degrees the body passes 0 degrees within the day.
  const HelioPlace earth = place(180.0, 1.0);
  const BodyPosition p = geocentric_apparent(place(359.99, 2.0, 0, 0.02), earth, 0.0);
  EXPECT_GT(p.lon, 359.99);
  EXPECT_LT(p.lon, 360.0);
  EXPECT_NEAR(p.speed, 0.02 * 2.0 / 3.0, 1e-6);
  // Nutation carries the place over 0 degrees: the result is normalised.
  const BodyPosition q = geocentric_apparent(place(359.99, 2.0, 0, 0.02), earth, 0.01);
  EXPECT_GE(q.lon, 0.0);
  EXPECT_LT(q.lon, 0.01);
  // Backwards over 0 degrees: the motion is small and negative, not near +360.
  const BodyPosition r = geocentric_apparent(place(0.005, 2.0, 0, -0.02), earth, 0.0);
  EXPECT_NEAR(r.speed, -0.02 * 2.0 / 3.0, 1e-6);
}

TEST(GeocentricApparent, LatitudeFromHeight) {
  const HelioPlace earth = place(0.0, 1.0);
  const BodyPosition p = geocentric_apparent(place(0.0, std::sqrt(2.0), 1.0), earth, 0.0);
  // rho = 1, so the body stands at (1, 0, 1) and the Earth at (1, 0, 0): straight up.
  EXPECT_NEAR(p.dist, 1.0, 1e-12);
  EXPECT_NEAR(p.lat, 90.0, 1e-9);
  EXPECT_TRUE(std::isfinite(p.lon));
}

TEST(SunApparent, OppositeTheEarth) {
  for (double lon : {0.0, 10.0, 179.99, 180.0, 200.0, 359.5}) {
    const BodyPosition p = sun_apparent(place(lon, 0.99), 0.0);
    EXPECT_NEAR(diff_180(p.lon, lon + 180.0), 0.0, 1e-12) << lon;
    EXPECT_GE(p.lon, 0.0);
    EXPECT_LT(p.lon, 360.0);
    EXPECT_EQ(p.lat, 0.0);
    EXPECT_EQ(p.dist, 0.99);
  }
  const BodyPosition q = sun_apparent(place(180.0, 1.0, 0, 1.0), 0.002);
  EXPECT_NEAR(q.lon, 360.0 - kLightTimePerAu + 0.002, 1e-12);
  EXPECT_EQ(q.speed, 1.0);
}

TEST(SunApparent, AgreesWithTheEarthOrbit) {
  for (double t : {-50000.0, 0.0, 18262.0, 51545.0}) {
    const ElementSet el = evaluate_elements(t);
    const HelioPlace earth = heliocentric_orbit(el, kEarth);
    const BodyPosition sun = sun_apparent(earth, el.dpsi);
    const double geometric = sun.lon + earth.r * kLightTimePerAu * earth.dlon - el.dpsi;
    EXPECT_NEAR(diff_180(geometric, earth.lon + 180.0), 0.0, 1e-9);
    EXPECT_NEAR(sun.speed, 0.9856, 0.035);
  }
}

}  // namespace
}  // namespace astro
