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
      "  positions [--ephem VERZ] JD...\n"
      "                    Positionen, Zeitgrößen und Nutation für Julianische Tage (Weltzeit)\n"
      "  houses --ramc GRAD --obliquity GRAD --lat GRAD --system koch|placidus|equal\n"
      "                    Häuserspitzen, Aszendent und MC\n"
      "  bench-chart [--ephem VERZ] N\n"
      "                    N Horoskope berechnen, nur die verstrichene Zeit ausgeben\n",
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
  if (cmd == "houses") return cli::cmd_houses(args);
  if (cmd == "bench-chart") return cli::cmd_bench_chart(args);
  usage();
  return 2;
}
