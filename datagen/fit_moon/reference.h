// Shared helpers of the lunar fit and its accuracy check: the reference ephemeris, time
// spans and a reproducible random sequence.
#pragma once

#include <swephexp.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "datagen/reference/reference.h"

namespace fitmoon {

inline constexpr double kJ2000 = 2451545.0;

inline double year_to_jd(double year) {
  return kJ2000 + (year - 2000.0) * 365.25;
}

// Deterministic on every platform (std:: distributions are not).
class Rng {
 public:
  explicit Rng(std::uint64_t seed) : s_(seed) {}
  double uniform() {  // [0, 1)
    s_ += 0x9E3779B97F4A7C15ull;
    std::uint64_t z = s_;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    return static_cast<double>(z >> 11) * (1.0 / 9007199254740992.0);
  }

 private:
  std::uint64_t s_;
};

struct RefPlace {
  double lon, lat, dist, speed;
};

// Geocentric place at ephemeris time jd_tt; stops the program when the reference had to
// fall back from its data files.
inline RefPlace reference(double jd_tt, int body, int flags) {
  double x[6];
  if (!refeph::calc_from_files(jd_tt, body, SEFLG_SPEED | flags, x)) {
    std::fprintf(stderr, "reference failed at JD %.5f body %d\n", jd_tt, body);
    std::exit(1);
  }
  return {x[0], x[1], x[2], x[3]};
}

}  // namespace fitmoon
