/*
 * Keeps the daily geocentric longitudes of bodies 0..15 in one text file per month and builds
 * day-by-day series from them. load_series asks TransitCache::month for each month in turn. month
 * reads the file and checks it with parse_cache_file. When the file is missing or rejected,
 * write_month computes days 0..D+2 through a TransitPositions, formats them with cache_file_text
 * and stores them with write_cache_file, and month then reads the file once more.
 * EphemerisPositions takes the values from the ephemeris and keeps the first body it lacked.
 */
#include "analysis/transit_cache.h"

#include <fcntl.h>
#include <unistd.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <system_error>

#include "astro/angles.h"
#include "astro/calendar.h"
#include "astro/fill.h"
#include "base/file_io.h"

namespace analysis {
namespace {

// A cache file is a few kilobytes; anything far larger is not one of ours.
constexpr std::size_t kMaxCacheFile = 64 * 1024;

// Turns an int into a size_t for sizes and indices; a negative value would wrap to a huge size, so
// callers pass only values they have already kept nonnegative.
std::size_t idx(int v) {
  return static_cast<std::size_t>(v);
}

// Reads one integer or number after optional blanks; false at the end or on other bytes.
struct Reader {
  std::string_view s;
  // Offset of the next unread byte; it only grows and stays within s.
  std::size_t pos = 0;

  void skip_space() {
    while (pos < s.size() && (s[pos] == ' ' || s[pos] == '\t' || s[pos] == '\r' || s[pos] == '\n'))
      ++pos;
  }
  template <class T>
  bool next(T& v) {
    skip_space();
    const char* first = s.data() + pos;
    const char* last = s.data() + s.size();
    // from_chars takes no leading blanks and no '+', so skip_space runs first. For doubles it also
    // reads "inf" and "nan", which the callers reject with isfinite. A number too large for T
    // fails with result_out_of_range.
    const auto r = std::from_chars(first, last, v);
    if (r.ec != std::errc() || r.ptr == first) return false;
    // Moves past exactly the characters parsed: "  12 5" reads 12 and leaves pos at 4.
    pos += static_cast<std::size_t>(r.ptr - first);
    return true;
  }
  // Trailing blanks and newlines count as the end, so the final empty line of a cache file is
  // accepted; any other trailing byte is not.
  bool at_end() {
    skip_space();
    return pos == s.size();
  }
};

// Written beside the file and renamed over it, so a reader never sees half a file. Not flushed
// to the disk: after a power loss a short or empty file fails the reader's check and is
// computed again, and thirteen flushes would cost more than the whole list.
bool write_cache_file(const std::filesystem::path& path, const std::string& text) {
  std::filesystem::path tmp = path;
  // The process id in the name keeps two programs writing the same month from sharing one
  // temporary file.
  tmp += ".tmp" + std::to_string(::getpid());
  const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  base::FileDescriptor file(fd);
  // The short-circuit order renames only after every byte is written and close has succeeded,
  // since close can report a failed write. On any failure the temporary is removed and the target
  // path is left as it was.
  if (!base::write_all(fd, text) || !file.close() || ::rename(tmp.c_str(), path.c_str()) != 0) {
    ::unlink(tmp.c_str());
    return false;
  }
  return true;
}

}  // namespace

bool EphemerisPositions::fill(double jd, int first, int last, std::array<double, 25>& lon) {
  // Days since kJdDayCountOrigin; the target's second time value adds Delta T in days to it.
  const double d = jd - astro::kJdDayCountOrigin;
  // Latitudes, distances and daily motions are filled as well, but only the longitudes are used.
  std::array<double, 19> lat{}, radius{}, daymot{};
  astro::FillTarget target{
      astro::century_count(jd), d + astro::delta_t_days(d), lon, lat, radius, daymot, ""};
  int missing = -1;
  // The callback runs for each body whose data are missing; only the first such body is kept.
  astro::fill_positions(eph_, target, first, last, [&](int body, const std::string&) {
    if (missing < 0) missing = body;
    return false;
  });
  if (missing >= 0) {
    // missing_ keeps the first miss over the object's whole life and is never reset here, so
    // missing_body() reports the earliest failure.
    if (missing_ < 0) missing_ = missing;
    return false;
  }
  return true;
}

bool EphemerisPositions::day(double jd, DayLongitudes& out) {
  std::array<double, 25> lon{};
  if (!fill(jd, 0, kTransitBodies - 1, lon)) return false;
  // Only the first 16 of the 25 filled longitudes are copied.
  for (std::size_t k = 0; k < out.size(); ++k) out[k] = lon[k];
  return true;
}

bool EphemerisPositions::longitude(int body, double jd, double& out) {
  std::array<double, 25> lon{};
  // The range check runs before fill, so lon[idx(body)] always lies within the 16 bodies computed.
  if (body < 0 || body >= kTransitBodies || !fill(jd, body, body, lon)) return false;
  out = lon[idx(body)];
  return true;
}

std::string cache_file_name(int month, int year, bool gregorian) {
  char buf[48];
  // Year and month are written without padding: month 9 of 2024 gives "tr20249.dat", and its
  // Julian-calendar file is "tr20249j.dat".
  std::snprintf(buf, sizeof buf, "tr%d%d%s.dat", year, month, gregorian ? "" : "j");
  return buf;
}

double cache_day_jd(int month, int year, int day, bool gregorian) {
  // Noon of the 1st plus day - 1. Day 0 is therefore noon of the previous month's last day, and
  // day D + 1 is noon of the next month's 1st.
  return astro::julian_day(month, 1, year, 12.0, gregorian) + (day - 1);
}

int cache_days(int month, int year, bool gregorian) {
  const int next_month = month == 12 ? 1 : month + 1;
  const int next_year = month == 12 ? year + 1 : year;
  // Whole days between the noons of two 1sts, rounded against floating-point error. February 2024
  // Gregorian gives 29; for December the next 1st is January of year + 1.
  return static_cast<int>(std::lround(cache_day_jd(next_month, next_year, 1, gregorian) -
                                      cache_day_jd(month, year, 1, gregorian)));
}

std::string cache_file_text(int month, int year, const std::vector<DayLongitudes>& days) {
  std::string out;
  // About 11 characters per "%.5f" line, one blank line per day and the header; this is only a
  // size hint.
  out.reserve(days.size() * (kTransitBodies * 11 + 1) + 32);
  char buf[48];
  std::snprintf(buf, sizeof buf, "%d %d %d\n", month, year, kTransitBodies);
  out += buf;
  for (const DayLongitudes& d : days) {
    for (double v : d) {
      // Five decimals keep a longitude to 1e-5 degrees, about 0.036 arcseconds.
      const int n = std::snprintf(buf, sizeof buf, "%.5f\n", v);
      out.append(buf, static_cast<std::size_t>(n));
    }
    out += '\n';
  }
  return out;
}

std::optional<std::vector<std::array<float, kTransitBodies>>> parse_cache_file(
    std::string_view bytes, int month, int year, bool gregorian) {
  // Checked first because the day count taken from cache_days needs a valid month.
  if (month < 1 || month > 12) return std::nullopt;
  Reader r{bytes};
  int m = 0, y = 0, n = 0;
  if (!r.next(m) || !r.next(y) || !r.next(n)) return std::nullopt;
  // A file for another month, year or body count is treated like a damaged one, so the caller
  // writes it anew.
  if (m != month || y != year || n != kTransitBodies) return std::nullopt;
  const int days = cache_days(month, year, gregorian);
  // D + 2 rows cover days 0..D+1; a 30-day month keeps 32 of the 33 days in its file.
  std::vector<std::array<float, kTransitBodies>> out(idx(days + 2));
  for (auto& day : out) {
    for (float& v : day) {
      double x = 0;
      // A value that is not finite or lies outside 0..360 rejects the file; accepted values are
      // narrowed to float.
      if (!r.next(x) || !std::isfinite(x) || x < 0.0 || x > 360.0) return std::nullopt;
      v = static_cast<float>(x);
    }
  }
  // Day D + 2 is written for the next month's reader of old and must be there too.
  for (int k = 0; k < kTransitBodies; ++k) {
    double x = 0;
    if (!r.next(x) || !std::isfinite(x) || x < 0.0 || x > 360.0) return std::nullopt;
  }
  // Any extra number or byte after day D + 2 also rejects the file.
  if (!r.at_end()) return std::nullopt;
  return out;
}

std::filesystem::path transit_cache_folder(const std::filesystem::path& program_folder) {
  const std::filesystem::path own = program_folder / "trdat";
  std::error_code ec;
  // An existing "trdat" is used only if it can be written and entered. If it exists but cannot,
  // the program folder is not tried, and the user's cache folder follows.
  if (std::filesystem::is_directory(own, ec)) {
    if (::access(own.c_str(), W_OK | X_OK) == 0) return own;
  } else if (!program_folder.empty() && ::access(program_folder.c_str(), W_OK | X_OK) == 0) {
    return own;
  }
  const char* xdg = std::getenv("XDG_CACHE_HOME");
  // XDG_CACHE_HOME counts only when it is an absolute path.
  if (xdg && *xdg == '/') return std::filesystem::path(xdg) / "tarvic" / "trdat";
  const char* home = std::getenv("HOME");
  if (home && *home) return std::filesystem::path(home) / ".cache" / "tarvic" / "trdat";
  // On failure temp_directory_path returns an empty path, and the result is then the relative
  // "tarvic-trdat".
  return std::filesystem::temp_directory_path(ec) / "tarvic-trdat";
}

std::string cache_error(const std::filesystem::path& path, std::string_view what) {
  // `what` is appended right after the path, with no separator added.
  return "Schwerwiegender Datei-Fehler (" + path.string() + std::string(what) +
         ")\n\nEine notwendige Datei kann nicht geöffnet oder gelesen werden. Abbruch!";
}

bool TransitCache::write_month(const std::filesystem::path& path, int month, int year,
                               std::string& error) {
  const int days = cache_days(month, year, gregorian_);
  std::vector<DayLongitudes> lon(idx(days + 3));
  // One positions_.day call per day, D + 3 calls in all; the first failure ends the month with
  // nothing written.
  for (int d = 0; d <= days + 2; ++d) {
    if (!positions_.day(cache_day_jd(month, year, d, gregorian_), lon[idx(d)])) {
      error = "Für die Transit-Liste fehlen Ephemeriden-Daten (" +
              cache_file_name(month, year, gregorian_) +
              ").\n\nPrüfen Sie den Ephemeriden-Ordner der Einstellungen.";
      return false;
    }
  }
  if (!write_cache_file(path, cache_file_text(month, year, lon))) {
    error = cache_error(path, "Open for Write");
    return false;
  }
  // Counts only the months actually written to disk.
  ++written_;
  return true;
}

std::optional<std::vector<std::array<float, kTransitBodies>>> TransitCache::month(
    int month, int year, std::string& error) {
  std::error_code ec;
  // The folder and its parents are created when needed; the second is_directory check decides
  // whether that worked.
  if (!std::filesystem::is_directory(folder_, ec)) {
    std::filesystem::create_directories(folder_, ec);
    if (ec || !std::filesystem::is_directory(folder_, ec)) {
      error = cache_error(folder_, " mkdir");
      return std::nullopt;
    }
  }
  const std::string name = cache_file_name(month, year, gregorian_);
  const std::filesystem::path path = folder_ / name;
  // Read; a missing, foreign or damaged file is written anew once, then must be readable.
  for (int attempt = 0; attempt < 2; ++attempt) {
    std::string why;
    std::optional<std::string> bytes;
    // A file that does not exist leaves bytes empty, so the first attempt goes straight to
    // writing.
    if (std::filesystem::exists(path, ec)) {
      bytes = base::read_input_file(path.string(), kMaxCacheFile, why);
      // A failed read on the first attempt also leads to a rewrite; only on the second attempt
      // does it become an error.
      if (!bytes && attempt == 1) {
        error = cache_error(path, " open read");
        return std::nullopt;
      }
    }
    if (bytes) {
      auto days = parse_cache_file(*bytes, month, year, gregorian_);
      if (days) {
        // Recorded only after a successful parse, once per call.
        read_.push_back(name);
        return days;
      }
    }
    if (attempt == 1) {
      error = cache_error(path, " Read");
      return std::nullopt;
    }
    // After the write, the loop's second pass reads the new file back through the same checks.
    if (!write_month(path, month, year, error)) return std::nullopt;
  }
  error = cache_error(path, " Read");
  return std::nullopt;
}

std::optional<DailySeries> load_series(TransitCache& cache, int start_month, int start_year,
                                       int months, std::string& error) {
  if (start_month < 1 || start_month > 12 || months < 1) {
    error = "Ungültiger Zeitraum der Transit-Liste.";
    return std::nullopt;
  }
  DailySeries s;
  s.start_month = start_month;
  s.start_year = start_year;
  s.months = months;
  // Day 0 of the start month, so series index i is day i counted from the last day of the previous
  // month.
  s.start_jd = cache_day_jd(start_month, start_year, 0, cache.gregorian());
  int m = start_month, y = start_year;
  for (int k = 0; k < months; ++k) {
    auto days = cache.month(m, y, error);
    if (!days) return std::nullopt;
    for (std::size_t b = 0; b < kTransitBodies; ++b) {
      std::vector<float>& v = s.lon[b];
      // Each month brings days 0..D+1. For January, rows 0..32 run from December 31 to February 1.
      // Dropping the last two leaves rows 0..30, and February's day 0 (January 31) and day 1
      // (February 1) then land at indices 31 and 32, where the dropped rows were.
      if (!v.empty()) v.resize(v.size() - 2);
      for (const auto& d : *days) v.push_back(d[b]);
    }
    // Month 12 rolls over to month 1 of the next year.
    if (++m > 12) {
      m = 1;
      ++y;
    }
  }
  return s;
}

}  // namespace analysis
