#include "astro/elements.h"

#include <cmath>

#include "astro/angles.h"

namespace astro {
namespace {

#include "astro/nutation_terms.inc"

struct BlockTable {
  double L0, n, L2, L3;   // degrees, degrees/day, arcsec T^2, arcsec T^3
  double w0, w1, w2, w3;  // degrees, arcsec T, T^2, T^3
  double e0, e1, e2;      // e0 + e1 T + e2 T^2
  double N0, N1, N2, N3;  // degrees, arcsec T, T^2, T^3
  double i0, i1, i2;      // degrees, arcsec T, T^2
  double a, period;
  double L4 = 0, w4 = 0, N4 = 0;  // arcsec T^4
};

// A polynomial in tau, Julian centuries from J2000.0 (tau = T - 1, exactly), degrees.
struct J2000Poly {
  double c0, c1, c2, c3, c4;
};

// The same polynomial in T: coefficients of T^0 .. T^4, degrees.
constexpr std::array<double, 5> about_1900(const J2000Poly& p) {
  return {p.c0 - p.c1 + p.c2 - p.c3 + p.c4, p.c1 - 2 * p.c2 + 3 * p.c3 - 4 * p.c4,
          p.c2 - 3 * p.c3 + 6 * p.c4, p.c3 - 4 * p.c4, p.c4};
}

// The Moon's mean longitude, mean anomaly and node of the mean equinox of date from the
// lunar theory ELP-2000/82 as revised against lunar laser ranging (Chapront-Touze and
// Chapront, "Lunar Tables and Programs from 4000 B.C. to A.D. 8000", 1991; the same
// polynomials in Meeus, "Astronomical Algorithms", 2nd ed. 1998, chapter 47). The older
// polynomials drift from these by about 1" + 2.3" per century in longitude.
// Our own secular adjustment of the mean longitude, -0.0457" tau^2, fitted to the modern
// numerical ephemeris over -1000..3000: without it the published polynomial runs 47" ahead
// of it at -1000 (within 1800..2200 it moves the Moon by at most 0.2"). It shifts the mean
// anomaly, the argument of latitude and the elongation alike, perigee and node stay.
constexpr double kMoonLongitudeSecular = -0.0457 / 3600.0;  // degrees per century^2
constexpr J2000Poly kMoonLongitude{218.3164477, 481267.88123421, -0.0015786 + kMoonLongitudeSecular,
                                   1.0 / 538841.0, -1.0 / 65194000.0};
constexpr J2000Poly kMoonAnomaly{134.9633964, 477198.8675055, 0.0087414, 1.0 / 69699.0,
                                 -1.0 / 14712000.0};
constexpr J2000Poly kMoonNode{125.0445479, -1934.1362891, 0.0020754, 1.0 / 467441.0,
                              -1.0 / 60616000.0};
// Longitude of perigee = mean longitude - mean anomaly, both as published.
constexpr J2000Poly kMoonPerigee{
    kMoonLongitude.c0 - kMoonAnomaly.c0, kMoonLongitude.c1 - kMoonAnomaly.c1,
    kMoonLongitude.c2 - kMoonLongitudeSecular - kMoonAnomaly.c2,
    kMoonLongitude.c3 - kMoonAnomaly.c3, kMoonLongitude.c4 - kMoonAnomaly.c4};

constexpr double kDegToArcsec = 3600.0;

constexpr BlockTable moon_block() {
  const std::array<double, 5> L = about_1900(kMoonLongitude);
  const std::array<double, 5> w = about_1900(kMoonPerigee);
  const std::array<double, 5> N = about_1900(kMoonNode);
  BlockTable b{};
  b.L0 = L[0];
  b.n = L[1] / kDaysPerCentury;
  b.L2 = L[2] * kDegToArcsec;
  b.L3 = L[3] * kDegToArcsec;
  b.L4 = L[4] * kDegToArcsec;
  b.w0 = w[0];
  b.w1 = w[1] * kDegToArcsec;
  b.w2 = w[2] * kDegToArcsec;
  b.w3 = w[3] * kDegToArcsec;
  b.w4 = w[4] * kDegToArcsec;
  b.e0 = 0.054900489;
  b.N0 = N[0];
  b.N1 = N[1] * kDegToArcsec;
  b.N2 = N[2] * kDegToArcsec;
  b.N3 = N[3] * kDegToArcsec;
  b.N4 = N[4] * kDegToArcsec;
  b.i0 = 5.145388889;
  b.a = 0.0025955307;
  b.period = 27.321661;
  return b;
}

constexpr std::array<BlockTable, 5> kBlocks{{
    // Earth
    {99.696678,  0.9856473354, 1.089, 0, 101.220833, 6189.03, 1.63, 0.012, 0.01675104,
     -4.18e-5,   -1.26e-7,     0,     0, 0,          0,       0,    0,     0,
     1.00000023, 365.25636042},
    moon_block(),
    // Mercury
    {178.179078, 4.0923770233, 1.084,    0,      75.89969722,  5599.76,  1.061,
     0,          0.20561421,   2.046e-5, -3e-8,  47.145944444, 4266.75,  0.626,
     0,          7.0028805555, 6.699,    -0.066, 0.3870986,    87.969252},
    // Venus
    {342.767053, 1.6021687039, 1.1148,    0,      130.16383333,  5068.93,   -3.515,
     0,          0.00682069,   -4.774e-5, 9.1e-8, 75.7796472223, 3239.46,   1.476,
     0,          3.3936305555, 3.621,     0.0035, 0.72333162,    224.700726},
    // Mars
    {293.74762778, 0.524071163814, 1.1184,    0,       334.21820278, 6626.73,    0.4675,
     -0.0043,      0.0933129,      9.2064e-5, -7.7e-8, 48.786441667, 2775.57,    -0.005,
     -0.0192,      1.85033333,     -2.43,     0.0454,  1.523691462,  686.9296097},
}};

// Mean longitudes a + b Y (Y in years since 1850.0) of the perturbation arguments.
constexpr std::array<std::array<double, 2>, 20> kArgs{{
    {114.5, 585.17493},      {109.856, 191.39977},    {148.031, 30.34583},
    {284.716, 12.21794},     {114.508, 585.17656},    {-0.56, 359.99213},
    {148.03, 30.34743},      {284.72, 12.2196},       {248.07, 1494.726615},
    {359.44, 359.993595},    {109.86, 191.402867},    {148.02, 30.34893},
    {114.503, 585.173715},   {359.444, 359.989285},   {148.021, 30.34462},
    {284.716, 12.21669},     {148.0315, 30.34906264}, {284.7158, 12.22117085},
    {220.1695, 4.284931111}, {291.8024, 2.184704167},
}};

MeanElements evaluate_block(const BlockTable& b, double d) {
  const double T = d / kDaysPerCentury;
  const double T2 = T * T, T3 = T2 * T, T4 = T2 * T2;
  MeanElements m;
  m.T = T;
  m.L = norm360(b.L0 + b.n * d + (b.L2 * T2 + b.L3 * T3 + b.L4 * T4) * kArcsecToDeg);
  m.omega = norm360(b.w0 + (b.w1 * T + b.w2 * T2 + b.w3 * T3 + b.w4 * T4) * kArcsecToDeg);
  m.e = b.e0 + b.e1 * T + b.e2 * T2;
  m.node = norm360(b.N0 + (b.N1 * T + b.N2 * T2 + b.N3 * T3 + b.N4 * T4) * kArcsecToDeg);
  m.incl = b.i0 + (b.i1 * T + b.i2 * T2) * kArcsecToDeg;
  m.M = norm360(m.L - m.omega);
  m.a = b.a;
  m.period = b.period;
  return m;
}

}  // namespace

ElementSet evaluate_elements(double t) {
  ElementSet s;
  s.t = t;
  const double d = t + 18262.0;  // days since 1900 January 0.5
  for (int k = 0; k < 5; ++k) s.body[k] = evaluate_block(kBlocks[k], d);

  const double T = s.body[kEarth].T;
  s.eps0 = 23.452294 + (-46.845 * T - 0.0059 * T * T + 0.00181 * T * T * T) * kArcsecToDeg;

  // The lunisolar series instead of the short formula of the mean elements, which is off by
  // up to 0.15" in longitude: near a station that alone moves a transit by minutes.
  const Nutation nut = nutation((t + kJdDayCountOrigin - 2451545.0) / 36525.0);
  s.eps = s.eps0 + nut.deps * kArcsecToDeg;
  s.dpsi = nut.dpsi * kArcsecToDeg;

  const double Y = (t + 36524.0) / 365.25;
  for (std::size_t k = 0; k < 20; ++k) {
    s.arg[k] = norm360(kArgs[k][0] + kArgs[k][1] * Y);
    s.arg_cos[k] = cosd(s.arg[k]);
    s.arg_sin[k] = sind(s.arg[k]);
  }
  return s;
}

std::array<double, 5> nutation_arguments(double T) {
  static constexpr double kPoly[5][5] = {
      {485868.249036, 1717915923.2178, 31.8792, 0.051635, -0.00024470},
      {1287104.79305, 129596581.0481, -0.5532, 0.000136, -0.00001149},
      {335779.526232, 1739527262.8478, -12.7512, -0.001037, 0.00000417},
      {1072260.70369, 1602961601.2090, -6.3706, 0.006593, -0.00003169},
      {450160.398036, -6962890.5431, 7.4722, 0.007702, -0.00005939},
  };
  std::array<double, 5> a{};
  for (std::size_t k = 0; k < 5; ++k) {
    const double* c = kPoly[k];
    const double v = c[0] + T * (c[1] + T * (c[2] + T * (c[3] + T * c[4])));
    a[k] = std::fmod(v, 1296000.0) * kArcsecToDeg * kDegToRad;
  }
  return a;
}

Nutation nutation(double T) {
  // cos and sin of the multiples -4..4 of each argument: a handful of products per row
  // instead of a trigonometric call.
  constexpr int kMax = 4;
  const std::array<double, 5> a = nutation_arguments(T);
  std::array<std::array<double, 2 * kMax + 1>, 5> cm{}, sm{};
  for (std::size_t k = 0; k < 5; ++k) {
    const double c1 = std::cos(a[k]), s1 = std::sin(a[k]);
    cm[k][kMax] = 1.0;
    sm[k][kMax] = 0.0;
    for (int j = 1; j <= kMax; ++j) {
      const auto up = static_cast<std::size_t>(kMax + j),
                 prev = static_cast<std::size_t>(kMax + j - 1);
      cm[k][up] = cm[k][prev] * c1 - sm[k][prev] * s1;
      sm[k][up] = sm[k][prev] * c1 + cm[k][prev] * s1;
      const auto down = static_cast<std::size_t>(kMax - j);
      cm[k][down] = cm[k][up];
      sm[k][down] = -sm[k][up];
    }
  }
  Nutation n;
  for (const NutationTerm& r : kNutationTerms) {
    double c = 1.0, s = 0.0;
    for (std::size_t k = 0; k < 5; ++k) {
      if (r.m[k] == 0) continue;
      const auto i = static_cast<std::size_t>(kMax + r.m[k]);
      const double nc = c * cm[k][i] - s * sm[k][i];
      s = s * cm[k][i] + c * sm[k][i];
      c = nc;
    }
    n.dpsi += (r.s + r.st * T) * s + (r.c + r.ct * T) * c;
    n.deps += (r.ec + r.ect * T) * c + (r.es + r.est * T) * s;
  }
  n.dpsi += kNutationPsiOffset[0] + kNutationPsiOffset[1] * T;
  n.deps += kNutationEpsOffset[0] + kNutationEpsOffset[1] * T;
  return n;
}

ElementSet evaluate_lunar_elements(double t) {
  ElementSet s;
  s.t = t;
  const double d = t + 18262.0;
  s.body[kEarth] = evaluate_block(kBlocks[kEarth], d);
  s.body[kMoon] = evaluate_block(kBlocks[kMoon], d);
  return s;
}

const ElementSet& ElementCache::get(double t) {
  if (!valid_ || set_.t != t) {
    set_ = evaluate_elements(t);
    valid_ = true;
  }
  return set_;
}

}  // namespace astro
