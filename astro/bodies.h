// The body list: the index order every chart, table, list and database column uses.
#pragma once

#include <array>
#include <string_view>

namespace astro {

namespace body {
// Each body's index in every per-body array; the order matches body_names and body_abbrev entry
// for entry.
inline constexpr int Sonne = 0;
inline constexpr int Mond = 1;
inline constexpr int Merkur = 2;
inline constexpr int Venus = 3;
inline constexpr int Mars = 4;
inline constexpr int Jupiter = 5;
inline constexpr int Saturn = 6;
inline constexpr int Uranus = 7;
inline constexpr int Neptun = 8;
inline constexpr int Pluto = 9;
inline constexpr int Mknoten = 10;
inline constexpr int TrueNode = 11;
inline constexpr int Chiron = 12;
inline constexpr int Lilith = 13;
inline constexpr int TrPluto = 14;
// Vesta closes the first 16 indices, which are the bodies the transit cache stores.
inline constexpr int Vesta = 15;
inline constexpr int Ceres = 16;
inline constexpr int Pallas = 17;
inline constexpr int Juno = 18;
inline constexpr int ErMond = 19;
inline constexpr int Erde = 20;
inline constexpr int Apex = 21;
inline constexpr int GaCent = 22;
inline constexpr int Asc = 23;
// MC is the last index, so kBodyCount equals MC + 1.
inline constexpr int MC = 24;
}  // namespace body

inline constexpr int kBodyCount = 25;
// Marks the body_code entries that have no ephemeris code: TrPluto (14) and indices 19..24. From
// Vesta on, the codes do not follow the indices: Vesta has code 17 and Ceres has 14.
inline constexpr int kNoCode = -1;

// Two names differ from their identifiers: ErMond is "Er-Mond" and GaCent is "Ga-Cent".
inline constexpr std::array<std::string_view, kBodyCount> body_names{
    "Sonne", "Mond",    "Merkur",   "Venus",  "Mars",    "Jupiter", "Saturn", "Uranus", "Neptun",
    "Pluto", "Mknoten", "TrueNode", "Chiron", "Lilith",  "TrPluto", "Vesta",  "Ceres",  "Pallas",
    "Juno",  "Er-Mond", "Erde",     "Apex",   "Ga-Cent", "Asc",     "MC"};

// Two letters for each index.
inline constexpr std::array<std::string_view, kBodyCount> body_abbrev{
    "SU", "MO", "ME", "VE", "MA", "JU", "SA", "UR", "NE", "PL", "NN", "TN", "CH",
    "LL", "TP", "VA", "CE", "PA", "JO", "EM", "ER", "AP", "GC", "AS", "MC"};

// Ephemeris code of a body index 0..18; kNoCode for TrPluto and the derived points.
inline constexpr std::array<int, kBodyCount> body_code{
    0,  1,       2,  3,  4,  5,  6,       7,       8,       9,       10,      11,     12,
    13, kNoCode, 17, 14, 15, 16, kNoCode, kNoCode, kNoCode, kNoCode, kNoCode, kNoCode};

// Indices 0..11 match SignSplit::sign from sign_split, with 0 = Widder.
inline constexpr std::array<std::string_view, 12> sign_names{
    "Widder", "Stier",    "Zwilling", "Krebs",     "Löwe",       "Jungfrau",
    "Waage",  "Skorpion", "Schütze",  "Steinbock", "Wassermann", "Fische"};

}  // namespace astro
