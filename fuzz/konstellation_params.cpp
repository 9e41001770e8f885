// The constellation search with the stored search parameters a document file brings (ten
// 16-bit values, any bytes), for a transit chart against its radix and for one chart with
// itself: it refuses or ends within its bound, and never reads outside the body lists.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "chart/calc.h"
#include "chart/horoskop.h"
#include "tools/konstellation.h"

namespace {

struct Charts {
  astro::Ephemeris eph{"/nonexistent-ephemeris-directory"};
  chart::CalcContext ctx{eph};
  chart::horoskop radix;
  chart::horoskop transit;

  Charts() {
    ctx.ask = [](int, const std::string&) { return false; };
    radix.daten.Datum = "15.05.1970 ";
    radix.daten.Zeit = 14.30;
    radix.daten.Zeit_Diff = -1.0;
    radix.daten.geo.Laenge = 13.24;
    radix.daten.geo.Breite = 52.31;
    radix.VR_ID = 1;
    chart::calculate(radix, chart::kFromInput, chart::typ::Radix, ctx);
    transit = radix;
    transit.daten.Datum = "01.01.2024 ";
    chart::calculate(transit, chart::kFromInput, chart::typ::Transit, ctx);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Charts c;
  std::array<std::uint16_t, 10> stored{};
  std::memcpy(stored.data(), data, std::min(size, sizeof stored));
  const tools::SearchParameters p = tools::SearchParameters::from_stored(stored);
  tools::SearchOptions options;
  options.max_iterations = 300;
  chart::horoskop moving = c.transit;
  tools::konstellation_suchen(c.radix, moving, p, c.ctx, options);
  chart::horoskop same = c.radix;
  tools::konstellation_suchen(same, same, p, c.ctx, options);
  return 0;
}
