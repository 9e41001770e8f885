// The shipped settings. Orbs are D.MM (7.30 = 7°30'); colours are rgb(red, green, blue).
#include "settings/shipped_settings.h"

#include <array>
#include <cstddef>
#include <cstdint>

#include "settings/orb_datei.h"
#include "settings/settings_file.h"

namespace storage {
namespace {

using Row = analysis::orben_para::Row;

// ---- orbs ----

// Orb rows grouped by how far an astrologer lets their aspects reach.
enum OrbClass : std::size_t {
  Lights,      // Sonne, Mond
  Personal,    // Merkur, Venus, Mars
  Social,      // Jupiter, Saturn
  Outer,       // Uranus, Neptun, Pluto
  Nodes,       // Mknoten, TrueNode (the dialog keeps TrueNode equal to Mknoten)
  ChironRow,   // Chiron
  LilithRow,   // Lilith
  TrPlutoRow,  // TrPluto (hypothetical)
  VestaRow,    // Vesta
  Axes,        // Asc, MC
  kOrbClassCount
};

constexpr std::array<OrbClass, analysis::kOrbRowCount> kClassOfRow{
    Lights, Lights, Personal, Personal,  Personal,  Social,     Social,   Outer, Outer,
    Outer,  Nodes,  Nodes,    ChironRow, LilithRow, TrPlutoRow, VestaRow, Axes,  Axes};

using Profile = std::array<Row, kOrbClassCount>;

// Columns: Con Opp Tri Sqr Sxt | Ssq Sqq Ssx Qcx Qtl Bqt | Non Bli Tao.
// Within one chart: wide for the lights, then narrowing with the speed and weight of the body;
// the minor aspects about a third of the major ones. Nonil, Bli and Tao are negative: listed
// in every aspectarian but not drawn, so the wheel stays readable. The points take no part
// in them (0).
constexpr Profile kOneChart{{
    {10, 10, 8, 8, 6, 3, 3, 2, 3, 2, 2, -1.30, -1, -1},                  // Sonne, Mond
    {7, 7, 6, 6, 4.30, 2, 2, 1.30, 2, 1.30, 1.30, -1, -0.45, -0.45},     // Merkur, Venus, Mars
    {6, 6, 5, 5, 4, 2, 2, 1.30, 2, 1.30, 1.30, -1, -0.45, -0.45},        // Jupiter, Saturn
    {5, 5, 4, 4, 3, 1.30, 1.30, 1, 1.30, 1, 1, -0.45, -0.30, -0.30},     // Uranus, Neptun, Pluto
    {4, 4, 3, 3, 2, 1, 1, 1, 1, 1, 1, 0, 0, 0},                          // Mknoten, TrueNode
    {4, 4, 3, 3, 2, 1, 1, 1, 1, 1, 1, 0, 0, 0},                          // Chiron
    {3, 3, 2, 2, 1.30, 0.45, 0.45, 0.45, 0.45, 0.45, 0.45, 0, 0, 0},     // Lilith
    {2, 2, 1.30, 1.30, 1, 0.30, 0.30, 0.30, 0.30, 0.30, 0.30, 0, 0, 0},  // TrPluto
    {3, 3, 2, 2, 1.30, 0.45, 0.45, 0.45, 0.45, 0.45, 0.45, 0, 0, 0},     // Vesta
    {6, 6, 5, 5, 4, 2, 2, 1.30, 2, 1.30, 1.30, -1, -0.45, -0.45},        // Asc, MC
}};

// Two birth charts (synastry, composite, combine, events): somewhat narrower.
constexpr Profile kTwoCharts{{
    {8, 8, 6, 6, 4, 2, 2, 1.30, 2, 1.30, 1.30, -1, -0.45, -0.45},           // Sonne, Mond
    {6, 6, 5, 5, 3.30, 1.30, 1.30, 1, 1.30, 1, 1, -0.45, -0.30, -0.30},     // Merkur, Venus, Mars
    {5, 5, 4, 4, 3, 1.30, 1.30, 1, 1.30, 1, 1, -0.45, -0.30, -0.30},        // Jupiter, Saturn
    {4, 4, 3, 3, 2, 1, 1, 0.45, 1, 0.45, 0.45, -0.30, -0.30, -0.30},        // Uranus, Neptun, Pluto
    {3, 3, 2, 2, 1.30, 0.45, 0.45, 0.45, 0.45, 0.45, 0.45, 0, 0, 0},        // Mknoten, TrueNode
    {3, 3, 2, 2, 1.30, 0.45, 0.45, 0.45, 0.45, 0.45, 0.45, 0, 0, 0},        // Chiron
    {2, 2, 1.30, 1.30, 1, 0.30, 0.30, 0.30, 0.30, 0.30, 0.30, 0, 0, 0},     // Lilith
    {1.30, 1.30, 1, 1, 0.45, 0.30, 0.30, 0.30, 0.30, 0.30, 0.30, 0, 0, 0},  // TrPluto
    {2, 2, 1.30, 1.30, 1, 0.30, 0.30, 0.30, 0.30, 0.30, 0.30, 0, 0, 0},     // Vesta
    {5, 5, 4, 4, 3, 1.30, 1.30, 1, 1.30, 1, 1, -0.45, -0.30, -0.30},        // Asc, MC
}};

// Solar, lunar and Personar returns against the birth chart: the return's angles and lights
// matter most; the rare aspects are not used.
constexpr Profile kReturns{{
    {3, 3, 2.30, 2.30, 2, 1, 1, 0.45, 1, 0.45, 0.45, 0, 0, 0},           // Sonne, Mond
    {2, 2, 2, 2, 1.30, 0.45, 0.45, 0.30, 0.45, 0.30, 0.30, 0, 0, 0},     // Merkur, Venus, Mars
    {2, 2, 2, 2, 1.30, 0.45, 0.45, 0.30, 0.45, 0.30, 0.30, 0, 0, 0},     // Jupiter, Saturn
    {2, 2, 1.30, 1.30, 1, 0.30, 0.30, 0.30, 0.30, 0.30, 0.30, 0, 0, 0},  // Uranus, Neptun, Pluto
    {1.30, 1.30, 1, 1, 1, 0.30, 0.30, 0.30, 0.30, 0.30, 0.30, 0, 0, 0},  // Mknoten, TrueNode
    {1.30, 1.30, 1, 1, 1, 0.30, 0.30, 0.30, 0.30, 0.30, 0.30, 0, 0, 0},  // Chiron
    {1, 1, 1, 1, 0.45, 0.30, 0.30, 0.30, 0.30, 0.30, 0.30, 0, 0, 0},     // Lilith
    {1, 1, 0.45, 0.45, 0.30, 0, 0, 0, 0, 0, 0, 0, 0, 0},                 // TrPluto
    {1, 1, 1, 1, 0.45, 0.30, 0.30, 0.30, 0.30, 0.30, 0.30, 0, 0, 0},     // Vesta
    {3, 3, 2.30, 2.30, 2, 1, 1, 0.45, 1, 0.45, 0.45, 0, 0, 0},           // Asc, MC
}};

// Timing methods work with about one degree; the same row for every body.
constexpr Row timing_row(double major, double ssq_sqq, double ssx_qcx, double qtl_bqt) {
  return {major,   major,   major,   major,   major, ssq_sqq, ssq_sqq,
          ssx_qcx, ssx_qcx, qtl_bqt, qtl_bqt, 0,     0,       0};
}

constexpr Profile same_for_all(Row r) {
  Profile p{};
  for (Row& row : p) row = r;
  return p;
}

// Transits: 1°, 1°30' for the lights and the angles of the birth chart.
constexpr Profile transit() {
  Profile p = same_for_all(timing_row(1, 0.30, 0.30, 0));
  p[Lights] = timing_row(1.30, 0.30, 0.30, 0);
  p[Axes] = timing_row(1.30, 0.30, 0.30, 0);
  return p;
}

// Solar arc: 1°, the 45° series as strong as the main aspects.
constexpr Profile kSolarArc = same_for_all(timing_row(1, 1, 0.30, 0.20));
// Secondary and tertiary progressions.
constexpr Profile kProgressions = same_for_all(timing_row(1, 0.30, 0.30, 0));
// Primary directions: the Ptolemaic aspects only.
constexpr Profile kPrimary = same_for_all(timing_row(1, 0, 0, 0));
// Age point and seven-year rhythm: the main aspects, semisextile and quincunx.
constexpr Profile kRhythms = same_for_all(timing_row(1, 0, 0.30, 0));

analysis::orben_para table(const Profile& p) {
  analysis::orben_para t;
  for (std::size_t r = 0; r < t.orb.size(); ++r) t.orb[r] = p[kClassOfRow[r]];
  return t;
}

}  // namespace

analysis::orb_tables_t shipped_orb_tables() {
  return {table(kOneChart), table(kTwoCharts),    table(kReturns), table(transit()),
          table(kSolarArc), table(kProgressions), table(kPrimary), table(kRhythms)};
}

// ---- program parameters ----

programm_para shipped_program_parameters() {
  programm_para p;
  p.haus_system = 0;  // Koch
  p.sonnenbogen = 0;  // Naibod: the mean solar arc of 0°59'08" a year
  p.sek_aufenthaltsort = 0;
  p.hs_orb = 1.0;               // half-sums within 1°
  p.orb_rule = 0;               // the larger of the two orbs
  p.listen_hauswechsel = 1;     // period lists show house ingresses
  p.listen_zeichenwechsel = 1;  // and sign ingresses
  p.zeit_diff = -1.0;           // Berlin: Central European Time, one hour east
  p.standort.Ort = "Berlin";
  p.standort.Land = "D";
  p.standort.Laenge = 13.24;  // 13°24' E
  p.standort.Breite = 52.31;  // 52°31' N
  // The installation's own data, relative to the working directory.
  p.ephem_pfad = "ephem/";
  p.atlas_pfad = "atlas/";

  p.verwendet.fill(1);  // Sonne .. Vesta
  // Slow transits: Jupiter and beyond, the nodes, Chiron and TrPluto.
  p.transit_langsam = {0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 0, 1, 0};
  // Progressed bodies: those that move in a lifetime (Sonne .. Saturn) and the angles.
  p.sekundaer = {1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1};
  // Element weights: lights and ascendant 4, MC and the personal and social planets 2, the
  // generational planets 1 (sign only: half of 1 adds nothing to the houses), points 0.
  p.element_werte = {4, 4, 2, 2, 2, 2, 2, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4, 2};
  // A body within 5° before a cusp counts half in the next house.
  p.hausvorlauf.fill(5);
  // What the planet page sets for the bodies it does not show.
  planeten_werte_ergaenzen(p);
  return p;
}

// ---- display ----

bildschirm_para shipped_display() {
  bildschirm_para b;
  // Signs by element: fire red, earth green, air gold (a yellow that reads on white), water blue.
  constexpr std::uint32_t fire = rgb(204, 0, 0);
  constexpr std::uint32_t earth = rgb(0, 128, 0);
  constexpr std::uint32_t air = rgb(190, 140, 0);
  constexpr std::uint32_t water = rgb(0, 70, 200);
  for (std::size_t s = 0; s < 12; ++s) {
    constexpr std::array<std::uint32_t, 4> element{fire, earth, air, water};
    b.zeichen_farben[s] = element[s % 4];
  }
  // Bodies: dark, saturated colours that read on white paper and screen.
  b.planeten_farben = {
      rgb(210, 105, 0),   // Sonne
      rgb(60, 60, 170),   // Mond
      rgb(0, 125, 125),   // Merkur
      rgb(0, 140, 60),    // Venus
      rgb(200, 0, 0),     // Mars
      rgb(120, 40, 160),  // Jupiter
      rgb(100, 70, 30),   // Saturn
      rgb(0, 110, 200),   // Uranus
      rgb(40, 80, 160),   // Neptun
      rgb(130, 0, 50),    // Pluto
      rgb(80, 80, 80),    // Mknoten
      rgb(80, 80, 80),    // TrueNode
      rgb(150, 90, 0),    // Chiron
      rgb(50, 50, 50),    // Lilith
      rgb(110, 70, 110),  // TrPluto
      rgb(170, 50, 110),  // Vesta
  };
  b.achsen_farbe = rgb(0, 0, 0);
  b.hauslinie_farbe = rgb(96, 96, 96);
  b.ziffern_farbe = rgb(64, 64, 64);
  // Not set by a new object: cusps as thin as the ring on screen, a little stronger on paper;
  // printed aspect lines five times their screen width.
  b.hauslinie_bildschirm = 1;
  b.hauslinie_drucker = 3;
  b.aspekt_multiplikator = 5;

  // Aspects by group: tension red, harmony blue, the quintile family green, the conjunction
  // orange, Nonil, Bli and Tao violet. Main aspects solid and stronger, minor ones dashed,
  // the rare ones dotted.
  constexpr std::uint32_t conjunction = rgb(220, 120, 0);
  constexpr std::uint32_t tension = rgb(210, 0, 0);
  constexpr std::uint32_t harmony = rgb(0, 60, 220);
  constexpr std::uint32_t q = rgb(0, 140, 0);
  constexpr std::uint32_t rare = rgb(128, 0, 128);
  constexpr std::int16_t solid = 0;
  constexpr std::int16_t dashed = 1;
  constexpr std::int16_t dotted = 2;
  b.aspekte = {{
      {conjunction, solid, 2},  // Con
      {tension, solid, 2},      // Opp
      {harmony, solid, 2},      // Tri
      {tension, solid, 2},      // Sqr
      {harmony, solid, 1},      // Sxt
      {tension, dashed, 1},     // Ssq
      {tension, dashed, 1},     // Sqq
      {harmony, dashed, 1},     // Ssx
      {q, dashed, 1},           // Qcx
      {q, dashed, 1},           // Qtl
      {q, dashed, 1},           // Bqt
      {rare, dotted, 1},        // Non
      {rare, dotted, 1},        // Bli
      {rare, dotted, 1},        // Tao
  }};
  // The colour chooser offers the palette in use; the last slots stay white.
  b.eigene_farben = {fire,
                     earth,
                     air,
                     water,
                     conjunction,
                     tension,
                     harmony,
                     q,
                     rare,
                     rgb(96, 96, 96),
                     rgb(255, 255, 255),
                     rgb(255, 255, 255),
                     rgb(255, 255, 255),
                     rgb(255, 255, 255),
                     rgb(255, 255, 255),
                     rgb(255, 255, 255)};
  return b;
}

// ---- birth-time correction ----

korrektur_para shipped_correction() {
  korrektur_para k;
  k.methode_ein.fill(1);
  // Bodies in use: the orb rows 0..17, but not TrueNode (it would count the node twice) nor
  // the hypothetical TrPluto; in the transit methods not the Moon, which moves 13° a day
  // while events are mostly known only to the day.
  for (std::size_t m = 0; m < kKorrekturMethoden; ++m) {
    for (std::size_t r = 0; r < analysis::kOrbRowCount; ++r) k.koerper_ein[m][r] = 1;
    k.koerper_ein[m][11] = 0;
    k.koerper_ein[m][14] = 0;
  }
  k.koerper_ein[4][1] = 0;  // Transit
  k.koerper_ein[5][1] = 0;  // Transit langsam
  // The orbs of the orb method that each directed chart type uses.
  const analysis::orb_tables_t o = shipped_orb_tables();
  constexpr std::array<std::size_t, kKorrekturMethoden> method{4, 5, 6, 6, 3, 3, 7, 7, 6};
  for (std::size_t m = 0; m < method.size(); ++m) k.orben[m] = o[method[m]];
  k.max_aenderung = 2.0;  // hours
  return k;
}

namespace {

bool write_program_parameters(const std::filesystem::path& path) {
  return einstellungen_schreiben(path, shipped_program_parameters());
}
bool write_display(const std::filesystem::path& path) {
  return einstellungen_schreiben(path, shipped_display());
}
bool write_orb_tables(const std::filesystem::path& path) {
  return orb_tabellen_schreiben(path, shipped_orb_tables());
}
bool write_correction(const std::filesystem::path& path) {
  return einstellungen_schreiben(path, shipped_correction());
}

constexpr ShippedFile kShippedFiles[] = {
    {kPparamDatei, write_program_parameters},
    {kBildParDatei, write_display},
    {kOrbParDatei, write_orb_tables},
    {kKorrParDatei, write_correction},
};

}  // namespace

std::span<const ShippedFile> shipped_files() {
  return kShippedFiles;
}

}  // namespace storage
