// The event list commands, the clock chart, the application of an event with a method and
// shifting a chart in time.
#include "document/event_control.h"

#include <utility>

#include "document/workspace.h"

namespace document {

using chart::recalculate;

// Index 0 is both Transit's own place and the answer for any type not offered.
std::size_t method_of_type(int calc_typ) {
  for (std::size_t i = 0; i < ereignis_methoden.size(); ++i)
    if (ereignis_methoden[i] == calc_typ) return i;
  return 0;
}

// The moment comes from the injected clock_. Only when moment_from_input succeeds are the
// normalised data and the Julian day copied back; otherwise the event keeps the raw input and a
// default julian_day.
ereignis Workspace::here_and_now_event() const {
  const LocalTime z = clock_();
  ereignis e;
  e.daten.Name = std::string(kHereAndNow);
  e.daten.Geschlecht = 2;
  e.daten.Gregorianisch = 1;
  e.daten.Datum = date_text(z);
  e.daten.Zeit = clock_time(z);
  // The clock's own zone wins over the settings' zone.
  e.daten.Zeit_Diff = z.zeit_diff.value_or(settings_.time_diff);
  e.daten.geo.Ort = settings_.location.Ort;
  e.daten.geo.Land = settings_.location.Land;
  e.daten.geo.Laenge = settings_.location.Laenge;
  e.daten.geo.Breite = settings_.location.Breite;
  horoskop h;
  h.daten = e.daten;
  if (h.moment_from_input()) {
    e.daten = h.daten;
    e.julian_day = h.julian_day;
  }
  return e;
}

// Refreshes the given chart in place while it is still in the list; otherwise it calculates a new
// chart and adds a copy. On a failed calculation it returns null, the new chart is dropped, and a
// listed chart keeps the data already written into it.
horoskop* Workspace::set_clock_chart(horoskop* clock) {
  chart::grund_daten d = here_and_now_event().daten;
  d.Name = std::string(kClockName);
  // The position check catches a pointer to a chart that has already left the list.
  const bool listed = clock != nullptr && position(clock).has_value();
  horoskop fresh;
  horoskop& c = listed ? *clock : fresh;
  c.daten = d;
  c.hausflg = static_cast<std::uint8_t>(s_.house_system);
  if (c.moment_from_input()) chart::adopt_zone_in_force(c, ctx_);
  const bool ok =
      calculating([&] { return calculate(c, chart::kFromInput, typ::Transit, ctx_) != 0; });
  if (!ok) return nullptr;
  if (listed) return clock;
  horoskop& k = add_copy(fresh);
  // With no first chart the clock takes the first side (and the empty second); otherwise it takes
  // the second side.
  make_current(&k, first() == nullptr ? 0 : 1);
  s_.modified = true;
  return &k;
}

// `added` refers into the event list and stays valid only until the list changes again.
void Workspace::add_event(ereignis e, bool store_it) {
  if (store_it && store_ != nullptr) store_->store_event(e, nullptr);
  const ereignis& added = s_.events.add(std::move(e));
  s_.modified = true;
  if (cb_.show_event) cb_.show_event(added);
}

bool Workspace::here_and_now() {
  if (cb_.stop_clock) cb_.stop_clock();
  add_event(here_and_now_event(), true);
  return true;
}

bool Workspace::new_event() {
  // A temporary record: making an event must not cost the chart list its oldest chart.
  horoskop h;
  preset(h, typ::Ereignis);
  h.calc_typ = typ::Ereignis;
  std::optional<horoskop> r = show_input(h, typ::Ereignis, false, 0);
  if (!r) return false;
  // The input is remembered even when the moment cannot be computed below.
  if (cb_.eingabe_merken) cb_.eingabe_merken(typ::Ereignis, kEventRecordKind, r->daten);
  if (!r->moment_from_input()) return false;  // no event without a moment
  ereignis e;
  e.VR_ID = r->VR_ID;
  e.daten = r->daten;
  e.julian_day = r->julian_day;
  add_event(std::move(e), true);
  return true;
}

// store_it is false, so the chosen event is not written to the store again.
bool Workspace::event_from_database() {
  if (dialogs_ == nullptr) return false;
  std::optional<ereignis> e = dialogs_->event_from_database();
  if (!e) return false;
  add_event(std::move(*e), false);
  return true;
}

bool Workspace::edit_event(std::size_t index) {
  if (index >= s_.events.size() || dialogs_ == nullptr) return false;
  // A copy, because the store receives the old values after the list entry has been overwritten.
  const ereignis previous = s_.events.at(index);
  horoskop h;
  h.daten = previous.daten;
  h.record_kind = kEventRecordKind;
  h.calc_typ = typ::Ereignis;
  std::optional<horoskop> r = show_input(h, typ::Ereignis, true, 0);
  if (!r) return false;
  ereignis& e = s_.events.at(index);
  // The data are taken even when the moment fails; julian_day then keeps its old value.
  e.daten = r->daten;
  // The stored Julian day follows the new date and time.
  if (r->moment_from_input()) {
    e.daten = r->daten;
    e.julian_day = r->julian_day;
  }
  if (store_ != nullptr) store_->store_event(e, &previous);
  s_.modified = true;
  return true;
}

bool Workspace::delete_event(std::size_t index) {
  if (!s_.events.erase(index)) return false;
  s_.modified = true;
  return true;
}

// event_jd takes whatever Julian day moment_from_input leaves behind, because its result is not
// checked.
void Workspace::make_event_chart(horoskop& x) {
  x.record_kind = kEventRecordKind;
  x.calc_typ = static_cast<std::int8_t>(s_.event_type);
  x.hausflg = static_cast<std::uint8_t>(s_.house_system);
  x.moment_from_input();
  x.event_jd = x.julian_day;
}

// The method index, the base chart and the event's moment are all checked before any state
// changes, so a false return leaves the document unchanged. Any target other than 0 uses slot 1.
bool Workspace::apply_event(const ereignis& e, std::size_t method, int source, int target) {
  if (method >= ereignis_methoden.size()) return false;
  // No base chart, or an event chart whose radix has left the list: nothing is applied.
  horoskop* b = base(current(source));
  if (b == nullptr) return false;
  horoskop probe;
  probe.daten = e.daten;
  if (!probe.moment_from_input()) return false;

  const int type = ereignis_methoden[method];
  // The document counts as modified only when the method really changes.
  if (s_.event_type != type) s_.modified = true;
  s_.event_type = type;

  CurrentCharts& cur = s_.charts.current;
  if (source == 0) {
    cur.first_edit = b;
    if (target == 1) cur.second = cur.second_edit = cur.first;
  } else {
    cur.second_edit = b;
    if (target == 0) cur.first = cur.first_edit = cur.second;
  }

  const std::size_t z = target == 0 ? 0 : 1;
  // Each side has a single event chart, made on first use and reused afterwards.
  if (!s_.event_charts[z]) s_.event_charts[z] = std::make_unique<horoskop>();
  horoskop& x = *s_.event_charts[z];
  s_.undo.forget(&x);  // a reused event chart is another chart now
  x.reset_chart();
  x.daten = e.daten;
  make_event_chart(x);
  // src_calctyp and src_ID let base_of find the radix again later.
  x.src_calctyp = b->calc_typ;
  x.src_ID = b->VR_ID;
  // Rebuilds the input fields from event_jd, so the chart shows the event's moment as normalised.
  x.input_from_julian_day(x.event_jd);
  chart::adopt_zone_in_force(x, ctx_);

  if (z == 0) {
    cur.first = cur.first_edit = &x;
  } else {
    cur.second = cur.second_edit = &x;
  }
  calculating([&] { return recalculate(x, ctx_); });
  refresh();
  if (cb_.verschieben_auffrischen) cb_.verschieben_auffrischen();
  return true;
}

// When the list is empty the new-event dialog opens, and a cancel there returns false.
bool Workspace::open_event_control() {
  if (s_.events.empty()) new_event();
  return !s_.events.empty();
}

void Workspace::close_event_control(std::size_t method) {
  if (method < ereignis_methoden.size()) {
    const int t = ereignis_methoden[method];
    if (t != s_.event_type) s_.modified = true;
    s_.event_type = t;
  }
  // Event charts give way to their radix, or to null when the radix has left the list.
  set_current(base(first()), base(second()));
  refresh();
}

// ----- shifting

bool Workspace::shiftable(const horoskop* h) {
  return h != nullptr && (is_event_chart(h) || !chart::is_derived_type(h->calc_typ));
}

// For an event chart, the input and moment are first rebuilt from event_jd, so the step starts
// from the event's own moment. make_event_chart then stores the shifted Julian day back into
// event_jd. Both current charts are recalculated.
bool Workspace::shift(int which, double step) {
  if (step == 0.0) return false;
  horoskop* c = current(which);
  if (!shiftable(c)) return false;
  if (is_event_chart(c)) {
    c->input_from_julian_day(c->event_jd);
    c->moment_from_input();
  }
  c->t_1900 += step;
  c->input_from_moment();
  // A moment moved across a clock change reads in the zone then in force; a radix keeps the
  // zone it was entered with.
  if (is_event_chart(c) || c->calc_typ == typ::Transit || c->calc_typ == typ::TransitLangsam)
    chart::adopt_zone_in_force(*c, ctx_);
  if (is_event_chart(c)) make_event_chart(*c);
  return recalculate_pair(first(), second());
}

}  // namespace document
