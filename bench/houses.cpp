// House cusps for one moment in each system (Berlin, 52.5 degrees north).
#include "astro/houses.h"

#include <benchmark/benchmark.h>

#include "astro/angles.h"

namespace {

void BM_Houses(benchmark::State& state) {
  const auto sys = static_cast<astro::HouseSystem>(state.range(0));
  const double lat_deg = static_cast<double>(state.range(1));
  const double eps = 23.4392911 * astro::kDegToRad;
  double ramc = 1.234;
  for (auto _ : state) {
    double lat = lat_deg * astro::kDegToRad;
    benchmark::DoNotOptimize(ramc);
    astro::Houses h = astro::compute_houses(ramc, eps, lat, sys);
    benchmark::DoNotOptimize(h);
  }
  state.SetLabel(astro::house_system_names[sys]);
}

BENCHMARK(BM_Houses)->ArgNames({"system", "lat"})->ArgsProduct({{0, 1, 2}, {52, 66}});

void BM_HouseOf(benchmark::State& state) {
  double lat = 52.5 * astro::kDegToRad;
  const astro::Houses h = astro::compute_houses(1.234, 0.409, lat, astro::kKoch);
  double lon = 0.0;
  for (auto _ : state) {
    lon = astro::norm360(lon + 37.1);
    benchmark::DoNotOptimize(astro::house_of(lon, h.haus));
  }
}
BENCHMARK(BM_HouseOf);

}  // namespace
