// The database browser "Vireon für Windows Datenbank" on 100,000 charts: opening (query,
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

#include "shell/dialoge/neue_datenbank.h"
#include "storage/database.h"

namespace {

constexpr unsigned kCharts = 100000;

std::string name_of(unsigned i) {
  static constexpr const char* kStems[] = {"Müller", "Meier",  "Schmidt", "Schneider", "Fischer",
                                           "Weber",  "Wagner", "Becker",  "Hoffmann",  "Schulz"};
  const unsigned h = i * 2654435761u;
  return std::string(kStems[h % 10]) + " " + std::to_string(h % 99991) + " " + std::to_string(i);
}

chart::horoskop generated(unsigned i) {
  chart::horoskop h;
  h.calc_typ = 0;
  h.Bezeichnung = "Radix ";
  h.daten.Name = name_of(i);
  char datum[16];
  std::snprintf(datum, sizeof datum, "%02u.%02u.%04u ", 1 + i % 28, 1 + (i / 28) % 12,
                1850 + (i * 7919u) % 170);
  h.daten.Datum = datum;
  h.daten.Zeit = (i % 24) + 0.01 * (i % 60);
  h.daten.Zeit_Diff = -1.0;
  h.daten.geo.Ort = "Ort " + std::to_string(i % 5000);
  h.daten.geo.Land = "D";
  h.daten.geo.Laenge = 13.24;
  h.daten.geo.Breite = 52.31;
  h.moment_from_input();
  for (std::size_t b = 0; b < h.lon.size(); ++b)
    h.lon[b] = static_cast<double>((i * 7919u + b * 104729u) % 3600000u) / 10000.0;
  for (std::size_t c = 0; c < h.haus.size(); ++c) h.haus[c] = 30.0 * static_cast<double>(c % 12);
  return h;
}

storage::datenbank& big_database() {
  static storage::datenbank db;
  if (db.offen()) return db;
  const char* env = std::getenv("TARVIC_BENCH_DB");
  const std::filesystem::path p = env && *env ? env : "/tmp/tarvic-bench-100k.mdb";
  if (db.db_oeffnen(p, false) == 1 && db.anzahl(0) == kCharts) return db;
  db.schliessen();
  std::filesystem::remove(p);
  if (!db.db_anlegen(p)) std::abort();
  storage::datenbank::sammel_transaktion t(db, 5000);
  for (unsigned i = 0; i < kCharts; ++i) {
    chart::horoskop h = generated(i);
    db.horoskop_speichern(h);
    t.zeile();
  }
  t.ende();
  return db;
}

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
