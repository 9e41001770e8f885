// Making charts through the input sheet and their series, houses, and a new document.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/document/workspace_fixture.h"

namespace document {
namespace {

// Anna is added with target 0 and becomes the first chart, and because there was no second chart
// it also becomes the second. Bert, added with target 1, then replaces only the second chart. The
// fixture returns chart_at(0), so r must still point at Anna after Bert is placed in front of her.
TEST_F(WorkspaceTest, NewRadixBecomesCurrentAndIsStored) {
  horoskop& r = new_radix("Anna");
  EXPECT_EQ(ws->first(), &r);
  EXPECT_EQ(ws->second(), &r);  // there was no second chart
  EXPECT_EQ(ws->first_edit(), &r);
  EXPECT_EQ(r.Bezeichnung, "Radix ");
  // The fixture sets settings.house_system to 1, and a new radix takes that value.
  EXPECT_EQ(r.hausflg, 1);  // the document's house system
  ASSERT_EQ(store.rows.size(), 1u);
  EXPECT_EQ(r.VR_ID, store.rows[0].VR_ID);
  ASSERT_EQ(dialogs.requests.size(), 1u);
  EXPECT_EQ(dialogs.requests[0].page, InputPage::BaseData);
  EXPECT_TRUE(dialogs.requests[0].calc_typ == 0 && !dialogs.requests[0].edit);

  horoskop& b = new_radix("Bert", 1);
  EXPECT_EQ(ws->first(), &r);
  EXPECT_EQ(ws->second(), &b);
  EXPECT_EQ(ws->second_edit(), &b);
}

// The answer records the preset chart and returns an empty optional, so the dialog counts as
// cancelled and nothing is added. The time is packed as hours.MMSS: the fixed clock gives
// 14:05:09, which becomes 14 + 0.05 + 0.0009 = 14.0509.
TEST_F(WorkspaceTest, PresetsOfANewChart) {
  horoskop seen;
  dialogs.answer = [&](const horoskop& h, const InputRequest&) {
    seen = h;
    return std::optional<horoskop>();
  };
  ws->new_chart(typ::Transit, 0, 0);
  EXPECT_EQ(seen.daten.Datum, "07.05.2024");
  EXPECT_DOUBLE_EQ(seen.daten.Zeit, 14.0509);
  EXPECT_DOUBLE_EQ(seen.daten.Zeit_Diff, -1.0);
  EXPECT_EQ(seen.daten.geo.Ort, "Hamburg");
  EXPECT_EQ(seen.jahr, 2024);
  ws->new_radix(0);
  // By contrast with the transit, no date is preset for a new radix.
  EXPECT_TRUE(seen.daten.Datum.empty());  // a new Radix starts empty
  EXPECT_EQ(ws->chart_count(), 0u);
}

// The first toggle switches chart 0 from system 1 to system 0. The second toggle goes back to the
// settings value and recalculates, so cusp 2 moves away from the value it had under system 0.
TEST_F(WorkspaceTest, KochHousesTwiceReturnsToTheSettings) {
  horoskop& r = new_radix("Anna");
  ASSERT_EQ(ws->house_system(), 1);
  ws->toggle_house_system(0);
  EXPECT_EQ(ws->house_system(), 0);
  EXPECT_EQ(r.hausflg, 0);
  const double koch_cusp2 = r.haus[2];
  ws->toggle_house_system(0);
  EXPECT_EQ(ws->house_system(), 1);
  EXPECT_EQ(r.hausflg, 1);
  EXPECT_NE(r.haus[2], koch_cusp2);  // recalculated
  EXPECT_EQ(r.calc_typ, typ::Radix);
}

// The sheet answers year 1995 with a count of 3, so three returns are made for 1995, 1996 and
// 1997. Each is put in front of the list, so 1997 ends up at position 0. The current chart is the
// return of the entered year. Every return points back to the radix by its id, takes the entered
// place, and has its count reset to 0.
TEST_F(WorkspaceTest, SolarSeriesOfThree) {
  horoskop& r = new_radix("Anna");
  dialogs.answer = [](const horoskop& h, const InputRequest& a) {
    EXPECT_EQ(a.page, InputPage::SolarLunar);
    EXPECT_NE(a.source, nullptr);
    horoskop e = h;
    e.jahr = 1995;
    e.h_anzahl = 3;
    e.daten.geo.Ort = "Rom";
    e.daten.geo.Laenge = 12.29;
    e.daten.geo.Breite = 41.54;
    return std::optional<horoskop>(e);
  };
  ASSERT_TRUE(ws->new_chart(typ::Solar, 0, 0));
  EXPECT_EQ(names(), (std::vector<std::string>{"Anna", "Anna", "Anna", "Anna"}));
  EXPECT_EQ(ws->chart_at(0).Bezeichnung, "Solar 1997 ");
  EXPECT_EQ(ws->chart_at(1).Bezeichnung, "Solar 1996 ");
  EXPECT_EQ(ws->chart_at(2).Bezeichnung, "Solar 1995 ");
  EXPECT_EQ(ws->first()->Bezeichnung, "Solar 1995 ");
  EXPECT_EQ(&ws->chart_at(3), &r);
  for (std::size_t i = 0; i < 3; ++i) {
    const horoskop& s = ws->chart_at(i);
    EXPECT_EQ(s.src_ID, r.VR_ID);
    EXPECT_EQ(s.src_calctyp, typ::Radix);
    EXPECT_EQ(s.daten.geo.Ort, "Rom");
    EXPECT_EQ(s.h_anzahl, 0);
  }
  EXPECT_EQ(store.rows.size(), 4u);  // the radix and each return
  // A second chart of type 2 from the first: without a source page, nothing.
}

// derived_allowed(n) looks at current chart n. The listed transit goes to position 0 and becomes
// the first chart, so only the second chart, Anna's radix, allows derived charts.
TEST_F(WorkspaceTest, DerivedCommandsNeedARadixOrPartnershipSource) {
  EXPECT_FALSE(ws->derived_allowed(0));
  new_radix("Anna");
  EXPECT_TRUE(ws->derived_allowed(0));
  listed("Anna", typ::Transit);
  ws->set_current(&ws->chart_at(0), &ws->chart_at(1));
  EXPECT_FALSE(ws->derived_allowed(0));
  EXPECT_TRUE(ws->derived_allowed(1));
}

// The composite is built from both current charts and becomes the second chart, while Anna stays
// first. It takes bit 0 (value 1), the lowest free bit. The combine that follows finds bit 0 taken
// and gets bit 1 (value 2).
TEST_F(WorkspaceTest, CompositeOfTheTwoCurrentChartsTakesAFreeBit) {
  horoskop& a = new_radix("Anna");
  horoskop& b = new_radix("Bert", 1);
  dialogs.answer = [](const horoskop& h, const InputRequest& q) {
    EXPECT_EQ(q.page, InputPage::Composite);
    return std::optional<horoskop>(h);
  };
  ASSERT_TRUE(ws->new_chart(typ::Composite, 0, 1));
  horoskop* c = ws->second();
  EXPECT_EQ(c->calc_typ, typ::Composite);
  EXPECT_EQ(c->partner_bit, 1u);
  EXPECT_EQ(c->daten.Name, "Anna & Bert ");
  EXPECT_EQ(ws->first(), &a);
  EXPECT_EQ(store.rows.size(), 2u);  // type 7 is not stored
  (void)b;
  ASSERT_TRUE(ws->new_chart(typ::Combine, 0, 1));
  EXPECT_EQ(ws->second()->partner_bit, 2u);
}

// Bert is removed from the list but stays in the store. When the group refers to both ids, Bert is
// read back from the store. The group chart comes first, followed by the re-added Bert and then
// Anna.
TEST_F(WorkspaceTest, GroupMembersReadFromTheDatabaseJoinTheList) {
  horoskop& a = new_radix("Anna");
  horoskop& b = new_radix("Bert");
  const std::uint32_t ida = a.VR_ID, idb = b.VR_ID;
  yes = true;
  ASSERT_TRUE(ws->delete_from_list(0));  // Bert only in the database now
  dialogs.answer = [&](const horoskop& h, const InputRequest&) {
    horoskop r = h;
    r.ref_id[0] = ida;
    r.ref_id[1] = idb;
    return std::optional<horoskop>(r);
  };
  ASSERT_TRUE(ws->new_chart(typ::GroupComposite, 0, 0));
  EXPECT_EQ(ws->first()->calc_typ, typ::GroupComposite);
  EXPECT_EQ(names(), (std::vector<std::string>{"Anna & Bert ", "Bert", "Anna"}));
}

// Cancelling the choice, or cancelling the input sheet after choosing it, leaves both the list and
// the event type as they were. Only a completed sheet replaces the list, takes the new name as the
// title and resets the event type. Over these three attempts the clock is expected to stop at
// least three times.
TEST_F(WorkspaceTest, NewDocument) {
  new_radix("Alt");
  ws->set_ereignis_typ(typ::Sekundaer);
  dialogs.new_document = NewDocumentChoice::Cancel;
  EXPECT_FALSE(ws->neuer_arbeitsbereich());
  EXPECT_EQ(names(), (std::vector<std::string>{"Alt"}));  // kept as it was
  EXPECT_EQ(ws->ereignis_typ(), typ::Sekundaer);

  dialogs.new_document = NewDocumentChoice::Input;
  dialogs.answer = nullptr;  // the input sheet cancelled
  EXPECT_FALSE(ws->neuer_arbeitsbereich());
  EXPECT_EQ(names(), (std::vector<std::string>{"Alt"}));

  dialogs.answer_with(person("Neu"));
  ASSERT_TRUE(ws->neuer_arbeitsbereich());
  EXPECT_EQ(names(), (std::vector<std::string>{"Neu"}));
  EXPECT_EQ(ws->title(), "Neu");
  EXPECT_EQ(ws->ereignis_typ(), kDefaultEventType);
  EXPECT_EQ(ws->first()->daten.Name, "Neu");
  EXPECT_GE(clock_stops, 3);
}

TEST_F(WorkspaceTest, NewDocumentStartsHereAndNow) {
  settings.start_here_and_now = true;
  // The workspace is rebuilt so that it sees the changed setting.
  make();
  ASSERT_TRUE(ws->neuer_arbeitsbereich());
  ASSERT_EQ(ws->chart_count(), 1u);
  const horoskop& t = *ws->first();
  EXPECT_EQ(t.calc_typ, typ::Transit);
  EXPECT_EQ(t.daten.Name, "Hier und Jetzt");
  EXPECT_EQ(ws->title(), "Hier und Jetzt");
  EXPECT_TRUE(store.rows.empty());  // transits are not stored
}

TEST_F(WorkspaceTest, PersonarSetAndItsEdit) {
  horoskop& r = new_radix("Anna");
  // The source is copied into a string, because a.source is valid only while the dialog runs.
  std::string source;  // the source is valid during the dialog only
  dialogs.answer = [&source](const horoskop& h, const InputRequest& a) {
    EXPECT_EQ(a.page, InputPage::Personar);
    source = a.source->daten.Name;
    horoskop e = h;
    if (a.edit) {
      e.personar = 4;
    } else {
      e.personar_mask = (1u << 1) | (1u << 3);
    }
    return std::optional<horoskop>(e);
  };
  // Mask bits 1 and 3 make two personar charts. The second chart is the one at position 1, "Mond",
  // and Anna remains the first chart.
  ASSERT_TRUE(ws->new_chart(typ::Personar, 0, 1));
  EXPECT_EQ(ws->chart_at(0).Bezeichnung, "Personar Venus ");
  EXPECT_EQ(ws->chart_at(1).Bezeichnung, "Personar Mond ");
  EXPECT_EQ(ws->second()->Bezeichnung, "Personar Mond ");
  EXPECT_EQ(ws->first(), &r);
  EXPECT_EQ(store.rows.size(), 3u);
  // Edited, the chart finds its radix by id and takes the chosen body.
  ASSERT_TRUE(ws->edit(1));
  EXPECT_EQ(ws->second()->Bezeichnung, "Personar Mars ");
  EXPECT_EQ(source, "Anna");
}

// The store double answers for the database: a new chart whose name and title it holds with
// other birth data goes to the question.
TEST_F(WorkspaceTest, ANewPersonOfAStoredNameIsAskedAboutAndBothStayInTheDocument) {
  // A stored row with id 7 is loaded into the list first. The new radix then has the same name and
  // title with a different birth date, so the store asks once, and the answer AddNew keeps both
  // charts.
  horoskop stored;
  stored.calc_typ = typ::Radix;
  stored.Bezeichnung = "Radix ";
  stored.VR_ID = 7;
  stored.daten = person("Test Person", "14.03.1879 ", 11.30);
  store.rows.push_back(stored);
  dialogs.from_database = stored;
  ASSERT_TRUE(ws->from_database(0));

  std::vector<SameName> answers{SameName::AddNew};
  int asked = 0;
  store.same_name = [&](const horoskop& fresh) {
    ++asked;
    EXPECT_EQ(fresh.VR_ID, 0u);  // new to the store: no row of its own
    EXPECT_EQ(fresh.daten.Datum.rfind("01.01.1990", 0), 0u);
    return answers.at(0);
  };
  dialogs.answer_with(person("Test Person", "01.01.1990 ", 8.0));
  ASSERT_TRUE(ws->new_radix(0));
  EXPECT_EQ(asked, 1);
  // Both persons stay in the document's list.
  std::size_t both = 0;
  for (const horoskop* h : ws->document_charts()) both += h->daten.Name == "Test Person";
  EXPECT_EQ(both, 2u);
  // The new chart is in front and has its own id, different from the stored row's.
  EXPECT_NE(ws->chart_at(0).VR_ID, 7u);
}

}  // namespace
}  // namespace document
