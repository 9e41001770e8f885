/*
 * Builds the program's CLI11 command line with German labels and help, splits off the second
 * chart's arguments before parsing, and turns CLI11's parse errors into German messages and exit
 * codes. build_command_line installs GermanFormatter and the global options, then lets each add_
 * function register its subcommand; each receives `status` so the chosen command's callback can
 * leave its exit code there. split_second_chart works on the raw argument list before parsing, and
 * the SecondChartArgs it returns is held by reference by some commands, so it must outlive the
 * parse. command_line_failure takes the ParseError that parsing throws.
 */
#include "cli/command_line.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "base/version.h"

namespace cli {
namespace {

// CLI11 pads the option column by bytes; German type names ("LÄNGE", "±H:MM") take more bytes
// than places on the screen, so the column is padded by characters here.
class GermanFormatter : public CLI::Formatter {
 public:
  // Builds one help line: two spaces, the name and type, then padding up to column_width_ counted
  // in characters rather than bytes; if the name already reaches the column, the description moves
  // to a new line indented by the full column.
  std::string make_option(const CLI::Option* opt, bool is_positional) const override {
    std::string out = "  " + make_option_name(opt, is_positional) + make_option_opts(opt);
    const std::size_t shown =
        static_cast<std::size_t>(std::count_if(out.begin(), out.end(), [](char c) {
          // Counts every byte that is not a UTF-8 continuation byte (10xxxxxx), so a two-byte 'Ä'
          // counts once: "  --zone LÄNGE" is 15 bytes but 14 characters.
          return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
        }));
    const std::string description = make_option_desc(opt);
    // With the width of 34 set below, a 20-character name gets 14 spaces, while a 40-character
    // name gets a line break so the description still starts at column 34.
    if (shown < column_width_) {
      out.append(column_width_ - shown, ' ');
    } else if (!description.empty()) {
      out += '\n';
      out.append(column_width_, ' ');
    }
    // Each line break inside the description is followed by a full column of spaces, so later
    // description lines stay aligned under the first.
    for (const char c : description) {
      out += c;
      if (c == '\n') out.append(column_width_, ' ');
    }
    out += '\n';
    return out;
  }
};

}  // namespace

void build_command_line(CLI::App& app, int& status, std::string& settings,
                        const SecondChartArgs& second) {
  auto formatter = std::make_shared<GermanFormatter>();
  formatter->label("Usage", "Aufruf");
  formatter->label("OPTIONS", "OPTIONEN");
  formatter->label("Options", "Optionen");
  formatter->label("Positionals", "Argumente");
  formatter->label("SUBCOMMAND", "BEFEHL");
  formatter->label("SUBCOMMANDS", "BEFEHLE");
  formatter->label("Subcommands", "Befehle");
  formatter->label("REQUIRED", "nötig");
  formatter->label("TEXT", "TEXT");
  formatter->column_width(34);
  app.formatter(formatter);
  // Options added to `app` after this call fall into the "Optionen" group, matching the German
  // heading.
  app.option_defaults()->group("Optionen");
  app.set_help_flag("-h,--help", "diese Hilfe zeigen");
  app.set_version_flag("--version", std::string("tarvic-cli ") + base::kVersion,
                       "die Versionsnummer zeigen");
  app.add_option("--settings", settings,
                 "die Einstellungsdateien (bild_par.ini, orb_par.ini, pparam.ini) aus ORDNER "
                 "statt aus program/ der Installation")
      ->type_name("ORDNER");
  // Exactly one command is required; with none, CLI11 raises RequiredError, which
  // command_line_failure reports with the full help.
  app.require_subcommand(1);
  app.footer(
      "Datenbank-Befehle: --db PFAD, sonst program/Tvc_data.mdb der Installation.\n"
      "Hilfe zu einem Befehl: tarvic-cli BEFEHL --help");

  add_positions(app, status);
  add_houses(app, status);
  add_bench_chart(app, status);
  add_atlas(app, status);
  add_countries(app, status);
  add_chart(app, status, second);
  add_db(app, status);
  add_aaf_import(app, status);
  add_aaf_export(app, status);
  add_doc_info(app, status);
  add_v3_import(app, status);
  add_backup(app, status);
  add_tables(app, status, second);
  add_lists(app, status, second);
  add_text(app, status, second);
  add_correct(app, status, second);
  add_search(app, status, second);
#ifdef TARVIC_HAVE_VIEWS
  add_render(app, status, second);
#endif
}

SecondChartArgs split_second_chart(std::vector<std::string>& args) {
  SecondChartArgs second;
  // Only the first marker splits: [chart, A, --with, B, --with, C] leaves [chart, A] and returns
  // args [B, --with, C] with marker "--with".
  const auto with = std::find_if(args.begin(), args.end(), [](const std::string& a) {
    return a == "--with" || a == "--target-chart";
  });
  if (with == args.end()) return second;
  second.given = true;
  second.marker = *with;
  second.args.assign(with + 1, args.end());
  // Removing the marker and everything after it means CLI11 parses only the first chart's
  // arguments.
  args.erase(with, args.end());
  return second;
}

int command_line_failure(const CLI::App& app, const CLI::ParseError& e) {
  // Help and version arrive as ParseErrors with exit code 0; app.exit prints them.
  if (e.get_exit_code() == 0) {
    // --help or --version.
    app.exit(e);
    return 0;
  }
  const std::string what = e.what();
  // The message text before its first colon is the option's name, e.g. "--zone", which is printed
  // after the chosen command's name.
  if (dynamic_cast<const CLI::ArgumentMismatch*>(&e)) {
    // "--zone: 1 required TEXT missing": an option without its value, named by its command.
    const auto chosen = app.get_subcommands();
    // Before any command is recognised, the list is empty and the program name is used instead.
    const std::string command = chosen.empty() ? "tarvic-cli" : chosen.front()->get_name();
    std::fprintf(stderr, "%s: zu %s fehlt der Wert\n", command.c_str(),
                 valid_utf8(what.substr(0, what.find(':'))).c_str());
  } else if (dynamic_cast<const CLI::RequiredError*>(&e) ||
             dynamic_cast<const CLI::ExtrasError*>(&e)) {
    // No command, or one that does not exist.
    std::fputs("tarvic-cli: unbekannter oder fehlender Befehl\n", stderr);
    std::fputs(app.help().c_str(), stderr);
  } else if (what.find("--settings") != std::string::npos) {
    std::fputs("tarvic-cli: --settings braucht einen vorhandenen Ordner\n", stderr);
  } else {
    std::fprintf(stderr, "tarvic-cli: ungültige Angaben (%s)\n", valid_utf8(what).c_str());
  }
  // Every refused command line, other than help and version, ends with 2.
  return 2;
}

}  // namespace cli
