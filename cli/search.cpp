// tarvic-cli search: the constellation search. The moving chart comes from the chart options
// (with --type); the target chart from the options after --target-chart, else it is the radix
// of the moving chart (for --type radix the moving chart itself).
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "analysis/orbs.h"
#include "astro/angles.h"
#include "astro/bodies.h"
#include "chart/calc.h"
#include "chart/horoskop.h"
#include "cli/chart_build.h"
#include "cli/command_line.h"
#include "cli/commands.h"
#include "cli/installation.h"
#include "cli/json.h"
#include "cli/parse.h"
#include "cli/text.h"
#include "document/period_lists.h"
#include "tools/konstellation.h"

namespace cli {
namespace {

using chart::horoskop;

// All values arrive as text and are read strictly in search; the direction starts as both.
struct SearchCliOptions {
  ChartOptions chart;
  std::string body_text, sign_text, house_text, to_body_text, partner_text, aspects_text,
      direction_text = "both", max_text;
};

// A body index given by number, German name or abbreviation.
std::optional<int> read_body(const std::string& text) {
  // A number must be written exactly as std::to_string gives it, so "07" or "+7" match no body.
  for (int k = 0; k < astro::kBodyCount; ++k) {
    const auto i = static_cast<std::size_t>(k);
    if (text == std::to_string(k) || text == astro::body_names[i] || text == astro::body_abbrev[i])
      return k;
  }
  return std::nullopt;
}

// Signs are read by index 0..11 or by sign_names, without abbreviations.
std::optional<int> read_sign(const std::string& text) {
  for (int k = 0; k < 12; ++k) {
    if (text == std::to_string(k) || text == astro::sign_names[static_cast<std::size_t>(k)])
      return k;
  }
  return std::nullopt;
}

// Returns the place of body in the selected list, or -1 when the body is not used; search
// parameters refer to these places, not to body numbers.
int position_of(const std::vector<int>& selected, int body) {
  for (std::size_t i = 0; i < selected.size(); ++i)
    if (selected[i] == body) return static_cast<int>(i);
  return -1;
}

// Reads and checks all options first, failing with exit 2, then builds the charts, runs the search
// and prints the result; exit 0 means found and 1 not found.
int search(SearchCliOptions& o, const CLI::App& sub, const SecondChartArgs& second_args) {
  auto fail = [](const std::string& text) {
    std::fprintf(stderr, "search: %s\n", valid_utf8(text).c_str());
    return 2;
  };
  // The target chart must follow --target-chart; options after --with are refused.
  if (second_args.given && second_args.marker != "--target-chart")
    return fail("das Zielhoroskop folgt auf --target-chart, nicht auf --with");
  if (const auto err = check_chart_options(sub.remaining(), o.chart)) return fail(*err);
  ChartOptions target_options;
  if (second_args.given) {
    if (const auto err = read_second_chart(second_args.args, target_options))
      return fail("--target-chart: " + *err);
  }

  tools::SearchParameters p;
  // The direction's text maps to 0, 1 or 2 in SearchParameters.
  if (o.direction_text == "both") {
    p.direction = 0;
  } else if (o.direction_text == "forward") {
    p.direction = 1;
  } else if (o.direction_text == "backward") {
    p.direction = 2;
  } else {
    return fail("--direction: both, forward oder backward");
  }
  const auto moving_body = read_body(o.body_text);
  if (!moving_body) return fail("--body: ein Körper (Nummer 0..24, Name oder Kürzel)");
  // Each non-empty text counts as 1, so the sum is the number of targets given; zero or two of
  // them fail.
  const int targets = !o.sign_text.empty() + !o.house_text.empty() + !o.to_body_text.empty();
  if (targets != 1) return fail("genau eines von --sign, --house oder --to-body");
  if (!o.partner_text.empty() && o.to_body_text.empty())
    return fail("--midpoint-with gilt nur mit --to-body");
  if (!o.aspects_text.empty() && o.to_body_text.empty())
    return fail("--aspects gilt nur mit --to-body");
  // Without --aspects the mask is 1, only bit 0, which the help names as the conjunction.
  std::uint16_t mask = 1;
  if (!o.aspects_text.empty()) {
    // The top of the range has one bit set for each of the kAspectCount aspects.
    const auto m = parse_whole(o.aspects_text, 1, (1 << analysis::kAspectCount) - 1);
    if (!m) return fail("--aspects: eine Maske von 1 bis 16383 (Bit k = Aspekt k)");
    mask = static_cast<std::uint16_t>(*m);
  }
  tools::SearchOptions options;
  if (!o.max_text.empty()) {
    const auto m = parse_whole(o.max_text, 1, 1000000);
    if (!m) return fail("--max-iterations: eine Zahl von 1 bis 1000000");
    options.max_iterations = static_cast<int>(*m);
  }

  astro::Ephemeris eph(chart_ephemeris_folder(o.chart));
  const storage::programm_para& para = program_settings();
  // The calculation uses the installation's program settings and body switches, so ctx.selected
  // decides which bodies can be searched.
  chart::CalcContext ctx(eph, para.body_switches());
  document::apply_list_parameters(ctx, para);
  std::string missing;
  // Each body without ephemeris data is added once to a comma list. Wrapping both strings in
  // commas keeps a name from matching part of another, e.g. ",Mars," is sought in ",Mars,Venus,".
  // Returning false turns down the request.
  ctx.ask = [&](int b, const std::string&) {
    const std::string name(astro::body_names[static_cast<std::size_t>(b)]);
    if (("," + missing + ",").find("," + name + ",") == std::string::npos)
      missing += (missing.empty() ? "" : ",") + name;
    return false;
  };

  // The body must be among ctx.selected, since SearchParameters holds its place there.
  const int moving_pos = position_of(ctx.selected, *moving_body);
  if (moving_pos < 0) return fail("--body: dieser Körper wird nicht verwendet");
  p.moving_body = static_cast<std::uint16_t>(moving_pos);
  if (!o.sign_text.empty()) {
    const auto sign = read_sign(o.sign_text);
    if (!sign) return fail("--sign: ein Zeichen (0..11 oder Widder .. Fische)");
    p.choose_sign(*sign);
  } else if (!o.house_text.empty()) {
    const auto house = parse_whole(o.house_text, 1, 12);
    if (!house) return fail("--house: ein Haus von 1 bis 12");
    // Houses are typed 1..12 and passed zero-based.
    p.choose_house(static_cast<int>(*house) - 1);
  } else {
    const auto target = read_body(o.to_body_text);
    const int pos = target ? position_of(ctx.selected, *target) : -1;
    if (pos < 0) return fail("--to-body: ein verwendeter Körper (Nummer, Name oder Kürzel)");
    // The mask goes into aspect set 0, the set the target body is chosen with.
    p.aspect_sets[0] = mask;
    p.choose_target_body(pos, 0);
    if (!o.partner_text.empty()) {
      const auto partner = read_body(o.partner_text);
      const int ppos = partner ? position_of(ctx.selected, *partner) : -1;
      if (ppos < 0)
        return fail("--midpoint-with: ein verwendeter Körper (Nummer, Name oder Kürzel)");
      // The partner turns the target into the midpoint of the target body and this body.
      p.choose_partner(ppos);
    }
  }

  horoskop radix, made;
  // build_chart_and_kind fills both the radix and the chart of the requested kind;
  // makes_derived_chart decides which one moves.
  if (const int rc = build_chart_and_kind(o.chart, ctx, radix, made, "search")) return rc;
  const bool derived_kind = makes_derived_chart(o.chart);
  horoskop moving = derived_kind ? made : radix;
  horoskop target_radix, target_made;
  if (second_args.given) {
    if (const int rc =
            build_chart_and_kind(target_options, ctx, target_radix, target_made, "search"))
      return rc;
  }
  const horoskop& target = second_args.given
                               ? (makes_derived_chart(target_options) ? target_made : target_radix)
                               : radix;
  // ctx.source points at a local GivenCharts only for the search and is reset right after, so ctx
  // holds it no longer than source lives.
  chart::GivenCharts source(radix, &moving);
  ctx.source = &source;

  tools::SearchOutcome out;
  // When neither a target chart nor a derived kind is given, moving equals radix, and that one
  // chart is passed as both target and moving.
  const bool same = !second_args.given && !derived_kind;
  const int result = same ? tools::konstellation_suchen(moving, moving, p, ctx, options, &out)
                          : tools::konstellation_suchen(target, moving, p, ctx, options, &out);
  ctx.source = nullptr;
  if (!missing.empty())
    std::fprintf(stderr, "search: Ephemeriden-Daten fehlen für %s\n", missing.c_str());
  // search_result_text turns the result code and the moving chart into the printed texts and the
  // found flag, shared by both outputs.
  const tools::SearchResultText text = tools::search_result_text(result, moving);
  const bool found = text.found;

  if (o.chart.json) {
    // When nothing is found, the date and time fields are null rather than absent, so the JSON
    // always has these keys.
    Json j = {{"result", result}, {"found", found}};
    if (found) {
      j["jd_ut"] = json_number(out.jd_ut);
      j["date"] = json_string(text.local_date);
      j["time"] = json_string(text.local_time);
      j["zone"] = json_string(text.zone);
      j["ut_date"] = json_string(text.date);
      j["ut_time"] = json_string(text.ut_time);
      j["at_station"] = text.at_station;
      j["aspect"] = out.aspect;
      j["aspect_name"] = json_string(analysis::aspects[static_cast<std::size_t>(out.aspect)].name);
      // lon is indexed by body number, not by the place in ctx.selected.
      j["lon"] = json_number(moving.lon[static_cast<std::size_t>(*moving_body)]);
      j["target_lon"] = json_number(out.target_lon);
      j["deviation"] = json_number(out.deviation, 9);
      j["calc_typ"] = static_cast<int>(moving.calc_typ);
      j["datum"] = json_string(moving.daten.Datum);
    } else {
      j["jd_ut"] = nullptr;
      j["date"] = nullptr;
      j["time"] = nullptr;
      j["zone"] = nullptr;
    }
    j["body"] = *moving_body;
    j["body_name"] = json_string(astro::body_names[static_cast<std::size_t>(*moving_body)]);
    j["iterations"] = out.iterations;
    j["state"] = json_string(text.state);
    if (!out.message.empty()) j["message"] = json_string(out.message);
    std::fputs((json_text(j) + "\n").c_str(), stdout);
  } else {
    // Text output adds the GMT date and the local time when found; otherwise it adds the tool's
    // message if that differs from the state already printed.
    std::string s = text.heading + " " + text.state;
    if (found) {
      s += " am " + text.date + " um " + text.time + " Uhr GMT\n";
      s += "Ortszeit: " + text.local_date + " " + text.local_time + " (Zeit-Diff " + text.zone +
           ")\n";
      if (text.at_station) s += "am Stillstand (innerhalb 1 Grad)\n";
    } else {
      s += "\n";
      if (!out.message.empty() && out.message != text.state) s += out.message + "\n";
    }
    std::fputs(valid_utf8(s).c_str(), stdout);
  }
  return found ? 0 : 1;
}

}  // namespace

void add_search(CLI::App& app, int& status, const SecondChartArgs& second_args) {
  auto o = std::make_shared<SearchCliOptions>();
  CLI::App* sub =
      add_command(app, "search",
                  "Konstellation suchen: wann ein Körper ein Zeichen, ein Haus oder einen "
                  "Aspekt zu einem Körper oder einer Halbsumme erreicht");
  add_chart_options(*sub, o->chart);
  // These four chart options are removed; --aspects has to go because search adds its own
  // --aspects mask below.
  for (const char* flag : {"--aspects", "--halfsums", "--trees", "--elements"})
    sub->remove_option(sub->get_option(flag));
  // --body is the only option CLI11 itself requires; the choice among the targets is checked in
  // search.
  sub->add_option("--body", o->body_text, "der bewegte Körper")->type_name("N")->required();
  sub->add_option("--sign", o->sign_text, "Ziel: der Beginn eines Zeichens")->type_name("S");
  sub->add_option("--house", o->house_text, "Ziel: eine Häuserspitze des Zielhoroskops")
      ->type_name("1..12");
  sub->add_option("--to-body", o->to_body_text, "Ziel: ein Körper des Zielhoroskops")
      ->type_name("M");
  sub->add_option("--midpoint-with", o->partner_text, "mit --to-body: die Halbsumme mit P")
      ->type_name("P");
  sub->add_option("--aspects", o->aspects_text,
                  "mit --to-body: Aspekte als Bitmaske, Bit k = Aspekt k (Vorgabe 1: Konjunktion)")
      ->type_name("MASKE");
  sub->add_option("--direction", o->direction_text, "Suchrichtung (Vorgabe both)")
      ->type_name("both|forward|backward");
  sub->add_option("--max-iterations", o->max_text, "höchstens so viele Schritte (Vorgabe 3000)")
      ->type_name("N");
  sub->footer(
      "--target-chart CHART-OPTIONEN (am Ende): das Zielhoroskop; ohne es das Radix der "
      "Chart-Optionen");
  // The options live in the shared_ptr the callback holds; status receives search's exit code.
  sub->callback([sub, o, &status, &second_args] { status = search(*o, *sub, second_args); });
}

}  // namespace cli
