/*
 * Turns a universal-time century count and an east longitude into a chart's moment.
 */
#include "astro/moment.h"

#include "astro/angles.h"
#include "astro/calendar.h"
#include "astro/elements.h"

namespace astro {

Moment prepare_moment(double t_1900, double geo_long_deg) {
  const double d = jd_from_century(t_1900) - kJdDayCountOrigin;
  const ElementSet el = evaluate_elements(d);
  Moment m;
  m.obliquity = el.eps * kDegToRad;
  // Hours: each 15 degrees of east longitude adds one hour.
  m.sid_time = sidereal_time(d, el.eps, el.dpsi) + geo_long_deg / 15.0;
  m.ramc = m.sid_time * 15.0 * kDegToRad;
  m.t_eph = d + delta_t_days(d);
  return m;
}

}  // namespace astro
