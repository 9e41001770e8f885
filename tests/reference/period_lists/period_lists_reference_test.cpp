// The transit lists of the slow bodies against the reference ephemeris: every listed transit
// of Jupiter to Pluto has its crossing within a day of the listed day and within two minutes
// of the listed moment (near stations too), and every crossing whose pass lies inside the
// span is listed.
#include <gtest/gtest.h>
#include <swephexp.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "analysis/orbs.h"
#include "analysis/period_lists.h"
#include "analysis/transit_cache.h"
#include "astro/angles.h"
#include "astro/bodies.h"
#include "astro/calendar.h"
#include "chart/calc.h"

namespace analysis {
namespace {

constexpr int kSlow[] = {astro::body::Jupiter, astro::body::Saturn, astro::body::Uranus,
                         astro::body::Neptun, astro::body::Pluto};
constexpr int kReference[] = {SE_JUPITER, SE_SATURN, SE_URANUS, SE_NEPTUNE, SE_PLUTO};

std::string ephemeris_folder() {
  const char* dir = std::getenv("TARVIC_LISTS_EPHEM");
  return dir ? dir : "";
}

double reference_lon(int body, double jd_ut) {
  for (std::size_t k = 0; k < std::size(kSlow); ++k) {
    if (kSlow[k] != body) continue;
    double x[6];
    char err[AS_MAXCH];
    if (swe_calc_ut(jd_ut, kReference[k], SEFLG_SWIEPH, x, err) < 0) ADD_FAILURE() << err;
    return x[0];
  }
  ADD_FAILURE() << "body " << body;
  return 0;
}

double target_lon(const chart::horoskop& r, int target) {
  return target >= kHouseTarget ? r.haus[static_cast<std::size_t>(target - kHouseTarget)]
                                : r.lon[static_cast<std::size_t>(target)];
}

// Crossings of the point c by the reference body between a and b (found day by day, then by
// bisection to a second).
std::vector<double> crossings(int body, double c, double a, double b) {
  std::vector<double> out;
  auto g = [&](double t) { return astro::diff_180(reference_lon(body, t), c); };
  double t0 = a, g0 = g(a);
  for (double t1 = a + 0.5; t1 <= b + 1e-9; t1 += 0.5) {
    const double g1 = g(t1);
    if (std::fabs(g0) < 90 && std::fabs(g1) < 90 && (g0 < 0) != (g1 < 0)) {
      double lo = t0, hi = t1, glo = g0;
      while (hi - lo > 1e-6) {
        const double mid = (lo + hi) / 2, gm = g(mid);
        if ((gm < 0) == (glo < 0)) {
          lo = mid;
          glo = gm;
        } else {
          hi = mid;
        }
      }
      out.push_back((lo + hi) / 2);
    }
    t0 = t1;
    g0 = g1;
  }
  return out;
}

struct Birth {
  const char* datum;
  double zeit, zone, laenge, breite;
  int from_month, from_year, months;
};

TEST(PeriodListsReference, SlowTransitsAgainstTheReference) {
  const std::string folder = ephemeris_folder();
  ASSERT_FALSE(folder.empty()) << "TARVIC_LISTS_EPHEM names the generated ephemeris files";
  swe_set_ephe_path(TARVIC_SWE_EPHE_PATH);
  astro::Ephemeris eph(folder);
  chart::CalcContext ctx(eph);
  ctx.ask = [](int body, const std::string&) {
    ADD_FAILURE() << "no data for body " << body;
    return true;
  };
  const Birth births[] = {
      {"15.03.1980 ", 14.30, -1.0, 11.35, 48.08, 12, 2024, 24},
      {"02.11.1947 ", 6.05, -1.0, 13.24, 52.31, 1, 1999, 24},
      {"21.06.2010 ", 23.59, 5.0, -74.00, 40.43, 7, 2061, 24},
  };
  const std::filesystem::path cache_dir =
      std::filesystem::temp_directory_path() / "tarvic_lists_reference";
  std::filesystem::remove_all(cache_dir);
  int listed = 0, checked_crossings = 0, strict = 0, near_station = 0;
  for (const Birth& b : births) {
    SCOPED_TRACE(b.datum);
    chart::horoskop r;
    r.daten.Datum = b.datum;
    r.daten.Zeit = b.zeit;
    r.daten.Zeit_Diff = b.zone;
    r.daten.geo.Laenge = b.laenge;
    r.daten.geo.Breite = b.breite;
    ASSERT_EQ(chart::calculate(r, chart::kFromInput, chart::typ::Radix, ctx), 1);
    EphemerisPositions pos(eph);
    TransitCache cache(cache_dir, pos, true);
    ListSettings s;
    s.start_month = b.from_month;
    s.start_year = b.from_year;
    s.months = b.months;
    TransitSetup setup;
    setup.aspect_mask = 0x1F;
    std::vector<TransitHit> hits;
    std::string error;
    ASSERT_TRUE(transit_list(cache, r, s, setup, true, hits, error)) << error;
    const double first = cache_day_jd(b.from_month, b.from_year, 0, true);
    const auto series = load_series(cache, b.from_month, b.from_year, b.months, error);
    ASSERT_TRUE(series);
    const double last = first + series->last_index();

    // Every listed slow transit: its crossing near the listed day and moment.
    for (const TransitHit& h : hits) {
      if (h.moving < astro::body::Jupiter || h.moving > astro::body::Pluto) continue;
      ++listed;
      const double x = target_lon(r, h.target);
      const double a = aspects[static_cast<std::size_t>(h.aspect)].angle;
      std::vector<double> found;
      for (double c : {x + a, x - a}) {
        for (double t : crossings(h.moving, astro::norm360(c), h.entry_jd, h.exit_jd + 1))
          found.push_back(t);
      }
      if (found.empty()) continue;  // a station touching the point: no crossing to compare
      double nearest = found[0];
      for (double t : found)
        if (std::fabs(t - h.exact_jd) < std::fabs(nearest - h.exact_jd)) nearest = t;
      EXPECT_LE(std::fabs(nearest - h.exact_day_jd), 1.0)
          << h.moving << "->" << h.target << " aspect " << h.aspect;
      // Two minutes near stations too, where the body moves less than 1" an hour: there the
      // positions must agree with the reference to a few hundredths of an arc second.
      const double speed = std::fabs(astro::diff_180(reference_lon(h.moving, nearest + 0.5),
                                                     reference_lon(h.moving, nearest - 0.5)));
      (0.2 / 3600.0 / speed * 1440.0 > 2.0 ? near_station : strict)++;
      EXPECT_LE(std::fabs(nearest - h.exact_jd) * 1440.0, 2.0)
          << h.moving << "->" << h.target << " aspect " << h.aspect << " speed " << speed
          << " reference " << std::fixed << nearest << " listed " << h.exact_jd;
    }

    // Every crossing of the reference whose orb pass lies inside the span is listed.
    std::vector<int> targets;
    for (int t = 0; t < kTransitBodies; ++t) targets.push_back(t);
    targets.push_back(astro::body::Asc);
    targets.push_back(astro::body::MC);
    for (int moving : kSlow) {
      for (int target : targets) {
        for (int k = 0; k < 5; ++k) {
          const double x = r.lon[static_cast<std::size_t>(target)];
          const double a = aspects[static_cast<std::size_t>(k)].angle;
          for (double c : {x + a, x - a}) {
            for (double t : crossings(moving, astro::norm360(c), first, last)) {
              // The pass around the crossing, day by day at noon.
              auto in_orb = [&](double day) {
                double sep = std::fabs(x - reference_lon(moving, day));
                if (sep > 180) sep = 360 - sep;
                return std::fabs(sep - a) < 1.0;
              };
              double from = std::floor(t - first) + first, to = from + 1;
              while (from >= first && in_orb(from)) from -= 1;
              while (to <= last && in_orb(to)) to += 1;
              if (from < first + 2 || to > last - 2) continue;  // open at an end of the span
              ++checked_crossings;
              bool hit = false;
              for (const TransitHit& h : hits) {
                hit = hit || (h.moving == moving && h.target == target && h.aspect == k &&
                              h.entry_jd <= t + 1 && t - 1 <= h.exit_jd);
              }
              EXPECT_TRUE(hit) << "missing " << moving << "->" << target << " aspect " << k
                               << " at " << t;
            }
          }
        }
      }
    }
  }
  std::filesystem::remove_all(cache_dir);
  EXPECT_GT(listed, 50);
  EXPECT_GT(checked_crossings, 50);
  RecordProperty("listed", listed);
  RecordProperty("crossings", checked_crossings);
  std::printf("listed %d, crossings %d, moments compared %d (%d of them near a station)\n", listed,
              checked_crossings, strict + near_station, near_station);
}

}  // namespace
}  // namespace analysis
