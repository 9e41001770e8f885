#include "astro/houses.h"

#include <cmath>

#include "astro/angles.h"

namespace astro {
namespace {

constexpr double kQuarter = kPi / 2.0;
// Placidus: a step below 1e-9 degrees ends the iteration. The iteration contracts by at
// least a third per step outside the polar circles, so 200 steps are never reached there.
constexpr double kPlacidusStep = 1e-9 * kDegToRad;
constexpr int kPlacidusMaxSteps = 200;

// atan2 keeps the quadrant rule "plus 180 when negative, plus another 180 when the sine of
// the argument is negative" and needs no division by a cosine that may be zero.
double deg_from(double y, double x) {
  return norm360(std::atan2(y, x) * kRadToDeg);
}

// Right ascension x of a Placidus cusp: the point whose hour angle is the given fraction of
// its diurnal (above) or nocturnal (below) semi-arc. Returns false when a semi-arc does not
// exist (circumpolar point).
bool placidus_ra(double ramc, double k, double start, double divisor, bool below, double& x) {
  x = start;
  for (int i = 0; i < kPlacidusMaxSteps; ++i) {
    const double v = below ? std::sin(x) * k : -std::sin(x) * k;
    if (!(std::fabs(v) <= 1.0)) return false;
    const double h = std::acos(v);
    const double next = below ? ramc + kPi - h / divisor : ramc + h / divisor;
    const double step = std::fabs(next - x);
    x = next;
    if (step < kPlacidusStep) return true;
  }
  return std::isfinite(x);
}

bool koch(double ramc, double eps, double lat, std::array<double, 14>& haus) {
  const double v = std::sin(ramc) * std::tan(eps) * std::tan(lat);
  if (!(std::fabs(v) <= 1.0)) return false;
  const double ad = std::asin(v);
  const double s = (kQuarter + ad) / 3.0;
  const double x = ramc - ad;  // oblique ascension of the midheaven
  constexpr int cusp_of_k[6] = {10, 11, 12, 1, 2, 3};
  for (int k = 0; k < 6; ++k) haus[cusp_of_k[k]] = oblique_ascension_point(x + k * s, eps, lat);
  return true;
}

bool placidus(double ramc, double eps, double lat, double asc, double mc,
              std::array<double, 14>& haus) {
  const double k = std::tan(eps) * std::tan(lat);
  struct Cusp {
    int n;
    double offset;
    double divisor;
    bool below;
  };
  constexpr Cusp cusps[4] = {{11, kPi / 6.0, 3.0, false},
                             {12, kPi / 3.0, 1.5, false},
                             {2, 2.0 * kPi / 3.0, 1.5, true},
                             {3, 5.0 * kPi / 6.0, 3.0, true}};
  for (const Cusp& c : cusps) {
    double x = 0.0;
    if (!placidus_ra(ramc, k, ramc + c.offset, c.divisor, c.below, x)) return false;
    haus[c.n] = right_ascension_point(x, eps);
  }
  haus[10] = mc;
  haus[1] = asc;
  return true;
}

void equal(double asc, std::array<double, 14>& haus) {
  for (int k = 1; k <= 12; ++k) haus[k] = norm360(asc + (k - 1) * 30.0);
}

}  // namespace

double midheaven(double ramc_rad, double eps_rad) {
  return deg_from(std::sin(ramc_rad), std::cos(ramc_rad) * std::cos(eps_rad));
}

double ascendant(double ramc_rad, double eps_rad, double lat_rad) {
  return deg_from(std::cos(ramc_rad), -(std::sin(ramc_rad) * std::cos(eps_rad) +
                                        std::sin(eps_rad) * std::tan(lat_rad)));
}

double oblique_ascension_point(double x_rad, double eps_rad, double lat_rad) {
  // The point rising when the sidereal time is x - 90 degrees.
  return deg_from(std::sin(x_rad),
                  std::cos(x_rad) * std::cos(eps_rad) - std::sin(eps_rad) * std::tan(lat_rad));
}

double right_ascension_point(double x_rad, double eps_rad) {
  return midheaven(x_rad, eps_rad);
}

bool within_polar_circle(double eps_rad, double lat_rad) {
  return std::fabs(std::tan(lat_rad) * std::tan(eps_rad)) >= 1.0;
}

Houses compute_houses(double ramc_rad, double eps_rad, double& lat_rad, HouseSystem sys) {
  Houses h;
  const double ramc = norm_rad(ramc_rad);
  if (sys == kPlacidus && lat_rad == 0.0) lat_rad = 1e-9;
  const double lat = lat_rad;
  h.mc = midheaven(ramc, eps_rad);
  h.asc = ascendant(ramc, eps_rad, lat);

  bool ok = true;
  if (sys == kKoch || sys == kPlacidus) {
    // Inside a polar circle parts of the ecliptic never rise or set; the quadrant
    // systems lose their meaning there even at the moments when their formulas happen
    // to have a solution, so the house system must not flip with the time of day.
    ok = !within_polar_circle(eps_rad, lat) &&
         (sys == kKoch ? koch(ramc, eps_rad, lat, h.haus)
                       : placidus(ramc, eps_rad, lat, h.asc, h.mc, h.haus));
  }
  if (sys == kEqual || !ok) {
    equal(h.asc, h.haus);
    h.fallback = !ok;
  } else {
    h.asc = h.haus[1];
    h.mc = h.haus[10];
  }
  for (int n = 1; n <= 3; ++n) {
    h.haus[n + 6] = norm360(h.haus[n] + 180.0);
    h.haus[n + 3] = norm360(h.haus[n + 9] + 180.0);
  }
  h.haus[0] = h.haus[12];
  h.haus[13] = h.haus[1];
  return h;
}

int house_of(double lon, const std::array<double, 14>& haus) {
  for (int n = 1; n <= 12; ++n) {
    if (norm360(haus[n + 1] - haus[n]) > norm360(lon - haus[n])) return n;
  }
  return 13;
}

}  // namespace astro
