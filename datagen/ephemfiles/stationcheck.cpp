// Splits the deviation of an outer body's apparent longitude from the reference into its
// causes, at given moments (universal time): the reader's place against the plain Everett
// interpolation of unrounded records ("storage": the rounding, and the gain of taking the
// Sun's pull off before interpolating), that plain interpolation against the reference's
// place ("interp"; the two together are the reader's whole error), our Earth, our nutation, the
// rest of the reduction (light time, aberration, deflection, all with the reference's places) and
// Delta T (seconds). With the body's motion it gives the shift of a crossing in minutes: near a
// station an error of 0.05" moves a Jupiter transit by minutes.
//
//   tarvic-stationcheck EPHEMDIR [--random N --from YEAR --to YEAR] [BODY JD_UT]...
//
// BODY is the ephemeris code 5..9 (Jupiter..Pluto); --random adds a table of the largest and
// root-mean-square parts over N moments.
#include <swephexp.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "astro/angles.h"
#include "astro/apparent.h"
#include "astro/calendar.h"
#include "astro/elements.h"
#include "astro/ephemeris_files.h"
#include "astro/planets.h"
#include "datagen/ephemfiles/reference_helio.h"
#include "datagen/reference/reference.h"

namespace {

using refeph::reference_helio;

constexpr int kRef[] = {SE_JUPITER, SE_SATURN, SE_URANUS, SE_NEPTUNE, SE_PLUTO};

// The body's heliocentric place interpolated like the reader, from unrounded reference
// records.
bool unrounded_interpolation(int code, double jde, astro::HelioPlace& out) {
  const int ref = kRef[code - 5];
  const double step = 80.0;
  const double x = jde - 0.5;
  const double n = std::floor(x / step);
  const double p = (x - n * step) / step, q = 1 - p;
  double f[3][6];
  for (int k = 0; k < 6; ++k) {
    double v[6];
    if (!refeph::calc_from_files((n - 2 + k) * step + 0.5, ref, refeph::kHeliocentricFlags, v))
      return false;
    f[0][k] = v[0];
    f[1][k] = v[2];
    f[2][k] = v[2] * astro::sind(v[1]);
  }
  for (int k = 1; k < 6; ++k) f[0][k] = f[0][k - 1] + astro::diff_180(f[0][k], f[0][k - 1]);
  auto e2 = [](double t) { return (t + 1) * t * (t - 1) / 6; };
  auto e4 = [&](double t) { return (t + 2) * e2(t) * (t - 2) / 20; };
  const bool fourth = code == 5 || code == 6;
  double val[3];
  for (int i = 0; i < 3; ++i) {
    const double* g = f[i];
    const double d2m = g[2] - 2 * g[1] + g[0], d20 = g[3] - 2 * g[2] + g[1],
                 d21 = g[4] - 2 * g[3] + g[2], d22 = g[5] - 2 * g[4] + g[3];
    double v = q * g[2] + e2(q) * d20 + p * g[3] + e2(p) * d21;
    if (fourth) v += e4(q) * (d21 - 2 * d20 + d2m) + e4(p) * (d22 - 2 * d21 + d20);
    val[i] = v;
  }
  astro::HelioPlace exact;
  if (!reference_helio(ref, jde, exact)) return false;
  out = exact;  // motions from the reference
  out.lon = astro::norm360(val[0]);
  out.r = val[1];
  out.z = val[2];
  return true;
}

struct Split {
  double total, storage, interpolation, earth, nutation, reduction, dt_seconds, speed;
};

bool split(astro::EphemerisFiles& files, int code, double jd_ut, Split& s) {
  const int ref = kRef[code - 5];
  const double d = jd_ut - astro::kJdDayCountOrigin;
  const double ours_dt = astro::delta_t_seconds(d);
  const double ref_dt = swe_deltat(jd_ut) * 86400.0;
  s.dt_seconds = ours_dt - ref_dt;
  const double jde = jd_ut + ref_dt / 86400.0;  // everything else at the reference's moment
  const double t = jde - astro::kJdDayCountOrigin;
  char err[AS_MAXCH];
  double app[6], nut[6];
  if (swe_calc(jde, ref, SEFLG_SWIEPH | SEFLG_SPEED, app, err) < 0) return false;
  if (swe_calc(jde, SE_ECL_NUT, 0, nut, err) < 0) return false;
  s.speed = app[3];
  const astro::ElementSet el = astro::evaluate_elements(t);
  const astro::HelioPlace earth = astro::heliocentric_orbit(el, astro::kEarth);
  astro::HelioPlace ref_earth, from_files, exact, unrounded;
  if (!reference_helio(SE_EARTH, jde, ref_earth) || !files.helio(code, t, from_files) ||
      !reference_helio(ref, jde, exact) || !unrounded_interpolation(code, jde, unrounded)) {
    return false;
  }
  auto geo = [](const astro::HelioPlace& b, const astro::HelioPlace& e, double dpsi) {
    return astro::geocentric_apparent(b, e, dpsi, astro::kPrecessionPerDay).lon;
  };
  auto sec = [](double a, double b) { return astro::diff_180(a, b) * 3600.0; };
  const double all_ref = geo(exact, ref_earth, nut[2]);
  s.total = sec(geo(from_files, earth, el.dpsi), app[0]);
  s.storage = sec(geo(from_files, ref_earth, nut[2]), geo(unrounded, ref_earth, nut[2]));
  s.interpolation = sec(geo(unrounded, ref_earth, nut[2]), all_ref);
  s.earth = sec(geo(exact, earth, nut[2]), all_ref);
  s.nutation = (el.dpsi - nut[2]) * 3600.0;
  s.reduction = sec(all_ref, app[0]);
  return true;
}

void print(int code, double jd, const Split& s) {
  const double per_min = std::fabs(s.speed) * 3600.0 / 1440.0;  // arcseconds per minute
  std::printf(
      "%d %.5f speed %.5f d/d | total %+.4f\" = %+.2f min | storage %+.4f interp %+.4f earth "
      "%+.4f nut %+.4f reduction %+.4f | dT %+.1f s\n",
      code, jd, s.speed, s.total, s.total / per_min, s.storage, s.interpolation, s.earth,
      s.nutation, s.reduction, s.dt_seconds);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  const refeph::Session session;
  astro::EphemerisFiles files(argv[1]);
  files.set_smooth_sun(true);
  int random = 0;
  double y0 = 1900, y1 = 2100;
  std::vector<std::pair<int, double>> cases;
  for (int i = 2; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--random") && i + 1 < argc)
      random = std::atoi(argv[++i]);
    else if (!std::strcmp(argv[i], "--from") && i + 1 < argc)
      y0 = std::atof(argv[++i]);
    else if (!std::strcmp(argv[i], "--to") && i + 1 < argc)
      y1 = std::atof(argv[++i]);
    else if (i + 1 < argc) {
      const int code = std::atoi(argv[i]);
      cases.push_back({code, std::atof(argv[++i])});
    }
  }
  for (const auto& [code, jd] : cases) {
    Split s{};
    if (split(files, code, jd, s)) print(code, jd, s);
  }
  if (random > 0) {
    refeph::ErrorStat st[5][6];
    std::uint64_t seed = 88172645463325252ull;
    for (int i = 0; i < random; ++i) {
      seed ^= seed << 13;
      seed ^= seed >> 7;
      seed ^= seed << 17;
      const double u = static_cast<double>(seed >> 11) / 9007199254740992.0;
      const double jd = 2451545.0 + (y0 - 2000 + (y1 - y0) * u) * 365.25;
      for (int code = 5; code <= 9; ++code) {
        Split s{};
        if (!split(files, code, jd, s)) continue;
        const double v[6] = {s.total, s.storage, s.interpolation, s.earth, s.nutation, s.reduction};
        for (int k = 0; k < 6; ++k) st[code - 5][k].add(v[k]);
      }
    }
    std::printf("max / RMS (arcseconds): total storage interpolation earth nutation reduction\n");
    for (int b = 0; b < 5; ++b) {
      std::printf("%d", b + 5);
      for (int k = 0; k < 6; ++k) std::printf("  %.4f/%.4f", st[b][k].max, st[b][k].rms());
      std::printf("\n");
    }
  }
  return 0;
}
