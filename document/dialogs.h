// What the document asks of the window program: the input pages and the selections
// (dialogs), and the messages, questions and notices (callbacks). Every callback may be
// empty.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "astro/ephemeris.h"
#include "chart/horoskop.h"

namespace document {

using chart::ereignis;
using chart::grund_daten;
using chart::horoskop;

// The input pages.
enum class InputPage {
  BaseData,    // "Eingabe-Daten" ("Ereignis-Daten" for an event)
  Personar,    // "Eingabe Personar"
  SolarLunar,  // "Eingabe Solar - Lunar Zusatzangaben"
  Composite    // "Composite - Kombin"
};

struct InputRequest {
  InputPage page = InputPage::BaseData;
  int calc_typ = 0;
  bool edit = false;                 // edit mode
  bool event = false;                // titled "Ereignis-Daten"
  const horoskop* source = nullptr;  // source of the Personar and Solar-Lunar pages; valid
                                     // during the call only
};

// The answer of "Neues Dokument".
enum class NewDocumentChoice { Input, Database, Cancel };

// The dialogs. Each returns the chart with the page's fields filled in, or nothing on cancel.
// BaseData: the base data. Personar: personar_mask (new) or personar (edit). SolarLunar:
// jahr (Solar) or Datum (Lunar), h_anzahl and the place. Composite: Name, Text1, Text2, the
// place and, for types 4 and 5, ref_id.
class Dialogs {
 public:
  virtual ~Dialogs() = default;
  virtual std::optional<horoskop> input_sheet(const horoskop& h, const InputRequest& request) = 0;
  // "Neues Dokument" (`neuer_arbeitsbereich`).
  virtual NewDocumentChoice neuer_arbeitsbereich() = 0;
  // The database selection; a chart read with its moment prepared, or an event.
  virtual std::optional<horoskop> chart_from_database() = 0;
  virtual std::optional<ereignis> event_from_database() = 0;
};

// Messages, questions and notices to the rest of the program.
struct Callbacks {
  std::function<void(const std::string&)> message;
  std::function<bool(const std::string&)> question;  // yes/no; empty answers no
  astro::MissingDataQuestion missing_data;           // true stops the calculation
  std::function<void()> refresh_views;
  std::function<void()> stop_clock;  // the clock of the event control
  std::function<bool()> clock_running;
  std::function<void(const ereignis&)> show_event;  // opens the event control as needed
  std::function<void(int calc_typ, int record_kind, const grund_daten&)> eingabe_merken;
  std::function<void()> write_orbs;  // "orb_par.ini"
  std::function<void()> verschieben_auffrischen;
};

}  // namespace document
