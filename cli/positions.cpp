#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "astro/angles.h"
#include "astro/bodies.h"
#include "astro/calendar.h"
#include "astro/ephemeris.h"
#include "astro/trpluto.h"
#include "cli/commands.h"
#include "cli/json.h"

namespace cli {
namespace {

bool parse_jd(const std::string& text, double& jd) {
  errno = 0;
  char* end = nullptr;
  jd = std::strtod(text.c_str(), &end);
  return errno == 0 && end != text.c_str() && *end == '\0' && std::isfinite(jd) &&
         jd > -106000.0 && jd < 2817000.0;  // the calendar's range, -5000..3000
}

std::string body_json(int index, const astro::BodyPosition& p) {
  return "{\"index\":" + std::to_string(index) + ",\"name\":" +
         json_string(astro::body_names[index]) + ",\"lon\":" + json_number(p.lon) +
         ",\"lat\":" + json_number(p.lat) + ",\"dist\":" + json_number(p.dist) +
         ",\"speed\":" + json_number(p.speed) + "}";
}

// The bodies computed from analytic theories.
namespace b = astro::body;
constexpr int kBodies[] = {b::Sonne, b::Mond,     b::Merkur, b::Venus,  b::Mars,
                           b::Mknoten, b::TrueNode, b::Lilith, b::TrPluto};

}  // namespace

int cmd_positions(const std::vector<std::string>& args) {
  if (args.empty()) {
    std::fputs("positions: mindestens ein Julianischer Tag (Weltzeit) erwartet\n", stderr);
    return 2;
  }
  astro::Ephemeris eph;
  int status = 0;
  for (const std::string& arg : args) {
    double jd = 0;
    if (!parse_jd(arg, jd)) {
      std::fprintf(stderr, "positions: ungültiger Julianischer Tag '%s'\n", arg.c_str());
      status = 2;
      continue;
    }
    const double d = jd - astro::kJdDayCountOrigin;
    const double dt = astro::delta_t_days(d);
    const double t = d + dt;
    const double T = astro::century_count(jd);
    const astro::ElementSet& el = eph.elements(t);
    std::string line = "{\"jd_ut\":" + json_number(jd) + ",\"delta_t\":" +
                       json_number(dt * 86400.0, 3) + ",\"t_eph\":" + json_number(t) +
                       ",\"t_1900\":" + json_number(T, 12) + ",\"obliquity\":" +
                       json_number(el.eps) + ",\"nutation\":" + json_number(el.dpsi) +
                       ",\"sid_time\":" + json_number(astro::sidereal_time(d, el.eps, el.dpsi)) +
                       ",\"bodies\":[";
    bool first = true;
    std::string missing;
    for (int index : kBodies) {
      astro::BodyPosition p;
      if (index == b::TrPluto) {
        p = astro::trpluto_place(T).trpluto;
      } else {
        const int code = astro::body_code[index];
        if (eph.position(code, t, p) != 0) {
          missing += missing.empty() ? "" : ", ";
          missing += astro::body_names[index];
          continue;
        }
      }
      line += (first ? "" : ",") + body_json(index, p);
      first = false;
    }
    line += "]";
    if (!missing.empty()) line += ",\"missing\":" + json_string(missing);
    line += "}";
    std::puts(line.c_str());
  }
  return status;
}

}  // namespace cli
