// Accuracy of the apparent geocentric longitudes of the Sun, Mercury, Venus and Mars
// against the reference ephemeris at the same ephemeris time, with an error budget.
//
// usage: check_planets [--ephe DIR] [--n N] [--table]
//   --table  prints a C++ table of reference values for the unit tests instead

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "astro/angles.h"
#include "astro/apparent.h"
#include "astro/elements.h"
#include "astro/planets.h"
#include "reference.h"

namespace {

struct Stat {
  double max = 0, ss = 0;
  int n = 0;
  void add(double x) {
    max = std::max(max, std::fabs(x));
    ss += x * x;
    ++n;
  }
  double rms() const { return n ? std::sqrt(ss / n) : 0.0; }
};

struct Body {
  const char* name;
  int ipl;
  astro::ElementBlock block;
};

constexpr Body kBodies[] = {{"Sonne", SE_SUN, astro::kEarth},
                            {"Merkur", SE_MERCURY, astro::kMercury},
                            {"Venus", SE_VENUS, astro::kVenus},
                            {"Mars", SE_MARS, astro::kMars}};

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
      const astro::HelioPlace earth = astro::heliocentric_orbit(el, astro::kEarth);
      const astro::HelioPlace body =
          b.block == astro::kEarth ? earth : astro::heliocentric_orbit(el, b.block);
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
  bool table = false, budget = true;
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
    else {
      std::fprintf(stderr, "usage: check_planets [--ephe DIR] [--n N] [--no-budget] [--table]\n");
      return 1;
    }
  }
  fit::open_reference(ephe);
  if (table) {
    print_table(n);
  } else {
    measure(1800.0, 2200.0, n, budget);
    measure(-1000.0, 3000.0, n, budget);
    measure(-2800.0, 3000.0, n, false);  // the whole computable range of the program
  }
  swe_close();
  return 0;
}
