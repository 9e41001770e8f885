// The AAF field parsers (latitude, longitude, zone, time) and the date reader on arbitrary
// text: each value they accept lies in its range, and the file check never reads past the end.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "astro/calendar.h"
#include "storage/aaf.h"

namespace {

void in_range(const std::optional<double>& v, double grenze) {
  if (!v) return;
  if (!std::isfinite(*v) || std::fabs(*v) > grenze + 1e-9) __builtin_trap();
  // Packed values: the minutes below 60.
  const double a = std::fabs(*v);
  if ((a - std::floor(a)) * 100.0 >= 60.0) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  in_range(storage::aaf_breite(text), 90.0);
  in_range(storage::aaf_laenge(text), 180.0);
  in_range(storage::aaf_zone(text), 15.0);
  in_range(storage::aaf_zeit(text), 24.0);
  if (const auto z = storage::aaf_zeit(text); z && *z < 0) __builtin_trap();
  std::string datum(text.substr(0, 64));
  if (const auto p = astro::parse_date_text(datum, true)) {
    if (p->year < astro::kMinYear || p->year > astro::kMaxYear || p->month < 1 || p->month > 12) {
      __builtin_trap();
    }
  }
  (void)storage::aaf_datei_fehler(text);
  // A whole record built around the field: what is read back is in range too.
  const std::string satz = "#A93:X,Y,m,01.01.1950," + std::string(text.substr(0, 32)) +
                           ",Ort,D\n#B93:0," + std::string(text) + "\n";
  storage::aaf_leser r(satz);
  while (const auto h = r.aaf_lesen(0)) {
    if (std::fabs(h->daten.geo.Breite) > 90 || std::fabs(h->daten.geo.Laenge) > 180 ||
        !(std::fabs(h->daten.Zeit_Diff) <= 17) || !(h->daten.Zeit >= 0 && h->daten.Zeit <= 24)) {
      __builtin_trap();
    }
  }
  return 0;
}
