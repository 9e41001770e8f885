// The document's chart list with its current charts, and its event list.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "chart/horoskop.h"

namespace document {

using chart::ereignis;
using chart::horoskop;

inline constexpr std::size_t kListLimit = 40;  // charts and events of a document

// record_kind of a chart that stands for an event.
inline constexpr int kEventRecordKind = 6;
bool is_event_chart(const horoskop* h);

// Two charts of one name and title are the same person when they share the row or the birth
// data.
bool same_person(const horoskop& a, const horoskop& b);

// The two charts shown by the active chart window and the two the edit commands change
// (normally the same). Each is a chart of the list, an event chart of the window, or null.
struct CurrentCharts {
  horoskop* first = nullptr;
  horoskop* second = nullptr;
  horoskop* first_edit = nullptr;
  horoskop* second_edit = nullptr;
};

// The charts, newest first, at most kListLimit, owned by the list.
class ChartList {
 public:
  // Charts that have left the list; the caller lets go of its references before they go.
  using Removed = std::vector<std::unique_ptr<horoskop>>;

  // A list read from a document file: the list in order (beyond the limit the last place
  // is overwritten), the current charts by position (outside the list counts as 0).
  static ChartList from_document(std::vector<horoskop> charts, int first, int second);

  std::size_t size() const { return charts_.size(); }
  horoskop& at(std::size_t i) { return *charts_.at(i); }
  const horoskop& at(std::size_t i) const { return *charts_.at(i); }
  std::optional<std::size_t> position(const horoskop* h) const;
  // A chart of the list by type and database id.
  horoskop* find(int calc_typ, std::uint32_t id) const;
  // A chart itself, or for an event chart its radix in the list (null when it has left).
  horoskop* base_of(horoskop* h) const;
  std::vector<const horoskop*> charts() const;
  std::vector<horoskop> copies() const;

  // Clean-up (charts of negative type), the chart of the same name, title, type and person
  // replaced, the oldest dropped when the list is full; then `h` goes to the front.
  [[nodiscard]] Removed add(std::unique_ptr<horoskop> h);
  // Removal at p; a current chart that was the removed one becomes its neighbour, an edit
  // chart the current chart of its side.
  std::unique_ptr<horoskop> remove(std::size_t p);
  // The chart at p taken out and added again.
  [[nodiscard]] Removed move_to_front(std::size_t p);

  // A made chart becomes current: with target 0 the first chart and both edit charts (and
  // the second chart when there is none), with target 1 the second chart and its edit chart.
  void make_current(horoskop* h, int target);
  // Both current charts, the edit charts following.
  void set_current(horoskop* first, horoskop* second);

  // The lowest partnership bit (0..31) no partnership chart of the list holds.
  std::optional<int> free_partner_bit() const;

  CurrentCharts current;

 private:
  std::vector<std::unique_ptr<horoskop>> charts_;
};

// The events, newest first, at most kListLimit.
class EventList {
 public:
  // An event list read from a document file (beyond the limit the last place is overwritten).
  static EventList from_document(std::vector<ereignis> events);

  const std::vector<ereignis>& items() const { return events_; }
  std::size_t size() const { return events_.size(); }
  bool empty() const { return events_.empty(); }
  ereignis& at(std::size_t i) { return events_.at(i); }

  // Events of the same Name give way, a full list drops its last; `e` goes to the front.
  ereignis& add(ereignis e);
  bool erase(std::size_t i);
  // "Ereignis" followed by the smallest number no event of the list has.
  std::string free_name() const;

 private:
  std::vector<ereignis> events_;
};

}  // namespace document
