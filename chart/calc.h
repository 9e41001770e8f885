// The calculation of a chart: the moment, houses and positions from input data or from a
// moment, the source chart of a derived chart, returns, Personar, Composite and Combine, and
// the recalculation of a chart by its own type.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "astro/ephemeris.h"
#include "astro/fill.h"
#include "astro/houses.h"
#include "chart/horoskop.h"

namespace chart {

// Where derived charts find their source and member charts: the document's chart list and
// the horoscope database. The document implements it; tests use a double.
class ChartSource {
 public:
  virtual ~ChartSource() = default;
  // The charts of the document's list in list order (pointers valid until the list changes).
  virtual std::vector<const horoskop*> document_charts() const = 0;
  // A chart read from the database by type and id, its moment prepared; nothing if absent.
  virtual std::optional<horoskop> read_stored(int calc_typ, std::uint32_t id) = 0;
  // A member chart read from the database joins the document's list.
  virtual void add_to_document(const horoskop& h) = 0;
  // The document's current first and second chart; nullptr when there is none.
  virtual const horoskop* current_first() const = 0;
  virtual const horoskop* current_second() const = 0;
};

// Charts given as they are (the command line, a dialog's pair) as the whole document: the
// source of every derived chart and the current first (and second) chart.
class GivenCharts : public ChartSource {
 public:
  explicit GivenCharts(const horoskop& first, const horoskop* second = nullptr)
      : first_(first), second_(second) {}
  std::vector<const horoskop*> document_charts() const override {
    if (second_ != nullptr) return {&first_, second_};
    return {&first_};
  }
  std::optional<horoskop> read_stored(int, std::uint32_t) override { return std::nullopt; }
  void add_to_document(const horoskop&) override {}
  const horoskop* current_first() const override { return &first_; }
  const horoskop* current_second() const override { return second_; }

 private:
  const horoskop& first_;
  const horoskop* second_;
};

// Solar arc methods of the program settings ("Sonnenbogen:"); 3 is the method of the period
// lists that computes as 2.
enum class SolarArcMethod { Naibod = 0, EinGrad = 1, Individuell = 2, SekundaerDirektionen = 3 };

// Everything a calculation needs besides the chart: the ephemeris owner, the body settings,
// the questions and messages put to the user, and the charts around it.
struct CalcContext {
  astro::Ephemeris& eph;
  BodySwitches switches;
  std::vector<int> selected;  // selected_bodies(switches)
  // Missing or damaged ephemeris data; true stops the calculation.
  astro::MissingDataQuestion ask;
  // A failure the user must see (a message box in the program).
  std::function<void(const std::string&)> message;
  ChartSource* source = nullptr;
  // Settings of the progressed and directed charts.
  SolarArcMethod solar_arc = SolarArcMethod::Naibod;
  bool secondary_at_residence = false;  // "Sekundär Progressionen mit Aufenthalts-Ort"
  // The zone difference (h.mmss) in force at a place at a local date "DD.MM.YYYY" and clock
  // time (h.mm); nothing for a place without an atlas entry. Unset: charts keep their zone.
  std::function<std::optional<double>(const geo_daten& place, const std::string& datum,
                                      double zeit)>
      zone_in_force;

  explicit CalcContext(astro::Ephemeris& e, const BodySwitches& s = BodySwitches())
      : eph(e), switches(s), selected(selected_bodies(s)) {}
  void set_switches(const BodySwitches& s) {
    switches = s;
    selected = selected_bodies(s);
  }
  void tell(const std::string& text) const {
    if (message) message(text);
  }
};

inline constexpr const char* kSourceNotFound =
    "Das Ausgangshoroskop konnte nicht gefunden werden.\n\nOperation wird abgebrochen.";

// Calculation modes.
inline constexpr int kFromInput = 1;   // moment from the input data
inline constexpr int kFromMoment = 2;  // input data rebuilt from t_1900

// t_eph, obliquity, sid_time and ramc from t_1900 (or the given century count) and GeoLong.
void prepare_moment(horoskop& h);
void prepare_moment_at(horoskop& h, double t_1900);

// Houses and axes from ramc, obliquity, GeoLat and hausflg into haus, lon[23] and lon[24].
// Placidus at latitude exactly 0 leaves GeoLat at 1e-9.
astro::Houses compute_chart_houses(horoskop& h);

// Whether the chart's Koch or Placidus houses were replaced by equal houses from the
// ascendant because the place lies inside a polar circle. Derived from the record, so it
// holds for loaded charts too.
bool houses_fell_back(const horoskop& h);

// Bodies 0..22 at the chart's t_eph, with T the century count of the century-based points.
// 1, or 0 when the user stopped after missing data.
int fill_chart_positions(horoskop& h, double T, CalcContext& ctx);

// The common calculation: moment (mode 1 from the input data, mode 2 input data from the
// moment), houses, positions, type. 1 on success; 0 when the date does not parse or the user
// stopped.
int calculate(horoskop& h, int mode, int type, CalcContext& ctx);

// Charts of another moment than their source's (returns, transits, events, the clock) show
// their clock time in the zone in force at their place on their date: the zone difference
// becomes that zone and the input data are rebuilt from the unchanged moment (t_1900). True
// when the zone changed; nothing changes when the place has no atlas entry.
bool adopt_zone_in_force(horoskop& h, const CalcContext& ctx);

// The source chart named by src_calctyp and src_ID: in the document's list, else from the
// database. When neither has it the user is told, calc_typ becomes -1 (unless the chart
// stands for an event) and nothing is returned.
std::optional<horoskop> find_source(horoskop& h, CalcContext& ctx);

// Derived charts; each returns 1 on success and 0 on failure.
int solar_return(horoskop& h, CalcContext& ctx);
int lunar_return(horoskop& h, CalcContext& ctx);
int personar_chart(horoskop& h, CalcContext& ctx);
int composite_chart(horoskop& h, int type, CalcContext& ctx);  // type 4 or 7
int combine_chart(horoskop& h, int type, CalcContext& ctx);    // type 5 or 8

// The composite longitude of a set of longitudes: the circular mean taken from the value
// after the largest gap (the first of equal largest gaps).
double composite_longitude(std::vector<double> values);

// A new chart of a type with its series (Personar bodies, consecutive Solar and Lunar
// returns). `add` receives each calculated chart in order (the document adds and stores it);
// the first failure ends the series. Returns 1 when the first chart was made, else 0.
int create_chart(horoskop& h, int type, CalcContext& ctx,
                 const std::function<void(const horoskop&)>& add);

// Runs the calculation of the chart's own calc_typ again. Types 6, 7, 8 and 17 have none
// (0, the chart unchanged); any other unknown type fails.
int recalculate(horoskop& h, CalcContext& ctx);

}  // namespace chart
