/*
 * Keeps the document's charts, owned as unique_ptr, together with four raw pointers to the current
 * charts, and its events held by value. Whenever a chart leaves, remove points any current pointer
 * at a neighbour; add and move_to_front hand the removed charts back, so the caller can drop its
 * own references before they are freed. Events are replaced by Name, and both lists hold at most
 * kListLimit entries, newest first.
 */
#include "document/lists.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace document {

bool is_event_chart(const horoskop* h) {
  return h != nullptr && h->record_kind == kEventRecordKind;
}

// A nonzero VR_ID shared by both charts decides at once; VR_ID 0 never matches by id. Otherwise
// the date text and calendar flag must be equal, and time, zone and coordinates must agree to
// within 1e-7. Names are compared in add, not here.
bool same_person(const horoskop& a, const horoskop& b) {
  if (a.VR_ID != 0 && a.VR_ID == b.VR_ID) return true;
  const chart::grund_daten& x = a.daten;
  const chart::grund_daten& y = b.daten;
  auto equal = [](double p, double q) { return std::fabs(p - q) < 1e-7; };
  return x.Datum == y.Datum && x.Gregorianisch == y.Gregorianisch && equal(x.Zeit, y.Zeit) &&
         equal(x.Zeit_Diff, y.Zeit_Diff) && equal(x.geo.Laenge, y.geo.Laenge) &&
         equal(x.geo.Breite, y.geo.Breite);
}

// ----- chart list

ChartList ChartList::from_document(std::vector<horoskop> charts, int first, int second) {
  ChartList l;
  for (horoskop& h : charts) {
    // Past the limit the last place is overwritten: with 42 charts, the first 39 are kept followed
    // by the 42nd.
    if (l.charts_.size() == kListLimit) l.charts_.pop_back();
    l.charts_.push_back(std::make_unique<horoskop>(std::move(h)));
  }
  auto at = [&](int p) -> horoskop* {
    if (l.charts_.empty()) return nullptr;
    // An empty list gives null; an index outside the list counts as 0.
    if (p < 0 || static_cast<std::size_t>(p) >= l.charts_.size()) p = 0;
    return l.charts_[static_cast<std::size_t>(p)].get();
  };
  l.current.first = l.current.first_edit = at(first);
  l.current.second = l.current.second_edit = at(second);
  return l;
}

std::optional<std::size_t> ChartList::position(const horoskop* h) const {
  for (std::size_t i = 0; i < charts_.size(); ++i)
    if (charts_[i].get() == h) return i;
  return std::nullopt;
}

horoskop* ChartList::find(int calc_typ, std::uint32_t id) const {
  for (const auto& h : charts_)
    if (h->calc_typ == calc_typ && h->VR_ID == id) return h.get();
  return nullptr;
}

horoskop* ChartList::base_of(horoskop* h) const {
  if (!is_event_chart(h)) return h;
  for (const auto& c : charts_)
    if (c.get() != h && c->calc_typ == h->src_calctyp && c->VR_ID == h->src_ID) return c.get();
  return nullptr;
}

std::vector<const horoskop*> ChartList::charts() const {
  std::vector<const horoskop*> v;
  v.reserve(charts_.size());
  for (const auto& h : charts_) v.push_back(h.get());
  return v;
}

std::vector<horoskop> ChartList::copies() const {
  std::vector<horoskop> v;
  v.reserve(charts_.size());
  for (const auto& h : charts_) v.push_back(*h);
  return v;
}

// p must be below size(). The neighbour is the chart before p, or the new first chart when p was
// 0: removing p=3 from five charts gives index 2. The edit pointers are updated after the current
// ones, so they follow the new current chart.
std::unique_ptr<horoskop> ChartList::remove(std::size_t p) {
  std::unique_ptr<horoskop> gone = std::move(charts_[p]);
  charts_.erase(charts_.begin() + static_cast<std::ptrdiff_t>(p));
  auto neighbour = [&]() -> horoskop* {
    if (charts_.empty()) return nullptr;
    const std::size_t q = p == 0 ? 0 : std::min(p - 1, charts_.size() - 1);
    return charts_[q].get();
  };
  if (current.first == gone.get()) current.first = neighbour();
  if (current.second == gone.get()) current.second = neighbour();
  if (current.first_edit == gone.get()) current.first_edit = current.first;
  if (current.second_edit == gone.get()) current.second_edit = current.second;
  return gone;
}

// Referring to the new chart through fresh stays valid after c is moved, because the object itself
// stays on the heap. Charts of negative type are dropped first, then duplicates, then the oldest
// until 39 remain.
ChartList::Removed ChartList::add(std::unique_ptr<horoskop> c) {
  Removed removed;
  const horoskop& fresh = *c;
  for (std::size_t p = 0; p < charts_.size();) {
    if (charts_[p]->calc_typ < 0) {
      removed.push_back(remove(p));
    } else {
      ++p;
    }
  }
  for (std::size_t p = 0; p < charts_.size();) {
    const horoskop& h = *charts_[p];
    // Another person of the same name stays in the list.
    if (h.daten.Name == fresh.daten.Name && h.Bezeichnung == fresh.Bezeichnung &&
        h.calc_typ == fresh.calc_typ && same_person(h, fresh)) {
      removed.push_back(remove(p));
    } else {
      ++p;
    }
  }
  // The oldest chart leaves only when the new one really joins the list.
  while (charts_.size() >= kListLimit) removed.push_back(remove(charts_.size() - 1));
  charts_.insert(charts_.begin(), std::move(c));
  return removed;
}

// The current pointers are not touched here; they stay valid because the same object is inserted
// again.
ChartList::Removed ChartList::move_to_front(std::size_t p) {
  std::unique_ptr<horoskop> h = std::move(charts_[p]);
  charts_.erase(charts_.begin() + static_cast<std::ptrdiff_t>(p));
  return add(std::move(h));
}

// Target 0 also points second_edit at h; any value other than 0 acts as 1.
void ChartList::make_current(horoskop* h, int target) {
  if (target == 0) {
    current.first = h;
    current.first_edit = h;
    current.second_edit = h;
    if (current.second == nullptr) current.second = h;
  } else {
    current.second = h;
    current.second_edit = h;
  }
}

void ChartList::set_current(horoskop* first, horoskop* second) {
  current = CurrentCharts{first, second, first, second};
}

// If the partnership charts hold 1<<0 and 1<<2, this returns 1.
std::optional<int> ChartList::free_partner_bit() const {
  for (int b = 0; b < 32; ++b) {
    const std::uint32_t bit = std::uint32_t{1} << b;
    const bool taken = std::any_of(charts_.begin(), charts_.end(), [&](const auto& h) {
      return chart::is_partnership_type(h->calc_typ) && h->partner_bit == bit;
    });
    if (!taken) return b;
  }
  return std::nullopt;
}

// ----- event list

EventList EventList::from_document(std::vector<ereignis> events) {
  EventList l;
  for (ereignis& e : events) {
    if (l.events_.size() == kListLimit) l.events_.pop_back();
    l.events_.push_back(std::move(e));
  }
  return l;
}

ereignis& EventList::add(ereignis e) {
  // Every event of the same Name is removed before the size check, so a replacement drops nothing
  // else.
  std::erase_if(events_, [&](const ereignis& x) { return x.daten.Name == e.daten.Name; });
  if (events_.size() >= kListLimit) events_.pop_back();
  events_.insert(events_.begin(), std::move(e));
  return events_.front();
}

bool EventList::erase(std::size_t i) {
  if (i >= events_.size()) return false;
  events_.erase(events_.begin() + static_cast<std::ptrdiff_t>(i));
  return true;
}

// At most size()+1 names are tried: with Ereignis1 and Ereignis3 taken, the result is "Ereignis2".
std::string EventList::free_name() const {
  for (int n = 1;; ++n) {
    const std::string name = "Ereignis" + std::to_string(n);
    const bool taken = std::any_of(events_.begin(), events_.end(),
                                   [&](const ereignis& e) { return e.daten.Name == name; });
    if (!taken) return name;
  }
}

}  // namespace document
