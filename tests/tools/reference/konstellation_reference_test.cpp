// Ingress and aspect moments of transiting bodies against the reference ephemeris: the found
// moment lies within a minute (Sun, Moon) or five minutes (Mercury to Pluto) of the
// reference crossing, away from stations.
#include <gtest/gtest.h>
#include <swephexp.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "analysis/orbs.h"
#include "astro/angles.h"
#include "astro/bodies.h"
#include "chart/calc.h"
#include "tools/konstellation.h"

namespace tools {
namespace {

using chart::horoskop;
namespace body = astro::body;

// Indexed by the program's body number b, from body::Sonne to body::Pluto, so its order must match
// that numbering entry for entry.
constexpr int kReference[] = {SE_SUN,     SE_MOON,   SE_MERCURY, SE_VENUS,   SE_MARS,
                              SE_JUPITER, SE_SATURN, SE_URANUS,  SE_NEPTUNE, SE_PLUTO};

// Ecliptic longitude in degrees and its daily speed, as the reference ephemeris gives them.
struct Reference {
  double lon, speed;
};

// SEFLG_SPEED makes the library fill x[3] with the longitude speed. A negative return is only
// recorded with the library's message and does not stop the test.
Reference reference(int b, double jd_ut) {
  double x[6];
  char err[AS_MAXCH];
  if (swe_calc_ut(jd_ut, kReference[b], SEFLG_SWIEPH | SEFLG_SPEED, x, err) < 0)
    ADD_FAILURE() << err;
  return {x[0], x[3]};
}

// The reference crossing of the point nearest to `jd` (bisection to a tenth of a second);
// NaN when the point is not crossed within two days.
double reference_crossing(int b, double point, double jd) {
  // g is the signed difference from the point. A change of sign between two times brackets a
  // crossing.
  auto g = [&](double t) { return astro::diff_180(reference(b, t).lon, point); };
  double lo = jd - 2.0, hi = jd + 2.0, glo = g(lo);
  // Equal signs at both ends of the ±2-day window mean that no crossing is bracketed. An even
  // number of crossings inside the window also ends here.
  if ((glo < 0) == (g(hi) < 0)) return NAN;
  // Halving stops below 1e-6 days, about 0.09 s.
  while (hi - lo > 1e-6) {
    const double mid = (lo + hi) / 2, gm = g(mid);
    // Keeps the half whose ends differ in sign, so the crossing stays inside [lo, hi].
    if ((gm < 0) == (glo < 0)) {
      lo = mid;
      glo = gm;
    } else {
      hi = mid;
    }
  }
  return (lo + hi) / 2;
}

// eph is declared before ctx, so it is built first; ctx(eph) depends on that order.
struct Fixture : ::testing::Test {
  astro::Ephemeris eph;
  chart::CalcContext ctx;

  static std::string folder() {
    const char* dir = std::getenv("TARVIC_LISTS_EPHEM");
    return dir ? dir : "";
  }
  Fixture() : eph(folder()), ctx(eph) {
    // The reference library reads its files from the path fixed at build time, independent of
    // TARVIC_LISTS_EPHEM.
    swe_set_ephe_path(TARVIC_SWE_EPHE_PATH);
    // Any call to ask fails the current test, naming the body, and then returns true.
    ctx.ask = [](int b, const std::string&) {
      ADD_FAILURE() << "no data for body " << b;
      return true;
    };
  }

  // Location and offset are fixed, so the charts in these tests differ only in date, clock time
  // and type. calculate must return 1.
  horoskop chart_of(const char* datum, double zeit, int type) {
    horoskop h;
    h.daten.Datum = datum;
    h.daten.Zeit = zeit;
    h.daten.Zeit_Diff = -1.0;
    h.daten.geo.Laenge = 11.35;
    h.daten.geo.Breite = 48.08;
    h.VR_ID = 1;
    EXPECT_EQ(chart::calculate(h, chart::kFromInput, type, ctx), 1) << datum;
    return h;
  }
};

// Ten bodies, five starts and three variants make 150 searches. Variants 0 and 1 use direction 1,
// and variant 2 uses direction 2.
TEST_F(Fixture, TransitMomentsAgainstTheReference) {
  ASSERT_FALSE(folder().empty()) << "TARVIC_LISTS_EPHEM names the generated ephemeris files";
  const horoskop birth = chart_of("15.03.1980 ", 14.30, chart::typ::Radix);
  const char* starts[] = {"01.01.1990 ", "17.07.2003 ", "05.11.2024 ", "29.02.2040 ",
                          "12.09.2071 "};
  int checked = 0, stations = 0;
  double largest_sun_moon = 0, largest_planets = 0;
  for (int b = body::Sonne; b <= body::Pluto; ++b) {
    for (const char* start : starts) {
      // An ingress (sign target) and an aspect set to a birth body, forward and backward.
      for (int variant = 0; variant < 3; ++variant) {
        horoskop t = chart_of(start, 12.0, chart::typ::Transit);
        const double t0_jd = t.julian_day;
        SearchParameters p;
        p.moving_body = static_cast<std::uint16_t>(b);
        p.direction = static_cast<std::uint16_t>(variant == 2 ? 2 : 1);
        // The target sign is the one after the body's current sign: 75° → 2 → sign 3, boundary
        // 90°. 350° → 11 → sign 0, boundary 0°, so the modulo wraps to Aries.
        const int sign = (static_cast<int>(t.lon[static_cast<std::size_t>(b)] / 30.0) + 1) % 12;
        if (variant == 0) {
          p.choose_sign(sign);
        } else {
          p.aspect_sets[0] = 0x1F;
          p.choose_target_body(variant == 1 ? body::Sonne : body::Mars, 0);
        }
        SCOPED_TRACE(std::string(astro::body_names[static_cast<std::size_t>(b)]) + " " + start +
                     " variant " + std::to_string(variant));
        SearchOutcome out;
        const int result = konstellation_suchen(birth, t, p, ctx, {}, &out);
        if (result == such_ergebnis_code::AmStillstand) {
          ++stations;
          continue;
        }
        ASSERT_EQ(result, such_ergebnis_code::Gefunden) << out.message;
        // For an aspect, the side comes from the transit's position at the start. With birth Sonne
        // at 355° and an angle of 90°, a positive difference gives norm360(445) = 85° and a
        // negative one 265°.
        const double point =
            variant == 0
                ? 30.0 * sign
                : astro::norm360(
                      birth.lon[variant == 1 ? body::Sonne : body::Mars] +
                      (astro::diff_180(t.lon[static_cast<std::size_t>(b)],
                                       birth.lon[variant == 1 ? body::Sonne : body::Mars]) < 0
                           ? -1.0
                           : 1.0) *
                          analysis::aspects[static_cast<std::size_t>(out.aspect)].angle);
        // Stations: the body's speed below a tenth of its usual pace.
        const double usual = 1.0 / days_per_degree(b);
        if (std::fabs(reference(b, out.jd_ut).speed) < 0.1 * usual) {
          ++stations;
          continue;
        }
        // A forward ingress is the first one after the start.
        if (variant == 0) {
          const double step = b == body::Mond ? 0.25 : 1.0;
          double prev = astro::diff_180(reference(b, t0_jd).lon, point);
          for (double jd = t0_jd + step; jd < out.jd_ut - step; jd += step) {
            const double g = astro::diff_180(reference(b, jd).lon, point);
            EXPECT_FALSE(std::fabs(g) < 30 && (g < 0) != (prev < 0)) << "earlier ingress " << jd;
            prev = g;
          }
        }
        const double crossing = reference_crossing(b, point, out.jd_ut);
        ASSERT_TRUE(std::isfinite(crossing)) << "no reference crossing near " << out.jd_ut;
        // Days to minutes: 0.0005 d gives 0.72 min.
        const double minutes = std::fabs(crossing - out.jd_ut) * 1440.0;
        // b <= Mond covers only Sonne and Mond, the first two bodies.
        EXPECT_LT(minutes, b <= body::Mond ? 1.0 : 5.0) << "jd " << out.jd_ut;
        double& largest = b <= body::Mond ? largest_sun_moon : largest_planets;
        largest = std::max(largest, minutes);
        ++checked;
      }
    }
  }
  // At most 30 of the 150 searches may be skipped as stations.
  EXPECT_GE(checked, 120);
  std::printf(
      "%d moments checked, %d near stations left out; largest difference %.4f min "
      "(Sonne, Mond), %.4f min (Merkur to Pluto)\n",
      checked, stations, largest_sun_moon, largest_planets);
}

// Starts on June 1 of every third year from 1981 to 2040, 20 searches in all. The search writes
// its moment back into t, which is why t0 is saved first.
TEST_F(Fixture, SaturnForwardToTheBirthSunNeverBeforeItsStart) {
  ASSERT_FALSE(folder().empty());
  const horoskop birth = chart_of("15.03.1980 ", 14.30, chart::typ::Radix);
  for (int year = 1981; year <= 2040; year += 3) {
    char datum[16];
    std::snprintf(datum, sizeof datum, "01.06.%04d ", year);
    horoskop t = chart_of(datum, 12.0, chart::typ::Transit);
    const double t0 = t.t_1900;
    SearchParameters p;
    p.moving_body = body::Saturn;
    p.direction = 1;
    p.aspect_sets[0] = 0x01;
    p.choose_target_body(body::Sonne, 0);
    SearchOutcome out;
    const int result = konstellation_suchen(birth, t, p, ctx, {}, &out);
    ASSERT_TRUE(result == such_ergebnis_code::Gefunden ||
                result == such_ergebnis_code::AmStillstand)
        << datum << out.message;
    // The moment may lie at most 0.00003 before the start, in the units of t_1900.
    EXPECT_GE(t.t_1900, t0 - 0.00003) << datum;
    if (result == such_ergebnis_code::Gefunden) {
      // A found moment must put Saturn in t within 1e-5 of the birth Sonne's longitude.
      EXPECT_LT(std::fabs(astro::diff_180(t.lon[body::Saturn], birth.lon[body::Sonne])), 1e-5);
    }
  }
}

}  // namespace
}  // namespace tools
