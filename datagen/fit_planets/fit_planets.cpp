// Fits the perturbation tables of the Earth, Mercury, Venus and Mars against the reference
// ephemeris and writes astro/planet_terms.inc.
//
// For each body the model is the Keplerian orbit of the mean elements with its fixed
// starting sums and the leading table rows; the remaining rows are chosen by orthogonal
// matching pursuit among terms j*A[idx] + k*M and fitted by weighted least squares to the
// residual in heliocentric longitude (arcseconds) and log10 r (1e-9).
//
// The moments of 1800..2200 carry the fit; a lighter sprinkling over the whole computable
// range -1500..3000 pins down what the core span cannot tell apart. For the planets each
// moment is weighted by a power of r / geocentric distance, since that factor enlarges a
// heliocentric error in the geocentric longitude (most at Mars' perihelic oppositions).
//
// The mean elements drift against the reference over millennia (mostly the equinox of
// date, common to all bodies, growing about as T^3). Within 400 years every very slow
// argument looks alike (a constant plus a slope), so a free fit pairs them with huge
// cancelling amplitudes that run away outside. Hence:
//  - the first rows are a few drift terms (arguments slower than --drift-rate degrees a
//    year, at most --drift-terms of them), fitted to the whole range and held to modest
//    amplitudes by their own ridge penalty (--drift-ridge); no slow argument after them;
//  - a candidate whose column is nearly a combination of the chosen ones (less than
//    --min-fraction of its weighted energy left) is refused;
//  - every other amplitude carries a ridge penalty (--ridge, relative to the total weight);
//  - the wide moments weigh less with their distance from 2000 (--wide-scale), so that the
//    error grows smoothly away from the core span;
//  - a drift of the mean longitude is also one of the mean anomaly, and so modulates the
//    equation of the centre (about 2e times the drift, 0.8" for the Earth): secular terms
//    T cos(k M - phi) for k = 1..--secular-k take that up, where rows of fixed amplitude
//    leave sidebands beside the annual line; the larger rows drift alike, so their low
//    orders (j up to --secular-j) are offered with growing amplitudes too.
//
// The computable range before -1500 is left out: weighting it pulled the secular terms
// off and cost accuracy both in 1800..2200 and in -1000..3000.
//
// usage: fit_planets [--ephe DIR] [--out FILE] [--core N] [--wide N] [--wide-weight W]
//                    [--wide-from Y] [--wide-to Y] [--ridge R] [--min-fraction F]
//                    [--drift-rate D] [--drift-terms N] [--drift-ridge R] [--wide-scale Y]
//                    [--diagnose] [--geometry-power P] [--only Earth|Mercury|Venus|Mars]
//                    [--secular-k K] [--secular-j J] [--spectrum MAX_RATE]

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <numeric>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "astro/angles.h"
#include "astro/elements.h"
#include "astro/planets.h"
#include "datagen/reference/reference.h"
#include "reference.h"

namespace {

using astro::PerturbationTerm;

struct BodySetup {
  const char* name;  // table name in the generated file
  astro::ElementBlock block;
  int ipl;    // reference body
  int total;  // rows of the finished table
  std::vector<PerturbationTerm> given;
  double radius_weight;      // arcseconds of geocentric longitude per 1e-9 of log10 r
  int jmax, kmax;            // all combinations up to these orders
  int jmax_long, kmax_long;  // higher orders only for long periods
  double long_rate;          // degrees per year below which a combination is long-period
  double geometry_power;     // moments weighted by (r / geocentric distance)^power
  // Arguments of the near neighbours, offered up to higher orders at every period: the
  // close approaches of Earth and Mars (and of Earth and Venus) need many harmonics.
  std::vector<int> partners;
  int jmax_partner, kmax_partner;
};

struct Settings {
  std::string ephe = "/usr/share/libswe/ephe";
  std::string out;
  int core = 9000;  // moments in 1800..2200
  int wide = 6000;  // moments in wide_from..wide_to
  double wide_from = -1500, wide_to = 3000;
  double wide_weight = 0.01;   // weight of a wide moment relative to a core one
  double ridge = 1e-3;         // penalty per squared amplitude / total weight
  double min_fraction = 0.05;  // least energy a new column keeps after projection
  double drift_rate = 0.05;    // degrees per year: slower arguments are drift terms
  int drift_terms = 3;         // how many of them at most
  double wide_scale = 2000;    // years: wide weight / (1 + (dy / scale)^2) when > 0
  double drift_ridge = 1e-8;   // their penalty per squared amplitude / total weight
  double geometry_power = -1;  // overrides each body's own power when >= 0
  std::string only;            // fit only this body (trial runs)
  bool diagnose = false;       // print the secular parts of the residuals
  double spectrum = 0;         // print the residual's strongest lines up to this rate
  int secular_k = 3;           // secular terms T cos(k M) offered for k = 1..this
  int secular_j = 2;           // and T cos(j A + k M) for j = 1..this, |k| <= secular_k
};

struct Candidate {
  int idx, j, k;
  bool drift = false;    // argument slower than the drift rate
  bool poisson = false;  // k M with an amplitude growing with T (a secular term)
};

struct Column {
  std::vector<double> u, v;  // weighted cos and sin of the argument, orthogonalised
  double norm_u = 0, norm_v = 0;
  bool alive = true;
};

double dot(const std::vector<double>& a, const std::vector<double>& b) {
  double s = 0;
  for (std::size_t i = 0; i < a.size(); ++i) s += a[i] * b[i];
  return s;
}

void remove_component(std::vector<double>& a, const std::vector<double>& q) {
  const double p = dot(a, q);
  for (std::size_t i = 0; i < a.size(); ++i) a[i] -= p * q[i];
}

// Least squares by Householder QR: X is n x m (column major), solves for every rhs. A
// column c with penalty[c] > 0 gets the extra row sqrt(penalty[c]) * x_c = 0 (ridge).
std::vector<std::vector<double>> least_squares(std::vector<std::vector<double>> X,
                                               std::vector<std::vector<double>> rhs,
                                               const std::vector<double>& penalty) {
  const std::size_t m = X.size();
  for (std::size_t c = 0; c < m; ++c) {
    const std::size_t rows = X[c].size();
    X[c].resize(rows + m, 0.0);
    X[c][rows + c] = std::sqrt(penalty[c]);
  }
  for (auto& r : rhs) r.resize(r.size() + m, 0.0);
  const std::size_t n = X.empty() ? 0 : X[0].size();
  std::vector<double> diag(m);
  for (std::size_t c = 0; c < m; ++c) {
    double norm = 0;
    for (std::size_t i = c; i < n; ++i) norm += X[c][i] * X[c][i];
    norm = std::sqrt(norm);
    const double alpha = X[c][c] > 0 ? -norm : norm;
    std::vector<double> v(X[c].begin() + static_cast<long>(c), X[c].end());
    v[0] -= alpha;
    const double vv = std::inner_product(v.begin(), v.end(), v.begin(), 0.0);
    auto apply = [&](std::vector<double>& col) {
      if (vv == 0) return;
      double s = 0;
      for (std::size_t i = c; i < n; ++i) s += v[i - c] * col[i];
      s = 2 * s / vv;
      for (std::size_t i = c; i < n; ++i) col[i] -= s * v[i - c];
    };
    for (std::size_t c2 = c; c2 < m; ++c2) apply(X[c2]);
    for (auto& r : rhs) apply(r);
    diag[c] = X[c][c];
  }
  std::vector<std::vector<double>> sol;
  for (auto& r : rhs) {
    std::vector<double> x(m);
    for (std::size_t c = m; c-- > 0;) {
      double s = r[c];
      for (std::size_t c2 = c + 1; c2 < m; ++c2) s -= X[c2][c] * x[c2];
      x[c] = diag[c] != 0 ? s / diag[c] : 0.0;
    }
    sol.push_back(x);
  }
  return sol;
}

struct Samples {
  std::vector<double> t, sw;                 // moment and square root of its weight
  std::vector<double> res_lon, res_r;        // reference minus base model
  std::vector<double> M;                     // corrected mean anomaly, degrees
  std::vector<double> T;                     // century count of the block
  std::vector<std::array<double, 20>> args;  // perturbation arguments
  std::vector<bool> core;
};

Samples make_samples(const BodySetup& body, const Settings& s) {
  Samples out;
  const int n = s.core + s.wide;
  for (int i = 0; i < n; ++i) {
    const bool core = i < s.core;
    const double t = core ? fit::jittered_t(i, s.core, 1800.0, 2200.0, 11)
                          : fit::jittered_t(i - s.core, s.wide, s.wide_from, s.wide_to, 23);
    const astro::ElementSet el = astro::evaluate_elements(t);
    const astro::HelioPlace base = astro::heliocentric_orbit(el, body.block, body.given);
    double xx[6];
    fit::reference_calc(t, body.ipl, fit::kHelioFlags, xx);
    // An error of the heliocentric place shows in the geocentric longitude enlarged by
    // r / distance: weight the moments by that geometry (the Earth is seen from everywhere).
    double w = core ? 1.0 : s.wide_weight;
    if (!core && s.wide_scale > 0) {
      const double year = 2000.0 + (t + astro::kJdDayCountOrigin - fit::kJ2000) / 365.25;
      const double x = (year - 2000.0) / s.wide_scale;
      w /= 1.0 + x * x;
    }
    if (body.block != astro::kEarth) {
      double geo[6];
      fit::reference_calc(t, body.ipl, SEFLG_TRUEPOS | SEFLG_NOABERR | SEFLG_NOGDEFL, geo);
      w *= std::pow(xx[2] / geo[2], s.geometry_power >= 0 ? s.geometry_power : body.geometry_power);
    }
    out.t.push_back(t);
    out.sw.push_back(std::sqrt(w));
    out.res_lon.push_back(astro::diff_180(xx[0], base.lon) * 3600.0);
    out.res_r.push_back((std::log10(xx[2]) - std::log10(base.r)) * 1e9);
    out.M.push_back(astro::corrected_mean_anomaly(el, body.block));
    out.T.push_back(el.body[body.block].T);
    out.args.push_back(el.arg);
    out.core.push_back(core);
  }
  return out;
}

double argument(const Samples& sm, std::size_t i, const Candidate& c) {
  return c.j * sm.args[i][static_cast<std::size_t>(c.idx)] + c.k * sm.M[i];
}

// Column factor of sample i: T for a secular term, else 1.
double factor(const Samples& sm, std::size_t i, const Candidate& c) {
  return c.poisson ? sm.T[i] : 1.0;
}

void report(const char* what, const Samples& sm, std::span<const double> lon,
            std::span<const double> r) {
  double max_c = 0, ss_c = 0, max_w = 0, ss_w = 0, rmax_c = 0, rss_c = 0;
  int nc = 0, nw = 0;
  constexpr int kBins = 8;  // thousand years each from -5000
  double bin_max[kBins] = {};
  for (std::size_t i = 0; i < sm.t.size(); ++i) {
    if (sm.core[i]) {
      max_c = std::max(max_c, std::fabs(lon[i]));
      ss_c += lon[i] * lon[i];
      rmax_c = std::max(rmax_c, std::fabs(r[i]));
      rss_c += r[i] * r[i];
      ++nc;
    } else {
      max_w = std::max(max_w, std::fabs(lon[i]));
      ss_w += lon[i] * lon[i];
      ++nw;
      const double year = 2000.0 + (sm.t[i] + astro::kJdDayCountOrigin - fit::kJ2000) / 365.25;
      const int b =
          std::clamp(static_cast<int>(std::floor((year + 5000.0) / 1000.0)), 0, kBins - 1);
      bin_max[b] = std::max(bin_max[b], std::fabs(lon[i]));
    }
  }
  std::fprintf(stderr,
               "  %-10s lon 1800-2200 max %8.3f\" rms %7.3f\" | log r max %9.1f rms %8.1f | "
               "lon wide max %9.3f\" rms %8.3f\"\n    per millennium from -5000:",
               what, max_c, std::sqrt(ss_c / std::max(nc, 1)), rmax_c,
               std::sqrt(rss_c / std::max(nc, 1)), max_w, std::sqrt(ss_w / std::max(nw, 1)));
  for (double b : bin_max) std::fprintf(stderr, " %.1f", b);
  std::fprintf(stderr, "\n");
}

// Secular part of a residual: per 500 years the mean and the parts along cos M and sin M
// (twice the mean of residual * cos M, * sin M), which show drifts of L, e and the perihelion.
void diagnose(const Samples& sm, std::span<const double> lon) {
  constexpr int kBins = 16;
  double n[kBins] = {}, mean[kBins] = {}, cm[kBins] = {}, smm[kBins] = {};
  for (std::size_t i = 0; i < sm.t.size(); ++i) {
    if (sm.core[i]) continue;
    const double year = 2000.0 + (sm.t[i] + astro::kJdDayCountOrigin - fit::kJ2000) / 365.25;
    const int b = std::clamp(static_cast<int>(std::floor((year + 5000.0) / 500.0)), 0, kBins - 1);
    n[b] += 1;
    mean[b] += lon[i];
    cm[b] += 2 * lon[i] * astro::cosd(sm.M[i]);
    smm[b] += 2 * lon[i] * astro::sind(sm.M[i]);
  }
  for (int b = 0; b < kBins; ++b)
    if (n[b] > 0)
      std::fprintf(stderr, "    %6d: mean %9.2f  cos M %9.2f  sin M %9.2f\n", -5000 + 500 * b,
                   mean[b] / n[b], cm[b] / n[b], smm[b] / n[b]);
}

// Strongest lines left in the core residual: amplitude on a grid of frequencies (degrees
// a year) up to max_rate, local maxima only.
void spectrum(const Samples& sm, std::span<const double> lon, double max_rate) {
  std::vector<double> yr;
  std::vector<double> res;
  for (std::size_t i = 0; i < sm.t.size(); ++i)
    if (sm.core[i]) {
      yr.push_back((sm.t[i] + astro::kJdDayCountOrigin - fit::kJ2000) / 365.25);
      res.push_back(lon[i]);
    }
  const double step = 0.25;
  std::vector<std::pair<double, double>> amp;
  for (double f = 0; f <= max_rate; f += step) {
    double c = 0, s2 = 0;
    for (std::size_t i = 0; i < yr.size(); ++i) {
      const double th = f * yr[i] * astro::kDegToRad;
      c += res[i] * std::cos(th);
      s2 += res[i] * std::sin(th);
    }
    amp.emplace_back(f, 2 * std::hypot(c, s2) / static_cast<double>(yr.size()));
  }
  std::vector<std::pair<double, double>> peaks;
  for (std::size_t i = 1; i + 1 < amp.size(); ++i)
    if (amp[i].second > amp[i - 1].second && amp[i].second >= amp[i + 1].second)
      peaks.push_back(amp[i]);
  std::sort(peaks.begin(), peaks.end(), [](auto& a, auto& b) { return a.second > b.second; });
  std::fprintf(stderr, "  spectrum:");
  for (std::size_t i = 0; i < std::min<std::size_t>(25, peaks.size()); ++i)
    std::fprintf(stderr, " %.2f/%.3f\"", peaks[i].first, peaks[i].second);
  std::fprintf(stderr, "\n");
}

struct FittedTables {
  std::vector<PerturbationTerm> terms;
  std::vector<astro::SecularTerm> secular;
};

FittedTables fit_body(const BodySetup& body, const Settings& s) {
  std::fprintf(stderr, "%s: sampling %d + %d moments\n", body.name, s.core, s.wide);
  Samples sm = make_samples(body, s);
  const std::size_t n = sm.t.size();
  report("given rows", sm, sm.res_lon, sm.res_r);
  if (s.diagnose) diagnose(sm, sm.res_lon);

  // Rates (degrees per year) of the arguments and of the body's mean anomaly, so that
  // long-period combinations of higher order can join the candidates; none moves 180
  // degrees in ten days.
  const astro::ElementSet e0 = astro::evaluate_elements(0.0);
  const astro::ElementSet e1 = astro::evaluate_elements(10.0);
  std::array<double, 20> arg_rate{};
  for (std::size_t i = 0; i < 20; ++i) arg_rate[i] = astro::diff_180(e1.arg[i], e0.arg[i]) * 36.525;
  const double m_rate = astro::diff_180(astro::corrected_mean_anomaly(e1, body.block),
                                        astro::corrected_mean_anomaly(e0, body.block)) *
                        36.525;

  std::vector<Candidate> cands;
  for (int k = 0; k <= body.kmax; ++k) cands.push_back({0, 0, k});
  for (int k = 1; k <= s.secular_k; ++k) cands.push_back({0, 0, k, false, true});
  // The larger rows drift too: their low orders with growing amplitudes.
  for (int idx = 0; idx < 20; ++idx)
    for (int j = 1; j <= s.secular_j; ++j)
      for (int k = -s.secular_k; k <= s.secular_k; ++k) {
        const double f = j * arg_rate[static_cast<std::size_t>(idx)] + k * m_rate;
        if (std::fabs(f) > s.drift_rate) cands.push_back({idx, j, k, false, true});
      }
  const int jtop = std::max(body.jmax_long, body.jmax_partner);
  const int ktop = std::max(body.kmax_long, body.kmax_partner);
  for (int idx = 0; idx < 20; ++idx)
    for (int j = 1; j <= jtop; ++j)
      for (int k = -ktop; k <= ktop; ++k) {
        const bool low = j <= body.jmax && std::abs(k) <= body.kmax;
        const bool partner =
            std::find(body.partners.begin(), body.partners.end(), idx) != body.partners.end() &&
            j <= body.jmax_partner && std::abs(k) <= body.kmax_partner;
        const bool within_long = j <= body.jmax_long && std::abs(k) <= body.kmax_long;
        const double f = j * arg_rate[static_cast<std::size_t>(idx)] + k * m_rate;
        if (!low && !partner && (!within_long || std::fabs(f) > body.long_rate)) continue;
        bool given = false;
        for (const auto& g : body.given)
          if (g.idx == idx && std::abs(g.j) == j && (g.j > 0 ? g.k : -g.k) == k) given = true;
        if (!given) cands.push_back({idx, j, k, std::fabs(f) < s.drift_rate});
      }
  std::fprintf(stderr, "  %zu candidates\n", cands.size());

  std::vector<Column> cols(cands.size());
  for (std::size_t c = 0; c < cands.size(); ++c) {
    Column& col = cols[c];
    col.u.resize(n);
    col.v.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
      const double th = argument(sm, i, cands[c]) * astro::kDegToRad;
      const double w = sm.sw[i] * factor(sm, i, cands[c]);
      col.u[i] = w * std::cos(th);
      col.v[i] = w * std::sin(th);
    }
    col.norm_u = dot(col.u, col.u);
    col.norm_v = dot(col.v, col.v);
  }

  std::vector<double> yl(n), yr(n);
  for (std::size_t i = 0; i < n; ++i) {
    yl[i] = sm.sw[i] * sm.res_lon[i];
    yr[i] = sm.sw[i] * sm.res_r[i];
  }
  const double wr2 = body.radius_weight * body.radius_weight;
  const int wanted = body.total - static_cast<int>(body.given.size());
  std::vector<Candidate> chosen;
  int secular_steps = 1 + s.drift_terms;

  for (int step = 0; step < wanted; ++step) {
    double best = -1;
    std::size_t best_c = 0;
    for (std::size_t c = 0; c < cands.size(); ++c) {
      Column& col = cols[c];
      if (!col.alive) continue;
      // The first rows are the secular correction: the constant and the drift terms;
      // after them no slow argument may enter.
      const bool constant = cands[c].j == 0 && cands[c].k == 0 && !cands[c].poisson;
      const bool secular = step < secular_steps;
      if (secular != (constant || cands[c].drift)) continue;
      if (!secular && cands[c].drift) {
        col.alive = false;
        continue;
      }
      // A column that the chosen ones nearly explain would only enter with a large
      // amplitude cancelled by theirs: refuse it (cosine and sine parts alike).
      const double uu = dot(col.u, col.u), vv = dot(col.v, col.v), uv = dot(col.u, col.v);
      const bool two = !constant;
      const double fraction = secular ? 1e-10 : s.min_fraction;
      const bool use_u = uu > fraction * col.norm_u;
      const bool use_v = two && vv > fraction * col.norm_v;
      if (!use_u || (two && !use_v)) {
        if (!secular) col.alive = false;
        continue;
      }
      const double bl_u = dot(col.u, yl), bl_v = dot(col.v, yl);
      const double br_u = dot(col.u, yr), br_v = dot(col.v, yr);
      double gain;
      const double det = uu * vv - uv * uv;
      if (use_u && use_v && det > 1e-8 * uu * vv) {
        auto quad = [&](double bu, double bv) {
          return (vv * bu * bu - 2 * uv * bu * bv + uu * bv * bv) / det;
        };
        gain = quad(bl_u, bl_v) + wr2 * quad(br_u, br_v);
      } else if (use_u && (!use_v || uu >= vv)) {
        gain = (bl_u * bl_u + wr2 * br_u * br_u) / uu;
      } else {
        gain = (bl_v * bl_v + wr2 * br_v * br_v) / vv;
      }
      if (gain > best) {
        best = gain;
        best_c = c;
      }
    }
    if (best < 0) {
      if (step < secular_steps) {  // no drift term fits: go on with the periodic ones
        secular_steps = step;
        --step;
        continue;
      }
      break;  // nothing left that is independent enough
    }
    chosen.push_back(cands[best_c]);
    // New orthonormal directions from the chosen columns.
    Column& ch = cols[best_c];
    std::vector<std::vector<double>> basis;
    for (std::vector<double>* vec : {&ch.u, &ch.v}) {
      std::vector<double> q = *vec;
      for (const auto& b : basis) remove_component(q, b);
      const double nq = std::sqrt(dot(q, q));
      const double orig = vec == &ch.u ? ch.norm_u : ch.norm_v;
      if (nq * nq > 1e-8 * orig && nq > 0) {
        for (double& x : q) x /= nq;
        basis.push_back(std::move(q));
      }
    }
    ch.alive = false;
    for (const auto& q : basis) {
      remove_component(yl, q);
      remove_component(yr, q);
      for (auto& col : cols)
        if (col.alive) {
          remove_component(col.u, q);
          remove_component(col.v, q);
        }
    }
    const Candidate& cc = chosen.back();
    const double rate = cc.j * arg_rate[static_cast<std::size_t>(cc.idx)] + cc.k * m_rate;
    std::fprintf(stderr, "  + idx %2d j %2d k %3d  period %9.1f y  gain %.4g%s\n", cc.idx, cc.j,
                 cc.k, rate != 0 ? 360.0 / std::fabs(rate) : 0.0, best,
                 cc.drift     ? "  (drift)"
                 : cc.poisson ? "  (secular)"
                              : "");
  }
  cols.clear();

  // Final weighted least squares on the chosen terms: the constant free, the drift terms and
  // the others each with their ridge penalty.
  double total_weight = 0;
  for (double w : sm.sw) total_weight += w * w;
  std::vector<std::vector<double>> X;
  std::vector<double> penalty;
  for (const Candidate& c : chosen) {
    const double pen = c.j == 0 && c.k == 0 && !c.poisson ? 0.0
                       : c.drift                          ? s.drift_ridge * total_weight
                                                          : s.ridge * total_weight;
    penalty.push_back(pen);
    if (c.j != 0 || c.k != 0) penalty.push_back(pen);
    std::vector<double> cu(n), cv(n);
    for (std::size_t i = 0; i < n; ++i) {
      const double th = argument(sm, i, c) * astro::kDegToRad;
      const double w = sm.sw[i] * factor(sm, i, c);
      cu[i] = w * std::cos(th);
      cv[i] = w * std::sin(th);
    }
    X.push_back(std::move(cu));
    if (c.j != 0 || c.k != 0) X.push_back(std::move(cv));
  }
  std::vector<double> l(n), r(n);
  for (std::size_t i = 0; i < n; ++i) {
    l[i] = sm.sw[i] * sm.res_lon[i];
    r[i] = sm.sw[i] * sm.res_r[i];
  }
  const auto sol = least_squares(std::move(X), {l, r}, penalty);

  std::vector<PerturbationTerm> table = body.given;
  std::vector<astro::SecularTerm> secular;
  std::size_t p = 0;
  for (const Candidate& c : chosen) {
    const double al = sol[0][p], ar = sol[1][p];
    const bool two = c.j != 0 || c.k != 0;
    const double bl = two ? sol[0][p + 1] : 0.0, br = two ? sol[1][p + 1] : 0.0;
    p += two ? 2 : 1;
    // a cos(phi - theta) = a cos(phi) cos(theta) + a sin(phi) sin(theta)
    auto rnd = [](double x, double unit) { return std::round(x / unit) * unit; };
    PerturbationTerm term{c.j,
                          c.k,
                          rnd(std::hypot(al, bl), 1e-6),
                          rnd(astro::norm360(std::atan2(bl, al) * astro::kRadToDeg), 1e-6),
                          rnd(std::hypot(ar, br), 1e-4),
                          rnd(astro::norm360(std::atan2(br, ar) * astro::kRadToDeg), 1e-6),
                          c.j == 0 ? 0 : c.idx};
    if (term.phi_a >= 360.0) term.phi_a = 0.0;
    if (term.phi_c >= 360.0) term.phi_c = 0.0;
    if (c.poisson)
      secular.push_back({term.j, term.k, term.a, term.phi_a, term.c, term.phi_c, term.idx});
    else
      table.push_back(term);
  }

  // Residual of the finished (rounded) table.
  std::vector<double> el(n), er(n);
  for (std::size_t i = 0; i < n; ++i) {
    const astro::ElementSet set = astro::evaluate_elements(sm.t[i]);
    const astro::HelioPlace h = astro::heliocentric_orbit(set, body.block, table, secular);
    double xx[6];
    fit::reference_calc(sm.t[i], body.ipl, fit::kHelioFlags, xx);
    el[i] = astro::diff_180(xx[0], h.lon) * 3600.0;
    er[i] = (std::log10(xx[2]) - std::log10(h.r)) * 1e9;
  }
  report("fitted", sm, el, er);
  if (s.diagnose) diagnose(sm, el);
  if (s.spectrum > 0) spectrum(sm, el, s.spectrum);
  std::vector<PerturbationTerm> by_size(table.begin() + static_cast<long>(body.given.size()),
                                        table.end());
  std::sort(by_size.begin(), by_size.end(),
            [](const PerturbationTerm& a, const PerturbationTerm& b) { return a.a > b.a; });
  std::fprintf(stderr, "  largest:");
  for (std::size_t i = 0; i < std::min<std::size_t>(5, by_size.size()); ++i)
    std::fprintf(stderr, " (%d,%d,A%d) %.3f\"/%.0f", by_size[i].j, by_size[i].k, by_size[i].idx,
                 by_size[i].a, by_size[i].c);
  std::fprintf(stderr, "\n");
  for (const astro::SecularTerm& t : secular)
    std::fprintf(stderr, "  secular j %d k %d A%d: %.3f\"/century, %.0f\n", t.j, t.k, t.idx, t.a,
                 t.c);
  return {table, secular};
}

std::string format_table(const BodySetup& body, const std::vector<PerturbationTerm>& table) {
  std::string s = "constexpr PerturbationTerm k" + std::string(body.name) + "Terms[] = {\n";
  char line[200];
  for (std::size_t i = 0; i < table.size(); ++i) {
    const PerturbationTerm& t = table[i];
    if (i == 0) s += "    // leading rows, fixed\n";
    if (i == body.given.size()) s += "    // fitted rows\n";
    const bool given = i < body.given.size();
    std::snprintf(line, sizeof line,
                  given ? "    {%d, %d, %.3f, %.2f, %.0f, %.2f, %d},\n"
                        : "    {%d, %d, %.6f, %.6f, %.4f, %.6f, %d},\n",
                  t.j, t.k, t.a, t.phi_a, t.c, t.phi_c, t.idx);
    s += line;
  }
  s += "};\n";
  return s;
}

std::string format_secular(const BodySetup& body, std::vector<astro::SecularTerm> secular) {
  // An array may not be empty: a zero row stands for none.
  if (secular.empty()) secular.push_back({0, 1, 0.0, 0.0, 0.0, 0.0, 0});
  std::string s = "constexpr SecularTerm k" + std::string(body.name) + "Secular[] = {\n";
  char line[200];
  for (const astro::SecularTerm& t : secular) {
    std::snprintf(line, sizeof line, "    {%d, %d, %.6f, %.6f, %.4f, %.6f, %d},\n", t.j, t.k, t.a,
                  t.phi_a, t.c, t.phi_c, t.idx);
    s += line;
  }
  s += "};\n";
  return s;
}

}  // namespace

int main(int argc, char** argv) {
  Settings s;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto next = [&]() -> std::string {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "missing value after %s\n", a.c_str());
        std::exit(1);
      }
      return argv[++i];
    };
    if (a == "--ephe")
      s.ephe = next();
    else if (a == "--out")
      s.out = next();
    else if (a == "--core")
      s.core = std::stoi(next());
    else if (a == "--wide")
      s.wide = std::stoi(next());
    else if (a == "--wide-weight")
      s.wide_weight = std::stod(next());
    else if (a == "--wide-from")
      s.wide_from = std::stod(next());
    else if (a == "--wide-to")
      s.wide_to = std::stod(next());
    else if (a == "--ridge")
      s.ridge = std::stod(next());
    else if (a == "--min-fraction")
      s.min_fraction = std::stod(next());
    else if (a == "--drift-rate")
      s.drift_rate = std::stod(next());
    else if (a == "--wide-scale")
      s.wide_scale = std::stod(next());
    else if (a == "--drift-terms")
      s.drift_terms = std::stoi(next());
    else if (a == "--drift-ridge")
      s.drift_ridge = std::stod(next());
    else if (a == "--geometry-power")
      s.geometry_power = std::stod(next());
    else if (a == "--secular-j")
      s.secular_j = std::stoi(next());
    else if (a == "--secular-k")
      s.secular_k = std::stoi(next());
    else if (a == "--spectrum")
      s.spectrum = std::stod(next());
    else if (a == "--diagnose")
      s.diagnose = true;
    else if (a == "--only")
      s.only = next();
    else {
      std::fprintf(stderr, "unknown argument %s\n", a.c_str());
      return 1;
    }
  }
  const refeph::Session session(s.ephe.c_str());

  // Weights of the radius: 1e-9 of log10 r moves a geocentric longitude by about
  // ln(10) * 1e-9 * r / distance radians; taken at a typical close approach.
  // clang-format off
  // name, block, reference body, rows, leading rows, radius weight, orders j and k of all
  // candidates, orders of the long-period ones and their rate limit, geometry power.
  // The rate limit (degrees a year) takes in the near-commensurabilities of a few decades,
  // such as 8 Earth against 15 Mars revolutions (period 40 years, several arc seconds).
  const std::vector<BodySetup> bodies = {
      {"Earth", astro::kEarth, SE_EARTH, 100,
       {{-1, 1, 0.013, 243.0, 28, 335.0, 8},
        {-1, 3, 0.015, 357.0, 18, 267.0, 8},
        {-1, 4, 0.023, 326.0, 5, 239.0, 8}},
       1.0e-3, 6, 8, 16, 16, 12, 0, {1, 0}, 16, 10},
      {"Mercury", astro::kMercury, SE_MERCURY, 32,
       {{1, -1, 0.711, 35.47, 491, 305.28, 4},
        {2, -3, 0.552, 161.15, 712, 71.12, 4}},
       4.0e-4, 6, 8, 16, 16, 12, 2, {}, 0, 0},
      {"Venus", astro::kVenus, SE_VENUS, 40,
       {{-1, 2, 0.264, -19.2, 175, 251.1, 8},
        {1, -1, 4.889, 119.11, 2246, 29.11, 9}},
       1.2e-3, 6, 8, 16, 16, 12, 2, {5}, 12, 12},
      {"Mars", astro::kMars, SE_MARS, 104,
       {{-1, 1, 0.115, 65.84, 684, 156.14, 12},
        {-1, 3, 6.368, 57.6, 556, -32.06, 12}},
       1.5e-3, 6, 8, 16, 16, 12, 3, {5}, 9, 16},
  };
  // clang-format on

  std::string text =
      "// Perturbation tables of the heliocentric orbits: {j, k, a, phi_a, c, phi_c, idx}.\n"
      "// Generated by datagen/fit_planets (target regen-planet-terms); do not edit by hand.\n";
  char head[400];
  std::snprintf(head, sizeof head,
                "// Fit: %d moments 1800..2200, %d moments %g..%g at weight %g; ridge %g, "
                "least column fraction %g,\n// wide weight scale %g years; up to %d drift terms "
                "slower than %g degrees a year, ridge %g.\n",
                s.core, s.wide, s.wide_from, s.wide_to, s.wide_weight, s.ridge, s.min_fraction,
                s.wide_scale, s.drift_terms, s.drift_rate, s.drift_ridge);
  text += head;
  for (const BodySetup& b : bodies)
    if (s.only.empty() || s.only == b.name) {
      const FittedTables fitted = fit_body(b, s);
      text += "\n" + format_table(b, fitted.terms) + "\n" + format_secular(b, fitted.secular);
    }

  if (s.out.empty()) {
    std::fputs(text.c_str(), stdout);
  } else {
    std::FILE* f = std::fopen(s.out.c_str(), "w");
    if (!f || std::fputs(text.c_str(), f) < 0 || std::fclose(f) != 0) {
      std::fprintf(stderr, "cannot write %s\n", s.out.c_str());
      return 1;
    }
  }
  return 0;
}
