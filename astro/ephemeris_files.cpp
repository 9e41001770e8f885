#include "astro/ephemeris_files.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <system_error>

#include "astro/angles.h"
#include "base/stored_path.h"

namespace astro {

namespace {

constexpr double kJdeMinusT = kJdDayCountOrigin;  // JDe = t + 2433282.0
// Beyond this the file numbers stop making sense; it also keeps the integer casts defined.
constexpr double kMaxAbsJde = 1e9;

// Bounds that every record of a body must meet, wide enough for the secular changes of the
// orbits over the whole tabulated range. They reject damaged or foreign bytes, which would
// otherwise interpolate into silently wrong places.
struct BodyLimits {
  double r_min, r_max;  // AU
  double max_step_lon;  // largest heliocentric motion per tabular step, degrees
};

constexpr std::array<std::array<BodyLimits, 5>, 3> kLimits{{
    {{{4.5, 6.0, 12.0},     // Jupiter
      {8.0, 11.0, 6.0},     // Saturn
      {17.0, 21.5, 2.0},    // Uranus
      {28.5, 31.5, 1.0},    // Neptun
      {25.0, 55.0, 1.5}}},  // Pluto
    {{{6.0, 22.0, 6.0}}},   // Chiron
    {{{2.0, 3.5, 12.0},     // Ceres
      {1.4, 4.2, 20.0},     // Pallas
      {1.6, 3.8, 16.0},     // Juno
      {1.8, 3.0, 12.0}}},   // Vesta
}};

std::int64_t floor_div(std::int64_t a, std::int64_t b) {
  std::int64_t q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

std::int32_t big_endian_int32(const unsigned char* b) {
  std::uint32_t u = (std::uint32_t{b[0]} << 24) | (std::uint32_t{b[1]} << 16) |
                    (std::uint32_t{b[2]} << 8) | std::uint32_t{b[3]};
  return static_cast<std::int32_t>(u);
}

std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

std::string slashes(const std::string& dir) {
  return dir.empty() ? std::string(1, '.') : base::path_from_stored(dir).string();
}

// The file `name` in `dir`, found without regard to case; empty when absent.
std::filesystem::path find_file(const std::string& dir, const std::string& name) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::path exact = fs::path(dir) / name;
  if (fs::is_regular_file(exact, ec)) return exact;
  std::string want = lower(name);
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    if (lower(it->path().filename().string()) == want && it->is_regular_file(ec)) {
      return it->path();
    }
  }
  return {};
}

double e2(double x) {
  return (x + 1.0) * x * (x - 1.0) / 6.0;
}
double e4(double x) {
  return (x + 2.0) * e2(x) * (x - 2.0) / 20.0;
}

// The Sun's displacement from the barycentre of the Sun and the inner planets, ecliptic of
// date, from circular orbits (mean longitudes of date, degrees and degrees per century from
// J2000.0; a / (solar mass / planet mass)).
struct SunPull {
  double x, y, dx, dy;  // AU and AU per day
};

SunPull sun_pull(double jde) {
  static constexpr double kInner[4][3] = {
      {252.250906, 149474.0722491, 0.387098 / 6023600.0},  // Mercury
      {181.979801, 58519.2130302, 0.723330 / 408523.71},   // Venus
      {100.466457, 36000.7698278, 1.000001 / 328900.56},   // Earth and Moon
      {355.433000, 19141.6964471, 1.523679 / 3098708.0},   // Mars
  };
  const double T = (jde - 2451545.0) / 36525.0;
  SunPull s{0, 0, 0, 0};
  for (const auto& p : kInner) {
    const double L = (p[0] + p[1] * T) * kDegToRad, n = p[1] / 36525.0 * kDegToRad;
    s.x -= p[2] * std::cos(L);
    s.y -= p[2] * std::sin(L);
    s.dx += p[2] * n * std::sin(L);
    s.dy -= p[2] * n * std::cos(L);
  }
  return s;
}

double reduce_180(double d) {
  if (d > 180.0) return d - 360.0;
  if (d <= -180.0) return d + 360.0;
  return d;
}

}  // namespace

std::int64_t ephemeris_file_number(double jde) {
  return floor_div(static_cast<std::int64_t>(std::floor(jde)), kEphemerisFileDays);
}

std::string ephemeris_file_name(std::string_view prefix, std::int64_t number) {
  std::string name(prefix);
  if (number < 0) {
    name += 'M';
    name += std::to_string(-number);
  } else {
    name += std::to_string(number);
  }
  return name;
}

EphemerisSlot ephemeris_slot(int code) {
  if (code >= 5 && code <= 9) return {0, code - 5};
  if (code == 12) return {1, 0};
  if (code >= 14 && code <= 17) return {2, code - 14};
  return {};
}

EphemerisFiles::EphemerisFiles(std::string directory) : dir_(std::move(directory)) {}

EphemerisFiles::~EphemerisFiles() = default;

void EphemerisFiles::set_directory(std::string directory) {
  close();
  dir_ = std::move(directory);
}

void EphemerisFiles::close() {
  for (FamilyState& st : state_) {
    st.file.reset();
    st.window_valid = false;
  }
}

bool EphemerisFiles::is_ephemeris_directory(const std::string& dir) {
  std::string d = slashes(dir);
  return !find_file(d, "lrz5_24").empty() && !find_file(d, "chi_24").empty();
}

bool EphemerisFiles::open_file(int family, std::int64_t number) {
  FamilyState& st = state_[family];
  if (st.file && st.file_number == number) return true;
  st.file.reset();
  std::filesystem::path path =
      find_file(slashes(dir_), ephemeris_file_name(kEphemerisFamilies[family].prefix, number));
  if (path.empty()) return false;
  st.file.reset(std::fopen(path.c_str(), "rb"));
  if (!st.file) return false;
  st.file_number = number;
  return true;
}

// Reads the records of grid indices start-2 .. start+3 (the record of grid index m lies at
// JDe = m * step + 0.5), from as many files as they span.
bool EphemerisFiles::load_window(int family, std::int64_t start) {
  const EphemerisFamily& fam = kEphemerisFamilies[family];
  FamilyState& st = state_[family];
  st.window_valid = false;
  ++window_loads_;

  const int rec = fam.record_bytes();
  std::array<unsigned char, kWindow * kMaxFields * 4> bytes{};
  int i = 0;
  while (i < kWindow) {
    std::int64_t day = (start - 2 + i) * fam.step;
    std::int64_t number = floor_div(day, kEphemerisFileDays);
    std::int64_t index = (day - number * kEphemerisFileDays) / fam.step;
    int count = 1;
    while (i + count < kWindow &&
           floor_div((start - 2 + i + count) * fam.step, kEphemerisFileDays) == number) {
      ++count;
    }
    if (!open_file(family, number)) return false;
    std::FILE* f = st.file.get();
    if (std::fseek(f, static_cast<long>(index * rec), SEEK_SET) != 0) return false;
    std::size_t want = static_cast<std::size_t>(count * rec);
    if (std::fread(bytes.data() + i * rec, 1, want, f) != want) return false;
    i += count;
  }

  for (int b = 0; b < fam.bodies; ++b) {
    const BodyLimits& lim = kLimits[family][b];
    bool ok = true;
    for (int k = 0; k < kWindow && ok; ++k) {
      const unsigned char* p = bytes.data() + k * rec + b * 12;
      std::int32_t lon = big_endian_int32(p);
      std::int32_t dist = big_endian_int32(p + 4);
      std::int32_t z = big_endian_int32(p + 8);
      double r = dist / kDistUnitsPerAu;
      ok = lon >= 0 && lon <= 360 * 3600000 && r >= lim.r_min && r <= lim.r_max &&
           std::abs(static_cast<std::int64_t>(z)) <= dist;
      st.values[k][b * 3] = lon / kLonUnitsPerDegree;
      st.values[k][b * 3 + 1] = r;
      st.values[k][b * 3 + 2] = z / kDistUnitsPerAu;
    }
    // Heliocentric motion is always direct and bounded; the distance changes slowly.
    for (int k = 1; k < kWindow && ok; ++k) {
      double dl = reduce_180(st.values[k][b * 3] - st.values[k - 1][b * 3]);
      double r0 = st.values[k - 1][b * 3 + 1], r1 = st.values[k][b * 3 + 1];
      ok = dl > 0.0 && dl <= lim.max_step_lon && std::fabs(r1 - r0) <= 0.1 * r0;
    }
    st.body_ok[b] = ok;
  }
  for (int k = 0; k < kWindow; ++k) {
    const SunPull sp = sun_pull(static_cast<double>((start - 2 + k) * fam.step) + 0.5);
    st.sun[static_cast<std::size_t>(k)] = {sp.x, sp.y};
  }
  st.window_start = start;
  st.window_valid = true;
  return true;
}

const EphemerisFiles::Coefficients& EphemerisFiles::coefficients(FamilyState& st, double p) {
  Coefficients& c = st.coef;
  if (c.p == p) return c;
  const double q = 1.0 - p;
  c.p = p;
  c.q = q;
  c.e2p = e2(p);
  c.e2q = e2(q);
  c.e4p = e4(p);
  c.e4q = e4(q);
  c.d2p = (3.0 * p * p - 1.0) / 6.0;
  c.d2q = (3.0 * q * q - 1.0) / 6.0;
  c.d4p = (5.0 * p * p * p * p - 15.0 * p * p + 4.0) / 120.0;
  c.d4q = (5.0 * q * q * q * q - 15.0 * q * q + 4.0) / 120.0;
  return c;
}

bool EphemerisFiles::helio(int code, double t, HelioPlace& out) {
  const EphemerisSlot slot = ephemeris_slot(code);
  if (slot.family < 0) return false;
  const double x = t + kJdeMinusT - 0.5;  // days since the 0 h epoch of the grid
  if (!std::isfinite(x) || std::fabs(x) > kMaxAbsJde) return false;

  const EphemerisFamily& fam = kEphemerisFamilies[slot.family];
  FamilyState& st = state_[slot.family];
  const double step = fam.step;
  auto n = static_cast<std::int64_t>(std::floor(x / step));
  double p = (x - static_cast<double>(n) * step) / step;
  if (p < 0.0) {
    --n;
    p = (x - static_cast<double>(n) * step) / step;
  } else if (p >= 1.0) {
    ++n;
    p = (x - static_cast<double>(n) * step) / step;
  }
  p = std::clamp(p, 0.0, 1.0);

  if (!st.window_valid || st.window_start != n) {
    if (!load_window(slot.family, n)) return false;
  }
  if (!st.body_ok[slot.body]) return false;

  const Coefficients& c = coefficients(st, p);
  // Second differences suffice for the slow outer planets; Jupiter, Saturn and the
  // eccentric small bodies (Pallas near perihelion moves 20 degrees in one 20-day step)
  // need fourth differences to stay within an arc second.
  const bool fourth = code == 5 || code == 6 || code == 12 || slot.family == 2;
  double value[3], rate[3];
  for (int field = 0; field < 3; ++field) {
    const int col = slot.body * 3 + field;
    // f[0..5] = f-2 .. f3; longitudes are unwrapped around f0 so that no difference jumps.
    double f[kWindow];
    for (int k = 0; k < kWindow; ++k) f[k] = st.values[k][col];
    if (smooth_sun_ && field < 2) {
      // To first order in the pull (3e-6 AU against 2 AU and more): its effect on the
      // longitude (radians times rho) and on the distance.
      for (int k = 0; k < kWindow; ++k) {
        const double lon = st.values[k][slot.body * 3] * kDegToRad,
                     r = st.values[k][slot.body * 3 + 1];
        const double z = st.values[k][slot.body * 3 + 2];
        const double rho = std::sqrt(std::max(1e-12, r * r - z * z));
        const auto& sp = st.sun[static_cast<std::size_t>(k)];
        if (field == 0) {
          f[k] += (-sp[0] * std::sin(lon) + sp[1] * std::cos(lon)) / rho * kRadToDeg;
        } else {
          f[k] += (sp[0] * std::cos(lon) + sp[1] * std::sin(lon)) * rho / r;
        }
      }
    }
    if (field == 0) {
      for (int k = 3; k < kWindow; ++k) f[k] = f[k - 1] + reduce_180(f[k] - f[k - 1]);
      for (int k = 1; k >= 0; --k) f[k] = f[k + 1] - reduce_180(f[k + 1] - f[k]);
    }
    const double d2_m1 = (f[2] - f[1]) - (f[1] - f[0]);
    const double d2_0 = (f[3] - f[2]) - (f[2] - f[1]);
    const double d2_1 = (f[4] - f[3]) - (f[3] - f[2]);
    const double d2_2 = (f[5] - f[4]) - (f[4] - f[3]);
    double v = c.q * f[2] + c.e2q * d2_0 + c.p * f[3] + c.e2p * d2_1;
    double d = (f[3] - f[2]) + c.d2p * d2_1 - c.d2q * d2_0;
    if (fourth) {
      const double d4_0 = d2_1 - d2_0 - (d2_0 - d2_m1);
      const double d4_1 = d2_2 - d2_1 - (d2_1 - d2_0);
      v += c.e4q * d4_0 + c.e4p * d4_1;
      d += c.d4p * d4_1 - c.d4q * d4_0;
    }
    value[field] = v;
    rate[field] = d / step;
  }
  if (smooth_sun_) {
    const SunPull sp = sun_pull(x + 0.5);
    const double lon = value[0] * kDegToRad, r = value[1], z = value[2];
    const double rho = std::sqrt(std::max(1e-12, r * r - z * z));
    const double cl = std::cos(lon), sl = std::sin(lon);
    value[0] -= (-sp.x * sl + sp.y * cl) / rho * kRadToDeg;
    value[1] -= (sp.x * cl + sp.y * sl) * rho / r;
    rate[0] -= (-sp.dx * sl + sp.dy * cl) / rho * kRadToDeg;
    rate[1] -= (sp.dx * cl + sp.dy * sl) * rho / r;
  }
  out.lon = norm360(value[0]);
  out.r = value[1];
  out.z = value[2];
  out.dlon = rate[0];
  out.dr = rate[1];
  out.dz = rate[2];
  return true;
}

}  // namespace astro
