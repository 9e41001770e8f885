// The reference ephemeris as the generators and checks use it: one session per program over
// the data files the build names (TARVIC_SWE_EPHE_PATH), and the heliocentric geometric place
// that the ephemeris files hold.
#pragma once

#include <swephexp.h>

#include <algorithm>
#include <cmath>

namespace refeph {

// Opens the reference over its data files and closes it at the end of the program.
class Session {
 public:
  explicit Session(const char* data_folder = TARVIC_SWE_EPHE_PATH) {
    swe_set_ephe_path(data_folder);
  }
  ~Session() { swe_close(); }
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;
};

// Heliocentric, geometric (no light time, aberration or deflection), mean equinox of date.
inline constexpr int kHeliocentricFlags =
    SEFLG_SWIEPH | SEFLG_HELCTR | SEFLG_TRUEPOS | SEFLG_NONUT | SEFLG_NOABERR | SEFLG_NOGDEFL;

// The reference's place at ephemeris time jde (longitude, latitude, distance and, with
// SEFLG_SPEED, their daily changes); false when it fails or cannot serve the moment from its
// data files (a silent fall-back to another theory would skew every comparison).
inline bool calc_from_files(double jde, int body, int flags, double x[6]) {
  char error[AS_MAXCH] = {0};
  const int used = swe_calc(jde, body, flags | SEFLG_SWIEPH, x, error);
  return used >= 0 && (used & SEFLG_SWIEPH) != 0 && std::isfinite(x[0]) && std::isfinite(x[1]) &&
         std::isfinite(x[2]);
}

// Largest and root-mean-square deviation of a series of differences.
struct ErrorStat {
  double max = 0, sum2 = 0;
  long n = 0;
  void add(double v) {
    max = std::max(max, std::fabs(v));
    sum2 += v * v;
    ++n;
  }
  double rms() const { return n ? std::sqrt(sum2 / static_cast<double>(n)) : 0.0; }
};

}  // namespace refeph
