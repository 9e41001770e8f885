// Writes the Delta T table 1637..2000 (hundredths of a second, row Y = start of year Y):
// the reference's values plus a smooth correction (monotone cubic through the fixed rows)
// that makes every fixed row hold exactly.
#include <swephexp.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <vector>

#include "datagen/reference/reference.h"

namespace {

constexpr int kFirst = 1637, kLast = 2000;

struct Row {
  int year;
  int value;  // hundredths of a second
};
constexpr std::array<Row, 11> kFixed = {{{1637, 6780},
                                         {1700, 900},
                                         {1750, 1300},
                                         {1800, 1370},
                                         {1850, 710},
                                         {1900, -272},
                                         {1950, 2915},
                                         {1980, 5054},
                                         {1990, 5686},
                                         {1999, 6250},
                                         {2000, 6300}}};

// The instant our interpolation gives to row Y: x = Y - 1800 years since 1800.0, with
// years of 365.25 days counted from 1900 January 0.5.
double row_jd(int year) {
  return 2415020.0 + (year - 1900) * 365.25;
}

double reference_hundredths(int year) {
  char serr[256] = {0};
  return swe_deltat_ex(row_jd(year), SEFLG_SWIEPH, serr) * 86400.0 * 100.0;
}

// Monotone piecewise cubic Hermite (Fritsch-Carlson) through (x[i], y[i]).
double pchip(const std::vector<double>& x, const std::vector<double>& y, double t) {
  const std::size_t n = x.size();
  std::vector<double> h(n - 1), delta(n - 1), m(n);
  for (std::size_t i = 0; i + 1 < n; ++i) {
    h[i] = x[i + 1] - x[i];
    delta[i] = (y[i + 1] - y[i]) / h[i];
  }
  m[0] = delta[0];
  m[n - 1] = delta[n - 2];
  for (std::size_t i = 1; i + 1 < n; ++i) {
    if (delta[i - 1] * delta[i] <= 0) {
      m[i] = 0;
    } else {
      const double w1 = 2 * h[i] + h[i - 1], w2 = h[i] + 2 * h[i - 1];
      m[i] = (w1 + w2) / (w1 / delta[i - 1] + w2 / delta[i]);
    }
  }
  std::size_t k = 0;
  while (k + 2 < n && t > x[k + 1]) ++k;
  const double s = (t - x[k]) / h[k];
  const double h00 = (1 + 2 * s) * (1 - s) * (1 - s), h10 = s * (1 - s) * (1 - s);
  const double h01 = s * s * (3 - 2 * s), h11 = s * s * (s - 1);
  return h00 * y[k] + h10 * h[k] * m[k] + h01 * y[k + 1] + h11 * h[k] * m[k + 1];
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: gen_deltat OUTPUT.inc\n");
    return 2;
  }
  const refeph::Session session;
  std::vector<double> fx, fy;
  for (const Row& r : kFixed) {
    fx.push_back(r.year);
    fy.push_back(r.value - reference_hundredths(r.year));
  }
  std::vector<int> table;
  for (int y = kFirst; y <= kLast; ++y) {
    int v = static_cast<int>(std::lround(reference_hundredths(y) + pchip(fx, fy, y)));
    for (const Row& r : kFixed)
      if (r.year == y) v = r.value;
    table.push_back(v);
  }

  std::FILE* f = std::fopen(argv[1], "w");
  if (!f) {
    std::perror(argv[1]);
    return 1;
  }
  std::fprintf(f,
               "// Delta T in hundredths of a second at the start of each year %d..%d.\n"
               "// Written by datagen/deltat (target regen-deltat); do not edit.\n",
               kFirst, kLast);
  for (std::size_t i = 0; i < table.size(); ++i) {
    std::fprintf(f, "%s%6d,%s", i % 10 == 0 ? "" : " ", table[i],
                 (i % 10 == 9 || i + 1 == table.size()) ? "\n" : "");
  }
  if (std::fclose(f) != 0) {
    std::perror(argv[1]);
    return 1;
  }
  std::printf("wrote %zu rows to %s\n", table.size(), argv[1]);
  return 0;
}
