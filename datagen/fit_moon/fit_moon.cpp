// Chooses and fits the free rows of the lunar series against the reference ephemeris and
// writes them to astro/lunar_terms.inc.
//
//   fit_moon EPHE_PATH OUTPUT.inc
//   (FIT_MOON_DIAGNOSE=1 also lists the strongest arguments left in the residual.)
//
// Rows are chosen by orthogonal matching pursuit on the longitude and the daily motion over
// candidate argument multipliers, with weights that pass by pass turn towards the largest
// errors; for the chosen rows the longitude and parallax coefficients are linear
// least-squares fits, the latitude-argument coefficients come from a Gauss-Newton fit of
// the latitude.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numeric>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "astro/angles.h"
#include "astro/apparent.h"
#include "astro/elements.h"
#include "astro/moon.h"
#include "datagen/fit_moon/reference.h"
#include "datagen/reference/reference.h"

namespace {

using astro::LunarArguments;
using astro::LunarTerm;

constexpr int kFreeRows = astro::kLunarTermCount - 7;
constexpr int kSamples = 40000;
constexpr double kFirstYear = 1800.0, kLastYear = 2200.0;
constexpr int kLatIterations = 5;
constexpr int kReweightPasses = 3;
constexpr double kPeakScale = 2.5;       // arcsec
constexpr double kSpeedPeakScale = 1.5;  // arcsec a day
// The daily motion enters the choice and the fit beside the longitude: 1" a day of its
// error weighs as much as 1" of the longitude.
constexpr double kSpeedWeight = 1.0;
constexpr double kArcsecPerRad = 3600.0 * astro::kRadToDeg;

struct Sample {
  double jd;
  LunarArguments a;
  LunarArguments before, after;  // at jd -/+ the half step of the daily motion
  double y_lon;                  // what the free rows must add to the longitude, arcsec
  double y_speed;                // what they must add to the daily motion, arcsec a day
  double y_par;                  // what they must add to the parallax, arcsec
  double beta_ref;               // reference latitude, arcsec
  double lat_fixed;              // latitude-argument sum of the telling rows, arcsec
};

double theta(const LunarTerm& r, const LunarArguments& a) {
  return r.l * a.l + r.lp * a.lp + r.F * a.F + r.D * a.D;
}

// Solves the normal equations G c = b (G symmetric positive definite) by Cholesky.
std::vector<double> solve_spd(std::vector<double> G, std::vector<double> b, std::size_t n) {
  for (std::size_t j = 0; j < n; ++j) {
    double s = G[j * n + j];
    for (std::size_t k = 0; k < j; ++k) s -= G[j * n + k] * G[j * n + k];
    const double d = std::sqrt(s);
    G[j * n + j] = d;
    for (std::size_t i = j + 1; i < n; ++i) {
      double t = G[i * n + j];
      for (std::size_t k = 0; k < j; ++k) t -= G[i * n + k] * G[j * n + k];
      G[i * n + j] = t / d;
    }
  }
  for (std::size_t i = 0; i < n; ++i) {
    double s = b[i];
    for (std::size_t k = 0; k < i; ++k) s -= G[i * n + k] * b[k];
    b[i] = s / G[i * n + i];
  }
  for (std::size_t i = n; i-- > 0;) {
    double s = b[i];
    for (std::size_t k = i + 1; k < n; ++k) s -= G[k * n + i] * b[k];
    b[i] = s / G[i * n + i];
  }
  return b;
}

// Least squares over columns cols[j][sample].
// Least squares over columns cols[j][sample].
std::vector<double> least_squares(const std::vector<std::vector<double>>& cols,
                                  const std::vector<double>& y) {
  const std::size_t n = cols.size();
  std::vector<double> G(n * n), b(n);
  for (std::size_t i = 0; i < n; ++i) {
    b[i] = std::inner_product(cols[i].begin(), cols[i].end(), y.begin(), 0.0);
    for (std::size_t j = 0; j <= i; ++j)
      G[i * n + j] = G[j * n + i] =
          std::inner_product(cols[i].begin(), cols[i].end(), cols[j].begin(), 0.0);
  }
  return solve_spd(std::move(G), std::move(b), n);
}

struct Stats {
  double rms, max;
};

Stats stats(const std::vector<double>& r) {
  double s = 0, m = 0;
  for (double v : r) {
    s += v * v;
    m = std::max(m, std::fabs(v));
  }
  return {std::sqrt(s / static_cast<double>(r.size())), m};
}

// The longitude from the given rows alone (degrees), mean equinox of date.
double fixed_longitude(const LunarArguments& a) {
  const std::span<const LunarTerm> table = astro::lunar_terms();
  double lon = 0;
  for (int k = 0; k < astro::kLunarTermCount; ++k) {
    if (k >= 6 && k < astro::kLunarTermCount - 1) continue;  // free rows
    lon += table[k].lon * astro::lunar_term_sine(table[k], a);
  }
  return a.L + (lon + a.C + a.extra) / 3600.0;
}

std::vector<Sample> make_samples() {
  const std::span<const LunarTerm> table = astro::lunar_terms();
  const double jd0 = fitmoon::year_to_jd(kFirstYear), jd1 = fitmoon::year_to_jd(kLastYear);
  const double step = (jd1 - jd0) / kSamples;
  fitmoon::Rng rng(20240611);
  std::vector<Sample> out;
  out.reserve(kSamples);
  for (int i = 0; i < kSamples; ++i) {
    Sample s{};
    s.jd = jd0 + (i + rng.uniform()) * step;
    const astro::ElementSet el = astro::evaluate_elements(s.jd - astro::kJdDayCountOrigin);
    s.a = astro::lunar_arguments(el);
    const double t = s.jd - astro::kJdDayCountOrigin;
    s.before = astro::lunar_arguments(astro::evaluate_lunar_elements(t - astro::kMoonHalfStep));
    s.after = astro::lunar_arguments(astro::evaluate_lunar_elements(t + astro::kMoonHalfStep));
    double lon = 0, lat = 0, par = 0;
    for (int k = 0; k < astro::kLunarTermCount; ++k) {
      if (k >= 6 && k < astro::kLunarTermCount - 1) continue;  // free rows
      const LunarTerm& r = table[k];
      const double sv = astro::lunar_term_sine(r, s.a);
      lon += r.lon * sv;
      lat += r.lat * sv;
      par += r.par * std::cos(theta(r, s.a));
    }
    const fitmoon::RefPlace ref = fitmoon::reference(s.jd, SE_MOON, SEFLG_NONUT);
    const double model = s.a.L + (lon + s.a.C + s.a.extra) / 3600.0;
    // The series gives the geometric place; the light time is added when the place is used.
    const double light_time = ref.dist * astro::kLightTimePerAu * ref.speed;
    s.y_lon = astro::diff_180(ref.lon + light_time, model) * 3600.0;
    s.y_par = 8.794 / ref.dist - 3422.451 - par;
    s.beta_ref = ref.lat * 3600.0;
    s.lat_fixed = lat;
    // The daily motion as the program takes it: the central difference over the half steps.
    const double fixed_before = fixed_longitude(s.before), fixed_after = fixed_longitude(s.after);
    s.y_speed = ref.speed * 3600.0 -
                astro::diff_180(fixed_after, fixed_before) * 3600.0 / (2.0 * astro::kMoonHalfStep);
    out.push_back(s);
  }
  return out;
}

std::vector<LunarTerm> candidates() {
  std::set<std::tuple<int, int, int, int>> given;
  const std::span<const LunarTerm> table = astro::lunar_terms();
  for (int k = 0; k < astro::kLunarTermCount; ++k) {
    if (k >= 6 && k < astro::kLunarTermCount - 1) continue;
    given.insert({table[k].l, table[k].lp, table[k].F, table[k].D});
  }
  std::vector<LunarTerm> out;
  for (int l = 0; l <= 6; ++l)
    for (int lp = -2; lp <= 2; ++lp)
      for (int F = -6; F <= 6; F += 2)  // longitude, parallax: even multiples of F only
        for (int D = -8; D <= 8; ++D) {
          if (std::abs(D) > 6 && F != 0) continue;
          // The high multiples of l without F shape the peaks at perigee near syzygy; with
          // F only where they nearly cancel: there they stand for long-period planetary
          // terms of the residual.
          const bool peak = l > 4 && F == 0 && std::abs(lp) <= 1;
          const bool slow = std::abs(l + F) <= 1 && std::abs(D) <= 4;
          if ((l > 4 || F < -4 || F > 4) && !peak && !slow) continue;
          // One of each pair +-theta: the first non-zero multiplier positive.
          const std::array<int, 4> m{l, lp, F, D};
          auto first = std::find_if(m.begin(), m.end(), [](int v) { return v != 0; });
          if (first == m.end() || *first < 0) continue;
          if (given.count({l, lp, F, D})) continue;
          out.push_back({l, lp, F, D, 0, 0, 0});
        }
  return out;
}

std::vector<double> column(const LunarTerm& r, const std::vector<Sample>& S) {
  std::vector<double> c(S.size());
  for (std::size_t i = 0; i < S.size(); ++i) c[i] = astro::lunar_term_sine(r, S[i].a);
  return c;
}

// A row's share of the longitude and, below it, of the daily motion times kSpeedWeight.
std::vector<double> stacked_column(const LunarTerm& r, const std::vector<Sample>& S) {
  const std::size_t n = S.size();
  std::vector<double> c(2 * n);
  for (std::size_t i = 0; i < n; ++i) {
    c[i] = astro::lunar_term_sine(r, S[i].a);
    c[n + i] = kSpeedWeight *
               (astro::lunar_term_sine(r, S[i].after) - astro::lunar_term_sine(r, S[i].before)) /
               (2.0 * astro::kMoonHalfStep);
  }
  return c;
}

// Lists the strongest arguments left in a residual, sine and cosine, over a wider range of
// multipliers than the candidates.
void diagnose(const std::vector<Sample>& S, const std::vector<double>& r) {
  struct Hit {
    double amp;
    int l, lp, F, D;
    bool cosine;
  };
  std::vector<Hit> hits;
  for (int l = 0; l <= 6; ++l)
    for (int lp = -4; lp <= 4; ++lp)
      for (int F = -6; F <= 6; ++F)
        for (int D = -10; D <= 10; ++D) {
          const std::array<int, 4> m{l, lp, F, D};
          auto first = std::find_if(m.begin(), m.end(), [](int v) { return v != 0; });
          if (first == m.end() || *first < 0) continue;
          double ss = 0, sc = 0, nn = 0;
          for (std::size_t i = 0; i < S.size(); ++i) {
            const double th = l * S[i].a.l + lp * S[i].a.lp + F * S[i].a.F + D * S[i].a.D;
            ss += r[i] * std::sin(th);
            sc += r[i] * std::cos(th);
            nn += 0.5;
          }
          hits.push_back({ss / nn, l, lp, F, D, false});
          hits.push_back({sc / nn, l, lp, F, D, true});
        }
  std::sort(hits.begin(), hits.end(),
            [](const Hit& a, const Hit& b) { return std::fabs(a.amp) > std::fabs(b.amp); });
  for (std::size_t k = 0; k < 40 && k < hits.size(); ++k)
    std::printf("  left: %s(%d l %+d l' %+d F %+d D) %.3f\"\n", hits[k].cosine ? "cos" : "sin",
                hits[k].l, hits[k].lp, hits[k].F, hits[k].D, hits[k].amp);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: fit_moon EPHE_PATH OUTPUT.inc\n");
    return 2;
  }
  const refeph::Session session(argv[1]);
  const std::vector<Sample> S = make_samples();
  const std::size_t N = S.size();

  // Longitude residuals in the first N places, daily-motion residuals (times kSpeedWeight)
  // in the next N.
  const std::size_t M = 2 * N;
  std::vector<double> y(M);
  for (std::size_t i = 0; i < N; ++i) {
    y[i] = S[i].y_lon;
    y[N + i] = kSpeedWeight * S[i].y_speed;
  }
  auto split_stats = [&](const std::vector<double>& v) {
    const Stats lon = stats(std::vector<double>(v.begin(), v.begin() + static_cast<long>(N)));
    Stats speed = stats(std::vector<double>(v.begin() + static_cast<long>(N), v.end()));
    speed.rms /= kSpeedWeight;
    speed.max /= kSpeedWeight;
    return std::pair{lon, speed};
  };
  const auto [before, before_speed] = split_stats(y);
  std::printf(
      "samples %zu over %.0f..%.0f; without free rows: longitude rms %.2f\" max %.2f\", "
      "motion rms %.2f\"/d max %.2f\"/d\n",
      N, kFirstYear, kLastYear, before.rms, before.max, before_speed.rms, before_speed.max);

  // Orthogonal matching pursuit over all candidates: each step takes the candidate that
  // removes most of the current residual, then refits all chosen rows.
  const std::vector<LunarTerm> cand = candidates();
  const std::size_t K = cand.size();
  std::vector<float> X(K * M);  // candidate columns, single precision for the choice only
  for (std::size_t k = 0; k < K; ++k) {
    const std::vector<double> c = stacked_column(cand[k], S);
    std::copy(c.begin(), c.end(), X.begin() + static_cast<std::ptrdiff_t>(k * M));
  }
  std::printf("candidates %zu\n", K);
  std::fflush(stdout);
  // The plain least-squares choice leaves narrow peaks of several arc seconds at perigees
  // near syzygy, where many small terms add up. Later passes multiply the weight of each
  // moment by 1 + (residual / scale)^2 of the pass before, so that the choice and the fit
  // turn towards the largest errors; the pass with the least maximum is kept.
  std::vector<double> w(M, 1.0);
  std::vector<std::size_t> chosen, best_chosen;
  std::vector<std::vector<double>> lon_cols, best_cols;
  std::vector<double> r = y, coef, best_r, best_coef;
  double best_max = 1e300;
  for (int pass = 0; pass <= kReweightPasses; ++pass) {
    if (pass > 0)
      for (std::size_t i = 0; i < M; ++i) {
        const double scale = i < N ? kPeakScale : kSpeedPeakScale * kSpeedWeight;
        w[i] *= 1.0 + (r[i] / scale) * (r[i] / scale);
      }
    std::vector<double> norm2w(K, 0.0);
    for (std::size_t k = 0; k < K; ++k) {
      const float* x = &X[k * M];
      double s2 = 0;
      for (std::size_t i = 0; i < M; ++i) s2 += w[i] * static_cast<double>(x[i]) * x[i];
      norm2w[k] = s2;
    }
    std::vector<double> sw(M), yw(M);
    for (std::size_t i = 0; i < M; ++i) {
      sw[i] = std::sqrt(w[i]);
      yw[i] = sw[i] * y[i];
    }
    chosen.clear();
    lon_cols.clear();
    std::vector<std::vector<double>> weighted_cols;
    std::vector<bool> used(K, false);
    r = y;
    while (chosen.size() < static_cast<std::size_t>(kFreeRows)) {
      std::vector<double> wr(M);
      for (std::size_t i = 0; i < M; ++i) wr[i] = w[i] * r[i];
      std::size_t best = K;
      double best_gain = -1;
      for (std::size_t k = 0; k < K; ++k) {
        if (used[k]) continue;
        const float* x = &X[k * M];
        double p = 0;
        for (std::size_t i = 0; i < M; ++i) p += static_cast<double>(x[i]) * wr[i];
        const double g = p * p / norm2w[k];
        if (g > best_gain) best_gain = g, best = k;
      }
      used[best] = true;
      chosen.push_back(best);
      lon_cols.push_back(stacked_column(cand[best], S));
      std::vector<double> wc = lon_cols.back();
      for (std::size_t i = 0; i < M; ++i) wc[i] *= sw[i];
      weighted_cols.push_back(std::move(wc));
      coef = least_squares(weighted_cols, yw);
      r = y;
      for (std::size_t j = 0; j < chosen.size(); ++j)
        for (std::size_t i = 0; i < M; ++i) r[i] -= coef[j] * lon_cols[j][i];
    }
    const auto [ls, ss] = split_stats(r);
    std::printf("pass %d: longitude rms %.3f\" max %.3f\", motion rms %.3f\"/d max %.3f\"/d\n",
                pass, ls.rms, ls.max, ss.rms, ss.max);
    std::fflush(stdout);
    // Both against their goals: 5" and 0.001 degrees a day.
    const double worst = std::max(ls.max / 5.0, ss.max / 3.6);
    if (worst < best_max) {
      best_max = worst;
      best_chosen = chosen;
      best_cols = lon_cols;
      best_r = r;
      best_coef = coef;
    }
  }
  chosen = best_chosen;
  r = best_r;
  coef = best_coef;
  X = {};
  const auto [after, after_speed] = split_stats(r);
  std::printf(
      "after %d free rows: longitude rms %.3f\" max %.3f\", motion rms %.3f\"/d max %.3f\"/d\n",
      kFreeRows, after.rms, after.max, after_speed.rms, after_speed.max);
  r.resize(N);  // the longitude part for what follows

  if (std::getenv("FIT_MOON_DIAGNOSE")) diagnose(S, r);

  std::vector<LunarTerm> rows;
  for (std::size_t j = 0; j < chosen.size(); ++j) {
    LunarTerm t = cand[chosen[j]];
    t.lon = coef[j];
    rows.push_back(t);
  }

  // How much of the rest is secular (mean-element drift): fit 1, tau, tau^2 to it.
  {
    std::vector<std::vector<double>> poly(3, std::vector<double>(N));
    for (std::size_t i = 0; i < N; ++i) {
      const double tau = (S[i].jd - fitmoon::kJ2000) / 36525.0;
      poly[0][i] = 1, poly[1][i] = tau, poly[2][i] = tau * tau;
    }
    const std::vector<double> c = least_squares(poly, r);
    std::vector<double> rr = r;
    for (std::size_t i = 0; i < N; ++i)
      rr[i] -= c[0] * poly[0][i] + c[1] * poly[1][i] + c[2] * poly[2][i];
    const Stats ps = stats(rr);
    std::printf(
        "secular part of the longitude residual: %.3f\" %+.3f\"*tau %+.3f\"*tau^2 (tau: "
        "centuries from J2000); without it rms %.3f\" max %.3f\"\n",
        c[0], c[1], c[2], ps.rms, ps.max);
  }

  // Parallax: cosine columns of the chosen rows.
  {
    std::vector<std::vector<double>> cols;
    std::vector<double> yp(N);
    for (std::size_t i = 0; i < N; ++i) yp[i] = S[i].y_par;
    for (const LunarTerm& t : rows) {
      std::vector<double> c(N);
      for (std::size_t i = 0; i < N; ++i) c[i] = std::cos(theta(t, S[i].a));
      cols.push_back(std::move(c));
    }
    const std::vector<double> c = least_squares(cols, yp);
    for (std::size_t j = 0; j < rows.size(); ++j) rows[j].par = c[j];
    std::vector<double> rp = yp;
    for (std::size_t j = 0; j < rows.size(); ++j)
      for (std::size_t i = 0; i < N; ++i) rp[i] -= c[j] * cols[j][i];
    const Stats ps = stats(rp);
    std::printf("parallax: before rms %.3f\" after rms %.4f\" max %.4f\"\n", stats(yp).rms, ps.rms,
                ps.max);
  }

  // Latitude argument: Gauss-Newton on the latitude, starting from the longitude
  // coefficients for rows without F (the argument of latitude shares their perturbation).
  {
    std::vector<std::vector<double>> sines;
    for (const LunarTerm& t : rows) sines.push_back(column(t, S));
    for (LunarTerm& t : rows) t.lat = t.F == 0 ? t.lon : 0.0;
    for (int it = 0; it <= kLatIterations; ++it) {
      std::vector<double> res(N);
      std::vector<std::vector<double>> jac(rows.size(), std::vector<double>(N));
      for (std::size_t i = 0; i < N; ++i) {
        double sum = S[i].lat_fixed;
        for (std::size_t j = 0; j < rows.size(); ++j) sum += rows[j].lat * sines[j][i];
        const double Fp = S[i].a.F + sum / kArcsecPerRad;
        const double beta = astro::lunar_latitude_arcsec(S[i].a, Fp);
        res[i] = S[i].beta_ref - beta;
        // d beta / d F' by a central difference (arcsec per arcsec).
        const double h = 1.0 / kArcsecPerRad;
        const double g = (astro::lunar_latitude_arcsec(S[i].a, Fp + h) -
                          astro::lunar_latitude_arcsec(S[i].a, Fp - h)) /
                         2.0;
        for (std::size_t j = 0; j < rows.size(); ++j) jac[j][i] = g * sines[j][i];
      }
      const Stats ls = stats(res);
      std::printf("latitude iteration %d: rms %.3f\" max %.3f\"\n", it, ls.rms, ls.max);
      if (it == kLatIterations) break;
      const std::vector<double> dc = least_squares(jac, res);
      for (std::size_t j = 0; j < rows.size(); ++j) rows[j].lat += dc[j];
    }
  }

  std::sort(rows.begin(), rows.end(), [](const LunarTerm& a, const LunarTerm& b) {
    return std::fabs(a.lon) > std::fabs(b.lon);
  });
  std::FILE* out = std::fopen(argv[2], "w");
  if (!out) {
    std::perror(argv[2]);
    return 1;
  }
  std::fprintf(out,
               "// Generated by datagen/fit_moon (target regen-lunar-terms); do not edit.\n"
               "// l, l', F, D, longitude\" (sin), latitude argument\" (sin), parallax\" "
               "(cos)\n");
  for (const LunarTerm& t : rows)
    std::fprintf(out, "{%d, %d, %d, %d, %.4f, %.3f, %.5f},\n", t.l, t.lp, t.F, t.D, t.lon, t.lat,
                 t.par);
  std::fclose(out);
  std::printf("wrote %zu rows to %s\n", rows.size(), argv[2]);
  return 0;
}
