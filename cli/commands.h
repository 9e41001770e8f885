#pragma once

#include <string>
#include <vector>

namespace cli {

int cmd_positions(const std::vector<std::string>& args);

}  // namespace cli
