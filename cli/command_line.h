// The command line of tarvic-cli, read with CLI11: German help and messages, and the checks
// every command shares.
#pragma once

#include <CLI/CLI.hpp>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "cli/text.h"

namespace cli {

// A subcommand of `app`; arguments it does not know are kept for `no_unknown_arguments`, so
// that each command names them in its own words.
inline CLI::App* add_command(CLI::App& app, const std::string& name,
                             const std::string& description) {
  CLI::App* sub = app.add_subcommand(name, description);
  sub->group("Befehle");
  sub->allow_extras();
  return sub;
}

// False, after "NAME: unbekanntes Argument 'X'" and with status 2, when `sub` kept one.
inline bool no_unknown_arguments(const CLI::App& sub, const char* name, int& status) {
  const std::vector<std::string> rest = sub.remaining();
  if (rest.empty()) return true;
  std::fprintf(stderr, "%s: unbekanntes Argument '%s'\n", name, valid_utf8(rest.front()).c_str());
  status = 2;
  return false;
}

// The program's command line, also read by the fuzz target: the global options and every
// command. `settings` receives --settings.
void build_command_line(CLI::App& app, int& status, std::string& settings,
                        const SecondChartArgs& second);

// Splits the arguments at the first "--with" (or "--target-chart"): what follows is the second
// chart's.
SecondChartArgs split_second_chart(std::vector<std::string>& args);

// The exit code and German message for a command line that CLI11 refused; help and version
// are printed to standard output and end with 0.
int command_line_failure(const CLI::App& app, const CLI::ParseError& e);

}  // namespace cli
