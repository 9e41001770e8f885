/*
 * Finds an atlas place again from its name, country and coordinates and gives the zone difference
 * in force there at a date, without messages or questions. PlaceZones keeps each place look-up in
 * a map, hits and misses alike, so a place key opens the atlas once; zone_in_force then opens a
 * fresh look-up to read the zone history of the remembered hit.
 */
#include "places/zone_lookup.h"

#include <cmath>
#include <utility>

#include "places/zonen.h"

namespace places {

namespace {

// Two minutes of arc: the atlas keeps whole minutes, typed coordinates may carry seconds.
constexpr double kGleicherOrt = 2.0 / 60.0;

// Shows nothing and cancels every place choice, so no look-up made here waits for the user.
class StilleUi : public atlas_ui {
 public:
  void meldung(const std::string&) override {}
  std::optional<std::size_t> ort_waehlen(const std::vector<ort_treffer>&) override {
    return std::nullopt;
  }
};

std::string ohne_raender(const std::string& s) {
  const auto a = s.find_first_not_of(" \t");
  if (a == std::string::npos) return {};
  const auto b = s.find_last_not_of(" \t");
  return s.substr(a, b - a + 1);
}

std::string gross(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

// Both values are d.mm and are compared in decimal degrees: 13.24 (13.4) and 13.25 (13.4167) count
// as the same place.
bool nahe(double a_packed, double b_packed) {
  return std::fabs(packed_to_decimal(a_packed) - packed_to_decimal(b_packed)) < kGleicherOrt;
}

}  // namespace

PlaceZones::PlaceZones(atlas_einstellungen einstellungen)
    : einstellungen_(std::move(einstellungen)) {}

std::optional<ort_treffer> PlaceZones::eintrag(const std::string& ort, const std::string& land,
                                               double laenge, double breite) {
  const Key key{ohne_raender(ort), gross(ohne_raender(land)), laenge, breite};
  if (const auto it = eintraege_.find(key); it != eintraege_.end()) return it->second;
  std::optional<ort_treffer> gefunden;
  const auto& [name, code, lon, lat] = key;
  if (!name.empty() && !code.empty() && std::isfinite(lon) && std::isfinite(lat)) {
    StilleUi ui;
    terrava_suche suche(einstellungen_, ui);
    if (suche.land_setzen(code) && suche.bibliothek_laden()) {
      // The coordinates decide among the hits: they name the place whatever spelling found it.
      for (const ort_treffer& t : suche.orte_lesen(suchschluessel(name))) {
        if (nahe(koordinate_lesen(t.laenge, true), lon) &&
            nahe(koordinate_lesen(t.breite, false), lat)) {
          gefunden = t;
          break;
        }
      }
    }
  }
  // A miss is stored too, so a place the atlas lacks is not searched again on every call.
  eintraege_.emplace(key, gefunden);
  return gefunden;
}

std::optional<double> PlaceZones::zone_in_force(const std::string& ort, const std::string& land,
                                                double laenge, double breite,
                                                const std::string& datum, double zeit) {
  const std::optional<ort_treffer> t = eintrag(ort, land, laenge, breite);
  if (!t || datum.size() < 10) return std::nullopt;
  StilleUi ui;
  terrava_suche suche(einstellungen_, ui);
  // A second look-up is opened because the one in eintrag ended with that call; the country is
  // checked first, so a missing country loads no library.
  if (!suche.land_setzen(gross(ohne_raender(land))) || !suche.bibliothek_laden())
    return std::nullopt;
  const auto z = suche.zeit_diff(*t, datum, zeit);
  // A result that is not finite or lies 12 hours or more from zero counts as no answer.
  if (!z || !std::isfinite(*z) || std::fabs(*z) >= 12.0) return std::nullopt;
  return z;
}

}  // namespace places
