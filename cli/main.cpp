// tarvic-cli: the headless companion of the desktop program.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "cli/commands.h"

namespace {

void usage() {
  std::fputs(
      "Aufruf: tarvic-cli BEFEHL [ARGUMENTE]\n"
      "  positions JD...   Positionen, Zeitgrößen und Nutation für Julianische Tage (Weltzeit)\n",
      stderr);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    usage();
    return 2;
  }
  std::vector<std::string> args(argv + 2, argv + argc);
  const std::string cmd = argv[1];
  if (cmd == "positions") return cli::cmd_positions(args);
  usage();
  return 2;
}
