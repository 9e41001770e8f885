// tarvic-cli correct: the birth-time correction of a birth chart from events of the person's
// life, with the orbs and switches of "korr_par.ini": per event and method the aspects and
// the birth time each would need, the means, and the corrected chart.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "analysis/orbs.h"
#include "astro/bodies.h"
#include "astro/textforms.h"
#include "chart/calc.h"
#include "chart/horoskop.h"
#include "chart/typed_chart.h"
#include "cli/chart_build.h"
#include "cli/command_line.h"
#include "cli/commands.h"
#include "cli/installation.h"
#include "cli/json.h"
#include "cli/parse.h"
#include "cli/text.h"
#include "document/period_lists.h"
#include "tools/korrektur.h"

namespace cli {
namespace {

// Filled by CLI11 in add_correct and read once by correct; each inner vector of `events` is one
// --event with its date, time and zone, and orb_text and max_text stay unparsed until correct
// checks them.
struct CorrectOptions {
  ChartOptions chart;
  std::vector<std::vector<std::string>> events;
  std::vector<std::string> methods;
  std::string orb_text, max_text;
};

// Command-line names of the methods, by method index.
constexpr const char* kMethodNames[tools::kMethoden] = {
    "sonnenbogen",     "sekundaer",   "pa-direkt",  "pa-konvers", "transit",
    "transit-langsam", "alterspunkt", "siebenjahr", "multiple"};

// Today's UTC date as day, month, year, from the system clock floored to whole days; it is passed
// to input_from_typed with each event.
astro::Today today() {
  const auto now = std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now());
  const std::chrono::year_month_day ymd{now};
  return {static_cast<int>(static_cast<unsigned>(ymd.day())),
          static_cast<int>(static_cast<unsigned>(ymd.month())), static_cast<int>(ymd.year())};
}

std::string body_name(int b) {
  return std::string(astro::body_names[static_cast<std::size_t>(b)]);
}

// The "reason" key is written only for unsolved entries; the deviation keeps 3 decimals and the
// correction in hours keeps 6.
Json entry_json(const tools::Eintrag& e) {
  Json j = {
      {"directed", e.directed},
      {"directed_name", json_string(body_name(e.directed))},
      {"birth", e.birth},
      {"birth_name", json_string(body_name(e.birth))},
      {"aspect", e.aspect},
      {"aspect_name", json_string(analysis::aspects[static_cast<std::size_t>(e.aspect)].name)},
      {"deviation", json_number(e.deviation, 3)},
      {"correction_hours", json_number(e.correction, 6)},
      {"on", e.on},
      {"solved", e.solved},
      {"text", json_string(e.text)}};
  if (!e.solved) j["reason"] = json_string(e.reason);
  return j;
}

// body_rows lists only the row indices switched on for a method, while orbs holds every row,
// switched on or not.
Json parameters_json(const storage::korrektur_para& p) {
  Json methods = Json::array();
  for (std::size_t m = 0; m < tools::kMethoden; ++m) {
    Json rows = Json::array();
    Json orbs = Json::array();
    for (std::size_t r = 0; r < static_cast<std::size_t>(analysis::kOrbRowCount); ++r) {
      if (p.koerper_ein[m][r] != 0) rows.push_back(static_cast<int>(r));
      Json row = Json::array();
      for (const double o : p.orben[m].orb[r]) row.push_back(json_number(o, 2));
      orbs.push_back(std::move(row));
    }
    methods.push_back({{"method", static_cast<int>(m)},
                       {"name", json_string(tools::methoden_namen[m])},
                       {"on", p.methode_ein[m] != 0},
                       {"body_rows", std::move(rows)},
                       {"orbs", std::move(orbs)}});
  }
  return {{"max_change_hours", json_number(p.max_aenderung, 4)}, {"methods", std::move(methods)}};
}

// The options are checked in order (no --with, at least one event, the shared chart options, then
// methods, orb and maximum change) before any chart is built, so a bad option ends with 2 before
// build_charts runs.
int correct(CorrectOptions& o, const CLI::App& sub, const SecondChartArgs& second_args) {
  auto fail = [](const std::string& text) {
    std::fprintf(stderr, "correct: %s\n", valid_utf8(text).c_str());
    return 2;
  };
  if (second_args.given) return fail("--with gibt es für die Korrektur nicht");
  if (o.events.empty()) return fail("mindestens ein --event DATUM ZEIT ZONE angeben");
  if (const auto err = check_chart_options(sub.remaining(), o.chart)) return fail(*err);

  storage::korrektur_para para = correction_settings();
  if (!o.methods.empty()) {
    // Naming any method first clears every method switch from korr_par.ini, so only the named
    // methods run; naming one twice only sets the same switch again.
    para.methode_ein.fill(0);
    for (const std::string& name : o.methods) {
      bool known = false;
      for (std::size_t m = 0; m < tools::kMethoden; ++m) {
        if (name == kMethodNames[m]) {
          para.methode_ein[m] = 1;
          known = true;
        }
      }
      if (!known)
        return fail("--method '" + name +
                    "': sonnenbogen, sekundaer, pa-direkt, pa-konvers, transit, "
                    "transit-langsam, alterspunkt, siebenjahr oder multiple");
    }
  }

  if (sub.count("--orb")) {
    // Up to 10°14', the largest deviation the packed aspect code holds.
    const auto orb = parse_number(o.orb_text, 0.0, 10.14);
    // The fraction holds minutes, so it must stay below .60: 3.45 passes and 3.60 is refused; the
    // limit lies between .59 and .60 so that floating-point rounding of either value cannot tip
    // the check.
    if (!orb || *orb - std::floor(*orb) >= 0.595)
      return fail("--orb '" + o.orb_text + "': Grad.Minuten von 0.00 bis 10.14");
    // Cells that are zero stay zero, as the option's help says; every other cell of every method
    // takes the new orb.
    for (auto& table : para.orben)
      for (auto& row : table.orb)
        for (double& cell : row)
          if (cell != 0.0) cell = *orb;
  }
  if (sub.count("--max-change")) {
    const auto hours = parse_number(o.max_text, 0.0, 24.0);
    if (!hours)
      return fail("--max-change '" + o.max_text + "': Stunden von 0 bis 24 (0 = ohne Grenze)");
    // A value of 0 is stored as given; the option's help calls it no limit.
    para.max_aenderung = *hours;
  }

  BuiltCharts charts;
  if (const int rc = build_charts(o.chart, second_args, charts, "correct")) return rc;
  // Only a first chart of type Radix can be corrected; any other type ends with 1.
  if (charts.first.calc_typ != chart::typ::Radix) {
    std::fputs("correct: Kein Radix zum Korrigieren gefunden!\n\nAbbruch.\n", stderr);
    return 1;
  }

  astro::Ephemeris eph(o.chart.ephem.empty() ? installed_folders().ephemeris.string()
                                             : o.chart.ephem);
  const storage::programm_para& program = program_settings();
  chart::CalcContext ctx(eph, program.body_switches());
  document::apply_list_parameters(ctx, program);
  std::set<std::string> missing;
  // Each body the ephemeris cannot supply is recorded once, because the set drops duplicates, and
  // the callback answers false; the collected names are printed after the correction.
  ctx.ask = [&](int body, const std::string&) {
    missing.insert(body_name(body));
    return false;
  };
  // A copy of the first chart is recalculated from its input with this context; any result other
  // than 1 ends with 2.
  chart::horoskop radix = charts.first;
  if (chart::calculate(radix, chart::kFromInput, chart::typ::Radix, ctx) != 1)
    return fail("das Geburtshoroskop ließ sich nicht berechnen");

  tools::Korrektur korr(radix, para, ctx);
  int number = 0;
  for (const std::vector<std::string>& ev : o.events) {
    ++number;
    chart::ereignis e;
    e.daten.Name = "Ereignis " + std::to_string(number);
    // The place of the events is the birth place: the typed fields are checked with a
    // placeholder and the place is then taken over.
    const chart::TypedFields typed{ev.at(0), ev.at(1), ev.at(2), "0e00", "0n00"};
    // --event is declared with exactly three values, so the three at() calls above find them; a
    // failing field is reported with the event's 1-based number, e.g. "--event 2: ...".
    if (const auto err = chart::input_from_typed(typed, today(), e.daten))
      return fail("--event " + std::to_string(number) + ": " + *err);
    // The birth chart's place replaces the placeholder coordinates only after the check has
    // passed.
    e.daten.geo = radix.daten.geo;
    korr.add_event(e);
  }
  // Every event is calculated before uebernehmen runs; its predicate matches names equal to the
  // birth chart's name.
  korr.alles_rechnen();
  const tools::Uebernahme result =
      korr.uebernehmen([&](const std::string& n) { return n == radix.daten.Name; });

  if (!missing.empty()) {
    std::string names;
    // The names are joined with commas in the set's sorted order, so {B, A} prints "A,B".
    for (const std::string& n : missing) names += (names.empty() ? "" : ",") + n;
    std::fprintf(stderr, "correct: Ephemeriden-Daten fehlen für %s\n", names.c_str());
  }

  if (o.chart.json) {
    Json events = Json::array();
    for (const tools::korr_data& k : korr.events()) {
      Json methods = Json::array();
      for (std::size_t m = 0; m < tools::kMethoden; ++m) {
        const tools::Methode& mo = k.methods[m];
        Json entries = Json::array();
        for (const tools::Eintrag& e : mo.entries) entries.push_back(entry_json(e));
        methods.push_back({{"method", static_cast<int>(m)},
                           {"name", json_string(tools::methoden_namen[m])},
                           {"on", mo.on},
                           {"computed", mo.computed},
                           {"mean", json_number(mo.mean, 6)},
                           {"text", json_string(mo.text)},
                           {"entries", std::move(entries)}});
      }
      events.push_back({{"name", json_string(k.event.daten.Name)},
                        {"datum", json_string(k.event.daten.Datum)},
                        {"zeit", json_string(astro::clock_time_text(k.event.daten.Zeit))},
                        {"on", k.on},
                        {"mean", json_number(k.mean, 6)},
                        {"text", json_string(k.text)},
                        {"methods", std::move(methods)}});
    }
    Json ref = Json::array();
    // Zero ids are left out, so ref_id lists only the filled slots.
    for (const std::uint32_t id : result.radix.ref_id)
      if (id != 0) ref.push_back(id);
    const Json json = {{"radix",
                        {{"name", json_string(radix.daten.Name)},
                         {"datum", json_string(radix.daten.Datum)},
                         {"zeit", json_string(astro::clock_time_text(radix.daten.Zeit))}}},
                       {"parameters", parameters_json(para)},
                       {"events", std::move(events)},
                       {"mean", json_number(korr.overall_mean(), 6)},
                       {"mean_text", json_string(korr.overall_text())},
                       {"corrected",
                        {{"name", json_string(result.corrected.daten.Name)},
                         {"datum", json_string(result.corrected.daten.Datum)},
                         {"zeit", json_string(astro::clock_time_text(result.corrected.daten.Zeit))},
                         {"calculated", result.calculated},
                         {"ref_id", std::move(ref)}}}};
    std::fputs((json_text(json) + "\n").c_str(), stdout);
    return 0;
  }

  // In the plain text, each event line is followed by its methods indented four spaces and their
  // entries indented eight; an unsolved entry that has a reason gets it in parentheses.
  std::string text = "Korrektur für: " + radix.daten.Name + "\n";
  for (const tools::korr_data& k : korr.events()) {
    text += k.text + "\n";
    for (const tools::Methode& mo : k.methods) {
      text += "    " + mo.text + "\n";
      for (const tools::Eintrag& e : mo.entries) {
        text += "        " + e.text;
        if (!e.solved && !e.reason.empty()) text += " (" + e.reason + ")";
        text += "\n";
      }
    }
  }
  text += "Mittlere Abweichung: " + korr.overall_text() + "\n";
  text += "Neues Horoskop: " + result.corrected.daten.Name + ", " + result.corrected.daten.Datum +
          " " + astro::clock_time_text(result.corrected.daten.Zeit) + "\n";
  std::fputs(valid_utf8(text).c_str(), stdout);
  return 0;
}

}  // namespace

// The options live in a shared_ptr held by the callback, so they outlive this function; `status`
// and `second_args` are captured by reference and must outlive the parse.
void add_correct(CLI::App& app, int& status, const SecondChartArgs& second_args) {
  auto o = std::make_shared<CorrectOptions>();
  CLI::App* sub = add_command(app, "correct",
                              "Horoskop korrigieren: die Geburtszeit aus Ereignissen des Lebens");
  add_chart_options(*sub, o->chart);
  // Once these shared flags are removed, typing one is no longer an option of correct: CLI11 keeps
  // it among the remaining arguments that correct passes to check_chart_options.
  for (const char* flag : {"--aspects", "--halfsums", "--trees", "--elements"})
    sub->remove_option(sub->get_option(flag));
  // TakeAll keeps each repetition as its own group of three values, and allow_extra_args(false)
  // stops a fourth word from joining the group.
  sub->add_option("--event", o->events, "ein Ereignis (wiederholbar), am Geburtsort")
      ->type_name("DATUM ZEIT ZONE")
      ->expected(3)
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll)
      ->allow_extra_args(false);
  sub->add_option("--method", o->methods,
                  "nur diese Methoden (wiederholbar; Vorgabe: die Schalter in korr_par.ini)")
      ->type_name(
          "sonnenbogen|sekundaer|pa-direkt|pa-konvers|transit|transit-langsam|alterspunkt|"
          "siebenjahr|multiple")
      ->expected(1)
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll)
      ->allow_extra_args(false);
  sub->add_option("--orb", o->orb_text,
                  "jeder Orbis (außer 0) aller Methoden auf diesen Wert, Grad.Minuten")
      ->type_name("D.MM");
  sub->add_option("--max-change", o->max_text,
                  "Max. Änderung der Geburtszeit für einen Aspekt in Stunden (0 = ohne Grenze)")
      ->type_name("STUNDEN");
  sub->callback([sub, o, &status, &second_args] { status = correct(*o, *sub, second_args); });
}

}  // namespace cli
