// The owner of every process-wide astronomical cache: mean elements and nutation for the
// last moment, the Earth's and the Moon's place for the last moment, and the data-file
// readers. One instance serves the whole program; a second thread would take its own.
#pragma once

#include <string>
#include <utility>

#include "astro/apparent.h"
#include "astro/elements.h"
#include "astro/ephemeris_files.h"
#include "astro/helio.h"
#include "astro/moon.h"

namespace astro {

class Ephemeris {
 public:
  explicit Ephemeris(std::string directory = "..\\ephem") : files_(std::move(directory)) {
    files_.set_smooth_sun(true);
  }

  // The ephemeris directory; later file opens use a new one.
  void set_directory(std::string directory) { files_.set_directory(std::move(directory)); }
  const std::string& directory() const { return files_.directory(); }
  EphemerisFiles& files() { return files_; }

  const ElementSet& elements(double t) { return elements_.get(t); }

  // Apparent geocentric place of the body with ephemeris code `code` at the ephemeris day
  // count t. Returns 0 on success, -1 when the data are missing or the code is not served.
  int position(int code, double t, BodyPosition& out);

  // The Earth's heliocentric place, evaluated once per moment.
  const HelioPlace& earth(double t);
  // The Moon's theory place before nutation, evaluated once per moment.
  const MoonPlace& moon(double t);
  // The Moon just before and after t (for its motion and the true node), once per moment.
  const MoonNeighbours& moon_neighbours(double t);

 private:
  void lunar_places(double t);

  ElementCache elements_;
  HelioPlace earth_{};
  EarthView earth_view_{};
  double earth_t_ = 0;
  bool earth_valid_ = false;
  MoonPlace moon_{};
  double moon_t_ = 0;
  bool moon_valid_ = false;
  MoonNeighbours neighbours_{};
  EphemerisFiles files_;
};

}  // namespace astro
