/*
 * Checks the horoskop record: its binary layout through base::Archive, equality, copying, reset,
 * titles, type classes, body slot assignment, and conversions between the input date and time text
 * and the moment. With empty strings a record always takes 1149 bytes with each field at a fixed
 * offset, which the layout tests pin down byte by byte. fill_every_field gives every archived
 * field a distinct value, so a field read into the wrong place breaks equality on the round trip.
 * Loading must consume the whole buffer, and out-of-range codes or truncated input must raise
 * ArchiveError.
 */
#include "chart/horoskop.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "astro/calendar.h"
#include "base/archive.h"

namespace chart {
namespace {

using base::Archive;
using base::ArchiveError;
using base::load_object;
using base::store_object;
using Bytes = std::vector<std::uint8_t>;

Bytes store(horoskop& h) {
  return store_object(h);
}

horoskop load(const Bytes& bytes) {
  horoskop h;
  Archive ar(bytes);
  ar.io(h);
  // Trailing bytes left after a record count as a failure, so store and load must agree on the
  // record's exact length.
  EXPECT_TRUE(ar.at_end());
  return h;
}

// Decodes a value at a raw offset with the archive's own byte order, so offsets are checked
// without assuming endianness.
template <class T>
T value_at(const Bytes& bytes, std::size_t offset) {
  Archive ar(std::span<const std::uint8_t>(bytes).subspan(offset));
  return ar.read<T>();
}

// Distinct values in every field, so that a field read into the wrong place shows.
void fill_every_field(horoskop& h, int seed) {
  const double s = seed * 0.001;
  h.record_kind = 6;
  // The id exceeds the largest signed 32-bit value, so a signed read would not compare equal.
  h.VR_ID = 4000000000u + static_cast<unsigned>(seed);
  h.Bezeichnung = "Titel " + std::to_string(seed);
  h.daten.Name = "Name ß " + std::to_string(seed);
  h.daten.Geschlecht = 2;
  h.daten.Zeit = 13.2430;
  h.daten.Zeit_Diff = -1.0;
  h.daten.geo = {"Berlin", "D", 77, 13.24, 52.31};
  h.daten.Text1 = "eins";
  // 300 characters are too long for a one-byte length, so this string takes the longer prefix
  // form.
  h.daten.Text2 = std::string(300, 'z');
  h.hausflg = 2;
  h.calc_done = 1;
  for (std::size_t k = 0; k < h.body_slot.size(); ++k) {
    h.body_slot[k] = static_cast<std::int16_t>(k % 3 == 0 ? -1 : 24 - static_cast<int>(k));
  }
  h.haus_ok = 1;
  h.sid_time = 30.5 + s;
  h.t_eph = 17000.25 + s;
  h.ramc = 7.9 + s;
  h.obliquity = 0.409 + s;
  for (std::size_t i = 0; i < h.lon.size(); ++i) h.lon[i] = 359.999 - 14.1 * double(i) - s;
  for (std::size_t i = 0; i < h.haus.size(); ++i) h.haus[i] = 1.5 + 25.0 * double(i) + s;
  for (std::size_t i = 0; i < kDetailCount; ++i) {
    h.radius[i] = 0.0025 + double(i) + s;
    h.lat[i] = -7.0 + 0.5 * double(i) + s;
    h.daymot[i] = -1.25 + 0.25 * double(i) + s;
  }
  h.RadixGeoLong = -123.456 + s;
  h.RadixGeoLat = -0.7 + s;
  h.prog_t = 0.95 + s;
  h.prog_jd = 2449800.5 + s;
  h.prog_datum = "05.03.1995 ";
  h.prog_time = 23.99 + s;
  h.event_jd = 2299160.5 + s;
  h.list_monat = 12;
  // A large negative year checks that list_jahr is read back as a signed value.
  h.list_jahr = -32000;
  h.h_anzahl = 50;
  h.personar = 24;
  h.partner_bit = 1u << 31;
  // Sets bits 1 to 24, every body a personar can use.
  h.personar_mask = 0x01FFFFFE;
  h.src_ID = 0xA1B2C3D4;
  h.src_calctyp = 20;
  for (std::size_t i = 0; i < h.ref_id.size(); ++i) h.ref_id[i] = 0xFFFFFFF0u - unsigned(i);
}

TEST(HoroskopArchive, NewRecordTakes1149Bytes) {
  horoskop fresh;
  const Bytes bytes = store(fresh);
  // Offsets follow from it: record_kind 0, calc_typ 1, VR_ID 2 to 5, title length at 6, name
  // length at 7, Geschlecht at 8, Datum length at 10, Gregorianisch at 11. Body_slot starts at 53
  // with two bytes per slot.
  ASSERT_EQ(bytes.size(), 1149u);  // 1,141 fixed and eight empty strings
  EXPECT_EQ(load(bytes), fresh);
  EXPECT_EQ(bytes[0], 0xFF);                                  // record_kind -1
  EXPECT_EQ(bytes[1], 0xFF);                                  // calc_typ -1
  EXPECT_EQ(value_at<std::int16_t>(bytes, 8), -1);            // Geschlecht
  EXPECT_EQ(value_at<std::uint16_t>(bytes, 11), 1);           // Gregorianisch
  EXPECT_EQ(value_at<std::int16_t>(bytes, 31), -1);           // ort_code
  EXPECT_EQ(value_at<std::int16_t>(bytes, 53 + 2 * 24), 24);  // body_slot[24]
  EXPECT_EQ(bytes[948], 0xFF);                                // src_calctyp -1
  geo_daten place;
  grund_daten data;
  // geo_daten is two length bytes plus ort_code (2) and two doubles (16). grund_daten adds four
  // more strings and Geschlecht, Gregorianisch, Zeit and Zeit_Diff: 2 + 2 + 8 + 8 + 18 = 38 fixed
  // bytes.
  EXPECT_EQ(store_object(place).size(), 2u + 18u);
  EXPECT_EQ(store_object(data).size(), 6u + 38u);
}

TEST(HoroskopArchive, FieldOffsets) {
  // With empty strings every field sits at a fixed offset; radius precedes lat and src_ID
  // precedes src_calctyp.
  horoskop h;
  h.VR_ID = 0x11223344;
  h.daten.Zeit_Diff = -1.0;
  h.daten.geo.Breite = 52.31;
  h.julian_day = 2451545.0;
  h.radius[0] = 1.5;
  h.lat[0] = 2.5;
  h.daymot[15] = -0.25;
  h.prog_time = 6.75;
  h.personar = 4;
  h.src_ID = 0x01020304;
  h.src_calctyp = 7;
  h.ref_id[49] = 99;
  const Bytes bytes = store(h);
  ASSERT_EQ(bytes.size(), 1149u);
  EXPECT_EQ(value_at<std::uint32_t>(bytes, 2), 0x11223344u);
  EXPECT_EQ(value_at<double>(bytes, 21), -1.0);
  EXPECT_EQ(value_at<double>(bytes, 41), 52.31);
  EXPECT_EQ(value_at<double>(bytes, 135), 2451545.0);
  // radius, lat and daymot start 128 bytes apart, at 495, 623 and 751, so 16 doubles of each are
  // archived.
  EXPECT_EQ(value_at<double>(bytes, 495), 1.5);
  EXPECT_EQ(value_at<double>(bytes, 623), 2.5);
  EXPECT_EQ(value_at<double>(bytes, 751 + 15 * 8), -0.25);
  EXPECT_EQ(value_at<double>(bytes, 912), 6.75);
  EXPECT_EQ(value_at<std::uint16_t>(bytes, 934), 4);
  EXPECT_EQ(value_at<std::uint32_t>(bytes, 944), 0x01020304u);
  EXPECT_EQ(bytes[948], 7);
  // ref_id ends the record: 50 four-byte ids from 949 to 1148, which is why id 49 sits at 1145.
  EXPECT_EQ(value_at<std::uint32_t>(bytes, 1145), 99u);
}

TEST(HoroskopArchive, LongTitlePrefix) {
  horoskop h;
  h.Bezeichnung = std::string(300, 'T');
  const Bytes bytes = store(h);
  // A 0xFF marker replaces the one-byte length, followed by the length 300 as two bytes, low byte
  // first; the record grows by 2 + 300.
  EXPECT_EQ(bytes[6], 0xFF);
  EXPECT_EQ(bytes[7], 0x2C);
  EXPECT_EQ(bytes[8], 0x01);
  EXPECT_EQ(bytes.size(), 1149u + 2u + 300u);
  EXPECT_EQ(load(bytes).Bezeichnung, h.Bezeichnung);
}

struct DateCase {
  int day, month, year;
  bool gregorian;
};

TEST(HoroskopArchive, EveryTypeBothCalendarsAndOldDates) {
  const DateCase dates[] = {{4, 10, 1582, false}, {5, 10, 1582, false}, {15, 10, 1582, true},
                            {14, 10, 1582, true}, {1, 3, -500, false},  {29, 2, -4712, true},
                            {31, 12, 1999, true}, {1, 1, 3000, true}};
  const std::vector<int> selected = selected_bodies(BodySwitches{});
  int seed = 0;
  for (const DateCase& d : dates) {
    // Runs from -1, the unset type, through every type code, each with the Julian reform boundary
    // and proleptic dates.
    for (int type = -1; type < kChartTypeCount; ++type) {
      SCOPED_TRACE(testing::Message()
                   << d.day << "." << d.month << "." << d.year << " type " << type);
      horoskop h;
      fill_every_field(h, ++seed);
      h.daten.Gregorianisch = d.gregorian ? 1 : 0;
      h.daten.Datum = astro::date_text(d.day, d.month, d.year, d.gregorian);
      ASSERT_TRUE(h.moment_from_input());
      if (type >= 0) h.set_type(type, selected, BodySwitches{});
      h.personar = 4;
      h.add_personar_title();
      const Bytes bytes = store(h);
      const horoskop back = load(bytes);
      EXPECT_EQ(back, h);
      EXPECT_EQ(back.jahr, d.year);
      EXPECT_EQ(back.daten.Datum, h.daten.Datum);
      horoskop again = back;
      // Storing the loaded copy must give the identical bytes, not just an equal record.
      EXPECT_EQ(store(again), bytes);
    }
  }
}

TEST(HoroskopArchive, ReadingReplacesEveryArchivedField) {
  horoskop source;
  fill_every_field(source, 1);
  const Bytes bytes = store(source);
  horoskop target;
  fill_every_field(target, 2);
  target.daten.Text2 = "anders";
  Archive ar(bytes);
  ar.io(target);
  // Loading overwrites every archived field of an already filled record, including a longer string
  // with a shorter one.
  EXPECT_EQ(target, source);

  horoskop fresh;
  const Bytes fresh_bytes = store(fresh);
  Archive ar2(fresh_bytes);
  ar2.io(target);
  // A fresh record's bytes turn the filled target back into a fresh record, so no field survives a
  // load.
  EXPECT_EQ(target, fresh);
}

// Text outside that code page is stored and read back byte for byte.
TEST(HoroskopArchive, NamesOutsideCodePage1252KeptWhole) {
  horoskop h;
  h.daten.Name = "Antonín Dvořák";
  h.daten.geo.Ort = "Łódź";
  h.daten.Text1 = "毛泽东";
  h.Bezeichnung = "Radix ";
  const horoskop back = load(store(h));
  EXPECT_EQ(back.daten.Name, h.daten.Name);
  EXPECT_EQ(back.daten.geo.Ort, h.daten.geo.Ort);
  EXPECT_EQ(back.daten.Text1, h.daten.Text1);
  EXPECT_EQ(back, h);
}

ArchiveError::Cause load_error(const Bytes& bytes) {
  try {
    load(bytes);
  } catch (const ArchiveError& e) {
    return e.cause();
  }
  // If nothing throws, the failure is recorded and end_of_file returned, so each case can still
  // compare its expected cause.
  ADD_FAILURE() << "read without an archive error";
  return ArchiveError::Cause::end_of_file;
}

TEST(HoroskopArchive, EveryTruncationThrows) {
  horoskop h;
  fill_every_field(h, 3);
  h.daten.Name = "Dvořák";
  const Bytes bytes = store(h);
  // Every proper prefix, including the empty one, must throw rather than yield a partial record.
  for (std::size_t n = 0; n < bytes.size(); ++n) {
    const Bytes cut(bytes.begin(), bytes.begin() + static_cast<long>(n));
    horoskop target;
    Archive ar(cut);
    EXPECT_THROW(ar.io(target), ArchiveError) << n;
  }
}

TEST(HoroskopArchive, CodesOutsideTheirTablesAreRefused) {
  struct Case {
    std::size_t offset;
    Bytes value;
  } cases[] = {
      {1, {21}},                // calc_typ
      {1, {0xFE}},              // calc_typ -2
      {948, {21}},              // src_calctyp
      {51, {3}},                // hausflg
      {53, {25, 0}},            // body_slot[0]
      {53 + 48, {0xFE, 0xFF}},  // body_slot[24] = -2
      {934, {25, 0}},           // personar
  };
  horoskop h;
  const Bytes good = store(h);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.offset);
    Bytes bad = good;
    std::copy(c.value.begin(), c.value.end(), bad.begin() + static_cast<long>(c.offset));
    EXPECT_EQ(load_error(bad), ArchiveError::Cause::bad_format);
  }
  Bytes huge_title = good;
  huge_title[6] = 0xFF;
  huge_title.insert(huge_title.begin() + 7, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F});
  // An oversized length prefix is reported as end_of_file, since the buffer cannot hold the string
  // it declares.
  EXPECT_EQ(load_error(huge_title), ArchiveError::Cause::end_of_file);
}

TEST(Ereignis, ArchiveAndEquality) {
  ereignis e;
  e.VR_ID = 12;
  e.daten.Name = "Umzug";
  e.daten.Datum = "01.02.2003 ";
  e.julian_day = 2452671.5;
  const Bytes bytes = store_object(e);
  // VR_ID takes 4 bytes and grund_daten with empty strings 44. The name adds 5 bytes and the date
  // text 11, and julian_day takes 8.
  EXPECT_EQ(bytes.size(), 4u + 44u + 5u + 11u + 8u);  // with "Umzug" and the date
  ereignis back;
  load_object(back, bytes);
  EXPECT_EQ(back, e);
  // Equality compares julian_day exactly, so a change of 1e-9 already makes the events differ.
  back.julian_day += 1e-9;
  EXPECT_FALSE(back == e);

  horos_kurz summary;
  summary.Name = "x";
  // A horos_kurz stores nothing at all.
  EXPECT_TRUE(store_object(summary).empty());
}

TEST(GrundDaten, EqualityLooksAtEveryField) {
  grund_daten base;
  base.Name = "A";
  base.Datum = "01.01.2000 ";
  const std::function<void(grund_daten&)> changes[] = {
      [](grund_daten& g) { g.Name = "B"; },
      [](grund_daten& g) { g.Geschlecht = 0; },
      [](grund_daten& g) { g.Datum = "01.01.2000j"; },
      [](grund_daten& g) { g.Gregorianisch = 0; },
      [](grund_daten& g) { g.Zeit = 1e-12; },
      [](grund_daten& g) { g.Zeit_Diff = -1.0; },
      [](grund_daten& g) { g.geo.Ort = "Ort"; },
      [](grund_daten& g) { g.geo.Land = "D"; },
      [](grund_daten& g) { g.geo.ort_code = 0; },
      [](grund_daten& g) { g.geo.Laenge = 0.01; },
      [](grund_daten& g) { g.geo.Breite = -0.01; },
      [](grund_daten& g) { g.Text1 = "t"; },
      [](grund_daten& g) { g.Text2 = "t"; },
  };
  for (std::size_t i = 0; i < std::size(changes); ++i) {
    grund_daten other = base;
    EXPECT_EQ(other, base);
    changes[i](other);
    // Each single change must break equality, so no field is left out of the comparison.
    EXPECT_FALSE(other == base) << i;
  }
  horoskop h;
  h.daten.Zeit = std::nan("");
  // With Zeit NaN, plain double comparison would fail, yet the record must still equal itself.
  EXPECT_EQ(h, h);  // a record always equals itself
}

TEST(HoroskopCopy, LeavesOutTitleSuffixAndTheExtraBodies) {
  horoskop a;
  fill_every_field(a, 5);
  a.set_type(typ::Solar, selected_bodies(BodySwitches{}), BodySwitches{});
  a.add_solar_title(1995);
  // Copy construction leaves title_suffix empty and the detail values beyond the archived ones at
  // zero, while the copy still compares equal.
  const horoskop b = a;
  EXPECT_EQ(b, a);
  EXPECT_EQ(b.Bezeichnung, "Solar 1995 ");
  EXPECT_EQ(b.title_suffix, "");
  for (std::size_t i = kDetailArchived; i < kDetailCount; ++i) {
    EXPECT_EQ(b.lat[i], 0.0);
    EXPECT_EQ(b.radius[i], 0.0);
    EXPECT_EQ(b.daymot[i], 0.0);
  }
  horoskop c;
  c.title_suffix = "eigen";
  c.lat[17] = 3.0;
  // Assignment keeps the target's own suffix and extra detail values; self-assignment changes
  // neither.
  c = a;
  EXPECT_EQ(c, a);
  EXPECT_EQ(c.title_suffix, "eigen");
  EXPECT_EQ(c.lat[17], 3.0);
  horoskop& self = c;
  c = self;
  EXPECT_EQ(c.title_suffix, "eigen");
  EXPECT_EQ(c, a);
}

TEST(HoroskopCopy, ResetKeepsBaseDataAndSuffix) {
  horoskop h;
  fill_every_field(h, 6);
  h.title_suffix = "1995";
  const grund_daten data = h.daten;
  // Reset keeps the input data and title suffix, and every other field becomes as in a fresh
  // record.
  h.reset_chart();
  EXPECT_EQ(h.daten, data);
  EXPECT_EQ(h.title_suffix, "1995");
  horoskop fresh;
  fresh.daten = data;
  EXPECT_EQ(h, fresh);
}

TEST(Titles, SuffixRules) {
  const auto selected = selected_bodies(BodySwitches{});
  horoskop h;
  // Arguments are month 3, day 5, 1995, at 07:00 UT.
  h.input_from_julian_day(astro::julian_day(3, 5, 1995, 7.0, true));  // the return's moment
  h.set_type(typ::Lunar, selected, BodySwitches{});
  h.add_lunar_title();
  // The title gets the suffix, which already ends in a space, plus another space, hence the two
  // spaces.
  EXPECT_EQ(h.Bezeichnung, "Lunar 05.03.1995  ");
  EXPECT_EQ(h.title_suffix, "05.03.1995 ");

  h.set_type(typ::Personar, selected, BodySwitches{});
  h.personar = 4;
  h.add_personar_title();
  EXPECT_EQ(h.Bezeichnung, "Personar Mars ");

  h.set_type(typ::Solar, selected, BodySwitches{});
  h.add_solar_title(-44);
  EXPECT_EQ(h.Bezeichnung, "Solar -44 ");

  h.set_type(typ::GroupComposite, selected, BodySwitches{});
  // Two members add no count to the title; seven give "(7)".
  h.add_member_count_title(2);
  EXPECT_EQ(h.Bezeichnung, "Composite ");
  h.add_member_count_title(7);
  EXPECT_EQ(h.Bezeichnung, "Composite (7) ");

  h.set_type(typ::Rhythmus, selected, BodySwitches{});
  // set_type on a Rhythmus also marks the chart as calculated.
  EXPECT_EQ(h.Bezeichnung, "7-Jahres-Rhythmus ");
  EXPECT_EQ(h.calc_done, 1);
  EXPECT_EQ(h.calc_typ, typ::Rhythmus);
}

TEST(TypeClasses, Members) {
  auto members = [](bool (*is)(int)) {
    std::vector<int> codes;
    // The loop includes -1 and kChartTypeCount, so codes just outside the table are checked as
    // non-members.
    for (int t = -1; t <= kChartTypeCount; ++t) {
      if (is(t)) codes.push_back(t);
    }
    return codes;
  };
  using V = std::vector<int>;
  EXPECT_EQ(members(is_radix_type), (V{0}));
  EXPECT_EQ(members(is_partnership_type), (V{4, 5, 7, 8}));
  EXPECT_EQ(members(is_derived_type), (V{1, 2, 3, 4, 5, 7, 8}));
  EXPECT_EQ(members(is_valid_source_type), (V{0, 1, 2, 3, 5, 8}));
  EXPECT_EQ(members(is_directed_type), (V{11, 12, 13, 14, 15, 16, 18, 19, 20}));
  EXPECT_EQ(members(is_direction_progression_type), (V{11, 12, 13, 14, 15, 16, 17}));
  EXPECT_EQ(members(has_own_positions_type), (V{0, 1, 2, 3, 5, 6, 8, 9, 10}));
}

// ---- body slots ----

struct SlotCase {
  int type;
  double laenge, breite;
  int haus_ok;
  // Expected slots for the six bodies of list, in that order; -1 means the body has no slot.
  std::vector<int> slots;  // for the list 0, 1, 4, 15, 23, 24
};

TEST(BodySlots, RulesPerType) {
  BodySwitches sw;
  // Only bodies 0, 1, 4 and 15 are marked used, yet the list also holds 23 and 24.
  sw.used.fill(false);
  for (int b : {0, 1, 4, 15}) sw.used[static_cast<std::size_t>(b)] = true;
  sw.secondary[1] = false;
  sw.secondary[24] = false;
  sw.slow_transit[0] = false;
  const std::vector<int> list = selected_bodies(sw);
  ASSERT_EQ(list, (std::vector<int>{0, 1, 4, 15, 23, 24}));

  // Rows: type 0 at 0/0 counts as no place and loses the houses and slots 23 and 24, but either
  // coordinate alone counts as a place. Type 10 drops body 0 and type 12 drops 1 and 24, matching
  // the cleared switches. Types 14 and 15 keep only 23 and 24, and 18 and 20 keep only 23.
  const SlotCase cases[] = {
      {0, 13.24, 52.31, 1, {0, 1, 4, 15, 23, 24}},
      {0, 0.0, 0.0, 0, {0, 1, 4, 15, -1, -1}},
      {0, 0.0, 52.31, 1, {0, 1, 4, 15, 23, 24}},
      {0, 10.0, -10.0, 1, {0, 1, 4, 15, 23, 24}},  // opposite coordinates are a place too
      {9, 13.24, 52.31, 1, {0, 1, 4, 15, 23, 24}},
      {10, 13.24, 52.31, 0, {-1, 1, 4, 15, -1, -1}},
      {11, 0.0, 0.0, 0, {0, 1, 4, 15, 23, 24}},
      {11, 13.24, 52.31, 0, {0, 1, 4, 15, 23, 24}},
      {12, 13.24, 52.31, 0, {0, -1, 4, 15, 23, -1}},
      {14, 13.24, 52.31, 0, {-1, -1, -1, -1, 23, 24}},
      {15, 0.0, 0.0, 0, {-1, -1, -1, -1, 23, 24}},
      {17, 13.24, 52.31, 0, {0, 1, 4, 15, -1, -1}},  // not directed, no houses
      {18, 13.24, 52.31, 0, {-1, -1, -1, -1, 23, -1}},
      {19, 13.24, 52.31, 1, {0, 1, 4, 15, 23, 24}},
      {20, 0.0, 0.0, 0, {-1, -1, -1, -1, 23, -1}},
  };
  for (const SlotCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type << " at " << c.laenge << "/" << c.breite);
    horoskop h;
    // Prefilled with 7, so any slot beyond the six listed bodies that set_type touches would show.
    h.body_slot.fill(7);
    h.daten.geo.Laenge = c.laenge;
    h.daten.geo.Breite = c.breite;
    h.set_type(c.type, list, sw);
    EXPECT_EQ(h.haus_ok, c.haus_ok);
    EXPECT_EQ(std::vector<int>(h.body_slot.begin(), h.body_slot.begin() + 6), c.slots);
    for (std::size_t k = 6; k < h.body_slot.size(); ++k) EXPECT_EQ(h.body_slot[k], 7);
  }
}

TEST(BodySlots, Lookup) {
  const auto list = selected_bodies(BodySwitches{});
  ASSERT_EQ(list.size(), 18u);
  horoskop h;
  h.daten.geo.Laenge = 0.0;
  h.daten.geo.Breite = 0.0;
  h.set_type(typ::Radix, list, BodySwitches{});
  // Slot 4 holds body 4; with no place the Ascendant's slot is -1, and holds_body also refuses
  // slots at or beyond N.
  EXPECT_EQ(h.slot_of(4, list.size()), 4);
  EXPECT_EQ(h.slot_of(23, list.size()), -1);    // no houses: the Asc slot is empty
  EXPECT_FALSE(h.holds_body(18, list.size()));  // slot 18 keeps 18 but lies beyond N
  EXPECT_TRUE(h.holds_body(18, 25));
  EXPECT_FALSE(h.holds_body(-1, list.size()));
}

// ---- moment and input data ----

TEST(Moment, FromInputData) {
  horoskop h;
  h.daten.Datum = "01.01.2000";
  h.daten.Zeit = 13.0;
  h.daten.Zeit_Diff = -1.0;
  h.daten.geo.Laenge = 13.24;
  h.daten.geo.Breite = -52.3130;
  ASSERT_TRUE(h.moment_from_input());
  EXPECT_EQ(h.daten.Datum, "01.01.2000");
  EXPECT_EQ(h.tag, 1);
  EXPECT_EQ(h.monat, 1);
  EXPECT_EQ(h.jahr, 2000);
  // 13:00 at zone -1.0 is 12:00 UT on 1 January 2000, i.e. Julian day 2451545.0.
  EXPECT_NEAR(h.gr_time, 12.0, 1e-10);
  EXPECT_NEAR(h.julian_day, 2451545.0, 1e-9);
  EXPECT_NEAR(h.t_1900, (2451545.0 - 2415020.0) / 36525.0, 1e-14);
  // Packed coordinates: 13.24 is 13°24', i.e. 13.4, and -52.3130 is 52°31'30" south, stored in
  // radians.
  EXPECT_NEAR(h.GeoLong, 13.4, 1e-10);
  EXPECT_NEAR(h.GeoLat, -(52.0 + 31.0 / 60.0 + 30.0 / 3600.0) * M_PI / 180.0, 1e-10);

  const struct {
    const char* datum;
    std::uint16_t gregorian;
    double jd;
    const char* normalised;
  } calendars[] = {{"04.10.1582", 0, 2299159.5, "04.10.1582j"},
                   {"15.10.1582j", 1, 2299160.5, "15.10.1582"}};
  for (const auto& c : calendars) {
    horoskop k;
    k.daten.Datum = c.datum;
    k.daten.Gregorianisch = c.gregorian;
    ASSERT_TRUE(k.moment_from_input());
    EXPECT_NEAR(k.julian_day, c.jd, 1e-9);
    EXPECT_EQ(k.daten.Datum, c.normalised);
  }
}

TEST(Moment, UnparsableDateChangesNothing) {
  // Each of these dates is refused, year 3001 included, and the record is left unchanged in every
  // field.
  for (const char* datum : {"", "32.01.2000", "1.13.2000", "01.01.3001", "heute"}) {
    SCOPED_TRACE(datum);
    horoskop h;
    fill_every_field(h, 9);
    h.daten.Datum = datum;
    const horoskop before = h;
    EXPECT_FALSE(h.moment_from_input());
    EXPECT_EQ(h, before);
  }
}

TEST(InputFromMoment, ZoneCrossingTheYear) {
  horoskop h;
  h.daten.Zeit_Diff = -1.0;
  // 23:30 UT on 31.12.1999 is 00:30 local at zone -1.0, so the local date moves to 1 January 2000.
  // The UT hour becomes -0.5 relative to that local day.
  h.t_1900 = astro::century_count(astro::julian_day(12, 31, 1999, 23.5, true));
  h.input_from_moment();
  EXPECT_EQ(h.daten.Datum, "01.01.2000 ");
  EXPECT_NEAR(h.daten.Zeit, 0.30, 1e-9);
  EXPECT_EQ(h.tag, 1);
  EXPECT_EQ(h.monat, 1);
  EXPECT_EQ(h.jahr, 2000);
  EXPECT_NEAR(h.gr_time, -0.5, 1e-6);
  EXPECT_EQ(h.daten.Zeit_Diff, -1.0);
}

TEST(InputFromMoment, ClockTimeRoundedToTheMillisecond) {
  // Half a millisecond before midnight is midnight of the next day, not 23:59:59.9995.
  horoskop h;
  h.input_from_julian_day(2451544.5 - 0.4e-3 / 86400.0);
  EXPECT_EQ(h.daten.Datum, "01.01.2000 ");
  EXPECT_EQ(h.daten.Zeit, 0.0);
  h.input_from_julian_day(2451544.5 + 13.5 / 24.0 + 1.25 / 86400.0);
  // Packed as hh.mmss followed by milliseconds: 13:30:01.250.
  EXPECT_NEAR(h.daten.Zeit, 13.3001250, 1e-12);
}

TEST(InputFromMoment, ZonesOfTwelveHoursOrMoreBecomeZero) {
  // A zone of 12 hours or more, or NaN, is replaced by 0, so local time equals UT: 18.25 hours is
  // 18:15.
  for (double zone : {12.0, -13.0, 12.3, std::nan("")}) {
    SCOPED_TRACE(zone);
    horoskop h;
    h.daten.Zeit_Diff = zone;
    h.input_from_julian_day(astro::julian_day(6, 15, 1990, 18.25, true));
    EXPECT_EQ(h.daten.Zeit_Diff, 0.0);
    EXPECT_EQ(h.daten.Datum, "15.06.1990 ");
    EXPECT_NEAR(h.daten.Zeit, 18.15, 1e-9);
    EXPECT_NEAR(h.gr_time, 18.25, 1e-6);
  }
  horoskop h;
  // Packed 11:59:59 is just under twelve hours and is kept.
  h.daten.Zeit_Diff = 11.5959;  // just below: kept
  h.input_from_julian_day(astro::julian_day(6, 15, 1990, 18.25, true));
  EXPECT_EQ(h.daten.Zeit_Diff, 11.5959);
  EXPECT_EQ(h.daten.Datum, "15.06.1990 ");
  EXPECT_NEAR(h.gr_time, 18.25, 1e-6);
}

TEST(InputFromMoment, InvertsMomentFromInput) {
  // Covers both calendars, year 0 and negative years, each with zones on both sides of Greenwich.
  const DateCase dates[] = {{4, 10, 1582, false}, {15, 10, 1582, true}, {1, 3, -500, false},
                            {31, 12, -1, true},   {29, 2, 2000, true},  {1, 1, -4999, false}};
  for (const DateCase& d : dates) {
    for (double zone : {-5.3, 0.0, 3.0}) {
      horoskop h;
      h.daten.Gregorianisch = d.gregorian ? 1 : 0;
      h.daten.Datum = astro::date_text(d.day, d.month, d.year, d.gregorian);
      h.daten.Zeit = 21.4512;
      h.daten.Zeit_Diff = zone;
      SCOPED_TRACE(h.daten.Datum);
      ASSERT_TRUE(h.moment_from_input());
      horoskop back = h;
      back.daten.Datum.clear();
      back.daten.Zeit = 0;
      back.tag = back.monat = back.jahr = 0;
      back.input_from_moment();
      EXPECT_EQ(back.daten.Datum, astro::date_text(d.day, d.month, d.year, d.gregorian));
      EXPECT_EQ(back.jahr, d.year);
      EXPECT_NEAR(astro::decimal_from_packed(back.daten.Zeit),
                  astro::decimal_from_packed(h.daten.Zeit), 1e-6);
      EXPECT_NEAR(back.gr_time, h.gr_time, 1e-6);
    }
  }
}

TEST(InputFromJulianDay, SetsTheMomentToo) {
  horoskop h;
  h.event_jd = 2451545.25;
  h.input_from_julian_day(h.event_jd);
  // Sets julian_day and t_1900 as well as the text; with the fresh record's zone, 2451545.25 reads
  // as 18:00 on 1 January 2000.
  EXPECT_EQ(h.julian_day, 2451545.25);
  EXPECT_NEAR(h.t_1900, astro::century_count(2451545.25), 1e-15);
  EXPECT_EQ(h.daten.Datum, "01.01.2000 ");
  EXPECT_NEAR(h.daten.Zeit, 18.0, 1e-9);
}

}  // namespace
}  // namespace chart
