// The display settings of the chart wheel and the data tables, kept in "bild_par.ini".
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/archive.h"

namespace storage {

inline constexpr std::string_view kBildParDatei = "bild_par.ini";

// An RGB colour with red in the low byte.
constexpr std::uint32_t rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  return std::uint32_t{r} | (std::uint32_t{g} << 8) | (std::uint32_t{b} << 16);
}

struct aspekt_darstellung {
  std::uint32_t farbe = 0;
  std::int16_t stil = 0;    // 0 solid, 1 dashed, 2 dotted, 3 dash-dot, 4 dash-dot-dot
  std::int16_t breite = 1;  // 1..5
  friend bool operator==(const aspekt_darstellung&, const aspekt_darstellung&) = default;
};

struct bildschirm_para {
  std::int16_t tkz_groesse = 100;  // sign symbol height, percent
  std::int16_t tkz_breite = 100;   // sign symbol width, percent
  std::int16_t tkz_satz = 1;       // symbol font "Terrava %db" with set + 1
  std::int16_t linie_bildschirm = 1;
  std::int16_t linie_drucker = 2;
  std::array<std::uint32_t, 12> zeichen_farben{};
  // Switches are 0/1.
  std::uint32_t aussenkreis = 0;    // "Außenkreis"
  std::uint32_t dekanatskreis = 0;  // "Dekanatskreis"
  std::uint32_t aspekt_kreis = 0;   // "Aspekt-Kreis"
  std::uint32_t ein_grad = 1;       // "1 Grad Einteilung"
  std::uint32_t grade_aussen = 1;   // "Grade auch außen"
  std::uint32_t tkz_drehen = 1;     // "TKZ drehen ?"
  std::int16_t planeten_groesse = 100;
  std::int16_t planeten_satz = 1;
  std::array<std::uint8_t, 4> symbol_varianten{};  // Uranus, Neptun, Pluto, TrPluto
  std::array<std::uint32_t, 16> planeten_farben{};
  std::int16_t hausziffern_groesse = 100;
  std::int16_t ausrichtung = 0;  // 0 "Aszendent links", 1 "Widder rechts", 2 "Widder links"
  std::uint32_t ziffern_gedreht = 1;
  std::string hausziffern_font = "Arial";
  std::uint32_t achsen_farbe = 0;
  std::uint32_t hauslinie_farbe = 0;
  std::uint32_t ziffern_farbe = 0;
  // Not set by a new object: the shipped file supplies them. Zero here so that an object that
  // was never read is still deterministic.
  std::int16_t hauslinie_bildschirm = 0;
  std::uint8_t hauslinie_drucker = 0;
  std::uint8_t aspekt_multiplikator = 0;  // outside 1..10 acts as 5
  std::uint32_t aspekte_zeichnen = 1;
  std::uint32_t aspekte_innen = 1;
  std::uint32_t applikativ_separativ = 0;
  std::uint32_t schwache_schwaecher = 0;
  std::uint32_t hauptachsen_aussen = 0;
  std::array<aspekt_darstellung, 14> aspekte{};
  std::array<std::uint32_t, 16> eigene_farben{};  // custom colour slots of the colour chooser

  // The orientation and the aspect line styles select among fixed choices; a file with
  // another value is damaged and the field keeps its old value.
  void serialize(base::Archive& ar);
  friend bool operator==(const bildschirm_para&, const bildschirm_para&) = default;

  // The print multiplier as it acts: values outside 1..10 act as 5.
  int wirksamer_multiplikator() const;

 private:
  void fields(base::Archive& ar);
};

// The size of the file without the face name's string.
inline constexpr std::size_t kBildParFesterTeil = 374;

}  // namespace storage
