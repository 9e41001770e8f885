// The commands of tarvic-cli. Each adds its subcommand with its options to the program's
// command line; when it is chosen and its options are read, it runs and leaves its exit code
// in `status`.
#pragma once

#include <string>
#include <vector>

namespace CLI {
class App;
}

namespace cli {

// The options after "--with": the second chart of chart and render, read by each of them.
struct SecondChartArgs {
  bool given = false;
  std::vector<std::string> args;
  std::string marker = "--with";  // or "--target-chart", the target chart of search
};

void add_positions(CLI::App& app, int& status);
void add_houses(CLI::App& app, int& status);
void add_bench_chart(CLI::App& app, int& status);
void add_atlas(CLI::App& app, int& status);
void add_countries(CLI::App& app, int& status);
void add_chart(CLI::App& app, int& status, const SecondChartArgs& second);
void add_db(CLI::App& app, int& status);
void add_aaf_import(CLI::App& app, int& status);
void add_aaf_export(CLI::App& app, int& status);
void add_doc_info(CLI::App& app, int& status);
void add_v3_import(CLI::App& app, int& status);
void add_backup(CLI::App& app, int& status);
// Only when the Qt drawing layer is built (TARVIC_HAVE_VIEWS).
void add_render(CLI::App& app, int& status, const SecondChartArgs& second);
// PDF and PNG only with the Qt drawing layer.
void add_tables(CLI::App& app, int& status, const SecondChartArgs& second);
// Period lists; PDF and PNG come with the list view.
void add_lists(CLI::App& app, int& status, const SecondChartArgs& second);
// The interpretation texts: module checks.
void add_text(CLI::App& app, int& status, const SecondChartArgs& second);
// The birth-time correction from events.
void add_correct(CLI::App& app, int& status, const SecondChartArgs& second);
// The constellation search; its target chart follows "--target-chart".
void add_search(CLI::App& app, int& status, const SecondChartArgs& second);

}  // namespace cli
