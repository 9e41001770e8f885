/*
 * Implements the chart record: type classes as tests on the typ codes, the archive and equality
 * forms of the record and its companions, and the steps that end a calculation (type, title, body
 * slots) and convert between input data and moment. Copy and comparison share one field list from
 * copied_fields and carry only the first kDetailArchived entries of the detail arrays. serialize
 * keeps its own list in archive order and checks table indexes on loading. set_type comes after
 * the positions are computed, because assign_slots reads calc_typ and daten.geo to decide which
 * bodies get slots.
 */
#include "chart/horoskop.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "astro/angles.h"
#include "astro/bodies.h"
#include "astro/calendar.h"

namespace chart {
namespace {

// Body indexes of the ascendant and MC, the two entries selected_bodies always appends.
constexpr int kAsc = 23;
constexpr int kMc = 24;
// Last index the 16-entry switch arrays of BodySwitches cover.
constexpr int kLastDetailBody = 15;
constexpr long long kMsPerHour = 3600000;

bool in_range(int v, int lo, int hi) {
  return v >= lo && v <= hi;
}

// The parts of a record that a copy carries, apart from the first 16 detail entries.
template <class H>
auto copied_fields(H& h) {
  // std::tie gives a tuple of references, so assigning one tuple to another copies field by field
  // and == compares field by field; a field added here joins both copy and equality, but serialize
  // has its own list.
  return std::tie(h.record_kind, h.calc_typ, h.VR_ID, h.Bezeichnung, h.daten, h.hausflg,
                  h.calc_done, h.body_slot, h.haus_ok, h.tag, h.monat, h.jahr, h.gr_time,
                  h.sid_time, h.t_1900, h.julian_day, h.t_eph, h.GeoLong, h.GeoLat, h.ramc,
                  h.obliquity, h.lon, h.haus, h.RadixGeoLong, h.RadixGeoLat, h.prog_t, h.prog_jd,
                  h.prog_datum, h.prog_time, h.event_jd, h.list_monat, h.list_jahr, h.h_anzahl,
                  h.personar, h.partner_bit, h.personar_mask, h.src_ID, h.src_calctyp, h.ref_id);
}

// A writable view of the first 16 of the 19 entries, so the archive reads into the array in place;
// entries 16..18 are neither written nor read.
template <std::size_t N>
std::span<double> archived_part(std::array<double, N>& a) {
  return std::span<double>(a).first(kDetailArchived);
}

template <std::size_t N>
bool archived_part_equal(const std::array<double, N>& a, const std::array<double, N>& b) {
  return std::equal(a.begin(), a.begin() + kDetailArchived, b.begin());
}

}  // namespace

// ---- type classes ----

bool is_radix_type(int t) {
  return t == typ::Radix;
}

bool is_partnership_type(int t) {
  return t == typ::GroupComposite || t == typ::GroupCombine || t == typ::Composite ||
         t == typ::Combine;
}

bool is_derived_type(int t) {
  return t == typ::Personar || t == typ::Solar || t == typ::Lunar || is_partnership_type(t);
}

bool is_valid_source_type(int t) {
  return t == typ::Radix || t == typ::Personar || t == typ::Solar || t == typ::Lunar ||
         t == typ::GroupCombine || t == typ::Combine;
}

bool is_directed_type(int t) {
  return in_range(t, typ::Sonnenbogen, typ::MultipleI) ||
         in_range(t, typ::Alterspunkt1, typ::Rhythmus);
}

bool is_direction_progression_type(int t) {
  return in_range(t, typ::Sonnenbogen, typ::MultipleII);
}

bool has_own_positions_type(int t) {
  return in_range(t, typ::Radix, typ::Lunar) || t == typ::GroupCombine || t == typ::Ereignis ||
         t == typ::Combine || t == typ::Transit || t == typ::TransitLangsam;
}

// Asc and MC are appended whatever the switches say, so the list holds 2 to 18 bodies; with
// default switches it is 0..15, 23, 24.
std::vector<int> selected_bodies(const BodySwitches& switches) {
  std::vector<int> list;
  list.reserve(switches.used.size() + 2);
  for (std::size_t b = 0; b < switches.used.size(); ++b) {
    if (switches.used[b]) list.push_back(static_cast<int>(b));
  }
  list.push_back(kAsc);
  list.push_back(kMc);
  return list;
}

// ---- companions ----

void geo_daten::serialize(base::Archive& ar) {
  // The order of the values in io is the order in which they are written and read.
  ar.io(Ort, Land, ort_code, Laenge, Breite);
}

// Coordinates compare as exact doubles in their packed d.mmss form.
bool operator==(const geo_daten& a, const geo_daten& b) {
  return a.Ort == b.Ort && a.Land == b.Land && a.ort_code == b.ort_code && a.Laenge == b.Laenge &&
         a.Breite == b.Breite;
}

void grund_daten::serialize(base::Archive& ar) {
  ar.io(Name, Geschlecht, Datum, Gregorianisch, Zeit, Zeit_Diff, geo, Text1, Text2);
}

bool operator==(const grund_daten& a, const grund_daten& b) {
  return a.Name == b.Name && a.Geschlecht == b.Geschlecht && a.Datum == b.Datum &&
         a.Gregorianisch == b.Gregorianisch && a.Zeit == b.Zeit && a.Zeit_Diff == b.Zeit_Diff &&
         a.geo == b.geo && a.Text1 == b.Text1 && a.Text2 == b.Text2;
}

void ereignis::serialize(base::Archive& ar) {
  ar.io(VR_ID, daten, julian_day);
}

bool operator==(const ereignis& a, const ereignis& b) {
  return a.VR_ID == b.VR_ID && a.daten == b.daten && a.julian_day == b.julian_day;
}

// ---- horoskop ----

horoskop::horoskop(const horoskop& other) {
  copy_from(other);
}

horoskop& horoskop::operator=(const horoskop& other) {
  copy_from(other);
  return *this;
}

void horoskop::copy_from(const horoskop& other) {
  // A self-copy returns at once.
  if (this == &other) return;
  copied_fields(*this) = copied_fields(other);
  // Entries 16..18 of the target are not touched: a copy-constructed chart holds zeros there, an
  // assigned one keeps its earlier values.
  std::copy_n(other.radius.begin(), kDetailArchived, radius.begin());
  std::copy_n(other.lat.begin(), kDetailArchived, lat.begin());
  std::copy_n(other.daymot.begin(), kDetailArchived, daymot.begin());
}

bool operator==(const horoskop& a, const horoskop& b) {
  if (&a == &b) return true;
  return copied_fields(a) == copied_fields(b) && archived_part_equal(a.radius, b.radius) &&
         archived_part_equal(a.lat, b.lat) && archived_part_equal(a.daymot, b.daymot);
}

void horoskop::serialize(base::Archive& ar) {
  ar.io(record_kind, calc_typ, VR_ID, Bezeichnung, daten, hausflg, calc_done, body_slot, haus_ok,
        tag, monat, jahr, gr_time, sid_time, t_1900, julian_day, t_eph, GeoLong, GeoLat, ramc,
        obliquity, lon, haus);
  auto radius_part = archived_part(radius);
  auto lat_part = archived_part(lat);
  auto daymot_part = archived_part(daymot);
  ar.io(radius_part, lat_part, daymot_part);
  ar.io(RadixGeoLong, RadixGeoLat, prog_t, prog_jd, prog_datum, prog_time, event_jd, list_monat,
        list_jahr, h_anzahl, personar, partner_bit, personar_mask, src_ID, src_calctyp, ref_id);
  // Limits: calc_typ and src_calctyp -1..20, hausflg 0..2, personar below 25, each body slot
  // -1..24.
  if (ar.is_loading()) {
    // Fields that index tables elsewhere must hold their codes.
    if (!in_range(calc_typ, -1, kChartTypeCount - 1) ||
        !in_range(src_calctyp, -1, kChartTypeCount - 1)) {
      base::Archive::fail_format("Horoskop-Typ");
    }
    if (hausflg > 2) base::Archive::fail_format("Häusersystem");
    if (personar >= kBodyCount) base::Archive::fail_format("Personar");
    for (std::int16_t s : body_slot) {
      if (!in_range(s, -1, static_cast<int>(kBodyCount) - 1))
        base::Archive::fail_format("body_slot");
    }
  }
}

void horoskop::reset_chart() {
  // *this = horoskop() is a move assignment that carries every field, title_suffix included, so
  // the kept values are moved out first and put back after.
  grund_daten keep_daten = std::move(daten);
  std::string keep_suffix = std::move(title_suffix);
  *this = horoskop();
  daten = std::move(keep_daten);
  title_suffix = std::move(keep_suffix);
}

void horoskop::set_type(int type, std::span<const int> selected, const BodySwitches& switches) {
  calc_done = 1;
  calc_typ = static_cast<std::int8_t>(type);
  Bezeichnung.clear();
  // A type outside 0..20 leaves the title as a single blank.
  if (in_range(type, 0, kChartTypeCount - 1)) {
    Bezeichnung = chart_type_names[static_cast<std::size_t>(type)];
  }
  Bezeichnung += ' ';
  assign_slots(selected, switches);
}

void horoskop::assign_slots(std::span<const int> selected, const BodySwitches& switches) {
  const int t = calc_typ;
  // Without a place (both coordinates 0) there are no houses; nor for these types.
  const bool no_place = daten.geo.Laenge == 0.0 && daten.geo.Breite == 0.0;
  const bool houseless_type = t == typ::TransitLangsam || is_direction_progression_type(t) ||
                              t == typ::Alterspunkt1 || t == typ::Rhythmus;
  haus_ok = (!no_place && !houseless_type) ? 1 : 0;
  // At most 25 entries are set; slots from n on keep their earlier values, e.g. with the 18
  // default bodies slots 18..24 still hold 18..24 from default_slots.
  const std::size_t n = std::min(selected.size(), kBodyCount);
  for (std::size_t k = 0; k < n; ++k) {
    const int b = selected[k];
    std::int16_t slot = static_cast<std::int16_t>(b);
    // The first matching rule decides. Example: a Radix without place has haus_ok 0, so Asc (23)
    // gets -1. TransitLangsam is houseless and not directed, so its Asc and MC already fall out
    // here; its slow_transit rule only filters bodies 0..15.
    if (!in_range(b, 0, static_cast<int>(kBodyCount) - 1)) {
      slot = -1;
    } else if (!is_directed_type(t) && haus_ok == 0 && b > kLastDetailBody) {
      slot = -1;
    } else if (t == typ::Sekundaer && !switches.secondary[static_cast<std::size_t>(b)]) {
      slot = -1;
    } else if ((t == typ::Alterspunkt1 || t == typ::Rhythmus) && b != kAsc) {
      slot = -1;
    } else if (t == typ::PADirekt || t == typ::PAKonvers) {
      slot = b >= kAsc ? slot : std::int16_t{-1};
    } else if (t == typ::TransitLangsam && b <= kLastDetailBody &&
               !switches.slow_transit[static_cast<std::size_t>(b)]) {
      slot = -1;
    }
    body_slot[k] = slot;
  }
}

void horoskop::add_title_suffix(std::string_view suffix) {
  // title_suffix holds only the latest suffix, while Bezeichnung collects every suffix added.
  title_suffix = suffix;
  Bezeichnung += suffix;
  Bezeichnung += ' ';
}

void horoskop::add_solar_title(int year) {
  add_title_suffix(std::to_string(year));
}

void horoskop::add_lunar_title() {
  add_title_suffix(daten.Datum);
}

void horoskop::add_personar_title() {
  // A Personar index beyond body_names adds no suffix.
  if (personar < astro::body_names.size()) add_title_suffix(astro::body_names[personar]);
}

void horoskop::add_member_count_title(unsigned members) {
  if (members >= 3) add_title_suffix("(" + std::to_string(members) + ")");
}

int horoskop::slot_of(int body, std::size_t n) const {
  // Negative bodies return -1 at once, so -1 entries of body_slot never match.
  if (body < 0) return -1;
  const std::size_t count = std::min(n, kBodyCount);
  for (std::size_t k = 0; k < count; ++k) {
    if (body_slot[k] == body) return static_cast<int>(k);
  }
  return -1;
}

bool horoskop::moment_from_input() {
  const bool gregorian = daten.Gregorianisch != 0;
  std::string datum = daten.Datum;
  // Parsing works on a copy, so a failed parse leaves Datum and every other field as it was.
  const auto parts = astro::parse_date_text(datum, gregorian);
  if (!parts) return false;
  daten.Datum = std::move(datum);
  tag = static_cast<std::int16_t>(parts->day);
  monat = static_cast<std::int16_t>(parts->month);
  jahr = static_cast<std::int16_t>(parts->year);
  // Zeit_Diff is universal time minus clock time, so adding it gives universal time: 14.30 with
  // Zeit_Diff -1.00 gives 14.5 - 1 = 13.5 h. GeoLat becomes radians, GeoLong stays in degrees.
  gr_time = astro::decimal_from_packed(daten.Zeit) + astro::decimal_from_packed(daten.Zeit_Diff);
  GeoLong = astro::decimal_from_packed(daten.geo.Laenge);
  GeoLat = astro::decimal_from_packed(daten.geo.Breite) * astro::kDegToRad;
  julian_day = astro::julian_day(monat, tag, jahr, gr_time, gregorian);
  t_1900 = astro::century_count(julian_day);
  return true;
}

void horoskop::input_from_moment() {
  input_from_julian_day(astro::jd_from_century(t_1900));
}

void horoskop::input_from_julian_day(double jd) {
  const bool gregorian = daten.Gregorianisch != 0;
  julian_day = jd;
  t_1900 = astro::century_count(jd);
  // A zone of 12 hours or more is no zone difference; NaN is none either.
  if (!(std::fabs(daten.Zeit_Diff) < 12.0)) daten.Zeit_Diff = 0.0;
  const double zone = astro::decimal_from_packed(daten.Zeit_Diff);
  // Clock time is universal time minus the zone: with Zeit_Diff -1.00, local_jd = jd + 1/24.
  const double local_jd = jd - zone / 24.0;
  astro::CalendarDate local = astro::calendar_from_jd(local_jd, gregorian);
  // The clock time in whole milliseconds: a Julian day near 2.4e6 carries noise of some
  // 1e-8 hours, which would turn 0:30:00 into 0.2959999 in the packed form.
  long long ms = std::llround(std::clamp(local.hours, 0.0, 24.0) * kMsPerHour);
  // Rounding to 24:00 moves to 0:00 of the next day: Julian days start at noon, so floor(local_jd
  // + 0.5) + 0.5 is the midnight ending the local day, e.g. 2451545.4999999 gives 2451545.5.
  if (ms >= 24 * kMsPerHour) {
    local = astro::calendar_from_jd(std::floor(local_jd + 0.5) + 0.5, gregorian);
    ms = 0;
  }
  tag = static_cast<std::int16_t>(local.day);
  monat = static_cast<std::int16_t>(local.month);
  jahr = static_cast<std::int16_t>(local.year);
  daten.Datum = astro::date_text(local, gregorian);
  // Packs h.mmss with the seconds' fraction: 0:30:15.5 is 1815500 ms, giving hours 0, minutes 30,
  // millis 15500, so Zeit = 0.30 + 0.00155 = 0.30155.
  const long long hours = ms / kMsPerHour;
  const long long minutes = ms / 60000 % 60;
  const long long millis = ms % 60000;  // seconds and their fraction
  daten.Zeit = static_cast<double>(hours) + static_cast<double>(minutes) / 100.0 +
               static_cast<double>(millis) / 1.0e7;
  const double clock = static_cast<double>(ms) / static_cast<double>(kMsPerHour);
  // gr_time comes from the rounded clock time, so it agrees with the Zeit just written.
  gr_time = clock + zone;
}

}  // namespace chart
