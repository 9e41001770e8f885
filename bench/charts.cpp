// Whole charts: a radix from typed input data (fields read, moment, houses, 23 bodies, type),
// a solar return, a lunar return and a secondary progression. The ephemeris data files are
// taken from the directory in TARVIC_EPHEM; without it the file bodies are missing and
// answered "no" (the label says so).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "astro/ephemeris.h"
#include "astro/typed_input.h"
#include "chart/calc.h"
#include "chart/progress.h"
#include "chart/typed_chart.h"

namespace {

using chart::horoskop;

struct Setup {
  astro::Ephemeris eph;
  chart::CalcContext ctx;
  long missing = 0;
  std::string label;

  Setup() : eph(directory()), ctx(eph) {
    ctx.ask = [this](int, const std::string&) {
      ++missing;
      return false;
    };
  }
  static std::string directory() {
    const char* dir = std::getenv("TARVIC_EPHEM");
    return dir && *dir ? dir : "/nonexistent-ephemeris-directory";
  }
  void finish(benchmark::State& state) {
    state.SetLabel(missing ? "ohne Dateikörper (TARVIC_EPHEM)" : "alle Körper");
  }
};

// Typed input data of many different moments, so that no cache holds the last one.
struct Typed {
  std::string date, time, zone, lon, lat;
};

std::vector<Typed> typed_inputs() {
  std::vector<Typed> v;
  for (int i = 0; i < 64; ++i) {
    char date[32], time[16];
    std::snprintf(date, sizeof date, "%02d.%02d.%04d", 1 + i % 28, 1 + i % 12, 1900 + 3 * i);
    std::snprintf(time, sizeof time, "%02d:%02d", i % 24, (7 * i) % 60);
    v.push_back({date, time, i % 2 ? "-1:00" : "5:00", i % 3 ? "13e24" : "74w00",
                 i % 3 ? "52n31" : "40n43"});
  }
  return v;
}

bool radix_from_typed(const Typed& t, horoskop& h, chart::CalcContext& ctx) {
  const astro::Today today{1, 1, 2024};
  if (chart::input_from_typed({t.date, t.time, t.zone, t.lon, t.lat}, today, h.daten)) return false;
  return chart::calculate(h, chart::kFromInput, chart::typ::Radix, ctx) == 1;
}

void BM_RadixFromTypedInput(benchmark::State& state) {
  Setup s;
  const std::vector<Typed> inputs = typed_inputs();
  std::size_t i = 0;
  for (auto _ : state) {
    horoskop h;
    if (!radix_from_typed(inputs[i++ % inputs.size()], h, s.ctx)) state.SkipWithError("Eingabe");
    benchmark::DoNotOptimize(h.lon);
  }
  s.finish(state);
}
BENCHMARK(BM_RadixFromTypedInput)->Unit(benchmark::kMicrosecond);

class OneRadix : public chart::ChartSource {
 public:
  horoskop radix;
  std::vector<const horoskop*> document_charts() const override { return {&radix}; }
  std::optional<horoskop> read_stored(int, std::uint32_t) override { return std::nullopt; }
  void add_to_document(const horoskop&) override {}
  const horoskop* current_first() const override { return &radix; }
  const horoskop* current_second() const override { return nullptr; }
};

// The radix of 1970 as the document's only chart and the source of derived charts.
bool radix_1970(Setup& s, OneRadix& doc, benchmark::State& state) {
  doc.radix.VR_ID = 1;
  if (!radix_from_typed({"15.05.1970", "14:30", "-1:00", "13e24", "52n31"}, doc.radix, s.ctx)) {
    state.SkipWithError("Radix");
    return false;
  }
  s.ctx.source = &doc;
  return true;
}

// A return of the given type from a radix of 1970, for a year or a date that moves on with
// every iteration.
void BM_Return(benchmark::State& state) {
  const int type = static_cast<int>(state.range(0));
  Setup s;
  OneRadix doc;
  if (!radix_1970(s, doc, state)) return;
  horoskop base = doc.radix;
  base.calc_typ = static_cast<std::int8_t>(type);
  base.src_calctyp = chart::typ::Radix;
  base.src_ID = 1;
  int k = 0;
  for (auto _ : state) {
    horoskop h = base;
    int ok = 0;
    if (type == chart::typ::Solar) {
      h.jahr = static_cast<std::int16_t>(1971 + k++ % 80);
      ok = chart::solar_return(h, s.ctx);
    } else {
      char date[16];
      std::snprintf(date, sizeof date, "%02d.%02d.%04d ", 1 + k % 28, 1 + k % 12, 1971 + k % 80);
      ++k;
      h.daten.Datum = date;
      ok = chart::lunar_return(h, s.ctx);
    }
    if (!ok) state.SkipWithError("Revolution");
    benchmark::DoNotOptimize(h.lon);
  }
  s.finish(state);
}
BENCHMARK(BM_Return)
    ->ArgName("typ")
    ->Arg(chart::typ::Solar)
    ->Arg(chart::typ::Lunar)
    ->Unit(benchmark::kMicrosecond);

// A secondary progression of a radix of 1970 (progressed moment, moment, 23 bodies, the
// interpolated axes) for a date of interest that moves on with every iteration.
void BM_Secondary(benchmark::State& state) {
  Setup s;
  OneRadix doc;
  if (!radix_1970(s, doc, state)) return;
  horoskop base = doc.radix;
  base.src_calctyp = chart::typ::Radix;
  base.src_ID = 1;
  int k = 0;
  for (auto _ : state) {
    horoskop h = base;
    char date[16];
    std::snprintf(date, sizeof date, "%02d.%02d.%04d ", 1 + k % 28, 1 + k % 12, 1971 + k % 80);
    ++k;
    h.daten.Datum = date;
    if (!chart::calculate_directed(h, chart::typ::Sekundaer, s.ctx))
      state.SkipWithError("Sekundär");
    benchmark::DoNotOptimize(h.lon);
  }
  s.finish(state);
}
BENCHMARK(BM_Secondary)->Unit(benchmark::kMicrosecond);

}  // namespace
