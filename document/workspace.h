// The document's working set of charts and the commands on it: making, editing, moving,
// deleting and undoing charts, house systems, event charts and the application of an event
// with a method, shifting, the settings commands and a new document. Dialogs, messages, the
// database and the clock are reached through interfaces so that the window program only
// wires them up.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "analysis/period_lists.h"
#include "astro/ephemeris.h"
#include "chart/calc.h"
#include "chart/horoskop.h"
#include "document/clock.h"
#include "document/dialogs.h"
#include "document/event_control.h"
#include "document/lists.h"
#include "document/store.h"
#include "document/undo_ring.h"

namespace document {

using chart::CalcContext;

inline constexpr const char* kOutOfMemoryMessage =
    "Nicht genügend Arbeitsspeicher!\n\nBeenden Sie Vireon, schließen Sie alle "
    "anderen Anwendungen\n\nund starten Sie Vireon erneut.";
inline constexpr const char* kPartnerBitsExhausted =
    "Der Speicher für Partnerschafts-Horoskope ist erschöpft (max. 32)!\n\nLegen Sie eine neue "
    "Datei an, um weitere Horoskope zu berechnen";

// What the workspace reads from the program settings.
struct WorkspaceSettings {
  int house_system = 0;
  chart::geo_daten location;        // default place and computer location
  double time_diff = -1.0;          // its zone, h.mmss
  bool start_here_and_now = false;  // "Immer mit 'Hier und Jetzt' beginnen ?"
  chart::BodySwitches switches;
  chart::SolarArcMethod solar_arc = chart::SolarArcMethod::Naibod;
  bool secondary_at_residence = false;
  // The atlas root ("TR") whose zone histories give charts of a later moment their zone;
  // empty: every chart keeps the zone it was given.
  std::string atlas_root;
};

class Workspace : public chart::ChartSource {
 public:
  Workspace(astro::Ephemeris& eph, WorkspaceSettings settings, ChartStore* store, Dialogs* dialogs,
            Callbacks callbacks, Clock clock = system_clock_now);
  ~Workspace() override;
  Workspace(const Workspace&) = delete;
  Workspace& operator=(const Workspace&) = delete;

  // ----- lists and current charts
  std::size_t chart_count() const { return s_.charts.size(); }
  horoskop& chart_at(std::size_t i) { return s_.charts.at(i); }
  const horoskop& chart_at(std::size_t i) const { return s_.charts.at(i); }
  std::optional<std::size_t> position(const horoskop* h) const { return s_.charts.position(h); }
  const std::vector<ereignis>& events() const { return s_.events.items(); }

  horoskop* first() const { return s_.charts.current.first; }
  horoskop* second() const { return s_.charts.current.second; }
  horoskop* first_edit() const { return s_.charts.current.first_edit; }
  horoskop* second_edit() const { return s_.charts.current.second_edit; }
  // The active chart window's pair (selectors, window activation); edit charts follow.
  void set_current(horoskop* first, horoskop* second) { s_.charts.set_current(first, second); }
  // The window's event chart for target 0 or 1 (nullptr until an event was applied).
  horoskop* event_chart(int target) const;

  // Adding a chart: clean-up, the same name, title and type replaced, inserted at the front.
  // A full list gives up its oldest chart.
  horoskop& add(std::unique_ptr<horoskop> h);
  horoskop& add_copy(const horoskop& h);
  // A chart found by the constellation search: joins the list and becomes the current second
  // chart, and the first too when `also_first`.
  horoskop& take_search_result(const horoskop& found, bool also_first);
  // A chart of the list by type and database id.
  horoskop* find(int calc_typ, std::uint32_t id) { return s_.charts.find(calc_typ, id); }

  // The document's fields kept in its file.
  int ereignis_typ() const { return s_.event_type; }
  void set_ereignis_typ(int t) { s_.event_type = t; }
  std::uint32_t side_panel = 0;
  std::uint32_t reserved_1 = 0;
  std::uint16_t reserved_2 = 0;
  std::array<std::uint16_t, 10> search_parameters{};
  // The period lists' settings once a list was made (document/period_lists.h).
  std::optional<analysis::ListSettings> list_settings;

  // Replaces the content with a document read from a file (lists in order, current charts
  // by position; a position outside the list counts as 0).
  void take_over_document(std::vector<horoskop> charts, std::vector<ereignis> events, int aktiv_1,
                          int aktiv_2);
  std::vector<horoskop> copy_charts() const { return s_.charts.copies(); }

  bool modified() const { return s_.modified; }
  void set_modified(bool m) { s_.modified = m; }
  // The title: the Name of the first chart of a new document.
  const std::string& title() const { return s_.title; }

  // ----- "&Mehr"
  // A new chart of type t through the input sheet and the calculation with its series;
  // `source` selects the source among the current charts, `target` the one replaced.
  bool new_chart(int t, int source, int target);
  bool new_radix(int target) { return new_chart(typ::Radix, 0, target); }
  bool from_database(int target);
  // Personar, Solar, Lunar, Composite and Kombin are offered for a radix or partnership chart.
  bool derived_allowed(int source) const;

  // ----- editing and undo
  bool edit(int which);  // "Ändern 1. Horoskop" (0), "Ändern 2. Horoskop" (1)
  // Returns the entry's number for drop_undo.
  std::uint64_t push_undo(const std::string& label, horoskop* a, horoskop* b = nullptr);
  void drop_undo() { s_.undo.drop_last(); }  // the last entry dropped without restoring
  // Drops the entry of that number, without restoring, when it is still the last one
  // ("Verschieben" closed without a shift that recalculated something).
  bool drop_undo(std::uint64_t number) { return s_.undo.drop(number); }
  bool undo();
  bool can_undo() const { return s_.undo.can_undo(); }
  std::string undo_text() const { return "Rückgängig " + s_.undo.last_label(); }

  // ----- moving and deleting ("aktuelles Horoskop auf 1. Stelle", "... aus Liste löschen")
  bool move_to_front(int which);
  bool delete_from_list(int which);

  // ----- houses: "Koch Häuser" 0, "Placidus Häuser" 1, "30 Grad Häuser" 2; choosing the
  // document's system again returns to the settings' one.
  void toggle_house_system(int system);
  int house_system() const { return s_.house_system; }
  // Both edit charts by their own type; true when one succeeded (views refreshed then).
  bool recalculate_edit_charts();

  // ----- partnership groups: the lowest free bit (0..31), or nothing with the message.
  std::optional<int> free_partner_bit();

  // ----- events (event_control.cpp)
  ereignis here_and_now_event() const;
  // The clock chart: the present moment as a Transit chart named "Uhr". Without `clock` a new
  // one is made and becomes the second chart (the first when there is none); a listed `clock`
  // is recalculated in place. Nothing when it could not be calculated.
  horoskop* set_clock_chart(horoskop* clock);
  bool here_and_now();                   // "&Hier und Jetzt"
  bool new_event();                      // "Neues Ereignis eingeben"
  bool event_from_database();            // "Neues Ereignis aus Datenbank"
  bool edit_event(std::size_t index);    // "aktuelles Ereignis ändern"
  bool delete_event(std::size_t index);  // "aktuelles Ereignis löschen"
  void add_event(ereignis e, bool store);
  // Makes `x` an event chart of the document's event type from its base data.
  void make_event_chart(horoskop& x);
  // Applying an event with a method (index into ereignis_methoden); "Für 1 --> 1" is
  // (0, 0), "Für 1 --> 2" (0, 1), "Für 2 --> 2" (1, 1). False when nothing was applied.
  bool apply_event(const ereignis& e, std::size_t method, int source, int target);
  // "&Ereignissteuerung": with an empty event list "Neues Ereignis eingeben" runs first;
  // false when the list is still empty (the control does not open).
  bool open_event_control();
  // Closing the control: the method shown becomes the event type, and current event charts
  // give way to their radix in the list (none when it has left the list).
  void close_event_control(std::size_t method);
  // A chart itself, or for an event chart its radix in the list (nullptr when that has left
  // the list): what another chart window shows once the event control has closed.
  horoskop* base(horoskop* h) const { return s_.charts.base_of(h); }

  // ----- settings: "Allgemeine Einstellungen" (new settings, every chart recalculated),
  // "Aspekte und Orben", "Darstellung und Farben".
  void apply_general_settings(const WorkspaceSettings& settings);
  void aspects_and_orbs();
  void display_and_colours();

  // ----- a new document (`neuer_arbeitsbereich`); false leaves the document as it was.
  bool neuer_arbeitsbereich();

  // ----- "Verschieben um:": shifts the first (0) or second (1) chart by `step` Julian
  // centuries and recalculates both current charts; true when one was recalculated.
  bool shift(int which, double step);
  static bool shiftable(const horoskop* h);

  CalcContext& calc_context() { return ctx_; }

  // ChartSource
  std::vector<const horoskop*> document_charts() const override { return s_.charts.charts(); }
  std::optional<horoskop> read_stored(int calc_typ, std::uint32_t id) override;
  void add_to_document(const horoskop& h) override;
  const horoskop* current_first() const override { return first(); }
  const horoskop* current_second() const override { return second(); }

 private:
  struct State {
    ChartList charts;
    EventList events;
    std::array<std::unique_ptr<horoskop>, 2> event_charts;
    UndoRing undo;
    int house_system = 0;
    int event_type = kDefaultEventType;
    bool modified = false;
    std::string title;
  };

  void tell(const std::string& text) const;
  bool ask(const std::string& text) const;
  void refresh() const;
  void forget(ChartList::Removed removed);
  // Runs a calculation; members read from the database meanwhile join the list after it.
  template <class F>
  auto calculating(F&& f);
  void add_pending();
  // Recalculates a and b (once when they are the same); true and the views refreshed when
  // one succeeded.
  bool recalculate_pair(horoskop* a, horoskop* b);
  void preset(horoskop& h, int t) const;
  std::optional<horoskop> show_input(const horoskop& h, int t, bool edit, int source);
  horoskop* current(int which) const { return which == 0 ? first() : second(); }
  void make_current(horoskop* h, int target);
  void store(horoskop& h, const horoskop* previous);
  static bool storable(const horoskop& h);
  // The Transit chart of the present moment a document starts with when the setting asks.
  horoskop* start_here_and_now();
  // The zone look-up of the calculations, from the settings' atlas.
  void use_atlas();

  CalcContext ctx_;
  WorkspaceSettings settings_;
  ChartStore* store_;
  Dialogs* dialogs_;
  Callbacks cb_;
  Clock clock_;
  State s_;
  bool calculating_ = false;
  std::uint64_t undo_number_ = 0;
  std::vector<horoskop> pending_;
};

template <class F>
auto Workspace::calculating(F&& f) {
  calculating_ = true;
  const auto result = f();
  calculating_ = false;
  add_pending();
  return result;
}

}  // namespace document
