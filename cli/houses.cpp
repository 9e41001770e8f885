#include "astro/houses.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "astro/angles.h"
#include "cli/commands.h"
#include "cli/parse.h"
#include "cli/text.h"

namespace cli {
namespace {

bool parse_degrees(const std::string& text, double lo, double hi, double& out) {
  const auto v = parse_number(text, lo, hi);
  if (v) out = *v;
  return v.has_value();
}

std::string number(double v) {
  if (!std::isfinite(v)) return "null";
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.10f", v);
  return buf;
}

int fail(const char* message) {
  std::fprintf(stderr, "houses: %s\n", message);
  std::fputs(
      "Aufruf: tarvic-cli houses --ramc GRAD --obliquity GRAD --lat GRAD "
      "--system koch|placidus|equal\n",
      stderr);
  return 2;
}

}  // namespace

int cmd_houses(const std::vector<std::string>& args) {
  double ramc = 0.0, eps = 0.0, lat = 0.0;
  bool have_ramc = false, have_eps = false, have_lat = false, have_sys = false;
  astro::HouseSystem sys = astro::kKoch;
  for (std::size_t i = 0; i < args.size(); i += 2) {
    if (i + 1 >= args.size()) return fail(("Wert fehlt nach " + valid_utf8(args[i])).c_str());
    const std::string& key = args[i];
    const std::string& value = args[i + 1];
    if (key == "--ramc") {
      if (!parse_degrees(value, -1e6, 1e6, ramc))
        return fail("ungültige RAMC (Grad, -1000000 bis 1000000)");
      have_ramc = true;
    } else if (key == "--obliquity") {
      if (!parse_degrees(value, 0.0, 89.0, eps))
        return fail("ungültige Schiefe der Ekliptik (Grad, 0 bis 89)");
      have_eps = true;
    } else if (key == "--lat") {
      if (!parse_degrees(value, -90.0, 90.0, lat))
        return fail("ungültige geographische Breite (Grad, -90 bis 90)");
      have_lat = true;
    } else if (key == "--system") {
      if (value == "koch") {
        sys = astro::kKoch;
      } else if (value == "placidus") {
        sys = astro::kPlacidus;
      } else if (value == "equal") {
        sys = astro::kEqual;
      } else {
        return fail("unbekanntes Häusersystem");
      }
      have_sys = true;
    } else {
      return fail(("unbekannte Option " + valid_utf8(key)).c_str());
    }
  }
  if (!have_ramc || !have_eps || !have_lat || !have_sys) return fail("Angaben fehlen");

  double lat_rad = lat * astro::kDegToRad;
  const astro::Houses h =
      astro::compute_houses(ramc * astro::kDegToRad, eps * astro::kDegToRad, lat_rad, sys);
  std::string out =
      "{\"system\":\"" + std::string(astro::house_system_names[sys]) + "\",\"cusps\":[";
  for (int n = 1; n <= 12; ++n) out += (n > 1 ? "," : "") + number(h.haus[n]);
  out += "],\"asc\":" + number(h.asc) + ",\"mc\":" + number(h.mc) +
         ",\"fallback\":" + (h.fallback ? "true" : "false") + "}";
  std::puts(out.c_str());
  return 0;
}

}  // namespace cli
