// The chart and event lists: the limit, the clean-up, the repair of the current charts on
// deletion, moving to the front, partnership bits and a document taken over.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/document/workspace_fixture.h"

namespace document {
namespace {

TEST_F(WorkspaceTest, ListHoldsFortyAndDropsTheOldest) {
  for (int i = 0; i < 41; ++i) listed("P" + std::to_string(i));
  ASSERT_EQ(ws->chart_count(), kListLimit);
  EXPECT_EQ(ws->chart_at(0).daten.Name, "P40");
  EXPECT_EQ(ws->chart_at(39).daten.Name, "P1");
  EXPECT_TRUE(ws->modified());
}

TEST_F(WorkspaceTest, AddingCleansUpAndReplacesTheSameChart) {
  listed("A");
  horoskop* b = listed("B");
  listed("C");
  listed("A", typ::Transit);  // another type: stays
  b->calc_typ = -1;           // a failed calculation
  listed("A");                // replaces the radix A
  EXPECT_EQ(names(), (std::vector<std::string>{"A", "A", "C"}));
  EXPECT_EQ(ws->chart_at(1).calc_typ, typ::Transit);
}

TEST_F(WorkspaceTest, FullListLosesNothingWhenTheNewChartIsCancelled) {
  for (int i = 0; i < 40; ++i) listed("P" + std::to_string(i));
  dialogs.answer = nullptr;
  EXPECT_FALSE(ws->new_radix(0));
  EXPECT_EQ(ws->chart_count(), kListLimit);
  EXPECT_EQ(ws->chart_at(39).daten.Name, "P0");
}

TEST_F(WorkspaceTest, DeletingRepairsTheCurrentCharts) {
  for (const char* n : {"E", "D", "C", "B", "A"}) listed(n);  // A at 0 ... E at 4
  ws->set_current(&ws->chart_at(3), &ws->chart_at(0));
  yes = false;
  EXPECT_FALSE(ws->delete_from_list(0));
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_EQ(questions[0], "'Radix  D' aus Liste löschen ?");
  yes = true;
  ASSERT_TRUE(ws->delete_from_list(0));
  EXPECT_EQ(ws->first()->daten.Name, "C");  // position 2
  EXPECT_EQ(ws->first_edit(), ws->first());
  ASSERT_TRUE(ws->delete_from_list(1));  // A at position 0
  EXPECT_EQ(ws->second()->daten.Name, "B");
  EXPECT_EQ(names(), (std::vector<std::string>{"B", "C", "E"}));
  ws->set_current(&ws->chart_at(2), &ws->chart_at(2));
  ASSERT_TRUE(ws->delete_from_list(0));  // the last one
  EXPECT_EQ(ws->first()->daten.Name, "C");
  EXPECT_EQ(ws->second()->daten.Name, "C");
  ASSERT_TRUE(ws->delete_from_list(0));
  ASSERT_TRUE(ws->delete_from_list(0));
  EXPECT_EQ(ws->first(), nullptr);
  EXPECT_EQ(ws->second_edit(), nullptr);
}

TEST_F(WorkspaceTest, MovingToTheFront) {
  for (const char* n : {"C", "B", "A"}) listed(n);
  horoskop* c = &ws->chart_at(2);
  ws->set_current(&ws->chart_at(0), c);
  ASSERT_TRUE(ws->move_to_front(1));
  EXPECT_EQ(names(), (std::vector<std::string>{"C", "A", "B"}));
  EXPECT_EQ(ws->second(), c);
  EXPECT_EQ(ws->first()->daten.Name, "A");
}

TEST_F(WorkspaceTest, PartnershipBits) {
  for (int b : {0, 1, 3}) listed("G" + std::to_string(b), typ::Composite)->partner_bit = 1u << b;
  listed("R")->partner_bit = 1u << 2;  // not a partnership chart: does not count
  EXPECT_EQ(ws->free_partner_bit(), 2);
  for (int b = 0; b < 32; ++b)
    listed("H" + std::to_string(b), typ::GroupCombine)->partner_bit = 1u << b;
  EXPECT_FALSE(ws->free_partner_bit().has_value());
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], kPartnerBitsExhausted);
}

TEST_F(WorkspaceTest, DocumentContentTakenOver) {
  std::vector<horoskop> hs(3);
  for (int i = 0; i < 3; ++i) {
    hs[static_cast<std::size_t>(i)].daten.Name = "H" + std::to_string(i);
    hs[static_cast<std::size_t>(i)].calc_typ = 0;
  }
  ws->take_over_document(hs, {}, -1, 2);
  EXPECT_EQ(ws->first()->daten.Name, "H0");
  EXPECT_EQ(ws->second()->daten.Name, "H2");
  EXPECT_EQ(ws->second_edit(), ws->second());
  EXPECT_FALSE(ws->modified());
}

// A file with more charts and events than the lists hold gives the first 39 and the last one.
TEST_F(WorkspaceTest, DocumentBeyondTheLimitKeepsTheFirstAndTheLast) {
  std::vector<horoskop> hs(kListLimit + 2);
  std::vector<ereignis> es(kListLimit + 2);
  for (std::size_t i = 0; i < hs.size(); ++i) {
    hs[i].daten.Name = "H" + std::to_string(i);
    es[i].daten.Name = "E" + std::to_string(i);
  }
  ws->take_over_document(hs, es, 41, 39);
  ASSERT_EQ(ws->chart_count(), kListLimit);
  ASSERT_EQ(ws->events().size(), kListLimit);
  EXPECT_EQ(ws->chart_at(38).daten.Name, "H38");
  EXPECT_EQ(ws->chart_at(39).daten.Name, "H41");
  EXPECT_EQ(ws->events()[39].daten.Name, "E41");
  EXPECT_EQ(ws->first(), &ws->chart_at(0));  // position 41 lies outside the list
  EXPECT_EQ(ws->second(), &ws->chart_at(39));
}

}  // namespace
}  // namespace document
