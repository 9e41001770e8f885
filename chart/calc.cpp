#include "chart/calc.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>

#include "astro/angles.h"
#include "astro/bodies.h"
#include "astro/calendar.h"
#include "astro/elements1900.h"
#include "astro/moment.h"
#include "chart/progress.h"

namespace chart {
namespace {

constexpr int kEventRecord = 6;
constexpr int kSunCode = 0;
constexpr int kMoonCode = 1;
constexpr double kSolarDivisor = 1.1;  // a little above the Sun's daily motion
constexpr double kLunarDivisor = 12.0;
constexpr double kSolarTolerance = 2e-6;  // degrees
constexpr double kLunarTolerance = 1e-5;
// The searches shrink the error by 0.1 (Sun) or at worst 0.3 (Moon) per step and need about
// ten steps; the bound only stops data that are not numbers from looping for ever.
constexpr int kMaxReturnSteps = 100;
constexpr double kLunarSeriesStep = 30.0 / astro::kDaysPerCentury;
constexpr unsigned kMaxSolarSeries = 10;  // the dialog's limits
constexpr unsigned kMaxLunarSeries = 12;
constexpr std::size_t kMemberNameLength = 22;
constexpr int kLastPersonarBody = 24;

// The zone difference in decimal hours as the input data rebuilt from a moment use it.
double zone_hours(const horoskop& h) {
  const double z = h.daten.Zeit_Diff;
  return std::fabs(z) < 12.0 ? astro::decimal_from_packed(z) : 0.0;
}

// The longest prefix of at most n characters (UTF-8 code points).
std::string cut_chars(const std::string& s, std::size_t n) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const auto c = static_cast<unsigned char>(s[i]);
    if ((c & 0xC0) != 0x80) {
      if (count == n) return s.substr(0, i);
      ++count;
    }
  }
  return s;
}

// Moves the ephemeris day count t until the body's longitude is the target. With
// `last_before` the first step goes back whenever the target lies ahead, so the search ends
// at the last return before t. Nothing when the longitude is not a number or the search does
// not settle.
std::optional<double> find_longitude(astro::Ephemeris& eph, int code, double target, double t,
                                     double divisor, double tolerance, bool last_before) {
  for (int step = 0; step < kMaxReturnSteps; ++step) {
    astro::BodyPosition p;
    if (eph.position(code, t, p) != 0 || !std::isfinite(p.lon) || !std::isfinite(t)) break;
    double d = astro::diff_180(target, p.lon);
    // A start that is the return itself stays there: testing the first-step rule before the
    // tolerance would send a recalculation back by a whole period for a rounding error.
    if (std::fabs(d) <= tolerance) return t;
    if (step == 0 && last_before && d > 0.0) d -= 360.0;
    t += d / divisor;
  }
  return std::nullopt;
}

// The last return of the body before the Julian day `start`, to the source's longitude.
std::optional<double> last_return_before(astro::Ephemeris& eph, int code, double target,
                                         double start_jd) {
  const bool sun = code == kSunCode;
  return find_longitude(eph, code, target, start_jd - astro::kJdDayCountOrigin,
                        sun ? kSolarDivisor : kLunarDivisor,
                        sun ? kSolarTolerance : kLunarTolerance, true);
}

// A return found at ephemeris day count t becomes a chart at the chart's own place, its
// clock in the zone in force there and then rather than the source's.
int finish_return(horoskop& h, double t, int type, CalcContext& ctx) {
  const double d_ut = t - astro::delta_t_days(t);
  h.t_1900 = astro::century_count(d_ut + astro::kJdDayCountOrigin);
  h.GeoLong = astro::decimal_from_packed(h.daten.geo.Laenge);
  h.GeoLat = astro::decimal_from_packed(h.daten.geo.Breite) * astro::kDegToRad;
  adopt_zone_in_force(h, ctx);
  return calculate(h, kFromMoment, type, ctx);
}

// The zone in force at the chart's place at the local clock of Julian day jd in `zone`.
std::optional<double> zone_at(const horoskop& h, double jd, double zone, const CalcContext& ctx) {
  horoskop clock;
  clock.daten.Gregorianisch = h.daten.Gregorianisch;
  clock.daten.Zeit_Diff = zone;
  clock.input_from_julian_day(jd);
  const auto z = ctx.zone_in_force(h.daten.geo, clock.daten.Datum.substr(0, 10), clock.daten.Zeit);
  if (!z || !std::isfinite(*z) || !(std::fabs(*z) < 12.0)) return std::nullopt;
  return z;
}

// Local midnight at the start of the given calendar day, as a Julian day of universal time.
double local_midnight_jd(const horoskop& h, int day, int month, int year) {
  return astro::julian_day(month, day, year, zone_hours(h), h.daten.Gregorianisch != 0);
}

enum class LunarStart { DayBegins, DayEnds };

int lunar_return_from(horoskop& h, CalcContext& ctx, LunarStart start) {
  std::string datum = h.daten.Datum;
  const auto date = astro::parse_date_text(datum, h.daten.Gregorianisch != 0);
  if (!date) return 0;
  const int day = date->day + (start == LunarStart::DayEnds ? 1 : 0);
  const double start_jd = local_midnight_jd(h, day, date->month, date->year);
  const auto src = find_source(h, ctx);
  if (!src) return 0;
  const auto t = last_return_before(ctx.eph, kMoonCode, src->lon[astro::body::Mond], start_jd);
  if (!t || !finish_return(h, *t, typ::Lunar, ctx)) return 0;
  h.add_lunar_title();
  return 1;
}

// Member charts of a group chart: the two current charts, or the Radix charts named in
// ref_id (the document's first, else the database's, which then joins the document).
std::vector<horoskop> gather_members(const horoskop& h, int type, CalcContext& ctx) {
  std::vector<horoskop> members;
  if (!ctx.source) return members;
  if (type == typ::Composite || type == typ::Combine) {
    if (const horoskop* a = ctx.source->current_first()) members.push_back(*a);
    if (const horoskop* b = ctx.source->current_second()) members.push_back(*b);
    return members;
  }
  for (const std::uint32_t id : h.ref_id) {
    if (id == 0) continue;
    bool found = false;
    for (const horoskop* c : ctx.source->document_charts()) {
      if (c && c != &h && c->calc_typ == typ::Radix && c->VR_ID == id) {
        members.push_back(*c);
        found = true;
        break;
      }
    }
    if (found) continue;
    if (auto stored = ctx.source->read_stored(typ::Radix, id)) {
      ctx.source->add_to_document(*stored);
      members.push_back(std::move(*stored));
    }
  }
  return members;
}

// House system and, for a chart without a name, a name made of the members' names.
void take_from_members(horoskop& h, const std::vector<horoskop>& m, std::string_view third) {
  if (m.empty()) return;
  h.hausflg = m[0].hausflg;
  if (!h.daten.Name.empty()) return;
  h.daten.Name = cut_chars(m[0].daten.Name, kMemberNameLength);
  if (h.daten.Name.empty()) return;  // nothing was built
  if (m.size() > 1) h.daten.Name += " & " + cut_chars(m[1].daten.Name, kMemberNameLength) + " ";
  if (m.size() > 2) h.daten.Name += third;
}

}  // namespace

void prepare_moment(horoskop& h) {
  prepare_moment_at(h, h.t_1900);
}

void prepare_moment_at(horoskop& h, double t_1900) {
  const astro::Moment m = astro::prepare_moment(t_1900, h.GeoLong);
  h.t_eph = m.t_eph;
  h.obliquity = m.obliquity;
  h.sid_time = m.sid_time;
  h.ramc = m.ramc;
}

astro::Houses compute_chart_houses(horoskop& h) {
  const auto sys =
      h.hausflg <= astro::kEqual ? static_cast<astro::HouseSystem>(h.hausflg) : astro::kKoch;
  const astro::Houses r = astro::compute_houses(h.ramc, h.obliquity, h.GeoLat, sys);
  h.haus = r.haus;
  h.lon[astro::body::Asc] = r.asc;
  h.lon[astro::body::MC] = r.mc;
  return r;
}

bool houses_fell_back(const horoskop& h) {
  return h.hausflg != astro::kEqual && astro::within_polar_circle(h.obliquity, h.GeoLat);
}

int fill_chart_positions(horoskop& h, double T, CalcContext& ctx) {
  astro::FillTarget f{T, h.t_eph, h.lon, h.lat, h.radius, h.daymot, h.daten.Datum};
  return astro::fill_positions(ctx.eph, f, 0, astro::body::GaCent, ctx.ask);
}

int calculate(horoskop& h, int mode, int type, CalcContext& ctx) {
  if (mode == kFromInput) {
    if (!h.moment_from_input()) return 0;
  } else if (mode == kFromMoment) {
    // The calendar's range, -5000..3000; anything else is no moment.
    const double jd = astro::jd_from_century(h.t_1900);
    if (!std::isfinite(jd) || jd < -106000.0 || jd > 2817000.0) return 0;
    h.input_from_moment();
  } else {
    return 0;
  }
  prepare_moment(h);
  compute_chart_houses(h);
  if (!fill_chart_positions(h, h.t_1900, ctx)) return 0;
  h.set_type(type, ctx.selected, ctx.switches);
  h.RadixGeoLong = h.GeoLong;
  h.RadixGeoLat = h.GeoLat;
  return 1;
}

bool adopt_zone_in_force(horoskop& h, const CalcContext& ctx) {
  if (!ctx.zone_in_force) return false;
  const double t_1900 = h.t_1900;
  const double jd = astro::jd_from_century(t_1900);
  if (!std::isfinite(jd)) return false;
  // A zone table dates each change in the clock of the zone before it, so the moment is read
  // in the clock of the zone in force a day earlier (settled from the chart's own zone): in
  // the repeated hour this finds the later zone, in the skipped one the earlier.
  const auto guess = zone_at(h, jd - 1.0, h.daten.Zeit_Diff, ctx);
  if (!guess) return false;
  const auto before = zone_at(h, jd - 1.0, *guess, ctx);
  const auto zone = zone_at(h, jd, before ? *before : *guess, ctx);
  if (!zone || *zone == h.daten.Zeit_Diff) return false;
  h.daten.Zeit_Diff = *zone;
  h.input_from_moment();
  h.t_1900 = t_1900;
  return true;
}

std::optional<horoskop> find_source(horoskop& h, CalcContext& ctx) {
  if (ctx.source) {
    for (const horoskop* c : ctx.source->document_charts()) {
      if (c && c != &h && c->calc_typ >= 0 && c->VR_ID == h.src_ID && c->calc_typ == h.src_calctyp)
        return *c;
    }
    if (auto stored = ctx.source->read_stored(h.src_calctyp, h.src_ID)) return stored;
  }
  ctx.tell(kSourceNotFound);
  if (h.record_kind != kEventRecord) h.calc_typ = -1;
  return std::nullopt;
}

int solar_return(horoskop& h, CalcContext& ctx) {
  double start_jd = 0.0;
  if (h.record_kind == kEventRecord) {
    if (!h.moment_from_input()) return 0;
    start_jd = h.julian_day;
  } else {
    // The end of the solar year in the chart's own zone, so that the return found lies in
    // that local year and the chart's date gives the same year back on recalculation.
    h.tag = 31;
    h.monat = 12;
    h.gr_time = 24.0 + zone_hours(h);
    start_jd = astro::julian_day(12, 31, h.jahr, h.gr_time, h.daten.Gregorianisch != 0);
  }
  const auto src = find_source(h, ctx);
  if (!src) return 0;
  const auto t = last_return_before(ctx.eph, kSunCode, src->lon[astro::body::Sonne], start_jd);
  if (!t || !finish_return(h, *t, typ::Solar, ctx)) return 0;
  h.add_solar_title(h.jahr);
  return 1;
}

int lunar_return(horoskop& h, CalcContext& ctx) {
  return lunar_return_from(h, ctx, LunarStart::DayBegins);
}

int personar_chart(horoskop& h, CalcContext& ctx) {
  const auto src = find_source(h, ctx);
  if (!src || src->calc_typ != typ::Radix) return 0;
  const int k = h.personar;
  if (k < 1 || k > kLastPersonarBody) return 0;
  const double target = src->lon[static_cast<std::size_t>(k)];
  const double start = src->t_eph + astro::norm360(target - src->lon[astro::body::Sonne]);
  const auto t =
      find_longitude(ctx.eph, kSunCode, target, start, kSolarDivisor, kSolarTolerance, false);
  if (!t || !finish_return(h, *t, typ::Personar, ctx)) return 0;
  h.add_personar_title();
  return 1;
}

double composite_longitude(std::vector<double> values) {
  if (values.empty()) return 0.0;
  // Sorting values that are not numbers would break the ordering the sort relies on.
  for (double v : values)
    if (!std::isfinite(v)) return std::numeric_limits<double>::quiet_NaN();
  for (double& v : values) v = astro::norm360(v);
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  std::size_t origin = 0;
  double largest = -1.0;
  for (std::size_t i = 0; i < n; ++i) {
    const double next = i + 1 < n ? values[i + 1] : values[0] + 360.0;
    const double gap = next - values[i];
    if (gap > largest) {
      largest = gap;
      origin = (i + 1) % n;
    }
  }
  const double o = values[origin];
  double sum = 0.0;
  for (double v : values) sum += astro::norm360(v - o);
  return astro::norm360(o + sum / static_cast<double>(n));
}

int composite_chart(horoskop& h, int type, CalcContext& ctx) {
  const std::vector<horoskop> m = gather_members(h, type, ctx);
  take_from_members(h, m, "+");
  const std::size_t n = m.size();
  if (n < 2) {
    h.calc_typ = -1;
    return 0;
  }
  double t_sum = 0.0;
  for (const horoskop& c : m) t_sum += c.t_1900;
  std::vector<double> values(n);
  for (std::size_t k = 0; k < kBodyCount; ++k) {
    for (std::size_t i = 0; i < n; ++i) values[i] = m[i].lon[k];
    h.lon[k] = composite_longitude(values);
  }
  for (std::size_t k = 0; k < kDetailCount; ++k) h.lat[k] = h.radius[k] = h.daymot[k] = 0.0;

  const double T = t_sum / static_cast<double>(n);
  h.t_1900 = T;
  h.obliquity = astro::obliquity_1900(T);
  // Right ascension of the composite midheaven, in the quadrant of its longitude.
  const double mc = h.lon[astro::body::MC] * astro::kDegToRad;
  h.ramc = astro::norm_rad(std::atan2(std::sin(mc) * std::cos(h.obliquity), std::cos(mc)));
  h.sid_time = h.ramc * astro::kRadToDeg / 15.0;
  h.GeoLong = astro::decimal_from_packed(h.daten.geo.Laenge);
  h.GeoLat = astro::decimal_from_packed(h.daten.geo.Breite) * astro::kDegToRad;
  // The mean moment, so that a stored composite restores it from its Julian day.
  h.julian_day = astro::jd_from_century(T);
  const double d = h.julian_day - astro::kJdDayCountOrigin;
  h.t_eph = d + astro::delta_t_days(d);
  h.gr_time = 0.0;
  h.daten.Zeit = 0.0;
  h.daten.Zeit_Diff = 0.0;
  h.daten.Datum.clear();
  h.h_anzahl = static_cast<std::uint16_t>(n);
  compute_chart_houses(h);
  h.set_type(type, ctx.selected, ctx.switches);
  h.add_member_count_title(static_cast<unsigned>(n));
  return 1;
}

int combine_chart(horoskop& h, int type, CalcContext& ctx) {
  const std::vector<horoskop> m = gather_members(h, type, ctx);
  take_from_members(h, m, "++");
  const std::size_t n = m.size();
  if (n < 2) {
    h.calc_typ = -1;
    return 0;
  }
  double t_sum = 0.0, long_sum = 0.0, lat_sum = 0.0;
  for (const horoskop& c : m) {
    t_sum += c.t_1900;
    long_sum += c.GeoLong;
    lat_sum += c.GeoLat;
  }
  const double count = static_cast<double>(n);
  h.t_1900 = t_sum / count;
  h.GeoLong = long_sum / count;
  h.GeoLat = lat_sum / count;
  h.daten.geo.Breite = astro::packed_from_decimal(h.GeoLat * astro::kRadToDeg);
  h.daten.geo.Laenge = astro::packed_from_decimal(h.GeoLong);
  h.daten.geo.Ort.clear();
  h.daten.geo.Land.clear();
  h.h_anzahl = static_cast<std::uint16_t>(n);
  if (!calculate(h, kFromMoment, typ::GroupCombine, ctx)) return 0;
  h.set_type(type, ctx.selected, ctx.switches);
  h.add_member_count_title(static_cast<unsigned>(n));
  return 1;
}

namespace {

// One chart of a type, as made new (Solar and Lunar from their dialog inputs).
int calculate_new(horoskop& h, int type, CalcContext& ctx) {
  switch (type) {
    case typ::Personar:
      return personar_chart(h, ctx);
    case typ::Solar:
      return solar_return(h, ctx);
    case typ::Lunar:
      return lunar_return(h, ctx);
    case typ::GroupComposite:
    case typ::Composite:
      return composite_chart(h, type, ctx);
    case typ::GroupCombine:
    case typ::Combine:
      return combine_chart(h, type, ctx);
    case typ::Radix:
    case typ::Ereignis:
    case typ::Transit:
    case typ::TransitLangsam:
      return calculate(h, kFromInput, type, ctx);
    default:
      if (type >= typ::Sonnenbogen && type <= typ::Rhythmus && type != typ::MultipleII)
        return calculate_directed(h, type, ctx);
      return 0;
  }
}

}  // namespace

int create_chart(horoskop& h, int type, CalcContext& ctx,
                 const std::function<void(const horoskop&)>& add) {
  auto hand_over = [&](const horoskop& c) {
    if (add) add(c);
  };
  if (type == typ::Personar) {
    const std::uint32_t mask = h.personar_mask;
    h.personar_mask = 0;
    h.partner_bit = 0;
    int made = 0;
    horoskop previous;
    for (int k = 1; k <= kLastPersonarBody; ++k) {
      if ((mask & (std::uint32_t{1} << k)) == 0) continue;
      horoskop next;
      if (made > 0) next = previous;
      horoskop& c = made == 0 ? h : next;
      c.personar = static_cast<std::uint16_t>(k);
      if (!personar_chart(c, ctx)) break;
      hand_over(c);
      previous = c;
      ++made;
    }
    return made > 0 ? 1 : 0;
  }
  if (type == typ::Solar || type == typ::Lunar) {
    const bool solar = type == typ::Solar;
    unsigned count = std::clamp<unsigned>(h.h_anzahl, 1, solar ? kMaxSolarSeries : kMaxLunarSeries);
    // A return belongs to no partnership group, whatever its source did.
    h.partner_bit = 0;
    if (solar && h.record_kind == kEventRecord) count = 1;
    h.h_anzahl = 0;
    const int first_year = h.jahr;
    if (!calculate_new(h, type, ctx)) return 0;
    hand_over(h);
    horoskop previous = h;
    for (unsigned i = 1; i < count; ++i) {
      horoskop next = previous;
      if (solar) {
        // Counted from the year asked for: a birthday at the turn of the year can leave a
        // calendar year without a return, and the previous chart's year would repeat it.
        next.jahr = static_cast<std::int16_t>(first_year + static_cast<int>(i));
      } else {
        next.t_1900 = previous.t_1900 + kLunarSeriesStep;
        next.input_from_moment();
      }
      if (!calculate_new(next, type, ctx)) break;
      hand_over(next);
      previous = next;
    }
    return 1;
  }
  if (!calculate_new(h, type, ctx)) return 0;
  hand_over(h);
  return 1;
}

int recalculate(horoskop& h, CalcContext& ctx) {
  const int type = h.calc_typ;
  switch (type) {
    case typ::Radix:
    case typ::Transit:
    case typ::TransitLangsam:
      return calculate(h, kFromInput, type, ctx);
    case typ::Personar:
      return personar_chart(h, ctx);
    case typ::Solar:
      return solar_return(h, ctx);
    case typ::Lunar:
      // The chart's date is the day of its return: search back from the end of that day.
      return lunar_return_from(h, ctx, LunarStart::DayEnds);
    case typ::GroupComposite:
      return composite_chart(h, type, ctx);
    case typ::GroupCombine:
      return combine_chart(h, type, ctx);
    case typ::Ereignis:
    case typ::Composite:
    case typ::Combine:
    case typ::MultipleII:
      return 0;
    default:
      if (type >= typ::Sonnenbogen && type <= typ::Rhythmus)
        return calculate_directed(h, type, ctx);
      return 0;
  }
}

}  // namespace chart
