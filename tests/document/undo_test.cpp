// The undo ring behind editing and the shifting window.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/document/workspace_fixture.h"

namespace document {
namespace {

TEST_F(WorkspaceTest, TenEditsAndElevenUndos) {
  horoskop& r = new_radix("E0");
  for (int i = 1; i <= 10; ++i) {
    dialogs.answer_with(person("E" + std::to_string(i)));
    ASSERT_TRUE(ws->edit(0));
    EXPECT_EQ(r.daten.Name, "E" + std::to_string(i));
    EXPECT_EQ(ws->undo_text(), "Rückgängig Ändern 1. Horoskop");
  }
  // Each edit replaced the row of the chart as it was.
  ASSERT_EQ(store.replaced.size(), 10u);
  EXPECT_EQ(store.replaced[0], "E0");
  EXPECT_EQ(store.replaced[9], "E9");
  for (int i = 9; i >= 0; --i) {
    ASSERT_TRUE(ws->undo());
    EXPECT_EQ(r.daten.Name, "E" + std::to_string(i));
    EXPECT_EQ(r.calc_typ, typ::Radix);
  }
  const horoskop before = r;
  EXPECT_FALSE(ws->can_undo());
  EXPECT_FALSE(ws->undo());
  EXPECT_EQ(r, before);
}

TEST_F(WorkspaceTest, CancelledEditLeavesNoUndoAndFailedEditRestores) {
  horoskop& r = new_radix("Anna");
  dialogs.answer = nullptr;
  EXPECT_FALSE(ws->edit(0));
  EXPECT_FALSE(ws->can_undo());

  const horoskop before = r;
  dialogs.answer_with(person("Kaputt", "99.99.1960 "));
  EXPECT_FALSE(ws->edit(0));
  EXPECT_EQ(r, before);
  EXPECT_FALSE(ws->can_undo());
  EXPECT_EQ(dialogs.requests.back().edit, true);
}

TEST_F(WorkspaceTest, UndoNeverWritesIntoADeletedChart) {
  new_radix("Anna");
  horoskop& b = new_radix("Bert");
  dialogs.answer_with(person("Berta"));
  ASSERT_TRUE(ws->edit(0));
  ASSERT_TRUE(ws->delete_from_list(0));
  EXPECT_EQ(names(), (std::vector<std::string>{"Anna"}));
  (void)b;
  EXPECT_TRUE(ws->undo());  // the entry is used up, nothing is written
  EXPECT_EQ(names(), (std::vector<std::string>{"Anna"}));
}

TEST_F(WorkspaceTest, ShiftingWindowUndoEntry) {
  horoskop& r = new_radix("Anna");
  const horoskop before = r;
  // Closed without a shift: the entry goes.
  std::uint64_t n = ws->push_undo("Verschieben", ws->first(), ws->second());
  EXPECT_TRUE(ws->drop_undo(n));
  EXPECT_FALSE(ws->can_undo());
  // Shifted by a day: "Rückgängig Verschieben" restores the chart as it was.
  n = ws->push_undo("Verschieben", ws->first(), ws->second());
  ASSERT_TRUE(ws->shift(0, 1.0 / 36525.0));
  EXPECT_NEAR(r.julian_day - before.julian_day, 1.0, 1e-6);
  EXPECT_EQ(ws->undo_text(), "Rückgängig Verschieben");
  // An entry pushed later is not dropped by the shifting window's number.
  dialogs.answer_with(person("Berta"));
  ASSERT_TRUE(ws->edit(0));
  EXPECT_FALSE(ws->drop_undo(n));
  ASSERT_TRUE(ws->undo());
  ASSERT_TRUE(ws->undo());
  EXPECT_EQ(r, before);
}

// The ring on its own: an entry of two charts of which one is destroyed restores the other;
// the eleventh entry takes the place of the first.
TEST(UndoRing, ForgottenChartIsSkippedAndTheRingWraps) {
  horoskop a, b;
  a.daten.Name = "A";
  b.daten.Name = "B";
  UndoRing ring;
  ASSERT_TRUE(ring.push(1, "Verschieben", &a, &b));
  a.daten.Name = "A2";
  b.daten.Name = "B2";
  ring.forget(&a);
  ASSERT_TRUE(ring.undo());
  EXPECT_EQ(a.daten.Name, "A2");
  EXPECT_EQ(b.daten.Name, "B");
  EXPECT_FALSE(ring.can_undo());

  for (std::uint64_t n = 1; n <= kUndoSlots + 1; ++n)
    ASSERT_TRUE(ring.push(n, "E" + std::to_string(n), &a, nullptr));
  EXPECT_FALSE(ring.drop(kUndoSlots));  // not the last entry
  for (std::size_t k = kUndoSlots + 1; k >= 2; --k) {
    EXPECT_EQ(ring.last_label(), "E" + std::to_string(k));
    ASSERT_TRUE(ring.undo());
  }
  EXPECT_FALSE(ring.undo());  // the first entry was overwritten by the eleventh
}

}  // namespace
}  // namespace document
