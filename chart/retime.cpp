/*
 * Recomputes parts of a chart after its moment moves, and single bodies of a directed chart after
 * its source moves. It reuses progress_chart, solar_arc, interpolated_axes, primary_direction_jd,
 * multiple_longitude and age_point, so each piece follows the same steps as the full calculation.
 * retime_chart sets the moment first and then fills only the listed bodies. redirect_body restores
 * the chart's own year before progressing again, because an earlier progression left the
 * progressed year in jahr.
 */
#include "chart/retime.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "astro/angles.h"
#include "astro/bodies.h"
#include "astro/calendar.h"
#include "astro/houses.h"
#include "astro/moment.h"
#include "chart/progress.h"

namespace chart {
namespace {

constexpr int kLastFilled = astro::body::GaCent;

bool in_calendar(double t_1900) {
  const double jd = astro::jd_from_century(t_1900);
  // Moments outside this fixed Julian day range, or not finite, are rejected before the chart
  // changes.
  return std::isfinite(jd) && jd >= -106000.0 && jd <= 2817000.0;
}

int fill_one(horoskop& h, int body, double T, const std::string& date, CalcContext& ctx) {
  astro::FillTarget f{T, h.t_eph, h.lon, h.lat, h.radius, h.daymot, date};
  // Fills the range from body to body, which is that one body alone.
  return astro::fill_positions(ctx.eph, f, body, body, ctx.ask);
}

// Bodies 0..22 at century count T with the chart's moment prepared for T; the chart's own
// t_1900 stays.
int fill_bodies_at(horoskop& h, double T, std::span<const int> bodies, const std::string& date,
                   CalcContext& ctx) {
  const astro::Moment m = astro::prepare_moment(T, h.GeoLong);
  h.t_eph = m.t_eph;
  h.obliquity = m.obliquity;
  h.sid_time = m.sid_time;
  h.ramc = m.ramc;
  // Erde comes from the Sun and Er-Mond from the Moon and Erde: their sources go first.
  std::array<bool, kLastFilled + 1> want{};
  // Indices outside 0..22 are skipped; a duplicate only marks the same entry again.
  for (const int b : bodies) {
    if (b < 0 || b > kLastFilled) continue;
    want[static_cast<std::size_t>(b)] = true;
    if (b == astro::body::Erde || b == astro::body::ErMond) want[astro::body::Sonne] = true;
    if (b == astro::body::ErMond) want[astro::body::Mond] = true;
  }
  // Each wanted body is filled once, in index order; the first ephemeris stop returns 0, with the
  // bodies filled before it already changed.
  for (int b = 0; b <= kLastFilled; ++b) {
    if (want[static_cast<std::size_t>(b)] && !fill_one(h, b, T, date, ctx)) return 0;
  }
  return 1;
}

// The year of the chart's own local date, which progress_chart replaces by the progressed one.
int own_year(const horoskop& h) {
  const double zone = astro::decimal_from_packed(h.daten.Zeit_Diff);
  // Subtracting the zone turns julian_day, in universal time, into the local calendar date whose
  // year progressed_moment needs.
  return astro::calendar_from_jd(h.julian_day - zone / 24.0, h.daten.Gregorianisch != 0).year;
}

// The progressed moment and date fields of the chart's own date of interest.
void progress_again(const horoskop& source, horoskop& directed) {
  // Without this reset, jahr would still hold the progressed year from the last progression, and
  // progressed_moment would bracket birthdays around the wrong year.
  directed.jahr = static_cast<std::int16_t>(own_year(directed));
  progress_chart(source, directed);
}

astro::HouseSystem house_system(const horoskop& h) {
  return h.hausflg <= astro::kEqual ? static_cast<astro::HouseSystem>(h.hausflg) : astro::kKoch;
}

}  // namespace

int retime_chart(horoskop& h, double t_1900, const RetimeParts& parts, CalcContext& ctx) {
  // Returns 0 before any field changes.
  if (!in_calendar(t_1900)) return 0;
  h.t_1900 = t_1900;
  // The order matters: the input fields are rebuilt from t_1900 first, then come the moment, the
  // cusps, and the bodies at the new date text.
  h.input_from_moment();
  prepare_moment(h);
  if (parts.houses) compute_chart_houses(h);
  if (!fill_bodies_at(h, h.t_1900, parts.bodies, h.daten.Datum, ctx)) return 0;
  return 1;
}

int redirect_body(horoskop& directed, const horoskop& source, int body, CalcContext& ctx) {
  if (body < 0 || body >= static_cast<int>(kBodyCount)) return 0;
  const auto b = static_cast<std::size_t>(body);
  const bool axis = body == astro::body::Asc || body == astro::body::MC;
  const int one[] = {body};
  switch (directed.calc_typ) {
    case typ::Transit:
    case typ::TransitLangsam:
      // Transits do not depend on the source, so the body keeps its value.
      return 1;
    case typ::Sonnenbogen: {
      progress_again(source, directed);
      const double arc = solar_arc(source, directed.prog_t, ctx.solar_arc, ctx.eph);
      directed.lon[b] = astro::norm360(source.lon[b] + arc);
      // Directing an axis also moves its cusps: Asc moves cusps 1 and 13, MC moves cusp 10.
      if (body == astro::body::Asc) directed.haus[1] = directed.haus[13] = directed.lon[b];
      if (body == astro::body::MC) directed.haus[10] = directed.lon[b];
      return 1;
    }
    case typ::Sekundaer: {
      progress_again(source, directed);
      // Any other body is filled alone at the progressed moment; the two axes are always
      // recomputed together.
      if (!axis) return fill_bodies_at(directed, directed.prog_t, one, directed.prog_datum, ctx);
      if (!ctx.secondary_at_residence) {
        directed.GeoLong = astro::decimal_from_packed(source.daten.geo.Laenge);
        directed.GeoLat = astro::decimal_from_packed(source.daten.geo.Breite) * astro::kDegToRad;
      }
      const Axes ax =
          interpolated_axes(source, directed, directed.prog_jd, directed.GeoLong, directed.GeoLat);
      directed.lon[astro::body::Asc] = ax.asc;
      directed.lon[astro::body::MC] = ax.mc;
      directed.haus[1] = directed.haus[13] = ax.asc;
      directed.haus[10] = ax.mc;
      return 1;
    }
    case typ::Tertiaer: {
      if (axis) return 1;  // a tertiary chart has no axes of its own
      // The tertiary moment comes straight from julian_day, so no progress_again is needed.
      const double jd = source.julian_day + (directed.julian_day - source.julian_day) / 27.0;
      directed.prog_t = astro::century_count(jd);
      const bool greg = directed.daten.Gregorianisch != 0;
      const std::string date = astro::date_text(astro::calendar_from_jd(jd, greg), greg);
      return fill_bodies_at(directed, directed.prog_t, one, date, ctx);
    }
    case typ::PADirekt:
    case typ::PAKonvers: {
      progress_again(source, directed);
      // Other bodies keep their values, but the date fields are still progressed first.
      if (!axis) return 1;  // only the axes are directed
      const double jd =
          primary_direction_jd(source, directed.prog_jd, directed.calc_typ == typ::PAKonvers);
      const astro::Moment m = astro::prepare_moment(astro::century_count(jd), source.GeoLong);
      directed.obliquity = m.obliquity;
      directed.sid_time = m.sid_time;
      directed.ramc = m.ramc;
      const astro::Houses hs =
          astro::compute_houses(m.ramc, m.obliquity, directed.GeoLat, house_system(directed));
      directed.haus = hs.haus;
      directed.lon[astro::body::Asc] = hs.asc;
      directed.lon[astro::body::MC] = hs.mc;
      return 1;
    }
    case typ::MultipleI: {
      progress_again(source, directed);
      const double k = directed.prog_jd - source.julian_day + 1.0;
      directed.lon[b] = multiple_longitude(source.lon[b], k);
      return 1;
    }
    case typ::Alterspunkt1:
    case typ::Alterspunkt2:
    case typ::Rhythmus: {
      // The cusps are the source's; a body other than the ascendant copies the source's longitude.
      directed.haus = source.haus;
      if (body != astro::body::Asc) {
        directed.lon[b] = source.lon[b];
        return 1;
      }
      const double point = age_point(source, directed.julian_day, directed.calc_typ);
      directed.lon[b] = point;
      directed.haus[1] = directed.haus[13] = point;
      return 1;
    }
    default:
      return 0;
  }
}

}  // namespace chart
