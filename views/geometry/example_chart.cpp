/*
 * Builds one fixed chart by value, with preset data, longitudes, house cusps and two daily
 * motions, so code can be shown without a stored chart.
 */
#include "views/geometry/example_chart.h"

#include <array>

namespace views {

chart::horoskop example_chart() {
  chart::horoskop h;
  h.calc_typ = 0;
  h.calc_done = 1;
  h.haus_ok = 1;
  h.hausflg = 0;
  h.Bezeichnung = "Radix ";
  h.daten.Name = "Beispiel";
  h.daten.Datum = "15.05.1970 ";
  h.daten.Zeit = 14.30;
  h.daten.Zeit_Diff = -1.0;
  h.daten.geo.Ort = "Berlin";
  h.daten.geo.Land = "D";
  h.daten.geo.Laenge = 13.2400;
  h.daten.geo.Breite = 52.3100;
  h.gr_time = 13.5;
  h.sid_time = 5.2789;
  static constexpr std::array<double, 25> lon{
      54.2,  242.8, 33.5,  78.1,  112.6, 214.9, 50.3, 185.7, 238.4, 174.6, 339.1, 339.5, 14.2,
      262.3, 150.0, 300.4, 120.0, 200.0, 250.0, 80.0, 234.2, 270.0, 100.0, 0.0,   0.0};
  static constexpr std::array<double, 13> cusps{0,    196.4, 222.8, 252.1, 285.0, 319.6, 350.8,
                                                16.4, 42.8,  72.1,  105.0, 139.6, 170.8};
  for (std::size_t k = 0; k < 25; ++k) h.lon[k] = lon[k];
  // Index 0 of `cusps` is never copied; haus[1..12] take the twelve cusps.
  for (std::size_t k = 1; k <= 12; ++k) h.haus[k] = cusps[k];
  // Run after the copies, so the zeros at lon[23] and lon[24] are replaced: lon[23] becomes cusp 1
  // (196.4), lon[24] cusp 10 (105.0).
  h.lon[23] = h.haus[1];
  h.lon[24] = h.haus[10];
  h.daymot[1] = 13.0;
  h.daymot[2] = -0.4;  // Merkur retrograde
  return h;
}

}  // namespace views
