// Feeds arbitrary bytes to the ephemeris data file reader as one data file.
// Input: byte 0 picks the family (0 "LRZ5_", 1 "CHI_", 2 "CPJ2_") and, with bit 2, the file
// "M1" below day 0 instead of file 24; bytes 1-2 (big-endian) pick the first record asked for;
// the rest is the file. Every answer must be a failure or finite values.
#include "astro/ephemeris_files.h"

#include <stdlib.h>
#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "astro/angles.h"

namespace {

bool finite(const astro::HelioPlace& h) {
  return std::isfinite(h.lon) && std::isfinite(h.r) && std::isfinite(h.z) &&
         std::isfinite(h.dlon) && std::isfinite(h.dr) && std::isfinite(h.dz) && h.lon >= 0 &&
         h.lon < 360 && h.r > 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  const int family = data[0] % 3;
  const std::int64_t number = (data[0] & 4) ? -1 : 24;
  const int first = (data[1] << 8) | data[2];
  const astro::EphemerisFamily& fam = astro::kEphemerisFamilies[family];
  char dir[] = "/tmp/fuzz_ephemeris_files_XXXXXX";
  if (!mkdtemp(dir)) abort();
  const std::string path = std::string(dir) + "/" + astro::ephemeris_file_name(fam.prefix, number);
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) abort();
  if (size > 3 && std::fwrite(data + 3, 1, size - 3, f) != size - 3) abort();
  std::fclose(f);

  static const int kCodes[3][5] = {{5, 6, 7, 8, 9}, {12}, {14, 15, 16, 17}};
  astro::EphemerisFiles files(dir);
  const std::int64_t base = number * (astro::kEphemerisFileDays / fam.step);
  for (int k = first - 1; k <= first + 3; ++k) {
    for (double p : {0.0, 0.37, 0.999}) {
      const double jde = (static_cast<double>(base + k) + p) * fam.step + 0.5;
      for (int b = 0; b < fam.bodies; ++b) {
        astro::HelioPlace h;
        if (files.helio(kCodes[family][b], jde - astro::kJdDayCountOrigin, h) && !finite(h)) {
          abort();
        }
      }
    }
  }
  unlink(path.c_str());
  rmdir(dir);
  return 0;
}
