// The chart record and its companions: place, input data, event record and summary line,
// with their archive forms.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/archive.h"

namespace chart {

// A place.
struct geo_daten {
  std::string Ort;
  std::string Land;
  std::int16_t ort_code = -1;
  double Laenge = 0.0;  // d.mmss, east positive
  double Breite = 0.0;  // d.mmss, north positive

  void serialize(base::Archive& ar);
  friend bool operator==(const geo_daten& a, const geo_daten& b);
};

// Input data of a person or an event.
struct grund_daten {
  std::string Name;
  std::int16_t Geschlecht = -1;  // -1 not given, 0 weiblich, 1 männlich, 2 neutral
  std::string Datum;             // "%02d.%02u.%04d%c", marker blank or "j"
  std::uint16_t Gregorianisch = 1;
  double Zeit = 0.0;       // local clock time, h.mmss
  double Zeit_Diff = 0.0;  // universal time minus clock time, h.mmss
  geo_daten geo;
  std::string Text1;
  std::string Text2;

  void serialize(base::Archive& ar);
  friend bool operator==(const grund_daten& a, const grund_daten& b);
};

// An event record.
struct ereignis {
  std::uint32_t VR_ID = 0;
  grund_daten daten;
  double julian_day = 0.0;

  void serialize(base::Archive& ar);
  friend bool operator==(const ereignis& a, const ereignis& b);
};

// Summary line of a stored chart or event for selection lists; never archived.
struct horos_kurz {
  std::uint32_t VR_ID = 0;
  std::uint8_t calc_typ = 0;
  std::string Bezeichnung;
  std::string Name;
  std::string Datum;
  double Zeit = 0.0;
  std::string Ort;
  std::string Text1;
  std::string Text2;
  double lon_sonne = 0.0;
  double lon_mond = 0.0;
  double lon_asc = 0.0;
  double lon_mc = 0.0;
  double julian_day = 0.0;

  void serialize(base::Archive&) {}
};

inline constexpr int kChartTypeCount = 21;

inline constexpr std::array<std::string_view, kChartTypeCount> chart_type_names{
    "Radix",        "Personar",        "Solar",
    "Lunar",        "Composite",       "Combine",
    "Ereignis",     "Composite",       "Combine",
    "Transit",      "Transit langsam", "Sonnenbogen",
    "Sekundär",     "Tertiär",         "P-A direkt",
    "P-A konvers",  "Multiple I",      "Multiple II",
    "Alterspunkt1", "Alterspunkt2",    "7-Jahres-Rhythmus"};

namespace typ {
enum : int {
  Radix = 0,
  Personar,
  Solar,
  Lunar,
  GroupComposite,
  GroupCombine,
  Ereignis,
  Composite,
  Combine,
  Transit,
  TransitLangsam,
  Sonnenbogen,
  Sekundaer,
  Tertiaer,
  PADirekt,
  PAKonvers,
  MultipleI,
  MultipleII,
  Alterspunkt1,
  Alterspunkt2,
  Rhythmus
};
}  // namespace typ

// Type classes.
bool is_radix_type(int t);
bool is_partnership_type(int t);            // 4, 5, 7, 8
bool is_derived_type(int t);                // 1, 2, 3, 4, 5, 7, 8
bool is_valid_source_type(int t);           // 0, 1, 2, 3, 5, 8
bool is_directed_type(int t);               // 11..16, 18, 19, 20
bool is_direction_progression_type(int t);  // 11..17
bool has_own_positions_type(int t);         // 0, 1, 2, 3, 5, 6, 8, 9, 10

// The body switches of the program settings that decide the body slots.
struct BodySwitches {
  std::array<bool, 16> used;          // "Verwendet?", bodies 0..15
  std::array<bool, 16> slow_transit;  // "Transit langs.", bodies 0..15
  std::array<bool, 25> secondary;     // "Sekundär", every body index

  BodySwitches() {
    used.fill(true);
    slow_transit.fill(true);
    secondary.fill(true);
  }
};

// The switched-on bodies 0..15 in ascending order, then 23 (Asc) and 24 (MC).
std::vector<int> selected_bodies(const BodySwitches& switches);

inline constexpr std::size_t kBodyCount = 25;
inline constexpr std::size_t kHausCount = 14;
inline constexpr std::size_t kDetailCount = 19;     // lat, radius, daymot in memory
inline constexpr std::size_t kDetailArchived = 16;  // of which archived and copied
inline constexpr std::size_t kRefCount = 50;

class horoskop {
 public:
  std::int8_t record_kind = -1;  // 6: the chart stands for an event record
  std::int8_t calc_typ = -1;
  std::uint32_t VR_ID = 0;
  std::string Bezeichnung;
  grund_daten daten;
  std::uint8_t hausflg = 0;
  std::uint8_t calc_done = 0;
  std::array<std::int16_t, kBodyCount> body_slot = default_slots();
  std::uint16_t haus_ok = 0;
  std::int16_t tag = 0;
  std::int16_t monat = 0;
  std::int16_t jahr = 0;
  double gr_time = 0.0;   // universal time, hours from local midnight of tag.monat.jahr
  double sid_time = 0.0;  // local sidereal time, hours
  double t_1900 = 0.0;
  double julian_day = 0.0;
  double t_eph = 0.0;
  double GeoLong = 0.0;  // degrees
  double GeoLat = 0.0;   // radians
  double ramc = 0.0;     // radians
  double obliquity = 0.0;
  std::array<double, kBodyCount> lon{};
  std::array<double, kHausCount> haus{};
  std::array<double, kDetailCount> radius{};
  std::array<double, kDetailCount> lat{};
  std::array<double, kDetailCount> daymot{};
  double RadixGeoLong = 0.0;
  double RadixGeoLat = 0.0;
  double prog_t = 0.0;
  double prog_jd = 0.0;
  std::string prog_datum;
  double prog_time = 0.0;
  double event_jd = 0.0;
  std::int16_t list_monat = 0;
  std::int16_t list_jahr = 0;
  std::uint16_t h_anzahl = 0;
  std::uint16_t personar = 0;
  std::uint32_t partner_bit = 0;
  std::uint32_t personar_mask = 0;
  std::uint32_t src_ID = 0;
  std::int8_t src_calctyp = -1;
  std::array<std::uint32_t, kRefCount> ref_id{};
  std::string title_suffix;  // not archived, not copied

  horoskop() = default;
  // A copy leaves out title_suffix and entries 16..18 of lat, radius and daymot; assignment
  // keeps the target's own. Moves carry everything.
  horoskop(const horoskop& other);
  horoskop& operator=(const horoskop& other);
  horoskop(horoskop&&) noexcept = default;
  horoskop& operator=(horoskop&&) noexcept = default;
  void copy_from(const horoskop& other);

  // Every archived field on reading. Values that would index a table out of range (chart
  // type, body slot, house system, Personar body) are refused as a damaged archive.
  void serialize(base::Archive& ar);

  // Equal in every field a copy carries.
  friend bool operator==(const horoskop& a, const horoskop& b);

  // Back to the defaults except base data and title_suffix (a reused chart object).
  void reset_chart();

  // End of every calculation: calc_done 1, the type, the title "<name> " and the slots.
  void set_type(int type, std::span<const int> selected, const BodySwitches& switches);
  void assign_slots(std::span<const int> selected, const BodySwitches& switches);

  // Title suffixes: stored in title_suffix, appended to Bezeichnung with a blank.
  void add_title_suffix(std::string_view suffix);
  void add_solar_title(int year);
  void add_lunar_title();  // the chart's own Datum
  void add_personar_title();
  void add_member_count_title(unsigned members);  // "(n)" from three members on

  // Slot (0..n-1) among the first n that holds body, or -1.
  int slot_of(int body, std::size_t n) const;
  bool holds_body(int body, std::size_t n) const { return slot_of(body, n) >= 0; }

  // Date, universal time, coordinates, Julian day and T from the input data. False, with
  // nothing changed, when Datum does not parse.
  bool moment_from_input();
  // Date, Datum, Zeit and gr_time from t_1900 (or from a Julian day), with the zone kept.
  void input_from_moment();
  void input_from_julian_day(double jd);

 private:
  static constexpr std::array<std::int16_t, kBodyCount> default_slots() {
    std::array<std::int16_t, kBodyCount> s{};
    for (std::size_t k = 0; k < s.size(); ++k) s[k] = static_cast<std::int16_t>(k);
    return s;
  }
};

}  // namespace chart
