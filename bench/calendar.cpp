// Calendar conversions and sidereal time for one moment.
#include "astro/calendar.h"

#include <benchmark/benchmark.h>

#include "astro/angles.h"

namespace {

void BM_JulianDay(benchmark::State& state) {
  int day = 1;
  for (auto _ : state) {
    benchmark::DoNotOptimize(astro::julian_day(7, day, 1987, 13.5, true));
    // Cycles day through 1..28, which is valid in every month: 28 % 28 + 1 gives 1.
    day = day % 28 + 1;
  }
}
BENCHMARK(BM_JulianDay);

void BM_CalendarFromJd(benchmark::State& state) {
  double jd = 2446995.0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(astro::calendar_from_jd(jd, true));
    // Adding 0.37 day each iteration changes both the date and the time of day.
    jd += 0.37;
  }
}
BENCHMARK(BM_CalendarFromJd);

void BM_DeltaTAndSiderealTime(benchmark::State& state) {
  // delta_t_days and sidereal_time are given days counted from kJdDayCountOrigin, not a Julian
  // day.
  double d = 2446995.0 - astro::kJdDayCountOrigin;
  for (auto _ : state) {
    benchmark::DoNotOptimize(astro::delta_t_days(d));
    benchmark::DoNotOptimize(astro::sidereal_time(d, 23.44, 0.004));
    d += 0.37;
  }
}
BENCHMARK(BM_DeltaTAndSiderealTime);

}  // namespace
