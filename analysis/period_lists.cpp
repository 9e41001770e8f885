/*
 * Builds the period lists of a birth chart. Transit hits come from scanning a DailySeries of daily
 * longitudes, for each moving body, against radix bodies, Asc, MC and house cusps for each enabled
 * aspect; when TransitPositions are given, each hit is refined to its exact moment by secant
 * steps, bracketing or golden section. Solar-arc and secondary hits are found year by year by
 * interpolating inside each year's motion, and age-point hits come from inverse_age_point. Targets
 * share one int: body indices, then house cusps from kHouseTarget, then signs from kSignTarget.
 * Hits are sorted by display mode, cut into named groups of adjacent hits and formatted as
 * headings, list text and export text.
 */
#include "analysis/period_lists.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

#include "analysis/orbs.h"
#include "astro/angles.h"
#include "astro/bodies.h"
#include "astro/calendar.h"
#include "astro/houses.h"
#include "chart/progress.h"

namespace analysis {
namespace {

using chart::horoskop;

std::size_t idx(int v) {
  return static_cast<std::size_t>(v);
}

// One fixed orb for every transit scan, independent of the orb tables; entry, exit and exact day
// are judged against it.
constexpr double kOrb = 1.0;
constexpr double kNear = 1.5;  // below this distance the scan walks day by day
constexpr int kAsc = astro::body::Asc;
constexpr int kMc = astro::body::MC;

bool gregorian(const horoskop& h) {
  return h.daten.Gregorianisch != 0;
}

bool equal_houses(const horoskop& h) {
  return h.hausflg == astro::kEqual;
}

// The first n characters (code points) of a UTF-8 text, padded on the left to n as "%n.ns".
std::string first_chars(std::string_view s, std::size_t n, bool pad_left = true) {
  std::size_t chars = 0, end = 0;
  while (end < s.size() && chars < n) {
    ++end;
    while (end < s.size() && (static_cast<unsigned char>(s[end]) & 0xC0) == 0x80) ++end;
    ++chars;
  }
  std::string out(s.substr(0, end));
  if (chars < n) {
    // Padding counts code points, so the result is n characters wide.
    const std::string blanks(n - chars, ' ');
    out = pad_left ? blanks + out : out + blanks;
  }
  return out;
}

// Longitude difference a - b in (-180, 180].
double signed_diff(double a, double b) {
  return astro::diff_180(a, b);
}

// Motion class from the longitudes at orb entry, at the exact day and at the exit; compared
// as arcs so that a pass over 0° Widder is judged like any other.
int motion_class(double e, double m, double q) {
  const double me = signed_diff(m, e);
  const double qm = signed_diff(q, m);
  // 0 forward through the pass, 1 backward; 2 forward to the exact day then back or standing, 3
  // backward then forward or standing; no motion at all counts as 0.
  if (me > 0 && qm > 0) return 0;
  if (me < 0 && qm < 0) return 1;
  if (me > 0) return 2;
  if (me < 0) return 3;
  return 0;
}

void set_day(TransitHit& h, double jd, bool greg) {
  const astro::CalendarDate d = astro::calendar_from_jd(jd, greg);
  h.day = d.day;
  h.month = d.month;
  h.year = d.year;
}

// Longitude of a target of the birth chart.
double target_longitude(const horoskop& radix, int target) {
  // Signs are tested first because their range lies above the house range; a sign target stands
  // for its 0° point and a house target for its cusp.
  if (target >= kSignTarget) return 30.0 * (target - kSignTarget);
  if (target >= kHouseTarget) return radix.haus[idx(target - kHouseTarget)];
  return radix.lon[idx(target)];
}

struct Scanner {
  const DailySeries& s;
  bool greg;
  std::vector<TransitHit>& out;

  double day_jd(int i) const { return s.start_jd + i; }

  void close(TransitHit& h, int exact_i, int exit_i, double e, double m, double q) {
    // Day 0 belongs to the month before: a pass already past its exact on day 0 was exact
    // before the span and is not listed.
    if (exact_i <= 0) return;
    h.exact_day_jd = day_jd(exact_i);
    // exact_jd starts at the exact day and changes only if find_exact_moment runs later.
    h.exact_jd = h.exact_day_jd;
    h.exit_jd = day_jd(exit_i);
    h.motion = motion_class(e, m, q);
    set_day(h, h.exact_day_jd, greg);
    out.push_back(h);
  }

  void scan(int t, int target, double x, int k) {
    const std::vector<float>& p = s.lon[idx(t)];
    const int last = s.last_index();
    const double a = aspects[idx(k)].angle;
    // Per-body factor turning the remaining distance into days to skip.
    const double step = kTransitStepFactor[idx(t)];
    // The aspect points x + a and x - a (one point for 0° and 180°).
    const double c1 = astro::norm360(x + a);
    const double c2 = astro::norm360(x - a);
    // For 0° and 180° both points coincide, so the crossing test checks one.
    const bool two_points = a != 0.0 && a != 180.0;

    bool in_orb = false, exact = false;
    double prev = 2.0;
    // -2 means no previous day, so the crossing test cannot fire on the first day or right after a
    // skip.
    int prev_i = -2;
    int min_i = 0, exact_i = 0;
    double min_dist = 0.0;
    double e = 0.0, m = 0.0;
    TransitHit h;
    h.moving = t;
    h.target = target;
    h.aspect = k;
    for (int i = 0; i <= last; ++i) {
      const double pi = p[idx(i)];
      // sep is the separation 0..180 and dist its distance from the aspect angle, on either side
      // of the target.
      double sep = std::fabs(x - pi);
      if (sep > 180.0) sep = 360.0 - sep;
      const double dist = std::fabs(sep - a);
      if (dist > kNear && !in_orb) {
        // Far out of orb, jumps (dist - 1) * step days plus the loop's own day: dist 10 with step
        // 0.5 moves 4 + 1 days. The jump breaks the day chain, hence the reset of prev_i.
        i += static_cast<int>((dist - kOrb) * step);
        prev = dist;
        prev_i = -2;
        continue;
      }
      if (dist >= kOrb && in_orb) {
        // A fast body may leave from below 1° straight to 1° or more before its distance
        // grew inside the orb: its exact day is the day of the smallest distance.
        if (!exact) m = p[idx(min_i)];
        // The last day inside is the exit; today's longitude serves as the exit value for the
        // motion class.
        close(h, exact ? exact_i : min_i, i - 1, e, m, pi);
        in_orb = exact = false;
      } else if (dist < kOrb) {
        if (!in_orb) {
          // The entry is dated the day before the first day inside the orb.
          h.entry_jd = day_jd(i - 1);
          e = pi;
          in_orb = true;
          min_i = i;
          min_dist = dist;
        } else {
          if (dist < min_dist) {
            min_dist = dist;
            min_i = i;
          }
          // The first rise in distance makes the previous day the exact day; a later dip in the
          // same pass does not move it.
          if (dist > prev && !exact) {
            exact_i = i - 1;
            m = p[idx(i - 1)];
            exact = true;
          }
        }
      } else if (prev_i == i - 1 && prev >= kOrb) {
        // Outside the orb on two days running: a body faster than 2° a day may have crossed
        // the point in between without a noon inside the orb.
        const double q0 = p[idx(i - 1)];
        // A crossing needs both days within 1.5° of the point and on opposite sides; the limit
        // keeps the jump of signed_diff at ±180° from counting.
        auto crossed = [&](double c) {
          const double g0 = signed_diff(q0, c), g1 = signed_diff(pi, c);
          return std::fabs(g0) < kNear && std::fabs(g1) < kNear && (g0 < 0) != (g1 < 0);
        };
        if (crossed(c1) || (two_points && crossed(c2))) {
          // The nearer of the two days becomes the exact day, and the pass is closed at once with
          // today as exit.
          const int at = prev <= dist ? i - 1 : i;
          h.entry_jd = day_jd(i - 1);
          close(h, at, i, q0, p[idx(at)], pi);
        }
      }
      prev = dist;
      prev_i = i;
    }
  }
};

// The point the hit is exact to: x + a or x - a, whichever lies nearer the body on its day.
double hit_point(const TransitHit& h, const horoskop& radix, double p) {
  const double x = target_longitude(radix, h.target);
  const double a = aspects[idx(h.aspect)].angle;
  const double c1 = astro::norm360(x + a), c2 = astro::norm360(x - a);
  return std::fabs(signed_diff(p, c1)) <= std::fabs(signed_diff(p, c2)) ? c1 : c2;
}

// The crossing started from the daily values: the straight line through the two noons around
// it, then secant steps on the ephemeris (three or four positions for most hits). Nothing when
// the steps leave the two days, so that the bracketing search takes over.
std::optional<double> secant_moment(const DailySeries& s, const TransitHit& h, double c,
                                    TransitPositions& pos) {
  // j is the series index of the exact day; a day on each side of it is needed.
  const int j = static_cast<int>(std::lround(h.exact_day_jd - s.start_jd));
  const std::vector<float>& p = s.lon[idx(h.moving)];
  if (j < 1 || j + 1 > s.last_index()) return std::nullopt;
  auto daily = [&](int i) { return signed_diff(p[idx(i)], c); };
  int a = -1;
  // Seeks a sign change of the daily distance between j-1 and j or between j and j+1; when both
  // change the later pair wins. Values of 90° or more are left out because signed_diff jumps at
  // ±180.
  for (int i : {j - 1, j}) {
    const double g0 = daily(i), g1 = daily(i + 1);
    if (std::fabs(g0) < 90 && std::fabs(g1) < 90 && (g0 < 0) != (g1 < 0)) a = i;
  }
  if (a < 0) return std::nullopt;
  const double ga = daily(a), gb = daily(a + 1);
  // Linear start: ga = -0.4, gb = 0.6 put t0 0.4 day after day a; t1 is a second start point 0.001
  // day later.
  double t0 = s.start_jd + a + ga / (ga - gb), t1 = t0 + 0.001;
  auto g = [&](double t, double& v) {
    double lon = 0;
    if (!pos.longitude(h.moving, t, lon)) return false;
    v = signed_diff(lon, c);
    return true;
  };
  double g0 = 0, g1 = 0;
  if (!g(t0, g0) || !g(t1, g1)) return std::nullopt;
  // At most eight secant steps; a flat step, a step more than a day from the exact day or a failed
  // ephemeris call gives up.
  for (int n = 0; n < 8; ++n) {
    if (g1 == g0) return std::nullopt;
    const double t2 = t1 - g1 * (t1 - t0) / (g1 - g0);
    if (std::fabs(t2 - h.exact_day_jd) > 1.0) return std::nullopt;
    // 1e-5 day is 0.864 s.
    if (std::fabs(t2 - t1) < 1e-5) return t2;  // under a second
    t0 = t1;
    g0 = g1;
    t1 = t2;
    if (!g(t1, g1)) return std::nullopt;
  }
  return std::nullopt;
}

// The moment of the exact aspect between the day before and the day after the exact day: the
// crossing of the point where there is one, else the smallest distance (a station touching it).
void find_exact_moment(TransitHit& h, const DailySeries& s, const horoskop& radix,
                       TransitPositions& pos) {
  const double t1 = h.exact_day_jd;
  const int j = static_cast<int>(std::lround(t1 - s.start_jd));
  // An exact day outside the series skips the secant start and goes straight to the bracketing
  // search.
  if (j >= 0 && j <= s.last_index()) {
    if (const auto t =
            secant_moment(s, h, hit_point(h, radix, s.lon[idx(h.moving)][idx(j)]), pos)) {
      h.exact_jd = *t;
      return;
    }
  }
  double p1 = 0;
  // When the ephemeris gives no longitude, exact_jd keeps the exact day.
  if (!pos.longitude(h.moving, t1, p1)) return;
  const double c = hit_point(h, radix, p1);
  auto g = [&](double t, double& v) {
    double p = 0;
    if (!pos.longitude(h.moving, t, p)) return false;
    v = signed_diff(p, c);
    return true;
  };
  // g0, g1, g2 are the signed distances one day before, on and one day after the exact day.
  double g0 = 0, g1 = signed_diff(p1, c), g2 = 0;
  if (!g(t1 - 1.0, g0) || !g(t1 + 1.0, g2)) return;
  auto root = [&](double a, double ga, double b, double gb) {
    // Illinois false position: a handful of steps to well below a second.
    int side = 0;
    for (int n = 0; n < 60 && b - a > 1e-6; ++n) {
      const double t = (a * gb - b * ga) / (gb - ga);
      double gt = 0;
      if (!g(t, gt)) break;
      if ((gt < 0) == (ga < 0)) {
        a = t;
        ga = gt;
        if (side == -1) gb /= 2;
        side = -1;
      } else {
        b = t;
        gb = gt;
        if (side == 1) ga /= 2;
        side = 1;
      }
      if (std::fabs(gt) < 1e-9) return t;
    }
    // When the loop ends by count or by a failed call, one more false-position estimate is
    // returned.
    return (a * gb - b * ga) / (gb - ga);
  };
  auto brackets = [](double ga, double gb) {
    return std::fabs(ga) < 90 && std::fabs(gb) < 90 && (ga < 0) != (gb < 0);
  };
  // Exactly on the point the exact day stands; a crossing before it is tried ahead of one after
  // it.
  if (g1 == 0.0) {
    h.exact_jd = t1;
  } else if (brackets(g0, g1)) {
    h.exact_jd = root(t1 - 1.0, g0, t1, g1);
  } else if (brackets(g1, g2)) {
    h.exact_jd = root(t1, g1, t1 + 1.0, g2);
  } else {
    // No crossing: the smallest distance by golden section.
    double a = t1 - 1.0, b = t1 + 1.0;
    const double r = 0.6180339887498949;
    // Two inner points narrow the span toward the smaller |distance| until it is under 1e-5 day; a
    // failed call leaves exact_jd as it was.
    double x1 = b - r * (b - a), x2 = a + r * (b - a), f1 = 0, f2 = 0;
    if (!g(x1, f1) || !g(x2, f2)) return;
    for (int n = 0; n < 40 && b - a > 1e-5; ++n) {
      if (std::fabs(f1) < std::fabs(f2)) {
        b = x2;
        x2 = x1;
        f2 = f1;
        x1 = b - r * (b - a);
        if (!g(x1, f1)) return;
      } else {
        a = x1;
        x1 = x2;
        f1 = f2;
        x2 = a + r * (b - a);
        if (!g(x2, f2)) return;
      }
    }
    h.exact_jd = (a + b) / 2;
  }
}

int target_rank(int target) {
  // All houses share one rank and all signs another, so by_target orders bodies by index, then
  // houses, then signs, each group by time.
  if (target >= kSignTarget) return kSignTarget;
  if (target >= kHouseTarget) return kHouseTarget;
  return target;
}

template <class Hit, class When>
void sort_hits(std::vector<Hit>& hits, int display, When when) {
  // Stable, so hits equal in key and time keep their order; any display other than these three
  // sorts by time alone.
  std::stable_sort(hits.begin(), hits.end(), [&](const Hit& a, const Hit& b) {
    if (display == by_target) {
      if (target_rank(a.target) != target_rank(b.target))
        return target_rank(a.target) < target_rank(b.target);
    } else if (display == by_moving || display == graphic) {
      if (a.moving != b.moving) return a.moving < b.moving;
    }
    return when(a) < when(b);
  });
}

ProgressionHit progression_hit(int moving, int target, int aspect, double t, bool greg) {
  ProgressionHit h;
  h.moving = moving;
  h.target = target;
  h.aspect = aspect;
  h.t_1900 = t;
  // t_1900 serves sorting and interpolation, jd and the calendar date display.
  h.jd = astro::jd_from_century(t);
  const astro::CalendarDate d = astro::calendar_from_jd(h.jd, greg);
  h.day = d.day;
  h.month = d.month;
  h.year = d.year;
  return h;
}

std::string group_name(int display, int moving, int target, int month, int year) {
  char buf[64];
  if (display == by_date) {
    std::snprintf(buf, sizeof buf, "%s %4.4d", std::string(month_names[idx(month - 1)]).c_str(),
                  year);
    return buf;
  }
  if (display == by_target) {
    if (target >= kSignTarget) return "Tierkreiszeichen";
    if (target >= kHouseTarget) return "Häuser";
    return std::string(astro::body_names[idx(target)]);
  }
  return std::string(astro::body_names[idx(moving)]);
}

template <class Hit>
std::vector<ListGroup> groups_of(const std::vector<Hit>& hits, int display) {
  std::vector<ListGroup> out;
  for (std::size_t k = 0; k < hits.size(); ++k) {
    const Hit& h = hits[k];
    std::string name = group_name(display, h.moving, h.target, h.month, h.year);
    // Groups are runs of adjacent hits with the same name, so they match the sort only when both
    // use the same display.
    if (out.empty() || out.back().name != name) out.push_back({std::move(name), k, 0});
    ++out.back().count;
  }
  return out;
}

std::string clock_text(double packed) {
  // The sign is taken off before splitting and put back in front of the hours.
  const astro::HourMinSec t = astro::split_packed_hms(std::fabs(packed));
  char buf[32];
  std::snprintf(buf, sizeof buf, "%s%02d:%02d", packed < 0 ? "-" : "", t.hours, t.min);
  return buf;
}

}  // namespace

const std::array<std::string_view, 12> month_names{"Januar",    "Februar", "März",     "April",
                                                   "Mai",       "Juni",    "Juli",     "August",
                                                   "September", "Oktober", "November", "Dezember"};

bool ListSettings::clamp() {
  // Returns true when every field was already in range, false when any had to be clamped.
  const ListSettings before = *this;
  auto fit = [](int& v, int lo, int hi) { v = std::clamp(v, lo, hi); };
  fit(kind, list_kind::Alterspunkt1, list_kind::Sekundaer);
  // Keeps only the 14 aspect bits.
  aspect_mask = static_cast<std::uint16_t>(aspect_mask & ((1u << kAspectCount) - 1));
  fit(start_month, 1, 12);
  fit(start_year, astro::kMinYear, astro::kMaxYear);
  fit(months, 1, 24);
  fit(progression_start_year, astro::kMinYear, astro::kMaxYear);
  fit(years, 1, 99);
  fit(transit_display, 0, 3);
  fit(progression_display, 0, 3);
  return before.kind == kind && before.aspect_mask == aspect_mask &&
         before.start_month == start_month && before.start_year == start_year &&
         before.months == months && before.progression_start_year == progression_start_year &&
         before.years == years && before.transit_display == transit_display &&
         before.progression_display == progression_display;
}

std::vector<TransitHit> transit_suche(const DailySeries& series, const horoskop& radix,
                                      const TransitSetup& setup, TransitPositions* exact) {
  std::vector<TransitHit> hits;
  hits.reserve(30);
  const bool greg = gregorian(radix);
  std::vector<TransitHit> fixed;
  // Preview adds, for Jupiter and Saturn, a fixed entry for the house each stands in on day 0;
  // these stay in front of the sorted hits.
  if (setup.preview && series.last_index() >= 0) {
    for (int t : {astro::body::Jupiter, astro::body::Saturn}) {
      TransitHit h;
      h.moving = t;
      h.target = kHouseTarget + astro::house_of(series.lon[idx(t)][0], radix.haus);
      h.entry_jd = h.exit_jd = h.exact_day_jd = h.exact_jd = series.start_jd;
      h.fixed = true;
      set_day(h, series.start_jd, greg);
      fixed.push_back(h);
    }
  }
  Scanner sc{series, greg, hits};
  const std::uint16_t mask = setup.aspect_mask;
  for (int t = 0; t < kTransitBodies; ++t) {
    // The Moon is never scanned, nor a body whose slow-transit switch is off.
    if (t == astro::body::Mond || !setup.switches.slow_transit[idx(t)]) continue;
    std::vector<int> targets;
    for (int r = 0; r < kTransitBodies; ++r) {
      if (setup.switches.used[idx(r)]) targets.push_back(r);
    }
    targets.push_back(kAsc);
    targets.push_back(kMc);
    for (int r : targets) {
      for (int k = 0; k < kAspectCount; ++k) {
        if (mask & (1u << k)) sc.scan(t, r, radix.lon[idx(r)], k);
      }
    }
    // With the conjunction enabled, cusps 2..12 are scanned as conjunction targets; cusp 10 only
    // with equal houses.
    if (mask & 1u) {
      for (int hs = 2; hs <= 12; ++hs) {
        if (hs == 10 && !equal_houses(radix)) continue;
        sc.scan(t, kHouseTarget + hs, radix.haus[idx(hs)], 0);
      }
    }
  }
  if (exact) {
    // Refinement changes exact_jd only; sorting and the listed date use exact_day_jd.
    for (TransitHit& h : hits) find_exact_moment(h, series, radix, *exact);
  }
  sort_transits(hits, setup.display);
  fixed.insert(fixed.end(), hits.begin(), hits.end());
  return fixed;
}

bool transit_list(TransitCache& cache, const horoskop& radix, const ListSettings& settings,
                  const TransitSetup& setup, bool with_exact, std::vector<TransitHit>& hits,
                  std::string& error) {
  // The list is empty on failure, with the message set by load_series.
  hits.clear();
  const auto series =
      load_series(cache, settings.start_month, settings.start_year, settings.months, error);
  if (!series) return false;
  hits = transit_suche(*series, radix, setup, with_exact ? &cache.positions() : nullptr);
  return true;
}

std::vector<ProgressionHit> sonnenbogen_liste(const horoskop& radix, int start_year, int years,
                                              std::uint16_t mask, const ProgressionSetup& setup,
                                              chart::CalcContext& ctx) {
  std::vector<ProgressionHit> hits;
  hits.reserve(30);
  const bool greg = gregorian(radix);
  // SekundaerDirektionen is computed as Individuell for this list.
  const chart::SolarArcMethod method = ctx.solar_arc == chart::SolarArcMethod::SekundaerDirektionen
                                           ? chart::SolarArcMethod::Individuell
                                           : ctx.solar_arc;
  auto arc_at = [&](int y) {
    const double jd = astro::julian_day(1, 1, y, 0.0, greg);
    return chart::solar_arc(radix, chart::progressed_moment(radix, jd, y).prog_t, method, ctx.eph);
  };
  // arc2 carries each year's end arc into the next year, so each year costs one new arc.
  double arc2 = arc_at(start_year);
  for (int y = start_year; y < start_year + years; ++y) {
    const double t1 = astro::century_count(astro::julian_day(1, 1, y, 0.0, greg));
    const double arc1 = arc2;
    arc2 = arc_at(y + 1);
    // growth is the arc gained over the year, taken mod 360; a year without gain is skipped.
    const double growth = astro::norm360(arc2 - arc1);
    if (growth <= 0.0) continue;
    auto hit_if = [&](int b, int r, int k, double x) {
      // x is the remaining distance forward to the point; a hit falls in the year when x < growth,
      // at x / growth of a year, a year being 0.01: growth 1.2°, x 0.3° gives t1 + 0.0025.
      if (x < growth) hits.push_back(progression_hit(b, r, k, t1 + (x / growth) / 100.0, greg));
    };
    for (int b : ctx.selected) {
      const double directed = astro::norm360(radix.lon[idx(b)] + arc1);
      for (int r : ctx.selected) {
        const double d = astro::norm360(radix.lon[idx(r)] - directed);
        for (int k = 0; k < kAspectCount; ++k) {
          if (!(mask & (1u << k))) continue;
          const double a = aspects[idx(k)].angle;
          hit_if(b, r, k, astro::norm360(d - a));
          // From Tri on, a second point at d + a; for 0° and 180° it would repeat the first.
          if (k >= 2) hit_if(b, r, k, astro::norm360(d + a));
        }
      }
      // House and sign entries are conjunctions of the directed body with cusps 1..12 or with the
      // 0° points of the signs.
      if (setup.house_changes) {
        for (int hs = 1; hs <= 12; ++hs)
          hit_if(b, kHouseTarget + hs, 0, astro::norm360(radix.haus[idx(hs)] - directed));
      }
      if (setup.sign_changes) {
        for (int s = 0; s < 12; ++s)
          hit_if(b, kSignTarget + s, 0, astro::norm360(30.0 * s - directed));
      }
    }
  }
  sort_progressions(hits, setup.display);
  return hits;
}

std::vector<ProgressionHit> sekundaer_liste(const horoskop& radix, int start_year, int years,
                                            std::uint16_t mask, const ProgressionSetup& setup,
                                            chart::CalcContext& ctx, bool& failed) {
  failed = false;
  std::vector<ProgressionHit> hits;
  hits.reserve(30);
  const bool greg = gregorian(radix);
  // Progressed chart for 1 January of year y at 0:00 with zone 0, computed from the radix; nothing
  // on failure.
  auto progressed = [&](int y) -> std::optional<horoskop> {
    horoskop p = radix;
    p.daten.Datum = astro::date_text(1, 1, y, greg);
    p.daten.Zeit = 0.0;
    p.daten.Zeit_Diff = 0.0;
    if (!chart::calculate_directed_from(p, radix, chart::typ::Sekundaer, ctx)) return std::nullopt;
    return p;
  };
  std::optional<horoskop> p2 = progressed(start_year);
  // Any failed year sets failed and returns an empty list.
  if (!p2) {
    failed = true;
    return {};
  }
  std::vector<int> moving;
  for (int b = 0; b < kTransitBodies; ++b) {
    if (ctx.switches.secondary[idx(b)]) moving.push_back(b);
  }
  for (int b : {kAsc, kMc}) {
    if (ctx.switches.secondary[idx(b)]) moving.push_back(b);
  }
  for (int y = start_year; y < start_year + years; ++y) {
    // Last year's end chart becomes this year's start, so each year computes one new chart.
    const horoskop p1 = std::move(*p2);
    p2 = progressed(y + 1);
    if (!p2) {
      failed = true;
      return {};
    }
    const double t1 = astro::century_count(astro::julian_day(1, 1, y, 0.0, greg));
    for (int b : moving) {
      const double from = p1.lon[idx(b)];
      // v is the signed motion over the year, negative when retrograde; a body without motion
      // gives no hits.
      const double v = signed_diff(p2->lon[idx(b)], from);
      if (v == 0.0) continue;
      auto hit_if = [&](int r, int k, double x) {
        // A hit needs x on the side the body moves and short of v: v = -0.8, x = -0.2 give a
        // quarter year, t1 + 0.0025.
        if (std::fabs(x) < std::fabs(v) && (x < 0) == (v < 0))
          hits.push_back(progression_hit(b, r, k, t1 + (x / v) / 100.0, greg));
      };
      for (int r : ctx.selected) {
        const double d = astro::norm360(radix.lon[idx(r)] - from);
        for (int k = 0; k < kAspectCount; ++k) {
          if (!(mask & (1u << k))) continue;
          const double a = aspects[idx(k)].angle;
          // d - a aims at the point radix - a; from Tri on, d + a adds the point radix + a.
          hit_if(r, k, signed_diff(d, a));
          if (k >= 2) hit_if(r, k, signed_diff(d, -a));
        }
      }
      if (setup.house_changes) {
        for (int hs = 1; hs <= 12; ++hs)
          hit_if(kHouseTarget + hs, 0, signed_diff(radix.haus[idx(hs)], from));
      }
      if (setup.sign_changes) {
        for (int s = 0; s < 12; ++s) hit_if(kSignTarget + s, 0, signed_diff(30.0 * s, from));
      }
    }
  }
  sort_progressions(hits, setup.display);
  return hits;
}

std::vector<ProgressionHit> alterspunkt_liste(const horoskop& radix, int kind, std::uint16_t mask,
                                              const chart::CalcContext& ctx) {
  std::vector<ProgressionHit> hits;
  const bool greg = gregorian(radix);
  // Both age-point kinds use Alterspunkt1; only Rhythmus has its own type.
  const int type = kind == list_kind::Rhythmus ? chart::typ::Rhythmus : chart::typ::Alterspunkt1;
  // The second round begins 72 years after the first.
  const double round = kind == list_kind::Alterspunkt2 ? 0.72 : 0.0;
  for (int r : ctx.selected) {
    // Asc is never a target; MC only with equal houses and only for Con and Opp.
    if (r == kAsc) continue;
    if (r == kMc && !equal_houses(radix)) continue;
    for (int k = 0; k < kAspectCount; ++k) {
      if (!(mask & (1u << k))) continue;
      if (r == kMc && k > 1) continue;
      const double a = aspects[idx(k)].angle;
      std::vector<double> points{astro::norm360(radix.lon[idx(r)] + a)};
      if (k >= 2) points.push_back(astro::norm360(radix.lon[idx(r)] - a));
      for (double pt : points) {
        // Points that inverse_age_point does not reach give no hit.
        const std::optional<double> t = chart::inverse_age_point(radix, pt, type);
        if (!t) continue;
        // Every age-point hit has Asc as its moving body.
        ProgressionHit h = progression_hit(kAsc, r, k, *t + round, greg);
        const int house = astro::house_of(pt, radix.haus);
        // Quadrant 1..4 from the house of the aspect point: houses 1-3 give 1, houses 10-12 give
        // 4; no house gives 0.
        h.quadrant = house >= 1 && house <= 12 ? (house - 1) / 3 + 1 : 0;
        hits.push_back(h);
      }
    }
  }
  // Always sorted by time, whatever the display setting.
  std::stable_sort(hits.begin(), hits.end(), [](const ProgressionHit& a, const ProgressionHit& b) {
    return a.t_1900 < b.t_1900;
  });
  return hits;
}

void sort_transits(std::vector<TransitHit>& hits, int display) {
  sort_hits(hits, display, [](const TransitHit& h) { return h.exact_day_jd; });
}

void sort_progressions(std::vector<ProgressionHit>& hits, int display) {
  sort_hits(hits, display, [](const ProgressionHit& h) { return h.t_1900; });
}

std::string target_name(int target) {
  char buf[32];
  if (target >= kSignTarget && target < kSignTarget + 12)
    return std::string(astro::sign_names[idx(target - kSignTarget)]);
  // House targets up to offset 12 read "NN. Feld"; anything outside the three ranges reads "?".
  if (target >= kHouseTarget && target <= kHouseTarget + 12) {
    std::snprintf(buf, sizeof buf, "%02d. Feld", target - kHouseTarget);
    return buf;
  }
  if (target >= 0 && target < astro::kBodyCount) return std::string(astro::body_names[idx(target)]);
  return "?";
}

std::string list_kind_name(int kind) {
  // The transit, solar-arc and secondary lists carry the names of their chart types.
  if (kind == list_kind::Transit) return std::string(chart::chart_type_names[chart::typ::Transit]);
  if (kind == list_kind::Sonnenbogen)
    return std::string(chart::chart_type_names[chart::typ::Sonnenbogen]);
  if (kind == list_kind::Sekundaer)
    return std::string(chart::chart_type_names[chart::typ::Sekundaer]);
  // Other kinds are taken as chart type indices; out of range gives an empty name.
  if (kind >= 0 && kind < chart::kChartTypeCount)
    return std::string(chart::chart_type_names[idx(kind)]);
  return "";
}

std::vector<ListGroup> transit_groups(const std::vector<TransitHit>& hits, int display) {
  return groups_of(hits, display);
}

std::vector<ListGroup> progression_groups(const std::vector<ProgressionHit>& hits, int kind,
                                          int display) {
  if (kind == list_kind::Transit || kind == list_kind::Sonnenbogen || kind == list_kind::Sekundaer)
    return groups_of(hits, display);
  // Age-point kinds are grouped by quadrant: each run of hits with the same quadrant becomes one
  // group.
  std::vector<ListGroup> out;
  for (std::size_t k = 0; k < hits.size(); ++k) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "- %d. Quadrant", hits[k].quadrant);
    if (out.empty() || out.back().name != buf) out.push_back({buf, k, 0});
    ++out.back().count;
  }
  return out;
}

std::string list_date(int day, int month, int year) {
  char buf[32];
  // Two-digit year from the absolute value: 1987 gives 87, -44 gives 44.
  std::snprintf(buf, sizeof buf, "%02d.%02d.%02d", day, month, std::abs(year) % 100);
  return buf;
}

std::string transit_entry(const TransitHit& h) {
  std::string out = list_date(h.day, h.month, h.year);
  out += "  " + first_chars(astro::body_names[idx(h.moving)], 4) + "  ";
  // 'r' when the body moved backward into the exact day (motion 1 or 3), 'a' when it turned within
  // the pass (motion 2 or 3).
  out += (h.motion == 1 || h.motion == 3) ? 'r' : 'd';
  out += (h.motion >= 2) ? 'a' : ' ';
  char buf[32];
  // House targets show only the cusp number; bodies and signs show aspect and target name.
  if (h.target >= kHouseTarget && h.target < kSignTarget) {
    std::snprintf(buf, sizeof buf, "  %02d. Feld", h.target - kHouseTarget);
    out += buf;
  } else {
    out += " " + first_chars(aspects[idx(h.aspect)].abbrev, 3) + "  " +
           first_chars(target_name(h.target), 4);
  }
  return out;
}

std::string progression_entry(const ProgressionHit& h) {
  std::string out = list_date(h.day, h.month, h.year);
  out += "\t" + first_chars(astro::body_names[idx(h.moving)], 3);
  // Signs and houses read "in ..."; the sign name is padded on the right to 9 characters.
  if (h.target >= kSignTarget) {
    out += "\tin " + first_chars(target_name(h.target), 9, false);
  } else if (h.target >= kHouseTarget) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "\tin %02d. Feld", h.target - kHouseTarget);
    out += buf;
  } else {
    out += "\t" + first_chars(aspects[idx(h.aspect)].abbrev, 3) + "\t" +
           first_chars(target_name(h.target), 3);
  }
  return out;
}

ListHeadingInput list_heading_input(const chart::horoskop& radix, const ListSettings& s,
                                    chart::SolarArcMethod solar_arc) {
  ListHeadingInput in;
  in.radix = &radix;
  in.kind = s.kind;
  in.start_month = s.start_month;
  in.start_year = s.start_year;
  in.months = s.months;
  in.first_year = s.progression_start_year;
  in.years = s.years;
  in.solar_arc = solar_arc;
  return in;
}

std::vector<std::string> list_headings(const ListHeadingInput& in) {
  std::vector<std::string> lines;
  const horoskop& r = *in.radix;
  // Title without trailing blanks, with the person's name appended unless the title already holds
  // it.
  std::string title = r.Bezeichnung;
  while (!title.empty() && title.back() == ' ') title.pop_back();
  if (!r.daten.Name.empty() && title.find(r.daten.Name) == std::string::npos)
    title += (title.empty() ? "" : " ") + r.daten.Name;
  lines.push_back(list_kind_name(in.kind) + " - Liste für " + title + " (" +
                  astro::house_system_names[r.hausflg <= 2 ? r.hausflg : 0] + ")");
  std::string datum = r.daten.Datum;
  while (!datum.empty() && (datum.back() == ' ' || datum.back() == 'j')) datum.pop_back();
  std::string place = r.daten.geo.Ort;
  if (!r.daten.geo.Land.empty()) place += (place.empty() ? "" : ", ") + r.daten.geo.Land;
  lines.push_back("* " + datum + "  " + clock_text(r.daten.Zeit) + "  Zone " +
                  clock_text(r.daten.Zeit_Diff) + "  " + place);
  char buf[160];
  switch (in.kind) {
    case list_kind::Transit: {
      // Last month of the span: start 11 with 3 months gives 13, so the year rises by one and the
      // month becomes 1.
      int last_month = in.start_month + in.months - 1, last_year = in.start_year;
      last_year += (last_month - 1) / 12;
      last_month = (last_month - 1) % 12 + 1;
      std::snprintf(buf, sizeof buf, "Transit %s %4.4d - %s %4.4d, von ausgewählten Planeten",
                    std::string(month_names[idx(in.start_month - 1)]).c_str(), in.start_year,
                    std::string(month_names[idx(last_month - 1)]).c_str(), last_year);
      lines.emplace_back(buf);
      break;
    }
    case list_kind::Sonnenbogen:
      std::snprintf(
          buf, sizeof buf, "Sonnenbogen %4.4d - %4.4d, Bogen: %s", in.first_year,
          in.first_year + in.years - 1,
          std::string(chart::solar_arc_method_names[idx(static_cast<int>(in.solar_arc))]).c_str());
      lines.emplace_back(buf);
      break;
    case list_kind::Sekundaer:
      std::snprintf(buf, sizeof buf, "Sekundär %4.4d - %4.4d, von %5.5s bis %s", in.first_year,
                    in.first_year + in.years - 1, "Sonne", "Jupiter");
      lines.emplace_back(buf);
      break;
    case list_kind::Alterspunkt1:
      lines.emplace_back("Alterspunkt-Progressionen 0 - 72");
      break;
    case list_kind::Alterspunkt2:
      lines.emplace_back("Alterspunkt-Progressionen 72 - 144");
      break;
    default:
      lines.emplace_back("Retrograder 7-Jahres-Rhythmus");
      break;
  }
  return lines;
}

std::string transit_list_text(const std::vector<std::string>& headings,
                              const std::vector<TransitHit>& hits, int display) {
  std::string out;
  for (const std::string& l : headings) out += l + "\n";
  for (const ListGroup& g : transit_groups(hits, display)) {
    out += "\n" + g.name + "\n";
    for (std::size_t k = g.first; k < g.first + g.count; ++k) out += transit_entry(hits[k]) + "\n";
  }
  return out;
}

std::string progression_list_text(const std::vector<std::string>& headings,
                                  const std::vector<ProgressionHit>& hits, int kind, int display) {
  std::string out;
  for (const std::string& l : headings) out += l + "\n";
  for (const ListGroup& g : progression_groups(hits, kind, display)) {
    out += "\n" + g.name + "\n";
    for (std::size_t k = g.first; k < g.first + g.count; ++k)
      out += progression_entry(hits[k]) + "\n";
  }
  return out;
}

std::string transit_export_text(const std::vector<TransitHit>& hits, int display, int start_month,
                                int start_year) {
  std::string out = "#VR_KENNUNG:Transit-Liste\n";
  char buf[96];
  std::snprintf(buf, sizeof buf, "* Transit-Liste, ab %s %d\n",
                std::string(month_names[idx(std::clamp(start_month, 1, 12) - 1)]).c_str(),
                start_year);
  out += buf;
  bool first = true;
  for (const ListGroup& g : transit_groups(hits, display)) {
    if (first) {
      // The first group's name is padded to 25 characters and followed by two "Radix" column
      // headings; later groups print their name alone.
      out += first_chars(g.name, 25, false) + "Radix" + std::string(30, ' ') + "Radix";
      first = false;
    } else {
      out += g.name;
    }
    out += "\n";
    // Two entries per line; with an odd count the last stands alone.
    for (std::size_t k = g.first; k < g.first + g.count; k += 2) {
      out += transit_entry(hits[k]);
      if (k + 1 < g.first + g.count) out += "     " + transit_entry(hits[k + 1]);
      out += "\n";
    }
    out += "\n";
  }
  return out;
}

}  // namespace analysis
