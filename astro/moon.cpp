#include "astro/moon.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "astro/angles.h"

namespace astro {
namespace {

// The telling rows come first and last; the rows between are fitted against a modern
// ephemeris by datagen/fit_moon.
constexpr std::array<LunarTerm, kLunarTermCount> kTerms{{
    {0, 0, 0, 4, 13.902, 14.06, 0.2607},
    {0, 0, 0, 2, 2369.912, 2373.36, 28.2333},
    {1, 0, 0, 4, 1.979, 6.98, 0.0433},
    {1, 0, 0, 2, 191.953, 192.72, 3.0861},
    {1, 0, 0, 0, 22639.5, 22609.1, 186.5398},
    {1, 0, 0, -2, -4586.465, -4578.13, 34.3117},
#include "astro/lunar_terms.inc"
    {2, -1, 0, -1, -0.352, -0.37, -0.0028},
}};

constexpr double kArcsecToRad = kDegToRad / 3600.0;

double revolutions(double x) {
  return kTwoPi * x;
}

}  // namespace

std::span<const LunarTerm> lunar_terms() {
  return kTerms;
}

namespace {

// The slow arguments of the theory: A1..A9 = 2 pi (c0 + c1 d 1e-12 + k d^2 1e-16) and the
// eight additional longitude terms amp sin 2 pi (c0 + c1 d).
struct SlowArgument {
  double c0, c1, k;
};
constexpr std::array<SlowArgument, 9> kSlow{{{0.71995354, -147094228.0, 43.0},
                                             {0.14222222, 1536238.0, 0.0},
                                             {0.48398132, -147269147.0, 43.0},
                                             {0.84536324, -11459387.0, 0.0},
                                             {0.53733431, -10104982.0, 191.0},
                                             {0.23363774, 1232723.0, 191.0},
                                             {0.61043085, -67718733.0, 0.0},
                                             {0.5875, 9050118.0, 0.0},
                                             {0.52453688, -147162675.0, 43.0}}};
struct ExtraTerm {
  double amp, c0, c1;
};
constexpr std::array<ExtraTerm, 8> kExtra{{{0.822, 0.3248, -0.0017125594},
                                           {0.307, 0.14905, -0.0034251187},
                                           {0.348, 0.68266, -0.0006873156},
                                           {0.662, 0.65162, 0.0365724168},
                                           {0.643, 0.88098, -0.0025069941},
                                           {1.137, 0.85823, 0.036448727},
                                           {0.436, 0.71892, 0.036217918},
                                           {0.327, 0.97639, 0.000173491}}};

// Sines of A1..A9, cosines of A1 and A3, and the sum of the additional terms.
struct SlowValues {
  std::array<double, 9> sin_a{};
  double cos_a1 = 0, cos_a3 = 0;
  double extra = 0;
};

SlowValues slow_values(double d) {
  SlowValues v;
  const double s = d * 1e-12, d2 = d * d * 1e-16;
  for (std::size_t k = 0; k < kSlow.size(); ++k) {
    const double A = revolutions(kSlow[k].c0 + kSlow[k].c1 * s + kSlow[k].k * d2);
    v.sin_a[k] = std::sin(A);
    if (k == 0) v.cos_a1 = std::cos(A);
    if (k == 2) v.cos_a3 = std::cos(A);
  }
  for (const ExtraTerm& x : kExtra) v.extra += x.amp * std::sin(revolutions(x.c0 + x.c1 * d));
  return v;
}

// The values at d and half a step before and after, from the values at d and their rates:
// one sine and cosine per argument serve all three. Within 0.005 days the slow arguments
// turn by at most 0.0012 radians, and the first order leaves less than 1e-6 arc seconds.
void slow_triple(double d, double h, SlowValues& at, SlowValues& before, SlowValues& after) {
  const double s = d * 1e-12, d2 = d * d * 1e-16;
  for (std::size_t k = 0; k < kSlow.size(); ++k) {
    const double A = revolutions(kSlow[k].c0 + kSlow[k].c1 * s + kSlow[k].k * d2);
    const double rate = revolutions(kSlow[k].c1 * 1e-12 + 2.0 * kSlow[k].k * d * 1e-16);
    const double sa = std::sin(A), ca = std::cos(A), step = rate * h;
    at.sin_a[k] = sa;
    before.sin_a[k] = sa - ca * step;
    after.sin_a[k] = sa + ca * step;
    if (k == 0 || k == 2) {
      (k == 0 ? at.cos_a1 : at.cos_a3) = ca;
      (k == 0 ? before.cos_a1 : before.cos_a3) = ca + sa * step;
      (k == 0 ? after.cos_a1 : after.cos_a3) = ca - sa * step;
    }
  }
  at.extra = before.extra = after.extra = 0;
  for (const ExtraTerm& x : kExtra) {
    const double X = revolutions(x.c0 + x.c1 * d);
    const double sx = std::sin(X), cx = std::cos(X), step = revolutions(x.c1) * h;
    at.extra += x.amp * sx;
    before.extra += x.amp * (sx - cx * step);
    after.extra += x.amp * (sx + cx * step);
  }
}

LunarArguments assemble(const ElementSet& el, const SlowValues& v) {
  const MeanElements& moon = el.body[kMoon];
  const MeanElements& earth = el.body[kEarth];
  LunarArguments a;
  const double d = moon.T * kDaysPerCentury;
  a.d = d;
  const auto& sa = v.sin_a;  // sa[0] = sin A1 ... sa[8] = sin A9
  const double C =
      14.27 * sa[4] + 0.31 * sa[5] + 0.84 * sa[1] + 7.261 * sa[0] + 0.282 * sa[2] + 0.237 * sa[3];
  const double Cp = 0.2 * sa[6] - 0.27 * sa[7] - 6.4 * sa[1] - 1.89 * sa[3];
  a.C = C;
  a.f = 1.000002708 + 139.978 * (-4.318 * v.cos_a1 - 0.698 * v.cos_a3) / 3600.0 / 360.0;

  const double l =
      moon.M + (C + 2.1 * sa[1] + 2.076 * sa[0] + 0.84 * sa[2] + 0.593 * sa[3]) / 3600.0;
  const double lp = earth.M + Cp / 3600.0;
  const double F = moon.L - moon.node +
                   (C - 1.86 * sa[8] - 95.96 * sa[0] - 0.63 * sa[1] - 15.58 * sa[2]) / 3600.0;
  const double D = moon.L + 180.0 - earth.L + (C - Cp) / 3600.0;
  a.l = norm360(l) * kDegToRad;
  a.lp = norm360(lp) * kDegToRad;
  a.F = norm360(F) * kDegToRad;
  a.D = norm360(D) * kDegToRad;
  a.secular = 1.0 - 6.832e-8 * d;
  a.L = moon.L;
  a.extra = v.extra;
  return a;
}

}  // namespace

LunarArguments lunar_arguments(const ElementSet& el) {
  return assemble(el, slow_values(el.body[kMoon].T * kDaysPerCentury));
}

double lunar_term_sine(const LunarTerm& row, const LunarArguments& a) {
  const double theta = row.l * a.l + row.lp * a.lp + row.F * a.F + row.D * a.D;
  double s = std::sin(theta);
  for (int k = row.lp < 0 ? -row.lp : row.lp; k > 0; --k) s *= a.secular;
  if (row.F != 0) s *= a.f * a.f;
  return s;
}

namespace {

// cos and sin of k x for |k| <= kMaxMultiple, by the addition theorem: the series then
// needs no trigonometric call per row.
constexpr int kMaxMultiple = 8;

struct Multiples {
  std::array<double, 2 * kMaxMultiple + 1> c{}, s{};
  explicit Multiples(double x) {
    const double cx = std::cos(x), sx = std::sin(x);
    c[kMaxMultiple] = 1.0;
    s[kMaxMultiple] = 0.0;
    for (int k = 1; k <= kMaxMultiple; ++k) {
      const double ck = c[kMaxMultiple + k - 1] * cx - s[kMaxMultiple + k - 1] * sx;
      const double sk = s[kMaxMultiple + k - 1] * cx + c[kMaxMultiple + k - 1] * sx;
      c[kMaxMultiple + k] = ck;
      s[kMaxMultiple + k] = sk;
      c[kMaxMultiple - k] = ck;
      s[kMaxMultiple - k] = -sk;
    }
  }
  bool holds(int k) const { return k >= -kMaxMultiple && k <= kMaxMultiple; }
  // (c, s) *= (cos kx, sin kx)
  void rotate(int k, double& cr, double& sr) const {
    const double ck = c[kMaxMultiple + k], sk = s[kMaxMultiple + k];
    const double cn = cr * ck - sr * sk;
    sr = sr * ck + cr * sk;
    cr = cn;
  }
};

struct LatitudeTerm {
  double coef;
  int l, lp, F, D;
};

// The latitude's W (cosines) and its small terms (sines).
constexpr LatitudeTerm kW[] = {{-0.725, 0, 0, 0, 1}, {0.601, 0, 0, 0, 2},   {0.394, 0, 0, 0, 3},
                               {-0.445, 1, 0, 0, 4}, {0.455, 1, 0, 0, 1},   {5.679, 2, 0, 0, -2},
                               {-1.3, 3, 0, 0, 0},   {-1.302, 0, 1, 0, 0},  {-0.416, 0, 1, 0, -4},
                               {-0.74, 0, 2, 0, -2}, {0.787, 1, 1, 0, 2},   {0.461, 1, 1, 0, 0},
                               {2.056, 1, 1, 0, -2}, {-0.471, 1, 1, 0, -4}, {-0.443, -1, 1, 0, 2},
                               {0.679, -1, 1, 0, 0}, {-1.54, -1, 1, 0, -2}};
constexpr LatitudeTerm kSmall[] = {
    {-526.069, 0, 0, 1, -2}, {-3.352, 0, 0, 1, -4},   {44.297, 1, 0, 1, -2},  {-6.0, 1, 0, 1, -4},
    {20.599, -1, 0, 1, 0},   {-30.598, -1, 0, 1, -2}, {-24.649, -2, 0, 1, 0}, {-2.0, -2, 0, 1, -2},
    {-22.571, 0, 1, 1, -2},  {10.985, 0, -1, 1, -2}};

struct ArgumentMultiples {
  Multiples l, lp, F, D;
  explicit ArgumentMultiples(const LunarArguments& a) : l(a.l), lp(a.lp), F(a.F), D(a.D) {}
  // cos and sin of i l + j l' + k F + m D
  void of(int i, int j, int k, int m, double& c, double& sn) const {
    c = 1.0;
    sn = 0.0;
    l.rotate(i, c, sn);
    lp.rotate(j, c, sn);
    F.rotate(k, c, sn);
    D.rotate(m, c, sn);
  }
};

double latitude_arcsec(const LunarArguments& a, const ArgumentMultiples& m, double Fp) {
  double W = 18519.7, small = 0.0, c = 0.0, sn = 0.0;
  for (const LatitudeTerm& t : kW) {
    m.of(t.l, t.lp, t.F, t.D, c, sn);
    W += t.coef * c;
  }
  for (const LatitudeTerm& t : kSmall) {
    m.of(t.l, t.lp, t.F, t.D, c, sn);
    small += t.coef * sn;
  }
  const double f = a.f;
  return W * f * std::sin(Fp) - 0.000336992 * W * f * f * f * std::sin(3 * Fp) +
         (W / 18519.7) * small;
}

}  // namespace

double lunar_latitude_arcsec(const LunarArguments& a, double Fp) {
  return latitude_arcsec(a, ArgumentMultiples(a), Fp);
}

MoonPlace lunar_theory(const ElementSet& el, std::span<const LunarTerm> terms) {
  const LunarArguments a = lunar_arguments(el);
  const ArgumentMultiples m(a);
  const Multiples &ml = m.l, &mlp = m.lp, &mF = m.F, &mD = m.D;
  // The factor of a row's sine: (1 - 6.832e-8 d) once per unit of |l'|, f^2 when F is used.
  std::array<std::array<double, 2>, kMaxMultiple + 1> factor{};
  for (int k = 0; k <= kMaxMultiple; ++k) {
    factor[k][0] = k == 0 ? 1.0 : factor[k - 1][0] * a.secular;
    factor[k][1] = factor[k][0] * a.f * a.f;
  }
  double sum_lon = 0, sum_lat = 0, sum_par = 0;
  for (const LunarTerm& row : terms) {
    double c = 1.0, sn = 0.0;
    const int alp = row.lp < 0 ? -row.lp : row.lp;
    if (ml.holds(row.l) && mlp.holds(row.lp) && mF.holds(row.F) && mD.holds(row.D)) {
      ml.rotate(row.l, c, sn);
      mlp.rotate(row.lp, c, sn);
      mF.rotate(row.F, c, sn);
      mD.rotate(row.D, c, sn);
      sn *= factor[alp][row.F != 0];
    } else {
      const double theta = row.l * a.l + row.lp * a.lp + row.F * a.F + row.D * a.D;
      c = std::cos(theta);
      sn = lunar_term_sine(row, a);
    }
    sum_par += row.par * c;
    sum_lon += row.lon * sn;
    sum_lat += row.lat * sn;
  }
  MoonPlace p;
  p.lon = norm360(a.L + (sum_lon + a.C + a.extra) / 3600.0);
  p.dist = 8.794 / (3422.451 + sum_par);
  const double beta = latitude_arcsec(a, m, a.F + sum_lat * kArcsecToRad);
  p.z = p.dist * std::sin(beta * kArcsecToRad);
  return p;
}

MoonPlace lunar_theory(const ElementSet& el) {
  return lunar_theory(el, kTerms);
}

namespace {

// cos and sin of an angle below 0.05 radians by their series (error below 1e-15).
struct Turn {
  double c, s;
};
Turn small_turn(double x) {
  const double x2 = x * x;
  return {1.0 - x2 / 2.0 * (1.0 - x2 / 12.0 * (1.0 - x2 / 30.0)),
          x * (1.0 - x2 / 6.0 * (1.0 - x2 / 20.0 * (1.0 - x2 / 42.0)))};
}

// How far the four arguments move over the half step, radians: half the way from the place
// before to the place after (the motion is uniform to parts in 1e12 over a hundredth of a
// day, so the two half steps are mirror images).
struct ArgumentShift {
  double l, lp, F, D;
  ArgumentShift(const LunarArguments& from, const LunarArguments& to)
      : l(0.5 * std::remainder(to.l - from.l, kTwoPi)),
        lp(0.5 * std::remainder(to.lp - from.lp, kTwoPi)),
        F(0.5 * std::remainder(to.F - from.F, kTwoPi)),
        D(0.5 * std::remainder(to.D - from.D, kTwoPi)) {}
  double of(int i, int j, int k, int m) const { return i * l + j * lp + k * F + m * D; }
};

// (c, s) turned back and forward by the shift of the multipliers i, j, k, m.
inline void shifted(const ArgumentShift& sh, int i, int j, int k, int m, double c, double s,
                    double& c_back, double& s_back, double& c_fwd, double& s_fwd) {
  const Turn t = small_turn(sh.of(i, j, k, m));
  const double cc = c * t.c, ss = s * t.s, sc = s * t.c, cs = c * t.s;
  c_back = cc + ss;
  s_back = sc - cs;
  c_fwd = cc - ss;
  s_fwd = sc + cs;
}

struct Sums {
  double lon = 0, lat = 0, par = 0;
};

MoonPlace finish(const LunarArguments& a, const Sums& sum, double W, double small) {
  MoonPlace p;
  p.lon = norm360(a.L + (sum.lon + a.C + a.extra) / 3600.0);
  p.dist = 8.794 / (3422.451 + sum.par);
  const double Fp = a.F + sum.lat * kArcsecToRad;
  const double f = a.f;
  const double beta =
      W * f * std::sin(Fp) - 0.000336992 * W * f * f * f * std::sin(3 * Fp) + (W / 18519.7) * small;
  p.z = p.dist * std::sin(beta * kArcsecToRad);
  return p;
}

}  // namespace

LunarTriple lunar_theory_triple(const ElementSet& el) {
  SlowValues slow_at, slow_before, slow_after;
  slow_triple(el.body[kMoon].T * kDaysPerCentury, kMoonHalfStep, slow_at, slow_before, slow_after);
  const LunarArguments a = assemble(el, slow_at);
  const LunarArguments before =
      assemble(evaluate_lunar_elements(el.t - kMoonHalfStep), slow_before);
  const LunarArguments after = assemble(evaluate_lunar_elements(el.t + kMoonHalfStep), slow_after);
  const ArgumentShift shift(before, after);
  const ArgumentMultiples m(a);
  // The factors of the rows change by parts in 1e9 within the half step: the moment's own
  // serve all three places.
  std::array<std::array<double, 2>, kMaxMultiple + 1> factor{};
  for (int k = 0; k <= kMaxMultiple; ++k) {
    factor[k][0] = k == 0 ? 1.0 : factor[k - 1][0] * a.secular;
    factor[k][1] = factor[k][0] * a.f * a.f;
  }
  Sums sum[3];
  auto add = [](Sums& s, const LunarTerm& row, double c, double sn, double fac) {
    s.par += row.par * c;
    s.lon += row.lon * sn * fac;
    s.lat += row.lat * sn * fac;
  };
  for (const LunarTerm& row : kTerms) {
    const int alp = row.lp < 0 ? -row.lp : row.lp;
    const double fac = alp <= kMaxMultiple ? factor[alp][row.F != 0] : 0.0;
    if (m.l.holds(row.l) && m.lp.holds(row.lp) && m.F.holds(row.F) && m.D.holds(row.D) &&
        alp <= kMaxMultiple) {
      double c = 0, sn = 0;
      m.of(row.l, row.lp, row.F, row.D, c, sn);
      add(sum[0], row, c, sn, fac);
      double cb, sb, ca, sa;
      shifted(shift, row.l, row.lp, row.F, row.D, c, sn, cb, sb, ca, sa);
      add(sum[1], row, cb, sb, fac);
      add(sum[2], row, ca, sa, fac);
    } else {
      const LunarArguments* args[3] = {&a, &before, &after};
      for (int k = 0; k < 3; ++k) {
        const LunarArguments& x = *args[k];
        const double theta = row.l * x.l + row.lp * x.lp + row.F * x.F + row.D * x.D;
        sum[k].par += row.par * std::cos(theta);
        const double sv = lunar_term_sine(row, x);
        sum[k].lon += row.lon * sv;
        sum[k].lat += row.lat * sv;
      }
    }
  }
  double W[3] = {18519.7, 18519.7, 18519.7}, small[3] = {0, 0, 0};
  for (const LatitudeTerm& t : kW) {
    double c = 0, sn = 0, cb, sb, ca, sa;
    m.of(t.l, t.lp, t.F, t.D, c, sn);
    shifted(shift, t.l, t.lp, t.F, t.D, c, sn, cb, sb, ca, sa);
    W[0] += t.coef * c;
    W[1] += t.coef * cb;
    W[2] += t.coef * ca;
  }
  for (const LatitudeTerm& t : kSmall) {
    double c = 0, sn = 0, cb, sb, ca, sa;
    m.of(t.l, t.lp, t.F, t.D, c, sn);
    shifted(shift, t.l, t.lp, t.F, t.D, c, sn, cb, sb, ca, sa);
    small[0] += t.coef * sn;
    small[1] += t.coef * sb;
    small[2] += t.coef * sa;
  }
  return {finish(a, sum[0], W[0], small[0]), finish(before, sum[1], W[1], small[1]),
          finish(after, sum[2], W[2], small[2])};
}

BodyPosition mean_node(const ElementSet& el) {
  const MeanElements& moon = el.body[kMoon];
  return {moon.node, 0.0, moon.a, -0.053};
}

namespace {

double guarded(double v) {
  if (std::fabs(v) < 1e-16) return v < 0 ? -1e-16 : 1e-16;
  return v;
}

struct Rect {
  double x, y, z;
};

Rect rectangular(const MoonPlace& p) {
  const double rho = std::sqrt(std::max(p.dist * p.dist - p.z * p.z, 0.0));
  return {rho * cosd(p.lon), rho * sind(p.lon), p.z};
}

// Longitude (degrees, -180..180) of the ascending node of the plane through a, then b.
double plane_node(const Rect& a, const Rect& b) {
  const double den = guarded(a.x * b.y - a.y * b.x);
  const double num_y = (a.y * b.z - b.y * a.z) / den;
  const double num_x = guarded((a.x * b.z - b.x * a.z) / den);
  return std::atan2(num_y, num_x) * kRadToDeg;
}

}  // namespace

MoonNeighbours moon_neighbours(double t) {
  MoonNeighbours n;
  n.before = lunar_theory(evaluate_lunar_elements(t - kMoonHalfStep));
  n.after = lunar_theory(evaluate_lunar_elements(t + kMoonHalfStep));
  return n;
}

double moon_daily_motion(const MoonNeighbours& n) {
  // A central difference: over a hundredth of a day its error is below 1e-6 degrees a day.
  return diff_180(n.after.lon, n.before.lon) / (2.0 * kMoonHalfStep);
}

BodyPosition true_node(const ElementSet& el, const MoonPlace* at_t) {
  return true_node(el, at_t ? *at_t : lunar_theory(el), moon_neighbours(el.t));
}

BodyPosition true_node(const ElementSet& el, const MoonPlace& at_t, const MoonNeighbours& n) {
  constexpr double kStep = kMoonHalfStep;
  const Rect r0 = rectangular(at_t);
  const Rect r1 = rectangular(n.after);
  const Rect r2 = rectangular(n.before);
  const double n1 = plane_node(r0, r1);
  const double n2 = plane_node(r2, r0);
  const double motion = diff_180_half_open(n1, n2);
  // The mean is taken along the short arc: near 180 degrees the two nodes can lie on
  // either side of the atan2 cut, and their plain average would point the other way.
  const double lon = norm360(n2 + motion / 2.0);
  return {lon, 0.0, el.body[kMoon].a, motion / kStep};
}

BodyPosition lilith(const ElementSet& el) {
  const MeanElements& moon = el.body[kMoon];
  const double x = norm360(moon.omega - moon.node + 180.0);
  double xp = x;
  if (moon.incl != 0.0 && std::fabs(x - 90.0) >= 1e-10 && std::fabs(x - 270.0) >= 1e-10) {
    xp = std::atan(std::tan(x * kDegToRad) * cosd(moon.incl)) * kRadToDeg;
    if (x > 90.0 && x < 270.0) xp += 180.0;
  }
  return {norm360(xp + moon.node), 0.0, 2.0 * moon.a * moon.e, 0.111404};
}

}  // namespace astro
