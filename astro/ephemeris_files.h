// Reader of the installed ephemeris data files "LRZ5_" (Jupiter to Pluto), "CHI_" (Chiron) and
// "CPJ2_" (Ceres, Pallas, Juno, Vesta): heliocentric places interpolated from the tabulated
// records with Everett's formula.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "astro/helio.h"

namespace astro {

// Layout of one family of data files. Each file covers 100000 days of JDe (Julian day in
// ephemeris time); record k of file n holds the moment JDe = n * 100000 + k * step + 0.5.
struct EphemerisFamily {
  std::string_view prefix;
  int step;    // days between records
  int bodies;  // bodies per record, three big-endian int32 fields each
  int record_bytes() const { return bodies * 3 * 4; }
};

inline constexpr int kEphemerisFileDays = 100000;
inline constexpr std::array<EphemerisFamily, 3> kEphemerisFamilies{{
    {"LRZ5_", 80, 5},  // Jupiter, Saturn, Uranus, Neptun, Pluto
    {"CHI_", 80, 1},   // Chiron
    {"CPJ2_", 20, 4},  // Ceres, Pallas, Juno, Vesta
}};
// Field units: longitude in 1/3600000 degree, distance and height in 1e-7 AU.
inline constexpr double kLonUnitsPerDegree = 3600000.0;
inline constexpr double kDistUnitsPerAu = 1e7;
// A record field pattern that marks a body the data could not serve at that moment.
inline constexpr std::int32_t kMissingField = INT32_MIN;

// File number of a day: floor(floor(JDe) / 100000), toward minus infinity.
std::int64_t ephemeris_file_number(double jde);
// "LRZ5_24", "LRZ5_M1".
std::string ephemeris_file_name(std::string_view prefix, std::int64_t number);

// Which family and which body slot serve an ephemeris code.
struct EphemerisSlot {
  int family = -1;  // index into kEphemerisFamilies, -1 when the code is not served
  int body = 0;
};
EphemerisSlot ephemeris_slot(int code);

class EphemerisFiles {
 public:
  explicit EphemerisFiles(std::string directory = "..\\ephem");
  ~EphemerisFiles();
  EphemerisFiles(const EphemerisFiles&) = delete;
  EphemerisFiles& operator=(const EphemerisFiles&) = delete;

  // Later opens use the new directory; open files and cached windows are dropped.
  void set_directory(std::string directory);
  const std::string& directory() const { return dir_; }

  // Heliocentric place (mean equinox of date) and its daily changes for ephemeris code 5..9,
  // 12 or 14..17 at the ephemeris day count t (JDe = t + 2433282.0). False when the code is
  // not served or the data are missing, unreadable or implausible; `out` is then unchanged.
  bool helio(int code, double t, HelioPlace& out);

  static bool serves(int code) { return ephemeris_slot(code).family >= 0; }

  // The heliocentric places carry the Sun's pull by Mercury, Venus, the Earth and Mars (up to
  // 3e-6 AU, periods of months), which records 80 days apart cannot follow: 0.02" of
  // interpolation error for Jupiter. With this on, that pull is added to each record before
  // the interpolation and taken off the result, from circular orbits of the four; the
  // tabulated values come back on a tabulation day (to 1e-7").
  void set_smooth_sun(bool on) { smooth_sun_ = on; }

  // True when `dir` holds "lrz5_24" and "chi_24", names compared without regard to case.
  static bool is_ephemeris_directory(const std::string& dir);

  void close();

  // Number of six-record windows read from the files so far.
  std::uint64_t window_loads() const { return window_loads_; }

 private:
  struct FileCloser {
    void operator()(std::FILE* f) const {
      if (f) std::fclose(f);
    }
  };
  static constexpr int kWindow = 6;
  static constexpr int kMaxFields = 15;

  struct Coefficients {
    double p = -1, q = 0;
    double e2p = 0, e2q = 0, e4p = 0, e4q = 0;  // value
    double d2p = 0, d2q = 0, d4p = 0, d4q = 0;  // derivative
  };

  struct FamilyState {
    std::unique_ptr<std::FILE, FileCloser> file;
    std::int64_t file_number = 0;
    bool window_valid = false;
    std::int64_t window_start = 0;                                 // grid index of the record at J0
    std::array<std::array<double, kMaxFields>, kWindow> values{};  // degrees and AU
    std::array<bool, 5> body_ok{};
    std::array<std::array<double, 2>, kWindow> sun{};  // the Sun's pull at the records, AU
    Coefficients coef;
  };

  bool load_window(int family, std::int64_t start);
  bool open_file(int family, std::int64_t number);
  static const Coefficients& coefficients(FamilyState& st, double p);

  std::string dir_;
  bool smooth_sun_ = false;
  std::array<FamilyState, 3> state_;
  std::uint64_t window_loads_ = 0;
};

}  // namespace astro
