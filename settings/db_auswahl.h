// The search selections of the database browser, kept in "db_ausw%d.ini" (0..9).
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "base/archive.h"

namespace storage {

inline constexpr int kAuswahlAnzahl = 10;

struct db_auswahl_data {
  // Body list index: 0 "kein Planet", 1..16 bodies 0..15, 17 Asc, 18 MC.
  std::int32_t planet1 = 0;
  std::int32_t ort1 = 0;           // 0 "Aspekt zu", 1..12 sign, 13..24 house
  std::int32_t partner1 = 0;       // 0..15 bodies 0..15, 16 Asc, 17 MC
  std::int32_t verknuepfung1 = 0;  // join of condition 2: 0 "oder", 1 "und"
  std::int32_t aspekt_maske = 1;   // bit k = aspect k
  std::int32_t planet2 = 0;
  std::int32_t ort2 = 0;
  std::int32_t partner2 = 0;
  std::int32_t verknuepfung2 = 0;  // join of the Text1 part
  std::string text1;               // at most 50 characters; empty = not used
  std::int32_t verknuepfung3 = 0;  // join of the Text2 part
  std::string text2;

  // The selectors must hold one of their choices; a file with another value is damaged and
  // the field keeps its old value.
  void serialize(base::Archive& ar);
  friend bool operator==(const db_auswahl_data&, const db_auswahl_data&) = default;

  // At least one condition: a body or a text.
  bool hat_bedingung() const;

 private:
  void fields(base::Archive& ar);
};

// "db_ausw%d.ini" for selection 0..9.
std::string auswahl_dateiname(int nr);

}  // namespace storage
