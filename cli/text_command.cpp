// tarvic-cli text: the interpretation texts without a window. "module-check" reads a text
// module as the engine does and names what its authors must fix.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/period_lists.h"
#include "analysis/transit_cache.h"
#include "astro/typed_input.h"
#include "cli/chart_build.h"
#include "cli/command_line.h"
#include "cli/commands.h"
#include "cli/installation.h"
#include "cli/json.h"
#include "cli/parse.h"
#include "cli/text.h"
#include "document/period_lists.h"
#include "texts/geburts_deutung.h"
#include "texts/inventar.h"
#include "texts/jahresvorschau.h"
#include "texts/module_check.h"
#include "texts/module_datei.h"
#include "texts/partner_deutung.h"
#include "texts/profil_ini.h"
#include "texts/text_kontext.h"
#include "texts/textprogramm.h"

namespace cli {
namespace {

// The installation whose texts are read: the one given with --texts, else this program's.
std::filesystem::path texts_root(const std::string& texts) {
  // An empty --texts selects the installation. Any other value is taken as given, so a wrong
  // folder only shows when files are looked up under it.
  return texts.empty() ? installed_folders().installation : std::filesystem::path(texts);
}

// --out, --texts and --plain of the commands that write a whole document.
void add_document_options(CLI::App& sub, std::string& out, std::string& texts, bool& plain) {
  // Shared by birth, year and partner. Each of them checks on its own that --out ends in .rtf
  // unless --plain is set.
  sub.add_option("--out", out, "das Dokument unter diesem Namen")->type_name("DATEI.rtf");
  sub.add_option("--texts", texts,
                 "die Texte aus ORDNER/program/tvcdeut.dat und ORDNER/deutung/ statt aus der "
                 "Installation")
      ->type_name("ORDNER");
  sub.add_flag("--plain", plain, "als Klartext ohne RTF (ohne --out auf die Standardausgabe)");
}

struct ModuleCheckOptions {
  std::string file;
  bool json = false;
};

// Exits 1 both when the file cannot be read and when the check finds anything, so a script can
// gate on the result. Otherwise it prints the counts and each finding, as text or as JSON.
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
    // The problems array is created even when it stays empty, so a JSON reader always finds the
    // key.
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
  // Any message from the engine sets `reported` through the callback. The text is still printed,
  // but the exit code becomes 1.
  std::string error;
  auto f = texts::ModuleFile::read(o.file, error);
  if (!f) {
    std::fprintf(stderr, "text section: %s: %s\n", valid_utf8(o.file).c_str(),
                 valid_utf8(error).c_str());
    return 1;
  }
  bool reported = false;
  // The context is rooted at "." because the module comes from FILE through extra_setzen, not from
  // an installation.
  texts::text_kontext k(".", [&](const std::string& m) {
    std::fprintf(stderr, "text section: %s\n", m.c_str());
    reported = true;
  });
  // The module read above is moved into the context; `f` is not used again.
  k.extra_setzen(std::move(*f));
  if (o.plain) k.plain_setzen();
  // The key is converted to UTF-8 like other arguments and looked up in the extra file at the
  // heading level from --level (0..2).
  k.abschnitt_suchen(argument_text(o.key), texts::Datei::extra, o.level);
  std::fputs(k.ausgabe_text().c_str(), stdout);
  return reported ? 1 : 0;
}

struct BirthOptions {
  ChartOptions chart;
  std::string out, texts;
  bool plain = false;
};

// The program parameters that the interpretation reads.
analysis::AnalysisParams interpretation_params(const storage::programm_para& p) {
  // Starts from the command-line analysis defaults and overrides only three values from the
  // settings. Any nonzero methode_taeger turns taeger on.
  analysis::AnalysisParams a = cli_analysis_params();
  a.taeger = p.methode_taeger != 0;
  a.element_werte = p.element_werte;
  a.hausvorlauf = p.hausvorlauf;
  return a;
}

// Runs an interpretation into `out` (the documents folder when empty) and reports it; plain
// text without --out goes to the standard output through a file of our own. The exit code.
int write_document(const char* command, bool plain, const std::string& out, bool json,
                   const std::vector<std::string>& messages, Json extra,
                   const std::function<std::string(const std::filesystem::path&)>& make) {
  // Standard output is used only for --plain without --out. RTF without --out passes an empty
  // target, so `make` picks the name in the documents folder.
  const bool to_stdout = plain && out.empty();
  std::filesystem::path target = out;
  // The temporary name carries the process id, so two runs at once do not share a file.
  if (to_stdout)
    target = std::filesystem::temp_directory_path() /
             ("tarvic-deutung-" + std::to_string(::getpid()) + ".txt");
  // `make` returns the path it wrote, or an empty string when nothing was written.
  std::string path = make(target);
  if (to_stdout && !path.empty()) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    std::error_code ec;
    // The temporary file is removed before the write is checked, so it does not stay behind even
    // when the output fails.
    std::filesystem::remove(path, ec);
    const std::string body = text.str();
    // A failed read or a short write to stdout gives exit 1 before any report.
    if (!in || std::fwrite(body.data(), 1, body.size(), stdout) != body.size()) {
      std::fprintf(stderr, "%s: Text nicht ausgegeben\n", command);
      return 1;
    }
    // "-" stands for standard output in the JSON "path" and keeps "written" true.
    path = "-";
  }
  // The interpretation's messages always go to stderr, also with --json, and do not change the
  // exit code.
  for (const auto& m : messages) std::fprintf(stderr, "%s: %s\n", command, valid_utf8(m).c_str());
  if (json) {
    Json result = {{"path", json_string(path)}, {"written", !path.empty()}};
    // Extra keys are merged into the result; `year` adds the hit count this way. A key with the
    // same name replaces the one set above.
    for (auto& [key, value] : extra.items()) result[key] = value;
    Json& list = result["messages"] = Json::array();
    for (const auto& m : messages) list.push_back(json_string(m));
    std::puts(json_text(result).c_str());
  } else if (!path.empty() && !to_stdout) {
    std::printf("%s\n", valid_utf8(path).c_str());
  }
  return path.empty() ? 1 : 0;
}

int birth(BirthOptions& o, CLI::App& sub) {
  // Leftover arguments go to check_chart_options, which gives exit 2 on bad chart options.
  // build_charts returns its own nonzero code on failure.
  if (const auto err = check_chart_options(sub.remaining(), o.chart)) {
    std::fprintf(stderr, "text birth: %s\n", valid_utf8(*err).c_str());
    return 2;
  }
  // The .rtf check is skipped with --plain, because a plain-text file may have any name.
  if (!o.out.empty() && !o.plain && !std::string_view(o.out).ends_with(".rtf")) {
    std::fputs("text birth: --out braucht die Endung .rtf\n", stderr);
    return 2;
  }
  BuiltCharts charts;
  if (const int rc = build_charts(o.chart, SecondChartArgs{}, charts, "text birth")) return rc;
  // Missing ephemeris data is only a warning; the document is still written.
  if (!charts.missing.empty())
    std::fprintf(stderr, "text birth: Ephemeriden-Daten fehlen für %s\n", charts.missing.c_str());
  const auto& para = program_settings();
  texts::RahmenDaten d = texts::rahmen_daten(para, orb_tables(), charts.selected);
  std::vector<std::string> messages;
  const std::filesystem::path root = texts_root(o.texts);
  texts::text_kontext k(root, [&](const std::string& m) { messages.push_back(m); });
  // immer_klartext follows --plain, so the same context writes either RTF or plain text.
  k.immer_klartext(o.plain);
  return write_document("text birth", o.plain, o.out, o.chart.json, messages, Json::object(),
                        [&](const std::filesystem::path& target) {
                          return texts::geburts_deutung(k, charts.first, d,
                                                        interpretation_params(para),
                                                        texts::dokumente_ordner(), target);
                        });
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
  // The accepted numbers are 0..22, 23 and 25. For example, 24 falls inside 0..25 but is refused
  // by its own test, with exit 2.
  if (o.body < 0 || o.body > 25 || o.body == 24) {
    std::fputs("text single: --body N: ein Körper 0..22, 23 Aszendent oder 25 Elemente\n", stderr);
    return 2;
  }
  BuiltCharts charts;
  if (const int rc = build_charts(o.chart, SecondChartArgs{}, charts, "text single")) return rc;
  const auto& para = program_settings();
  const texts::RahmenDaten d = texts::rahmen_daten(para, orb_tables(), charts.selected);
  std::vector<std::string> messages;
  const std::filesystem::path root = texts_root(o.texts);
  texts::text_kontext k(root, [&](const std::string& m) { messages.push_back(m); });
  // Without --out the text goes to deut.rtf in the settings folder, replacing the last one.
  const std::filesystem::path target =
      o.out.empty() ? settings_folder() / "deut.rtf" : std::filesystem::path(o.out);
  // single writes directly, not through write_document, so it has no stdout or JSON mode; its
  // --json option is removed in add_text.
  const bool ok =
      texts::einzel_deutung(k, charts.first, o.body, d, interpretation_params(para), target);
  for (const auto& m : messages) std::fprintf(stderr, "text single: %s\n", valid_utf8(m).c_str());
  if (!ok) {
    std::fputs("text single: kein Text geschrieben\n", stderr);
    return 1;
  }
  // Only the written path goes to stdout; the messages went to stderr above.
  std::printf("%s\n", valid_utf8(target.string()).c_str());
  return 0;
}

struct YearOptions {
  ChartOptions chart;
  std::string out, texts, cache;
  int year = 0, month = 1, months = 12, aspects = 31;
  bool plain = false;
};

// The yearly preview: the transit search in its preview form over the months, then the
// document with the transit texts.
int year(YearOptions& o, CLI::App& sub) {
  // Argument errors give exit 2. Failures of the transit search itself give 1 further down.
  const auto fail = [](const std::string& why) {
    std::fprintf(stderr, "text year: %s\n", valid_utf8(why).c_str());
    return 2;
  };
  if (const auto err = check_chart_options(sub.remaining(), o.chart)) return fail(*err);
  if (!o.out.empty() && !o.plain && !std::string_view(o.out).ends_with(".rtf"))
    return fail("--out braucht die Endung .rtf");
  BuiltCharts charts;
  if (const int rc = build_charts(o.chart, SecondChartArgs{}, charts, "text year")) return rc;
  if (!charts.missing.empty())
    std::fprintf(stderr, "text year: Ephemeriden-Daten fehlen für %s\n", charts.missing.c_str());
  const chart::horoskop& radix = charts.first;
  // The ephemeris comes from --ephem when given, else from the installation.
  astro::Ephemeris eph(o.chart.ephem.empty() ? installed_folders().ephemeris.string()
                                             : o.chart.ephem);
  const auto& para = program_settings();
  // The context takes the settings' body switches and then the list parameters. setup.switches is
  // copied from it only after apply_list_parameters, so it sees what that call left.
  chart::CalcContext ctx(eph, para.body_switches());
  document::apply_list_parameters(ctx, para);

  analysis::ListSettings settings;
  settings.kind = analysis::list_kind::Transit;
  settings.start_month = o.month;
  settings.start_year = o.year;
  settings.months = o.months;
  // --aspects is range-checked to 1..31, so it fits the 16-bit mask. The default 31 = 1+2+4+8+16
  // selects all five aspects.
  settings.aspect_mask = static_cast<std::uint16_t>(o.aspects);
  settings.transit_display = analysis::by_date;
  analysis::TransitSetup setup;
  setup.switches = ctx.switches;
  setup.aspect_mask = settings.aspect_mask;
  setup.display = analysis::by_date;
  // The search runs in its preview form, the one the yearly preview document is written from.
  setup.preview = true;
  analysis::EphemerisPositions positions(eph);
  // The daily positions are cached under the settings folder unless --cache names another folder.
  const std::filesystem::path folder = o.cache.empty()
                                           ? analysis::transit_cache_folder(settings_folder())
                                           : std::filesystem::path(o.cache);
  // The cache is told whether the radix date is Gregorian, from the chart's own flag.
  analysis::TransitCache cache(folder, positions, radix.daten.Gregorianisch != 0);
  std::vector<analysis::TransitHit> hits;
  std::string error;
  if (!analysis::transit_list(cache, radix, settings, setup, true, hits, error)) {
    std::fprintf(stderr, "text year: %s\n", valid_utf8(error).c_str());
    return 1;
  }
  // An empty hit list ends with exit 1 before any document is started.
  if (hits.empty()) {
    std::fputs("text year: Keine Transite gefunden!\n", stderr);
    return 1;
  }
  texts::RahmenDaten d = texts::rahmen_daten(para, orb_tables(), charts.selected);
  std::vector<std::string> messages;
  const std::filesystem::path root = texts_root(o.texts);
  texts::text_kontext k(root, [&](const std::string& m) { messages.push_back(m); });
  k.immer_klartext(o.plain);
  // The document covers the same start month, year and span as the search above.
  const texts::VorschauZeitraum z{o.month, o.year, o.months};
  return write_document("text year", o.plain, o.out, o.chart.json, messages,
                        Json{{"hits", hits.size()}}, [&](const std::filesystem::path& target) {
                          return texts::jahresvorschau(k, radix, d, hits, z,
                                                       texts::dokumente_ordner(), target);
                        });
}

struct PartnerOptions {
  ChartOptions chart;
  std::string out, texts, sex_a, sex_b, c_name, c_ort, c_land, c_lon, c_lat;
  bool plain = false;
};

// The partner interpretation of the chart and the chart after --with, with their composite.
int partner(PartnerOptions& o, CLI::App& sub, const SecondChartArgs& second_args) {
  const auto fail = [](const std::string& why) {
    std::fprintf(stderr, "text partner: %s\n", valid_utf8(why).c_str());
    return 2;
  };
  if (const auto err = check_chart_options(sub.remaining(), o.chart)) return fail(*err);
  // The second chart must come from --with at the end of the command line; without it the exit
  // code is 2.
  if (!second_args.given) return fail("das zweite Horoskop fehlt (--with ... am Ende)");
  if (!o.out.empty() && !o.plain && !std::string_view(o.out).ends_with(".rtf"))
    return fail("--out braucht die Endung .rtf");
  // Without a sex the person table takes the forms of every value but "weiblich".
  const auto sex = [](const std::string& s) {
    // "w" maps to 0, "m" or an empty value maps to 1, and anything else maps to -1, which is
    // refused. For example, --sex-a f gives -1 and exit 2.
    return s == "w" ? 0 : s == "m" || s.empty() ? 1 : -1;
  };
  if (sex(o.sex_a) < 0 || sex(o.sex_b) < 0) return fail("--sex-a und --sex-b: w oder m");
  // A missing value is allowed but reported, because it falls back to 1 like "m".
  if (o.sex_a.empty() || o.sex_b.empty())
    std::fputs("text partner: ohne --sex-a/--sex-b stehen die Formen für „männlich“\n", stderr);
  BuiltCharts charts;
  if (const int rc = build_charts(o.chart, second_args, charts, "text partner")) return rc;
  if (!charts.missing.empty())
    std::fprintf(stderr, "text partner: Ephemeriden-Daten fehlen für %s\n", charts.missing.c_str());
  // The sex is set after build_charts, on the charts it just built, and before the composite and
  // the texts read them.
  charts.first.daten.Geschlecht = static_cast<std::int16_t>(sex(o.sex_a));
  charts.second.daten.Geschlecht = static_cast<std::int16_t>(sex(o.sex_b));

  // The composite at the place given, by default the computer's location of the settings.
  const auto& para = program_settings();
  astro::Ephemeris eph(o.chart.ephem.empty() ? installed_folders().ephemeris.string()
                                             : o.chart.ephem);
  chart::CalcContext ctx(eph, para.body_switches());
  // The calculation may ask questions; every answer is "no". Only the last message is kept, to be
  // shown if the composite fails.
  ctx.ask = [](int, const std::string&) { return false; };
  std::string message;
  ctx.message = [&](const std::string& m) { message = m; };
  // The composite is computed from the two given charts through ctx.source. The source is cleared
  // again once the composite exists, so the context no longer points at this local object.
  chart::GivenCharts source(charts.first, &charts.second);
  ctx.source = &source;
  chart::horoskop composite;
  composite.daten.Name = o.c_name;
  // The place starts from the settings' location. Ort and Land each replace only their own part.
  composite.daten.geo = para.standort;
  if (!o.c_ort.empty()) composite.daten.geo.Ort = argument_text(o.c_ort);
  if (!o.c_land.empty()) composite.daten.geo.Land = argument_text(o.c_land);
  if (!o.c_lon.empty() || !o.c_lat.empty()) {
    // Both fields are read as soon as either option is given, with 180 for the longitude and 85
    // for the latitude. A field that does not parse gives exit 2.
    const auto lon = astro::read_long_lat_field(o.c_lon, 180);
    const auto lat = astro::read_long_lat_field(o.c_lat, 85);
    if (!lon || !lat) return fail("--composite-lon/--composite-lat: z. B. 9e59 und 53n33");
    composite.daten.geo.Laenge = lon->value;
    composite.daten.geo.Breite = lat->value;
  }
  // Any result other than 1 counts as failure, with exit 1 and the last engine message appended.
  if (chart::composite_chart(composite, chart::typ::Composite, ctx) != 1) {
    std::fprintf(stderr, "text partner: das Composite ließ sich nicht berechnen%s%s\n",
                 message.empty() ? "" : ": ", valid_utf8(message).c_str());
    return 1;
  }
  ctx.source = nullptr;

  texts::RahmenDaten d = texts::rahmen_daten(para, orb_tables(), charts.selected);
  std::vector<std::string> messages;
  const std::filesystem::path root = texts_root(o.texts);
  texts::text_kontext k(root, [&](const std::string& m) { messages.push_back(m); });
  k.immer_klartext(o.plain);
  return write_document("text partner", o.plain, o.out, o.chart.json, messages, Json::object(),
                        [&](const std::filesystem::path& target) {
                          return texts::partner_deutung(k, charts.first, charts.second, composite,
                                                        d, interpretation_params(para),
                                                        texts::dokumente_ordner(), target);
                        });
}

struct CheckOptions {
  std::string texts, set;
  bool json = false, all = false;
};

// The sections a set's interpretation can ask for, one line each for the authors: key, heading
// level, least and most words, file.
int keys(const CheckOptions& o) {
  const std::filesystem::path root = texts_root(o.texts);
  const auto phrasen = texts::find_file_nocase(root / "program", "tvcdeut.dat");
  // "DD" selects the birth keys, which need the phrase file, and "TT" the preview keys. Every
  // other value gives the partner keys; --set is limited to DD, TT and CC in add_text.
  const std::vector<texts::SchluesselAnfrage> list = o.set == "DD" ? texts::geburt_anfragen(phrasen)
                                                     : o.set == "TT" ? texts::vorschau_anfragen()
                                                                     : texts::partner_anfragen();
  // One tab-separated line per key, in the order of the list; the exit code is always 0.
  for (const auto& a : list)
    std::printf("%s\t%d\t%d\t%d\t%s\n", a.key.c_str(), a.level, a.min_words, a.max_words,
                a.datei.c_str());
  return 0;
}

// Turns findings into a JSON array of objects with file, key and text, keeping the list order.
Json befunde_json(const std::vector<texts::InventarBefund>& list) {
  Json out = Json::array();
  for (const auto& b : list)
    out.push_back({{"file", json_string(b.datei)},
                   {"key", json_string(b.key)},
                   {"text", json_string(b.text)}});
  return out;
}

// The inventory of the installed (or given) text sets: exit 1 when a key is missing or hidden,
// a sentence repeats or a phrase is missing.
int inventory(const CheckOptions& o) {
  const std::filesystem::path root = texts_root(o.texts);
  const auto phrasen = texts::find_file_nocase(root / "program", "tvcdeut.dat");
  // The sets whose general file is installed, or the one asked for.
  std::vector<texts::SchluesselAnfrage> anfragen;
  std::vector<int> nummern;
  std::vector<std::string> checked;
  const auto take = [&](const char* set, std::vector<texts::SchluesselAnfrage> a,
                        std::vector<int> n) {
    // Without --set, a set counts when its "<SET>allgem.txt" is found in the deutung folder. With
    // --set, only that set counts, whether or not the file exists.
    const bool wanted = o.set.empty() ? std::filesystem::exists(texts::find_file_nocase(
                                            root / "deutung", std::string(set) + "allgem.txt"))
                                      : o.set == set;
    if (!wanted) return;
    checked.emplace_back(set);
    anfragen.insert(anfragen.end(), a.begin(), a.end());
    nummern.insert(nummern.end(), n.begin(), n.end());
  };
  // The call order DD, TT, CC fixes the order of the sets in the report.
  take("DD", texts::geburt_anfragen(phrasen), texts::geburt_phrasen());
  take("TT", texts::vorschau_anfragen(), texts::vorschau_phrasen());
  take("CC", texts::partner_anfragen(), texts::partner_phrasen());
  // When no set is found the exit code is 1 and nothing is checked.
  if (checked.empty()) {
    std::fprintf(stderr, "text check: keine Deutungstexte in %s\n",
                 valid_utf8((root / "deutung").string()).c_str());
    return 1;
  }
  // Phrase numbers from several sets are sorted and duplicates dropped before the check.
  std::sort(nummern.begin(), nummern.end());
  nummern.erase(std::unique(nummern.begin(), nummern.end()), nummern.end());
  const texts::Inventar inv = texts::inventar_pruefen(anfragen, nummern, root / "deutung", phrasen);
  // The order of these eight groups must match the eight labels below, which are paired by index.
  const std::pair<const char*, const std::vector<texts::InventarBefund>*> groups[] = {
      {"missing", &inv.missing}, {"shadowed", &inv.shadowed}, {"repeated", &inv.repeated},
      {"phrases", &inv.phrases}, {"length", &inv.length},     {"heading", &inv.heading},
      {"unused", &inv.unused},   {"openings", &inv.openings}};
  if (o.json) {
    Json out = {{"requested", anfragen.size()},
                {"sections", inv.sections},
                {"words", inv.words},
                {"ok", inv.ok()}};
    for (const auto& [name, list] : groups) out[name] = befunde_json(*list);
    std::puts(json_text(out).c_str());
  } else {
    std::string sets;
    for (const auto& c : checked) sets += (sets.empty() ? "" : ", ") + c;
    std::printf("Textsätze %s: %zu Abschnitte verlangt, %zu gefunden, %zu Wörter\n", sets.c_str(),
                anfragen.size(), inv.sections, inv.words);
    const char* labels[] = {"fehlen", "verdeckt",    "wiederholte Sätze", "Phrasen fehlen",
                            "Länge",  "Überschrift", "unbenutzt",         "häufige Anfänge"};
    std::size_t i = 0;
    for (const auto& [name, list] : groups) {
      std::printf("%s: %zu\n", labels[i++], list->size());
      // At most 20 findings per group are listed unless --all is given. The count line above still
      // shows the full number.
      const std::size_t shown = o.all ? list->size() : std::min<std::size_t>(list->size(), 20);
      for (std::size_t n = 0; n < shown; ++n) {
        const auto& b = (*list)[n];
        // The "file:" prefix is left out when a finding names no file.
        std::printf("  %s%s%s %s\n", valid_utf8(b.datei).c_str(), b.datei.empty() ? "" : ":",
                    valid_utf8(b.key).c_str(), valid_utf8(b.text).c_str());
      }
    }
  }
  // The JSON "ok" and the exit code both come from inv.ok().
  return inv.ok() ? 0 : 1;
}

// The hand-off as the program does it, with the profile of the desktop program; questions
// are answered "no" (nothing is asked on a command line) and reported on stderr.
struct HandOff {
  // The profile file is opened when HandOff is built. Every callback below captures `this`, so a
  // HandOff must stay where it was built; both users keep it as a local.
  texts::ProfilDatei profil{texts::profil_datei()};
  texts::TextprogrammUmfeld umfeld;
  std::string command;
  bool store_failed = false;
  explicit HandOff(std::string cmd) : command(std::move(cmd)) {
    // Reads from the profile's settings section; a missing key yields an empty string.
    umfeld.lesen = [this](std::string_view key) {
      return profil.lesen(texts::kProfilSettings, key).value_or(std::string());
    };
    // A failed store prints the profile path and error and sets store_failed, so setup does not
    // add a second message.
    umfeld.schreiben = [this](std::string_view key, const std::string& value) {
      if (profil.schreiben(texts::kProfilSettings, key, value)) return true;
      std::fprintf(stderr, "%s: %s: %s\n", command.c_str(),
                   valid_utf8(profil.pfad().string()).c_str(), valid_utf8(profil.fehler()).c_str());
      store_failed = true;
      return false;
    };
    // Each question is printed with "(nein)" and answered no.
    umfeld.frage = [this](const std::string& text) {
      std::fprintf(stderr, "%s: %s (nein)\n", command.c_str(), valid_utf8(text).c_str());
      return false;
    };
    umfeld.meldung = [this](const std::string& text) {
      std::fprintf(stderr, "%s: %s\n", command.c_str(), valid_utf8(text).c_str());
    };
    const char* path = std::getenv("PATH");
    // An unset PATH becomes an empty value rather than a null pointer.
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
  // The error_code form reports a missing or unreadable file as "not a regular file" instead of
  // throwing.
  if (!std::filesystem::is_regular_file(o.file, ec)) {
    std::fprintf(stderr, "text open: %s: keine Datei\n", valid_utf8(o.file).c_str());
    return 1;
  }
  // Only gestartet gives exit 0. kein_programm gets its own message; any other result exits 1
  // without one here, since the environment's callbacks may already have reported it.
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
  // On success the stored entries are read back from the profile, so what is printed is what was
  // saved.
  const bool stored = texts::textprogramm_suchen(h.umfeld, texts::Suche::automatisch);
  const std::string path = stored ? h.umfeld.lesen(texts::kRtfEdit) : std::string();
  const std::string name = stored ? h.umfeld.lesen(texts::kRtfEdit2) : std::string();
  // JSON is printed whether or not anything was stored. Plain output prints the entries only on
  // success.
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

void add_text(CLI::App& app, int& status, const SecondChartArgs& second) {
  // Each option struct is held by a shared_ptr captured in its callback, so it lives as long as
  // the parser. `status` and `second` are captured by reference and must outlive the parsing.
  CLI::App* text =
      add_command(app, "text", "Deutungstexte: Textmodule prüfen, Abschnitte ausgeben");
  // Exactly one subcommand must follow "text".
  text->require_subcommand(1);
  auto o = std::make_shared<ModuleCheckOptions>();
  CLI::App* check = add_command(*text, "module-check",
                                "ein Textmodul lesen wie die Deutung und Verweise, Schlüssel, "
                                "Einbindungen im Kreis und zu lange Zeilen melden "
                                "(Rückgabe 1 bei Befunden)");
  check->add_option("FILE", o->file, "die Textmodul-Datei")->required()->type_name("DATEI");
  check->add_flag("--json", o->json, "als JSON");
  check->callback([check, o, &status] {
    // When unknown arguments remain, the callback returns and leaves status as
    // no_unknown_arguments set it.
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
  // These chart options do not apply to the interpretation texts, so they are taken out of the
  // shared set.
  for (const char* flag : {"--aspects", "--halfsums", "--trees", "--elements"})
    b->remove_option(b->get_option(flag));
  add_document_options(*b, bo->out, bo->texts, bo->plain);
  // The document commands do not call no_unknown_arguments; they pass the leftover arguments to
  // check_chart_options in their own functions instead.
  b->callback([b, bo, &status] { status = birth(*bo, *b); });

  auto yo = std::make_shared<YearOptions>();
  CLI::App* y = add_command(*text, "year",
                            "die Jahresvorschau eines Geburtshoroskops als RTF-Dokument (Vorgabe: "
                            "im Dokumente-Ordner unter \"Jahresvorschau NAME.rtf\")");
  add_chart_options(*y, yo->chart);
  for (const char* flag : {"--aspects", "--halfsums", "--trees", "--elements"})
    y->remove_option(y->get_option(flag));
  y->add_option("--year", yo->year, "Start-Jahr")->required()->check(CLI::Range(-5000, 3000));
  y->add_option("--month", yo->month, "Start-Monat (Vorgabe 1)")->check(CLI::Range(1, 12));
  y->add_option("--months", yo->months, "Anzahl Monate (Vorgabe 12)")->check(CLI::Range(1, 24));
  y->add_option("--aspects", yo->aspects,
                "Aspekte als Maske: 1 Konjunktion, 2 Opposition, 4 Trigon, 8 Quadrat, 16 Sextil "
                "(Vorgabe 31)")
      ->check(CLI::Range(1, 31))
      ->type_name("MASKE");
  add_document_options(*y, yo->out, yo->texts, yo->plain);
  y->add_option("--cache", yo->cache, "die Tagespositionen (trdat) in diesem Ordner")
      ->type_name("ORDNER");
  y->callback([y, yo, &status] { status = year(*yo, *y); });

  auto po = std::make_shared<PartnerOptions>();
  CLI::App* pa = add_command(*text, "partner",
                             "die Partnerdeutung zweier Horoskope mit ihrem Composite (Vorgabe: im "
                             "Dokumente-Ordner unter \"PartnerDeutung A&B.rtf\")");
  add_chart_options(*pa, po->chart);
  for (const char* flag : {"--aspects", "--halfsums", "--trees", "--elements"})
    pa->remove_option(pa->get_option(flag));
  pa->add_option("--sex-a", po->sex_a, "Geschlecht des ersten Horoskops: w oder m (Vorgabe m)")
      ->type_name("w|m");
  pa->add_option("--sex-b", po->sex_b, "Geschlecht des zweiten Horoskops: w oder m (Vorgabe m)")
      ->type_name("w|m");
  pa->add_option("--composite-name", po->c_name, "Name des Composite");
  pa->add_option("--composite-ort", po->c_ort, "Ort des Composite (Vorgabe: Computer-Standort)");
  pa->add_option("--composite-land", po->c_land, "Land des Composite");
  pa->add_option("--composite-lon", po->c_lon, "Länge des Composite, z. B. 9e59")
      ->type_name("LÄNGE");
  pa->add_option("--composite-lat", po->c_lat, "Breite des Composite, z. B. 53n33")
      ->type_name("BREITE");
  add_document_options(*pa, po->out, po->texts, po->plain);
  // The second chart's options are parsed outside this command and reach partner through `second`.
  pa->footer("--with CHART-OPTIONEN (am Ende): das zweite Horoskop");
  pa->callback([pa, po, &status, &second] { status = partner(*po, *pa, second); });

  auto co = std::make_shared<CheckOptions>();
  CLI::App* chk = add_command(*text, "check",
                              "das Inventar der Deutungstexte: jeder Abschnitt, den eine Deutung "
                              "verlangen kann, mit Länge, Überschrift und wiederholten Sätzen "
                              "(Rückgabe 1, wenn etwas fehlt oder sich wiederholt)");
  chk->add_option("--texts", co->texts, "die Texte aus ORDNER statt aus der Installation")
      ->type_name("ORDNER");
  chk->add_option("--set", co->set,
                  "nur diesen Textsatz (DD Geburt, TT Jahresvorschau, CC Partner)")
      ->check(CLI::IsMember({"DD", "TT", "CC"}))
      ->type_name("DD|TT|CC");
  chk->add_flag("--all", co->all, "alle Befunde statt der ersten zwanzig je Gruppe");
  chk->add_flag("--json", co->json, "als JSON");
  chk->callback([chk, co, &status] {
    if (!no_unknown_arguments(*chk, "text check", status)) return;
    status = inventory(*co);
  });

  auto ko = std::make_shared<CheckOptions>();
  CLI::App* ks = add_command(*text, "keys",
                             "die Schlüssel eines Textsatzes für die Autoren: Schlüssel, "
                             "Überschrift-Stufe, Wörter mindestens und höchstens, Datei");
  ks->add_option("--set", ko->set, "DD Geburt, TT Jahresvorschau, CC Partner")
      ->required()
      ->check(CLI::IsMember({"DD", "TT", "CC"}))
      ->type_name("DD|TT|CC");
  ks->add_option("--texts", ko->texts, "die Phrasen aus ORDNER statt aus der Installation")
      ->type_name("ORDNER");
  ks->callback([ks, ko, &status] {
    if (!no_unknown_arguments(*ks, "text keys", status)) return;
    status = keys(*ko);
  });

  auto si = std::make_shared<SingleOptions>();
  CLI::App* one = add_command(*text, "single",
                              "der Klartext zu einem Symbol des Rads (Vorgabe: program/deut.rtf)");
  add_chart_options(*one, si->chart);
  // single also drops --json, because it only reports the written path.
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
