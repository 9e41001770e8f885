#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "astro/angles.h"
#include "astro/calendar.h"
#include "astro/ephemeris.h"
#include "astro/fill.h"
#include "astro/houses.h"
#include "astro/moment.h"
#include "cli/command_line.h"
#include "cli/commands.h"
#include "cli/installation.h"
#include "cli/parse.h"

namespace cli {

namespace {

// A few minutes of work at most.
constexpr long long kMaxCharts = 10'000'000;

struct BenchOptions {
  std::string ephem;  // empty: the installation's ephemeris folder
  std::vector<std::string> counts;
};

// N charts with all 23 bodies and Koch houses at 52°N 13°E, from 1 January 1900 in steps
// of 1.37 days; prints only the elapsed time, so whole processes can be compared.
int bench_chart(const BenchOptions& o) {
  const auto count = o.counts.size() == 1 ? parse_whole(o.counts[0], 1, kMaxCharts) : std::nullopt;
  if (!count) {
    std::fprintf(stderr, "bench-chart: eine Anzahl der Horoskope von 1 bis %lld erwartet\n",
                 kMaxCharts);
    return 2;
  }
  const long n = static_cast<long>(*count);
  const std::string ephem_dir = o.ephem.empty() ? installed_folders().ephemeris.string() : o.ephem;
  astro::Ephemeris eph(ephem_dir);
  std::array<double, 25> lon{};
  std::array<double, 19> lat{}, radius{}, daymot{};
  double check = 0;
  long missing = 0;
  const auto start = std::chrono::steady_clock::now();
  const double jd0 = astro::julian_day(1, 1, 1900, 0.0, true);
  for (long i = 0; i < n; ++i) {
    const double jd = jd0 + 1.37 * static_cast<double>(i);
    const double T = astro::century_count(jd);
    const astro::Moment m = astro::prepare_moment(T, 13.0);
    astro::FillTarget target{T, m.t_eph, lon, lat, radius, daymot, {}};
    astro::fill_positions(eph, target, 0, 22, [&](int, const std::string&) {
      ++missing;
      return false;
    });
    double geolat = 52.0 * astro::kDegToRad;
    const astro::Houses h = astro::compute_houses(m.ramc, m.obliquity, geolat, astro::kKoch);
    check += lon[9] + h.haus[1];
  }
  const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
  std::printf("%.6f\n", elapsed.count());
  if (missing) std::fprintf(stderr, "bench-chart: %ld fehlende Positionen\n", missing);
  return check == 12345.6789 ? 1 : 0;  // keeps the work observable
}

}  // namespace

void add_bench_chart(CLI::App& app, int& status) {
  auto o = std::make_shared<BenchOptions>();
  CLI::App* sub =
      add_command(app, "bench-chart", "N Horoskope berechnen, nur die verstrichene Zeit ausgeben");
  sub->add_option("--ephem", o->ephem, "Ordner der Ephemeriden-Dateien")->type_name("VERZ");
  sub->add_option("N", o->counts, "Anzahl der Horoskope")->type_name("N");
  sub->callback([sub, o, &status] {
    // A text such as "-5" or "nan" is read, and refused, as the count.
    for (const std::string& extra : sub->remaining()) o->counts.push_back(extra);
    status = bench_chart(*o);
  });
}

}  // namespace cli
