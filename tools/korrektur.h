// The birth-time correction without its dialog: for every event and method the directed chart
// of the event date, the aspects of its bodies to the birth chart within the method's orbs,
// the birth time that makes each aspect exact, and the means per method, per event and over
// all events. The tree the dialog shows (events -> methods -> entries, each with its
// "Ein"/"Aus" text and switch) is kept here; a dialog only draws it and forwards the buttons.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "chart/calc.h"
#include "chart/horoskop.h"
#include "settings/korrektur_para.h"

namespace tools {

inline constexpr std::size_t kMethoden = storage::kKorrekturMethoden;
inline constexpr std::size_t kMaxEintraege = 24;   // entries per method
inline constexpr double kNichtGeloest = 9999.999;  // correction of an aspect without solution
inline constexpr std::size_t kMaxRefIds = chart::kRefCount;

// Method names (the chart-type names of their directed charts), by method index.
inline constexpr std::array<std::string_view, kMethoden> methoden_namen{
    "Sonnenbogen",     "Sekundär",     "P-A direkt",        "P-A konvers", "Transit",
    "Transit langsam", "Alterspunkt1", "7-Jahres-Rhythmus", "Multiple I"};

inline constexpr int kMethodeSonnenbogen = 0;
inline constexpr int kMethodeTransit = 4;
inline constexpr int kMethodeTransitLangsam = 5;

// Days of birth-time change per degree of deviation for the pair of a directed body a and a
// birth body b (0..24): the smaller factor of two bodies, 0.00277 when an axis takes part.
double step_factor(int a, int b);

// The correction aspect table: row = body of the birth chart, column = body of the directed
// chart, asp_code format (deviation in 1/200 degree above the aspect index + 1).
using KorrAspekte = std::array<std::array<std::uint16_t, chart::kBodyCount>, chart::kBodyCount>;

// korrektur_aspekte: the aspects between the present bodies of the birth chart r and the
// directed chart d within the orbs of method m (only the directed body's orb and switch count).
// `selected` is the body list both charts' slots refer to.
void korrektur_aspekte(const chart::horoskop& r, const chart::horoskop& d,
                       std::span<const int> selected, const storage::korrektur_para& para, int m,
                       KorrAspekte& table);

struct Loesung {
  bool ok = false;
  int steps = 0;       // trials made
  std::string reason;  // why there is none, in German; empty on success
};

// zeit_loesen: moves the birth time of r until aspect k (0..13) between the directed body a of
// d and the birth body b of r is exact (within 0.00001°). d is the directed chart of method m
// for r; outside the transit methods its body a moves with r. On success r holds the solved
// time (t_1900, input data, the positions read); on failure r and d are in some trial state.
// Never loops for ever: 13 step levels without improvement, too many trials, a moment outside
// the calendar or a failed calculation end it with a reason.
Loesung zeit_loesen(int k, int a, int b, int m, chart::horoskop& r, chart::horoskop& d,
                    chart::CalcContext& ctx);

// Text forms. A correction in hours: "+02:30:00 Std.", "+01.2500 Tage  ", "-01.1408 Jahre ",
// "------------- " for kNichtGeloest.
std::string korrektur_text(double hours);
// A mean: "%c%02d:%02u:%02u" ("Mittlere Abweichung:").
std::string abweichung_text(double hours);
// An entry before solving: "Ein - Son Con Mon  " followed by the deviation "+1°05  ".
std::string eintrag_text(int directed, int aspect, int birth, double deviation);
// The text with its first three characters replaced by "Ein" or "Aus".
std::string schalter_text(bool on, std::string_view text);

// The name of a corrected chart ("K" counter rule): "Anna" -> "Anna K01", "Anna K09" ->
// "Anna K10", "Anna K99" -> "Anna K01"; repeated while `taken` says a chart has that name.
// After a full round of 99 counters the last name made is returned.
std::string korrektur_name(std::string name, const std::function<bool(const std::string&)>& taken);

struct Eintrag {
  int directed = 0;         // body of the directed chart (A)
  int birth = 0;            // body of the birth chart (B)
  int aspect = 0;           // aspect index 0..13
  double deviation = 0.0;   // degrees at the event date, signed
  double correction = 0.0;  // hours; kNichtGeloest without solution
  bool on = false;
  bool solved = false;
  std::string reason;  // why it was not solved
  std::string text;    // the tree node's text
};

struct Methode {
  bool on = false;
  bool computed = false;
  double mean = 0.0;  // hours
  std::string text;
  std::vector<Eintrag> entries;
};

struct korr_data {
  chart::ereignis event;
  bool on = true;
  double mean = 0.0;  // hours
  std::string text;
  std::array<Methode, kMethoden> methods;
};

// An entry after solving: the correction (kNichtGeloest without a solution), the switch (on
// when solved and within the maximum change, 0 = no limit) and the text with both.
void eintrag_abschliessen(Eintrag& en, const Loesung& sol, double correction, double max_aenderung);

// The means in hours, 0 when nothing counts: of the switched-on entries with a correction not 0,
// of the switched-on methods with a mean not 0, of the switched-on events with a mean not 0.
double methoden_mittel(const Methode& mo);
double event_mittel(const korr_data& k);
double gesamt_mittel(std::span<const korr_data> events);

// A node of the tree: an event, one of its methods, or one entry of that method.
struct Knoten {
  std::size_t event = 0;
  int method = -1;  // -1: the event node
  int entry = -1;   // -1: the method node (or the event node)
};

// What adopting the result stores: the birth chart with the events' ids in its ref_id list,
// and the corrected chart (moment moved by the overall mean, "K" name, calculated).
struct Uebernahme {
  chart::horoskop radix;
  chart::horoskop corrected;
  bool calculated = false;
};

enum class Ablauf { fertig, abgebrochen };

class Korrektur {
 public:
  // The birth chart must be calculated with ctx's body list.
  Korrektur(const chart::horoskop& radix, const storage::korrektur_para& para,
            chart::CalcContext& ctx);

  const chart::horoskop& radix() const { return radix_; }
  const storage::korrektur_para& para() const { return para_; }
  // New parameters from the parameter dialog: they hold for the events added and the
  // computations made after it.
  void set_para(const storage::korrektur_para& p) { para_ = p; }
  const std::vector<korr_data>& events() const { return events_; }

  // Adds an event with its method nodes (switches from the parameters); false when an equal
  // event is in the list already.
  bool add_event(const chart::ereignis& e);
  void remove_event(std::size_t e);

  // Called between entries and methods; true stops the computation.
  using Abbruch = std::function<bool()>;

  // methode_rechnen: the directed chart of the event's date, its entries, each solved, and the
  // method mean. False when the directed chart cannot be computed (no entries then).
  bool methode_rechnen(std::size_t e, int m, const Abbruch& cancel = {});
  // event_rechnen: every method whose switch is on, then the event mean.
  Ablauf event_rechnen(std::size_t e, const Abbruch& cancel = {});
  // "Rechnen" on a node: the event, or the method of a method or entry node (also when that
  // method is switched off); then the event mean.
  Ablauf rechnen(const Knoten& n, const Abbruch& cancel = {});
  // "Alles Rechnen": every event whose switch is on.
  Ablauf alles_rechnen(const Abbruch& cancel = {});

  // "Verwenden Ein-Aus" on a node: flips its switch and text, then the means above it.
  void umschalten(const Knoten& n);
  bool schalter(const Knoten& n) const;

  double overall_mean() const { return overall_; }
  std::string overall_text() const { return abweichung_text(overall_); }

  // "Ergebnis als neues Horoskop aufnehmen"; `taken` tells whether a chart of the workspace
  // has a name.
  Uebernahme uebernehmen(const std::function<bool(const std::string&)>& taken) const;

 private:
  void method_mean(korr_data& k, int m);
  void event_mean(korr_data& k);
  void overall_mean_update();
  bool cancelled(const Abbruch& cancel) const { return cancel && cancel(); }

  chart::horoskop radix_;
  storage::korrektur_para para_;
  chart::CalcContext& ctx_;
  std::vector<korr_data> events_;
  double overall_ = 0.0;
};

}  // namespace tools
