// The body list: the index order every chart, table, list and database column uses.
#pragma once

#include <array>
#include <string_view>

namespace astro {

namespace body {
enum : int {
  Sonne = 0, Mond, Merkur, Venus, Mars, Jupiter, Saturn, Uranus, Neptun, Pluto, Mknoten,
  TrueNode, Chiron, Lilith, TrPluto, Vesta, Ceres, Pallas, Juno, ErMond, Erde, Apex, GaCent,
  Asc, MC
};
}  // namespace body

inline constexpr int kBodyCount = 25;
inline constexpr int kNoCode = -1;

inline constexpr std::array<std::string_view, kBodyCount> body_names{
    "Sonne",   "Mond",   "Merkur", "Venus",  "Mars",     "Jupiter", "Saturn",
    "Uranus",  "Neptun", "Pluto",  "Mknoten", "TrueNode", "Chiron", "Lilith",
    "TrPluto", "Vesta",  "Ceres",  "Pallas", "Juno",     "Er-Mond", "Erde",
    "Apex",    "Ga-Cent", "Asc",   "MC"};

inline constexpr std::array<std::string_view, kBodyCount> body_abbrev{
    "SU", "MO", "ME", "VE", "MA", "JU", "SA", "UR", "NE", "PL", "NN", "TN", "CH",
    "LL", "TP", "VA", "CE", "PA", "JO", "EM", "ER", "AP", "GC", "AS", "MC"};

// Ephemeris code of a body index 0..18; kNoCode for TrPluto and the derived points.
inline constexpr std::array<int, kBodyCount> body_code{
    0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, kNoCode, 17, 14, 15, 16,
    kNoCode, kNoCode, kNoCode, kNoCode, kNoCode, kNoCode};

inline constexpr std::array<std::string_view, 12> sign_names{
    "Widder", "Stier",    "Zwilling", "Krebs",      "Löwe",   "Jungfrau",
    "Waage",  "Skorpion", "Schütze",  "Steinbock", "Wassermann", "Fische"};

}  // namespace astro
