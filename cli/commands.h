#pragma once

#include <string>
#include <vector>

namespace cli {

int cmd_positions(const std::vector<std::string>& args);
int cmd_houses(const std::vector<std::string>& args);
int cmd_bench_chart(const std::vector<std::string>& args);
int cmd_atlas(const std::vector<std::string>& args);
int cmd_countries(const std::vector<std::string>& args);
int cmd_chart(const std::vector<std::string>& args);

}  // namespace cli
