// tarvic-cli text: the interpretation texts without a window. "module-check" reads a text
// module as the engine does and names what its authors must fix.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "cli/chart_build.h"
#include "cli/command_line.h"
#include "cli/commands.h"
#include "cli/installation.h"
#include "cli/json.h"
#include "cli/text.h"
#include "texts/geburts_deutung.h"
#include "texts/module_check.h"
#include "texts/module_datei.h"
#include "texts/profil_ini.h"
#include "texts/text_kontext.h"
#include "texts/textprogramm.h"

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

struct SectionOptions {
  std::string file, key;
  int level = 0;
  bool plain = false;
};

// The section as the engine writes it into a document, RTF or plain; the engine's messages
// go to stderr and make the exit code 1.
int section(const SectionOptions& o) {
  std::string error;
  auto f = texts::ModuleFile::read(o.file, error);
  if (!f) {
    std::fprintf(stderr, "text section: %s: %s\n", valid_utf8(o.file).c_str(),
                 valid_utf8(error).c_str());
    return 1;
  }
  bool reported = false;
  texts::text_kontext k(".", [&](const std::string& m) {
    std::fprintf(stderr, "text section: %s\n", m.c_str());
    reported = true;
  });
  k.extra_setzen(std::move(*f));
  if (o.plain) k.plain_setzen();
  k.abschnitt_suchen(argument_text(o.key), texts::Datei::extra, o.level);
  std::fputs(k.ausgabe_text().c_str(), stdout);
  return reported ? 1 : 0;
}

struct BirthOptions {
  ChartOptions chart;
  std::string out, texts;
};

// The program parameters that the interpretation reads.
analysis::AnalysisParams interpretation_params(const storage::programm_para& p) {
  analysis::AnalysisParams a = cli_analysis_params();
  a.taeger = p.methode_taeger != 0;
  a.element_werte = p.element_werte;
  a.hausvorlauf = p.hausvorlauf;
  return a;
}

int birth(BirthOptions& o, CLI::App& sub) {
  if (const auto err = check_chart_options(sub.remaining(), o.chart)) {
    std::fprintf(stderr, "text birth: %s\n", valid_utf8(*err).c_str());
    return 2;
  }
  if (!o.out.empty() && !std::string_view(o.out).ends_with(".rtf")) {
    std::fputs("text birth: --out braucht die Endung .rtf\n", stderr);
    return 2;
  }
  BuiltCharts charts;
  if (const int rc = build_charts(o.chart, SecondChartArgs{}, charts, "text birth")) return rc;
  if (!charts.missing.empty())
    std::fprintf(stderr, "text birth: Ephemeriden-Daten fehlen für %s\n", charts.missing.c_str());
  const auto& para = program_settings();
  texts::RahmenDaten d = texts::rahmen_daten(para, orb_tables(), charts.selected);
  std::vector<std::string> messages;
  const std::filesystem::path root =
      o.texts.empty() ? installed_folders().installation : std::filesystem::path(o.texts);
  texts::text_kontext k(root, [&](const std::string& m) { messages.push_back(m); });
  const std::string path = texts::geburts_deutung(k, charts.first, d, interpretation_params(para),
                                                  texts::dokumente_ordner(), o.out);
  for (const auto& m : messages) std::fprintf(stderr, "text birth: %s\n", valid_utf8(m).c_str());
  if (o.chart.json) {
    Json out = {{"path", json_string(path)}, {"written", !path.empty()}};
    Json& list = out["messages"] = Json::array();
    for (const auto& m : messages) list.push_back(json_string(m));
    std::puts(json_text(out).c_str());
  } else if (!path.empty()) {
    std::printf("%s\n", valid_utf8(path).c_str());
  }
  return path.empty() ? 1 : 0;
}

struct SingleOptions {
  ChartOptions chart;
  std::string out, texts;
  int body = -1;
};

// The single-topic text of the wheel's click, in plain text.
int single(SingleOptions& o, CLI::App& sub) {
  if (const auto err = check_chart_options(sub.remaining(), o.chart)) {
    std::fprintf(stderr, "text single: %s\n", valid_utf8(*err).c_str());
    return 2;
  }
  if (o.body < 0 || o.body > 25 || o.body == 24) {
    std::fputs("text single: --body N: ein Körper 0..22, 23 Aszendent oder 25 Elemente\n", stderr);
    return 2;
  }
  BuiltCharts charts;
  if (const int rc = build_charts(o.chart, SecondChartArgs{}, charts, "text single")) return rc;
  const auto& para = program_settings();
  const texts::RahmenDaten d = texts::rahmen_daten(para, orb_tables(), charts.selected);
  std::vector<std::string> messages;
  const std::filesystem::path root =
      o.texts.empty() ? installed_folders().installation : std::filesystem::path(o.texts);
  texts::text_kontext k(root, [&](const std::string& m) { messages.push_back(m); });
  const std::filesystem::path target =
      o.out.empty() ? settings_folder() / "deut.rtf" : std::filesystem::path(o.out);
  const bool ok =
      texts::einzel_deutung(k, charts.first, o.body, d, interpretation_params(para), target);
  for (const auto& m : messages) std::fprintf(stderr, "text single: %s\n", valid_utf8(m).c_str());
  if (!ok) {
    std::fputs("text single: kein Text geschrieben\n", stderr);
    return 1;
  }
  std::printf("%s\n", valid_utf8(target.string()).c_str());
  return 0;
}

// The hand-off as the program does it, with the profile of the desktop program; questions
// are answered "no" (nothing is asked on a command line) and reported on stderr.
struct HandOff {
  texts::ProfilDatei profil{texts::profil_datei()};
  texts::TextprogrammUmfeld umfeld;
  std::string command;
  bool store_failed = false;
  explicit HandOff(std::string cmd) : command(std::move(cmd)) {
    umfeld.lesen = [this](std::string_view key) {
      return profil.lesen(texts::kProfilSettings, key).value_or(std::string());
    };
    umfeld.schreiben = [this](std::string_view key, const std::string& value) {
      if (profil.schreiben(texts::kProfilSettings, key, value)) return true;
      std::fprintf(stderr, "%s: %s: %s\n", command.c_str(),
                   valid_utf8(profil.pfad().string()).c_str(), valid_utf8(profil.fehler()).c_str());
      store_failed = true;
      return false;
    };
    umfeld.frage = [this](const std::string& text) {
      std::fprintf(stderr, "%s: %s (nein)\n", command.c_str(), valid_utf8(text).c_str());
      return false;
    };
    umfeld.meldung = [this](const std::string& text) {
      std::fprintf(stderr, "%s: %s\n", command.c_str(), valid_utf8(text).c_str());
    };
    const char* path = std::getenv("PATH");
    umfeld.path_value = path != nullptr ? path : "";
    umfeld.program_ordner = settings_folder();
  }
};

struct OpenOptions {
  std::string file;
};

int open_document(const OpenOptions& o) {
  HandOff h("text open");
  std::error_code ec;
  if (!std::filesystem::is_regular_file(o.file, ec)) {
    std::fprintf(stderr, "text open: %s: keine Datei\n", valid_utf8(o.file).c_str());
    return 1;
  }
  switch (texts::rtf_oeffnen(h.umfeld, o.file)) {
    case texts::Oeffnen::gestartet:
      return 0;
    case texts::Oeffnen::kein_programm:
      std::fputs("text open: kein Textverarbeitungsprogramm eingerichtet\n", stderr);
      return 1;
    default:
      return 1;
  }
}

struct SetupOptions {
  bool json = false;
};

// The automatic search; prints what it stored.
int setup(const SetupOptions& o) {
  HandOff h("text setup");
  const bool stored = texts::textprogramm_suchen(h.umfeld, texts::Suche::automatisch);
  const std::string path = stored ? h.umfeld.lesen(texts::kRtfEdit) : std::string();
  const std::string name = stored ? h.umfeld.lesen(texts::kRtfEdit2) : std::string();
  if (o.json) {
    std::puts(json_text(Json{{"stored", stored},
                             {"rtf_edit", json_string(path)},
                             {"rtf_edit2", json_string(name)},
                             {"profile", json_string(h.profil.pfad().string())}})
                  .c_str());
  } else if (stored) {
    std::printf("RtfEdit=%s\nRtfEdit2=%s\n", valid_utf8(path).c_str(), valid_utf8(name).c_str());
  } else if (!h.store_failed) {
    std::fputs("text setup: kein Textverarbeitungsprogramm gefunden\n", stderr);
  }
  return stored ? 0 : 1;
}

}  // namespace

void add_text(CLI::App& app, int& status) {
  CLI::App* text =
      add_command(app, "text", "Deutungstexte: Textmodule prüfen, Abschnitte ausgeben");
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

  auto so = std::make_shared<SectionOptions>();
  CLI::App* sec = add_command(*text, "section",
                              "einen Abschnitt eines Textmoduls so ausgeben, wie ihn die Deutung "
                              "schreibt (RTF oder Klartext)");
  sec->add_option("FILE", so->file, "die Textmodul-Datei")->required()->type_name("DATEI");
  sec->add_option("KEY", so->key, "der Schlüssel (höchstens 31 Zeichen)")
      ->required()
      ->type_name("SCHLÜSSEL");
  sec->add_option("--level", so->level, "Überschrift: 0 keine, 1 oder 2")
      ->check(CLI::Range(0, 2))
      ->type_name("0|1|2");
  sec->add_flag("--plain", so->plain, "als Klartext statt RTF");
  sec->callback([sec, so, &status] {
    if (!no_unknown_arguments(*sec, "text section", status)) return;
    status = section(*so);
  });

  auto bo = std::make_shared<BirthOptions>();
  CLI::App* b = add_command(*text, "birth",
                            "die Geburtsdeutung eines Horoskops als RTF-Dokument (Vorgabe: im "
                            "Dokumente-Ordner unter \"GeburtsDeutung NAME.rtf\")");
  add_chart_options(*b, bo->chart);
  for (const char* flag : {"--aspects", "--halfsums", "--trees", "--elements"})
    b->remove_option(b->get_option(flag));
  b->add_option("--out", bo->out, "das Dokument unter diesem Namen")->type_name("DATEI.rtf");
  b->add_option("--texts", bo->texts,
                "die Texte aus ORDNER/program/tvcdeut.dat und ORDNER/deutung/ statt aus der "
                "Installation")
      ->type_name("ORDNER");
  b->callback([b, bo, &status] { status = birth(*bo, *b); });

  auto si = std::make_shared<SingleOptions>();
  CLI::App* one = add_command(*text, "single",
                              "der Klartext zu einem Symbol des Rads (Vorgabe: program/deut.rtf)");
  add_chart_options(*one, si->chart);
  for (const char* flag : {"--aspects", "--halfsums", "--trees", "--elements", "--json"})
    one->remove_option(one->get_option(flag));
  one->add_option("--body", si->body, "0..22 ein Körper, 23 Aszendent, 25 Elemente und Hälften")
      ->required()
      ->type_name("N");
  one->add_option("--out", si->out, "der Text unter diesem Namen")->type_name("DATEI");
  one->add_option("--texts", si->texts, "die Texte aus ORDNER statt aus der Installation")
      ->type_name("ORDNER");
  one->callback([one, si, &status] { status = single(*si, *one); });

  auto oo = std::make_shared<OpenOptions>();
  CLI::App* op = add_command(*text, "open",
                             "ein Dokument mit dem eingerichteten Textverarbeitungsprogramm "
                             "öffnen (ohne eines: erst die Suche)");
  op->add_option("FILE", oo->file, "das Dokument")->required()->type_name("DATEI.rtf");
  op->callback([op, oo, &status] {
    if (!no_unknown_arguments(*op, "text open", status)) return;
    status = open_document(*oo);
  });

  auto su = std::make_shared<SetupOptions>();
  CLI::App* se = add_command(*text, "setup",
                             "ein Textverarbeitungsprogramm suchen (LibreOffice Writer, AbiWord, "
                             "xdg-open) und in den Einstellungen speichern");
  se->add_flag("--json", su->json, "als JSON");
  se->callback([se, su, &status] {
    if (!no_unknown_arguments(*se, "text setup", status)) return;
    status = setup(*su);
  });
}

}  // namespace cli
