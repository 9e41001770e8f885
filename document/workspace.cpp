/*
 * Implements the workspace: a calculation context wired to the callbacks and settings, a State
 * holding the chart list, events, event charts, undo ring and house system, and the commands that
 * change them. New and edited charts pass through preset, show_input and a calculation inside
 * calculating(), which holds back charts added meanwhile in pending_ until it ends. Charts leaving
 * the list are handed to the undo ring so no entry writes into them. Commands that change
 * something mark the document modified and refresh the views.
 */
#include "document/workspace.h"

#include <algorithm>
#include <new>
#include <utility>

#include "places/zone_lookup.h"

namespace document {

using chart::is_partnership_type;
using chart::recalculate;

Workspace::Workspace(astro::Ephemeris& eph, WorkspaceSettings settings, ChartStore* store,
                     Dialogs* dialogs, Callbacks callbacks, Clock clock)
    : ctx_(eph, settings.switches),
      settings_(std::move(settings)),
      store_(store),
      dialogs_(dialogs),
      cb_(std::move(callbacks)),
      clock_(clock ? std::move(clock) : Clock(system_clock_now)) {
  // The context reports back through the same callbacks the workspace uses, and sees the workspace
  // as its chart source.
  ctx_.ask = cb_.missing_data;
  ctx_.message = cb_.message;
  ctx_.source = this;
  ctx_.solar_arc = settings_.solar_arc;
  ctx_.secondary_at_residence = settings_.secondary_at_residence;
  s_.house_system = settings_.house_system;
  use_atlas();
}

Workspace::~Workspace() = default;

void Workspace::use_atlas() {
  // Cleared first so that an empty atlas root also removes a look-up set by earlier settings.
  ctx_.zone_in_force = nullptr;
  if (settings_.atlas_root.empty()) return;
  places::atlas_einstellungen atlas;
  atlas.wurzel = settings_.atlas_root;
  // Shared by the copies of the function; it keeps the places found.
  auto zones = std::make_shared<places::PlaceZones>(atlas);
  // The lambda holds the shared PlaceZones, so copies of the function keep it alive after
  // use_atlas returns.
  ctx_.zone_in_force = [zones](const chart::geo_daten& place, const std::string& datum,
                               double zeit) {
    return zones->zone_in_force(place.Ort, place.Land, place.Laenge, place.Breite, datum, zeit);
  };
}

void Workspace::tell(const std::string& text) const {
  if (cb_.message) cb_.message(text);
}
bool Workspace::ask(const std::string& text) const {
  // Without a question callback every question counts as answered no.
  return cb_.question && cb_.question(text);
}
void Workspace::refresh() const {
  if (cb_.refresh_views) cb_.refresh_views();
}

// ----- lists and current charts

horoskop* Workspace::event_chart(int target) const {
  // Target 0 uses slot 0; any other target uses slot 1.
  return s_.event_charts[target == 0 ? 0 : 1].get();
}

void Workspace::forget(ChartList::Removed removed) {
  // An undo entry must never write into a destroyed or reused chart object.
  for (const auto& h : removed) s_.undo.forget(h.get());
}

horoskop& Workspace::add(std::unique_ptr<horoskop> h) {
  // The reference is taken before the move, since h is empty afterwards.
  horoskop& added = *h;
  forget(s_.charts.add(std::move(h)));
  s_.modified = true;
  return added;
}

horoskop& Workspace::add_copy(const horoskop& h) {
  return add(std::make_unique<horoskop>(h));
}

void Workspace::add_pending() {
  // The list is moved out and emptied before adding, so the loop works on a fixed copy.
  std::vector<horoskop> waiting = std::move(pending_);
  pending_.clear();
  for (const horoskop& h : waiting) add_copy(h);
}

std::optional<horoskop> Workspace::read_stored(int calc_typ, std::uint32_t id) {
  if (store_ == nullptr) return std::nullopt;
  return store_->read_chart(calc_typ, id);
}

horoskop& Workspace::take_search_result(const horoskop& found, bool also_first) {
  horoskop& h = add_copy(found);
  make_current(&h, 1);
  if (also_first) make_current(&h, 0);
  s_.modified = true;
  refresh();
  return h;
}

void Workspace::add_to_document(const horoskop& h) {
  // Changing the list in the middle of a calculation could destroy the chart being
  // calculated; members read meanwhile join the list when it has ended.
  if (calculating_) {
    pending_.push_back(h);
  } else {
    add_copy(h);
  }
}

horoskop* Workspace::start_here_and_now() {
  horoskop t;
  t.daten = here_and_now_event().daten;
  t.hausflg = static_cast<std::uint8_t>(s_.house_system);
  // The zone in force is looked up only when the moment could be derived from the input.
  if (t.moment_from_input()) chart::adopt_zone_in_force(t, ctx_);
  if (!calculate(t, chart::kFromInput, typ::Transit, ctx_)) return nullptr;
  horoskop* h = &add_copy(t);
  make_current(h, 0);
  return h;
}

void Workspace::take_over_document(std::vector<horoskop> charts, std::vector<ereignis> events,
                                   int aktiv_1, int aktiv_2) {
  State fresh;
  fresh.house_system = settings_.house_system;
  fresh.event_type = s_.event_type;
  fresh.charts = ChartList::from_document(std::move(charts), aktiv_1, aktiv_2);
  fresh.events = EventList::from_document(std::move(events));
  s_ = std::move(fresh);
  if (settings_.start_here_and_now) {
    // The second chart is read before start_here_and_now, which makes the new chart first, so it
    // can be restored as second afterwards.
    horoskop* second_chart = second();
    if (start_here_and_now() != nullptr && second_chart != nullptr) {
      s_.charts.current.second = s_.charts.current.second_edit = second_chart;
    }
  }
  // Adding the here-and-now chart set modified; a document just read starts unmodified.
  s_.modified = false;
}

// ----- making charts

void Workspace::preset(horoskop& h, int t) const {
  // Types below 1 are left as they come.
  if (t < 1) return;
  const LocalTime z = clock_();
  if (t == typ::Ereignis) h.daten.Name = s_.events.free_name();
  h.daten.Datum = date_text(z);
  h.daten.Zeit = clock_time(z);
  // The clock's zone difference when it has one, else the settings' one.
  h.daten.Zeit_Diff = z.zeit_diff.value_or(settings_.time_diff);
  if (t == typ::Ereignis || (t >= typ::Solar && t <= typ::TransitLangsam)) {
    h.daten.geo = settings_.location;
  }
  h.jahr = static_cast<std::int16_t>(z.year);
}

namespace {

void take_place(horoskop& to, const horoskop& from) {
  to.daten.geo.Ort = from.daten.geo.Ort;
  to.daten.geo.Land = from.daten.geo.Land;
  to.daten.geo.Laenge = from.daten.geo.Laenge;
  to.daten.geo.Breite = from.daten.geo.Breite;
}

}  // namespace

std::optional<horoskop> Workspace::show_input(const horoskop& h, int t, bool edit, int source) {
  InputRequest a;
  a.calc_typ = t;
  a.edit = edit;
  // A chart is treated as an event either by its record kind or by the requested type.
  a.event = h.record_kind == kEventRecordKind || t == typ::Ereignis;
  if (a.event || t == typ::Radix || t == typ::Transit || t == typ::TransitLangsam) {
    a.page = InputPage::BaseData;
  } else if (t == typ::Personar) {
    a.page = InputPage::Personar;
  } else if (t == typ::Solar || t == typ::Lunar) {
    a.page = InputPage::SolarLunar;
  } else if (is_partnership_type(t)) {
    a.page = InputPage::Composite;
  } else {
    // Types without a page pass through unchanged, with no dialog needed.
    return h;  // directed and progressed types have no page
  }
  if (dialogs_ == nullptr) return std::nullopt;

  std::optional<horoskop> q;
  if (a.page == InputPage::Personar || a.page == InputPage::SolarLunar) {
    // A new chart takes the current chart chosen by source; an edited one looks for its source in
    // the list by type and id, skipping itself, then in the database.
    if (!edit) {
      if (const horoskop* p = current(source)) q = *p;
    } else {
      for (const horoskop* c : s_.charts.charts()) {
        if (c != &h && c->calc_typ >= 0 && c->calc_typ == h.src_calctyp && c->VR_ID == h.src_ID) {
          q = *c;
          break;
        }
      }
      if (!q) q = read_stored(h.src_calctyp, h.src_ID);
    }
    // Personar, Solar and Lunar pages cannot be shown without a source chart.
    if (!q) return std::nullopt;
    a.source = &*q;
  }

  std::optional<horoskop> r = dialogs_->input_sheet(h, a);
  if (!r) return std::nullopt;

  // Starts from the given chart and takes from the sheet only the fields of its page.
  horoskop out = h;
  switch (a.page) {
    case InputPage::BaseData:
      out.daten = r->daten;
      break;
    case InputPage::Composite: {
      out.daten.Name = r->daten.Name;
      out.daten.Text1 = r->daten.Text1;
      out.daten.Text2 = r->daten.Text2;
      take_place(out, *r);
      if (t == typ::GroupComposite || t == typ::GroupCombine) {
        out.ref_id = r->ref_id;
        const auto members = std::count_if(out.ref_id.begin(), out.ref_id.end(),
                                           [](std::uint32_t id) { return id != 0; });
        // Group charts need at least two non-zero member ids; e.g. ids {7, 0, 0} give one member
        // and cancel.
        if (members < 2) return std::nullopt;
      }
      break;
    }
    case InputPage::Personar:
    case InputPage::SolarLunar: {
      // The result starts as a copy of the source chart; an edit keeps its row id, a new chart
      // gets 0.
      out = *q;
      out.VR_ID = edit ? h.VR_ID : 0;
      out.calc_typ = static_cast<std::int8_t>(t);
      out.src_calctyp = q->calc_typ;
      out.src_ID = q->VR_ID;
      if (a.page == InputPage::Personar) {
        if (edit) {
          if (r->personar < 1 || r->personar > 24) return std::nullopt;
          out.personar = r->personar;
        } else {
          // The mask keeps bits 1 to 24, matching the range of a single personar; a mask with only
          // bit 0 set cancels.
          if ((r->personar_mask & 0x1FFFFFEu) == 0) return std::nullopt;
          out.personar_mask = r->personar_mask & 0x1FFFFFEu;
        }
      } else {
        if (t == typ::Solar) {
          out.jahr = r->jahr;
        } else {
          out.daten.Datum = r->daten.Datum;
          out.daten.Gregorianisch = r->daten.Gregorianisch;
        }
        out.h_anzahl = r->h_anzahl;
        take_place(out, *r);
      }
      break;
    }
  }
  return out;
}

void Workspace::make_current(horoskop* h, int target) {
  // Making any chart but the clock chart current stops a running clock.
  if (cb_.clock_running && cb_.clock_running() && h->daten.Name != kClockName && cb_.stop_clock) {
    cb_.stop_clock();
  }
  s_.charts.make_current(h, target);
}

bool Workspace::storable(const horoskop& h) {
  return (h.calc_typ >= typ::Radix && h.calc_typ <= typ::GroupCombine) ||
         h.record_kind == kEventRecordKind;
}

void Workspace::store(horoskop& h, const horoskop* previous) {
  if (store_ != nullptr && storable(h)) store_->store_chart(h, previous);
}

bool Workspace::new_chart(int t, int source, int target) {
  std::unique_ptr<horoskop> h;
  try {
    h = std::make_unique<horoskop>();
  } catch (const std::bad_alloc&) {
    tell(kOutOfMemoryMessage);
    return false;
  }
  preset(*h, t);
  h->calc_typ = static_cast<std::int8_t>(t);
  // The calc type is set again after the sheet, whose result could carry another.
  std::optional<horoskop> r = show_input(*h, t, false, source);
  if (!r) return false;
  *h = std::move(*r);
  h->calc_typ = static_cast<std::int8_t>(t);
  if (cb_.eingabe_merken) cb_.eingabe_merken(t, h->record_kind, h->daten);
  if (is_partnership_type(t)) {
    const std::optional<int> bit = free_partner_bit();
    if (!bit) return false;
    // Each partnership chart gets its own bit, e.g. free bit 3 gives partner_bit 8.
    h->partner_bit = std::uint32_t{1} << *bit;
  }
  h->hausflg = static_cast<std::uint8_t>(s_.house_system);

  horoskop* made = h.get();
  const bool series = t == typ::Personar || t == typ::Solar || t == typ::Lunar;
  // Called by create_chart for each chart made: the new chart itself moves into the list and
  // becomes current; the other charts of a series are added as copies, and stored only for
  // Personar, Solar and Lunar.
  auto on_made = [&](const horoskop& c) {
    add_pending();
    if (&c == made) {
      make_current(made, target);
      add(std::move(h));
      store(*made, nullptr);
    } else {
      horoskop& k = add_copy(c);
      if (series) store(k, nullptr);
    }
  };
  const int ok = calculating([&] { return create_chart(*made, t, ctx_, on_made); });
  if (!ok || h) return false;  // h still owned here: not made, destroyed
  s_.modified = true;
  refresh();
  return true;
}

bool Workspace::from_database(int target) {
  if (dialogs_ == nullptr) return false;
  std::optional<horoskop> h = dialogs_->chart_from_database();
  if (!h) return false;
  auto u = std::make_unique<horoskop>(std::move(*h));
  // The chart is made current before it moves into the list; the raw pointer stays valid after the
  // move.
  make_current(u.get(), target);
  add(std::move(u));
  refresh();
  return true;
}

bool Workspace::derived_allowed(int source) const {
  const horoskop* h = current(source);
  return h != nullptr && (chart::is_radix_type(h->calc_typ) || is_partnership_type(h->calc_typ));
}

// ----- editing and undo

bool Workspace::edit(int which) {
  horoskop* c = which == 0 ? first_edit() : second_edit();
  // Charts with a negative calc type cannot be edited.
  if (c == nullptr || c->calc_typ < 0) return false;
  // Kept so the store replaces the row of the chart as it was.
  const horoskop previous = *c;
  // The undo entry is pushed before an event chart is reset to its event moment, so undo also
  // restores that moment.
  push_undo(which == 0 ? "Ändern 1. Horoskop" : "Ändern 2. Horoskop", c);
  if (is_event_chart(c)) {
    c->input_from_julian_day(c->event_jd);
    c->moment_from_input();
  }
  std::optional<horoskop> r = show_input(*c, c->calc_typ, true, which);
  if (!r) {
    // A cancelled sheet leaves the chart untouched, so its undo entry goes without restoring.
    drop_undo();
    return false;
  }
  *c = *r;
  if (!calculating([&] { return recalculate(*c, ctx_); })) {
    // A failed calculation brings back the chart as it was before the edit.
    undo();
    return false;
  }
  // An edited event chart keeps its new moment when it is shifted or rebuilt later.
  if (is_event_chart(c)) c->event_jd = c->julian_day;
  store(*c, &previous);
  s_.modified = true;
  refresh();
  return true;
}

std::uint64_t Workspace::push_undo(const std::string& label, horoskop* a, horoskop* b) {
  // Numbers start at 1 and grow even when the push fails; 0 is returned then.
  const std::uint64_t number = ++undo_number_;
  if (!s_.undo.push(number, label, a, b)) {
    tell(kOutOfMemoryMessage);
    return 0;
  }
  return number;
}

bool Workspace::undo() {
  if (!s_.undo.undo()) return false;
  s_.modified = true;
  refresh();
  return true;
}

// ----- moving and deleting

bool Workspace::move_to_front(int which) {
  // For an event chart, its radix in the list is moved.
  const std::optional<std::size_t> p = position(base(current(which)));
  if (!p) return false;
  forget(s_.charts.move_to_front(*p));
  s_.modified = true;
  refresh();
  return true;
}

bool Workspace::delete_from_list(int which) {
  horoskop* c = current(which);
  const std::optional<std::size_t> p = position(c);
  if (!p) return false;
  // Without a question callback the answer is no and nothing is deleted.
  if (!ask("'" + c->Bezeichnung + " " + c->daten.Name + "' aus Liste löschen ?")) return false;
  s_.undo.forget(s_.charts.remove(*p).get());
  s_.modified = true;
  refresh();
  return true;
}

// ----- houses

void Workspace::toggle_house_system(int system) {
  // Choosing the active system again goes back to the settings' system; e.g. settings 0, document
  // 1, choosing 1 gives 0.
  s_.house_system = s_.house_system == system ? settings_.house_system : system;
  for (horoskop* h : {first_edit(), second_edit()})
    if (h != nullptr) h->hausflg = static_cast<std::uint8_t>(s_.house_system);
  s_.modified = true;
  recalculate_edit_charts();
}

bool Workspace::recalculate_edit_charts() {
  return recalculate_pair(first_edit(), second_edit());
}

bool Workspace::recalculate_pair(horoskop* a, horoskop* b) {
  const bool one = calculating([&] {
    bool any = false;
    if (a != nullptr) any = recalculate(*a, ctx_) == 1;
    // The recalculation comes before || any so b is always calculated, even when a succeeded.
    if (b != nullptr && b != a) any = (recalculate(*b, ctx_) == 1) || any;
    return any;
  });
  if (one) refresh();
  return one;
}

std::optional<int> Workspace::free_partner_bit() {
  const std::optional<int> bit = s_.charts.free_partner_bit();
  if (!bit) tell(kPartnerBitsExhausted);
  return bit;
}

// ----- settings

void Workspace::apply_general_settings(const WorkspaceSettings& settings) {
  settings_ = settings;
  ctx_.set_switches(settings.switches);
  ctx_.solar_arc = settings.solar_arc;
  ctx_.secondary_at_residence = settings.secondary_at_residence;
  s_.house_system = settings.house_system;
  use_atlas();
  std::vector<horoskop*> all;
  // All chart pointers are collected before the calculation, which can add pending charts only
  // afterwards.
  for (std::size_t i = 0; i < s_.charts.size(); ++i) all.push_back(&s_.charts.at(i));
  for (auto& h : s_.event_charts)
    if (h) all.push_back(h.get());
  calculating([&] {
    for (horoskop* h : all) {
      // Charts with a negative calc type are not calculated.
      if (h->calc_typ >= 0) recalculate(*h, ctx_);
    }
    return true;
  });
  refresh();
}

void Workspace::aspects_and_orbs() {
  if (cb_.write_orbs) cb_.write_orbs();
  refresh();
}

void Workspace::display_and_colours() {
  refresh();
}

// ----- new document

bool Workspace::neuer_arbeitsbereich() {
  if (cb_.stop_clock) cb_.stop_clock();
  // The old content is kept so that a cancelled or failed start restores it entirely.
  State old = std::move(s_);
  const std::uint32_t old_side_panel = side_panel, old_reserved_1 = reserved_1;
  const std::uint16_t old_reserved_2 = reserved_2;
  const auto old_search = search_parameters;
  auto old_lists = std::move(list_settings);
  list_settings.reset();
  s_ = State{};
  s_.house_system = settings_.house_system;
  side_panel = 0;
  reserved_1 = 0;
  reserved_2 = 0;
  search_parameters.fill(0);

  bool ok = false;
  if (settings_.start_here_and_now) {
    ok = start_here_and_now() != nullptr;
  } else if (dialogs_ != nullptr) {
    switch (dialogs_->neuer_arbeitsbereich()) {
      case NewDocumentChoice::Input:
        ok = new_radix(0);
        break;
      case NewDocumentChoice::Database:
        ok = from_database(0);
        break;
      case NewDocumentChoice::Cancel:
        break;
    }
  }
  // The new document needs a first chart, else everything goes back.
  if (!ok || first() == nullptr) {
    s_ = std::move(old);
    side_panel = old_side_panel;
    reserved_1 = old_reserved_1;
    reserved_2 = old_reserved_2;
    search_parameters = old_search;
    list_settings = std::move(old_lists);
    return false;
  }
  s_.title = first()->daten.Name;
  refresh();
  return true;
}

}  // namespace document
