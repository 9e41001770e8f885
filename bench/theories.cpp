// Elements, nutation and every analytic body (Sonne, Mond, Merkur, Venus, Mars, both nodes,
// Lilith, TrPluto) for one moment, and for runs of consecutive days.
#include <benchmark/benchmark.h>

#include "astro/angles.h"
#include "astro/ephemeris.h"
#include "astro/trpluto.h"

namespace {

constexpr int kCodes[] = {0, 1, 2, 3, 4, 10, 11, 13};

double all_analytic(astro::Ephemeris& eph, double t) {
  double sum = 0;
  astro::BodyPosition p;
  for (int code : kCodes) {
    eph.position(code, t, p);
    sum += p.lon;
  }
  sum += astro::trpluto_place((t + 18262.0) / astro::kDaysPerCentury).trpluto.lon;
  return sum;
}

void BM_OneMoment(benchmark::State& state) {
  astro::Ephemeris eph;
  double t = 18000.25;
  for (auto _ : state) {
    t += 0.37;  // a new moment each time, so no cache helps
    benchmark::DoNotOptimize(all_analytic(eph, t));
  }
}
BENCHMARK(BM_OneMoment);

void BM_ConsecutiveDays(benchmark::State& state) {
  const int days = static_cast<int>(state.range(0));
  for (auto _ : state) {
    astro::Ephemeris eph;
    double sum = 0;
    for (int i = 0; i < days; ++i) sum += all_analytic(eph, -20000.0 + i);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * days);
  state.counters["ns_per_moment"] =
      benchmark::Counter(static_cast<double>(state.iterations() * days),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ConsecutiveDays)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_ElementsAndNutation(benchmark::State& state) {
  double t = 1000.5;
  for (auto _ : state) {
    t += 1.0;
    benchmark::DoNotOptimize(astro::evaluate_elements(t));
  }
}
BENCHMARK(BM_ElementsAndNutation);

}  // namespace
