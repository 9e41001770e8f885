// The period lists on made-up motions: passes, stations, fast bodies, the cache files and
// series, the progression lists and the texts.
#include "analysis/period_lists.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <tuple>

#include "astro/angles.h"
#include "astro/bodies.h"
#include "astro/calendar.h"
#include "astro/houses.h"
#include "chart/progress.h"
#include "fixture.h"

namespace analysis {
namespace {

using chart::horoskop;
namespace body = astro::body;

// Julian day of index 0 in every made-up series. day_of subtracts it to get day numbers back.
constexpr double kStart = 2460000.0;

// A motion by day index.
using Motion = std::function<double(double day)>;

// Every body stands still at 200° for days + 1 entries. Only `moving` follows f, normalized into
// 0..360 and stored as float. Index i is the day kStart + i.
DailySeries series_of(int moving, const Motion& f, int days) {
  DailySeries s;
  s.start_jd = kStart;
  for (auto& v : s.lon) v.assign(static_cast<std::size_t>(days + 1), 200.0f);
  for (int i = 0; i <= days; ++i)
    s.lon[static_cast<std::size_t>(moving)][static_cast<std::size_t>(i)] =
        static_cast<float>(astro::norm360(f(i)));
  return s;
}

// A birth chart with one target body at x, the axes and houses far from it.
horoskop radix_with(int target, double x, std::uint8_t hausflg = astro::kKoch) {
  // Every body is placed 100° past x, so only `target` sits at x. The equal houses start 45° past
  // x, the Asc is put on cusp 1 and the MC at x + 135.
  horoskop h = testing::chart_with(chart::selected_bodies(chart::BodySwitches()), {});
  for (double& l : h.lon) l = astro::norm360(x + 100.0);
  h.lon[static_cast<std::size_t>(target)] = x;
  testing::set_houses(h, astro::norm360(x + 45.0), hausflg);
  h.lon[body::Asc] = h.haus[1];
  h.lon[body::MC] = astro::norm360(x + 135.0);
  h.daten.Gregorianisch = 1;
  return h;
}

// Only `moving` moves and only `target` (with the axes) is aimed at.
TransitSetup only(int moving, int target, std::uint16_t mask = 1) {
  // Lets only `moving` move and only `target` be aimed at, when it is a transit body. The mask
  // selects aspects by bit: bit k is aspect k, so the default 1 means conjunction only, and 0x4
  // elsewhere gives aspect 2.
  TransitSetup s;
  s.switches.slow_transit.fill(false);
  s.switches.slow_transit[static_cast<std::size_t>(moving)] = true;
  s.switches.used.fill(false);
  if (target < kTransitBodies) s.switches.used[static_cast<std::size_t>(target)] = true;
  s.aspect_mask = mask;
  return s;
}

// The hits to the target (the axes and houses of the fixture chart lie in some paths).
std::vector<TransitHit> scan(int moving, int target, double x, const Motion& f, int days,
                             std::uint16_t mask = 1) {
  auto hits = transit_suche(series_of(moving, f, days), radix_with(target, x),
                            only(moving, target, mask), nullptr);
  // Drops hits on the axes and house cusps of the fixture chart, which some paths also cross.
  std::erase_if(hits, [&](const TransitHit& h) { return h.target != target; });
  return hits;
}

int day_of(const TransitHit& h) {
  // Rounds the offset of the exact day from kStart to a day index.
  return static_cast<int>(std::lround(h.exact_day_jd - kStart));
}

// Positions from formulas, for the cache and the exact moments.
class FormulaPositions : public TransitPositions {
 public:
  // By default, body b starts at 20b° at J2000 (JD 2451545.0) and moves 0.5° a day.
  std::function<double(int, double)> f = [](int b, double jd) {
    return astro::norm360(b * 20.0 + (jd - 2451545.0) * 0.5);
  };
  int days = 0;
  bool fail = false;
  // Counts the computed days in `days`, so tests can tell whether the cache computed or read from
  // disk. Setting `fail` makes both methods report failure.
  bool day(double jd, DayLongitudes& lon) override {
    if (fail) return false;
    ++days;
    for (int b = 0; b < kTransitBodies; ++b) lon[static_cast<std::size_t>(b)] = f(b, jd);
    return true;
  }
  bool longitude(int b, double jd, double& lon) override {
    lon = f(b, jd);
    return !fail;
  }
};

TEST(TransitSearch, SlowBodyPassesAndStations) {
  struct Case {
    const char* what;
    int moving;
    double x;
    Motion f;
    int days;
    std::vector<int> motions;
  };
  // Over 0° Widder too: the motion classes compare arcs, not raw longitudes.
  const Motion three = [](double t) {
    // The slope 0.034 minus the sine's rate, 4·2π/378 ≈ 0.0665 times a cosine, goes negative for
    // part of each cycle. That retrograde loop crosses the target three times. At t = 200 the
    // value is 0, so the loop centres on the target.
    return 0.034 * (t - 200) - 4 * std::sin(2 * M_PI * (t - 200) / 378);
  };
  // Peaks at 100.3 on day 150, a station 0.3° from the target. From the case names: motion 0 is
  // direct, 1 retrograde, and 2 or 3 a single pass with a station in the orb, approaching direct
  // or retrograde.
  const Motion station = [](double t) { return 100.3 - 0.0004 * (t - 150) * (t - 150); };
  const Motion station_back = [](double t) { return 99.7 + 0.0004 * (t - 150) * (t - 150); };
  const Case cases[] = {
      {"three passes direct, retrograde, direct",
       body::Saturn,
       100.0,
       [&](double t) { return 100.0 + three(t); },
       420,
       {0, 1, 0}},
      {"the same over 0 Widder", body::Saturn, 0.0, three, 420, {0, 1, 0}},
      {"station inside the orb: one pass approaching direct",
       body::Saturn,
       100.0,
       station,
       300,
       {2}},
      {"station inside the orb: one pass approaching retrograde",
       body::Saturn,
       100.0,
       station_back,
       300,
       {3}},
      {"Mercury station inside the orb",
       body::Merkur,
       100.0,
       [](double t) { return 100.3 - 0.01 * (t - 30) * (t - 30); },
       50,
       {2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto hits = scan(c.moving, body::Sonne, c.x, c.f, c.days);
    std::vector<int> motions;
    for (const TransitHit& h : hits) {
      motions.push_back(h.motion);
      EXPECT_EQ(h.moving, c.moving);
      EXPECT_EQ(h.target, body::Sonne);
      // Entry lies before the exact day, and exit is not earlier than it.
      EXPECT_LT(h.entry_jd, h.exact_day_jd);
      EXPECT_LE(h.exact_day_jd, h.exit_jd);
    }
    EXPECT_EQ(motions, c.motions);
  }
}

TEST(TransitSearch, ExactDayIsTheDayOfTheSmallestDistance) {
  // 0.1° a day, exact between day 50 and 51 nearer 50.
  const auto hits = scan(
      body::Jupiter, body::Venus, 45.04, [](double t) { return 40.0 + 0.1 * t; }, 120);
  ASSERT_EQ(hits.size(), 1u);
  // The distance 45.04 - (40 + 0.1t) reaches zero at t = 50.4, so day 50 is nearer than day 51.
  EXPECT_EQ(day_of(hits[0]), 50);
  EXPECT_DOUBLE_EQ(hits[0].entry_jd, kStart + 40);  // the last day outside: 44.0
  EXPECT_DOUBLE_EQ(hits[0].exit_jd, kStart + 60);   // the last day inside: 46.0
  EXPECT_EQ(hits[0].motion, 0);
}

TEST(TransitSearch, PassOpenAtTheEndIsMissing) {
  const Motion f = [](double t) { return 10.0 + 0.1 * t; };
  // f reaches the target on day 50 and is 1° past it on day 60. A span of 55 days ends while the
  // pass is still open, so no hit is reported.
  EXPECT_EQ(scan(body::Jupiter, body::Sonne, 15.0, f, 55).size(), 0u);  // still in the orb
  EXPECT_EQ(scan(body::Jupiter, body::Sonne, 15.0, f, 61).size(), 1u);  // left on day 60
  // Exact before the span: on day 0 (the month before) the distance already grows.
  EXPECT_EQ(scan(
                body::Jupiter, body::Sonne, 15.0, [](double t) { return 15.02 + 0.1 * t; }, 61)
                .size(),
            0u);
}

TEST(TransitSearch, FastBodiesLeavingTheOrbWithinOneDay) {
  struct Case {
    const char* what;
    int moving;
    double speed;  // degrees a day
    double first;  // longitude of day 0
    int passes;
  };
  // The target at 100; another conjunction 360° later must stay a hit of its own.
  const Case cases[] = {
      {"Mercury from 0.1 straight to 1.7", body::Merkur, 1.8, 100.0 - 10 * 1.8 - 0.1, 2},
      {"Venus from 0.1 straight to 1.1", body::Venus, 1.2, 100.0 - 10 * 1.2 - 0.1, 2},
      {"Mercury jumping over the orb", body::Merkur, 2.1, 100.0 - 10 * 2.1 - 1.0, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Days for one full circle, for example 360 / 1.8 = 200. The span runs 30 days past that, so
    // the second conjunction ends inside it.
    const double lap = 360.0 / c.speed;
    const auto hits = scan(
        c.moving, body::Sonne, 100.0, [&](double t) { return c.first + c.speed * t; },
        static_cast<int>(lap) + 30);
    ASSERT_EQ(static_cast<int>(hits.size()), c.passes);
    // For speed 1.8, day 10 is at 81.9 + 18 = 99.9. In the jumping case, day 10 is at 99.0 and day
    // 11 at 101.1, skipping over 100 between samples.
    EXPECT_EQ(day_of(hits[0]), 10);
    EXPECT_NEAR(day_of(hits[1]), 10 + lap, 1.0);
    for (const TransitHit& h : hits) {
      EXPECT_EQ(h.motion, 0);
      EXPECT_LE(h.exit_jd - h.entry_jd, 2.0);
    }
  }
}

TEST(TransitSearch, MoonNeverMovesAndHouseTenOnlyWithEqualHouses) {
  // Every body, the Mond included, sweeps the whole zodiac.
  DailySeries s = series_of(
      body::Sonne, [](double t) { return 1.0 * t; }, 400);
  // Copies the Sonne's 1°-a-day track to every body, so each sweeps the whole zodiac in the 400
  // days.
  for (int b = 0; b < kTransitBodies; ++b) s.lon[static_cast<std::size_t>(b)] = s.lon[0];
  for (std::uint8_t hs : {std::uint8_t{astro::kKoch}, std::uint8_t{astro::kEqual}}) {
    horoskop r = radix_with(body::Mars, 10.0, hs);
    // The MC apart from cusp 10, as with equal houses.
    r.lon[body::MC] = astro::norm360(r.haus[10] + 20.0);
    const auto hits = transit_suche(s, r, TransitSetup(), nullptr);
    bool moon = false, house10 = false;
    for (const TransitHit& h : hits) {
      moon = moon || h.moving == body::Mond;
      // kHouseTarget + n is the target code of cusp n.
      house10 = house10 || h.target == kHouseTarget + 10;
    }
    EXPECT_FALSE(moon);
    EXPECT_EQ(house10, hs == astro::kEqual) << int(hs);
  }
}

TEST(TransitSearch, SwitchesChooseTransitBodiesAndTargets) {
  DailySeries s = series_of(
      body::Sonne, [](double t) { return 1.0 * t; }, 400);
  for (int b = 0; b < kTransitBodies; ++b) s.lon[static_cast<std::size_t>(b)] = s.lon[0];
  const horoskop r = radix_with(body::Mars, 10.0);
  TransitSetup setup;
  setup.switches.slow_transit[body::Saturn] = false;  // "Transit langs."
  setup.switches.used[body::Venus] = false;           // "Verwendet?"
  setup.aspect_mask = 0x4;                            // Trigon only: no house targets
  bool saturn = false, venus = false, mars = false, houses = false;
  for (const TransitHit& h : transit_suche(s, r, setup, nullptr)) {
    saturn = saturn || h.moving == body::Saturn;
    venus = venus || h.target == body::Venus;
    mars = mars || h.target == body::Mars;
    houses = houses || h.target >= kHouseTarget;
    EXPECT_EQ(h.aspect, 2);
  }
  EXPECT_FALSE(saturn);
  EXPECT_FALSE(venus);
  EXPECT_TRUE(mars);
  EXPECT_FALSE(houses);
}

TEST(TransitSearch, PreviewStartsWithJupiterAndSaturnHouses) {
  // Jupiter stays at 50° and Saturn at 200° for all 41 days. With preview on, the first hits give
  // the houses they stand in at the start.
  DailySeries s = series_of(
      body::Jupiter, [](double) { return 50.0; }, 40);
  s.lon[body::Saturn].assign(41, 200.0f);
  const horoskop r = radix_with(body::Sonne, 10.0);  // cusps from 55° in steps of 30°
  TransitSetup setup;
  setup.preview = true;
  const auto hits = transit_suche(s, r, setup, nullptr);
  ASSERT_GE(hits.size(), 2u);
  EXPECT_EQ(hits[0].moving, body::Jupiter);
  EXPECT_EQ(hits[0].target, kHouseTarget + 12);  // 50° lies before cusp 1 at 55°
  EXPECT_EQ(hits[1].moving, body::Saturn);
  // Works out Saturn's expected house from the chart's own cusps, using house_of.
  EXPECT_EQ(hits[1].target, kHouseTarget + astro::house_of(200.0, r.haus));
  for (int k = 0; k < 2; ++k) {
    EXPECT_EQ(hits[static_cast<std::size_t>(k)].aspect, 0);
    EXPECT_EQ(hits[static_cast<std::size_t>(k)].motion, 0);
    // Preview hits have no span: entry and exit are both the first day.
    EXPECT_DOUBLE_EQ(hits[static_cast<std::size_t>(k)].entry_jd, kStart);
    EXPECT_DOUBLE_EQ(hits[static_cast<std::size_t>(k)].exit_jd, kStart);
  }
}

// Takes each day from the same FormulaPositions that transit_suche later asks for exact moments,
// so the samples and the refinement agree. Each call also counts in pos.days.
DailySeries series_from(FormulaPositions& pos, int days) {
  DailySeries s;
  s.start_jd = kStart;
  for (int i = 0; i <= days; ++i) {
    DayLongitudes d{};
    pos.day(kStart + i, d);
    for (std::size_t b = 0; b < d.size(); ++b) s.lon[b].push_back(static_cast<float>(d[b]));
  }
  return s;
}

TEST(TransitSearch, ExactMomentBetweenTheDays) {
  struct Case {
    const char* what;
    double x;
    std::function<double(double)> saturn;
    double moment;
    double tolerance;
  };
  // A crossing at a known moment, and a station touching the point without crossing it.
  const double cross = kStart + 20.37, touch = kStart + 20.6;
  // The crossing falls at day 20.37, between two samples. The retrograde case goes from just above
  // 0° to just below 360°. The station peaks at 79.8, 0.2° short of the target, so the expected
  // moment is the closest approach, with a looser tolerance.
  const Case cases[] = {
      {"crossing", 30.0, [&](double jd) { return 30.0 + 0.13 * (jd - cross); }, cross, 1e-5},
      {"retrograde crossing of 0 Widder", 0.0, [&](double jd) { return -0.07 * (jd - cross); },
       cross, 1e-5},
      {"station", 80.0, [&](double jd) { return 79.8 - 0.001 * (jd - touch) * (jd - touch); },
       touch, 1e-3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FormulaPositions pos;
    // Every other body is fixed at 250°, and only Saturn is switched on to move.
    pos.f = [&](int b, double jd) {
      return b == body::Saturn ? astro::norm360(c.saturn(jd)) : 250.0;
    };
    const auto hits = transit_suche(series_from(pos, 60), radix_with(body::Sonne, c.x),
                                    only(body::Saturn, body::Sonne), &pos);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_NEAR(hits[0].exact_jd, c.moment, c.tolerance);
    // The refined moment stays within a day of the sampled exact day.
    EXPECT_LE(std::fabs(hits[0].exact_jd - hits[0].exact_day_jd), 1.0);
  }
}

class CacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The folder is named by the random seed and the test name, so runs and tests do not share
    // cache files. remove_all clears what an earlier run left.
    dir = std::filesystem::temp_directory_path() /
          ("tarvic_trdat_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
           "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir);
  }
  void TearDown() override {
    // Restores owner permissions first, since some tests make the folder read-only. ec swallows
    // errors, for example when the path is a plain file or already gone.
    std::filesystem::permissions(dir, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(dir, ec);
  }
  static std::string read(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  std::filesystem::path dir;
  std::error_code ec;
  FormulaPositions pos;
};

TEST_F(CacheTest, MonthFileLayout) {
  TransitCache cache(dir, pos, true);
  std::string error;
  ASSERT_TRUE(cache.month(9, 2024, error)) << error;
  // The name is "tr", then the year, then the month without padding.
  const std::string text = read(dir / "tr20249.dat");
  // Header, then 30 + 3 days of 16 lines and an empty line.
  ASSERT_EQ(text.substr(0, 10), "9 2024 16\n");
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1 + 33 * 17);
  // The first line of day 0: the Sonne at 12:00 of 31 August 2024.
  char line[32];
  // Day 0's first value is the Sonne at noon, written with five decimals.
  std::snprintf(line, sizeof line, "%.5f\n", pos.f(0, astro::julian_day(8, 31, 2024, 12.0, true)));
  EXPECT_EQ(text.substr(10, std::strlen(line)), line);
  EXPECT_EQ(text.substr(text.size() - 2), "\n\n");
  EXPECT_EQ(cache_file_name(9, 2024, true), "tr20249.dat");
  EXPECT_EQ(cache_file_name(12, 2024, true), "tr202412.dat");
}

TEST_F(CacheTest, TwelveMonthsFromDecemberReadDecemberToNovember) {
  TransitCache cache(dir, pos, true);
  std::string error;
  // Twelve months from December 2024. Each month file starts on the prior month's last day, so the
  // series starts on 30 November.
  const auto s = load_series(cache, 12, 2024, 12, error);
  ASSERT_TRUE(s) << error;
  const std::vector<std::string> expected{
      "tr202412.dat", "tr20251.dat", "tr20252.dat", "tr20253.dat", "tr20254.dat",  "tr20255.dat",
      "tr20256.dat",  "tr20257.dat", "tr20258.dat", "tr20259.dat", "tr202510.dat", "tr202511.dat"};
  EXPECT_EQ(cache.files_read(), expected);
  EXPECT_EQ(cache.files_written(), 12);
  // Index i is day i from 30 November 2024; the months overlap by two days.
  EXPECT_DOUBLE_EQ(s->start_jd, astro::julian_day(11, 30, 2024, 12.0, true));
  EXPECT_EQ(s->last_index(), 365 + 1);  // 1 December 2024 .. 1 December 2025
  for (int i : {0, 1, 31, 32, 33, 200, 366}) {
    // Indices 31, 32 and 33 cross the join of the December and January files. The values must
    // match the formula to within float precision.
    for (int b : {0, 9, 15})
      EXPECT_NEAR(s->lon[static_cast<std::size_t>(b)][static_cast<std::size_t>(i)],
                  pos.f(b, s->start_jd + i), 1e-4)
          << i;
  }
  // A second list reads the files without computing anything.
  const int computed = pos.days;
  TransitCache again(dir, pos, true);
  ASSERT_TRUE(load_series(again, 12, 2024, 12, error));
  EXPECT_EQ(pos.days, computed);
  EXPECT_EQ(again.files_written(), 0);
}

TEST_F(CacheTest, ForeignOrDamagedFilesAreWrittenAnew) {
  std::filesystem::create_directories(dir);
  TransitCache cache(dir, pos, true);
  std::string error;
  ASSERT_TRUE(cache.month(3, 2025, error));
  const std::string good = read(dir / "tr20253.dat");
  const std::string damaged[] = {
      "3 2025 15\n" + good.substr(10),             // other body count
      "4 2025 16\n" + good.substr(10),             // other month
      good.substr(0, good.size() / 2),             // cut short
      good.substr(0, 40) + "x" + good.substr(41),  // not a number
      good + "1.0\n",                              // more than the days
      "",
  };
  // Each damaged variant must be rejected and written anew: one more file written, with content
  // identical to the good file byte for byte. The empty file is one of the variants.
  for (const std::string& bad : damaged) {
    std::ofstream(dir / "tr20253.dat", std::ios::binary) << bad;
    const int written = cache.files_written();
    ASSERT_TRUE(cache.month(3, 2025, error)) << error;
    EXPECT_EQ(cache.files_written(), written + 1);
    EXPECT_EQ(read(dir / "tr20253.dat"), good);
  }
}

TEST_F(CacheTest, FailuresAreReportedAndNothingIsCachedWithoutData) {
  std::string error;
  {
    // Failing positions make month() fail with a message naming Ephemeriden and leave no file
    // behind.
    pos.fail = true;
    TransitCache cache(dir, pos, true);
    EXPECT_FALSE(cache.month(1, 2025, error));
    EXPECT_NE(error.find("Ephemeriden"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(dir / "tr20251.dat"));
    pos.fail = false;
  }
  // Skipped when running as root, since root ignores the permission bits that make the folder
  // read-only.
  if (::geteuid() != 0) {
    std::filesystem::create_directories(dir);
    std::filesystem::permissions(
        dir, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    TransitCache cache(dir, pos, true);
    EXPECT_FALSE(cache.month(1, 2025, error));
    EXPECT_EQ(error, cache_error(dir / "tr20251.dat", "Open for Write"));
  }
  // A file where the folder should be.
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir.parent_path());
  std::ofstream(dir) << "x";
  TransitCache blocked(dir / "trdat", pos, true);
  EXPECT_FALSE(blocked.month(1, 2025, error));
  EXPECT_EQ(error, cache_error(dir / "trdat", " mkdir"));
  EXPECT_EQ(error.rfind("Schwerwiegender Datei-Fehler (", 0), 0u);
  std::filesystem::remove(dir);
}

TEST_F(CacheTest, FolderIsTheProgramFolderElseTheUserCache) {
  std::filesystem::create_directories(dir / "program");
  // A writable program folder gets its own trdat subfolder.
  EXPECT_EQ(transit_cache_folder(dir / "program"), dir / "program" / "trdat");
  if (::geteuid() != 0) {
    std::filesystem::permissions(
        dir / "program", std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    ::setenv("XDG_CACHE_HOME", dir.c_str(), 1);
    EXPECT_EQ(transit_cache_folder(dir / "program"), dir / "tarvic" / "trdat");
    ::unsetenv("XDG_CACHE_HOME");
  }
}

TEST(ProgressionLists, SolarArcConjunctionAtMostOncePerYear) {
  // Built from a folder that does not exist; this test relies on the Sonne needing no ephemeris
  // files.
  astro::Ephemeris eph("/nonexistent-ephemeris-directory");
  chart::CalcContext ctx(eph);
  horoskop r = radix_with(body::Mars, 33.0);
  // With about 1° of arc a year, the directed Sonne covers the 1.5° to Mars in the second year of
  // the span.
  r.lon[body::Sonne] = 31.5;  // directed Sonne meets Mars after about 1.5 years
  r.lon[body::Venus] = 31.9;
  r.daten.Datum = "01.07.1990 ";
  r.daten.Zeit = 12.0;
  ASSERT_TRUE(r.moment_from_input());
  ProgressionSetup setup;
  const auto hits = sonnenbogen_liste(r, 1990, 3, 1, setup, ctx);
  std::map<std::tuple<int, int, int>, int> per_year;
  int sun_mars = 0;
  for (const ProgressionHit& h : hits) {
    EXPECT_EQ(h.aspect, 0);
    // Each (moving, target, year) combination may appear at most once.
    EXPECT_EQ(++per_year[std::make_tuple(h.moving, h.target, h.year)], 1);
    EXPECT_GE(h.year, 1990);
    EXPECT_LE(h.year, 1992);
    if (h.moving == body::Sonne && h.target == body::Mars) {
      ++sun_mars;
      // At the hit the arc has carried the Sonne onto Mars.
      const double arc = chart::solar_arc(r, chart::progressed_moment(r, h.jd, h.year).prog_t,
                                          chart::SolarArcMethod::Naibod, eph);
      EXPECT_NEAR(astro::norm360(31.5 + arc), 33.0, 0.01);
    }
  }
  EXPECT_EQ(sun_mars, 1);
  // Hits come sorted by t_1900, never going backwards.
  for (std::size_t k = 1; k < hits.size(); ++k) EXPECT_LE(hits[k - 1].t_1900, hits[k].t_1900);
}

TEST(ProgressionLists, SecondaryHitWhereTheProgressedBodyReachesThePoint) {
  astro::Ephemeris eph("/nonexistent-ephemeris-directory");  // the Sonne needs no files
  chart::CalcContext ctx(eph);
  horoskop r;
  r.daten.Datum = "01.07.1990 ";
  r.daten.Zeit = 12.0;
  r.daten.geo.Laenge = 11.35;
  r.daten.geo.Breite = 48.08;
  // calculate returns 1 on success.
  ASSERT_EQ(chart::calculate(r, chart::kFromInput, chart::typ::Radix, ctx), 1);
  // Mars 2.5° ahead of the Sonne: the progressed Sonne (about 1° a year) reaches it in 1993.
  r.lon[body::Mars] = astro::norm360(r.lon[body::Sonne] + 2.5);
  bool failed = true;
  // failed starts as true, so the assertion shows that sekundaer_liste clears it.
  const auto hits = sekundaer_liste(r, 1990, 6, 1, ProgressionSetup(), ctx, failed);
  ASSERT_FALSE(failed);
  int found = 0;
  for (const ProgressionHit& h : hits) {
    if (h.moving != body::Sonne || h.target != body::Mars) continue;
    ++found;
    EXPECT_EQ(h.year, 1993);
    // The progressed chart of the hit's moment has its Sonne on Mars.
    horoskop p = r;
    // Rebuilds the progressed chart for the hit's date at 0:00 with no zone offset.
    p.daten.Datum = astro::date_text(h.day, h.month, h.year, true);
    p.daten.Zeit = 0.0;
    p.daten.Zeit_Diff = 0.0;
    ASSERT_EQ(chart::calculate_directed_from(p, r, chart::typ::Sekundaer, ctx), 1);
    EXPECT_NEAR(astro::diff_180(p.lon[body::Sonne], r.lon[body::Mars]), 0.0, 0.01);
  }
  EXPECT_EQ(found, 1);
}

TEST(ProgressionLists, AgePointRoundsAndQuadrants) {
  astro::Ephemeris eph("/nonexistent-ephemeris-directory");
  chart::CalcContext ctx(eph);
  horoskop r = radix_with(body::Sonne, 100.0);
  r.calc_typ = 0;
  r.daten.Datum = "01.07.1950 ";
  ASSERT_TRUE(r.moment_from_input());
  const auto first = alterspunkt_liste(r, list_kind::Alterspunkt1, 0x1F, ctx);
  const auto second = alterspunkt_liste(r, list_kind::Alterspunkt2, 0x1F, ctx);
  const auto rhythm = alterspunkt_liste(r, list_kind::Rhythmus, 0x1F, ctx);
  ASSERT_FALSE(first.empty());
  ASSERT_EQ(first.size(), second.size());
  for (std::size_t k = 0; k < first.size(); ++k) {
    EXPECT_NE(first[k].target, body::Asc);
    EXPECT_NE(first[k].target, body::MC);  // Koch: the MC is cusp 10
    // The second age point runs a constant 0.72 behind the first in t_1900.
    EXPECT_NEAR(second[k].t_1900 - first[k].t_1900, 0.72, 1e-12);
    EXPECT_GE(first[k].year, 1950);
    EXPECT_LT(first[k].year, 1950 + 73);
  }
  auto quadrants = [](const std::vector<ProgressionHit>& v, int kind) {
    std::vector<std::string> names;
    for (const ListGroup& g : progression_groups(v, kind, by_date)) names.push_back(g.name);
    return names;
  };
  const std::vector<std::string> up{"- 1. Quadrant", "- 2. Quadrant", "- 3. Quadrant",
                                    "- 4. Quadrant"};
  EXPECT_EQ(quadrants(first, list_kind::Alterspunkt1), up);
  // The Rhythmus list walks the quadrants in reverse order.
  EXPECT_EQ(quadrants(rhythm, list_kind::Rhythmus),
            (std::vector<std::string>{up[3], up[2], up[1], up[0]}));
  // With equal houses the MC is apart from cusp 10, so it becomes a target, with aspect 0 or 1.
  r.hausflg = astro::kEqual;
  bool mc = false;
  for (const ProgressionHit& h : alterspunkt_liste(r, list_kind::Alterspunkt1, 0x1F, ctx)) {
    if (h.target == body::MC) {
      mc = true;
      EXPECT_LE(h.aspect, 1);
    }
  }
  EXPECT_TRUE(mc);
}

TEST(ListTexts, EntriesGroupsHeadingsAndExport) {
  TransitHit a;
  a.moving = body::Saturn;
  a.target = body::Sonne;
  a.aspect = 0;
  a.motion = 3;
  a.day = 15;
  a.month = 3;
  a.year = 2025;
  a.exact_day_jd = 1;
  TransitHit b = a;
  b.moving = body::Jupiter;
  b.target = kHouseTarget + 10;
  b.motion = 0;
  b.exact_day_jd = 2;
  TransitHit c = a;
  c.target = body::Merkur;
  c.aspect = 2;
  c.motion = 1;
  c.month = 4;
  c.exact_day_jd = 40;
  // The fields are date, moving body, motion code with aspect, and target. A house target is shown
  // as "10. Feld".
  EXPECT_EQ(transit_entry(a), "15.03.25  Satu  ra Con  Sonn");
  EXPECT_EQ(transit_entry(b), "15.03.25  Jupi  d   10. Feld");
  EXPECT_EQ(transit_entry(c), "15.04.25  Satu  r  Tri  Merk");

  std::vector<TransitHit> hits{c, b, a};
  // Sorting by target puts bodies before house targets, and the house targets form the last group,
  // "Häuser".
  sort_transits(hits, by_target);
  EXPECT_EQ(hits[0].target, body::Sonne);
  EXPECT_EQ(hits[2].target, kHouseTarget + 10);
  const auto groups = transit_groups(hits, by_target);
  ASSERT_EQ(groups.size(), 3u);
  EXPECT_EQ(groups[2].name, "Häuser");
  sort_transits(hits, by_date);
  const auto months = transit_groups(hits, by_date);
  ASSERT_EQ(months.size(), 2u);
  EXPECT_EQ(months[0].name, "März 2025");
  EXPECT_EQ(months[0].count, 2u);

  // Hits of one month are written in two columns under the month heading, each column headed
  // "Radix", and a blank line follows each month.
  EXPECT_EQ(transit_export_text(hits, by_date, 3, 2025),
            "#VR_KENNUNG:Transit-Liste\n"
            "* Transit-Liste, ab März 2025\n"
            "März 2025" +
                std::string(16, ' ') + "Radix" + std::string(30, ' ') +
                "Radix\n"
                "15.03.25  Satu  ra Con  Sonn     15.03.25  Jupi  d   10. Feld\n"
                "\n"
                "April 2025\n"
                "15.04.25  Satu  r  Tri  Merk\n"
                "\n");

  ProgressionHit p;
  p.moving = body::Sonne;
  p.target = body::Mars;
  p.aspect = 3;
  p.day = 2;
  p.month = 1;
  p.year = 2001;
  // Progression entries are separated by tabs.
  EXPECT_EQ(progression_entry(p), "02.01.01\tSon\tSqr\tMar");
  // Sign targets count from Widder at 0, so kSignTarget + 4 is Löwe.
  p.target = kSignTarget + 4;
  EXPECT_EQ(progression_entry(p), "02.01.01\tSon\tin Löwe     ");

  horoskop r = radix_with(body::Sonne, 1.0);
  r.Bezeichnung = "Radix ";
  r.daten.Name = "Anna Muster";
  r.daten.Datum = "15.03.1980 ";
  // Zeit is read as hours and minutes after the point, so 14.3 is shown as 14:30. Zeit_Diff -1.0
  // becomes Zone -01:00.
  r.daten.Zeit = 14.3;
  r.daten.Zeit_Diff = -1.0;
  r.daten.geo.Ort = "München";
  ListHeadingInput in;
  in.radix = &r;
  in.kind = list_kind::Transit;
  in.start_month = 12;
  in.start_year = 2024;
  in.months = 12;
  auto lines = list_headings(in);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "Transit - Liste für Radix Anna Muster (Koch)");
  EXPECT_EQ(lines[1], "* 15.03.1980  14:30  Zone -01:00  München");
  // Twelve months from December 2024 end in November 2025.
  EXPECT_EQ(lines[2], "Transit Dezember 2024 - November 2025, von ausgewählten Planeten");
  in.kind = list_kind::Sonnenbogen;
  in.first_year = 2000;
  in.years = 5;
  // Five years from 2000 end in 2004.
  EXPECT_EQ(list_headings(in)[2], "Sonnenbogen 2000 - 2004, Bogen: Naibod");
  EXPECT_EQ(list_headings(in)[0].rfind("Sonnenbogen - Liste für", 0), 0u);
  in.kind = list_kind::Sekundaer;
  EXPECT_EQ(list_headings(in)[0].rfind("Sekundär - Liste für", 0), 0u);
  EXPECT_EQ(list_headings(in)[2], "Sekundär 2000 - 2004, von Sonne bis Jupiter");
  in.kind = list_kind::Rhythmus;
  EXPECT_EQ(list_headings(in)[0].rfind("7-Jahres-Rhythmus - Liste für", 0), 0u);
  EXPECT_EQ(list_headings(in)[2], "Retrograder 7-Jahres-Rhythmus");
}

TEST(ListSettings, ClampKeepsTheRanges) {
  ListSettings s;
  // clamp returns true when every field was already inside its range.
  EXPECT_TRUE(s.clamp());
  s.months = 30;
  s.years = 0;
  s.start_year = 9000;
  s.aspect_mask = 0xFFFF;
  EXPECT_FALSE(s.clamp());
  EXPECT_EQ(s.months, 24);
  EXPECT_EQ(s.years, 1);
  EXPECT_EQ(s.start_year, 3000);
  // months is capped at 24, years raised to at least 1, start_year capped at 3000 and the aspect
  // mask cut to its low 14 bits.
  EXPECT_EQ(s.aspect_mask, 0x3FFF);
}

}  // namespace
}  // namespace analysis
