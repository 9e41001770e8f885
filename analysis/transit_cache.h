// The daily position cache of the transit lists: one text file per calendar month in the
// folder "trdat" with the longitudes of bodies 0..15 at 12:00 of each day, and the daily
// series read from it over a span of months.
#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "astro/ephemeris.h"

namespace analysis {

inline constexpr int kTransitBodies = 16;  // Sonne .. Vesta
using DayLongitudes = std::array<double, kTransitBodies>;

// Where the transit positions come from: the ephemeris in the program, a formula in tests.
class TransitPositions {
 public:
  virtual ~TransitPositions() = default;
  // Geocentric longitudes of bodies 0..15 at universal time jd; false when data are missing.
  virtual bool day(double jd, DayLongitudes& lon) = 0;
  // One body at jd, for the exact moment of a hit.
  virtual bool longitude(int body, double jd, double& lon) = 0;
};

class EphemerisPositions final : public TransitPositions {
 public:
  explicit EphemerisPositions(astro::Ephemeris& eph) : eph_(eph) {}
  bool day(double jd, DayLongitudes& lon) override;
  bool longitude(int body, double jd, double& lon) override;
  // The first body whose data were missing, or -1.
  int missing_body() const { return missing_; }

 private:
  bool fill(double jd, int first, int last, std::array<double, 25>& lon);
  astro::Ephemeris& eph_;
  int missing_ = -1;
};

// "tr%u%u.dat": year, then month ("tr20249.dat"); a Julian-calendar month gets a "j" before
// the dot so that the two calendars never share a file.
std::string cache_file_name(int month, int year, bool gregorian);

// Days of the month D; the file holds days 0..D+2, reading takes 0..D+1.
int cache_days(int month, int year, bool gregorian);

// Julian day of 12:00 universal time of day `day` of the month (day 0 is the last day of the
// month before).
double cache_day_jd(int month, int year, int day, bool gregorian);

// The file: header "month year 16", then per day 16 lines "%.5f" and an empty line.
std::string cache_file_text(int month, int year, const std::vector<DayLongitudes>& days);

// Days 0..D+1 of a file for that month; nothing when the header does not match or the
// contents are damaged (the file is then written anew).
std::optional<std::vector<std::array<float, kTransitBodies>>> parse_cache_file(
    std::string_view bytes, int month, int year, bool gregorian);

// The folder of the cache: "trdat" in the program folder when that can be written, else
// "tarvic/trdat" in the user's cache folder ($XDG_CACHE_HOME or ~/.cache).
std::filesystem::path transit_cache_folder(const std::filesystem::path& program_folder);

// "Schwerwiegender Datei-Fehler (<path><what>)..."
std::string cache_error(const std::filesystem::path& path, std::string_view what);

class TransitCache {
 public:
  TransitCache(std::filesystem::path folder, TransitPositions& positions, bool gregorian)
      : folder_(std::move(folder)), positions_(positions), gregorian_(gregorian) {}

  // Days 0..D+1 of the month, from its file or computed and written first. Nothing, with the
  // message in `error`, when the folder or file cannot be made or read.
  std::optional<std::vector<std::array<float, kTransitBodies>>> month(int month, int year,
                                                                      std::string& error);

  TransitPositions& positions() { return positions_; }
  bool gregorian() const { return gregorian_; }
  const std::filesystem::path& folder() const { return folder_; }
  // Names of the files read, in order, and the number written.
  const std::vector<std::string>& files_read() const { return read_; }
  int files_written() const { return written_; }

 private:
  bool write_month(const std::filesystem::path& path, int month, int year, std::string& error);
  std::filesystem::path folder_;
  TransitPositions& positions_;
  bool gregorian_;
  std::vector<std::string> read_;
  int written_ = 0;
};

// Longitudes of bodies 0..15 by day: index i is day i of the start month counted from day 0,
// which lies at start_jd (12:00 of the last day of the month before).
struct DailySeries {
  double start_jd = 0.0;
  int start_month = 1;
  int start_year = 2000;
  int months = 0;
  std::array<std::vector<float>, kTransitBodies> lon;
  int last_index() const { return static_cast<int>(lon[0].size()) - 1; }
};

// The months of the span one after another; each further month is laid over the last two days
// of what was read (its days 0 and 1).
std::optional<DailySeries> load_series(TransitCache& cache, int start_month, int start_year,
                                       int months, std::string& error);

}  // namespace analysis
