// The aspect set, the orb tables per orb method and the D.MM orb notation.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace chart {
class horoskop;
}

namespace analysis {

inline constexpr int kAspectCount = 14;
inline constexpr int kOrbRowCount = 18;
inline constexpr int kOrbMethodCount = 8;

// Aspect groups for the wheel's aspect filter; an aspect may belong to several.
enum AspectGroup : std::uint8_t {
  group_main = 1,      // 0..4
  group_minor = 2,     // 5..13
  group_tension = 4,   // 0, 1, 3, 5, 6
  group_harmonic = 8,  // 0, 2, 4, 7
  group_q = 16,        // 8, 9, 10
};

struct Aspect {
  std::uint16_t angle;  // whole degrees
  std::string_view abbrev;
  std::string_view name;  // long name as stored ("Qradrat"; 12 and 13 repeat the abbreviation)
  std::uint8_t symbol;    // character of the aspect in the symbol font "Terrava 2b"
  std::uint8_t groups;    // AspectGroup bits
};

// Index order = the finder's trial order = the column order of every orb table.
inline constexpr std::array<Aspect, kAspectCount> aspects{{
    {0, "Con", "Konjunktion", 0xB2, group_main | group_tension | group_harmonic},
    {180, "Opp", "Opposition", 0xB3, group_main | group_tension},
    {120, "Tri", "Trigon", 0xB7, group_main | group_harmonic},
    {90, "Sqr", "Qradrat", 0xB4, group_main | group_tension},
    {60, "Sxt", "Sextil", 0xB8, group_main | group_harmonic},
    {45, "Ssq", "1/2 Quadrat", 0xB5, group_minor | group_tension},
    {135, "Sqq", "1 1/2 Quadrat", 0xB6, group_minor | group_tension},
    {30, "Ssx", "Semisextil", 0xB9, group_minor | group_harmonic},
    {150, "Qcx", "Quincunx", 0xBA, group_minor | group_q},
    {72, "Qtl", "Quintil", 0xBB, group_minor | group_q},
    {144, "Bqt", "Biquintil", 0xBF, group_minor | group_q},
    {40, "Non", "Nonil", 0x4E, group_minor},
    {75, "Bli", "Bli", 0x42, group_minor},
    {165, "Tao", "Tao", 0x54, group_minor},
}};

inline constexpr bool aspect_in_group(int k, AspectGroup g) {
  return (aspects[static_cast<std::size_t>(k)].groups & g) != 0;
}

// Orb rows: bodies 0..15, then Asc and MC. Row 11 (TrueNode) is hidden in the orb dialog.
inline constexpr std::array<std::string_view, kOrbRowCount> orb_row_names{
    "Sonne", "Mond",    "Merkur",   "Venus",  "Mars",   "Jupiter", "Saturn", "Uranus", "Neptun",
    "Pluto", "Mknoten", "TrueNode", "Chiron", "Lilith", "TrPluto", "Vesta",  "Asc",    "MC"};

// Tab labels of the orb methods.
inline constexpr std::array<std::string_view, kOrbMethodCount> orb_method_names{
    "Ein Horoskop",    "Radix-Radix",  "Rad-Solar/Lunar",   "Rad-Transit",
    "Rad-Sonnenbogen", "Rad-Sekundär", "Rad-Primar-Achsen", "Rad-Rhythmen"};

// One orb table: 18 orb rows x 14 aspects, values in D.MM notation (7.30 = 7°30').
// 0 = the aspect is never found for this body; negative = counted with |value| everywhere
// but not drawn in the wheel. The file form is the cells in row order, each a
// little-endian double, nothing else (8 x 18 x 14 x 8 = 16128 bytes for the eight tables).
struct orben_para {
  using Row = std::array<double, kAspectCount>;
  std::array<Row, kOrbRowCount> orb;

  orben_para() {
    for (Row& r : orb) r.fill(1.0);  // 1°00' until the file is read
  }
  double at(int row, int aspect) const {
    return orb[static_cast<std::size_t>(row)][static_cast<std::size_t>(aspect)];
  }
  double& at(int row, int aspect) {
    return orb[static_cast<std::size_t>(row)][static_cast<std::size_t>(aspect)];
  }
  // The dialog keeps the hidden TrueNode row equal to Mknoten.
  void copy_true_node_row() { orb[11] = orb[10]; }

  friend bool operator==(const orben_para&, const orben_para&) = default;
};

// The eight tables, index = orb method.
using orb_tables_t = std::array<orben_para, kOrbMethodCount>;

// "Aspekt Berechnung:" of the astrology parameters.
enum class OrbRule : std::int16_t {
  larger = 0,  // "größeren Orbis wählen"
  mean = 1,    // "Mittelwert wählen" (computed like larger)
  smaller = 2  // "kleineren Orbis wählen"
};

inline constexpr std::array<std::string_view, 3> orb_rule_names{
    "größeren Orbis wählen", "Mittelwert wählen", "kleineren Orbis wählen"};

// D.MM notation to decimal degrees; the sign is kept.
double dm_to_deg(double x);

// Orb row of a body index: 0..15 keep their index, Asc 16, MC 17; -1 for bodies 16..22.
int orb_row(int body);

// Orb method for charts a and b (0 when they are the same object).
int orb_method(const chart::horoskop& a, const chart::horoskop& b);

// Effective orb of two cell values in decimal degrees; 0 when either cell is 0.
double effective_orb(double oa, double ob, OrbRule rule);

}  // namespace analysis
