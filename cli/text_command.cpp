// tarvic-cli text: the interpretation texts without a window. "module-check" reads a text
// module as the engine does and names what its authors must fix.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "cli/commands.h"
#include "cli/json.h"
#include "cli/text.h"
#include "texts/module_check.h"
#include "texts/module_datei.h"

namespace cli {
namespace {

struct ModuleCheckOptions {
  std::string file;
  bool json = false;
};

int module_check(const ModuleCheckOptions& o) {
  std::string error;
  const auto f = texts::ModuleFile::read(o.file, error);
  if (!f) {
    std::fprintf(stderr, "text module-check: %s: %s\n", valid_utf8(o.file).c_str(),
                 valid_utf8(error).c_str());
    return 1;
  }
  const texts::ModuleCheck c = texts::module_check(*f);
  if (o.json) {
    Json out = {{"file", json_string(o.file)},
                {"lines", c.lines},
                {"includes", c.includes},
                {"continuations", c.continuations}};
    Json& problems = out["problems"] = Json::array();
    for (const auto& p : c.problems)
      problems.push_back({{"line", p.line}, {"text", json_string(p.text)}});
    std::puts(json_text(out).c_str());
  } else {
    std::printf("%s: %zu Zeilen, %zu Einbindungen (@), %zu Fortsetzungen (&), %zu Befunde\n",
                valid_utf8(o.file).c_str(), c.lines, c.includes, c.continuations,
                c.problems.size());
    for (const auto& p : c.problems)
      std::printf("Zeile %zu: %s\n", p.line, valid_utf8(p.text).c_str());
  }
  return c.problems.empty() ? 0 : 1;
}

}  // namespace

void add_text(CLI::App& app, int& status) {
  CLI::App* text = add_command(app, "text", "Deutungstexte: Textmodule prüfen");
  text->require_subcommand(1);
  auto o = std::make_shared<ModuleCheckOptions>();
  CLI::App* check = add_command(*text, "module-check",
                                "ein Textmodul lesen wie die Deutung und Verweise, Schlüssel, "
                                "Einbindungen im Kreis und zu lange Zeilen melden "
                                "(Rückgabe 1 bei Befunden)");
  check->add_option("FILE", o->file, "die Textmodul-Datei")->required()->type_name("DATEI");
  check->add_flag("--json", o->json, "als JSON");
  check->callback([check, o, &status] {
    if (!no_unknown_arguments(*check, "text module-check", status)) return;
    status = module_check(*o);
  });
}

}  // namespace cli
