/*
 * Tests the database selection record: the file name per slot and the field order on disk. That
 * order is nine 32-bit selectors, Text1, a third join and Text2, each string written as a length
 * byte and its characters. The tests also cover the defaults, when hat_bedingung holds, and that a
 * selector outside its choices makes the load report damage.
 */
#include "settings/db_auswahl.h"

#include <gtest/gtest.h>

#include "settings/settings_file.h"
#include "tests/settings/test_support.h"

namespace storage {
namespace {

using namespace storage_test;

TEST(DbAuswahl, FileNamesAndLayout) {
  // The slot number is the single digit in the name.
  EXPECT_EQ(auswahl_dateiname(0), "db_ausw0.ini");
  EXPECT_EQ(auswahl_dateiname(9), "db_ausw9.ini");

  db_auswahl_data d;
  d.planet1 = 18;
  d.ort1 = 24;
  d.partner1 = 17;
  d.verknuepfung1 = 1;
  d.aspekt_maske = 0x3FFF;
  d.planet2 = 1;
  d.ort2 = 13;
  d.partner2 = 0;
  d.verknuepfung2 = 1;
  d.text1 = "O'Brien";
  d.verknuepfung3 = 0;
  d.text2 = "Müller";
  // The umlaut is written as the single byte 0xFC, one byte per character.
  const Bytes expected = bytes_out()
                             .i32(18)
                             .i32(24)
                             .i32(17)
                             .i32(1)
                             .i32(0x3FFF)
                             .i32(1)
                             .i32(13)
                             .i32(0)
                             .i32(1)
                             .str("O'Brien")
                             .i32(0)
                             .str("M\xFCller")
                             .bytes();
  EXPECT_EQ(base::store_object(d), expected);
  db_auswahl_data back;
  ASSERT_TRUE(aus_bytes_laden(back, expected).ok());
  EXPECT_EQ(back, d);
}

TEST(DbAuswahl, DefaultsAndConditions) {
  db_auswahl_data d;
  EXPECT_EQ(d.aspekt_maske, 1);
  // A new record has no condition; a second text or a second planet each make one.
  EXPECT_FALSE(d.hat_bedingung());
  d.text2 = "x";
  EXPECT_TRUE(d.hat_bedingung());
  d = {};
  d.planet2 = 3;
  EXPECT_TRUE(d.hat_bedingung());
}

TEST(DbAuswahl, SelectorsOutsideTheirChoicesAreDamage) {
  const struct {
    std::size_t field;  // index of the 32-bit field
    int value;
  } cases[] = {{0, 19}, {0, -1}, {1, 25}, {2, 18}, {3, 2}, {5, 19}, {6, -3}, {7, 18}, {8, 2}};
  // Each case patches one selector of a default record in little-endian order at index × 4, since
  // the nine selectors open the file. Field 4, the aspect mask, is not among the cases.
  for (const auto& c : cases) {
    db_auswahl_data good;
    Bytes b = base::store_object(good);
    const auto v = static_cast<std::uint32_t>(c.value);
    for (std::size_t i = 0; i < 4; ++i)
      b[4 * c.field + i] = static_cast<std::uint8_t>(v >> (8 * i));
    db_auswahl_data back;
    EXPECT_EQ(aus_bytes_laden(back, b).status, lade_status::beschaedigt) << c.field;
    // The record starts from defaults, so equality with a default record shows the rejected value
    // was not taken over.
    EXPECT_EQ(back, db_auswahl_data{}) << "the bad field keeps its old value";
  }
  // join 3 follows Text1 (empty: one length byte).
  db_auswahl_data fresh;
  Bytes b = base::store_object(fresh);
  // Offset 36 is the single length byte of the empty Text1, so 37 is the low byte of the third
  // join, and 7 is refused like 2 for the other joins.
  b[4 * 9 + 1] = 7;
  db_auswahl_data back;
  EXPECT_EQ(aus_bytes_laden(back, b).status, lade_status::beschaedigt);
}

}  // namespace
}  // namespace storage
