// Persistence: the browser's first page of a database of 100,000 charts sorted by name, date
// and Sonne, a name-prefix search, the import of 10,000 AAF persons with chart calculation,
// and writing and reading a document of 40 charts. The ephemeris data files are taken from
// TARVIC_EPHEM (without it the file bodies are missing and answered "no"); the generated
// database is kept in TARVIC_BENCH_DB (default /tmp/tarvic-bench-100k.mdb) between runs.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "chart/calc.h"
#include "storage/aaf.h"
#include "storage/browser.h"
#include "storage/database.h"
#include "storage/document.h"

namespace {

constexpr int kCharts = 100000;

std::string ephem_dir() {
  const char* dir = std::getenv("TARVIC_EPHEM");
  return dir && *dir ? dir : "/nonexistent-ephemeris-directory";
}

// Names from a fixed pseudo-random sequence: surnames with a shared stem, so that prefixes
// select many rows.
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
  for (std::size_t b = 0; b < h.lon.size(); ++b) {
    h.lon[b] = static_cast<double>((i * 7919u + b * 104729u) % 3600000u) / 10000.0;
  }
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

void first_page(benchmark::State& state, int sort, const char* prefix) {
  storage::datenbank& db = big_database();
  const analysis::orben_para orben;
  std::size_t rows = 0;
  for (auto _ : state) {
    storage::db_browser b(db);
    b.abfrage(0, sort, false, {}, orben, analysis::OrbRule::larger);
    const std::uint32_t top = b.name_suchen(prefix);
    const auto page = b.seite(top, 25);
    rows = page.size();
    benchmark::DoNotOptimize(page.data());
  }
  state.counters["rows"] = static_cast<double>(rows);
}

void BM_FirstPageByName(benchmark::State& state) {
  first_page(state, 0, "");
}
void BM_FirstPageByDate(benchmark::State& state) {
  first_page(state, 2, "");
}
void BM_FirstPageBySonne(benchmark::State& state) {
  first_page(state, 7, "");
}
void BM_NamePrefixSearch(benchmark::State& state) {
  first_page(state, 0, "Schneider 4711");
}
void BM_NamePrefixSearchByDate(benchmark::State& state) {
  first_page(state, 2, "Weber 12");
}
BENCHMARK(BM_FirstPageByName)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstPageByDate)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstPageBySonne)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NamePrefixSearch)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NamePrefixSearchByDate)->Unit(benchmark::kMillisecond);

void BM_AafImport10000(benchmark::State& state) {
  std::string text;
  for (unsigned i = 0; i < 10000; ++i) {
    chart::horoskop h = generated(i);
    h.daten.Name = "Person " + std::to_string(i);
    text += storage::aaf_schreiben(h, false);
  }
  const std::filesystem::path p = "/tmp/tarvic-bench-aaf.mdb";
  astro::Ephemeris eph(ephem_dir());
  chart::CalcContext ctx(eph);
  long missing = 0;
  ctx.ask = [&missing](int, const std::string&) {
    ++missing;
    return false;
  };
  std::size_t stored = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::remove(p);
    storage::datenbank db;
    db.db_anlegen(p);
    state.ResumeTiming();
    stored = storage::aaf_importieren(text, db, ctx, 0, true).gespeichert;
  }
  std::filesystem::remove(p);
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * 10000);
  state.counters["stored"] = static_cast<double>(stored);
  state.SetLabel(missing ? "ohne Dateikörper (TARVIC_EPHEM)" : "alle Körper");
}
BENCHMARK(BM_AafImport10000)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_Document40WriteRead(benchmark::State& state) {
  storage::dokument d;
  for (unsigned i = 0; i < 40; ++i) d.horoskope.push_back(generated(i));
  const std::filesystem::path p = "/tmp/tarvic-bench-40.tvc";
  for (auto _ : state) {
    storage::dokument_speichern(p, d);
    auto r = storage::dokument_oeffnen(p, nullptr);
    benchmark::DoNotOptimize(r);
  }
  std::filesystem::remove(p);
}
BENCHMARK(BM_Document40WriteRead)->Unit(benchmark::kMillisecond);

void BM_Document40InMemory(benchmark::State& state) {
  storage::dokument d;
  for (unsigned i = 0; i < 40; ++i) d.horoskope.push_back(generated(i));
  for (auto _ : state) {
    const auto bytes = storage::dokument_schreiben(d);
    storage::dokument r;
    storage::dokument_lesen(r, bytes);
    benchmark::DoNotOptimize(r);
  }
}
BENCHMARK(BM_Document40InMemory)->Unit(benchmark::kMicrosecond);

}  // namespace
