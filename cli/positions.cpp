#include <cstdio>

#include "cli/commands.h"

namespace cli {

int cmd_positions(const std::vector<std::string>& args) {
  if (args.empty()) {
    std::fputs("positions: mindestens ein Julianischer Tag erwartet\n", stderr);
    return 2;
  }
  return 0;
}

}  // namespace cli
