// The birth-time correction: "Alles Rechnen" for 10 events with all nine methods and the
// shipped orbs and switches, and one method of one event. The ephemeris data files are taken
// from the directory in TARVIC_EPHEM; without them only Sun..Mars and the axes have positions
// (the outer bodies are left out of the body list then).
#include "tools/korrektur.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "astro/ephemeris.h"
#include "chart/calc.h"
#include "settings/shipped_settings.h"

namespace {

using chart::horoskop;

// Holds the ephemeris, the calculation context, a fixed radix of 1960 and the shipped correction
// parameters. The constructor calculates the radix, and `ok` records whether that succeeded.
struct Setup {
  astro::Ephemeris eph;
  chart::CalcContext ctx;
  horoskop radix;
  storage::korrektur_para para = storage::shipped_correction();
  bool ok = false;

  // switches() runs in the initializer, so which bodies are used depends on TARVIC_EPHEM.
  Setup() : eph(directory()), ctx(eph, switches()) {
    ctx.ask = [](int, const std::string&) { return false; };
    radix.daten.Name = "Bench";
    radix.daten.Datum = "15.03.1960 ";
    radix.daten.Zeit = 14.30;
    radix.daten.Zeit_Diff = -1.0;
    radix.daten.geo.Laenge = 11.35;
    radix.daten.geo.Breite = 48.08;
    ok = chart::calculate(radix, chart::kFromInput, chart::typ::Radix, ctx) == 1;
    // Every method switch is set to 1, so alles_rechnen runs every method.
    para.methode_ein.fill(1);
  }
  static std::string directory() {
    const char* dir = std::getenv("TARVIC_EPHEM");
    // The empty string also tells switches() to leave out the outer bodies.
    return dir && *dir ? dir : "";
  }
  static chart::BodySwitches switches() {
    chart::BodySwitches s;
    if (directory().empty())
      for (std::size_t i = 5; i < s.used.size(); ++i) s.used[i] = false;
    return s;
  }
  tools::Korrektur with_events(int count) {
    tools::Korrektur k(radix, para, ctx);
    for (int i = 0; i < count; ++i) {
      chart::ereignis e;
      e.VR_ID = static_cast<std::uint32_t>(i + 1);
      e.daten.Name = "Ereignis " + std::to_string(i + 1);
      // Events are four years apart from 1975, and the day 3 + 2i stays at or below 21 for ten
      // events. For example, i = 3 gives "09.04.1987 ".
      const int year = 1975 + 4 * i;
      const int month = 1 + (5 * i) % 12;
      char datum[16];
      std::snprintf(datum, sizeof datum, "%02d.%02d.%04d ", 3 + 2 * i, month, year);
      e.daten.Datum = datum;
      e.daten.Zeit = 12.0;
      e.daten.Zeit_Diff = -1.0;
      // Every event uses the radix's place.
      e.daten.geo = radix.daten.geo;
      k.add_event(e);
    }
    return k;
  }
};

// One Setup is built on first use and shared by both benchmarks, so the radix is calculated only
// once.
Setup& setup() {
  static Setup s;
  return s;
}

void BM_AllesRechnen10Events(benchmark::State& state) {
  Setup& s = setup();
  if (!s.ok) {
    state.SkipWithError("Radix nicht berechnet");
    return;
  }
  std::size_t entries = 0;
  for (auto _ : state) {
    // A new Korrektur with fresh events is built inside the timed loop, so its construction counts
    // in the time.
    tools::Korrektur k = s.with_events(10);
    k.alles_rechnen();
    benchmark::DoNotOptimize(k.overall_mean());
    // Reset in each iteration, so the counter reports the entries of the last run only.
    entries = 0;
    for (const auto& e : k.events())
      for (const auto& m : e.methods) entries += m.entries.size();
  }
  state.counters["entries"] = static_cast<double>(entries);
}
BENCHMARK(BM_AllesRechnen10Events)->Unit(benchmark::kMillisecond);

void BM_MethodeRechnen(benchmark::State& state) {
  Setup& s = setup();
  const int m = static_cast<int>(state.range(0));
  for (auto _ : state) {
    tools::Korrektur k = s.with_events(1);
    // Only method m of the single event 0 is calculated.
    k.methode_rechnen(0, m);
    benchmark::DoNotOptimize(k.events()[0].methods[static_cast<std::size_t>(m)].mean);
  }
}
BENCHMARK(BM_MethodeRechnen)->DenseRange(0, 8)->Unit(benchmark::kMillisecond);

}  // namespace
