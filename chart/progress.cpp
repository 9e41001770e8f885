/*
 * Computes charts directed from a source chart for a date of interest. It covers the progressed
 * moment (one day after birth per year of life), the solar arc, primary directions, Multiple I,
 * the age point with the seven-year rhythm, and the inverse age point. calculate_directed finds
 * and checks the source and hands over to calculate_directed_from, which parses the chart's own
 * input as the date of interest and branches by type. progress_chart overwrites the chart's tag,
 * monat and jahr with the progressed date, so later steps that read them, such as
 * interpolated_axes, see the progressed day. The chart's type is set only after a branch succeeds.
 */
#include "chart/progress.h"

#include <cmath>
#include <cstdint>
#include <string>

#include "astro/angles.h"
#include "astro/bodies.h"
#include "astro/calendar.h"
#include "astro/houses.h"
#include "astro/moment.h"

namespace chart {
namespace {

constexpr int kAsc = astro::body::Asc;
constexpr int kMc = astro::body::MC;
// Bodies 0 up to this index are filled from the ephemeris; the axes lon[kAsc] and lon[kMc] are set
// separately by each type.
constexpr int kLastFilled = astro::body::GaCent;
// In a solar-arc chart only this many daymot entries receive the Sun's motion; the rest keep their
// values.
constexpr std::size_t kDaymotCopied = 16;

// Age point steps of the inverse, in centuries: six years per house for a radix, one month
// per house for any other chart, seven years for the rhythm.
constexpr double kAgeStepRadix = 0.06;
constexpr double kAgeStepOther = 0.0008333333333333334;
constexpr double kRhythmStep = 0.07;

// Far more steps than any pair of dates in the calendar range needs; only a guard.
constexpr int kAgeStepLimit = 100000;

bool gregorian(const horoskop& h) {
  return h.daten.Gregorianisch != 0;
}

// The zone difference in hours; a magnitude of 12 or more is no zone.
double zone_hours(const horoskop& h) {
  const double z = h.daten.Zeit_Diff;
  // Only in-range packed zones are converted to decimal hours; a value of ±12 or more yields 0, so
  // the local date then equals the universal one.
  return std::fabs(z) < 12.0 ? astro::decimal_from_packed(z) : 0.0;
}

astro::HouseSystem house_system(const horoskop& h) {
  return h.hausflg <= astro::kEqual ? static_cast<astro::HouseSystem>(h.hausflg) : astro::kKoch;
}

void set_moment(horoskop& chart, const astro::Moment& m) {
  chart.t_eph = m.t_eph;
  chart.obliquity = m.obliquity;
  chart.sid_time = m.sid_time;
  chart.ramc = m.ramc;
}

// Moment and bodies 0..22 at the target century count; the chart keeps its own t_1900.
int fill_at(horoskop& chart, double target_t, const std::string& date, CalcContext& ctx) {
  // The moment must be set first because the fill target reads chart.t_eph, which set_moment has
  // just replaced.
  set_moment(chart, astro::prepare_moment(target_t, chart.GeoLong));
  astro::FillTarget target{target_t,     chart.t_eph,  chart.lon, chart.lat,
                           chart.radius, chart.daymot, date};
  // Passes on fill_positions' result; zero means an ephemeris stop, which callers treat as
  // failure.
  return astro::fill_positions(ctx.eph, target, 0, kLastFilled, ctx.ask);
}

void copy_positions(horoskop& chart, const horoskop& source) {
  chart.lon = source.lon;
  chart.lat = source.lat;
  chart.radius = source.radius;
  chart.daymot = source.daymot;
}

}  // namespace

double birthday_jd(const horoskop& source, int year) {
  return astro::julian_day(source.monat, source.tag, year, source.gr_time, gregorian(source));
}

ProgressedMoment progressed_moment(const horoskop& source, double jd, int year) {
  const double b0 = birthday_jd(source, year);
  // Takes the neighbouring birthday on the other side of jd, so that ba <= jd < bb even when jd
  // falls exactly on b0.
  const int other = b0 > jd ? year - 1 : year + 1;
  const double b1 = birthday_jd(source, other);
  const bool b0_first = b0 < b1;
  const double ba = b0_first ? b0 : b1;
  const double bb = b0_first ? b1 : b0;
  // Whole years of life are counted up to the earlier birthday of the pair.
  const int years = (b0_first ? year : other) - source.jahr;
  ProgressedMoment p;
  // Example: with a birthday of 1 June and jd on 1 October 2000, b0 (1 June 2000) lies before jd,
  // so b1 is 1 June 2001. That gives years = 20 and a fraction of about 122/365 ≈ 0.334, so
  // prog_jd = birth julian_day + 20.334 days.
  p.prog_jd = source.julian_day + years + (jd - ba) / (bb - ba);
  p.prog_t = astro::century_count(p.prog_jd);
  return p;
}

double progress_chart(const horoskop& source, horoskop& chart) {
  const ProgressedMoment p = progressed_moment(source, chart.julian_day, chart.jahr);
  chart.prog_jd = p.prog_jd;
  chart.prog_t = p.prog_t;
  const bool greg = gregorian(chart);
  const astro::CalendarDate local =
      astro::calendar_from_jd(p.prog_jd - zone_hours(chart) / 24.0, greg);
  chart.tag = static_cast<std::int16_t>(local.day);
  chart.monat = static_cast<std::int16_t>(local.month);
  chart.jahr = static_cast<std::int16_t>(local.year);
  chart.prog_time = local.hours;
  chart.prog_datum = astro::date_text(local, greg);
  return p.prog_t;
}

double solar_arc(const horoskop& source, double prog_t, SolarArcMethod method,
                 astro::Ephemeris& eph) {
  const double sun = source.lon[astro::body::Sonne];
  double directed = 0.0;
  if (method == SolarArcMethod::Naibod) {
    // Progressed centuries times 36000 equals progressed days times about 0.9856°; for example, 30
    // progressed days give about 29.57°.
    directed = (prog_t - source.t_1900) * 36000.0 + sun;
  } else if (method == SolarArcMethod::EinGrad) {
    // One degree per progressed day: centuries times days per century is the progressed day count
    // itself.
    directed = (prog_t - source.t_1900) * astro::kDaysPerCentury + sun;
  } else {
    // The other methods read the Sun from the ephemeris at the progressed moment, in the ephemeris
    // day count with delta T added; on a nonzero return, directed stays 0.
    const double d = astro::jd_from_century(prog_t) - astro::kJdDayCountOrigin;
    astro::BodyPosition p;
    if (eph.position(astro::body_code[astro::body::Sonne], d + astro::delta_t_days(d), p) == 0)
      directed = p.lon;
  }
  // The arc is the forward distance from the radix Sun to the directed Sun, normalised to [0,
  // 360).
  return astro::norm360(astro::norm360(directed) - sun);
}

double primary_direction_jd(const horoskop& source, double prog_jd, bool converse) {
  // The converse direction mirrors the elapsed interval: 20 days after birth becomes 20 days
  // before it.
  return converse ? source.julian_day - (prog_jd - source.julian_day) : prog_jd;
}

Axes interpolated_axes(const horoskop& source, const horoskop& day_of, double prog_jd,
                       double geo_long_deg, double geo_lat_rad) {
  const double j1 =
      astro::julian_day(day_of.monat, day_of.tag, day_of.jahr, source.gr_time, gregorian(day_of));
  // The day before j1 when j1 lies after prog_jd, else the day after. Counting whole days
  // from j1 also brackets prog_jd when a time of day beyond 0..24 h puts j1 more than a day
  // away from it.
  const double ja = j1 + std::floor(prog_jd - j1);
  const double jb = ja + 1.0;
  auto axes_at = [&](double jd) {
    const astro::Moment m = astro::prepare_moment(astro::century_count(jd), geo_long_deg);
    return Axes{astro::ascendant(m.ramc, m.obliquity, geo_lat_rad),
                astro::midheaven(m.ramc, m.obliquity)};
  };
  const Axes a = axes_at(ja);
  const Axes b = axes_at(jb);
  // f lies in [0, 1) because ja <= prog_jd < ja + 1.
  const double f = (prog_jd - ja) / (jb - ja);
  // Each difference goes through norm360 so that motion across 0° counts forward. For example,
  // a.asc 359° and b.asc 1° differ by 2°, so f = 0.5 yields 360°, normalised to 0°.
  return Axes{astro::norm360(a.asc + astro::norm360(b.asc - a.asc) * f),
              astro::norm360(a.mc + astro::norm360(b.mc - a.mc) * f)};
}

double multiple_longitude(double lon, double k) {
  // The sign is kept and only the degree within it is scaled. For example, 45° (sign 1, 15°
  // within) with k = 3 gives 30 + 45 = 75°.
  const double sign = std::floor(lon / 30.0);
  const double within = lon - sign * 30.0;
  return astro::norm360(sign * 30.0 + within * k);
}

double age_point(const horoskop& source, double jd, int type) {
  const int step = type == typ::Rhythmus ? 7 : 6;
  int n = 0;
  int count = 0;
  double next = birthday_jd(source, source.jahr);
  double prev = next;
  // Walks birthdays step years apart until the first one after jd, so prev and next bracket jd.
  // For example, age 10 with step 6 stops at count 2, with prev the 6th birthday and next the
  // 12th.
  do {
    n += step;
    ++count;
    prev = next;
    next = birthday_jd(source, source.jahr + n);
  } while (next <= jd && count < kAgeStepLimit);
  const double f = (jd - prev) / (next - prev);
  // The house index wraps every 12 steps, so the point starts again at the first cusp after 12
  // houses; in the age-10 example, h = 1 and f = 4/6.
  const int h = (count - 1) % 12;
  const auto& haus = source.haus;
  double point = 0.0;
  if (type == typ::Rhythmus) {
    const double from = haus[static_cast<std::size_t>(13 - h)];
    const double to = haus[static_cast<std::size_t>(12 - h)];
    // The rhythm runs backwards, from cusp 13 to cusp 12 for h = 0, then 12 to 11, subtracting the
    // forward width between the cusps times f.
    point = from - astro::norm360(from - to) * f;
  } else {
    const double from = haus[static_cast<std::size_t>(h + 1)];
    const double to = haus[static_cast<std::size_t>(h + 2)];
    // The age point moves forward from cusp h + 1 towards cusp h + 2 by f times their diff_180
    // difference; in the example, from haus[2] two thirds of the way to haus[3].
    point = from + astro::diff_180(to, from) * f;
  }
  return astro::norm360(point);
}

std::optional<double> inverse_age_point(const horoskop& chart, double lon, int type) {
  const auto& haus = chart.haus;
  int h = 13;
  for (std::size_t n = 1; n <= 12; ++n) {
    // Both distances are measured forward from haus[n], so a house spanning 0° still contains its
    // longitudes.
    if (astro::norm360(lon - haus[n]) < astro::norm360(haus[n + 1] - haus[n])) {
      h = static_cast<int>(n);
      break;
    }
  }
  // The thirteenth "house" has no cusp after it.
  if (h == 13) return std::nullopt;
  const double lower = haus[static_cast<std::size_t>(h)];
  const double upper = haus[static_cast<std::size_t>(h + 1)];
  const double width = astro::norm360(upper - lower);
  if (type == typ::Rhythmus) {
    // The rhythm counts backwards from the upper cusp. For example, lon halfway through house 12
    // gives (0.5 + 0) · 0.07 = 0.035 centuries, 3.5 years after t_1900.
    return chart.t_1900 + (astro::norm360(upper - lon) / width + 12 - h) * kRhythmStep;
  }
  const double step = chart.calc_typ == typ::Radix ? kAgeStepRadix : kAgeStepOther;
  // For example, lon halfway through house 3 of a radix gives (0.5 + 2) · 0.06 = 0.15 centuries,
  // 15 years after t_1900.
  return chart.t_1900 + (astro::norm360(lon - lower) / width + h - 1) * step;
}

int calculate_directed_from(horoskop& chart, const horoskop& source, int type, CalcContext& ctx) {
  if (&chart == &source) return 0;
  // Types without a calculation here return 0 before the chart's input is parsed, leaving the
  // chart as it was.
  switch (type) {
    case typ::Sonnenbogen:
    case typ::Sekundaer:
    case typ::Tertiaer:
    case typ::PADirekt:
    case typ::PAKonvers:
    case typ::MultipleI:
    case typ::Alterspunkt1:
    case typ::Alterspunkt2:
    case typ::Rhythmus:
      break;
    default:
      return 0;
  }
  // jd keeps the parsed date of interest, which later steps read after progress_chart has replaced
  // the date fields.
  if (!chart.moment_from_input()) return 0;
  const double jd = chart.julian_day;

  switch (type) {
    case typ::Sonnenbogen: {
      // The Sun's daily motion is read before anything changes; it then fills the first
      // kDaymotCopied entries below.
      const double own_motion = chart.daymot[astro::body::Sonne];
      progress_chart(source, chart);
      const double arc = solar_arc(source, chart.prog_t, ctx.solar_arc, ctx.eph);
      // Every body and every cusp moves by the same arc from the source's positions.
      for (std::size_t k = 0; k < kBodyCount; ++k)
        chart.lon[k] = astro::norm360(source.lon[k] + arc);
      for (std::size_t k = 0; k < kHausCount; ++k)
        chart.haus[k] = astro::norm360(source.haus[k] + arc);
      for (std::size_t k = 0; k < kDaymotCopied; ++k) chart.daymot[k] = own_motion;
      break;
    }
    case typ::Sekundaer: {
      // progress_chart must come first: fill_at uses prog_t and prog_datum, and interpolated_axes
      // reads the progressed tag, monat and jahr from the chart.
      progress_chart(source, chart);
      if (!fill_at(chart, chart.prog_t, chart.prog_datum, ctx)) return 0;
      // Unless the context asks for the residence, the axes use the source's birth place, which is
      // also stored into the chart.
      if (!ctx.secondary_at_residence) {
        chart.GeoLong = astro::decimal_from_packed(source.daten.geo.Laenge);
        chart.GeoLat = astro::decimal_from_packed(source.daten.geo.Breite) * astro::kDegToRad;
      }
      const Axes ax = interpolated_axes(source, chart, chart.prog_jd, chart.GeoLong, chart.GeoLat);
      chart.lon[kAsc] = ax.asc;
      chart.lon[kMc] = ax.mc;
      // Cusps 1 and 13 both hold the ascendant; the other cusps keep their previous values.
      chart.haus[1] = chart.haus[13] = ax.asc;
      chart.haus[10] = ax.mc;
      break;
    }
    case typ::Tertiaer: {
      // One day of life for each 27 days; the target date fields stay as they are.
      const double tertiary_jd = source.julian_day + (jd - source.julian_day) / 27.0;
      // For example, 270 days after birth gives a moment 10 days after birth; prog_jd and the date
      // fields are not touched.
      chart.prog_t = astro::century_count(tertiary_jd);
      const std::string date = astro::date_text(
          astro::calendar_from_jd(tertiary_jd, gregorian(chart)), gregorian(chart));
      if (!fill_at(chart, chart.prog_t, date, ctx)) return 0;
      break;
    }
    case typ::PADirekt:
    case typ::PAKonvers: {
      progress_chart(source, chart);
      const double directed = primary_direction_jd(source, chart.prog_jd, type == typ::PAKonvers);
      // The axes come from the sidereal time of the directed day at the source's longitude, while
      // the cusps use the chart's latitude and house system; the bodies keep their values.
      const astro::Moment m = astro::prepare_moment(astro::century_count(directed), source.GeoLong);
      chart.obliquity = m.obliquity;
      chart.sid_time = m.sid_time;
      chart.ramc = m.ramc;
      const astro::Houses hs =
          astro::compute_houses(m.ramc, m.obliquity, chart.GeoLat, house_system(chart));
      chart.haus = hs.haus;
      chart.lon[kAsc] = hs.asc;
      chart.lon[kMc] = hs.mc;
      break;
    }
    case typ::MultipleI: {
      progress_chart(source, chart);
      // k is the progressed age in days plus one; for example, prog_jd 20.3 days after birth gives
      // k = 21.3.
      const double k = chart.prog_jd - source.julian_day + 1.0;
      for (std::size_t i = 0; i < kBodyCount; ++i)
        chart.lon[i] = multiple_longitude(source.lon[i], k);
      break;
    }
    default: {  // age point, seven-year rhythm: the source's houses and bodies
      // Bodies and cusps are the source's; only the ascendant and cusps 1 and 13 carry the point
      // at jd.
      copy_positions(chart, source);
      chart.haus = source.haus;
      const double point = age_point(source, jd, type);
      chart.lon[kAsc] = point;
      chart.haus[1] = chart.haus[13] = point;
      break;
    }
  }
  // Reached only on success; every failure returns before the type changes.
  chart.set_type(type, ctx.selected, ctx.switches);
  return 1;
}

int calculate_directed(horoskop& chart, int type, CalcContext& ctx) {
  // A missing source, or one of an unsuitable type, returns 0 with the chart unchanged.
  const std::optional<horoskop> source = find_source(chart, ctx);
  if (!source || !is_valid_source_type(source->calc_typ)) return 0;
  return calculate_directed_from(chart, *source, type, ctx);
}

}  // namespace chart
