// The options of `tarvic-cli chart` and the charts they make, for the commands that draw or
// list them.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "astro/houses.h"
#include "chart/calc.h"
#include "chart/horoskop.h"
#include "cli/analysis.h"
#include "cli/commands.h"

namespace CLI {
class App;
}

namespace cli {

struct ChartKind;

struct ChartOptions {
  std::string name, date, time = "00:00", zone = "0:00", lon, lat, ort, land;
  std::string ephem;        // empty: the installation's ephemeris folder
  std::string houses_text;  // empty: Koch
  int houses = astro::kKoch;
  bool json = false;
  std::vector<std::string> type;  // the kind and its targets, as typed
  const ChartKind* kind = nullptr;
  std::vector<std::string> targets;
  AnalysisShow show;
};

// The chart options on `sub`.
void add_chart_options(CLI::App& sub, ChartOptions& o);
// After reading: the house system, the kind and its targets, the fields every chart needs and
// the arguments nobody knew; the error text when they do not fit.
std::optional<std::string> check_chart_options(const std::vector<std::string>& unknown,
                                               ChartOptions& o);
// The second chart's options (after --with), read and checked.
std::optional<std::string> read_second_chart(const std::vector<std::string>& args, ChartOptions& o);

// The program parameters of the analysis as shipped, with the derived element rows shown.
analysis::AnalysisParams cli_analysis_params();
struct BuiltCharts {
  chart::horoskop first;
  chart::horoskop second;  // only with --with
  bool with = false;
  std::vector<int> selected;
  std::string missing;  // bodies without ephemeris data
};

// Calculates the chart of `o` and the second chart of --with. 0, or the exit code after the
// message on stderr.
int build_charts(const ChartOptions& o, const SecondChartArgs& second, BuiltCharts& out,
                 const char* command);

// Whether the options' --type makes a chart from the radix (every kind but the radix).
bool makes_derived_chart(const ChartOptions& o);

// The ephemeris folder of the options: --ephem, else the installation's.
std::string chart_ephemeris_folder(const ChartOptions& o);

// The radix of `o` and, for a derived kind, the chart made from it, calculated in `ctx` (which
// also takes the atlas zones of --ort and --land). 0, or the exit code after the message on
// stderr prefixed with `command`.
int build_chart_and_kind(const ChartOptions& o, chart::CalcContext& ctx, chart::horoskop& radix,
                         chart::horoskop& made, const char* command);

}  // namespace cli
