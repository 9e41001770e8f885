// The generator's reading of TZif files into zone tables, checked through the look-up's own
// table reader.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "atlas_fixture.h"
#include "datagen/atlas/tzif.h"
#include "places/zonen.h"

namespace {

void put32(std::string& s, std::uint32_t v) {
  for (int i = 3; i >= 0; --i) s.push_back(static_cast<char>(v >> (8 * i)));
}

// A version-2 TZif file without transitions: standard time CET and a rule string.
std::string slim_tzif(const std::string& rule) {
  std::string block;
  block += "TZif2";
  block += std::string(15, '\0');
  for (std::uint32_t c : {0u, 0u, 0u, 0u, 1u, 4u}) put32(block, c);
  std::string data;
  put32(data, 3600);
  data += '\0';
  data += '\0';
  data += std::string("CET\0", 4);
  return block + data + block + data + "\n" + rule + "\n";
}

std::string value_at(const std::string& table, const char* date_key, const char* time) {
  std::string value, last;
  places::tafel_suchen(table, 1, date_key, time, value, last);
  return value;
}

TEST(ZoneData, ValuesInTheZeitDiffConvention) {
  EXPECT_EQ(atlasgen::zeit_diff_text(3600), "-1.00");
  EXPECT_EQ(atlasgen::zeit_diff_text(-18000), "5.00");
  EXPECT_EQ(atlasgen::zeit_diff_text(19800), "-5.30");
  EXPECT_EQ(atlasgen::zeit_diff_text(1172), "-0.1932");  // Amsterdam mean time
  EXPECT_EQ(atlasgen::zeit_diff_text(0), "0.00");
}

TEST(ZoneData, RuleStringFillsTheYearsOfASlimFile) {
  fixture::temp_dir dir;
  const auto file = dir.path() / "CET";
  std::ofstream(file, std::ios::binary) << slim_tzif("CET-1CEST,M3.5.0,M10.5.0/3");
  const auto h = atlasgen::read_tzif(file, 2037);
  ASSERT_TRUE(h.has_value());
  EXPECT_EQ(h->changes.size(), 2u * (2037 - 1970 + 1));
  const std::string table = atlasgen::zone_table("CET", *h, 2038, nullptr);
  EXPECT_EQ(table.rfind("/CET\n<\t01011800\t-1.00\n", 0), 0u);
  EXPECT_NE(table.find("31032024\t02.00\t-2.00\n27102024\t03.00\t-1.00\n"), std::string::npos);
  EXPECT_NE(
      table.find("29032037\t02.00\t-2.00\n25102037\t03.00\t-1.00\n01012038\t00.00\t-1.00\n#\n"),
      std::string::npos);
  EXPECT_EQ(value_at(table, "20240331", "02.00"), "-2.00");
  EXPECT_EQ(value_at(table, "20240331", "01.59"), "-1.00");
}

TEST(ZoneData, BerlinFromTheSystemData) {
  const std::filesystem::path berlin = "/usr/share/zoneinfo/Europe/Berlin";
  if (!std::filesystem::exists(berlin)) GTEST_SKIP() << "tzdata is not installed";
  const auto h = atlasgen::read_tzif(berlin, 2037);
  ASSERT_TRUE(h.has_value());
  const std::string table = atlasgen::zone_table("Europe/Berlin", *h, 2038, nullptr);
  // Local mean time until 1 April 1893 (0:53:28 east: the change at 0:00 local mean time),
  // then CET, the summer times of both wars and the present rule.
  const struct {
    const char* date;
    const char* time;
    const char* value;
  } cases[] = {
      {"18930331", "23.59", "LMT"},   {"18930401", "00.00", "-1.00"},
      {"19160430", "23.00", "-2.00"}, {"19450524", "12.00", "-3.00"},  // Soviet zone time
      {"19800406", "01.59", "-1.00"}, {"19800406", "02.00", "-2.00"},
      {"20371025", "02.59", "-2.00"}, {"20371025", "03.00", "-1.00"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(value_at(table, c.date, c.time), c.value) << c.date << " " << c.time;
  }
}

}  // namespace
