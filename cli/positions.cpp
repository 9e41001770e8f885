/*
 * Implements the positions command. Each Julian day given in Universal Time is checked first, so
 * one bad day ends the command with exit 2 before anything is computed. Then, for every day, the
 * ephemeris fills the body positions and one JSON line is printed. The line holds the time
 * quantities, obliquity, nutation, sidereal time and one entry per body. Bodies without ephemeris
 * data are named on stderr and in the line's missing field, and the command still exits 0.
 */
#include <array>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "astro/angles.h"
#include "astro/bodies.h"
#include "astro/calendar.h"
#include "astro/ephemeris.h"
#include "astro/fill.h"
#include "cli/command_line.h"
#include "cli/commands.h"
#include "cli/installation.h"
#include "cli/json.h"
#include "cli/parse.h"
#include "cli/text.h"

namespace cli {
namespace {

// The calendar's range, -5000..3000.
std::optional<double> parse_jd(const std::string& text) {
  return parse_number(text, -105999.0, 2816999.0);
}

// CLI11 fills these fields through add_positions, and positions reads them once.
struct PositionsOptions {
  std::string ephem;  // empty: the installation's ephemeris folder
  std::vector<std::string> jds;
};

int positions(const PositionsOptions& o) {
  std::vector<double> jds;
  for (const std::string& text : o.jds) {
    const auto jd = parse_jd(text);
    if (!jd) {
      std::fprintf(stderr,
                   "positions: ungültiger Julianischer Tag '%s' (eine Zahl von -105999 bis "
                   "2816999)\n",
                   valid_utf8(text).c_str());
      return 2;
    }
    jds.push_back(*jd);
  }
  if (jds.empty()) {
    std::fputs("positions: mindestens ein Julianischer Tag (Weltzeit) erwartet\n", stderr);
    return 2;
  }
  const std::string ephem_dir = o.ephem.empty() ? installed_folders().ephemeris.string() : o.ephem;
  astro::Ephemeris eph(ephem_dir);
  for (double jd : jds) {
    // d counts days from the astro day-count origin, and delta_t_days gives ΔT in days, so d + dt
    // is the ephemeris time the fill uses; the JSON shows ΔT times 86400, in seconds.
    const double d = jd - astro::kJdDayCountOrigin;
    const double dt = astro::delta_t_days(d);
    std::array<double, 25> lon{};
    std::array<double, 19> lat{}, radius{}, daymot{};
    // The same test on jd is passed to both calls, so the calendar date and its text agree.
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
    Json line = {{"jd_ut", json_number(jd)},
                 {"delta_t", json_number(dt * 86400.0, 3)},
                 {"t_eph", json_number(target.t)},
                 {"t_1900", json_number(target.T, 12)},
                 {"obliquity", json_number(el.eps)},
                 {"nutation", json_number(el.dpsi)},
                 {"sid_time", json_number(astro::sidereal_time(d, el.eps, el.dpsi))}};
    Json& bodies = line["bodies"] = Json::array();
    for (int i = 0; i <= astro::body::GaCent; ++i) {
      // lat, radius and daymot hold only 19 entries, so bodies from index 19 on have just a
      // longitude and print 0 for the other three values.
      const bool full = i < 19;
      bodies.push_back({{"index", i},
                        {"name", json_string(astro::body_names[i])},
                        {"lon", json_number(lon[i])},
                        {"lat", json_number(full ? lat[i] : 0)},
                        {"dist", json_number(full ? radius[i] : 0)},
                        {"speed", json_number(full ? daymot[i] : 0)}});
    }
    if (!missing.empty()) {
      line["missing"] = json_string(missing);
      std::fprintf(stderr, "positions: Ephemeriden-Daten fehlen für %s (JD %.5f)\n",
                   missing.c_str(), jd);
    }
    std::puts(json_text(line).c_str());
  }
  return 0;
}

}  // namespace

// The options live in a shared_ptr held by the callback, so they stay alive until parsing runs the
// command.
void add_positions(CLI::App& app, int& status) {
  auto o = std::make_shared<PositionsOptions>();
  CLI::App* sub = add_command(
      app, "positions", "Positionen, Zeitgrößen und Nutation für Julianische Tage (Weltzeit)");
  sub->add_option("--ephem", o->ephem, "Ordner der Ephemeriden-Dateien")->type_name("VERZ");
  sub->add_option("JD", o->jds, "Julianische Tage (Weltzeit)")->type_name("JD");
  sub->callback([sub, o, &status] {
    // A text such as "-inf" is no option of ours: it is read, and refused, as a day.
    for (const std::string& extra : sub->remaining()) o->jds.push_back(extra);
    status = positions(*o);
  });
}

}  // namespace cli
