// A complete birth interpretation of the example chart: title page, chart-data chapter and
// every chapter, from module files the size of the DD set (about 400 sections of 150 words),
// written atomically into the documents folder; the same with the shipped texts, and a yearly
// preview with its transit search over a warm cache (ephemeris files from TARVIC_EPHEM).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "analysis/period_lists.h"
#include "analysis/transit_cache.h"
#include "astro/ephemeris.h"
#include "chart/calc.h"
#include "chart/example_chart.h"
#include "chart/horoskop.h"
#include "settings/shipped_settings.h"
#include "texts/geburts_deutung.h"
#include "texts/jahresvorschau.h"
#include "texts/partner_deutung.h"
#include "texts/rahmen.h"
#include "texts/text_kontext.h"

namespace {

namespace fs = std::filesystem;

// kPlanets and files below list the same bodies in the same order, so index p picks a planet's key
// prefix and its module file together.
constexpr std::array<const char*, 10> kPlanets{"Son", "Mon", "Mer", "Ven", "Mar",
                                               "Jup", "Sat", "Ura", "Nep", "Plu"};
constexpr std::array<const char*, 12> kSigns{"ari", "tau", "gem", "can", "leo", "vir",
                                             "lib", "sco", "sag", "cap", "aqu", "pis"};

// A section of about 150 words with umlauts, as the text set has them.
void section(std::ofstream& out, const std::string& key) {
  // A section is its key on one line, then a heading, then four copies of one paragraph, closed by
  // a line "fin".
  out << key << "\nÜberschrift für " << key << "\n";
  for (int p = 0; p < 4; ++p) {
    out << "Hier steht ein Absatz mit gewöhnlicher Länge, der beschreibt, wie sich diese "
           "Stellung im Alltag zeigt; er nennt Beispiele aus Gesprächen, Entscheidungen und "
           "Gewohnheiten und schließt mit einer Aufgabe, die #0 betrifft.\n";
  }
  out << "fin\n";
}

// mkdtemp rewrites the X's of the template in place, so the template must be a writable array, and
// each call gets a directory of its own. The tree holds the phrase file under program and the
// module files under deutung.
fs::path make_installation() {
  char tmpl[] = "/tmp/bench_texts_XXXXXX";
  const fs::path root = mkdtemp(tmpl);
  fs::create_directories(root / "program");
  fs::create_directories(root / "deutung");
  std::ofstream phrases(root / "program/tvcdeut.dat");
  phrases << "20 Die Daten des Horoskops\n21 Planet, Position, Zeichen\n22 Haus (Vorlauf)\n"
             "28 %s nach %s\n30 Aspekte\n31  der Planeten\n";
  for (int n = 50; n < 60; ++n) phrases << n << " Zusatz " << n << "\n";
  // The general module holds 23 sections.
  std::ofstream allgem(root / "deutung/DDallgem.txt");
  for (const char* k :
       {"texteinl",      "textraum",           "textelemt1",        "textelemt2",
        "textasc1",      "textasc2",           "Haus-betont",       "Haus2-betont",
        "Planet-betont", "PersPlanet-schwach", "PersPlanet-betont", "TranPlanet-betont",
        "textSonne",     "textMond",           "textMerkur",        "textVenus",
        "textMars",      "textJupiter",        "textSaturn",        "textUranus",
        "textNeptun",    "textPluto",          "textschluss"})
    section(allgem, k);
  // The primary module holds 12 ascendant signs, 10 planets at the ascendant and 4 elements with
  // two sections each, 30 sections in all.
  std::ofstream primar(root / "deutung/DDprimar.txt");
  for (const char* s : kSigns) section(primar, std::string("Asc-in-") + s);
  for (const char* p : kPlanets) section(primar, std::string(p) + "-am-Asc");
  for (const char* e : {"Feue", "Erde", "Luft", "Wass"}) {
    section(primar, std::string(e) + "-betont");
    section(primar, std::string(e) + "-schwach");
  }
  const std::array<const char*, 10> files{"Sonn", "Mond", "Merk", "Venu", "Mars",
                                          "Jupi", "Satu", "Uran", "Nept", "Plut"};
  // Each planet file holds 12 sign sections, 12 house sections whose keys end with "." and three
  // sections for every later planet. The first planet gets 24 + 27 = 51 sections and the last gets
  // 24. With the other modules that makes 428 sections.
  for (std::size_t p = 0; p < files.size(); ++p) {
    std::ofstream f(root / "deutung" / (std::string("DD") + files[p] + ".txt"));
    for (const char* s : kSigns) section(f, std::string(kPlanets[p]) + "-in-" + s);
    for (int h = 1; h <= 12; ++h)
      section(f, std::string(kPlanets[p]) + "-in-" + std::to_string(h) + ".");
    // Only pairs with j greater than p are written, so each pair of planets appears once, in the
    // file of the earlier planet.
    for (std::size_t j = p + 1; j < kPlanets.size(); ++j)
      for (const char* c : {"con", "dis", "har"})
        section(f, std::string(kPlanets[p]) + "-" + c + "-" + kPlanets[j]);
  }
  return root;
}

// The installation is built once, before timing. Each iteration creates a new text context with a
// callback that ignores messages, then writes the document under root/Dokumente. An empty path
// returned marks the run as skipped.
void BM_BirthInterpretation(benchmark::State& state) {
  const fs::path root = make_installation();
  const chart::horoskop h = chart::example_chart();
  const auto orbs = storage::shipped_orb_tables();
  const std::vector<int> selected = chart::selected_bodies(chart::BodySwitches{});
  texts::RahmenDaten d;
  d.benutzer = "Benchmark";
  d.datum = "15.12.2026";
  d.hausvorlauf.fill(1);
  d.orbs = &orbs;
  d.selected = selected;
  const analysis::AnalysisParams params;
  for (auto _ : state) {
    // The context is created inside the loop, so its setup is part of each timed iteration.
    texts::text_kontext k(root, [](const std::string&) {});
    const std::string path = texts::geburts_deutung(k, h, d, params, root / "Dokumente");
    if (path.empty()) state.SkipWithError("no document");
    benchmark::DoNotOptimize(k.ausgabe_text().size());
  }
  std::error_code ec;
  // The error_code form of remove_all does not throw if removing fails.
  fs::remove_all(root, ec);
}
BENCHMARK(BM_BirthInterpretation)->Unit(benchmark::kMillisecond);

// The result stores a pointer to orbs, so orbs must outlive it. Every caller keeps its orbs as a
// local that lasts the whole benchmark.
texts::RahmenDaten frame(const std::vector<int>& selected, const analysis::orb_tables_t& orbs) {
  texts::RahmenDaten d;
  d.benutzer = "Benchmark";
  d.datum = "15.12.2026";
  d.hausvorlauf.fill(1);
  d.orbs = &orbs;
  d.selected = selected;
  return d;
}

// The same with the shipped text set (linked into the build tree).
void BM_BirthInterpretationShippedTexts(benchmark::State& state) {
  // TARVIC_TEXTDATA is a path defined at build time. The output goes to its own temporary
  // directory, so nothing is written into the text set.
  const fs::path root = TARVIC_TEXTDATA;
  const chart::horoskop h = chart::example_chart();
  const auto orbs = storage::shipped_orb_tables();
  const std::vector<int> selected = chart::selected_bodies(chart::BodySwitches{});
  const texts::RahmenDaten d = frame(selected, orbs);
  const analysis::AnalysisParams params;
  char tmpl[] = "/tmp/bench_texts_out_XXXXXX";
  const fs::path out = mkdtemp(tmpl);
  for (auto _ : state) {
    texts::text_kontext k(root, [](const std::string&) {});
    const std::string path = texts::geburts_deutung(k, h, d, params, out);
    if (path.empty()) state.SkipWithError("no document (texts missing?)");
    benchmark::DoNotOptimize(k.ausgabe_text().size());
  }
  std::error_code ec;
  fs::remove_all(out, ec);
}
BENCHMARK(BM_BirthInterpretationShippedTexts)->Unit(benchmark::kMillisecond);

// The yearly preview of a year: the transit search in its preview form over a warm daily
// cache (ephemeris files from TARVIC_EPHEM) and the document with the shipped texts.
void BM_YearPreviewWarmCache(benchmark::State& state) {
  const char* dir = std::getenv("TARVIC_EPHEM");
  astro::Ephemeris eph(dir && *dir ? dir : "/nonexistent-ephemeris-directory");
  chart::CalcContext ctx(eph);
  ctx.ask = [](int, const std::string&) { return false; };
  chart::horoskop radix;
  radix.daten.Name = "Erika Muster";
  radix.daten.Datum = "15.05.1970 ";
  radix.daten.Zeit = 14.30;
  radix.daten.Zeit_Diff = -1.0;
  radix.daten.geo.Laenge = 13.24;
  radix.daten.geo.Breite = 52.31;
  // calculate returns 1 on success. Any other result skips the benchmark before the work directory
  // is created.
  if (chart::calculate(radix, chart::kFromInput, chart::typ::Radix, ctx) != 1) {
    state.SkipWithError("chart not calculated");
    return;
  }
  const auto orbs = storage::shipped_orb_tables();
  const std::vector<int> selected = chart::selected_bodies(chart::BodySwitches{});
  const texts::RahmenDaten d = frame(selected, orbs);
  char tmpl[] = "/tmp/bench_preview_XXXXXX";
  const fs::path work = mkdtemp(tmpl);
  analysis::ListSettings s;
  s.start_month = 1;
  s.start_year = 2025;
  s.months = 12;
  analysis::TransitSetup setup;
  // The transit search uses the context's body switches in its preview form.
  setup.switches = ctx.switches;
  setup.preview = true;
  // Each call builds a new cache object over the same trdat directory and runs the search with
  // exact moments. It then writes the yearly preview into work, for the same year and months as s.
  // It reports false if the search fails or no document path comes back.
  const auto preview = [&] {
    analysis::EphemerisPositions pos(eph);
    analysis::TransitCache cache(work / "trdat", pos, true);
    std::vector<analysis::TransitHit> hits;
    std::string error;
    if (!analysis::transit_list(cache, radix, s, setup, true, hits, error)) return false;
    texts::text_kontext k(TARVIC_TEXTDATA, [](const std::string&) {});
    return !texts::jahresvorschau(k, radix, d, hits, {1, 2025, 12}, work).empty();
  };
  // This untimed first call fills the daily cache on disk, so every timed call finds it warm.
  if (!preview()) state.SkipWithError("no preview (TARVIC_EPHEM, texts?)");
  for (auto _ : state)
    if (!preview()) state.SkipWithError("no preview");
  std::error_code ec;
  fs::remove_all(work, ec);
}
BENCHMARK(BM_YearPreviewWarmCache)->Unit(benchmark::kMillisecond);

// The partner interpretation of two charts with their composite and the shipped texts.
void BM_PartnerInterpretation(benchmark::State& state) {
  // The ephemeris points at a directory that does not exist, and ask declines every question the
  // calculation raises.
  astro::Ephemeris eph("/nonexistent-ephemeris-directory");
  chart::CalcContext ctx(eph);
  ctx.ask = [](int, const std::string&) { return false; };
  // Both charts use the same place and zone and differ only in name, date, time and Geschlecht.
  const auto make = [&](const char* name, const char* date, double zeit, int sex) {
    chart::horoskop h;
    h.daten.Name = name;
    h.daten.Datum = date;
    h.daten.Zeit = zeit;
    h.daten.Zeit_Diff = -1.0;
    h.daten.geo.Laenge = 13.24;
    h.daten.geo.Breite = 52.31;
    h.daten.Geschlecht = static_cast<std::int16_t>(sex);
    chart::calculate(h, chart::kFromInput, chart::typ::Radix, ctx);
    return h;
  };
  const chart::horoskop a = make("Erika Muster", "15.05.1970 ", 14.30, 0);
  const chart::horoskop b = make("Max Mustermann", "02.10.1968 ", 3.10, 1);
  // composite_chart gathers its member charts from ctx.source. The composite's place is copied
  // from the first chart, because composite_chart reads GeoLong and GeoLat from daten.geo.
  chart::GivenCharts source(a, &b);
  ctx.source = &source;
  chart::horoskop c;
  c.daten.geo = a.daten.geo;
  // With fewer than two members, composite_chart sets calc_typ to -1 and returns 0, which skips
  // the run.
  if (chart::composite_chart(c, chart::typ::Composite, ctx) != 1) {
    state.SkipWithError("no composite");
    return;
  }
  const auto orbs = storage::shipped_orb_tables();
  const std::vector<int> selected = chart::selected_bodies(chart::BodySwitches{});
  const texts::RahmenDaten d = frame(selected, orbs);
  const analysis::AnalysisParams params;
  char tmpl[] = "/tmp/bench_partner_XXXXXX";
  const fs::path out = mkdtemp(tmpl);
  for (auto _ : state) {
    texts::text_kontext k(TARVIC_TEXTDATA, [](const std::string&) {});
    if (texts::partner_deutung(k, a, b, c, d, params, out).empty())
      state.SkipWithError("no document (texts missing?)");
  }
  std::error_code ec;
  fs::remove_all(out, ec);
}
BENCHMARK(BM_PartnerInterpretation)->Unit(benchmark::kMillisecond);

}  // namespace
