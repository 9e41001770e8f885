// tarvic-cli lists: the period lists of a birth chart (transits, solar arc, secondary
// progressions, age point, seven-year rhythm) as text or JSON, and the AAF export of a
// transit list.
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "analysis/orbs.h"
#include "analysis/period_lists.h"
#include "analysis/transit_cache.h"
#include "astro/bodies.h"
#include "astro/calendar.h"
#include "base/file_io.h"
#include "chart/horoskop.h"
#include "cli/chart_build.h"
#include "cli/command_line.h"
#include "cli/commands.h"
#include "cli/installation.h"
#include "cli/json.h"
#ifdef TARVIC_HAVE_VIEWS
#include "cli/lists_print.h"
#endif
#include "cli/parse.h"
#include "cli/text.h"
#include "document/period_lists.h"
#include "storage/aaf.h"
#include "storage/aaf_liste.h"

namespace cli {
namespace {

using namespace analysis;

// Holds the raw option texts; lists parses and range-checks them. sort_text starts as "date", so
// without --sort the hits are sorted by date.
struct ListsOptions {
  ChartOptions chart;
  std::string kind_text, from_text, months_text, year_text, years_text, aspects_text,
      sort_text = "date", out, aaf, cache;
};

struct KindName {
  const char* name;
  int kind;
};
// Looked up by exact, case-sensitive comparison with the --kind text; the entries map the
// command-line words to list_kind values.
constexpr KindName kKindNames[] = {
    {"transit", list_kind::Transit},           {"sonnenbogen", list_kind::Sonnenbogen},
    {"sekundaer", list_kind::Sekundaer},       {"alterspunkt", list_kind::Alterspunkt1},
    {"alterspunkt2", list_kind::Alterspunkt2}, {"siebenjahr", list_kind::Rhythmus},
};

// Only these two kinds take --year and --years; transits take --from and --months, the rest take
// no period.
bool is_progression(int kind) {
  return kind == list_kind::Sonnenbogen || kind == list_kind::Sekundaer;
}

// Returns the text from the last dot on, dot included, with ASCII capitals folded, e.g.
// "Liste.PDF" gives ".pdf"; without a dot it returns "".
std::string lower_extension(const std::string& path) {
  const auto dot = path.rfind('.');
  if (dot == std::string::npos) return "";
  std::string ext = path.substr(dot);
  for (char& c : ext) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return ext;
}

// The date is zero-padded day.month.year, e.g. day 5, month 3, year 2024 gives "05.03.2024".
// exact_jd has six decimals, while the day, entry and exit values have one.
Json transit_json(const TransitHit& h) {
  char date[32];
  std::snprintf(date, sizeof date, "%02d.%02d.%04d", h.day, h.month, h.year);
  return {{"moving", h.moving},
          {"target", h.target},
          {"aspect", h.aspect},
          {"exact_jd", json_number(h.exact_jd, 6)},
          {"exact_day", json_number(h.exact_day_jd, 1)},
          {"entry_jd", json_number(h.entry_jd, 1)},
          {"exit_jd", json_number(h.exit_jd, 1)},
          {"motion", h.motion},
          {"date", date},
          {"moving_name", json_string(astro::body_names[static_cast<std::size_t>(h.moving)])},
          {"target_name", json_string(target_name(h.target))},
          {"aspect_name", json_string(aspects[static_cast<std::size_t>(h.aspect)].name)}};
}

Json progression_json(const ProgressionHit& h) {
  char date[32];
  std::snprintf(date, sizeof date, "%02d.%02d.%04d", h.day, h.month, h.year);
  Json j = {{"moving", h.moving},
            {"target", h.target},
            {"aspect", h.aspect},
            {"jd", json_number(h.jd, 6)},
            {"t_1900", json_number(h.t_1900, 9)},
            {"date", date},
            {"moving_name", json_string(astro::body_names[static_cast<std::size_t>(h.moving)])},
            {"target_name", json_string(target_name(h.target))},
            {"aspect_name", json_string(aspects[static_cast<std::size_t>(h.aspect)].name)}};
  // quadrant is written only when it is nonzero, so the key is absent for hits without one.
  if (h.quadrant) j["quadrant"] = h.quadrant;
  return j;
}

template <class Hit>
Json groups_json(const std::vector<ListGroup>& groups) {
  // Each group becomes its name, the index of its first hit and its hit count.
  Json out = Json::array();
  for (const ListGroup& g : groups)
    out.push_back({{"name", json_string(g.name)}, {"first", g.first}, {"count", g.count}});
  return out;
}

// Validates the options in a fixed order (kind, --with, period, aspects, sort, output name, output
// conflicts, remaining chart options) before any calculation. Usage errors return 2; failed
// calculation or writing returns 1. The result goes to stdout as text or JSON, or to the --out
// file.
int lists(ListsOptions& o, const CLI::App& sub, const SecondChartArgs& second_args) {
  auto fail = [](const std::string& text) {
    std::fprintf(stderr, "lists: %s\n", valid_utf8(text).c_str());
    return 2;
  };
  // Stays -1 when no name matches, which the next check rejects.
  int kind = -1;
  for (const KindName& k : kKindNames) {
    if (o.kind_text == k.name) kind = k.kind;
  }
  if (kind < 0)
    return fail(
        "--kind: transit, sonnenbogen, sekundaer, alterspunkt, alterspunkt2 oder "
        "siebenjahr");
  if (second_args.given) return fail("--with gibt es für die Listen nicht");
  ListSettings settings;
  settings.kind = kind;
  // Either option of a pair sets the flag, so a single option of the other period style is enough
  // to reject the request.
  const bool by_months = sub.count("--from") || sub.count("--months");
  const bool by_years = sub.count("--year") || sub.count("--years");
  if (kind == list_kind::Transit) {
    if (!sub.count("--from") || !sub.count("--months") || by_years)
      return fail("Transit-Liste: --from MM.JJJJ und --months N angeben");
    // Split at the first dot: "03.2024" gives month 3 and year 2024; without a dot both are empty
    // and rejected.
    const auto dot = o.from_text.find('.');
    const auto m =
        dot == std::string::npos ? std::nullopt : parse_whole(o.from_text.substr(0, dot), 1, 12);
    const auto y = dot == std::string::npos
                       ? std::nullopt
                       : parse_whole(o.from_text.substr(dot + 1), astro::kMinYear, astro::kMaxYear);
    if (!m || !y) return fail("--from '" + o.from_text + "': Monat und Jahr als MM.JJJJ");
    const auto n = parse_whole(o.months_text, 1, 24);
    if (!n) return fail("--months: Anzahl Monate 1..24");
    settings.start_month = static_cast<int>(*m);
    settings.start_year = static_cast<int>(*y);
    settings.months = static_cast<int>(*n);
  } else if (is_progression(kind)) {
    if (!sub.count("--year") || !sub.count("--years") || by_months)
      return fail("Sonnenbogen und Sekundär: --year JJJJ und --years N angeben");
    const auto y = parse_whole(o.year_text, astro::kMinYear, astro::kMaxYear);
    const auto n = parse_whole(o.years_text, 1, 99);
    if (!y) return fail("--year: ein Jahr von -5000 bis 3000");
    if (!n) return fail("--years: Anzahl Jahre 1..99");
    settings.progression_start_year = static_cast<int>(*y);
    settings.years = static_cast<int>(*n);
  } else if (by_months || by_years) {
    return fail("Alterspunkt und 7-Jahres-Rhythmus haben keinen Zeitraum");
  }
  if (sub.count("--aspects")) {
    // A zero mask passes this range check but is rejected just below with its own message.
    const auto mask = parse_whole(o.aspects_text, 0, (1 << kAspectCount) - 1);
    if (!mask) return fail("--aspects: eine Maske von 1 bis 16383 (Bit k = Aspekt k)");
    settings.aspect_mask = static_cast<std::uint16_t>(*mask);
  }
  // Applies to whatever mask settings holds, given with --aspects or not.
  if (settings.aspect_mask == 0) return fail("--aspects: ohne Aspekte gibt es keine Liste");
  int display = by_date;
  if (o.sort_text == "moving") {
    display = by_moving;
  } else if (o.sort_text == "target") {
    display = by_target;
  } else if (o.sort_text == "graphic") {
    display = graphic;
  } else if (o.sort_text != "date") {
    return fail("--sort: date, moving, target oder graphic");
  }
  // Transit and progression lists share the one chosen order.
  settings.transit_display = settings.progression_display = display;
  const std::string ext = lower_extension(o.out);
  const bool picture = ext == ".pdf" || ext == ".png";
  // An empty --out means stdout; any other name must end in .txt, .pdf or .png, in any case.
  if (!o.out.empty() && ext != ".txt" && !picture)
    return fail("--out braucht die Endung .txt, .pdf oder .png");
#ifndef TARVIC_HAVE_VIEWS
  if (picture) return fail("PDF und PNG gibt es nur mit der Qt-Zeichenschicht");
#endif
  // The graphic order exists only as a picture, so text, JSON and stdout output refuse it.
  if (display == graphic && !picture)
    return fail("--sort graphic: die grafische Übersicht gibt es nur mit --out .pdf oder .png");
  // JSON is only written to stdout, so --json together with --out is refused.
  if (!o.out.empty() && o.chart.json) return fail("--json gilt nur für die Ausgabe auf stdout");
  if (!o.aaf.empty() && kind != list_kind::Transit)
    return fail("--aaf: der AAF-Export gibt es nur für Transit-Listen");
  // Arguments left unmatched by the command line are handed to the shared chart-option check,
  // which returns the error text.
  if (const auto err = check_chart_options(sub.remaining(), o.chart)) return fail(*err);

  BuiltCharts charts;
  // A nonzero status from build_charts is passed on unchanged.
  if (const int rc = build_charts(o.chart, second_args, charts, "lists")) return rc;
  const chart::horoskop& radix = charts.first;
  // Missing ephemeris data is only a note; the list is still computed.
  if (!charts.missing.empty())
    std::fprintf(stderr, "lists: Ephemeriden-Daten fehlen für %s\n", charts.missing.c_str());

  // --ephem overrides the ephemeris folder of the installation.
  astro::Ephemeris eph(o.chart.ephem.empty() ? installed_folders().ephemeris.string()
                                             : o.chart.ephem);
  // The switches and keys of the program parameters, as the desktop program uses them.
  const storage::programm_para& para = program_settings();
  chart::CalcContext ctx(eph, para.body_switches());
  // Runs before the headings are made, because list_heading_input reads ctx.solar_arc from the
  // context these parameters were applied to.
  document::apply_list_parameters(ctx, para);
  const std::vector<std::string> headings =
      list_headings(list_heading_input(radix, settings, ctx.solar_arc));

  Json json = {{"kind", kind}, {"kind_name", json_string(list_kind_name(kind))}};
  Json& head = json["headings"] = Json::array();
  for (const std::string& l : headings) head.push_back(json_string(l));
  std::string text;
  std::vector<TransitHit> transit_hits;
  std::vector<ProgressionHit> progression_hits;
  if (kind == list_kind::Transit) {
    EphemerisPositions positions(eph);
    // --cache overrides the folder derived from the settings folder.
    const std::filesystem::path folder =
        o.cache.empty() ? transit_cache_folder(settings_folder()) : std::filesystem::path(o.cache);
    TransitCache cache(folder, positions, radix.daten.Gregorianisch != 0);
    TransitSetup setup;
    setup.switches = ctx.switches;
    setup.aspect_mask = settings.aspect_mask;
    setup.display = display;
    std::vector<TransitHit> hits;
    std::string error;
    // On failure the reason is printed and 1 returned, before anything reaches stdout.
    if (!transit_list(cache, radix, settings, setup, true, hits, error)) {
      std::fprintf(stderr, "lists: %s\n", valid_utf8(error).c_str());
      return 1;
    }
    json["from"] = {{"month", settings.start_month}, {"year", settings.start_year}};
    json["months"] = settings.months;
    json["cache"] = json_string(folder.string());
    Json& list = json["hits"] = Json::array();
    for (const TransitHit& h : hits) list.push_back(transit_json(h));
    // Kept for the picture, which is built after this branch.
    transit_hits = hits;
    json["groups"] = groups_json<TransitHit>(transit_groups(hits, display));
    text = transit_list_text(headings, hits, display);
    // The AAF file is written before the list itself is output, so a later failure to write --out
    // leaves it in place.
    if (!o.aaf.empty()) {
      std::string why;
      const std::string bytes = storage::aaf_kodieren(storage::aaf_transit_liste(
          radix, hits, display, settings.start_month, settings.start_year));
      if (!storage::aaf_datei_schreiben(o.aaf, bytes, false, why)) {
        std::fprintf(stderr, "lists: %s\n", valid_utf8(why).c_str());
        return 1;
      }
    }
  } else {
    std::vector<ProgressionHit> hits;
    ProgressionSetup setup;
    setup.display = display;
    // House and sign changes follow the list switches of the program parameters.
    setup.house_changes = para.listen_hauswechsel != 0;
    setup.sign_changes = para.listen_zeichenwechsel != 0;
    if (kind == list_kind::Sonnenbogen) {
      hits = sonnenbogen_liste(radix, settings.progression_start_year, settings.years,
                               settings.aspect_mask, setup, ctx);
    } else if (kind == list_kind::Sekundaer) {
      bool failed = false;
      // Failure is reported through `failed` rather than through the returned hits, so it is
      // checked separately.
      hits = sekundaer_liste(radix, settings.progression_start_year, settings.years,
                             settings.aspect_mask, setup, ctx, failed);
      if (failed) {
        std::fputs("lists: die sekundär progressierten Horoskope ließen sich nicht berechnen\n",
                   stderr);
        return 1;
      }
    } else {
      // The age-point and seven-year kinds are all handled here, told apart by `kind`.
      hits = alterspunkt_liste(radix, kind, settings.aspect_mask, ctx);
    }
    // Only progression lists record their period; age point and rhythm have none.
    if (is_progression(kind)) {
      json["year"] = settings.progression_start_year;
      json["years"] = settings.years;
    }
    Json& list = json["hits"] = Json::array();
    for (const ProgressionHit& h : hits) list.push_back(progression_json(h));
    progression_hits = hits;
    json["groups"] = groups_json<ProgressionHit>(progression_groups(hits, kind, display));
    text = progression_list_text(headings, hits, kind, display);
  }
  // --out is empty here, as the conflict check above ensures.
  if (o.chart.json) {
    std::fputs((json_text(json) + "\n").c_str(), stdout);
    return 0;
  }
  if (o.out.empty()) {
    std::fputs(text.c_str(), stdout);
    return 0;
  }
  std::string error;
#ifdef TARVIC_HAVE_VIEWS
  // The hit vectors are moved into the picture description, since they are not used afterwards.
  if (picture) {
    ListPicture what;
    what.settings = settings;
    what.headings = headings;
    what.transits = std::move(transit_hits);
    what.progressions = std::move(progression_hits);
    what.gregorian = radix.daten.Gregorianisch != 0;
    what.pdf = ext == ".pdf";
    if (!print_list(what, text, error)) return fail(error);
  }
#endif
  // The text is written through write_output_file, which renames a finished temporary file over
  // the name; failure returns 1.
  if (!base::write_output_file(o.out, text, error)) {
    std::fprintf(stderr, "lists: %s\n", valid_utf8(error).c_str());
    return 1;
  }
  return 0;
}

}  // namespace

void add_lists(CLI::App& app, int& status, const SecondChartArgs& second_args) {
  auto o = std::make_shared<ListsOptions>();
  CLI::App* sub = add_command(app, "lists",
                              "Listen-Übersichten: Transite, Sonnenbogen, Sekundär, Alterspunkt, "
                              "7-Jahres-Rhythmus");
  add_chart_options(*sub, o->chart);
  // The chart's own --aspects and three other chart options are removed before the list's
  // --aspects bitmask is added, since CLI11 refuses a second option of the same name.
  for (const char* flag : {"--aspects", "--halfsums", "--trees", "--elements"})
    sub->remove_option(sub->get_option(flag));
  sub->add_option("--kind", o->kind_text, "die Liste")
      ->type_name("transit|sonnenbogen|sekundaer|alterspunkt|alterspunkt2|siebenjahr")
      ->required();
  sub->add_option("--from", o->from_text, "Transite: Start-Monat")->type_name("MM.JJJJ");
  sub->add_option("--months", o->months_text, "Transite: Anzahl Monate")->type_name("1..24");
  sub->add_option("--year", o->year_text, "Sonnenbogen, Sekundär: Start-Jahr")->type_name("JJJJ");
  sub->add_option("--years", o->years_text, "Sonnenbogen, Sekundär: Anzahl Jahre")
      ->type_name("1..99");
  sub->add_option("--aspects", o->aspects_text,
                  "Aspekte als Bitmaske, Bit k = Aspekt k (Vorgabe 31: Konjunktion bis Sextil)")
      ->type_name("MASKE");
  sub->add_option("--sort", o->sort_text, "Sortierung (Vorgabe date)")
      ->type_name("date|moving|target|graphic");
  sub->add_option("--out", o->out, "die Liste als Text, gedruckt (PDF) oder als Bild (PNG)")
      ->type_name("DATEI.txt|.pdf|.png");
  sub->add_option("--aaf", o->aaf, "Transit-Liste: AAF Export in DATEI")->type_name("DATEI");
  sub->add_option("--cache", o->cache,
                  "Ordner der Tages-Positionen (Vorgabe trdat im Einstellungsordner, sonst im "
                  "Cache-Ordner des Benutzers)")
      ->type_name("ORDNER");
  // status and second_args are captured by reference and must outlive the parse; the shared_ptr
  // keeps the options alive.
  sub->callback([sub, o, &status, &second_args] { status = lists(*o, *sub, second_args); });
}

}  // namespace cli
