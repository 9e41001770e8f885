// tarvic-cli: the headless companion of the desktop program.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <new>
#include <string>
#include <vector>

#include "base/file_io.h"
#include "cli/command_line.h"
#include "cli/installation.h"

namespace {

int run(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  const cli::SecondChartArgs second = cli::split_second_chart(args);
  CLI::App app("tarvic-cli: Horoskope, Atlas, Datenbank und Bilder ohne Bildschirm", "tarvic-cli");
  int status = 0;
  std::string settings;
  cli::build_command_line(app, status, settings, second);
  // The settings folder is needed while the command runs, so it is taken before.
  app.get_option("--settings")->trigger_on_parse()->each([&](const std::string& folder) {
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec))
      throw CLI::ValidationError("--settings", "kein Ordner");
    cli::use_settings_folder(folder);
  });
  std::reverse(args.begin(), args.end());
  try {
    app.parse(args);
  } catch (const CLI::ParseError& e) {
    return cli::command_line_failure(app, e);
  }
  return status;
}

// What was printed must have reached its reader: a full disk or a closed pipe is a failure.
int output_checked(int status) {
  errno = 0;
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    const int e = errno;
    std::fprintf(stderr, "tarvic-cli: die Ausgabe ließ sich nicht vollständig schreiben%s%s\n",
                 e != 0 ? ": " : "", e != 0 ? base::german_error(e).c_str() : "");
    return status != 0 ? status : 1;
  }
  return status;
}

}  // namespace

// The last line of defence: whatever a command did not catch ends with a German message and a
// non-zero exit, never with an abort.
int main(int argc, char** argv) {
  try {
    return output_checked(run(argc, argv));
  } catch (const std::bad_alloc&) {
    std::fputs("tarvic-cli: nicht genügend Arbeitsspeicher, Abbruch\n", stderr);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "tarvic-cli: unerwarteter Fehler, Abbruch: %s\n", e.what());
  } catch (...) {
    std::fputs("tarvic-cli: unerwarteter Fehler, Abbruch\n", stderr);
  }
  std::fflush(stdout);
  return 70;
}
