// The zone in force at an atlas place on a date, for charts made from a moment (returns,
// transits, events, the clock chart): the place found again by name, country and coordinates.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <tuple>

#include "places/terrava.h"

namespace places {

class PlaceZones {
 public:
  explicit PlaceZones(atlas_einstellungen einstellungen);

  // The zone difference (h.mmss, universal time minus clock time) in force at the place at a
  // local date "DD.MM.YYYY" and clock time (h.mm). Nothing when the atlas cannot be read or
  // has no place of that name whose coordinates (d.mm) lie within two minutes of arc of the
  // given ones. Silent: a look-up made for a calculation shows no message and asks nothing.
  std::optional<double> zone_in_force(const std::string& ort, const std::string& land,
                                      double laenge, double breite, const std::string& datum,
                                      double zeit);

 private:
  using Key = std::tuple<std::string, std::string, double, double>;
  // The atlas entry of a place, looked up once per place (nullopt: none).
  std::optional<ort_treffer> eintrag(const std::string& ort, const std::string& land, double laenge,
                                     double breite);

  atlas_einstellungen einstellungen_;
  std::map<Key, std::optional<ort_treffer>> eintraege_;
};

}  // namespace places
