// Progressions, directions, the age point and the seven-year rhythm: the progressed moment of
// a date of interest, the solar arc in its methods, the inverse age point, and the charts of
// types 11..16 and 18..20 computed from their source chart.
#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "astro/ephemeris.h"
#include "chart/calc.h"
#include "chart/horoskop.h"

namespace chart {

// Method names of the list headings, by SolarArcMethod.
inline constexpr std::array<std::string_view, 4> solar_arc_method_names{
    "Naibod", "1 Grad", "individuell", "sekundär Direktionen"};

// Julian day (universal time) of the source's birthday in `year`: its month, day, gr_time and
// calendar.
double birthday_jd(const horoskop& source, int year);

struct ProgressedMoment {
  double prog_jd = 0.0;
  double prog_t = 0.0;
};

// One day after birth for each year of life, each year of life with its real length. jd is the
// date of interest (universal time), year its calendar year.
ProgressedMoment progressed_moment(const horoskop& source, double jd, int year);

// The progressed moment of the chart's own moment (julian_day, jahr): sets prog_jd and prog_t,
// and tag, monat, jahr, prog_time and prog_datum from prog_jd (the chart's calendar and zone).
// Returns prog_t.
double progress_chart(const horoskop& source, horoskop& chart);

// The solar arc in degrees [0, 360) for a progressed moment. The individual methods take the
// Sun from the ephemeris; missing data count as longitude 0.
double solar_arc(const horoskop& source, double prog_t, SolarArcMethod method,
                 astro::Ephemeris& eph);

// The Julian day whose sidereal time directs the axes: the progressed one, or mirrored at
// the birth for the converse direction.
double primary_direction_jd(const horoskop& source, double prog_jd, bool converse);

// Secondary-progressed axes: ascendant and midheaven at the source's time of day on the two
// days around prog_jd, interpolated. day_of is a chart whose tag, monat, jahr hold the
// progressed date and whose calendar flag applies.
struct Axes {
  double asc = 0.0;
  double mc = 0.0;
};
Axes interpolated_axes(const horoskop& source, const horoskop& day_of, double prog_jd,
                       double geo_long_deg, double geo_lat_rad);

// Multiple I: the degree within the sign multiplied by k.
double multiple_longitude(double lon, double k);

// Age point (types 18, 19: 6 years per house forward from the ascendant) or seven-year rhythm
// (type 20: 7 years per house backwards) of the source at the date of interest jd.
double age_point(const horoskop& source, double jd, int type);

// The century count at which the point of `type` reaches the longitude, from the chart's own
// houses and t_1900. Empty when no house holds the longitude (cusps that are not numbers).
std::optional<double> inverse_age_point(const horoskop& chart, double lon, int type);

// Types 11..16 and 18..20 from a source already found and checked. Parses the chart's own
// input data as the date of interest first. Returns 1, or 0 for a date that does not parse,
// an ephemeris stop, or a type without a calculation here (17 and all others).
int calculate_directed_from(horoskop& chart, const horoskop& source, int type, CalcContext& ctx);

// The recalculation of types 11..16 and 18..20: finds the source chart (it must be of a valid
// source type; a missing one is reported by find_source), then calculates. 1 or 0.
int calculate_directed(horoskop& chart, int type, CalcContext& ctx);

}  // namespace chart
