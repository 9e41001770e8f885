// The database browser "Vireon Datenbank" on 100,000 charts: opening (query,
// name search, first page), sorting by another column, and scrolling to the end of the
// result. Runs on the offscreen platform. The database is the one of the storage benchmark
// (TARVIC_BENCH_DB, default /tmp/tarvic-bench-100k.mdb), made when it is missing.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QScrollBar>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/grosse_datenbank.h"
#include "shell/dialoge/neue_datenbank.h"
#include "storage/database.h"

namespace {

using bench::big_database;
using bench::kCharts;

dialoge::BrowserUmfeld umfeld() {
  static analysis::orben_para orben;
  static dialoge::browser_zustand zustand;
  dialoge::BrowserUmfeld u;
  u.db = &big_database();
  u.orben = &orben;
  u.zustand = &zustand;
  return u;
}

void BM_BrowserOeffnen(benchmark::State& state) {
  const auto u = umfeld();
  for (auto _ : state) {
    dialoge::neue_datenbank dlg(u, 0, QStringLiteral("Schneider 4711"));
    dlg.show();  // the page takes the list's real height
    benchmark::DoNotOptimize(dlg.oben());
    state.counters["zeilen"] = dlg.zeilen_pro_seite();
  }
}

void BM_BrowserSortieren(benchmark::State& state) {
  dialoge::neue_datenbank dlg(umfeld(), 0, QString());
  dlg.show();
  const int spalte = static_cast<int>(state.range(0));
  for (auto _ : state) {
    dlg.sortieren(spalte);
    state.PauseTiming();
    dlg.sortieren(spalte == 0 ? 1 : 0);
    state.ResumeTiming();
  }
}

void BM_BrowserBisZumEnde(benchmark::State& state) {
  dialoge::neue_datenbank dlg(umfeld(), 0, QString());
  dlg.show();
  dlg.sortieren(static_cast<int>(state.range(0)));
  QScrollBar* r = dlg.rollbalken();
  for (auto _ : state) {
    r->setValue(r->maximum());
    state.PauseTiming();
    if (dlg.oben() + 1 != kCharts) state.SkipWithError("not at the end");
    r->setValue(0);
    state.ResumeTiming();
  }
}

// Columns: 0 Name, 2 Datum, 7 Sonne.
BENCHMARK(BM_BrowserOeffnen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BrowserSortieren)->Arg(2)->Arg(7)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BrowserBisZumEnde)->Arg(0)->Arg(2)->Arg(7)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  big_database();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
