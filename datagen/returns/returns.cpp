// Solar and lunar returns against the reference ephemeris: for each return the moment at which
// the reference's apparent Sun (Moon) reaches the radix longitude is solved by Newton steps,
// and the difference of the two moments (ephemeris time, so Delta T plays no part) is set
// against the time the body needs to move our measured theory error.
//
//   tarvic-returns [--count N]
// Exit status 1 when a return lies further from the reference moment than that.
#include <swephexp.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>

#include "astro/angles.h"
#include "astro/bodies.h"
#include "astro/calendar.h"
#include "astro/ephemeris.h"
#include "chart/calc.h"
#include "datagen/reference/reference.h"

namespace {

struct Body {
  const char* name;
  int code;             // ours
  int ref;              // the reference's
  double theory_error;  // arcseconds, the maximum measured by tarvic-accuracy 1800..2200
  double tolerance;     // degrees, where the return search stops
};

constexpr Body kSun{"Sonne", 0, SE_SUN, 0.57, 2e-6};
constexpr Body kMoon{"Mond", 1, SE_MOON, 10.7, 1e-5};

struct Stat {
  double max = 0, sum2 = 0, worst_ratio = 0, max_theory = 0, max_bar = 0;
  long n = 0, over = 0, failed = 0;
  double rms() const { return n ? std::sqrt(sum2 / static_cast<double>(n)) : 0.0; }
};

// The Julian day (TT) near jd at which the reference's apparent longitude is lon.
bool reference_moment(int body, double lon, double& jd, double& speed) {
  char err[AS_MAXCH];
  for (int i = 0; i < 30; ++i) {
    double xx[6];
    if (swe_calc(jd, body, SEFLG_SWIEPH | SEFLG_SPEED, xx, err) < 0) return false;
    speed = xx[3];
    const double d = astro::diff_180(lon, xx[0]);
    if (std::fabs(d) < 1e-8) return true;  // a millisecond: near the resolution of JD
    jd += d / xx[3];
  }
  return false;
}

void measure(const Body& b, const chart::horoskop& radix, const chart::horoskop& found,
             astro::Ephemeris& eph, Stat& s) {
  const double target = radix.lon[static_cast<std::size_t>(b.code)];
  double jd_ref = found.t_eph + astro::kJdDayCountOrigin;
  double speed = 0;
  if (!reference_moment(b.ref, target, jd_ref, speed)) {
    std::fprintf(stderr, "%s: keine Referenz bei JD %.5f\n", b.name, jd_ref);
    ++s.failed;
    return;
  }
  const double dt = (found.t_eph + astro::kJdDayCountOrigin - jd_ref) * 86400.0;
  // Our theory error at the found moment, for the report.
  astro::BodyPosition ours;
  eph.position(b.code, found.t_eph, ours);
  double xx[6];
  char err[AS_MAXCH];
  swe_calc(found.t_eph + astro::kJdDayCountOrigin, b.ref, SEFLG_SWIEPH, xx, err);
  s.max_theory = std::max(s.max_theory, std::fabs(astro::diff_180(ours.lon, xx[0])) * 3600.0);
  // Seconds the body needs for the measured theory error and for the search's tolerance.
  const double bar = (b.theory_error / 3600.0 + b.tolerance) / speed * 86400.0;
  s.max_bar = std::max(s.max_bar, bar);
  s.max = std::max(s.max, std::fabs(dt));
  s.sum2 += dt * dt;
  s.worst_ratio = std::max(s.worst_ratio, std::fabs(dt) / bar);
  ++s.n;
  if (std::fabs(dt) > bar) {
    ++s.over;
    std::fprintf(stderr, "%s: %s %s %.3f s (Grenze %.3f s)\n", b.name, radix.daten.Datum.c_str(),
                 found.daten.Datum.c_str(), dt, bar);
  }
}

void report(const Body& b, const Stat& s) {
  std::printf("| %s | %ld | %.3f | %.3f | %.3f | %.3f | %.2f | %ld | %ld |\n", b.name, s.n, s.max,
              s.rms(), s.max_theory, s.max_bar, s.worst_ratio, s.over, s.failed);
}

}  // namespace

int main(int argc, char** argv) {
  int count = 200;
  for (int i = 1; i < argc; ++i)
    if (!std::strcmp(argv[i], "--count") && i + 1 < argc) count = std::atoi(argv[++i]);
  const refeph::Session session;

  // Sun and Moon come from the theories; the file bodies of the radix are not needed.
  astro::Ephemeris eph("/nonexistent-ephemeris-directory");
  chart::CalcContext ctx(eph);
  ctx.ask = [](int, const std::string&) { return false; };
  ctx.message = [](const std::string& m) { std::fprintf(stderr, "%s\n", m.c_str()); };

  std::mt19937_64 rng(19700515);
  std::uniform_real_distribution<double> birth_jd(astro::julian_day(1, 1, 1800, 0, true),
                                                  astro::julian_day(1, 1, 2100, 0, true));
  std::uniform_int_distribution<int> zone_hours(-3, 8);
  std::uniform_real_distribution<double> lon(-179.0, 179.0), lat(-60.0, 65.0), days(0, 36500);
  std::uniform_int_distribution<int> years(0, 100);

  Stat sun, moon;
  for (int i = 0; i < count; ++i) {
    const double jd = birth_jd(rng);
    const int zone = zone_hours(rng);
    const astro::CalendarDate local = astro::calendar_from_jd(jd - zone / 24.0, true);
    chart::horoskop radix;
    radix.VR_ID = 1;
    radix.daten.Datum = astro::date_text(local, true);
    radix.daten.Zeit = astro::packed_from_decimal(std::floor(local.hours * 3600.0) / 3600.0);
    radix.daten.Zeit_Diff = zone;
    radix.daten.geo.Laenge = astro::packed_from_decimal(lon(rng));
    radix.daten.geo.Breite = astro::packed_from_decimal(lat(rng));
    if (!chart::calculate(radix, chart::kFromInput, chart::typ::Radix, ctx)) {
      ++sun.failed;
      continue;
    }
    struct One : chart::ChartSource {
      const chart::horoskop& r;
      explicit One(const chart::horoskop& h) : r(h) {}
      std::vector<const chart::horoskop*> document_charts() const override { return {&r}; }
      std::optional<chart::horoskop> read_stored(int, std::uint32_t) override { return {}; }
      void add_to_document(const chart::horoskop&) override {}
      const chart::horoskop* current_first() const override { return &r; }
      const chart::horoskop* current_second() const override { return nullptr; }
    } source(radix);
    ctx.source = &source;

    chart::horoskop s = radix;
    s.calc_typ = chart::typ::Solar;
    s.src_calctyp = radix.calc_typ;
    s.src_ID = radix.VR_ID;
    s.jahr = static_cast<std::int16_t>(radix.jahr + years(rng));
    if (chart::solar_return(s, ctx))
      measure(kSun, radix, s, eph, sun);
    else {
      std::fprintf(stderr, "Solar %d für %s fehlgeschlagen\n", s.jahr, radix.daten.Datum.c_str());
      ++sun.failed;
    }

    chart::horoskop l = radix;
    l.calc_typ = chart::typ::Lunar;
    l.src_calctyp = radix.calc_typ;
    l.src_ID = radix.VR_ID;
    l.daten.Datum = astro::date_text(astro::calendar_from_jd(jd + days(rng), true), true);
    if (chart::lunar_return(l, ctx))
      measure(kMoon, radix, l, eph, moon);
    else
      ++moon.failed;
    ctx.source = nullptr;
  }

  std::printf(
      "### Revolutionen gegen die Referenz (Geburten 1800..2100, Ephemeridenzeit)\n\n"
      "| Körper | Anzahl | max |dt| s | RMS s | max Theoriefehler \" | max Grenze s | "
      "max |dt|/Grenze | über der Grenze | fehlgeschlagen |\n"
      "|---|---|---|---|---|---|---|---|---|\n");
  report(kSun, sun);
  report(kMoon, moon);
  return sun.over + moon.over + sun.failed + moon.failed > 0 ? 1 : 0;
}
