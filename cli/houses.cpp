/*
 * Runs the houses subcommand. add_houses binds four text options to a shared HousesOptions, and
 * its callback rejects stray arguments, notes whether all four options were given, then calls
 * houses. houses parses and range-checks each value, picks the house system and converts degrees
 * to radians for compute_houses. It prints the twelve cusps, ascendant, MC and fallback flag as
 * one JSON line. Bad input gives status 2 with the usage text on standard error.
 */
#include "astro/houses.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "astro/angles.h"
#include "cli/command_line.h"
#include "cli/commands.h"
#include "cli/json.h"
#include "cli/parse.h"
#include "cli/text.h"

namespace cli {
namespace {

// On failure `out` keeps its old value; the result is whether parse_number accepted the text
// within [lo, hi].
bool parse_degrees(const std::string& text, double lo, double hi, double& out) {
  const auto v = parse_number(text, lo, hi);
  if (v) out = *v;
  return v.has_value();
}

// Always returns 2, the usage-error status, so callers can return its result directly.
int fail(const char* message) {
  std::fprintf(stderr, "houses: %s\n", message);
  std::fputs(
      "Aufruf: tarvic-cli houses --ramc GRAD --obliquity GRAD --lat GRAD "
      "--system koch|placidus|equal\n",
      stderr);
  return 2;
}

struct HousesOptions {
  std::string ramc, obliquity, lat, system;
  // Set from the option counts, because an option given with an empty value leaves its string as
  // empty as a missing one.
  bool all_given = false;
};

int houses(const HousesOptions& o) {
  double ramc = 0.0, eps = 0.0, lat = 0.0;
  astro::HouseSystem sys = astro::kKoch;
  // A value given is checked even when another is missing.
  if (!o.ramc.empty() && !parse_degrees(o.ramc, -1e6, 1e6, ramc))
    return fail("ungültige RAMC (Grad, -1000000 bis 1000000)");
  if (!o.obliquity.empty() && !parse_degrees(o.obliquity, 0.0, 89.0, eps))
    return fail("ungültige Schiefe der Ekliptik (Grad, 0 bis 89)");
  if (!o.lat.empty() && !parse_degrees(o.lat, -90.0, 90.0, lat))
    return fail("ungültige geographische Breite (Grad, -90 bis 90)");
  if (o.system == "koch") {
    sys = astro::kKoch;
  } else if (o.system == "placidus") {
    sys = astro::kPlacidus;
  } else if (o.system == "equal") {
    sys = astro::kEqual;
  } else if (!o.system.empty()) {
    return fail("unbekanntes Häusersystem");
  }
  // Checked only after every given value, so a malformed value is reported ahead of a missing
  // option.
  if (!o.all_given) return fail("Angaben fehlen");
  // An empty text given as a value is no number.
  if (o.ramc.empty() || o.obliquity.empty() || o.lat.empty() || o.system.empty())
    return fail("ungültige Angabe (leer)");

  double lat_rad = lat * astro::kDegToRad;
  const astro::Houses h =
      astro::compute_houses(ramc * astro::kDegToRad, eps * astro::kDegToRad, lat_rad, sys);
  Json out = {{"system", std::string(astro::house_system_names[sys])}};
  Json& cusps = out["cusps"] = Json::array();
  // Only entries 1 to 12 of haus are written, each with ten decimals; entry 0 is not output.
  for (int n = 1; n <= 12; ++n) cusps.push_back(json_number(h.haus[n], 10));
  out["asc"] = json_number(h.asc, 10);
  out["mc"] = json_number(h.mc, 10);
  out["fallback"] = h.fallback;
  std::puts(json_text(out).c_str());
  return 0;
}

}  // namespace

void add_houses(CLI::App& app, int& status) {
  auto o = std::make_shared<HousesOptions>();
  CLI::App* sub = add_command(app, "houses", "Häuserspitzen, Aszendent und MC");
  sub->add_option("--ramc", o->ramc, "Rektaszension des MC")->type_name("GRAD");
  sub->add_option("--obliquity", o->obliquity, "Schiefe der Ekliptik")->type_name("GRAD");
  sub->add_option("--lat", o->lat, "geographische Breite")->type_name("GRAD");
  sub->add_option("--system", o->system, "Häusersystem")->type_name("koch|placidus|equal");
  // The lambda's copy of the shared_ptr keeps the options alive; status is captured by reference
  // and must outlive parsing.
  sub->callback([sub, o, &status] {
    const std::vector<std::string> rest = sub->remaining();
    if (!rest.empty()) {
      status = fail(("unbekannte Option " + valid_utf8(rest.front())).c_str());
      return;
    }
    o->all_given = sub->count("--ramc") && sub->count("--obliquity") && sub->count("--lat") &&
                   sub->count("--system");
    status = houses(*o);
  });
}

}  // namespace cli
