#include "astro/elements.h"

#include <cmath>

#include "astro/angles.h"

namespace astro {
namespace {

struct BlockTable {
  double L0, n, L2, L3;          // degrees, degrees/day, arcsec T^2, arcsec T^3
  double w0, w1, w2, w3;         // degrees, arcsec T, T^2, T^3
  double e0, e1, e2;             // e0 + e1 T + e2 T^2
  double N0, N1, N2, N3;         // degrees, arcsec T, T^2, T^3
  double i0, i1, i2;             // degrees, arcsec T, T^2
  double a, period;
};

constexpr std::array<BlockTable, 5> kBlocks{{
    // Earth
    {99.696678, 0.9856473354, 1.089, 0, 101.220833, 6189.03, 1.63, 0.012, 0.01675104, -4.18e-5,
     -1.26e-7, 0, 0, 0, 0, 0, 0, 0, 1.00000023, 365.25636042},
    // Moon
    {270.4337361, 13.1763965445281, -5.86, 0.0068, 334.329556, 14648522.52, -37.17, -0.045,
     0.054900489, 0, 0, 259.183275, -6962911.23, 7.48, 0.008, 5.145388889, 0, 0, 0.0025955307,
     27.321661},
    // Mercury
    {178.179078, 4.0923770233, 1.084, 0, 75.89969722, 5599.76, 1.061, 0, 0.20561421, 2.046e-5,
     -3e-8, 47.145944444, 4266.75, 0.626, 0, 7.0028805555, 6.699, -0.066, 0.3870986, 87.969252},
    // Venus
    {342.767053, 1.6021687039, 1.1148, 0, 130.16383333, 5068.93, -3.515, 0, 0.00682069,
     -4.774e-5, 9.1e-8, 75.7796472223, 3239.46, 1.476, 0, 3.3936305555, 3.621, 0.0035,
     0.72333162, 224.700726},
    // Mars
    {293.74762778, 0.524071163814, 1.1184, 0, 334.21820278, 6626.73, 0.4675, -0.0043, 0.0933129,
     9.2064e-5, -7.7e-8, 48.786441667, 2775.57, -0.005, -0.0192, 1.85033333, -2.43, 0.0454,
     1.523691462, 686.9296097},
}};

// Mean longitudes a + b Y (Y in years since 1850.0) of the perturbation arguments.
constexpr std::array<std::array<double, 2>, 20> kArgs{{
    {114.5, 585.17493},     {109.856, 191.39977},    {148.031, 30.34583},
    {284.716, 12.21794},    {114.508, 585.17656},    {-0.56, 359.99213},
    {148.03, 30.34743},     {284.72, 12.2196},       {248.07, 1494.726615},
    {359.44, 359.993595},   {109.86, 191.402867},    {148.02, 30.34893},
    {114.503, 585.173715},  {359.444, 359.989285},   {148.021, 30.34462},
    {284.716, 12.21669},    {148.0315, 30.34906264}, {284.7158, 12.22117085},
    {220.1695, 4.284931111}, {291.8024, 2.184704167},
}};

MeanElements evaluate_block(const BlockTable& b, double d) {
  const double T = d / kDaysPerCentury;
  const double T2 = T * T, T3 = T2 * T;
  MeanElements m;
  m.T = T;
  m.L = norm360(b.L0 + b.n * d + (b.L2 * T2 + b.L3 * T3) * kArcsecToDeg);
  m.omega = norm360(b.w0 + (b.w1 * T + b.w2 * T2 + b.w3 * T3) * kArcsecToDeg);
  m.e = b.e0 + b.e1 * T + b.e2 * T2;
  m.node = norm360(b.N0 + (b.N1 * T + b.N2 * T2 + b.N3 * T3) * kArcsecToDeg);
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

  const MeanElements& moon = s.body[kMoon];
  const MeanElements& earth = s.body[kEarth];
  const double Lm = moon.L, Mm = moon.M, Om = moon.node;
  const double L = earth.L, M = earth.M;
  const double deps = 9.21 * cosd(Om) - 0.0904 * cosd(2 * Om) + 0.0183 * cosd(2 * Lm - Om) +
                      0.0884 * cosd(2 * Lm) + 0.0113 * cosd(Mm + 2 * Lm) + 0.5522 * cosd(2 * L) +
                      0.0216 * cosd(M + 2 * L);
  s.eps = s.eps0 + deps * kArcsecToDeg;
  const double dpsi = 0.2088 * sind(2 * Om) - (17.2327 + 0.01737 * T) * sind(Om) +
                      0.0675 * sind(Mm) - 0.0149 * sind(Mm - 2 * Lm + 2 * L) -
                      0.0342 * sind(2 * Lm - Om) + 0.0114 * sind(2 * Lm - Mm) -
                      0.2037 * sind(2 * Lm) - 0.0261 * sind(Mm + 2 * Lm) +
                      0.0124 * sind(2 * L - Om) + 0.0214 * sind(2 * L - M) - 1.2729 * sind(2 * L) -
                      0.0497 * sind(M + 2 * L) + 0.1261 * sind(M);
  s.dpsi = dpsi * kArcsecToDeg;

  const double Y = (t + 36524.0) / 365.25;
  for (int k = 0; k < 20; ++k) s.arg[k] = norm360(kArgs[k][0] + kArgs[k][1] * Y);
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
