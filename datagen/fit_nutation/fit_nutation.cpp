// Fits the nutation in longitude and obliquity against the reference ephemeris and writes
// astro/nutation_terms.inc.
//
// The arguments are the five fundamental arguments of the lunisolar nutation (mean anomalies
// of the Moon and the Sun, the Moon's argument of latitude, its elongation from the Sun and
// the longitude of its node). Every combination with small integer multipliers is a
// candidate; the candidates with the largest projections of the residual are taken, a few in each
// round (none whose frequency the span cannot tell from one already taken), and all rows are
// fitted together by least squares over 0..4000 (checked over 1600..2400). The largest rows also
// get amplitudes that grow with the century count.
//
// usage: fit_nutation [--out FILE] [--samples N] [--threshold MAS] [--rounds N]
//                     [--per-round N] [--from YEAR --to YEAR]

#include <swephexp.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "astro/elements.h"
#include "datagen/reference/reference.h"

namespace {

struct Sample {
  double T;                 // centuries from J2000 (TT)
  std::array<double, 5> a;  // fundamental arguments, radians
  double psi, eps;          // arcseconds
};

struct Row {
  std::array<int, 5> m;
  bool secular = false;
};

double frequency(const std::array<int, 5>& m) {  // arcseconds per century
  double w = 0;
  for (int k = 0; k < 5; ++k) w += m[static_cast<std::size_t>(k)] * astro::kNutationRates[k];
  return w;
}

double theta(const Sample& s, const std::array<int, 5>& m) {
  double x = 0;
  for (std::size_t k = 0; k < 5; ++k) x += m[k] * s.a[k];
  return x;
}

// Columns of the design: per row sin, cos (and T sin, T cos when secular); then 1 and T.
int columns(const std::vector<Row>& rows) {
  int n = 2;
  for (const Row& r : rows) n += r.secular ? 4 : 2;
  return n;
}

void design(const Sample& s, const std::vector<Row>& rows, std::vector<double>& x) {
  x.clear();
  for (const Row& r : rows) {
    const double th = theta(s, r.m), sn = std::sin(th), cs = std::cos(th);
    x.push_back(sn);
    x.push_back(cs);
    if (r.secular) {
      x.push_back(s.T * sn);
      x.push_back(s.T * cs);
    }
  }
  x.push_back(1.0);
  x.push_back(s.T);
}

// Least squares by the normal equations (Cholesky), for the two series at once.
bool solve(const std::vector<Sample>& samples, const std::vector<Row>& rows,
           std::vector<double>& psi, std::vector<double>& eps) {
  const int n = columns(rows);
  std::vector<double> A(static_cast<std::size_t>(n * n), 0.0), bp(static_cast<std::size_t>(n)),
      be(static_cast<std::size_t>(n));
  std::vector<double> x;
  for (const Sample& s : samples) {
    design(s, rows, x);
    for (int i = 0; i < n; ++i) {
      const double xi = x[static_cast<std::size_t>(i)];
      bp[static_cast<std::size_t>(i)] += xi * s.psi;
      be[static_cast<std::size_t>(i)] += xi * s.eps;
      for (int j = 0; j <= i; ++j)
        A[static_cast<std::size_t>(i * n + j)] += xi * x[static_cast<std::size_t>(j)];
    }
  }
  for (int i = 0; i < n; ++i) A[static_cast<std::size_t>(i * n + i)] *= 1.0 + 1e-12;
  // Cholesky in place (lower triangle).
  for (int j = 0; j < n; ++j) {
    double d = A[static_cast<std::size_t>(j * n + j)];
    for (int k = 0; k < j; ++k)
      d -= A[static_cast<std::size_t>(j * n + k)] * A[static_cast<std::size_t>(j * n + k)];
    if (!(d > 0)) return false;
    d = std::sqrt(d);
    A[static_cast<std::size_t>(j * n + j)] = d;
    for (int i = j + 1; i < n; ++i) {
      double v = A[static_cast<std::size_t>(i * n + j)];
      for (int k = 0; k < j; ++k)
        v -= A[static_cast<std::size_t>(i * n + k)] * A[static_cast<std::size_t>(j * n + k)];
      A[static_cast<std::size_t>(i * n + j)] = v / d;
    }
  }
  auto back = [&](std::vector<double> b) {
    for (int i = 0; i < n; ++i) {
      double v = b[static_cast<std::size_t>(i)];
      for (int k = 0; k < i; ++k)
        v -= A[static_cast<std::size_t>(i * n + k)] * b[static_cast<std::size_t>(k)];
      b[static_cast<std::size_t>(i)] = v / A[static_cast<std::size_t>(i * n + i)];
    }
    for (int i = n - 1; i >= 0; --i) {
      double v = b[static_cast<std::size_t>(i)];
      for (int k = i + 1; k < n; ++k)
        v -= A[static_cast<std::size_t>(k * n + i)] * b[static_cast<std::size_t>(k)];
      b[static_cast<std::size_t>(i)] = v / A[static_cast<std::size_t>(i * n + i)];
    }
    return b;
  };
  psi = back(bp);
  eps = back(be);
  return true;
}

void residuals(const std::vector<Sample>& samples, const std::vector<Row>& rows,
               const std::vector<double>& psi, const std::vector<double>& eps,
               std::vector<double>& rp, std::vector<double>& re) {
  rp.resize(samples.size());
  re.resize(samples.size());
  std::vector<double> x;
  for (std::size_t i = 0; i < samples.size(); ++i) {
    design(samples[i], rows, x);
    double vp = 0, ve = 0;
    for (std::size_t k = 0; k < x.size(); ++k) {
      vp += x[k] * psi[k];
      ve += x[k] * eps[k];
    }
    rp[i] = samples[i].psi - vp;
    re[i] = samples[i].eps - ve;
  }
}

std::vector<Sample> make_samples(int n, std::uint64_t seed, double y0, double y1) {
  std::vector<Sample> out;
  char err[AS_MAXCH];
  for (int i = 0; i < n; ++i) {
    seed ^= seed << 13;
    seed ^= seed >> 7;
    seed ^= seed << 17;
    const double u = static_cast<double>(seed >> 11) / 9007199254740992.0;
    const double jde = 2451545.0 + (y0 - 2000.0 + (y1 - y0) * u) * 365.25;
    double x[6];
    if (swe_calc(jde, SE_ECL_NUT, 0, x, err) < 0) continue;
    Sample s;
    s.T = (jde - 2451545.0) / 36525.0;
    const std::array<double, 5> a = astro::nutation_arguments(s.T);
    for (std::size_t k = 0; k < 5; ++k) s.a[k] = a[k];
    s.psi = x[2] * 3600.0;
    s.eps = x[3] * 3600.0;
    out.push_back(s);
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  std::string out_path = "nutation_terms.inc";
  int n_samples = 30000, rounds = 4, per_round = 15;
  double threshold_mas = 0.25, y0 = 0, y1 = 4000;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--out") && i + 1 < argc)
      out_path = argv[++i];
    else if (!std::strcmp(argv[i], "--samples") && i + 1 < argc)
      n_samples = std::atoi(argv[++i]);
    else if (!std::strcmp(argv[i], "--threshold") && i + 1 < argc)
      threshold_mas = std::atof(argv[++i]);
    else if (!std::strcmp(argv[i], "--rounds") && i + 1 < argc)
      rounds = std::atoi(argv[++i]);
    else if (!std::strcmp(argv[i], "--from") && i + 1 < argc)
      y0 = std::atof(argv[++i]);
    else if (!std::strcmp(argv[i], "--to") && i + 1 < argc)
      y1 = std::atof(argv[++i]);
    else if (!std::strcmp(argv[i], "--per-round") && i + 1 < argc)
      per_round = std::atoi(argv[++i]);
  }
  const refeph::Session session;
  const std::vector<Sample> samples = make_samples(n_samples, 88172645463325252ull, y0, y1);
  const std::vector<Sample> check = make_samples(n_samples / 2, 1234567891234567ull, 1600, 2400);

  std::vector<std::array<int, 5>> candidates;
  for (int l = -3; l <= 3; ++l)
    for (int lp = -2; lp <= 2; ++lp)
      for (int F = -4; F <= 4; ++F)
        for (int D = -4; D <= 4; ++D)
          for (int Om = -2; Om <= 2; ++Om) {
            const std::array<int, 5> m{l, lp, F, D, Om};
            int first = 0;
            for (int v : m)
              if (v != 0) {
                first = v;
                break;
              }
            if (first <= 0) continue;  // zero or the negative of another
            candidates.push_back(m);
          }
  // Two frequencies closer than one cycle over the span cannot be told apart. Some
  // combinations differ only by the slow motion of the Sun's perigee (l + l' - F + D - Om is l
  // less it); the wide span lets the true one project more strongly than its neighbour.
  const double resolution = 1296000.0 / ((y1 - y0) / 100.0);

  std::vector<Row> rows;
  std::vector<double> psi, eps, rp, re;
  for (const Sample& s : samples) {
    rp.push_back(s.psi);
    re.push_back(s.eps);
  }
  for (int round = 0; round < rounds; ++round) {
    struct Score {
      double amp;
      std::size_t index;
    };
    std::vector<Score> scores;
    const double nn = static_cast<double>(samples.size());
    for (std::size_t c = 0; c < candidates.size(); ++c) {
      double ps = 0, pc = 0, es = 0, ec = 0;
      for (std::size_t i = 0; i < samples.size(); ++i) {
        const double th = theta(samples[i], candidates[c]);
        const double sn = std::sin(th), cs = std::cos(th);
        ps += rp[i] * sn;
        pc += rp[i] * cs;
        es += re[i] * sn;
        ec += re[i] * cs;
      }
      const double amp = 2.0 / nn * std::sqrt(ps * ps + pc * pc + es * es + ec * ec);
      scores.push_back({amp * 1000.0, c});
    }
    std::sort(scores.begin(), scores.end(),
              [](const Score& a, const Score& b) { return a.amp > b.amp; });
    int added = 0;
    for (const Score& sc : scores) {
      if (sc.amp < threshold_mas || added >= per_round) break;
      const std::array<int, 5>& m = candidates[sc.index];
      const double w = frequency(m);
      if (std::fabs(w) < resolution) continue;
      bool clash = false;
      for (const Row& r : rows)
        clash = clash || std::fabs(std::fabs(frequency(r.m)) - std::fabs(w)) < resolution;
      if (clash) continue;
      rows.push_back({m, false});
      ++added;
    }
    // Amplitudes that change over the centuries: the largest rows.
    for (std::size_t k = 0; k < rows.size() && k < 6; ++k) rows[k].secular = true;
    if (!solve(samples, rows, psi, eps)) {
      std::fprintf(stderr, "fit_nutation: singular normal equations\n");
      return 1;
    }
    residuals(samples, rows, psi, eps, rp, re);
    refeph::ErrorStat fp;
    for (double v : rp) fp.add(v * 1000.0);
    std::fprintf(stderr, "round %d: %d rows added, %zu in all, dpsi RMS %.3f mas\n", round, added,
                 rows.size(), fp.rms());
    if (added == 0) break;
  }
  std::vector<double> cp, ce;
  residuals(check, rows, psi, eps, cp, ce);

  refeph::ErrorStat sp, se;
  for (double v : cp) sp.add(v * 1000.0);
  for (double v : ce) se.add(v * 1000.0);
  std::fprintf(stderr, "check 1600..2400: dpsi max %.3f mas RMS %.3f; deps max %.3f RMS %.3f\n",
               sp.max, sp.rms(), se.max, se.rms());

  std::FILE* f = std::fopen(out_path.c_str(), "w");
  if (!f) {
    std::fprintf(stderr, "fit_nutation: cannot write %s\n", out_path.c_str());
    return 1;
  }
  std::fprintf(
      f,
      "// Generated by datagen/fit_nutation (fit_nutation --out astro/nutation_terms.inc);\n"
      "// do not edit. Nutation in longitude and obliquity, arcseconds; against the\n"
      "// reference over 1600..2400: longitude max %.2f mas (RMS %.2f), obliquity max %.2f\n"
      "// mas (RMS %.2f).\n\n",
      sp.max, sp.rms(), se.max, se.rms());
  std::fprintf(f, "constexpr NutationTerm kNutationTerms[] = {\n");
  std::size_t col = 0;
  for (const Row& r : rows) {
    const double s = psi[col], c = psi[col + 1], es = eps[col], ec = eps[col + 1];
    double st = 0, ct = 0, est = 0, ect = 0;
    col += 2;
    if (r.secular) {
      st = psi[col];
      ct = psi[col + 1];
      est = eps[col];
      ect = eps[col + 1];
      col += 2;
    }
    std::fprintf(f, "    {{%d, %d, %d, %d, %d}, %.7f, %.7f, %.7f, %.7f, %.7f, %.7f, %.7f, %.7f},\n",
                 r.m[0], r.m[1], r.m[2], r.m[3], r.m[4], s, st, c, ct, ec, ect, es, est);
  }
  std::fprintf(f, "};\n\n// Constant and slope (per century) left over by the series.\n");
  std::fprintf(f, "constexpr double kNutationPsiOffset[2] = {%.7f, %.7f};\n", psi[col],
               psi[col + 1]);
  std::fprintf(f, "constexpr double kNutationEpsOffset[2] = {%.7f, %.7f};\n", eps[col],
               eps[col + 1]);
  std::fclose(f);
  std::fprintf(stderr, "%zu rows written to %s\n", rows.size(), out_path.c_str());
  return 0;
}
