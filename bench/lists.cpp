// The period lists: a transit list of 12 months for every body and aspect with the daily
// position cache empty and warm (and with the exact moments), 99-year solar-arc and secondary
// lists. The ephemeris data files are
// taken from the directory in TARVIC_EPHEM (the transit lists need them).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "analysis/period_lists.h"
#include "analysis/transit_cache.h"
#include "astro/ephemeris.h"
#include "chart/calc.h"

namespace {

using chart::horoskop;

struct Setup {
  astro::Ephemeris eph;
  chart::CalcContext ctx;
  horoskop radix;
  std::filesystem::path cache =
      std::filesystem::temp_directory_path() / ("tarvic_bench_trdat_" + std::to_string(::getpid()));
  bool ok = false;

  Setup() : eph(directory()), ctx(eph) {
    ctx.ask = [](int, const std::string&) { return false; };
    radix.daten.Datum = "15.03.1980 ";
    radix.daten.Zeit = 14.30;
    radix.daten.Zeit_Diff = -1.0;
    radix.daten.geo.Laenge = 11.35;
    radix.daten.geo.Breite = 48.08;
    ok = chart::calculate(radix, chart::kFromInput, chart::typ::Radix, ctx) == 1;
  }
  ~Setup() {
    std::error_code ec;
    std::filesystem::remove_all(cache, ec);
  }
  static std::string directory() {
    const char* dir = std::getenv("TARVIC_EPHEM");
    return dir && *dir ? dir : "/nonexistent-ephemeris-directory";
  }
  bool transits(benchmark::State& state, bool exact = false) {
    analysis::EphemerisPositions pos(eph);
    analysis::TransitCache c(cache, pos, true);
    analysis::ListSettings s;
    s.start_month = 12;
    s.start_year = 2024;
    s.months = 12;
    analysis::TransitSetup setup;
    setup.aspect_mask = 0x3FFF;
    std::vector<analysis::TransitHit> hits;
    std::string error;
    if (!analysis::transit_list(c, radix, s, setup, exact, hits, error)) {
      state.SkipWithError(("Ephemeriden fehlen (TARVIC_EPHEM): " + error).c_str());
      return false;
    }
    benchmark::DoNotOptimize(hits.data());
    state.counters["hits"] = static_cast<double>(hits.size());
    return true;
  }
};

void BM_TransitList12MonthsCacheEmpty(benchmark::State& state) {
  Setup s;
  for (auto _ : state) {
    state.PauseTiming();
    std::error_code ec;
    std::filesystem::remove_all(s.cache, ec);
    state.ResumeTiming();
    if (!s.transits(state)) break;
  }
}
BENCHMARK(BM_TransitList12MonthsCacheEmpty)->Unit(benchmark::kMillisecond);

void BM_TransitList12MonthsCacheWarm(benchmark::State& state) {
  Setup s;
  if (!s.transits(state)) return;
  for (auto _ : state) {
    if (!s.transits(state)) break;
  }
}
BENCHMARK(BM_TransitList12MonthsCacheWarm)->Unit(benchmark::kMillisecond);

// The same with the exact moment of every hit searched between its days (for --json and the
// tooltips; the list itself shows the days).
void BM_TransitList12MonthsExactMoments(benchmark::State& state) {
  Setup s;
  if (!s.transits(state)) return;
  for (auto _ : state) {
    if (!s.transits(state, true)) break;
  }
}
BENCHMARK(BM_TransitList12MonthsExactMoments)->Unit(benchmark::kMillisecond);

void BM_SolarArcList99Years(benchmark::State& state) {
  Setup s;
  for (auto _ : state) {
    const auto hits =
        analysis::sonnenbogen_liste(s.radix, 1980, 99, 0x3FFF, analysis::ProgressionSetup(), s.ctx);
    benchmark::DoNotOptimize(hits.data());
    state.counters["hits"] = static_cast<double>(hits.size());
  }
}
BENCHMARK(BM_SolarArcList99Years)->Unit(benchmark::kMillisecond);

void BM_SecondaryList99Years(benchmark::State& state) {
  Setup s;
  for (auto _ : state) {
    bool failed = false;
    const auto hits = analysis::sekundaer_liste(s.radix, 1980, 99, 0x3FFF,
                                                analysis::ProgressionSetup(), s.ctx, failed);
    benchmark::DoNotOptimize(hits.data());
    state.counters["hits"] = static_cast<double>(hits.size());
  }
}
BENCHMARK(BM_SecondaryList99Years)->Unit(benchmark::kMillisecond);

}  // namespace
