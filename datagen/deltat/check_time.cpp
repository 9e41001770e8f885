// Our Delta T (1637..2000) and Greenwich sidereal time (1800..2200) against the reference.
#include <swephexp.h>

#include <cmath>
#include <cstdio>

#include "astro/angles.h"
#include "astro/calendar.h"
#include "astro/elements.h"
#include "datagen/reference/reference.h"

namespace {

// Keeps the largest absolute difference with the position where it occurred, plus the sum of
// squares for the RMS; rms() gives 0 when nothing was added.
struct Stat {
  double max = 0, sum2 = 0, at = 0;
  long n = 0;
  void add(double diff, double where) {
    if (std::fabs(diff) > max) {
      max = std::fabs(diff);
      at = where;
    }
    sum2 += diff * diff;
    ++n;
  }
  double rms() const { return n ? std::sqrt(sum2 / static_cast<double>(n)) : 0.0; }
};

// swe_deltat_ex returns Delta T in days, so multiplying by 86400 gives seconds.
double reference_delta_t(double jd) {
  char serr[256] = {0};
  return swe_deltat_ex(jd, SEFLG_SWIEPH, serr) * 86400.0;
}

}  // namespace

int main() {
  const refeph::Session session;

  Stat start, mid;
  for (int y = 1637; y <= 2000; ++y) {
    // Each row's instant is counted in 365.25-day years from JD 2415020.0; for example, 1950 gives
    // 2415020 + 50 * 365.25 = 2433282.5.
    const double jd = 2415020.0 + (y - 1900) * 365.25;
    start.add(astro::delta_t_seconds(jd - astro::kJdDayCountOrigin) - reference_delta_t(jd), y);
    if (y < 2000) {
      // 182.625 days is half of a 365.25-day year. Year 2000 has no middle sample because it is
      // the last row.
      const double jm = jd + 182.625;
      mid.add(astro::delta_t_seconds(jm - astro::kJdDayCountOrigin) - reference_delta_t(jm),
              y + 0.5);
    }
  }
  std::printf("Delta T 1637..2000, ours - reference (s):\n");
  std::printf("  at the start of each year: max %.3f (at %.1f), RMS %.3f, %ld years\n", start.max,
              start.at, start.rms(), start.n);
  std::printf("  in the middle of each year: max %.3f (at %.1f), RMS %.3f\n", mid.max, mid.at,
              mid.rms());
  std::printf("  of which fixed by the given rows:");
  // Prints the single difference at each of these years rather than a statistic.
  for (int y : {1637, 1700, 1750, 1800, 1850, 1900, 1950, 1980, 1990, 1999, 2000}) {
    const double jd = 2415020.0 + (y - 1900) * 365.25;
    std::printf(" %d %+.2f", y,
                astro::delta_t_seconds(jd - astro::kJdDayCountOrigin) - reference_delta_t(jd));
  }
  std::printf("\n");

  // Sidereal time every 0.7305 days (200,000 moments) over 1800..2200.
  Stat st, mean_part;
  const double jd0 = 2378496.5, jd1 = 2524593.5;  // 1800-01-01, 2200-01-01
  const int steps = 200000;
  for (int i = 0; i <= steps; ++i) {
    const double jd = jd0 + (jd1 - jd0) * i / steps;
    const double d = jd - astro::kJdDayCountOrigin;
    // The elements are taken at ephemeris time (universal d plus Delta T in days), while
    // sidereal_time itself gets the universal d.
    const astro::ElementSet el = astro::evaluate_elements(d + astro::delta_t_days(d));
    double diff = astro::sidereal_time(d, el.eps, el.dpsi) - swe_sidtime(jd);
    // Folds the hour difference into -12..+12 so that a wrap past 24 h does not count as an error;
    // for example, 23.9998 becomes 23.9998 - 24 = -0.0002.
    diff -= 24.0 * std::round(diff / 24.0);
    const double year = 2000.0 + (jd - 2451545.0) / 365.25;
    st.add(diff * 3600.0, year);
    // The same with the reference's nutation and obliquity: what is left is the mean
    // sidereal time itself.
    double xx[6];
    char serr[256];
    // SE_ECL_NUT puts the true obliquity in xx[0] and the nutation in longitude in xx[2].
    swe_calc_ut(jd, SE_ECL_NUT, 0, xx, serr);
    double dm = astro::sidereal_time(d, xx[0], xx[2]) - swe_sidtime(jd);
    dm -= 24.0 * std::round(dm / 24.0);
    mean_part.add(dm * 3600.0, year);
  }
  std::printf("Sidereal time 1800..2200, ours - reference (seconds of time), %ld moments:\n", st.n);
  std::printf("  ours:                            max %.4f (at %.1f), RMS %.4f\n", st.max, st.at,
              st.rms());
  std::printf("  with the reference's nutation:   max %.4f (at %.1f), RMS %.4f\n", mean_part.max,
              mean_part.at, mean_part.rms());
  return 0;
}
