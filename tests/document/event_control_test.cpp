// Events, the application of an event with a method, the clock chart and shifting.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/document/workspace_fixture.h"

namespace document {
namespace {

// Applies an event with the Sonnenbogen method from slot 0 into slot 1, then applies a second
// event over the same event chart.
TEST_F(WorkspaceTest, SonnenbogenForOneToTwo) {
  horoskop& r = new_radix("Anna");
  ereignis e;
  e.daten = person("Umzug", "01.06.1990 ", 12.0);
  ASSERT_TRUE(ws->apply_event(e, method_of_type(typ::Sonnenbogen), 0, 1));
  EXPECT_EQ(ws->ereignis_typ(), typ::Sonnenbogen);
  EXPECT_EQ(ws->first(), &r);
  EXPECT_EQ(ws->first_edit(), &r);
  horoskop* x = ws->second();
  ASSERT_EQ(x, ws->event_chart(1));
  EXPECT_EQ(ws->second_edit(), x);
  // The event chart has record kind 6 and refers to the radix through src_ID.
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
  ASSERT_TRUE(ws->apply_event(f, method_of_type(typ::Sonnenbogen), 0, 1));
  // A second event reuses the same chart object and only replaces its data.
  EXPECT_EQ(ws->second(), x);  // the same event chart again
  EXPECT_EQ(x->daten.Name, "Heirat");
  EXPECT_EQ(ws->first(), &r);
}

TEST_F(WorkspaceTest, ApplyingToAnEventChartUsesItsRadix) {
  horoskop& r = new_radix("Anna");
  ereignis e;
  e.daten = person("Umzug", "01.06.1990 ", 12.0);
  // With target slot 0, the event chart takes the first slot and the radix moves to the second.
  ASSERT_TRUE(ws->apply_event(e, method_of_type(typ::Transit), 0, 0));
  horoskop* x = ws->first();
  ASSERT_EQ(x, ws->event_chart(0));
  EXPECT_EQ(x->calc_typ, typ::Transit);
  EXPECT_EQ(ws->second(), &r);
  ASSERT_TRUE(ws->apply_event(e, method_of_type(typ::Sekundaer), 0, 1));
  // Applied from the event chart, the new chart still takes the radix as its source, not the event
  // chart.
  EXPECT_EQ(ws->second()->src_ID, r.VR_ID);
  EXPECT_EQ(ws->second()->calc_typ, typ::Sekundaer);
  EXPECT_EQ(ws->first_edit(), &r);

  // Without a base chart nothing changes.
  ASSERT_TRUE(ws->delete_from_list(1) == false);  // an event chart is not in the list
  // With both slots empty there is no base chart, so apply_event fails and the event type stays as
  // it was.
  ws->set_current(nullptr, nullptr);
  EXPECT_FALSE(ws->apply_event(e, 0, 0, 0));
  EXPECT_EQ(ws->ereignis_typ(), typ::Sekundaer);
}

TEST_F(WorkspaceTest, EventsGetTheFirstFreeNumberAndReplaceTheirNamesake) {
  ereignis e1, e3;
  e1.daten = person("Ereignis1");
  e3.daten = person("Ereignis3");
  ws->add_event(e3, false);
  ws->add_event(e1, false);
  horoskop seen;
  // The dialog stub records the proposed chart and accepts it unchanged.
  dialogs.answer = [&](const horoskop& h, const InputRequest& a) {
    EXPECT_TRUE(a.event);
    seen = h;
    return std::optional<horoskop>(h);
  };
  ASSERT_TRUE(ws->new_event());
  // Numbers 1 and 3 are taken, so the first free one is 2; the place comes from the fixture.
  EXPECT_EQ(seen.daten.Name, "Ereignis2");
  EXPECT_EQ(seen.daten.geo.Ort, "Hamburg");
  ASSERT_EQ(ws->events().size(), 3u);
  // The new event goes to the front of the list, and of the three events only the one made by
  // new_event is in the store.
  EXPECT_EQ(ws->events()[0].daten.Name, "Ereignis2");
  EXPECT_GT(ws->events()[0].julian_day, 2460000.0);
  EXPECT_EQ(store.events.size(), 1u);

  ASSERT_TRUE(ws->here_and_now());
  // Two calls give four events, not five, because the second "Hier und Jetzt" replaces the first;
  // by then the clock has been stopped twice.
  ASSERT_TRUE(ws->here_and_now());
  ASSERT_EQ(ws->events().size(), 4u);
  const ereignis& h = ws->events()[0];
  EXPECT_EQ(h.daten.Name, "Hier und Jetzt");
  EXPECT_EQ(h.daten.Geschlecht, 2);
  EXPECT_DOUBLE_EQ(h.daten.Zeit, 14.0509);
  EXPECT_EQ(h.daten.geo.Ort, "Hamburg");
  EXPECT_EQ(clock_stops, 2);

  // Forty-five more events exceed the limit: the list is cut to kListLimit, with the newest first.
  for (int i = 0; i < 45; ++i) {
    ereignis e;
    e.daten = person("X" + std::to_string(i));
    ws->add_event(e, false);
  }
  EXPECT_EQ(ws->events().size(), kListLimit);
  EXPECT_EQ(ws->events()[0].daten.Name, "X44");
}

TEST_F(WorkspaceTest, ShiftingAnEventChartKeepsItAnEventChart) {
  new_radix("Anna");
  ereignis e;
  e.daten = person("Umzug", "01.06.1990 ", 12.0);
  ASSERT_TRUE(ws->apply_event(e, method_of_type(typ::TransitLangsam), 0, 0));
  horoskop* x = ws->first();
  const double jd = x->event_jd;
  EXPECT_TRUE(Workspace::shiftable(x));
  // The shift is given in Julian centuries: one day and 30 minutes is (1 + 30/1440)/36525, so
  // event_jd moves by about 1.0208 days, into the next day.
  ASSERT_TRUE(ws->shift(0, (1.0 + 30.0 / 1440.0) / 36525.0));
  EXPECT_NEAR(x->event_jd - jd, 1.0 + 30.0 / 1440.0, 1e-6);
  EXPECT_EQ(x->calc_typ, typ::TransitLangsam);
  EXPECT_EQ(x->record_kind, 6);
  EXPECT_EQ(x->daten.Datum.substr(0, 10), "02.06.1990");
  // A shift of zero changes nothing and returns false.
  EXPECT_FALSE(ws->shift(0, 0.0));
}

TEST_F(WorkspaceTest, DerivedChartsCannotBeShifted) {
  horoskop& r = new_radix("Anna");
  // A Solar chart is not shiftable, but the same chart with record kind 6 is.
  r.calc_typ = typ::Solar;
  EXPECT_FALSE(Workspace::shiftable(&r));
  EXPECT_FALSE(ws->shift(0, 1.0 / 36525.0));
  r.record_kind = 6;
  EXPECT_TRUE(Workspace::shiftable(&r));
}

TEST_F(WorkspaceTest, EventControlOpensWithAnEventAndClosesToTheRadix) {
  dialogs.answer = nullptr;
  // Without any events, opening asks for a new one; the stub gives no answer, which cancels it, so
  // the control does not open.
  EXPECT_FALSE(ws->open_event_control());  // the new event was cancelled
  horoskop& r = new_radix("Anna");
  ereignis e;
  e.daten = person("Umzug", "01.06.1990 ", 12.0);
  ws->add_event(e, false);
  EXPECT_TRUE(ws->open_event_control());
  EXPECT_EQ(method_of_type(typ::Sekundaer), 5u);
  EXPECT_EQ(method_of_type(typ::Radix), 0u);
  ASSERT_TRUE(ws->apply_event(e, method_of_type(typ::Transit), 0, 1));
  EXPECT_NE(ws->second(), &r);
  horoskop* x = ws->second();
  // base gives the radix of an event chart, and a radix is its own base.
  EXPECT_EQ(ws->base(x), &r);
  EXPECT_EQ(ws->base(&r), &r);
  // Closing sets the event type of the method passed and puts the radix back in both slots.
  ws->close_event_control(method_of_type(typ::Sekundaer));
  EXPECT_EQ(ws->ereignis_typ(), typ::Sekundaer);
  EXPECT_EQ(ws->first(), &r);
  EXPECT_EQ(ws->second(), &r);
  x->src_ID = 0;  // its radix gone from the list
  EXPECT_EQ(ws->base(x), nullptr);
}

TEST_F(WorkspaceTest, ClockChartIsMadeOnceAndRecalculatedInPlace) {
  horoskop& radix = new_radix("Anna");
  // With null, a new clock chart "Uhr" of type Transit is made and placed second, beside the
  // radix.
  horoskop* clock = ws->set_clock_chart(nullptr);
  ASSERT_NE(clock, nullptr);
  EXPECT_EQ(clock->daten.Name, "Uhr");
  EXPECT_EQ(clock->calc_typ, typ::Transit);
  EXPECT_EQ(ws->first(), &radix);
  EXPECT_EQ(ws->second(), clock);
  EXPECT_EQ(clock_stops, 0);  // the clock's own chart does not stop it
  const double jd = clock->julian_day;
  const std::size_t n = ws->chart_count();

  // With the fixture's minute set to 6, passing the existing chart recalculates it in place one
  // minute later, 1/1440 of a day, without adding a chart.
  minute = 6;
  EXPECT_EQ(ws->set_clock_chart(clock), clock);
  EXPECT_NEAR(clock->julian_day - jd, 1.0 / 1440.0, 1e-9);
  EXPECT_EQ(ws->chart_count(), n);
  EXPECT_TRUE(store.rows.size() == 1u);  // the radix only: a clock chart is never stored

  // Alone in a new document the clock chart is the first chart.
  make();
  // In a new document with no radix, the clock chart takes the first slot.
  horoskop* alone = ws->set_clock_chart(nullptr);
  ASSERT_NE(alone, nullptr);
  EXPECT_EQ(ws->first(), alone);
}

}  // namespace
}  // namespace document
