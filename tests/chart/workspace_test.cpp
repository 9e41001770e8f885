/*
 * Tests the chart workspace: its bounded list of charts, the first and second current charts,
 * undo, events, event charts and the storing of charts. FakeStore answers for the database and
 * FakeDialoge for the input pages. WorkspaceTest builds a Workspace over fixed settings, callbacks
 * that record every message and question, and a present moment that changes only through its
 * minute. Each test drives the workspace through its commands, then checks the list order, which
 * charts are current, the rows stored and what undo restores.
 */
#include "chart/workspace.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace chart {
namespace {

// The database: numbers rows and keeps the last version of each.
class FakeStore : public ChartStore {
 public:
  // Every stored version is appended and never overwritten, so an edited chart leaves several rows
  // under one id.
  std::vector<horoskop> rows;
  std::vector<std::string> replaced;  // names of the rows given as `previous`
  // Events, each appended with a fresh id.
  std::vector<ereignis> events;
  // One counter hands out ids from 100 upward to both charts and events.
  std::uint32_t next_id = 100;

  // Records whose row an edit replaces. For a chart that is new, with no previous row and no id,
  // it asks same_name about each row that has the same name and title but a different person; a
  // Cancel answer refuses the store. The chart then gets a new id unless it is an edit of a chart
  // that already has one, and its row is appended.
  bool store_chart(horoskop& h, const horoskop* previous) override {
    if (previous != nullptr) replaced.push_back(previous->daten.Name);
    if (same_name && previous == nullptr && h.VR_ID == 0) {
      for (const horoskop& r : rows) {
        if (r.daten.Name == h.daten.Name && r.Bezeichnung == h.Bezeichnung && !same_person(r, h) &&
            same_name(h) == SameName::Cancel) {
          return false;
        }
      }
    }
    // For example, a first radix gets 100; editing it passes previous and keeps 100, adding a
    // second row under 100.
    if (previous == nullptr || h.VR_ID == 0) h.VR_ID = next_id++;
    rows.push_back(h);
    return true;
  }
  // The previous event is ignored, so every stored event gets a new id.
  bool store_event(ereignis& e, const ereignis*) override {
    e.VR_ID = next_id++;
    events.push_back(e);
    return true;
  }
  // Searching from the back returns the newest row for a type and id, which is the last edit of
  // that chart; no match gives nullopt.
  std::optional<horoskop> read_chart(int calc_typ, std::uint32_t id) override {
    for (auto it = rows.rbegin(); it != rows.rend(); ++it)
      if (it->calc_typ == calc_typ && it->VR_ID == id) return *it;
    return std::nullopt;
  }
};

// The dialogs answer through a scripted function; nothing set means cancel.
class FakeDialoge : public Dialoge {
 public:
  // The scripted answer of the input page. When it is empty, eingabe returns nullopt, which the
  // workspace takes as a cancelled page.
  std::function<std::optional<horoskop>(const horoskop&, const EingabeAnfrage&)> antwort;
  // Every request is kept, cancelled ones too, so tests can check the page and flags asked for.
  std::vector<EingabeAnfrage> anfragen;
  // The answer to the new-workspace question; by default it declines.
  NeuesDokument neu = NeuesDokument::Abbrechen;
  // The chart picked from the database; empty means none was picked.
  std::optional<horoskop> aus_db;

  std::optional<horoskop> eingabe(const horoskop& h, const EingabeAnfrage& a) override {
    anfragen.push_back(a);
    if (!antwort) return std::nullopt;
    return antwort(h, a);
  }
  NeuesDokument neuer_arbeitsbereich() override { return neu; }
  std::optional<horoskop> horoskop_aus_datenbank() override { return aus_db; }
  // Picking an event from the database always yields nothing.
  std::optional<ereignis> ereignis_aus_datenbank() override { return std::nullopt; }
};

// Base data in Berlin with zone -1. The date carries a trailing space like the input data
// elsewhere, and the time is hours.minutes, so 10.30 is half past ten.
grund_daten person(const std::string& name, const std::string& datum = "14.03.1960 ",
                   double zeit = 10.30) {
  grund_daten d;
  d.Name = name;
  d.Datum = datum;
  d.Zeit = zeit;
  d.Zeit_Diff = -1.0;
  d.geo.Ort = "Berlin";
  d.geo.Land = "D";
  d.geo.Laenge = 13.24;
  d.geo.Breite = 52.31;
  return d;
}

// Sun and Moon come from the theories; the bodies of the missing ephemeris files are
// answered "no" (go on without them).
struct WorkspaceTest : ::testing::Test {
  astro::Ephemeris eph{"/nonexistent-ephemeris-directory"};
  FakeStore store;
  FakeDialoge dialoge;
  // Texts of every message and every question, in order.
  std::vector<std::string> meldungen;
  std::vector<std::string> fragen;
  // The answer given to every question; tests set it to false to make the workspace refuse.
  bool ja = true;
  // Counts the calls to uhr_anhalten.
  int uhr_stopps = 0;
  int minute = 5;  // of the fixed present moment
  Einstellungen einst;
  std::unique_ptr<Workspace> ws;

  // House system 1 lets the Koch test see the toggle to 0 and back. The place and zone are the
  // presets that new charts and events take.
  WorkspaceTest() {
    einst.haus_system = 1;
    einst.standort.Ort = "Hamburg";
    einst.standort.Land = "D";
    einst.standort.Laenge = 10.0;
    einst.standort.Breite = 53.33;
    einst.zeit_diff = -1.0;
    make();
  }

  // Rebuilds the workspace from the current settings, so a test can change einst and start over
  // with an empty document. The store and dialogs are fixture members and keep their contents
  // across calls.
  void make() {
    Rueckrufe rr;
    rr.meldung = [this](const std::string& m) { meldungen.push_back(m); };
    rr.frage = [this](const std::string& q) {
      fragen.push_back(q);
      return ja;
    };
    // Declining every missing-data question lets the calculations go on without the bodies whose
    // files are absent.
    rr.fehlende_daten = [](int, const std::string&) { return false; };
    rr.uhr_anhalten = [this] { ++uhr_stopps; };
    // The clock lambda reads minute at each call, so a test can move the present by a minute. ws
    // is declared last, so it is destroyed before the store and dialogs whose addresses it holds.
    ws = std::make_unique<Workspace>(eph, einst, &store, &dialoge, rr, [this] {
      Ortszeit z;
      z.jahr = 2024;
      z.monat = 5;
      z.tag = 7;
      z.stunde = 14;
      z.minute = minute;
      z.sekunde = 9;
      return z;
    });
  }

  // The base-data page returning these data.
  void sheet_returns(const grund_daten& d) {
    // d is captured by value. The rest of h, its type and settings, is kept; only the base data
    // are swapped.
    dialoge.antwort = [d](const horoskop& h, const EingabeAnfrage&) {
      horoskop r = h;
      r.daten = d;
      return std::optional<horoskop>(r);
    };
  }

  // The new chart is expected at the front of the list. ziel picks the current slot it fills: 0
  // for the first, 1 for the second.
  horoskop& new_radix(const std::string& name, int ziel = 0) {
    sheet_returns(person(name));
    EXPECT_TRUE(ws->neues_radix(ziel)) << name;
    return ws->horoskop_an(0);
  }

  // A list entry without calculation.
  horoskop* listed(const std::string& name, int type = typ::Radix) {
    auto h = std::make_unique<horoskop>();
    h->daten.Name = name;
    h->calc_typ = static_cast<std::int8_t>(type);
    h->Bezeichnung = std::string(chart_type_names[static_cast<std::size_t>(type)]) + " ";
    return &ws->hinzufuegen(std::move(h));
  }

  std::vector<std::string> names() const {
    std::vector<std::string> v;
    for (std::size_t i = 0; i < ws->anzahl(); ++i) v.push_back(ws->horoskop_an(i).daten.Name);
    return v;
  }
};

// Forty-one entries against a limit of forty: new entries go to the front and P0, the oldest,
// falls off the back.
TEST_F(WorkspaceTest, ListHoldsFortyAndDropsTheOldest) {
  for (int i = 0; i < 41; ++i) listed("P" + std::to_string(i));
  ASSERT_EQ(ws->anzahl(), kListenGrenze);
  EXPECT_EQ(ws->horoskop_an(0).daten.Name, "P40");
  EXPECT_EQ(ws->horoskop_an(39).daten.Name, "P1");
  EXPECT_TRUE(ws->geaendert());
}

// The list before the last add is A(Transit), C, B, A. B marked failed and the older radix A are
// both removed, and the new A goes in front, leaving A, A(Transit), C.
TEST_F(WorkspaceTest, AddingCleansUpAndReplacesTheSameChart) {
  listed("A");
  horoskop* b = listed("B");
  listed("C");
  listed("A", typ::Transit);  // another type: stays
  b->calc_typ = -1;           // a failed calculation
  listed("A");                // replaces the radix A
  EXPECT_EQ(names(), (std::vector<std::string>{"A", "A", "C"}));
  EXPECT_EQ(ws->horoskop_an(1).calc_typ, typ::Transit);
}

// The oldest entry is dropped only when a new chart is actually added, not when the page is
// cancelled.
TEST_F(WorkspaceTest, FullListLosesNothingWhenTheNewChartIsCancelled) {
  for (int i = 0; i < 40; ++i) listed("P" + std::to_string(i));
  dialoge.antwort = nullptr;
  EXPECT_FALSE(ws->neues_radix(0));
  EXPECT_EQ(ws->anzahl(), kListenGrenze);
  EXPECT_EQ(ws->horoskop_an(39).daten.Name, "P0");
}

// The first chart fills both current slots. The second radix, aimed at slot 1, becomes the second
// current chart while the first stays.
TEST_F(WorkspaceTest, NewRadixBecomesCurrentAndIsStored) {
  horoskop& r = new_radix("Anna");
  EXPECT_EQ(ws->erstes(), &r);
  EXPECT_EQ(ws->zweites(), &r);  // there was no second chart
  EXPECT_EQ(ws->erstes_aendern(), &r);
  EXPECT_EQ(r.Bezeichnung, "Radix ");
  EXPECT_EQ(r.hausflg, 1);  // the document's house system
  ASSERT_EQ(store.rows.size(), 1u);
  EXPECT_EQ(r.VR_ID, store.rows[0].VR_ID);
  ASSERT_EQ(dialoge.anfragen.size(), 1u);
  EXPECT_EQ(dialoge.anfragen[0].seite, Seite::Grunddaten);
  EXPECT_TRUE(dialoge.anfragen[0].calc_typ == 0 && !dialoge.anfragen[0].aendern);

  horoskop& b = new_radix("Bert", 1);
  EXPECT_EQ(ws->erstes(), &r);
  EXPECT_EQ(ws->zweites(), &b);
  EXPECT_EQ(ws->zweites_aendern(), &b);
}

// The transit preset takes the date and time of the present moment and the place and zone of the
// settings. 14:05:09 is kept as 14.0509 in hours.minutes.seconds. A new radix instead opens an
// empty page; both pages are cancelled, so the list stays empty.
TEST_F(WorkspaceTest, PresetsOfANewChart) {
  horoskop gesehen;
  dialoge.antwort = [&](const horoskop& h, const EingabeAnfrage&) {
    gesehen = h;
    return std::optional<horoskop>();
  };
  ws->neues_horoskop(typ::Transit, 0, 0);
  EXPECT_EQ(gesehen.daten.Datum, "07.05.2024");
  EXPECT_DOUBLE_EQ(gesehen.daten.Zeit, 14.0509);
  EXPECT_DOUBLE_EQ(gesehen.daten.Zeit_Diff, -1.0);
  EXPECT_EQ(gesehen.daten.geo.Ort, "Hamburg");
  EXPECT_EQ(gesehen.jahr, 2024);
  ws->neues_radix(0);
  EXPECT_TRUE(gesehen.daten.Datum.empty());  // a new Radix starts empty
  EXPECT_EQ(ws->anzahl(), 0u);
}

// Each successful edit pushes one undo entry and stores the chart with the old version as
// previous. Ten undos walk the names back from E9 to E0; the eleventh finds nothing and leaves the
// chart as it is.
TEST_F(WorkspaceTest, TenEditsAndElevenUndos) {
  horoskop& r = new_radix("E0");
  for (int i = 1; i <= 10; ++i) {
    sheet_returns(person("E" + std::to_string(i)));
    ASSERT_TRUE(ws->aendern(0));
    EXPECT_EQ(r.daten.Name, "E" + std::to_string(i));
    EXPECT_EQ(ws->rueckgaengig_text(), "Rückgängig Ändern 1. Horoskop");
  }
  // Each edit replaced the row of the chart as it was.
  ASSERT_EQ(store.replaced.size(), 10u);
  EXPECT_EQ(store.replaced[0], "E0");
  EXPECT_EQ(store.replaced[9], "E9");
  for (int i = 9; i >= 0; --i) {
    ASSERT_TRUE(ws->rueckgaengig());
    EXPECT_EQ(r.daten.Name, "E" + std::to_string(i));
    EXPECT_EQ(r.calc_typ, typ::Radix);
  }
  const horoskop vorher = r;
  EXPECT_FALSE(ws->rueckgaengig_moeglich());
  EXPECT_FALSE(ws->rueckgaengig());
  EXPECT_EQ(r, vorher);
}

// A cancelled page leaves no undo. A page whose date cannot be read makes the edit fail, and the
// chart is restored exactly, also without an undo entry.
TEST_F(WorkspaceTest, CancelledEditLeavesNoUndoAndFailedEditRestores) {
  horoskop& r = new_radix("Anna");
  dialoge.antwort = nullptr;
  EXPECT_FALSE(ws->aendern(0));
  EXPECT_FALSE(ws->rueckgaengig_moeglich());

  const horoskop vorher = r;
  sheet_returns(person("Kaputt", "99.99.1960 "));
  EXPECT_FALSE(ws->aendern(0));
  EXPECT_EQ(r, vorher);
  EXPECT_FALSE(ws->rueckgaengig_moeglich());
  EXPECT_EQ(dialoge.anfragen.back().aendern, true);
}

// Bert was edited, then deleted from the list. Undo still uses up its entry and reports success,
// but writes into no chart.
TEST_F(WorkspaceTest, UndoNeverWritesIntoADeletedChart) {
  new_radix("Anna");
  horoskop& b = new_radix("Bert");
  sheet_returns(person("Berta"));
  ASSERT_TRUE(ws->aendern(0));
  ASSERT_TRUE(ws->aus_liste_loeschen(0));
  EXPECT_EQ(names(), (std::vector<std::string>{"Anna"}));
  (void)b;
  EXPECT_TRUE(ws->rueckgaengig());  // the entry is used up, nothing is written
  EXPECT_EQ(names(), (std::vector<std::string>{"Anna"}));
}

// haeuser switches the document to Koch houses (0) and, the second time, back to the settings'
// system 1, recalculating the cusps each time.
TEST_F(WorkspaceTest, KochHousesTwiceReturnsToTheSettings) {
  horoskop& r = new_radix("Anna");
  ASSERT_EQ(ws->haus_system(), 1);
  ws->haeuser(0);
  EXPECT_EQ(ws->haus_system(), 0);
  EXPECT_EQ(r.hausflg, 0);
  const double koch_cusp2 = r.haus[2];
  ws->haeuser(0);
  EXPECT_EQ(ws->haus_system(), 1);
  EXPECT_EQ(r.hausflg, 1);
  EXPECT_NE(r.haus[2], koch_cusp2);  // recalculated
  EXPECT_EQ(r.calc_typ, typ::Radix);
}

// h_anzahl 3 starting from year 1995 gives returns for 1995, 1996 and 1997. Each is put in front,
// so the latest year leads the list and the radix ends at position 3. The first current chart is
// the 1995 return. Each return keeps the radix as its source, takes the chosen place, and has its
// count reset to 0.
TEST_F(WorkspaceTest, SolarSeriesOfThree) {
  horoskop& r = new_radix("Anna");
  dialoge.antwort = [](const horoskop& h, const EingabeAnfrage& a) {
    EXPECT_EQ(a.seite, Seite::SolarLunar);
    EXPECT_NE(a.quelle, nullptr);
    horoskop e = h;
    e.jahr = 1995;
    e.h_anzahl = 3;
    e.daten.geo.Ort = "Rom";
    e.daten.geo.Laenge = 12.29;
    e.daten.geo.Breite = 41.54;
    return std::optional<horoskop>(e);
  };
  ASSERT_TRUE(ws->neues_horoskop(typ::Solar, 0, 0));
  EXPECT_EQ(names(), (std::vector<std::string>{"Anna", "Anna", "Anna", "Anna"}));
  EXPECT_EQ(ws->horoskop_an(0).Bezeichnung, "Solar 1997 ");
  EXPECT_EQ(ws->horoskop_an(1).Bezeichnung, "Solar 1996 ");
  EXPECT_EQ(ws->horoskop_an(2).Bezeichnung, "Solar 1995 ");
  EXPECT_EQ(ws->erstes()->Bezeichnung, "Solar 1995 ");
  EXPECT_EQ(&ws->horoskop_an(3), &r);
  for (std::size_t i = 0; i < 3; ++i) {
    const horoskop& s = ws->horoskop_an(i);
    EXPECT_EQ(s.src_ID, r.VR_ID);
    EXPECT_EQ(s.src_calctyp, typ::Radix);
    EXPECT_EQ(s.daten.geo.Ort, "Rom");
    EXPECT_EQ(s.h_anzahl, 0);
  }
  EXPECT_EQ(store.rows.size(), 4u);  // the radix and each return
  // A second chart of type 2 from the first: without a source page, nothing.
}

// Derived charts are offered only from a current radix or partnership chart. With no chart none is
// allowed. Once the first current chart is a transit, slot 0 refuses while slot 1, still the
// radix, allows.
TEST_F(WorkspaceTest, DerivedCommandsNeedARadixOrPartnershipSource) {
  EXPECT_FALSE(ws->weiteres_erlaubt(0));
  new_radix("Anna");
  EXPECT_TRUE(ws->weiteres_erlaubt(0));
  listed("Anna", typ::Transit);
  ws->aktuelle_setzen(&ws->horoskop_an(0), &ws->horoskop_an(1));
  EXPECT_FALSE(ws->weiteres_erlaubt(0));
  EXPECT_TRUE(ws->weiteres_erlaubt(1));
}

// Applying an event to slot 1 builds an event chart of record kind 6 from the radix. The chart
// stays outside the list, so position finds nothing, and it fills the second slot. A second event
// reuses the same event chart with the new data.
TEST_F(WorkspaceTest, SonnenbogenForOneToTwo) {
  horoskop& r = new_radix("Anna");
  ereignis e;
  e.daten = person("Umzug", "01.06.1990 ", 12.0);
  ASSERT_TRUE(ws->ereignis_anwenden(e, methode_von_typ(typ::Sonnenbogen), 0, 1));
  EXPECT_EQ(ws->ereignis_typ(), typ::Sonnenbogen);
  EXPECT_EQ(ws->erstes(), &r);
  EXPECT_EQ(ws->erstes_aendern(), &r);
  horoskop* x = ws->zweites();
  ASSERT_EQ(x, ws->ereignis_horoskop(1));
  EXPECT_EQ(ws->zweites_aendern(), x);
  EXPECT_EQ(x->record_kind, 6);
  EXPECT_EQ(x->calc_typ, typ::Sonnenbogen);
  EXPECT_EQ(x->Bezeichnung, "Sonnenbogen ");
  EXPECT_EQ(x->src_ID, r.VR_ID);
  EXPECT_EQ(x->src_calctyp, typ::Radix);
  EXPECT_FALSE(ws->position(x).has_value());  // not in the list
  // About thirty years of arc at about one degree a year.
  const double arc = std::fmod(x->lon[0] - r.lon[0] + 360.0, 360.0);
  EXPECT_NEAR(arc, 29.6, 0.6);

  ereignis f;
  f.daten = person("Heirat", "01.06.2000 ", 12.0);
  ASSERT_TRUE(ws->ereignis_anwenden(f, methode_von_typ(typ::Sonnenbogen), 0, 1));
  EXPECT_EQ(ws->zweites(), x);  // the same event chart again
  EXPECT_EQ(x->daten.Name, "Heirat");
  EXPECT_EQ(ws->erstes(), &r);
}

// Applying to slot 1 while slot 0 holds an event chart takes that chart's radix as source, and the
// radix becomes the first chart to edit. With no current charts an event does nothing and the
// event type stays as it was.
TEST_F(WorkspaceTest, ApplyingToAnEventChartUsesItsRadix) {
  horoskop& r = new_radix("Anna");
  ereignis e;
  e.daten = person("Umzug", "01.06.1990 ", 12.0);
  ASSERT_TRUE(ws->ereignis_anwenden(e, methode_von_typ(typ::Transit), 0, 0));
  horoskop* x = ws->erstes();
  ASSERT_EQ(x, ws->ereignis_horoskop(0));
  EXPECT_EQ(x->calc_typ, typ::Transit);
  EXPECT_EQ(ws->zweites(), &r);
  ASSERT_TRUE(ws->ereignis_anwenden(e, methode_von_typ(typ::Sekundaer), 0, 1));
  EXPECT_EQ(ws->zweites()->src_ID, r.VR_ID);
  EXPECT_EQ(ws->zweites()->calc_typ, typ::Sekundaer);
  EXPECT_EQ(ws->erstes_aendern(), &r);

  // Without a base chart nothing changes.
  ASSERT_TRUE(ws->aus_liste_loeschen(1) == false);  // an event chart is not in the list
  ws->aktuelle_setzen(nullptr, nullptr);
  EXPECT_FALSE(ws->ereignis_anwenden(e, 0, 0, 0));
  EXPECT_EQ(ws->ereignis_typ(), typ::Sekundaer);
}

// The list is A, B, C, D, E at positions 0 to 4; the first current chart is D and the second is A.
// The question shows the title "Radix " followed by a space and the name. A deleted current chart
// gives way to its neighbour toward the front (D to C, E to C), or to the next one when it stood
// in front (A to B). An emptied list leaves both slots null.
TEST_F(WorkspaceTest, DeletingRepairsTheCurrentCharts) {
  for (const char* n : {"E", "D", "C", "B", "A"}) listed(n);  // A at 0 ... E at 4
  ws->aktuelle_setzen(&ws->horoskop_an(3), &ws->horoskop_an(0));
  ja = false;
  EXPECT_FALSE(ws->aus_liste_loeschen(0));
  ASSERT_EQ(fragen.size(), 1u);
  EXPECT_EQ(fragen[0], "'Radix  D' aus Liste löschen ?");
  ja = true;
  ASSERT_TRUE(ws->aus_liste_loeschen(0));
  EXPECT_EQ(ws->erstes()->daten.Name, "C");  // position 2
  EXPECT_EQ(ws->erstes_aendern(), ws->erstes());
  ASSERT_TRUE(ws->aus_liste_loeschen(1));  // A at position 0
  EXPECT_EQ(ws->zweites()->daten.Name, "B");
  EXPECT_EQ(names(), (std::vector<std::string>{"B", "C", "E"}));
  ws->aktuelle_setzen(&ws->horoskop_an(2), &ws->horoskop_an(2));
  ASSERT_TRUE(ws->aus_liste_loeschen(0));  // the last one
  EXPECT_EQ(ws->erstes()->daten.Name, "C");
  EXPECT_EQ(ws->zweites()->daten.Name, "C");
  ASSERT_TRUE(ws->aus_liste_loeschen(0));
  ASSERT_TRUE(ws->aus_liste_loeschen(0));
  EXPECT_EQ(ws->erstes(), nullptr);
  EXPECT_EQ(ws->zweites_aendern(), nullptr);
}

// Moving the second current chart C to the front shifts A and B back; the current slots still
// point at the same charts.
TEST_F(WorkspaceTest, MovingToTheFront) {
  for (const char* n : {"C", "B", "A"}) listed(n);
  horoskop* c = &ws->horoskop_an(2);
  ws->aktuelle_setzen(&ws->horoskop_an(0), c);
  ASSERT_TRUE(ws->auf_erste_stelle(1));
  EXPECT_EQ(names(), (std::vector<std::string>{"C", "A", "B"}));
  EXPECT_EQ(ws->zweites(), c);
  EXPECT_EQ(ws->erstes()->daten.Name, "A");
}

// The free bit is the lowest one unused by partnership charts. Composite bits 0, 1 and 3 are taken
// and the radix's bit 2 is ignored, giving 2. Thirty-two group charts then take every bit, so none
// is free and one message is shown.
TEST_F(WorkspaceTest, PartnershipBits) {
  for (int b : {0, 1, 3}) listed("G" + std::to_string(b), typ::Composite)->partner_bit = 1u << b;
  listed("R")->partner_bit = 1u << 2;  // not a partnership chart: does not count
  EXPECT_EQ(ws->freies_partner_bit(), 2);
  for (int b = 0; b < 32; ++b)
    listed("H" + std::to_string(b), typ::GroupCombine)->partner_bit = 1u << b;
  EXPECT_FALSE(ws->freies_partner_bit().has_value());
  ASSERT_EQ(meldungen.size(), 1u);
  EXPECT_EQ(meldungen[0], kPartnerBitsErschoepft);
}

// The composite of both current charts fills slot 1, takes the first free bit (value 1) and the
// joined names, and is not stored. The combine after it takes value 2.
TEST_F(WorkspaceTest, CompositeOfTheTwoCurrentChartsTakesAFreeBit) {
  horoskop& a = new_radix("Anna");
  horoskop& b = new_radix("Bert", 1);
  dialoge.antwort = [](const horoskop& h, const EingabeAnfrage& q) {
    EXPECT_EQ(q.seite, Seite::Composite);
    return std::optional<horoskop>(h);
  };
  ASSERT_TRUE(ws->neues_horoskop(typ::Composite, 0, 1));
  horoskop* c = ws->zweites();
  EXPECT_EQ(c->calc_typ, typ::Composite);
  EXPECT_EQ(c->partner_bit, 1u);
  EXPECT_EQ(c->daten.Name, "Anna & Bert ");
  EXPECT_EQ(ws->erstes(), &a);
  EXPECT_EQ(store.rows.size(), 2u);  // type 7 is not stored
  (void)b;
  ASSERT_TRUE(ws->neues_horoskop(typ::Combine, 0, 1));
  EXPECT_EQ(ws->zweites()->partner_bit, 2u);
}

// The group refers to both ids. Bert, gone from the list, is read back through the store and joins
// the list behind the new group chart.
TEST_F(WorkspaceTest, GroupMembersReadFromTheDatabaseJoinTheList) {
  horoskop& a = new_radix("Anna");
  horoskop& b = new_radix("Bert");
  const std::uint32_t ida = a.VR_ID, idb = b.VR_ID;
  ja = true;
  ASSERT_TRUE(ws->aus_liste_loeschen(0));  // Bert only in the database now
  dialoge.antwort = [&](const horoskop& h, const EingabeAnfrage&) {
    horoskop r = h;
    r.ref_id[0] = ida;
    r.ref_id[1] = idb;
    return std::optional<horoskop>(r);
  };
  ASSERT_TRUE(ws->neues_horoskop(typ::GroupComposite, 0, 0));
  EXPECT_EQ(ws->erstes()->calc_typ, typ::GroupComposite);
  EXPECT_EQ(names(), (std::vector<std::string>{"Anna & Bert ", "Bert", "Anna"}));
}

// With Ereignis3 and Ereignis1 present, a new event is preset with the first free number, 2, and
// the settings' place. Only that event reaches the store. Two "Hier und Jetzt" calls give one
// entry more, not two, and each stops the clock. Forty-five further events leave the forty newest.
TEST_F(WorkspaceTest, EventsGetTheFirstFreeNumberAndReplaceTheirNamesake) {
  ereignis e1, e3;
  e1.daten = person("Ereignis1");
  e3.daten = person("Ereignis3");
  ws->ereignis_hinzufuegen(e3, false);
  ws->ereignis_hinzufuegen(e1, false);
  horoskop gesehen;
  dialoge.antwort = [&](const horoskop& h, const EingabeAnfrage& a) {
    EXPECT_TRUE(a.ereignis);
    gesehen = h;
    return std::optional<horoskop>(h);
  };
  ASSERT_TRUE(ws->neues_ereignis());
  EXPECT_EQ(gesehen.daten.Name, "Ereignis2");
  EXPECT_EQ(gesehen.daten.geo.Ort, "Hamburg");
  ASSERT_EQ(ws->ereignisse().size(), 3u);
  EXPECT_EQ(ws->ereignisse()[0].daten.Name, "Ereignis2");
  EXPECT_GT(ws->ereignisse()[0].julian_day, 2460000.0);
  EXPECT_EQ(store.events.size(), 1u);

  ASSERT_TRUE(ws->hier_und_jetzt());
  ASSERT_TRUE(ws->hier_und_jetzt());
  ASSERT_EQ(ws->ereignisse().size(), 4u);
  const ereignis& h = ws->ereignisse()[0];
  EXPECT_EQ(h.daten.Name, "Hier und Jetzt");
  EXPECT_EQ(h.daten.Geschlecht, 2);
  EXPECT_DOUBLE_EQ(h.daten.Zeit, 14.0509);
  EXPECT_EQ(h.daten.geo.Ort, "Hamburg");
  EXPECT_EQ(uhr_stopps, 2);

  for (int i = 0; i < 45; ++i) {
    ereignis e;
    e.daten = person("X" + std::to_string(i));
    ws->ereignis_hinzufuegen(e, false);
  }
  EXPECT_EQ(ws->ereignisse().size(), kListenGrenze);
  EXPECT_EQ(ws->ereignisse()[0].daten.Name, "X44");
}

// A declined question or a cancelled page keeps the old document and its event type. A filled page
// replaces the list, takes the name as title, resets the event type and makes the new radix
// current.
TEST_F(WorkspaceTest, NewDocument) {
  new_radix("Alt");
  ws->set_ereignis_typ(typ::Sekundaer);
  dialoge.neu = NeuesDokument::Abbrechen;
  EXPECT_FALSE(ws->neuer_arbeitsbereich());
  EXPECT_EQ(names(), (std::vector<std::string>{"Alt"}));  // kept as it was
  EXPECT_EQ(ws->ereignis_typ(), typ::Sekundaer);

  dialoge.neu = NeuesDokument::Eingabe;
  dialoge.antwort = nullptr;  // the input sheet cancelled
  EXPECT_FALSE(ws->neuer_arbeitsbereich());
  EXPECT_EQ(names(), (std::vector<std::string>{"Alt"}));

  sheet_returns(person("Neu"));
  ASSERT_TRUE(ws->neuer_arbeitsbereich());
  EXPECT_EQ(names(), (std::vector<std::string>{"Neu"}));
  EXPECT_EQ(ws->titel(), "Neu");
  EXPECT_EQ(ws->ereignis_typ(), kStandardEreignisTyp);
  EXPECT_EQ(ws->erstes()->daten.Name, "Neu");
  EXPECT_GE(uhr_stopps, 3);
}

// With hier_und_jetzt set, a new document starts with a transit of the present moment instead of
// asking, and the transit is not stored.
TEST_F(WorkspaceTest, NewDocumentStartsHereAndNow) {
  einst.hier_und_jetzt = true;
  make();
  ASSERT_TRUE(ws->neuer_arbeitsbereich());
  ASSERT_EQ(ws->anzahl(), 1u);
  const horoskop& t = *ws->erstes();
  EXPECT_EQ(t.calc_typ, typ::Transit);
  EXPECT_EQ(t.daten.Name, "Hier und Jetzt");
  EXPECT_EQ(ws->titel(), "Hier und Jetzt");
  EXPECT_TRUE(store.rows.empty());  // transits are not stored
}

// The shift is given in Julian centuries: (1 + 30/1440)/36525 is one day and thirty minutes. It
// moves the event moment by about 1.0208 days, so the date passes to the next day. The chart stays
// a transit event chart, and a zero shift is refused.
TEST_F(WorkspaceTest, ShiftingAnEventChartKeepsItAnEventChart) {
  new_radix("Anna");
  ereignis e;
  e.daten = person("Umzug", "01.06.1990 ", 12.0);
  ASSERT_TRUE(ws->ereignis_anwenden(e, methode_von_typ(typ::TransitLangsam), 0, 0));
  horoskop* x = ws->erstes();
  const double jd = x->event_jd;
  EXPECT_TRUE(Workspace::verschiebbar(x));
  ASSERT_TRUE(ws->verschieben(0, (1.0 + 30.0 / 1440.0) / 36525.0));
  EXPECT_NEAR(x->event_jd - jd, 1.0 + 30.0 / 1440.0, 1e-6);
  EXPECT_EQ(x->calc_typ, typ::TransitLangsam);
  EXPECT_EQ(x->record_kind, 6);
  EXPECT_EQ(x->daten.Datum.substr(0, 10), "02.06.1990");
  EXPECT_FALSE(ws->verschieben(0, 0.0));
}

// Of the three charts taken over, the first current is H0 and the second H2, as given by the index
// 2. A document just taken over counts as unchanged.
TEST_F(WorkspaceTest, DocumentContentTakenOver) {
  std::vector<horoskop> hs(3);
  for (int i = 0; i < 3; ++i) {
    hs[static_cast<std::size_t>(i)].daten.Name = "H" + std::to_string(i);
    hs[static_cast<std::size_t>(i)].calc_typ = 0;
  }
  ws->dokument_uebernehmen(hs, {}, -1, 2);
  EXPECT_EQ(ws->erstes()->daten.Name, "H0");
  EXPECT_EQ(ws->zweites()->daten.Name, "H2");
  EXPECT_EQ(ws->zweites_aendern(), ws->zweites());
  EXPECT_FALSE(ws->geaendert());
}

}  // namespace
}  // namespace chart

namespace chart {
namespace {

// undo_eintragen returns a number for its entry. undo_verwerfen drops the entry by that number
// while it is still the latest, and returns false once a later entry, here the edit, lies on top.
// Two undos then undo the edit and the one-day shift.
TEST_F(WorkspaceTest, ShiftingWindowUndoEntry) {
  horoskop& r = new_radix("Anna");
  const horoskop vorher = r;
  // Closed without a shift: the entry goes.
  std::uint64_t n = ws->undo_eintragen("Verschieben", ws->erstes(), ws->zweites());
  EXPECT_TRUE(ws->undo_verwerfen(n));
  EXPECT_FALSE(ws->rueckgaengig_moeglich());
  // Shifted by a day: "Rückgängig Verschieben" restores the chart as it was.
  n = ws->undo_eintragen("Verschieben", ws->erstes(), ws->zweites());
  ASSERT_TRUE(ws->verschieben(0, 1.0 / 36525.0));
  EXPECT_NEAR(r.julian_day - vorher.julian_day, 1.0, 1e-6);
  EXPECT_EQ(ws->rueckgaengig_text(), "Rückgängig Verschieben");
  // An entry pushed later is not dropped by the shifting window's number.
  sheet_returns(person("Berta"));
  ASSERT_TRUE(ws->aendern(0));
  EXPECT_FALSE(ws->undo_verwerfen(n));
  ASSERT_TRUE(ws->rueckgaengig());
  ASSERT_TRUE(ws->rueckgaengig());
  EXPECT_EQ(r, vorher);
}

// A solar return is a derived chart and cannot be shifted unless it is marked as an event chart by
// record kind 6.
TEST_F(WorkspaceTest, DerivedChartsCannotBeShifted) {
  horoskop& r = new_radix("Anna");
  r.calc_typ = typ::Solar;
  EXPECT_FALSE(Workspace::verschiebbar(&r));
  EXPECT_FALSE(ws->verschieben(0, 1.0 / 36525.0));
  r.record_kind = 6;
  EXPECT_TRUE(Workspace::verschiebbar(&r));
}

// Opening the event control with no event asks for a new one, and a cancelled page makes it fail.
// basis finds the radix of an event chart through its source id; a radix is its own basis, and a
// source id of 0 finds none. Closing sets the event type and makes the radix both current charts.
TEST_F(WorkspaceTest, EventControlOpensWithAnEventAndClosesToTheRadix) {
  dialoge.antwort = nullptr;
  EXPECT_FALSE(ws->ereignissteuerung_oeffnen());  // the new event was cancelled
  horoskop& r = new_radix("Anna");
  ereignis e;
  e.daten = person("Umzug", "01.06.1990 ", 12.0);
  ws->ereignis_hinzufuegen(e, false);
  EXPECT_TRUE(ws->ereignissteuerung_oeffnen());
  EXPECT_EQ(methode_von_typ(typ::Sekundaer), 5u);
  EXPECT_EQ(methode_von_typ(typ::Radix), 0u);
  ASSERT_TRUE(ws->ereignis_anwenden(e, methode_von_typ(typ::Transit), 0, 1));
  EXPECT_NE(ws->zweites(), &r);
  horoskop* x = ws->zweites();
  EXPECT_EQ(ws->basis(x), &r);
  EXPECT_EQ(ws->basis(&r), &r);
  ws->ereignissteuerung_schliessen(methode_von_typ(typ::Sekundaer));
  EXPECT_EQ(ws->ereignis_typ(), typ::Sekundaer);
  EXPECT_EQ(ws->erstes(), &r);
  EXPECT_EQ(ws->zweites(), &r);
  x->src_ID = 0;  // its radix gone from the list
  EXPECT_EQ(ws->basis(x), nullptr);
}

}  // namespace
}  // namespace chart

namespace chart {
namespace {

// Mask bits 1 and 3 give one chart each: the Venus chart ends up in front and the Moon chart
// behind it, in slot 1. The radix and both charts are stored. The source name is copied because
// the pointer holds only during the dialog.
TEST_F(WorkspaceTest, PersonarSetAndItsEdit) {
  horoskop& r = new_radix("Anna");
  std::string quelle;  // the source is valid during the dialog only
  dialoge.antwort = [&quelle](const horoskop& h, const EingabeAnfrage& a) {
    EXPECT_EQ(a.seite, Seite::Personar);
    quelle = a.quelle->daten.Name;
    horoskop e = h;
    if (a.aendern) {
      e.personar = 4;
    } else {
      e.personar_mask = (1u << 1) | (1u << 3);
    }
    return std::optional<horoskop>(e);
  };
  ASSERT_TRUE(ws->neues_horoskop(typ::Personar, 0, 1));
  EXPECT_EQ(ws->horoskop_an(0).Bezeichnung, "Personar Venus ");
  EXPECT_EQ(ws->horoskop_an(1).Bezeichnung, "Personar Mond ");
  EXPECT_EQ(ws->zweites()->Bezeichnung, "Personar Mond ");
  EXPECT_EQ(ws->erstes(), &r);
  EXPECT_EQ(store.rows.size(), 3u);
  // Edited, the chart finds its radix by id and takes the chosen body.
  ASSERT_TRUE(ws->aendern(1));
  EXPECT_EQ(ws->zweites()->Bezeichnung, "Personar Mars ");
  EXPECT_EQ(quelle, "Anna");
}

}  // namespace
}  // namespace chart

namespace chart {
namespace {

// uhr_stellen with no chart makes a transit named "Uhr" in slot 2 without stopping the clock.
// Given that chart back, it recalculates it in place: moving the minute from 5 to 6 moves the
// moment by 1/1440 day, adds no entry and stores nothing.
TEST_F(WorkspaceTest, ClockChartIsMadeOnceAndRecalculatedInPlace) {
  horoskop& radix = new_radix("Anna");
  horoskop* uhr = ws->uhr_stellen(nullptr);
  ASSERT_NE(uhr, nullptr);
  EXPECT_EQ(uhr->daten.Name, "Uhr");
  EXPECT_EQ(uhr->calc_typ, typ::Transit);
  EXPECT_EQ(ws->erstes(), &radix);
  EXPECT_EQ(ws->zweites(), uhr);
  EXPECT_EQ(uhr_stopps, 0);  // the clock's own chart does not stop it
  const double jd = uhr->julian_day;
  const std::size_t n = ws->anzahl();

  minute = 6;
  EXPECT_EQ(ws->uhr_stellen(uhr), uhr);
  EXPECT_NEAR(uhr->julian_day - jd, 1.0 / 1440.0, 1e-9);
  EXPECT_EQ(ws->anzahl(), n);
  EXPECT_TRUE(store.rows.size() == 1u);  // the radix only: a clock chart is never stored

  // Alone in a new document the clock chart is the first chart.
  make();
  horoskop* allein = ws->uhr_stellen(nullptr);
  ASSERT_NE(allein, nullptr);
  EXPECT_EQ(ws->erstes(), allein);
}

// The store double answers for the database: a new chart whose name and title it holds with
// other birth data goes to the question.
TEST_F(WorkspaceTest, ANewPersonOfAStoredNameIsAskedAboutAndBothStayInTheDocument) {
  // A stored radix of the same name and title but an earlier birth, id 7, loaded into the document
  // from the database.
  horoskop frueher;
  frueher.calc_typ = typ::Radix;
  frueher.Bezeichnung = "Radix ";
  frueher.VR_ID = 7;
  frueher.daten = person("Test Person", "14.03.1879 ", 11.30);
  store.rows.push_back(frueher);
  dialoge.aus_db = frueher;
  ASSERT_TRUE(ws->aus_datenbank(0));

  std::vector<SameName> antworten{SameName::AddNew};
  int gefragt = 0;
  // Asked once, since only the new chart lacks an id; AddNew lets the store give it a fresh id
  // instead of 7.
  store.same_name = [&](const horoskop& neu) {
    ++gefragt;
    EXPECT_EQ(neu.VR_ID, 0u);  // new to the store: no row of its own
    EXPECT_EQ(neu.daten.Datum.rfind("01.01.1990", 0), 0u);
    return antworten.at(0);
  };
  sheet_returns(person("Test Person", "01.01.1990 ", 8.0));
  ASSERT_TRUE(ws->neues_radix(0));
  EXPECT_EQ(gefragt, 1);
  // Both persons stay in the document's list.
  std::size_t beide = 0;
  for (const horoskop* h : ws->document_charts()) beide += h->daten.Name == "Test Person";
  EXPECT_EQ(beide, 2u);
  EXPECT_NE(ws->horoskop_an(0).VR_ID, 7u);
}

}  // namespace
}  // namespace chart
