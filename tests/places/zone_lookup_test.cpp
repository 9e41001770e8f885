// The zone in force at an atlas place, found again by its name, country and coordinates.
#include "places/zone_lookup.h"

#include <gtest/gtest.h>

#include <string>

#include "atlas_fixture.h"

namespace {

using fixture::record;
using fixture::write_packed;

class PlaceZonesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto d = dir_.path() / "atlas" / "D";
    // Two places of the same key prefix; Ulm's zone table ends with the generator's last entry.
    write_packed(d / "U.trd",
                 record("Ulm", "001", "9E59", "48N24") + record("Ulmen", "002", "7E2", "50N13"));
    write_packed(d / "D001.trd",
                 "/Europe/Berlin\n<\t01011800\tLMT\n01041893\t00.07\t-1.00\n"
                 "31032024\t02.00\t-2.00\n27102024\t03.00\t-1.00\n01012038\t00.00\t-1.00\n#\n");
    write_packed(d / "D002.trd", "<\t01011800\t-0.2800\n");
    cfg_.wurzel = (dir_.path() / "atlas").string() + "/";
  }

  fixture::temp_dir dir_;
  places::atlas_einstellungen cfg_;
};

TEST_F(PlaceZonesTest, ZoneInForceAtThePlaceAndDate) {
  places::PlaceZones zones(cfg_);
  const struct {
    const char* datum;
    double zeit;
    double zone;
  } cases[] = {
      {"14.03.1879", 11.30, -0.3956},  // local mean time of 9°59' east
      {"14.03.2024", 12.00, -1.00},   {"31.03.2024", 1.59, -1.00},
      {"31.03.2024", 3.00, -2.00},    {"27.10.2024", 2.59, -2.00},
      {"27.10.2024", 3.00, -1.00},    {"01.06.2050", 12.00, -1.00},  // the table's end
  };
  for (const auto& c : cases) {
    const auto z = zones.zone_in_force(" Ulm", "d", 9.59, 48.24, c.datum, c.zeit);
    ASSERT_TRUE(z.has_value()) << c.datum;
    EXPECT_NEAR(*z, c.zone, 1e-9) << c.datum << " " << c.zeit;
  }
  // Typed coordinates with seconds still name the atlas place; the other hit of the key has
  // its own zone.
  EXPECT_NEAR(*zones.zone_in_force("Ulm", "D", 9.5930, 48.2410, "01.07.2024", 12.0), -2.0, 1e-9);
  EXPECT_NEAR(*zones.zone_in_force("Ulmen", "D", 7.02, 50.13, "01.07.2024", 12.0), -0.28, 1e-9);
}

TEST_F(PlaceZonesTest, NoZoneWithoutTheAtlasPlace) {
  places::PlaceZones zones(cfg_);
  const struct {
    const char* ort;
    const char* land;
    double laenge, breite;
    const char* datum;
  } cases[] = {
      {"Ulm", "D", 10.30, 48.24, "01.07.2024"},  // another place of that name
      {"Ulm", "D", 9.59, 47.00, "01.07.2024"},
      {"Ulm", "CH", 9.59, 48.24, "01.07.2024"},  // no such country
      {"Augsburg", "D", 10.54, 48.22, "01.07.2024"},
      {"", "D", 9.59, 48.24, "01.07.2024"},
      {"Ulm", "D", 9.59, 48.24, "1.7.24"},  // no date
  };
  for (const auto& c : cases)
    EXPECT_FALSE(zones.zone_in_force(c.ort, c.land, c.laenge, c.breite, c.datum, 12.0).has_value())
        << c.ort << " " << c.land << " " << c.laenge << " " << c.breite << " " << c.datum;
  // An atlas that is not there.
  places::atlas_einstellungen missing;
  missing.wurzel = (dir_.path() / "nothing").string();
  places::PlaceZones none(missing);
  EXPECT_FALSE(none.zone_in_force("Ulm", "D", 9.59, 48.24, "01.07.2024", 12.0).has_value());
}

}  // namespace
