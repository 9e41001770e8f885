// Accuracy of the apparent geocentric longitudes of the Sun, Mercury, Venus and Mars
// against the reference ephemeris at the same ephemeris time, with an error budget.
//
// usage: check_planets [--ephe DIR] [--n N] [--no-budget] [--given-only] [--profile] [--table]
//   --given-only  uses only the leading (fixed) rows of each perturbation table: the
//                 baseline that the fitted rows must never make worse
//   --explicit    evaluates the tables term by term (checks the prepared evaluation)
//   --profile     adds the maximum error per 500 years over -5000..3000
//   --table       prints a C++ table of reference values for the unit tests instead

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "astro/angles.h"
#include "astro/apparent.h"
#include "astro/elements.h"
#include "astro/planets.h"
#include "datagen/reference/reference.h"
#include "reference.h"

namespace {

using Stat = refeph::ErrorStat;

struct Body {
  const char* name;
  int ipl;
  astro::ElementBlock block;
  std::size_t leading;  // fixed rows at the head of the table
};

constexpr Body kBodies[] = {{"Sonne", SE_SUN, astro::kEarth, 3},
                            {"Merkur", SE_MERCURY, astro::kMercury, 2},
                            {"Venus", SE_VENUS, astro::kVenus, 2},
                            {"Mars", SE_MARS, astro::kMars, 2}};

bool g_given_only = false;  // set once from the command line
bool g_explicit = false;    // the term-by-term evaluation instead of the prepared one

astro::HelioPlace helio(const astro::ElementSet& el, astro::ElementBlock block) {
  if (g_explicit)
    return astro::heliocentric_orbit(el, block, astro::perturbation_table(block),
                                     astro::secular_table(block));
  if (!g_given_only) return astro::heliocentric_orbit(el, block);
  for (const Body& b : kBodies)
    if (b.block == block)
      return astro::heliocentric_orbit(el, block,
                                       astro::perturbation_table(block).first(b.leading));
  return astro::heliocentric_orbit(el, block);
}

astro::BodyPosition ours(const Body& b, const astro::HelioPlace& body,
                         const astro::HelioPlace& earth, double dpsi) {
  return b.block == astro::kEarth ? astro::sun_apparent(earth, dpsi)
                                  : astro::geocentric_apparent(body, earth, dpsi);
}

astro::HelioPlace reference_helio(double t, int ipl, const astro::HelioPlace& own) {
  double xx[6];
  fit::reference_calc(t, ipl, fit::kHelioFlags, xx);
  astro::HelioPlace h = own;  // daily changes stay ours
  h.lon = xx[0];
  h.r = xx[2];
  h.z = xx[2] * astro::sind(xx[1]);
  return h;
}

// Error sources, each measured by replacing one part of our computation by the reference.
enum Part { kTotal, kHelioBody, kHelioEarth, kNutation, kLightTime, kDeflection, kParts };
constexpr const char* kPartNames[kParts] = {"total",    "helio body", "helio Earth",
                                            "nutation", "light time", "deflection"};

void measure(double y0, double y1, int n, bool budget) {
  std::printf("\n%g..%g, %d moments (arcseconds)\n", y0, y1, n);
  std::printf("%-8s %-12s %9s %9s\n", "body", "part", "max", "rms");
  for (const Body& b : kBodies) {
    Stat st[kParts];
    for (int i = 0; i < n; ++i) {
      const double t = fit::even_t(i, n, y0, y1);
      const astro::ElementSet el = astro::evaluate_elements(t);
      const astro::HelioPlace earth = helio(el, astro::kEarth);
      const astro::HelioPlace body = b.block == astro::kEarth ? earth : helio(el, b.block);
      double xx[6];
      fit::reference_calc(t, b.ipl, SEFLG_SPEED, xx);
      const double ref = xx[0];
      st[kTotal].add(astro::diff_180(ours(b, body, earth, el.dpsi).lon, ref) * 3600.0);
      if (!budget) continue;
      double nut[6];
      fit::reference_calc(t, SE_ECL_NUT, 0, nut);
      const double ref_dpsi = nut[2];
      const astro::HelioPlace ref_earth = reference_helio(t, SE_EARTH, earth);
      const astro::HelioPlace ref_body =
          b.block == astro::kEarth ? ref_earth : reference_helio(t, b.ipl, body);
      // Our heliocentric places and nutation each alone against an otherwise exact chain.
      const double exact = ours(b, ref_body, ref_earth, ref_dpsi).lon;
      if (b.block != astro::kEarth)
        st[kHelioBody].add(astro::diff_180(ours(b, body, ref_earth, ref_dpsi).lon, exact) * 3600);
      st[kHelioEarth].add(astro::diff_180(ours(b, ref_body, earth, ref_dpsi).lon, exact) * 3600);
      st[kNutation].add((el.dpsi - ref_dpsi) * 3600.0);
      // What remains with exact places and nutation: the light-time formula (with the
      // aberration it carries), then the reference's light deflection on its own.
      double nodefl[6];
      fit::reference_calc(t, b.ipl, SEFLG_SPEED | SEFLG_NOGDEFL, nodefl);
      st[kLightTime].add(astro::diff_180(exact, nodefl[0]) * 3600.0);
      st[kDeflection].add(astro::diff_180(nodefl[0], ref) * 3600.0);
    }
    for (int p = 0; p < (budget ? kParts : 1); ++p) {
      if (st[p].n == 0) continue;
      std::printf("%-8s %-12s %9.3f %9.3f\n", b.name, kPartNames[p], st[p].max, st[p].rms());
    }
  }
}

// Maximum error per 500 years: shows how the error grows away from the fitted span.
void profile(int per_bin) {
  constexpr double kFirst = -5000.0, kStep = 500.0;
  constexpr int kBins = 16;
  std::printf("\nmaximum error per 500 years, %d moments each (arcseconds)\n%-12s", per_bin,
              "from");
  for (const Body& b : kBodies) std::printf(" %9s", b.name);
  std::printf("\n");
  for (int bin = 0; bin < kBins; ++bin) {
    const double y0 = kFirst + bin * kStep;
    std::printf("%-12g", y0);
    for (const Body& b : kBodies) {
      Stat st;
      for (int i = 0; i < per_bin; ++i) {
        const double t = fit::even_t(i, per_bin, y0, y0 + kStep);
        const astro::ElementSet el = astro::evaluate_elements(t);
        const astro::HelioPlace earth = helio(el, astro::kEarth);
        const astro::HelioPlace body = b.block == astro::kEarth ? earth : helio(el, b.block);
        double xx[6];
        fit::reference_calc(t, b.ipl, SEFLG_SPEED, xx);
        st.add(astro::diff_180(ours(b, body, earth, el.dpsi).lon, xx[0]) * 3600.0);
      }
      std::printf(" %9.3f", st.max);
    }
    std::printf("\n");
  }
}

void print_table(int n) {
  // Evenly spread moments, then close approaches where errors are enlarged: perihelic
  // oppositions of Mars, inferior conjunctions of Venus and Mercury, J2000.
  std::vector<double> ts;
  for (int i = 0; i < n; ++i) ts.push_back(fit::even_t(i, n, 1800.0, 2200.0));
  for (double jd : {2423655.5, 2435727.5, 2441173.5, 2452879.5, 2458326.5, 2464951.5, 2408785.5,
                    2453164.5, 2456084.5, 2457517.5, 2458799.5, 2451545.0})
    ts.push_back(jd - astro::kJdDayCountOrigin);
  std::printf("// t, Sonne, Merkur, Venus, Mars: apparent longitude (degrees)\n");
  for (double t : ts) {
    std::printf("    {%.4f", t);
    for (const Body& b : kBodies) {
      double xx[6];
      fit::reference_calc(t, b.ipl, SEFLG_SPEED, xx);
      std::printf(", %.7f", xx[0]);
    }
    std::printf("},\n");
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::string ephe = "/usr/share/libswe/ephe";
  int n = 20000;
  bool table = false, budget = true, with_profile = false;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--ephe" && i + 1 < argc)
      ephe = argv[++i];
    else if (a == "--n" && i + 1 < argc)
      n = std::stoi(argv[++i]);
    else if (a == "--table")
      table = true;
    else if (a == "--no-budget")
      budget = false;
    else if (a == "--given-only")
      g_given_only = true;
    else if (a == "--explicit")
      g_explicit = true;
    else if (a == "--profile")
      with_profile = true;
    else {
      std::fprintf(stderr,
                   "usage: check_planets [--ephe DIR] [--n N] [--no-budget] [--given-only] "
                   "[--explicit] [--profile] [--table]\n");
      return 1;
    }
  }
  const refeph::Session session(ephe.c_str());
  if (table) {
    print_table(n);
  } else {
    measure(1800.0, 2200.0, n, budget);
    measure(-1000.0, 3000.0, n, budget);
    measure(-3000.0, 3000.0, n, false);
    measure(-5000.0, 3000.0, n, false);  // the whole computable range of the program
    if (with_profile) profile(n / 10);
  }
  return 0;
}
