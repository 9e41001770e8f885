// A chart moved to another moment piece by piece, and one body of a directed chart made again
// from a source whose moment moved. Searches that change a birth time many times over (the
// birth-time correction, the constellation search) recompute only what they read instead of
// whole charts; each piece gives the same numbers as the full calculation.
#pragma once

#include <span>

#include "chart/calc.h"
#include "chart/horoskop.h"

namespace chart {

// What retime_chart recomputes besides the moment.
struct RetimeParts {
  bool houses = false;          // cusps and the axes lon[23], lon[24]
  std::span<const int> bodies;  // body indices 0..22; anything else is ignored
};

// Moves the chart to the century count t_1900: its input data (Datum, Zeit, tag, monat, jahr,
// gr_time, with the zone kept), julian_day, t_eph, obliquity, sid_time and ramc, then the parts
// asked for; every other position keeps its value. What it recomputes equals
// calculate(h, kFromMoment, ...). Erde and Er-Mond are derived from the Sun and the Moon,
// which are then recomputed with them. Returns 1, or 0 (the chart unchanged) for a moment
// outside the calendar, and 0 after the user stopped on missing ephemeris data.
int retime_chart(horoskop& h, double t_1900, const RetimeParts& parts, CalcContext& ctx);

// Recomputes lon[body] (0..24) of a directed or transit chart from `source` as it stands now,
// for the chart's own calc_typ and input data, as calculate_directed_from (types 11..16, 18..20)
// or calculate (types 9, 10) would. What is read from the source: its moment (julian_day,
// t_1900, tag, monat, jahr, gr_time, place) for every directed type, and besides
//   11 Sonnenbogen  the source's Sun and lon[body];
//   16 Multiple I   the source's lon[body];
//   18, 20          the source's houses (the point is lon[23]; other bodies copy the source's).
// Transits (9, 10) do not depend on the source and keep their value. Bodies a type does not
// compute (P-A direkt/konvers outside the axes, Sekundär's Asc/MC need the chart's place)
// follow the full calculation too. Returns 1, or 0 for a type without a calculation, a body
// outside 0..24, an unparsable date, or an ephemeris stop.
int redirect_body(horoskop& directed, const horoskop& source, int body, CalcContext& ctx);

}  // namespace chart
