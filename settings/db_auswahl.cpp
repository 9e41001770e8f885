/*
 * Archives one search selection of the database browser and checks its selectors after loading.
 * `kAuswahlFelder` pairs each selector with its highest allowed value. `serialize` hands the
 * fields and a check to `auswahl_geprueft_archivieren`, which restores every out-of-range selector
 * from the object as it was before reading and reports the file as damaged. `auswahl_dateiname`
 * builds the file name of a selection.
 */
#include "settings/db_auswahl.h"

#include <array>

#include "settings/settings_file.h"

namespace storage {
namespace {

struct auswahl_feld {
  std::int32_t db_auswahl_data::*feld;
  std::int32_t hoechster;
};

// The lowest allowed value is always 0. `aspekt_maske` and the two texts are not checked.
constexpr std::array<auswahl_feld, 9> kAuswahlFelder{{
    {&db_auswahl_data::planet1, 18},
    {&db_auswahl_data::ort1, 24},
    {&db_auswahl_data::partner1, 17},
    {&db_auswahl_data::verknuepfung1, 1},
    {&db_auswahl_data::planet2, 18},
    {&db_auswahl_data::ort2, 24},
    {&db_auswahl_data::partner2, 17},
    {&db_auswahl_data::verknuepfung2, 1},
    {&db_auswahl_data::verknuepfung3, 1},
}};

}  // namespace

void db_auswahl_data::fields(base::Archive& ar) {
  // This order is the byte layout of the file, so changing it changes the file format.
  ar.io(planet1, ort1, partner1, verknuepfung1, aspekt_maske, planet2, ort2, partner2,
        verknuepfung2, text1, verknuepfung3, text2);
}

void db_auswahl_data::serialize(base::Archive& ar) {
  auswahl_geprueft_archivieren(
      ar, *this, &db_auswahl_data::fields,
      [this](const db_auswahl_data& alt) {
        bool ungueltig = false;
        for (const auswahl_feld& f : kAuswahlFelder) {
          // For example, ort1 = 25 is above 24, so it takes the value it had before reading.
          if (this->*f.feld < 0 || this->*f.feld > f.hoechster) {
            this->*f.feld = alt.*f.feld;
            ungueltig = true;
          }
        }
        return ungueltig;
      },
      "Datenbank-Auswahl");
}

bool db_auswahl_data::hat_bedingung() const {
  // The aspect mask and the joins alone do not count as a condition.
  return planet1 != 0 || planet2 != 0 || !text1.empty() || !text2.empty();
}

std::string auswahl_dateiname(int nr) {
  // `nr` is not range-checked: 3 gives "db_ausw3.ini".
  return "db_ausw" + std::to_string(nr) + ".ini";
}

}  // namespace storage
