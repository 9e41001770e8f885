// The constellation search: every transit of Saturn to the birth Sun in main aspects over 30
// years, and every conjunction of the Moon with the birth Sun over one year, as consecutive
// forward searches. Each trial moment is a whole chart calculation. The ephemeris data files
// (Saturn) are taken from the directory in TARVIC_EPHEM; without them the Saturn search ends
// at once (the label says so).
#include "tools/konstellation.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "astro/bodies.h"
#include "astro/ephemeris.h"
#include "chart/calc.h"

namespace {

using chart::horoskop;

struct Setup {
  astro::Ephemeris eph;
  chart::CalcContext ctx;
  horoskop birth;
  long missing = 0;

  Setup() : eph(directory()), ctx(eph) {
    ctx.ask = [this](int, const std::string&) {
      ++missing;
      return false;
    };
    birth.daten.Datum = "15.03.1980 ";
    birth.daten.Zeit = 14.30;
    birth.daten.Zeit_Diff = -1.0;
    birth.daten.geo.Laenge = 11.35;
    birth.daten.geo.Breite = 48.08;
    chart::calculate(birth, chart::kFromInput, chart::typ::Radix, ctx);
  }
  static std::string directory() {
    const char* dir = std::getenv("TARVIC_EPHEM");
    return dir && *dir ? dir : "/nonexistent-ephemeris-directory";
  }

  // Consecutive forward searches from `datum` until `years` have passed; returns the hits.
  int series(int body, std::uint16_t mask, const char* datum, double years, double gap_days,
             long& iterations) {
    horoskop t = birth;
    t.daten.Datum = datum;
    t.daten.Zeit = 12.0;
    chart::calculate(t, chart::kFromInput, chart::typ::Transit, ctx);
    const double end = t.t_1900 + years / 100.0;
    tools::SearchParameters p;
    p.moving_body = static_cast<std::uint16_t>(body);
    p.direction = 1;
    p.aspect_sets[0] = mask;
    p.choose_target_body(astro::body::Sonne, 0);
    int hits = 0;
    for (;;) {
      tools::SearchOutcome out;
      const int r = tools::konstellation_suchen(birth, t, p, ctx, {}, &out);
      iterations += out.iterations;
      if (r != 1 && r != 2) break;
      if (t.t_1900 > end) break;
      ++hits;
      t.t_1900 += gap_days / 36525.0;
      chart::calculate(t, chart::kFromMoment, chart::typ::Transit, ctx);
    }
    return hits;
  }
};

// Every hit of `body` with the aspects of `mask` to the birth chart over `years`.
void BM_SearchSeries(benchmark::State& state, int body, std::uint16_t mask, double years) {
  Setup s;
  int hits = 0;
  long iterations = 0;
  for (auto _ : state) {
    hits = s.series(body, mask, "01.01.2000 ", years, 2.0, iterations);
    benchmark::DoNotOptimize(hits);
  }
  state.counters["hits"] = hits;
  state.counters["charts_per_search"] =
      hits ? static_cast<double>(iterations) / static_cast<double>(state.iterations()) / hits : 0;
  state.SetLabel(s.missing ? "ohne Dateikörper (TARVIC_EPHEM)" : "alle Körper");
}
BENCHMARK_CAPTURE(BM_SearchSeries, SaturnThirtyYears, astro::body::Saturn, std::uint16_t{0x1F},
                  30.0)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SearchSeries, MoonOneYear, astro::body::Mond, std::uint16_t{0x01}, 1.0)
    ->Unit(benchmark::kMillisecond);

}  // namespace
