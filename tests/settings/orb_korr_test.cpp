/*
 * Tests two files of orb tables. The plain orb file holds eight tables of 18 rows by 14 aspects.
 * The correction settings hold method switches, body switches, nine orb tables and a maximum
 * change. cell_value gives every cell its own number, so a misplaced cell shows when each file is
 * compared byte for byte, read back, and cut short to see what is kept.
 */
#include <gtest/gtest.h>

#include "settings/korrektur_para.h"
#include "settings/orb_datei.h"
#include "tests/settings/test_support.h"

namespace storage {
namespace {

using namespace storage_test;

// Method plus row/100 plus aspect/10000: method 2, row 3, aspect 5 gives 2.0305.
double cell_value(std::size_t m, std::size_t r, std::size_t k) {
  return static_cast<double>(m) + static_cast<double>(r) / 100.0 + static_cast<double>(k) / 10000.0;
}

analysis::orb_tables_t numbered_tables() {
  analysis::orb_tables_t t;
  for (std::size_t m = 0; m < t.size(); ++m)
    for (std::size_t r = 0; r < 18; ++r)
      for (std::size_t k = 0; k < 14; ++k) t[m].orb[r][k] = cell_value(m, r, k);
  return t;
}

TEST(OrbFile, EightTablesOfDoublesInMethodRowAspectOrder) {
  temp_dir dir;
  const auto file = dir.path() / "orb_par.ini";
  const analysis::orb_tables_t t = numbered_tables();
  ASSERT_TRUE(orb_tabellen_schreiben(file, t));
  const Bytes bytes = read_file(file);
  // 8 × 18 × 14 doubles of 8 bytes each make 16128 bytes, with no header.
  ASSERT_EQ(bytes.size(), 16128u);
  bytes_out expected;
  for (std::size_t m = 0; m < 8; ++m)
    for (std::size_t r = 0; r < 18; ++r)
      for (std::size_t k = 0; k < 14; ++k) expected.f64(cell_value(m, r, k));
  EXPECT_EQ(bytes, expected.bytes());

  analysis::orb_tables_t back;
  ASSERT_TRUE(orb_tabellen_laden(file, back).ok());
  EXPECT_EQ(back, t);
}

TEST(OrbFile, ShortFileIsDamagedAndTheTablesKeepWhatWasRead) {
  temp_dir dir;
  const auto file = dir.path() / "orb_par.ini";
  ASSERT_TRUE(orb_tabellen_schreiben(file, numbered_tables()));
  // Two tables and one cell of the third.
  write_file(file, prefix(read_file(file), 2 * kOrbTabelleBytes + 8 + 3));
  analysis::orb_tables_t back;
  EXPECT_EQ(orb_tabellen_laden(file, back).status, lade_status::beschaedigt);
  EXPECT_EQ(back[1], numbered_tables()[1]);
  EXPECT_EQ(back[2].orb[0][0], cell_value(2, 0, 0));
  // Cells not reached, the partial one included, keep the 1.0 a new table holds.
  EXPECT_EQ(back[2].orb[0][1], 1.0) << "not read: the new table's 1°00'";
  EXPECT_EQ(back[7].orb[17][13], 1.0);
}

TEST(KorrPar, LayoutSwitchesBodiesNineOrbTablesAndTheMaximum) {
  korrektur_para k;
  for (std::size_t m = 0; m < 9; ++m) {
    k.methode_ein[m] = static_cast<std::uint16_t>(m % 2);
    for (std::size_t r = 0; r < 25; ++r)
      k.koerper_ein[m][r] = static_cast<std::uint16_t>(m * 100 + r);
    for (std::size_t r = 0; r < 18; ++r)
      for (std::size_t a = 0; a < 14; ++a) k.orben[m].orb[r][a] = cell_value(m, r, a);
  }
  k.max_aenderung = 2.5;

  bytes_out expected;
  for (auto v : k.methode_ein) expected.u16(v);
  for (const auto& m : k.koerper_ein)
    for (auto v : m) expected.u16(v);
  for (const auto& t : k.orben)
    for (const auto& row : t.orb)
      for (double v : row) expected.f64(v);
  expected.f64(2.5);

  const Bytes bytes = base::store_object(k);
  ASSERT_EQ(bytes.size(), kKorrParBytes);
  EXPECT_EQ(bytes, expected.bytes());
  korrektur_para back;
  ASSERT_TRUE(aus_bytes_laden(back, bytes).ok());
  EXPECT_EQ(back, k);

  // Without the maximum at the end the file is damaged; everything before it is kept.
  korrektur_para partial;
  // Dropping the last byte leaves the 8-byte maximum incomplete.
  EXPECT_EQ(aus_bytes_laden(partial, prefix(bytes, bytes.size() - 1)).status,
            lade_status::beschaedigt);
  EXPECT_EQ(partial.orben, k.orben);
  // The maximum is not taken from the incomplete bytes and stays 0.0.
  EXPECT_EQ(partial.max_aenderung, 0.0);
}

TEST(KorrPar, NewObjectHasOneDegreeOrbs) {
  const korrektur_para k;
  for (const auto& t : k.orben)
    for (const auto& row : t.orb)
      for (double v : row) EXPECT_EQ(v, 1.0);
}

}  // namespace
}  // namespace storage
