#include "astro/planets.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "astro/angles.h"

namespace astro {
namespace {

#include "astro/planet_terms.inc"

// Newton steps stop at this size of the correction (degrees).
constexpr double kKeplerTolerance = 3e-7 * kDegToRad;
// Newton from E = M converges in a handful of steps for e < 0.3; the cap only keeps a
// damaged input from looping forever.
constexpr int kKeplerMaxSteps = 60;

double solve_kepler(double M, double e) {
  double E = M;
  for (int step = 0; step < kKeplerMaxSteps; ++step) {
    const double dE = (M + e * std::sin(E) - E) / (1.0 - e * std::cos(E));
    E += dE;
    if (!(std::fabs(dE) >= kKeplerTolerance)) break;  // also ends on NaN
  }
  return E;
}

struct Sums {
  double S = 0;  // arcseconds
  double R = 0;  // 1e-9 of log10 r
};

Sums lunar_terms(const ElementSet& el, double M) {
  const MeanElements& moon = el.body[kMoon];
  const MeanElements& earth = el.body[kEarth];
  const double D = moon.L - earth.L + 180.0;
  const double F2 = 2.0 * (earth.L - 180.0 - moon.node);
  const double l = moon.M;
  const double ls = M;
  Sums s;
  s.S = 0.013 * sind(3 * D) + 6.454 * sind(D) + 0.177 * sind(D + l) - 0.424 * sind(D - l) +
        0.039 * sind(3 * D - l) - 0.064 * sind(D + ls) + 0.172 * sind(D - ls) -
        0.013 * sind(D - l - ls) - 0.013 * sind(F2) + 0.202 * sind(315.6 + 893.3 * earth.T);
  s.R = 30 * cosd(3 * D) + 13360 * cosd(D) + 370 * cosd(D + l) - 1330 * cosd(D - l) +
        80 * cosd(3 * D - l) - 140 * cosd(D + ls) + 360 * cosd(D - ls) - 30 * cosd(D - l - ls) +
        30 * cosd(F2);
  return s;
}

Sums starting_sums(const ElementSet& el, ElementBlock block, double M) {
  const double T = el.body[block].T;
  switch (block) {
    case kEarth:
      return lunar_terms(el, M);
    case kVenus:
      return {(2.761 - 0.22 * T) * sind(237.24 + 150.27 * T) + 0.269 * sind(212.2 + 119.05 * T) -
                  0.208 * sind(175.8 + 1223.5 * T),
              0.0};
    default:
      return {};
  }
}

// The built-in tables in the form the evaluation wants: amplitudes split into cosine and
// sine parts, so that each term needs cos and sin of its argument only, and those come
// from multiple-angle recurrences instead of a trigonometric call per term.
constexpr int kMaxMultiple = 24;

struct PreparedTerm {
  int j, k, idx;
  double ac, as, cc, cs;  // a cos(phi_a), a sin(phi_a), c cos(phi_c), c sin(phi_c)
};

// The same parts of a secular row, per century.
using PreparedSecular = PreparedTerm;

struct PreparedTable {
  std::vector<PreparedTerm> terms;
  std::vector<PreparedSecular> secular;
  std::array<int, 20> max_j{};
  int max_k = 0;
  bool fast = true;  // every multiple within kMaxMultiple
};

PreparedTable prepare(std::span<const PerturbationTerm> table,
                      std::span<const SecularTerm> secular) {
  PreparedTable p;
  // Both kinds of row share the layout and the multiples they need.
  auto add = [&p](const auto& t, std::vector<PreparedTerm>& out) {
    out.push_back({t.j, t.k, t.idx, t.a * cosd(t.phi_a), t.a * sind(t.phi_a), t.c * cosd(t.phi_c),
                   t.c * sind(t.phi_c)});
    const int j = std::abs(t.j), k = std::abs(t.k);
    if (t.idx < 0 || t.idx >= 20 || j > kMaxMultiple || k > kMaxMultiple) {
      p.fast = false;
      return;
    }
    p.max_j[static_cast<std::size_t>(t.idx)] =
        std::max(p.max_j[static_cast<std::size_t>(t.idx)], j);
    p.max_k = std::max(p.max_k, k);
  };
  for (const SecularTerm& t : secular) add(t, p.secular);
  for (const PerturbationTerm& t : table) add(t, p.terms);
  return p;
}

const PreparedTable& prepared_table(ElementBlock block) {
  static const std::array<PreparedTable, 5> tables{
      prepare(kEarthTerms, kEarthSecular), PreparedTable{}, prepare(kMercuryTerms, kMercurySecular),
      prepare(kVenusTerms, kVenusSecular), prepare(kMarsTerms, kMarsSecular)};
  return tables[block];
}

// cos and sin of m x for m = 0..count.
struct Multiples {
  // Left uninitialised: filling 20 of them in full for every orbit cost more than the
  // terms; fill() or the caller sets what is read.
  std::array<double, kMaxMultiple + 1> c, s;
  void fill(double x_deg, int count) { fill(cosd(x_deg), sind(x_deg), count); }
  void fill(double cx, double sx, int count) {
    c[0] = 1.0;
    s[0] = 0.0;
    for (int m = 1; m <= count; ++m) {
      c[m] = c[m - 1] * cx - s[m - 1] * sx;
      s[m] = s[m - 1] * cx + c[m - 1] * sx;
    }
  }
  void get(int m, double& cm, double& sm) const {
    const int a = m < 0 ? -m : m;
    cm = c[a];
    sm = m < 0 ? -s[a] : s[a];
  }
};

void add_prepared_terms(const PreparedTable& table, const ElementSet& el, double M, double T,
                        Sums& sums) {
  std::array<Multiples, 20> args;
  for (std::size_t i = 0; i < 20; ++i) {
    if (table.max_j[i] > 0) {
      args[i].fill(el.arg_cos[i], el.arg_sin[i], table.max_j[i]);
    } else {  // multiple 0 is (1, 0) even for an argument no row uses with j != 0
      args[i].c[0] = 1.0;
      args[i].s[0] = 0.0;
    }
  }
  Multiples mm;
  mm.fill(M, table.max_k);
  for (const PreparedTerm& t : table.terms) {
    double cj, sj, ck, sk;
    args[static_cast<std::size_t>(t.idx)].get(t.j, cj, sj);
    mm.get(t.k, ck, sk);
    const double c = cj * ck - sj * sk;  // cos(theta), theta = j A + k M
    const double s = sj * ck + cj * sk;
    sums.S += t.ac * c + t.as * s;  // a cos(phi_a - theta)
    sums.R += t.cc * c + t.cs * s;
  }
  for (const PreparedSecular& t : table.secular) {
    double cj, sj, ck, sk;
    args[static_cast<std::size_t>(t.idx)].get(t.j, cj, sj);
    mm.get(t.k, ck, sk);
    const double c = cj * ck - sj * sk;
    const double s = sj * ck + cj * sk;
    sums.S += T * (t.ac * c + t.as * s);
    sums.R += T * (t.cc * c + t.cs * s);
  }
}

}  // namespace

std::span<const SecularTerm> secular_table(ElementBlock block) {
  switch (block) {
    case kEarth:
      return kEarthSecular;
    case kMercury:
      return kMercurySecular;
    case kVenus:
      return kVenusSecular;
    case kMars:
      return kMarsSecular;
    default:
      return {};
  }
}

std::span<const PerturbationTerm> perturbation_table(ElementBlock block) {
  switch (block) {
    case kEarth:
      return kEarthTerms;
    case kMercury:
      return kMercuryTerms;
    case kVenus:
      return kVenusTerms;
    case kMars:
      return kMarsTerms;
    default:
      return {};
  }
}

double corrected_mean_anomaly(const ElementSet& el, ElementBlock block) {
  const MeanElements& m = el.body[block];
  const double T = m.T;
  double corr = 0;  // arcseconds
  if (block == kEarth) {
    corr = 6.4 * sind(231.19 + 20.2 * T) + 0.266 * sind(31.8 + 119.0 * T) +
           (1.882 - 0.016 * T) * sind(57.24 + 150.27 * T);
  } else if (block == kMars) {
    corr = 0.606 * sind(212.87 + 119.051 * T) + 52.49 * sind(47.48 + 19.771 * T) +
           0.319 * sind(116.88 + 773.444 * T) + 0.13 * sind(74 + 163 * T) +
           0.28 * sind(300 + 40.8 * T) - (37.05 + 13.5 * T);
  }
  return norm360(m.M + corr * kArcsecToDeg);
}

namespace {

HelioPlace orbit(const ElementSet& el, ElementBlock block, std::span<const PerturbationTerm> terms,
                 std::span<const SecularTerm> secular, const PreparedTable* prepared) {
  const MeanElements& m = el.body[block];
  const double e = m.e;
  const double M = corrected_mean_anomaly(el, block);

  const double E = solve_kepler(M * kDegToRad, e);
  const double r = m.a * (1.0 - e * std::cos(E));
  const double k = std::sqrt((1.0 + e) / (1.0 - e));
  const bool at_aphelion = std::fabs(E - kPi) < 1e-10;
  const double nu = at_aphelion ? E : 2.0 * std::atan(k * std::tan(E / 2.0));

  const double u = norm360(nu * kRadToDeg + m.omega - m.node);
  const double sin_i = sind(m.incl);
  const double cos_i = cosd(m.incl);
  double lon;
  if (sin_i == 0.0 || std::fabs(u - 90.0) < 1e-10 || std::fabs(u - 270.0) < 1e-10) {
    lon = u;
  } else {
    lon = std::atan(std::tan(u * kDegToRad) * cos_i) * kRadToDeg;
    if (u > 90.0 && u < 270.0) lon += 180.0;
  }
  lon = norm360(lon + m.node);
  const double sin_u = sind(u);
  const double z = r * sin_u * sin_i;

  // Daily changes of the unperturbed ellipse.
  const double n = 360.0 / m.period;
  const double dE = n / (1.0 - e * std::cos(E));  // degrees per day
  const double dnu = at_aphelion ? dE / k : (std::cos(nu) + 1.0) * k * dE / (std::cos(E) + 1.0);
  const double dr = m.a * e * std::sin(E) * dE * kDegToRad;
  const double dz = r * dnu * kDegToRad * cosd(u) * sin_i + dr * sin_u * sin_i;
  const double sin_b = sin_u * sin_i;
  const double dlon = dnu * cos_i / (1.0 - sin_b * sin_b);

  Sums sums = starting_sums(el, block, M);
  if (prepared && prepared->fast) {
    add_prepared_terms(*prepared, el, M, m.T, sums);
  } else {
    for (const PerturbationTerm& term : terms) {
      const double theta = term.j * el.arg[static_cast<std::size_t>(term.idx)] + term.k * M;
      sums.S += term.a * cosd(term.phi_a - theta);
      sums.R += term.c * cosd(term.phi_c - theta);
    }
    for (const SecularTerm& term : secular) {
      const double theta = term.j * el.arg[static_cast<std::size_t>(term.idx)] + term.k * M;
      sums.S += m.T * term.a * cosd(term.phi_a - theta);
      sums.R += m.T * term.c * cosd(term.phi_c - theta);
    }
  }

  HelioPlace p;
  p.lon = norm360(lon + sums.S * kArcsecToDeg);
  p.r = r * std::pow(10.0, sums.R * 1e-9);
  p.z = z;
  p.dlon = dlon;
  p.dr = dr;
  p.dz = dz;
  return p;
}

}  // namespace

HelioPlace heliocentric_orbit(const ElementSet& el, ElementBlock block) {
  return orbit(el, block, perturbation_table(block), secular_table(block), &prepared_table(block));
}

HelioPlace heliocentric_orbit(const ElementSet& el, ElementBlock block,
                              std::span<const PerturbationTerm> terms,
                              std::span<const SecularTerm> secular) {
  return orbit(el, block, terms, secular, nullptr);
}

}  // namespace astro
