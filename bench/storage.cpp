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

#include "bench/grosse_datenbank.h"
#include "chart/calc.h"
#include "storage/aaf.h"
#include "storage/browser.h"
#include "storage/database.h"
#include "storage/document.h"

namespace {

// An unset or empty TARVIC_EPHEM gives a directory path that does not exist rather than an empty
// one, so the ephemeris is still built and the body files are simply not found there.
std::string ephem_dir() {
  const char* dir = std::getenv("TARVIC_EPHEM");
  return dir && *dir ? dir : "/nonexistent-ephemeris-directory";
}

using bench::big_database;
using bench::generated;

// Each iteration builds a new browser over the shared large database, runs the query with the
// given sort key, finds the row for the name prefix and reads 25 rows from that row on. Building
// the browser and running its query are both timed.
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
  // rows keeps the size of the last page read, so the counter shows how many rows one iteration
  // returned, at most 25.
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

// The AAF text for 10,000 generated persons, each renamed "Person i" so every name differs, is
// built once outside the timed loop.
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
  // The callback counts every question the calculation asks and declines it. The label after the
  // loop then reports whether any body went without its file.
  ctx.ask = [&missing](int, const std::string&) {
    ++missing;
    return false;
  };
  std::size_t stored = 0;
  for (auto _ : state) {
    // Deleting and recreating the database file is paused, so only the import of the 10,000
    // persons into an empty database is timed.
    state.PauseTiming();
    std::filesystem::remove(p);
    storage::datenbank db;
    db.db_anlegen(p);
    state.ResumeTiming();
    stored = storage::aaf_importieren(text, db, ctx, 0, true).gespeichert;
  }
  std::filesystem::remove(p);
  // Items are counted per person. For example, two iterations count 20,000 items.
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * 10000);
  state.counters["stored"] = static_cast<double>(stored);
  state.SetLabel(missing ? "ohne Dateikörper (TARVIC_EPHEM)" : "alle Körper");
}
// The run is fixed at two iterations.
BENCHMARK(BM_AafImport10000)->Unit(benchmark::kMillisecond)->Iterations(2);

// One AAF line of 1, 5 and 20 MB before a person: the time per byte stays the same.
void BM_AafLongLine(benchmark::State& state) {
  // range(0) is taken as mebibytes: 5 becomes 5 << 20 = 5,242,880 'x' characters on one comment
  // line. The line stands before the A93/B93 record of a single person.
  const std::size_t bytes = static_cast<std::size_t>(state.range(0)) << 20;
  const std::string text = "#COM:" + std::string(bytes, 'x') +
                           "\n#A93:Nach,Langer,m,01.01.1950,12:00,Bern,CH\n"
                           "#B93:0,46n57,7e26,1hE00,0\n";
  for (auto _ : state) {
    storage::aaf_leser r(text);
    auto h = r.aaf_lesen(0);
    benchmark::DoNotOptimize(h);
  }
  // The byte count covers the whole text, the person lines included, so the rate per byte can be
  // compared across the three sizes.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_AafLongLine)->Arg(1)->Arg(5)->Arg(20)->Unit(benchmark::kMillisecond);

// The name search of "db list --where" with a text of 1,000 to 100,000 characters.
void BM_NameSearchLongText(benchmark::State& state) {
  // The 1,000-chart database is built once. Only the browser query and the name search are timed.
  const std::filesystem::path p = "/tmp/tarvic-bench-where.mdb";
  std::filesystem::remove(p);
  storage::datenbank db;
  db.db_anlegen(p);
  {
    // The batch transaction lives only inside this block, so it is closed before the timed
    // searches begin. zeile() is called once for each stored chart.
    storage::datenbank::sammel_transaktion t(db, 1000);
    for (unsigned i = 0; i < 1000; ++i) {
      chart::horoskop h = generated(i);
      h.daten.Name = "Person " + std::to_string(i);
      db.horoskop_speichern(h);
      t.zeile();
    }
  }
  // The search text is "Person 5" followed by range(0) 'q' characters. No stored name contains a
  // q.
  const std::string such = "Person 5" + std::string(static_cast<std::size_t>(state.range(0)), 'q');
  for (auto _ : state) {
    storage::db_browser b(db);
    b.abfrage(0, 0, false, {}, {}, analysis::OrbRule::larger);
    benchmark::DoNotOptimize(b.name_suchen(such));
  }
  // The database is closed before its file is removed.
  db.schliessen();
  std::filesystem::remove(p);
}
BENCHMARK(BM_NameSearchLongText)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// Each iteration writes the 40 generated charts to one fixed file and opens that file again, so
// the time includes the file system.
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

// The same round trip through a byte buffer, with no file, is measured in microseconds.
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
