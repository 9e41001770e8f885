// Storing in the horoscope database. The database implements it; tests use a double.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "chart/horoskop.h"

namespace document {

using chart::ereignis;
using chart::horoskop;

// The answer when a chart new to the database carries the name and title of a stored chart
// with other birth data: another person of the same name, or the stored one corrected.
enum class SameName { Replace, AddNew, Cancel };

class ChartStore {
 public:
  virtual ~ChartStore() = default;
  // A chart of type 0..5 or an event chart (record_kind 6). A chart read from the store (its
  // VR_ID) updates its own row; the row described by `previous` is replaced when given; the
  // row of the same name, title and birth data is updated; a stored chart of the same name
  // and title with other birth data is replaced or kept beside it as `same_name` answers.
  // Sets VR_ID. False when it could not be stored (the store has told the user) or the
  // question was cancelled.
  virtual bool store_chart(horoskop& h, const horoskop* previous) = 0;
  // An event; the row of `previous` (or of the same name) is replaced. Sets VR_ID.
  virtual bool store_event(ereignis& e, const ereignis* previous) = 0;
  // A chart by type and id, its moment prepared; nothing when there is none.
  virtual std::optional<horoskop> read_chart(int calc_typ, std::uint32_t id) = 0;

  // The question for a new chart whose name and title are stored with other birth data
  // ("Ersetzen" / "Als neue Person speichern" / "Abbrechen" in the program). Empty: the
  // store's own default.
  std::function<SameName(const horoskop& fresh)> same_name;
};

}  // namespace document
