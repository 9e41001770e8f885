// The period lists' settings in the document, the profile and the chart.
#include "document/period_lists.h"

#include <gtest/gtest.h>

namespace document {
namespace {

using analysis::ListSettings;

TEST(ListSettingsInDocument, DialogStartsFromTheDocumentElseToday) {
  const ListSettings fresh = list_dialog_start(std::nullopt, {}, 7, 2026);
  EXPECT_EQ(fresh.start_month, 7);
  EXPECT_EQ(fresh.start_year, 2026);
  EXPECT_EQ(fresh.progression_start_year, 2026);

  ListSettings kept;
  kept.start_month = 3;
  kept.start_year = 1999;
  kept.months = 24;
  const ListSettings from_doc = list_dialog_start(kept, {}, 7, 2026);
  EXPECT_EQ(from_doc.start_month, 3);
  EXPECT_EQ(from_doc.start_year, 1999);
  EXPECT_EQ(from_doc.months, 24);

  // The profile's values where valid; a mask of 0 or a display out of range is ignored.
  const ListSettings p = list_dialog_start(std::nullopt, {0x2A, 3, 9}, 1, 2000);
  EXPECT_EQ(p.aspect_mask, 0x2A);
  EXPECT_EQ(p.transit_display, 3);
  EXPECT_EQ(p.progression_display, 0);
  EXPECT_EQ(list_dialog_start(std::nullopt, {0, 0, 0}, 1, 2000).aspect_mask, 0x1F);
}

TEST(ListSettingsInDocument, ListButtonStoresSettingsProfileAndChartRecord) {
  std::optional<ListSettings> doc;
  chart::horoskop h;
  ListSettings s;
  s.kind = analysis::list_kind::Transit;
  s.start_month = 12;
  s.start_year = 2024;
  s.months = 40;  // beyond the range
  s.transit_display = 2;
  ASSERT_TRUE(store_list_settings(doc, s, h));
  EXPECT_EQ(doc->months, 24);
  EXPECT_EQ(h.list_monat, 12);
  EXPECT_EQ(h.list_jahr, 2024);
  const auto values = list_profile_values(*doc);
  ASSERT_EQ(values.size(), 3u);
  EXPECT_EQ(values[0].first, "List-Aspekte");
  EXPECT_EQ(values[0].second, 0x1F);
  EXPECT_EQ(values[1].first, "Transit-Darstellung");
  EXPECT_EQ(values[1].second, 2);
  EXPECT_EQ(values[2].first, "Progressions-Darstellung");

  s.kind = analysis::list_kind::Sonnenbogen;
  s.progression_start_year = 1990;
  ASSERT_TRUE(store_list_settings(doc, s, h));
  EXPECT_EQ(h.list_jahr, 1990);

  // An empty mask makes no list and changes nothing.
  s.aspect_mask = 0;
  const ListSettings before = *doc;
  EXPECT_FALSE(store_list_settings(doc, s, h));
  EXPECT_EQ(doc->progression_start_year, before.progression_start_year);
  EXPECT_EQ(doc->aspect_mask, before.aspect_mask);
  EXPECT_EQ(list_profile_values(s).size(), 2u);  // no "List-Aspekte" for 0
}

}  // namespace
}  // namespace document
