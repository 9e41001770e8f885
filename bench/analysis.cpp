// The analysis of charts of 18 bodies (Sonne..Vesta, Asc, MC): the aspect finder between two
// charts and within one, the half-sum trees with and without their layout, and the element
// count with the tension ruler. Longitudes come from a fixed pseudo-random sequence, orbs
// from the shipped orb tables.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "analysis/elements.h"
#include "analysis/halfsums.h"
#include "analysis/orbs.h"
#include "analysis/scratch.h"
#include "chart/horoskop.h"
#include "settings/shipped_settings.h"

namespace {

// The benchmarks cycle through this many generated charts with i % kCharts, so consecutive
// iterations work on different data.
constexpr int kCharts = 64;

struct Charts {
  // These are the bodies enabled by default-constructed switches. They fill body_slot and serve as
  // the body list for every analysis call.
  std::vector<int> selected = chart::selected_bodies(chart::BodySwitches());
  std::vector<chart::horoskop> charts;
  analysis::orb_tables_t tables = storage::shipped_orb_tables();
  analysis::AnalysisParams params;

  Charts() {
    // A xorshift64 generator with a fixed seed, so every run sees the same longitudes and cusps.
    std::uint64_t x = 0x9E3779B97F4A7C15ull;
    auto next = [&] {
      x ^= x << 13;
      x ^= x >> 7;
      x ^= x << 17;
      // The top 53 bits divided by 2^53 give a double in [0, 1).
      return static_cast<double>(x >> 11) / 9007199254740992.0;
    };
    params.taeger = false;
    for (std::size_t k = 0; k < 16; ++k) params.hausvorlauf[k] = 2;
    for (int c = 0; c < kCharts; ++c) {
      chart::horoskop h;
      h.calc_typ = 0;
      for (std::size_t k = 0; k < selected.size(); ++k) {
        h.body_slot[k] = static_cast<std::int16_t>(selected[k]);
      }
      // Every longitude slot gets a value in [0, 360), including slots that no selected body uses.
      for (double& lon : h.lon) lon = 360.0 * next();
      const double first = 360.0 * next();
      for (std::size_t n = 1; n <= 12; ++n) {
        // Cusps start at a random point and step by 30 degrees, each shifted by up to 4 degrees
        // either way. For example, first = 350 and n = 2 give about 380, which wraps to about 20.
        double cusp = first + 30.0 * static_cast<double>(n - 1) + 8.0 * (next() - 0.5);
        h.haus[n] = cusp >= 360.0 ? cusp - 360.0 : cusp;
      }
      // Slot 0 repeats cusp 12 and slot 13 repeats cusp 1, so the array closes the circle at both
      // ends.
      h.haus[0] = h.haus[12];
      h.haus[13] = h.haus[1];
      h.haus_ok = 1;
      charts.push_back(h);
    }
  }
};

const Charts& data() {
  static const Charts d;  // built once, read only
  return d;
}

void BM_AspComputeTwoCharts(benchmark::State& state) {
  const Charts& d = data();
  analysis::Scratch s;
  const analysis::OrbSetup orbs{d.tables, analysis::OrbRule::larger};
  std::size_t i = 0;
  for (auto _ : state) {
    const auto& a = d.charts[i % kCharts];
    const auto& b = d.charts[(i + 1) % kCharts];
    // Both the return value and the scratch's asp_matrix are marked as used, because the same
    // Scratch is reused in every iteration.
    benchmark::DoNotOptimize(analysis::asp_compute(s, orbs, d.selected, a, b));
    benchmark::DoNotOptimize(s.asp_matrix);
    ++i;
  }
}
BENCHMARK(BM_AspComputeTwoCharts);

void BM_AspComputeOneChart(benchmark::State& state) {
  const Charts& d = data();
  analysis::Scratch s;
  const analysis::OrbSetup orbs{d.tables, analysis::OrbRule::larger};
  std::size_t i = 0;
  for (auto _ : state) {
    const auto& a = d.charts[i++ % kCharts];
    // Passing the same chart as both arguments measures the aspects within one chart.
    benchmark::DoNotOptimize(analysis::asp_compute(s, orbs, d.selected, a, a));
    benchmark::DoNotOptimize(s.asp_matrix);
  }
}
BENCHMARK(BM_AspComputeOneChart);

void BM_HalfSumTrees(benchmark::State& state) {
  const Charts& d = data();
  std::size_t i = 0;
  for (auto _ : state) {
    const auto& a = d.charts[i++ % kCharts];
    auto trees = analysis::hs_trees(a, a, d.selected, d.params.hs_orb);
    benchmark::DoNotOptimize(trees.data());
  }
}
BENCHMARK(BM_HalfSumTrees);

void BM_HalfSumTreesBuildWithLayout(benchmark::State& state) {
  const Charts& d = data();
  // Declared outside the loop, so one vector is reused from call to call.
  std::vector<analysis::hs_tree> trees;
  std::size_t i = 0;
  for (auto _ : state) {
    const auto& a = d.charts[i % kCharts];
    const auto& b = d.charts[(i + 1) % kCharts];
    // Reset in each iteration, so every call starts from 24 and 0, whatever the previous call did
    // with them.
    int symbol = 24;
    int per_band = 0;
    benchmark::DoNotOptimize(analysis::hs_trees_build(trees, a, b, d.selected, d.params.hs_orb, 800,
                                                      600, symbol, per_band));
    ++i;
  }
}
BENCHMARK(BM_HalfSumTreesBuildWithLayout);

void BM_ElementCount(benchmark::State& state) {
  const Charts& d = data();
  analysis::Scratch s;
  std::size_t i = 0;
  for (auto _ : state) {
    const auto& a = d.charts[i++ % kCharts];
    // Only the data pointer of the result's v is marked as used.
    benchmark::DoNotOptimize(analysis::element_count(s, a, d.selected, d.params).v.data());
  }
}
BENCHMARK(BM_ElementCount);

void BM_TensionRuler(benchmark::State& state) {
  const Charts& d = data();
  std::size_t i = 0;
  for (auto _ : state) {
    const auto& a = d.charts[i++ % kCharts];
    auto r = analysis::tension_ruler(a, d.selected, d.params);
    benchmark::DoNotOptimize(r.data());
  }
}
BENCHMARK(BM_TensionRuler);

}  // namespace
