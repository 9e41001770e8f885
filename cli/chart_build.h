// The charts of the `tarvic-cli chart` options, for other commands that draw or list them.
#pragma once

#include <string>
#include <vector>

#include "chart/horoskop.h"

namespace cli {

struct BuiltCharts {
  chart::horoskop first;
  chart::horoskop second;  // only with --with
  bool with = false;
  std::vector<int> selected;
  std::string missing;  // bodies without ephemeris data
};

// Reads the chart options (a second chart after --with) and calculates. 0, or the exit code
// after the message on stderr.
int build_charts(const std::vector<std::string>& args, BuiltCharts& out, const char* command);

}  // namespace cli
