// Delta T and sidereal time against the reference ephemeris on a small fixed table.
#include <gtest/gtest.h>
#include <swephexp.h>

#include <cmath>

#include "astro/angles.h"
#include "astro/calendar.h"
#include "astro/elements.h"

namespace astro {
namespace {

double reference_delta_t(double jd) {
  char serr[256] = {0};
  swe_set_ephe_path(TARVIC_SWE_EPHE_PATH);
  return swe_deltat_ex(jd, SEFLG_SWIEPH, serr) * 86400.0;
}

double row_jd(double year) {
  return kJd1900 + (year - 1900.0) * 365.25;
}

// Between two fixed rows the table follows the reference, bent by at most the larger of the
// two offsets that the fixed rows force on it.
TEST(TimeReference, DeltaTFollowsTheReferenceBetweenFixedRows) {
  const int fixed[] = {1637, 1700, 1750, 1800, 1850, 1900, 1950, 1980, 1990, 1999, 2000};
  for (int k = 0; k + 1 < 11; ++k) {
    const int a = fixed[k], b = fixed[k + 1];
    const double off_a =
        delta_t_seconds(row_jd(a) - kJdDayCountOrigin) - reference_delta_t(row_jd(a));
    const double off_b =
        delta_t_seconds(row_jd(b) - kJdDayCountOrigin) - reference_delta_t(row_jd(b));
    const double bound = std::max(std::fabs(off_a), std::fabs(off_b)) + 0.05;
    for (double year : {a + 0.5, (a + b) / 2.0 + 0.25, b - 0.5}) {
      const double jd = row_jd(year);
      EXPECT_LE(std::fabs(delta_t_seconds(jd - kJdDayCountOrigin) - reference_delta_t(jd)), bound)
          << year;
    }
  }
  // From 1950 on the fixed rows lie within a second of the reference.
  for (int year : {1950, 1962, 1975, 1985, 1995, 2000})
    EXPECT_NEAR(delta_t_seconds(row_jd(year) - kJdDayCountOrigin), reference_delta_t(row_jd(year)),
                1.0)
        << year;
}

// The reference holds the observed values up to 2022; ours agree with them from 2001 on,
// at the start of each year and, interpolated from yearly values, within the year.
TEST(TimeReference, DeltaTObservedSince2001) {
  for (double year = 2001.0; year <= 2022.0; year += 0.25) {
    const double jd = row_jd(year);
    const double bound = year == std::floor(year) ? 0.002 : 0.03;
    EXPECT_NEAR(delta_t_seconds(jd - kJdDayCountOrigin), reference_delta_t(jd), bound) << year;
  }
}

TEST(TimeReference, SiderealTimeWithinTwoTenthsOfASecond) {
  for (double jd = 2378496.5; jd < 2524593.5; jd += 7304.8317) {  // 1800..2200
    const double d = jd - kJdDayCountOrigin;
    const ElementSet el = evaluate_elements(d + delta_t_days(d));
    double diff = sidereal_time(d, el.eps, el.dpsi) - swe_sidtime(jd);
    diff -= 24.0 * std::round(diff / 24.0);
    EXPECT_LT(std::fabs(diff) * 3600.0, 0.2) << jd;
  }
}

}  // namespace
}  // namespace astro
