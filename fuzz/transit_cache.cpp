// The month files of the daily position cache: any bytes under the name of any month.
#include "analysis/transit_cache.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  // The first byte picks the month and calendar, the next two the year; the rest is the file.
  const int month = data[0] % 12 + 1;
  const bool gregorian = (data[0] & 0x80) == 0;
  const int year = static_cast<int>((data[1] << 8 | data[2]) % 8001) - 5000;
  const std::string_view bytes(reinterpret_cast<const char*>(data + 3), size - 3);
  const auto days = analysis::parse_cache_file(bytes, month, year, gregorian);
  if (!days) return 0;
  if (static_cast<int>(days->size()) != analysis::cache_days(month, year, gregorian) + 2)
    __builtin_trap();
  // What was read is written back and read again alike.
  std::vector<analysis::DayLongitudes> lon(days->size() + 1);
  for (std::size_t d = 0; d < days->size(); ++d) {
    for (std::size_t b = 0; b < lon[d].size(); ++b) {
      const float v = (*days)[d][b];
      if (!std::isfinite(v) || v < 0.0f || v > 360.0f) __builtin_trap();
      lon[d][b] = v;
    }
  }
  const auto again = analysis::parse_cache_file(analysis::cache_file_text(month, year, lon), month,
                                                year, gregorian);
  if (!again || again->size() != days->size()) __builtin_trap();
  return 0;
}
