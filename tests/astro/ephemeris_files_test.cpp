#include "astro/ephemeris_files.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "astro/angles.h"

namespace astro {
namespace {

namespace fs = std::filesystem;

constexpr double kT0 = 2433282.0;  // JDe = t + kT0

struct Fields {
  std::int32_t lon, dist, z;
};
// Fields of body slot `body` for the record at grid index m (JDe = m * step + 0.5).
using Model = std::function<Fields(int body, std::int64_t m)>;

// A smooth orbit-like series: mean motion `n` degrees per day with a small equation of centre,
// distance a(1 - e cos M), height from an inclined plane.
struct Orbit {
  double L0, n, a, e, incl;
};
const Orbit kOrbits[3][5] = {
    {{34, 0.0831, 5.2, 0.048, 1.3},
     {100, 0.0335, 9.55, 0.055, 2.5},
     {200, 0.0117, 19.2, 0.046, 0.8},
     {300, 0.0060, 30.1, 0.009, 1.8},
     {250, 0.0040, 39.5, 0.2, 17.0}},
    {{10, 0.0195, 13.7, 0.2, 6.9}},
    {{80, 0.214, 2.77, 0.076, 10.6},
     {160, 0.213, 2.77, 0.1, 34.8},
     {240, 0.226, 2.67, 0.1, 13.0},
     {320, 0.272, 2.36, 0.089, 7.1}},
};

struct Place {
  double lon, r, z, dlon;
};
Place orbit_place(const Orbit& o, double jde) {
  const double days = jde - 2451545.0;
  const double M = (o.n * days) * kDegToRad;
  Place p;
  p.lon = norm360(o.L0 + o.n * days + 2 * o.e * kRadToDeg * std::sin(M));
  p.dlon = o.n * (1 + 2 * o.e * std::cos(M));
  p.r = o.a * (1 - o.e * std::cos(M));
  p.z = p.r * std::sin(o.incl * kDegToRad) * std::sin(M + 1.0);
  return p;
}

Model orbit_model(int family) {
  return [family](int body, std::int64_t m) {
    const double jde = static_cast<double>(m * kEphemerisFamilies[family].step) + 0.5;
    Place p = orbit_place(kOrbits[family][body], jde);
    auto lon = static_cast<std::int32_t>(std::llround(p.lon * 3600000.0));
    if (lon == 1296000000) lon = 0;
    return Fields{lon, static_cast<std::int32_t>(std::llround(p.r * 1e7)),
                  static_cast<std::int32_t>(std::llround(p.z * 1e7))};
  };
}

void put_be(std::vector<char>& out, std::int32_t v) {
  auto u = static_cast<std::uint32_t>(v);
  for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<char>((u >> s) & 0xff));
}

class EphemerisFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (fs::temp_directory_path() / "ephfiles_test_XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  // Writes file `number` of `family` under `name` (default: the standard name), holding the
  // first `records` records (all when negative).
  void write(int family, std::int64_t number, const Model& model, int records = -1,
             std::string name = "") {
    const EphemerisFamily& fam = kEphemerisFamilies[family];
    if (name.empty()) name = ephemeris_file_name(fam.prefix, number);
    const int per_file = kEphemerisFileDays / fam.step;
    if (records < 0) records = per_file;
    std::vector<char> bytes;
    for (int k = 0; k < records; ++k) {
      const std::int64_t m = number * per_file + k;
      for (int b = 0; b < fam.bodies; ++b) {
        Fields f = model(b, m);
        put_be(bytes, f.lon);
        put_be(bytes, f.dist);
        put_be(bytes, f.z);
      }
    }
    std::ofstream(dir_ / name, std::ios::binary).write(bytes.data(), std::ssize(bytes));
  }

  static double t_of(double jde) { return jde - kT0; }

  fs::path dir_;
};

TEST(EphemerisFileNames, NumberingAndNames) {
  EXPECT_EQ(ephemeris_file_number(2451545.0), 24);
  EXPECT_EQ(ephemeris_file_number(2399999.99), 23);
  EXPECT_EQ(ephemeris_file_number(0.0), 0);
  EXPECT_EQ(ephemeris_file_number(-0.5), -1);
  EXPECT_EQ(ephemeris_file_number(-100000.0), -1);
  EXPECT_EQ(ephemeris_file_number(-100000.5), -2);
  EXPECT_EQ(ephemeris_file_name("LRZ5_", 24), "LRZ5_24");
  EXPECT_EQ(ephemeris_file_name("CHI_", 0), "CHI_0");
  EXPECT_EQ(ephemeris_file_name("LRZ5_", -1), "LRZ5_M1");
  EXPECT_EQ(ephemeris_file_name("CPJ2_", -31), "CPJ2_M31");
}

TEST(EphemerisFileNames, CodesServed) {
  for (int code = -1; code <= 20; ++code) {
    const bool served = (code >= 5 && code <= 9) || code == 12 || (code >= 14 && code <= 17);
    EXPECT_EQ(EphemerisFiles::serves(code), served) << code;
  }
  EXPECT_EQ(ephemeris_slot(17).family, 2);
  EXPECT_EQ(ephemeris_slot(17).body, 3);  // Vesta is the fourth body of "CPJ2_"
}

TEST_F(EphemerisFilesTest, TabulationDayGivesTheTabulatedValueExactly) {
  for (int family = 0; family < 3; ++family) write(family, 24, orbit_model(family));
  EphemerisFiles files(dir_.string());
  const int codes[] = {5, 6, 7, 8, 9, 12, 14, 15, 16, 17};
  for (int code : codes) {
    const EphemerisSlot s = ephemeris_slot(code);
    const int step = kEphemerisFamilies[s.family].step;
    for (std::int64_t m : {std::int64_t{2400000 / step + 7}, std::int64_t{2451520 / step}}) {
      HelioPlace h;
      ASSERT_TRUE(files.helio(code, t_of(static_cast<double>(m * step) + 0.5), h)) << code;
      Fields f = orbit_model(s.family)(s.body, m);
      EXPECT_EQ(h.lon, f.lon / 3600000.0) << code;
      EXPECT_EQ(h.r, f.dist / 1e7) << code;
      EXPECT_EQ(h.z, f.z / 1e7) << code;
    }
  }
}

TEST_F(EphemerisFilesTest, SmoothedSunKeepsTabulationDaysAndMovesLittleBetween) {
  // The Sun's pull by the inner planets comes off again on the tabulation days (to its
  // second order, 1e-7"); between
  // them it changes the place by the part of the pull the records cannot follow (below
  // 0.05" for the outer bodies, never nothing).
  write(0, 24, orbit_model(0));
  EphemerisFiles plain(dir_.string()), smooth(dir_.string());
  smooth.set_smooth_sun(true);
  for (int code = 5; code <= 9; ++code) {
    for (std::int64_t m : {std::int64_t{2400000 / 80 + 7}, std::int64_t{2451520 / 80}}) {
      HelioPlace a, b;
      const double jde = static_cast<double>(m * 80) + 0.5;
      ASSERT_TRUE(plain.helio(code, t_of(jde), a));
      ASSERT_TRUE(smooth.helio(code, t_of(jde), b));
      EXPECT_NEAR(b.lon, a.lon, 1e-9) << code;
      EXPECT_NEAR(b.r, a.r, 1e-10) << code;
      ASSERT_TRUE(plain.helio(code, t_of(jde + 37.0), a));
      ASSERT_TRUE(smooth.helio(code, t_of(jde + 37.0), b));
      const double moved = std::fabs(diff_180(b.lon, a.lon)) * 3600.0;
      EXPECT_GT(moved, 1e-5) << code;
      EXPECT_LT(moved, 0.05) << code;
      EXPECT_LT(std::fabs(b.r - a.r), 2e-6) << code;
      EXPECT_EQ(b.z, a.z) << code;
    }
  }
}

// Everett with second differences is exact for cubics, with fourth differences for quintics;
// integer polynomials keep the tabulated values free of rounding. A quintic read with
// second differences misses by far more than the bounds below.
struct EverettCase {
  int family;
  int code;
  bool fourth;  // fourth differences: the series is a quintic, else a cubic
  double r0;    // distance (1e-7 AU) inside the body's plausible range
};

class EverettTest : public EphemerisFilesTest, public ::testing::WithParamInterface<EverettCase> {};

TEST_P(EverettTest, ReproducesPolynomialsAndTheirRates) {
  const EverettCase c = GetParam();
  const int step = kEphemerisFamilies[c.family].step;
  const std::int64_t mc = 2440000 / step;
  const int body = ephemeris_slot(c.code).body;
  // x counts steps from the record mc, small enough for a fine numerical derivative.
  auto poly = [&](double x) {
    const double lon = c.fourth ? 100e6 + 12e6 * x + 3e4 * x * x + 900 * x * x * x +
                                      40 * x * x * x * x + 3 * x * x * x * x * x
                                : 100e6 + 4e6 * x + 3e3 * x * x + 90 * x * x * x;
    const double r = c.r0 + 1e4 * x - 300 * x * x + 11 * x * x * x;
    const double z = 1e6 - 2e4 * x + 50 * x * x * x;
    return std::array<double, 3>{lon, r, z};
  };
  Model model = [&](int b, std::int64_t m) {
    if (b != body || m < mc - 10 || m > mc + 10) return orbit_model(c.family)(b, m);
    auto v = poly(static_cast<double>(m - mc));
    return Fields{static_cast<std::int32_t>(v[0]), static_cast<std::int32_t>(v[1]),
                  static_cast<std::int32_t>(v[2])};
  };
  write(c.family, 24, model);
  EphemerisFiles files(dir_.string());
  for (double p : {0.0, 0.125, 0.5, 0.77, 0.999}) {
    const double m = static_cast<double>(mc) + 1 + p;
    HelioPlace h;
    ASSERT_TRUE(files.helio(c.code, t_of(m * step + 0.5), h));
    auto v = poly(1 + p);
    const double eps = 1e-6;
    auto dv = poly(1 + p + eps);
    auto dv0 = poly(1 + p - eps);
    EXPECT_NEAR(h.lon, v[0] / 3600000.0, 1e-9) << c.code << " p=" << p;
    EXPECT_NEAR(h.r, v[1] / 1e7, 1e-12) << c.code << " p=" << p;
    EXPECT_NEAR(h.z, v[2] / 1e7, 1e-12) << c.code << " p=" << p;
    EXPECT_NEAR(h.dlon, (dv[0] - dv0[0]) / (2 * eps) / 3600000.0 / step, 1e-7) << c.code;
    EXPECT_NEAR(h.dr, (dv[1] - dv0[1]) / (2 * eps) / 1e7 / step, 1e-9) << c.code;
    EXPECT_NEAR(h.dz, (dv[2] - dv0[2]) / (2 * eps) / 1e7 / step, 1e-9) << c.code;
  }
}

// Fourth differences for Jupiter, Saturn, Chiron and the four small bodies, second
// differences for Uranus, Neptun and Pluto.
INSTANTIATE_TEST_SUITE_P(
    Families, EverettTest,
    ::testing::Values(EverettCase{0, 5, true, 5.2e7}, EverettCase{0, 6, true, 9.5e7},
                      EverettCase{0, 7, false, 19.2e7}, EverettCase{0, 9, false, 39.5e7},
                      EverettCase{1, 12, true, 13.7e7}, EverettCase{2, 14, true, 2.8e7},
                      EverettCase{2, 15, true, 2.8e7}, EverettCase{2, 16, true, 2.7e7},
                      EverettCase{2, 17, true, 2.4e7}));

struct StraddleCase {
  int family;
  int code;
  std::int64_t first_file;  // the window spans this file and the next
};

class StraddleTest : public EphemerisFilesTest,
                     public ::testing::WithParamInterface<StraddleCase> {};

TEST_P(StraddleTest, WindowAcrossTwoFilesReadsBoth) {
  const StraddleCase c = GetParam();
  const int step = kEphemerisFamilies[c.family].step;
  write(c.family, c.first_file, orbit_model(c.family));
  write(c.family, c.first_file + 1, orbit_model(c.family));
  EphemerisFiles files(dir_.string());
  const EphemerisSlot s = ephemeris_slot(c.code);
  // Grid index of the first record of the later file; windows starting at m0-3 .. m0+1 span
  // both files.
  const std::int64_t m0 = (c.first_file + 1) * (kEphemerisFileDays / step);
  for (std::int64_t n = m0 - 3; n <= m0 + 1; ++n) {
    for (double p : {0.0, 0.3, 0.8}) {
      const double jde = (static_cast<double>(n) + p) * step + 0.5;
      HelioPlace h;
      ASSERT_TRUE(files.helio(c.code, t_of(jde), h)) << n << " " << p;
      Place want = orbit_place(kOrbits[c.family][s.body], jde);
      EXPECT_NEAR(diff_180(h.lon, want.lon), 0.0, 1e-4) << n << " " << p;
      EXPECT_NEAR(h.r, want.r, 1e-6);
      EXPECT_NEAR(h.z, want.z, 1e-6);
      EXPECT_NEAR(h.dlon, want.dlon, 1e-5);
    }
  }
  // Without the later file only windows entirely inside the first one are served.
  fs::remove(dir_ / ephemeris_file_name(kEphemerisFamilies[c.family].prefix, c.first_file + 1));
  EphemerisFiles fresh(dir_.string());
  HelioPlace h;
  EXPECT_FALSE(fresh.helio(c.code, t_of((static_cast<double>(m0) - 2.5) * step + 0.5), h));
  EXPECT_TRUE(fresh.helio(c.code, t_of((static_cast<double>(m0) - 3.5) * step + 0.5), h));
}

INSTANTIATE_TEST_SUITE_P(Files, StraddleTest,
                         ::testing::Values(StraddleCase{0, 6, 23}, StraddleCase{1, 12, 23},
                                           StraddleCase{2, 16, 23}, StraddleCase{0, 9, -1},
                                           StraddleCase{2, 14, -1}));

TEST_F(EphemerisFilesTest, LongitudeCrossingZeroInterpolatesSmoothly) {
  // Vesta and Jupiter each crossing 0 degrees near JDe 2450000.
  write(0, 24, orbit_model(0));
  write(2, 24, orbit_model(2));
  EphemerisFiles files(dir_.string());
  for (int code : {5, 17}) {
    const EphemerisSlot s = ephemeris_slot(code);
    const Orbit& o = kOrbits[s.family][s.body];
    // Find a moment where the model longitude wraps, then sample densely around it.
    double cross = 2450000.0;
    while (orbit_place(o, cross + 1).lon > orbit_place(o, cross).lon) cross += 1;
    double previous = -1;
    for (double jde = cross - 100; jde <= cross + 100; jde += 0.7) {
      HelioPlace h;
      ASSERT_TRUE(files.helio(code, t_of(jde), h));
      Place want = orbit_place(o, jde);
      EXPECT_NEAR(diff_180(h.lon, want.lon), 0.0, 1e-4) << code << " " << jde;
      EXPECT_NEAR(h.dlon, want.dlon, 1e-5) << code << " " << jde;
      ASSERT_GE(h.lon, 0.0);
      ASSERT_LT(h.lon, 360.0);
      if (previous >= 0) {
        EXPECT_LT(std::fabs(diff_180(h.lon, previous)), 1.0);
      }
      previous = h.lon;
    }
  }
}

TEST_F(EphemerisFilesTest, MissingDataFailWithoutTouchingTheResult) {
  write(0, 24, orbit_model(0));
  EphemerisFiles files(dir_.string());
  HelioPlace h;
  h.lon = 123;
  EXPECT_FALSE(files.helio(12, t_of(2451545.0), h));  // no "CHI_" file
  EXPECT_FALSE(files.helio(14, t_of(2451545.0), h));  // no "CPJ2_" file
  EXPECT_FALSE(files.helio(5, t_of(2351545.0), h));   // no "LRZ5_23"
  EXPECT_FALSE(files.helio(0, t_of(2451545.0), h));   // not a file body
  EXPECT_FALSE(files.helio(13, t_of(2451545.0), h));
  EXPECT_FALSE(files.helio(5, std::nan(""), h));
  EXPECT_FALSE(files.helio(5, 1e300, h));
  EXPECT_EQ(h.lon, 123);
  EXPECT_TRUE(files.helio(5, t_of(2451545.0), h));

  EphemerisFiles elsewhere((dir_ / "nowhere").string());
  EXPECT_FALSE(elsewhere.helio(5, t_of(2451545.0), h));
}

TEST_F(EphemerisFilesTest, TruncatedFileFailsPastItsEnd) {
  write(1, 24, orbit_model(1), 100);  // records 0..99 of "CHI_24"
  EphemerisFiles files(dir_.string());
  HelioPlace h;
  const double start = 2400000.5;
  EXPECT_TRUE(files.helio(12, t_of(start + 80 * 50.5), h));
  EXPECT_TRUE(files.helio(12, t_of(start + 80 * 96.5), h));  // window ends at record 99
  EXPECT_FALSE(files.helio(12, t_of(start + 80 * 97.5), h));
  EXPECT_FALSE(files.helio(12, t_of(start + 80 * 500), h));

  // A record cut in the middle.
  std::error_code ec;
  fs::resize_file(dir_ / "CHI_24", 12 * 60 + 7, ec);
  ASSERT_FALSE(ec);
  EphemerisFiles again(dir_.string());
  EXPECT_TRUE(again.helio(12, t_of(start + 80 * 56.5), h));
  EXPECT_FALSE(again.helio(12, t_of(start + 80 * 57.5), h));
}

TEST_F(EphemerisFilesTest, GarbageAndDamagedRecordsFail) {
  // Random bytes in place of "CPJ2_24".
  std::vector<char> junk(48 * 5000);
  std::uint32_t state = 12345;
  for (char& c : junk) {
    state = state * 1664525u + 1013904223u;
    c = static_cast<char>(state >> 24);
  }
  std::ofstream(dir_ / "CPJ2_24", std::ios::binary).write(junk.data(), std::ssize(junk));
  EphemerisFiles files(dir_.string());
  HelioPlace h;
  for (int code = 14; code <= 17; ++code) {
    for (double jde = 2400100.5; jde < 2500000; jde += 997.3) {
      EXPECT_FALSE(files.helio(code, t_of(jde), h)) << code << " " << jde;
    }
  }

  // One damaged field spoils only its own body, and only in windows that contain it.
  const std::int64_t bad = 2450000 / 80;
  Model model = [&](int body, std::int64_t m) {
    Fields f = orbit_model(0)(body, m);
    if (m == bad && body == 1) f.dist = 1000;                      // Saturn at 0.0001 AU
    if (m == bad + 40 && body == 3) f.lon = f.lon + 10 * 3600000;  // Neptun jumps 10 degrees
    if (m == bad + 80 && body == 2) f.z = f.dist + 1;         // Uranus higher than it is distant
    if (m == bad + 120 && body == 4) f.dist = kMissingField;  // not served by the generator
    return f;
  };
  write(0, 24, model);
  files.set_directory(dir_.string());
  auto jde_at = [](std::int64_t m, double p) { return (static_cast<double>(m) + p) * 80 + 0.5; };
  EXPECT_FALSE(files.helio(6, t_of(jde_at(bad, 0.5)), h));
  EXPECT_TRUE(files.helio(5, t_of(jde_at(bad, 0.5)), h));
  EXPECT_TRUE(files.helio(6, t_of(jde_at(bad - 4, 0.5)), h));
  EXPECT_FALSE(files.helio(8, t_of(jde_at(bad + 40, 0.0)), h));
  EXPECT_TRUE(files.helio(6, t_of(jde_at(bad + 40, 0.0)), h));
  EXPECT_FALSE(files.helio(7, t_of(jde_at(bad + 80, 0.9)), h));
  EXPECT_FALSE(files.helio(9, t_of(jde_at(bad + 120, 0.2)), h));
  EXPECT_TRUE(files.helio(9, t_of(jde_at(bad + 124, 0.2)), h));
}

TEST_F(EphemerisFilesTest, DirectoryTestAndOpeningIgnoreCase) {
  EXPECT_FALSE(EphemerisFiles::is_ephemeris_directory(dir_.string()));
  write(0, 24, orbit_model(0), -1, "lrz5_24");
  EXPECT_FALSE(EphemerisFiles::is_ephemeris_directory(dir_.string()));
  write(1, 24, orbit_model(1), -1, "Chi_24");
  EXPECT_TRUE(EphemerisFiles::is_ephemeris_directory(dir_.string()));
  EXPECT_FALSE(EphemerisFiles::is_ephemeris_directory((dir_ / "missing").string()));

  std::string backslashed = dir_.string();
  std::replace(backslashed.begin(), backslashed.end(), '/', '\\');
  EXPECT_TRUE(EphemerisFiles::is_ephemeris_directory(backslashed + "\\"));
  EphemerisFiles files(backslashed);
  HelioPlace h;
  EXPECT_TRUE(files.helio(5, t_of(2451545.0), h));
  EXPECT_TRUE(files.helio(12, t_of(2451545.0), h));
}

TEST_F(EphemerisFilesTest, WindowIsReadOnceAndReusedPerFamily) {
  write(0, 24, orbit_model(0));
  write(2, 24, orbit_model(2));
  EphemerisFiles files(dir_.string());
  HelioPlace h;
  const double j0 = 2451520.5;  // a tabulation day of both steps
  ASSERT_TRUE(files.helio(5, t_of(j0 + 3), h));
  EXPECT_EQ(files.window_loads(), 1u);
  for (int code = 5; code <= 9; ++code) ASSERT_TRUE(files.helio(code, t_of(j0 + 79.9), h));
  EXPECT_EQ(files.window_loads(), 1u);
  ASSERT_TRUE(files.helio(14, t_of(j0 + 3), h));  // its own window
  EXPECT_EQ(files.window_loads(), 2u);
  ASSERT_TRUE(files.helio(6, t_of(j0), h));
  EXPECT_EQ(files.window_loads(), 2u);

  // The cached window answers even after the files are gone; the next window cannot be read.
  HelioPlace cached;
  ASSERT_TRUE(files.helio(7, t_of(j0 + 40), cached));
  fs::remove(dir_ / "LRZ5_24");
  files.close();  // drop the open handle as well; the window must be read again
  EXPECT_FALSE(files.helio(7, t_of(j0 + 40), h));
  write(0, 24, orbit_model(0));
  ASSERT_TRUE(files.helio(7, t_of(j0 + 40), h));
  EXPECT_EQ(h.lon, cached.lon);
  ASSERT_TRUE(files.helio(7, t_of(j0 + 80), h));
  EXPECT_EQ(files.window_loads(), 5u);
}

TEST_F(EphemerisFilesTest, NewDirectoryIsUsedForLaterRequests) {
  write(0, 24, orbit_model(0));
  fs::create_directory(dir_ / "other");
  Model shifted = [](int body, std::int64_t m) {
    Fields f = orbit_model(0)(body, m);
    f.lon = (f.lon + 3600000) % 1296000000;
    return f;
  };
  fs::path keep = dir_;
  dir_ = keep / "other";
  write(0, 24, shifted);
  dir_ = keep;

  EphemerisFiles files(dir_.string());
  HelioPlace a, b;
  ASSERT_TRUE(files.helio(8, t_of(2451545.0), a));
  files.set_directory((dir_ / "other").string());
  EXPECT_EQ(files.directory(), (dir_ / "other").string());
  ASSERT_TRUE(files.helio(8, t_of(2451545.0), b));
  EXPECT_NEAR(diff_180(b.lon, a.lon), 1.0, 1e-9);
}

}  // namespace
}  // namespace astro
