#include "tools/konstellation.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>
#include <utility>

#include "analysis/halfsums.h"
#include "analysis/orbs.h"
#include "astro/angles.h"
#include "astro/bodies.h"
#include "astro/calendar.h"
#include "astro/textforms.h"
#include "chart/progress.h"

namespace tools {

using chart::horoskop;
namespace code = such_ergebnis_code;

SearchParameters SearchParameters::from_stored(const std::array<std::uint16_t, 10>& s) {
  SearchParameters p;
  p.direction = s[0];
  p.aspect_sets = {s[1], s[2], s[3]};
  p.moving_body = s[4];
  p.sign = s[5];
  p.house = s[6];
  p.aspect_set_choice = static_cast<std::int16_t>(s[7]);
  p.target_body = s[8];
  p.partner = s[9];
  return p;
}

std::array<std::uint16_t, 10> SearchParameters::to_stored() const {
  return {
      direction,   aspect_sets[0], aspect_sets[1], aspect_sets[2],
      moving_body, sign,           house,          static_cast<std::uint16_t>(aspect_set_choice),
      target_body, partner};
}

void SearchParameters::choose_sign(int index) {
  sign = static_cast<std::uint16_t>(kTargetFlag | (index & 0x7F));
  house = target_body = partner = 0;
  aspect_set_choice = -1;
}

void SearchParameters::choose_house(int index) {
  house = static_cast<std::uint16_t>(kTargetFlag | (index & 0x7F));
  sign = target_body = partner = 0;
  aspect_set_choice = -1;
}

void SearchParameters::choose_target_body(int position, int set_choice) {
  target_body = static_cast<std::uint16_t>(kTargetFlag | (position & 0x7F));
  sign = house = 0;
  aspect_set_choice = static_cast<std::int16_t>(std::clamp(set_choice, 0, 2));
}

void SearchParameters::choose_partner(std::optional<int> position) {
  partner = position ? static_cast<std::uint16_t>(kTargetFlag | (*position & 0x7F)) : 0;
}

std::uint16_t SearchParameters::search_mask() const {
  if (!is_body_target()) return 1;
  if (aspect_set_choice < 0 || aspect_set_choice > 2) return 0;
  const auto mask = static_cast<std::uint16_t>(
      aspect_sets[static_cast<std::size_t>(aspect_set_choice)] & kAspectMaskBits);
  return mask != 0 ? mask : std::uint16_t{1};
}

double days_per_degree(int body) {
  static constexpr std::array<double, astro::kBodyCount> f{
      0.986, 0.07, 0.4, 0.6, 1.2, 5, 10, 15, 20, 30, 5,      10,    8,
      6,     30,   4,   1,   1,   1, 1,  1,  1,  1,  0.0012, 0.0016};
  return body >= 0 && body < astro::kBodyCount ? f[static_cast<std::size_t>(body)] : 1.0;
}

namespace {

constexpr double kTolerance = 0.00001;    // degrees
constexpr double kLockSlack = 0.00003;    // centuries, about 1.1 days
constexpr double kMinCentury = -70.0;     // 5000 BC
constexpr double kMaxCentury = 11.0;      // AD 3000
constexpr double kStationChange = 1e-10;  // centuries
constexpr int kStationCount = 30;
constexpr double kMinWeight = 0.00001;
constexpr double kStalledWeight = 0.0001;

const char* const kNotPossible = "Die Suche ist mit diesen Angaben nicht möglich.";

bool is_transit_like(int type) {
  return type == chart::typ::Radix || type == chart::typ::Transit ||
         type == chart::typ::TransitLangsam;
}

bool is_fast_point(int body) {
  return body == astro::body::Sonne || body == astro::body::Mond || body == astro::body::Asc ||
         body == astro::body::MC;
}

// How the moving chart is moved: its type, its source for the directed types, and which time
// variable is stepped: prog_t for the progressions and directions that move one day per year
// of life, otherwise t_1900 (the date of interest). The tertiary chart steps its date of
// interest: its fixed scale fits the tertiary Moon and Sun there, while in its progressed
// time every step would overshoot many times over.
struct Motion {
  int type = -1;
  bool uses_prog = false;
  std::optional<horoskop> source;
};

enum class Moved { Ok, Failed, OutOfRange };

bool in_range(double t) {
  return std::isfinite(t) && t >= kMinCentury && t <= kMaxCentury;
}

// The date of interest (Julian day, universal time) whose chart has the time variable t.
std::optional<double> interest_jd(double t, const Motion& mo) {
  const double jd = astro::jd_from_century(t);
  if (!mo.source) return jd;
  const horoskop& s = *mo.source;
  switch (mo.type) {
    case chart::typ::Sonnenbogen:
    case chart::typ::Sekundaer:
    case chart::typ::PADirekt:
    case chart::typ::PAKonvers:
    case chart::typ::MultipleI: {
      // The inverse of one day after birth per year of life, each year with its own length.
      const double days = jd - s.julian_day;
      if (!(std::fabs(days) < 10000.0)) return std::nullopt;
      const double years = std::floor(days);
      const int y = static_cast<int>(years);
      const double ba = chart::birthday_jd(s, s.jahr + y);
      const double bb = chart::birthday_jd(s, s.jahr + y + 1);
      return ba + (days - years) * (bb - ba);
    }
    default:
      return jd;
  }
}

// The moving chart at time t, by the full chart calculation of its type. The one place that
// computes a trial moment, so that a cheaper one-body calculation can take its place.
Moved chart_at(horoskop& m, double t, const Motion& mo, chart::CalcContext& ctx) {
  if (!in_range(t)) return Moved::OutOfRange;
  if (is_transit_like(mo.type)) {
    m.t_1900 = t;
    return chart::calculate(m, chart::kFromMoment, mo.type, ctx) == 1 ? Moved::Ok : Moved::Failed;
  }
  const std::optional<double> jd = interest_jd(t, mo);
  if (!jd || !in_range(astro::century_count(*jd))) return Moved::OutOfRange;
  m.input_from_julian_day(*jd);
  return chart::calculate_directed_from(m, *mo.source, mo.type, ctx) == 1 ? Moved::Ok
                                                                          : Moved::Failed;
}

// Degrees to centuries, by the moving chart's type; 0 for a type that cannot be searched.
double scale_of(int type, int body, double body_lon, double f, double source_lon) {
  switch (type) {
    case chart::typ::Radix:
    case chart::typ::Transit:
    case chart::typ::TransitLangsam:
      return 36525.0 / f;
    case chart::typ::Sonnenbogen:
      return 38000.0;
    case chart::typ::Sekundaer:
      return body == astro::body::Asc || body == astro::body::MC ? 73050.0 : 36525.0 / f;
    case chart::typ::Tertiaer:
      return 10000.0;
    case chart::typ::PADirekt:
    case chart::typ::PAKonvers:
      return 13140000.0;
    case chart::typ::MultipleI: {
      const double sign = std::floor(astro::norm360(body_lon) / 30.0);
      if (sign >= 1.0) return 1000000.0 * sign;
      // In the first sign the point moves by its degree within the sign per year of life.
      return 36525.0 * std::max(1.0, astro::norm360(source_lon));
    }
    case chart::typ::Alterspunkt1:
    case chart::typ::Alterspunkt2:
    case chart::typ::Rhythmus:
      return 700.0;
    default:
      return 0.0;
  }
}

struct Target {
  int kind = 0;  // 0 sign, 1 house, 2 body
  int sign = 0, house = 0, body = -1, partner = -1;
};

double target_point(const horoskop& t, const Target& g) {
  switch (g.kind) {
    case 0:
      return 30.0 * g.sign;
    case 1:
      return t.haus[static_cast<std::size_t>(g.house + 1)];
    default:
      return g.partner >= 0 ? analysis::hs_point(t, g.body, t, g.partner)
                            : t.lon[static_cast<std::size_t>(g.body)];
  }
}

struct Deviation {
  double value = 600.0;
  int aspect = -1;
};

Deviation deviation_of(double x, double moving, std::uint16_t mask, bool backward_node) {
  const double d =
      backward_node ? astro::diff_180_half_open(moving, x) : astro::diff_180_half_open(x, moving);
  // At d = 0 exactly the conjunction side counts, so no aspect reads as met there.
  const double side = d < 0.0 ? -1.0 : 1.0;
  Deviation best;
  for (int k = 0; k < analysis::kAspectCount; ++k) {
    if (!(mask & (1u << k))) continue;
    const double dk = d - analysis::aspects[static_cast<std::size_t>(k)].angle * side;
    if (std::fabs(dk) < std::fabs(best.value)) best = {dk, k};
  }
  return best;
}

int fail(SearchOutcome& out, int result, std::string message) {
  out.result = result;
  out.message = std::move(message);
  return result;
}

}  // namespace

int konstellation_suchen(const horoskop& target, horoskop& moving, const SearchParameters& p,
                         chart::CalcContext& ctx, const SearchOptions& options,
                         SearchOutcome* outcome) {
  SearchOutcome local;
  SearchOutcome& out = outcome ? *outcome : local;
  out = SearchOutcome{};
  const bool same = &target == &moving;
  const std::vector<int>& sel = ctx.selected;
  const auto n = static_cast<int>(sel.size());
  auto present = [&](const horoskop& h, int pos) {
    return pos >= 0 && pos < n && h.body_slot[static_cast<std::size_t>(pos)] >= 0;
  };

  if (p.direction > 2) return fail(out, code::NichtGefunden, kNotPossible);
  if (moving.calc_done != 1 || target.calc_done != 1)
    return fail(out, code::NichtGefunden, kNotPossible);
  if (!present(moving, p.moving_body)) return fail(out, code::NichtGefunden, kNotPossible);
  const int body = sel[p.moving_body];

  Target g;
  if (p.is_sign_target()) {
    g.kind = 0;
    g.sign = p.sign_index();
    if (g.sign > 11) return fail(out, code::NichtGefunden, kNotPossible);
  } else if (p.is_house_target()) {
    g.kind = 1;
    g.house = p.house_index();
    if (g.house > 11) return fail(out, code::NichtGefunden, kNotPossible);
  } else if (p.is_body_target()) {
    g.kind = 2;
    if (!present(target, p.target_position())) return fail(out, code::NichtGefunden, kNotPossible);
    g.body = sel[static_cast<std::size_t>(p.target_position())];
    if (p.has_partner()) {
      if (!present(target, p.partner_position()))
        return fail(out, code::NichtGefunden, kNotPossible);
      g.partner = sel[static_cast<std::size_t>(p.partner_position())];
    }
  } else {
    return fail(out, code::NichtGefunden, kNotPossible);
  }
  const std::uint16_t mask = p.search_mask();
  if (mask == 0) return fail(out, code::NichtGefunden, kNotPossible);

  // A point that is the moving body itself never moves towards it.
  if (same && g.kind == 2 && g.body == body && (g.partner < 0 || g.partner == body))
    return fail(out, code::NichtGefunden, kNotPossible);
  if (same && g.kind == 1 &&
      ((body == astro::body::Asc && g.house == 0) ||
       (body == astro::body::MC && g.house == 9 && target.hausflg != astro::kEqual)))
    return fail(out, code::NichtGefunden, kNotPossible);

  Motion mo;
  mo.type = moving.calc_typ;
  mo.uses_prog = chart::is_direction_progression_type(mo.type) && mo.type != chart::typ::Tertiaer;
  if (!is_transit_like(mo.type)) {
    if (!chart::is_directed_type(mo.type)) return fail(out, code::NichtGefunden, kNotPossible);
    mo.source = chart::find_source(moving, ctx);
    if (!mo.source || !chart::is_valid_source_type(mo.source->calc_typ))
      return fail(out, code::NichtGefunden, chart::kSourceNotFound);
  }

  // Scale: degrees of deviation to centuries.
  double f = days_per_degree(body);
  if (same && g.kind == 1) f = days_per_degree(astro::body::Asc);
  if (same && g.kind == 2) {
    f = std::min(f, days_per_degree(g.body));
    if (g.partner >= 0) f = std::min(f, days_per_degree(g.partner));
  }
  const double source_lon =
      mo.source ? astro::remainder_of(mo.source->lon[static_cast<std::size_t>(body)], 30.0) : 0.0;
  double s = scale_of(mo.type, body, moving.lon[static_cast<std::size_t>(body)], f, source_lon);
  if (s == 0.0) return fail(out, code::NichtGefunden, kNotPossible);
  if (mo.type == chart::typ::PAKonvers || mo.type == chart::typ::Rhythmus) s = -s;
  if (same) {
    // A target that moves faster than the moving body turns the step around; the cusps of
    // the same chart turn with the day, as fast as the ascendant.
    const double fm = days_per_degree(body);
    if (g.kind == 2 &&
        (days_per_degree(g.body) < fm || (g.partner >= 0 && days_per_degree(g.partner) < fm)))
      s = -s;
    if (g.kind == 1 && days_per_degree(astro::body::Asc) < fm) s = -s;
  }

  // Missing data of the bodies the search reads end it; the user is asked once per body.
  std::set<int> relevant{body};
  if (same && g.kind == 2) {
    relevant.insert(g.body);
    if (g.partner >= 0) relevant.insert(g.partner);
  }
  const astro::MissingDataQuestion outer_ask = ctx.ask;
  std::set<int> asked;
  int missing_body = -1;
  ctx.ask = [&](int b, const std::string& message) {
    if (relevant.count(b) && missing_body < 0) missing_body = b;
    if (!asked.insert(b).second) return false;
    return outer_ask ? outer_ask(b, message) : false;
  };
  struct RestoreAsk {
    chart::CalcContext& c;
    astro::MissingDataQuestion a;
    ~RestoreAsk() { c.ask = std::move(a); }
  } restore{ctx, outer_ask};

  const bool station_check =
      (mo.type == chart::typ::Radix || mo.type == chart::typ::Transit ||
       mo.type == chart::typ::TransitLangsam || mo.type == chart::typ::Sekundaer) &&
      (!is_fast_point(body) || (same && g.kind == 2 && !is_fast_point(g.body)));
  const bool backward_node = body == astro::body::Mknoten && is_transit_like(mo.type);
  const int dir = p.direction;

  double x = target_point(target, g);
  const double t0 = mo.uses_prog ? moving.prog_t : moving.t_1900;
  // The direction lock's slack is a day of real time; in progressed time a day is a year.
  const double slack = mo.uses_prog ? kLockSlack / 365.25 : kLockSlack;
  // Each calculation writes the title anew; the chart keeps its own (with the search mark).
  const std::string title = moving.Bezeichnung;
  const std::string title_suffix = moving.title_suffix;
  double t = t0, t_min = t0, t_max = t0;
  // The search starts from the deviation at the start, so that a crossing soon after it is
  // seen, rather than from a fixed half degree that a slow body may step past.
  const Deviation start =
      deviation_of(x, moving.lon[static_cast<std::size_t>(body)], mask, backward_node);
  double e = start.value;
  double w = 1.0;
  bool approach = true, crossing = false;
  int better = 0, worse = 0, station = 0, escapes = 0, restarts = 0, lock = 0;
  int aspect = start.aspect;
  double prev_t = t, prev_dev = 0.0;  // the trial before, for the final refinement
  bool have_prev = false;
  bool jumped = false;
  bool e_fresh = true;  // e was measured at the time the step starts from

  auto finish_failed_move = [&](Moved m) {
    if (m == Moved::OutOfRange)
      return fail(out, code::AusserhalbZeit,
                  "liegt außerhalb des berechenbaren Zeitraums (5000 v.Chr - 3000 n.Chr).");
    if (missing_body >= 0)
      return fail(out, code::NichtGefunden,
                  "Für " + std::string(astro::body_names[static_cast<std::size_t>(missing_body)]) +
                      " fehlen Ephemeriden-Daten.");
    return fail(out, code::NichtGefunden, kNotPossible);
  };

  for (int iter = 1;; ++iter) {
    out.iterations = iter;
    if (options.progress && !options.progress(iter)) {
      out.cancelled = true;
      return fail(out, code::NichtGefunden, "Die Suche wurde abgebrochen.");
    }
    if (iter > options.max_iterations) {
      char text[160];
      std::snprintf(text, sizeof text, "Die Suche hat nach %d Schritten keinen Zeitpunkt gefunden.",
                    options.max_iterations);
      return fail(out, code::NichtGefunden, text);
    }
    // Step; in the approach phase of a one-way search always in that direction of time.
    const double t_before = t;
    if (dir != 0 && approach && !crossing) {
      t += (dir == 1 ? 1.0 : -1.0) * std::fabs(e / s * w);
    } else {
      t += e / s * w;
    }
    t_min = std::min(t_min, t);
    t_max = std::max(t_max, t);
    if (station_check) {
      // A weight worn down to nothing also means the body stands still short of the point:
      // the time change alone only falls below its limit for deviations of hundredths of a
      // degree.
      if (std::fabs(t - t_before) < kStationChange || std::fabs(w) < kStalledWeight) {
        if (++station > kStationCount) {
          if (std::fabs(e) < 1.0) {
            const Moved m = chart_at(moving, t, mo, ctx);
            if (m != Moved::Ok) return finish_failed_move(m);
            out.result = code::AmStillstand;
            break;
          }
          w = ++escapes;
          approach = true;
        }
      } else {
        station = 0;
      }
    }
    if (!in_range(t)) return finish_failed_move(Moved::OutOfRange);
    const Moved m = chart_at(moving, t, mo, ctx);
    if (m != Moved::Ok) return finish_failed_move(m);
    if (missing_body >= 0) return finish_failed_move(Moved::Failed);
    if (same) x = target_point(moving, g);
    const Deviation dv =
        deviation_of(x, moving.lon[static_cast<std::size_t>(body)], mask, backward_node);
    const double d = dv.value;
    jumped = false;
    if (dv.aspect == aspect) {
      // A step that starts far from the point may carry a fast body past it: the crossing
      // counts when it lands near the point, wherever it started (short of the wrap at 180).
      if (std::fabs(d) < 30.0 && std::fabs(e) < 150.0 && (d < 0.0) != (e < 0.0)) crossing = true;
      const bool was_better = better > 0, was_worse = worse > 0;
      bool control = false, ended = false;
      const bool is_better = std::fabs(d) <= std::fabs(e);
      if (is_better) {
        ++better;
        worse = 0;
        if (better >= 3) {
          approach = false;
          crossing = false;
          control = ended = true;
        }
      } else {
        ++worse;
        better = 0;
      }
      if (!ended) {
        if (crossing && lock == 0) {
          approach = false;
          crossing = false;
          control = true;
        } else if (!approach) {
          control = true;
        } else {
          w = 1.0;
        }
      }
      if (control) {
        const bool alternated = (is_better && was_worse) || (!is_better && was_better);
        if (alternated || !is_better || (station > 0 && std::fabs(d) < 1.0)) {
          if (std::fabs(w) > kMinWeight) w *= 0.7;
        } else if (std::fabs(d) > 3.0) {
          w = 1.0;
        }
        if (worse > 1) w = -w;
      }
    } else {
      approach = true;
      crossing = false;
      w = 1.0;
    }
    // Direction lock, whichever aspect is nearest: a one-way search never falls behind its
    // start by more than the slack.
    if ((dir == 1 && t < t0 - slack) || (dir == 2 && t > t0 + slack)) {
      t = dir == 1 ? t_max : t_min;
      w = ++restarts;
      approach = true;
      crossing = false;
      lock = 2;
      jumped = true;
    } else if (lock > 0) {
      --lock;
    }
    if (dv.aspect == aspect && !jumped && e_fresh) {
      prev_t = t_before;
      have_prev = true;
    } else {
      have_prev = false;
    }
    prev_dev = e;
    e_fresh = !jumped;
    aspect = dv.aspect;
    e = d;
    if (!jumped && std::fabs(e) <= kTolerance) {
      out.result = code::Gefunden;
      break;
    }
  }

  // Refinement by secant steps: the tolerance in degrees is minutes of time for the slow
  // bodies. A step is kept only when it brings the body nearer and stays on the side of a
  // one-way search.
  if (out.result == code::Gefunden && have_prev && std::fabs(prev_dev - e) > 0.0) {
    double ta = prev_t, da = prev_dev, tb = t, db = e;
    for (int k = 0; k < 4 && std::fabs(db) > 1e-9; ++k) {
      const double tc = tb - db * (tb - ta) / (db - da);
      if (!std::isfinite(tc) || std::fabs(tc - tb) > 4.0 * std::fabs(tb - ta) + 1e-12) break;
      if ((dir == 1 && tc < t0 - slack) || (dir == 2 && tc > t0 + slack)) break;
      if (chart_at(moving, tc, mo, ctx) != Moved::Ok) break;
      const double xc = same ? target_point(moving, g) : x;
      const Deviation dc =
          deviation_of(xc, moving.lon[static_cast<std::size_t>(body)], mask, backward_node);
      if (dc.aspect != aspect || !(std::fabs(dc.value) < std::fabs(db))) break;
      ta = tb;
      da = db;
      tb = tc;
      db = dc.value;
    }
    t = tb;
    e = db;
  }

  // The whole chart at the found moment; charts of their own moment show it in the zone in
  // force at their place.
  const Moved m = chart_at(moving, t, mo, ctx);
  if (m != Moved::Ok) return finish_failed_move(m);
  if (is_transit_like(mo.type) && chart::adopt_zone_in_force(moving, ctx))
    chart_at(moving, t, mo, ctx);
  moving.Bezeichnung = title;
  moving.title_suffix = title_suffix;
  out.aspect = aspect;
  out.deviation = e;
  out.target_lon = same ? target_point(moving, g) : x;
  out.time = t;
  out.jd_ut = moving.julian_day;
  if (!is_transit_like(mo.type)) {
    if (const auto jd = interest_jd(t, mo)) out.jd_ut = *jd;
  }
  return out.result;
}

namespace {

std::string two_digit_time(double hours, bool seconds) {
  long long total = std::llround(astro::norm360(hours * 15.0) / 15.0 * 3600.0);
  total %= 86400;
  char buf[48];
  if (seconds) {
    std::snprintf(buf, sizeof buf, "%02lld:%02lld:%02lld", total / 3600, total / 60 % 60,
                  total % 60);
  } else {
    std::snprintf(buf, sizeof buf, "%02lld:%02lld", total / 3600, total / 60 % 60);
  }
  return buf;
}

}  // namespace

void mark_search_copy(horoskop& moving) {
  moving.add_title_suffix("Suchen");
}

SearchResultText search_result_text(int result, const horoskop& moving) {
  SearchResultText r;
  if (result == code::Gefunden || result == code::AmStillstand) {
    r.state = "ist gefunden und geschieht";
    r.found = true;
    r.at_station = result == code::AmStillstand;
    const bool gregorian = moving.daten.Gregorianisch != 0;
    const double jd = moving.julian_day;
    // Universal time, to the minute as the dialog shows it: the date of the rounded minute.
    const double minute_jd = std::floor(jd * 1440.0 + 0.5) / 1440.0;
    const astro::CalendarDate ut = astro::calendar_from_jd(minute_jd, gregorian);
    r.date = astro::date_text(ut.day, ut.month, ut.year, gregorian).substr(0, 10);
    r.time = two_digit_time(ut.hours, false);
    const double second_jd = std::floor(jd * 86400.0 + 0.5) / 86400.0;
    r.ut_time = two_digit_time(astro::calendar_from_jd(second_jd, gregorian).hours, true);
    std::string datum = moving.daten.Datum;
    while (!datum.empty() && datum.back() == ' ') datum.pop_back();
    r.local_date = datum;
    r.local_time = astro::clock_time_text(moving.daten.Zeit);
    const double zone = std::fabs(moving.daten.Zeit_Diff) < 12.0
                            ? astro::decimal_from_packed(moving.daten.Zeit_Diff)
                            : 0.0;
    const long long minutes = std::llround(std::fabs(zone) * 60.0);
    char z[48];
    std::snprintf(z, sizeof z, "%c%lld:%02lld", zone < 0 ? '-' : '+', minutes / 60, minutes % 60);
    r.zone = z;
  } else if (result == code::AusserhalbZeit) {
    r.state = "liegt außerhalb des berechenbaren Zeitraums (5000 v.Chr - 3000 n.Chr).";
  } else {
    r.state = "konnte nicht gefunden werden.";
  }
  return r;
}

std::string search_result_name(std::string_view name,
                               const std::function<bool(const std::string&)>& taken) {
  std::string s(name);
  while (!s.empty() && s.back() == ' ') s.pop_back();
  auto is_digit = [](char c) { return c >= '0' && c <= '9'; };
  // At most 99 counters exist; after them the last candidate is taken as it is.
  for (int tries = 0; tries < 100; ++tries) {
    const std::size_t len = s.size();
    if (len >= 5 && s[len - 3] == 'S' && is_digit(s[len - 2]) && is_digit(s[len - 1])) {
      int counter = (s[len - 2] - '0') * 10 + (s[len - 1] - '0') + 1;
      if (counter > 99) counter = 1;
      s[len - 2] = static_cast<char>('0' + counter / 10);
      s[len - 1] = static_cast<char>('0' + counter % 10);
    } else {
      s += " S01";
    }
    if (!taken || !taken(s)) break;
  }
  return s;
}

}  // namespace tools
