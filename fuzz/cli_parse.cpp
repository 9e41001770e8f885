// The strict number reading of tarvic-cli: every accepted text is a whole number in range,
// agrees with the C library's reading, and nothing else is accepted. The same bytes, split at
// line ends, as the typed fields of a chart: accepted fields give values within their limits.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "chart/typed_chart.h"
#include "cli/parse.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::string_view view(text);

  if (const auto v = cli::parse_number(view, -1e6, 1e6)) {
    if (!(*v >= -1e6 && *v <= 1e6)) __builtin_trap();
    // The C library reads the same text to its end and to the same value.
    char* end = nullptr;
    const double c = std::strtod(text.c_str(), &end);
    if (text.find('\0') != std::string::npos || *end != '\0' || c != *v) __builtin_trap();
  }
  if (const auto w = cli::parse_whole(view, -1000, 100000)) {
    if (*w < -1000 || *w > 100000) __builtin_trap();
    if (text.find_first_not_of("+-0123456789") != std::string::npos ||
        std::strtoll(text.c_str(), nullptr, 10) != *w)
      __builtin_trap();
  }
  if (const auto s = cli::parse_size(view, 50, 20000)) {
    if (s->first < 50 || s->second < 50 || s->first > 20000 || s->second > 20000) __builtin_trap();
  }
  if (const auto d = cli::parse_day_month_year(view)) {
    if (d->day < 1 || d->day > 31 || d->month < 1 || d->month > 12 || view.size() != 10)
      __builtin_trap();
  }
  if (const auto t = cli::parse_clock_time(view)) {
    if (!(*t >= 0.0 && *t < 24.0)) __builtin_trap();
  }
  // The field shapes accept only short texts of digits, signs and separators.
  for (const bool accepted : {cli::is_angle_field(text), cli::is_time_field(text)}) {
    if (accepted && (text.size() > 16 || text.find_first_of(" \t\n") != std::string::npos))
      __builtin_trap();
  }
  std::vector<std::string> fields;
  for (std::size_t start = 0; fields.size() < 5;) {
    const std::size_t end = text.find('\n', start);
    fields.push_back(
        text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  fields.resize(5);
  chart::grund_daten typed;
  if (!chart::input_from_typed({fields[0], fields[1], fields[2], fields[3], fields[4]},
                               {1, 1, 2024}, typed)) {
    if (!(typed.Zeit >= 0.0 && typed.Zeit <= 24.0) || !(std::abs(typed.Zeit_Diff) <= 13.0) ||
        !(std::abs(typed.geo.Laenge) <= 180.0) || !(std::abs(typed.geo.Breite) <= 90.0))
      __builtin_trap();
  }
  return 0;
}
