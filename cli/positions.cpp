#include <array>
#include <cstdio>
#include <optional>
#include <string>

#include "astro/angles.h"
#include "astro/bodies.h"
#include "astro/calendar.h"
#include "astro/ephemeris.h"
#include "astro/fill.h"
#include "cli/commands.h"
#include "cli/installation.h"
#include "cli/json.h"
#include "cli/parse.h"

namespace cli {
namespace {

// The calendar's range, -5000..3000.
std::optional<double> parse_jd(const std::string& text) {
  return parse_number(text, -105999.0, 2816999.0);
}

}  // namespace

int cmd_positions(const std::vector<std::string>& args) {
  std::string ephem_dir = installed_folders().ephemeris.string();
  std::vector<double> jds;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--ephem") {
      if (i + 1 >= args.size()) {
        std::fputs("positions: zu --ephem fehlt der Ordner\n", stderr);
        return 2;
      }
      ephem_dir = args[++i];
      continue;
    }
    const auto jd = parse_jd(args[i]);
    if (!jd) {
      std::fprintf(stderr,
                   "positions: ungültiger Julianischer Tag '%s' (eine Zahl von -105999 bis "
                   "2816999)\n",
                   valid_utf8(args[i]).c_str());
      return 2;
    }
    jds.push_back(*jd);
  }
  if (jds.empty()) {
    std::fputs("positions: mindestens ein Julianischer Tag (Weltzeit) erwartet\n", stderr);
    return 2;
  }
  astro::Ephemeris eph(ephem_dir);
  for (double jd : jds) {
    const double d = jd - astro::kJdDayCountOrigin;
    const double dt = astro::delta_t_days(d);
    std::array<double, 25> lon{};
    std::array<double, 19> lat{}, radius{}, daymot{};
    const astro::CalendarDate date = astro::calendar_from_jd(jd, jd >= 2299160.5);
    const std::string date_text = astro::date_text(date, jd >= 2299160.5);
    astro::FillTarget target{astro::century_count(jd), d + dt, lon, lat, radius, daymot, date_text};
    std::string missing;
    // Without a user to ask, the answer is "no": go on and name what was missing.
    astro::fill_positions(eph, target, 0, astro::body::GaCent, [&](int body, const std::string&) {
      missing += missing.empty() ? "" : ", ";
      missing += astro::body_names[body];
      return false;
    });
    const astro::ElementSet& el = eph.elements(target.t);
    std::string line =
        "{\"jd_ut\":" + json_number(jd) + ",\"delta_t\":" + json_number(dt * 86400.0, 3) +
        ",\"t_eph\":" + json_number(target.t) + ",\"t_1900\":" + json_number(target.T, 12) +
        ",\"obliquity\":" + json_number(el.eps) + ",\"nutation\":" + json_number(el.dpsi) +
        ",\"sid_time\":" + json_number(astro::sidereal_time(d, el.eps, el.dpsi)) + ",\"bodies\":[";
    for (int i = 0; i <= astro::body::GaCent; ++i) {
      const bool full = i < 19;
      line += (i ? ",{" : "{");
      line += "\"index\":" + std::to_string(i) + ",\"name\":" + json_string(astro::body_names[i]) +
              ",\"lon\":" + json_number(lon[i]) + ",\"lat\":" + json_number(full ? lat[i] : 0) +
              ",\"dist\":" + json_number(full ? radius[i] : 0) +
              ",\"speed\":" + json_number(full ? daymot[i] : 0) + "}";
    }
    line += "]";
    if (!missing.empty()) {
      line += ",\"missing\":" + json_string(missing);
      std::fprintf(stderr, "positions: Ephemeriden-Daten fehlen für %s (JD %.5f)\n",
                   missing.c_str(), jd);
    }
    line += "}";
    std::puts(line.c_str());
  }
  return 0;
}

}  // namespace cli
