/*
 * Corrects a birth time from dated events. For each event and switched-on method, methode_rechnen
 * builds the event's directed or transit chart, korrektur_aspekte lists the aspects between birth
 * and directed bodies inside the method's orbs, and zeit_loesen moves a fresh copy of the birth
 * chart's t_1900 until each aspect is exact; that change, in centuries, becomes a correction in
 * hours. The means then roll up from entry to method, event and overall through method_mean,
 * event_mean and overall_mean_update, which every computing or switching call invokes in that
 * order. uebernehmen moves the birth moment by the overall mean to make the corrected chart.
 */
#include "tools/korrektur.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <utility>

#include "analysis/orbs.h"
#include "astro/angles.h"
#include "astro/bodies.h"
#include "astro/textforms.h"
#include "chart/progress.h"
#include "chart/retime.h"

namespace tools {
namespace {

using chart::horoskop;

constexpr int kAsc = astro::body::Asc;
constexpr int kMc = astro::body::MC;
// The step factor whenever Asc or MC is one of the pair, and also for body indexes outside
// kStepFactors.
constexpr double kAxisFactor = 0.00277;
// Days per degree by body index 0..22; step_factor takes the smaller of the two bodies' factors.
constexpr std::array<double, 23> kStepFactors{
    0.986, 0.07, 0.4, 0.6, 1.2, 5, 10, 15, 20, 30, 10, 10, 8, 6, 30, 4, 1, 1, 1, 1, 1, 1, 0.002};
// Step multipliers, tried in this order after a trial makes the deviation worse: they alternately
// shrink and widen the step around 1, and running past the thirteenth ends zeit_loesen without a
// solution.
constexpr std::array<double, 13> kSteps{1,    0.5, 2,     0.1, 5,     0.05, 10,
                                        0.01, 20,  0.005, 50,  0.001, 100};
constexpr double kExact = 0.00001;  // degrees
// Far beyond any convergence seen (a few hundred trials); only a guard against cycling.
constexpr int kMaxTrials = 20000;
// t_1900 counts centuries, so a change of 0.00001 in it is 8.766 hours; uebernehmen divides by the
// same 876600.
constexpr double kHoursPerCentury = 36525.0 * 24.0;
constexpr std::size_t kEventNameChars = 36;
// Marker before the mean in a node's text; mean_text cuts everything from it, so a recomputed mean
// replaces the old one instead of piling up.
constexpr std::string_view kAbw = "  Abw:";

bool is_axis(int body) {
  return body == kAsc || body == kMc;
}

bool is_transit(int m) {
  return m == kMethodeTransit || m == kMethodeTransitLangsam;
}

// The longest prefix of at most n characters (UTF-8 code points).
std::string cut_chars(const std::string& s, std::size_t n) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    // Only lead bytes are counted, not 10xxxxxx continuation bytes, and the cut falls at the lead
    // byte of code point n+1, so a multi-byte character is never split: for "Äb" and n = 1, "Ä"
    // makes the count 1, its continuation byte is skipped, and "b" cuts the string to "Ä".
    if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
      if (count == n) return s.substr(0, i);
      ++count;
    }
  }
  // A string of n code points or fewer comes back whole.
  return s;
}

std::string format_double(const char* fmt, double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, fmt, v);
  return buf;
}

double mean_of(const std::vector<double>& v) {
  if (v.empty()) return 0.0;
  double sum = 0.0;
  for (const double x : v) sum += x;
  return sum / static_cast<double>(v.size());
}

// The node text with its switch and the mean: "Ein"/"Aus", the text without an earlier mean,
// "  Abw:  " and the mean.
std::string mean_text(bool on, const std::string& text, double mean) {
  std::string base = schalter_text(on, text);
  const auto pos = base.find(kAbw);
  if (pos != std::string::npos) base.erase(pos);
  // Example: a method text ending in "  Abw:" and an old mean, recomputed, keeps its part before
  // the marker and gets "  Abw:  " followed by korrektur_text of the new mean.
  return base + std::string(kAbw) + "  " + korrektur_text(mean);
}

// The birth chart at century count t with what the solver reads: the birth body, the axes and
// houses when an axis or the age point takes part, and what the directed body is made of.
bool retime_for(horoskop& r, double t, int a, int b, int m, chart::CalcContext& ctx) {
  std::vector<int> bodies;
  // Only what the solver reads is recomputed per trial; the birth body b is included unless it is
  // an axis, since the axes come with the houses.
  if (!is_axis(b)) bodies.push_back(b);
  const int type = storage::korrektur_calc_typ[static_cast<std::size_t>(m)];
  // Sonnenbogen also needs the birth Sun, and Sonnenbogen and MultipleI need the birth position of
  // the directed body a, so these follow the trial time as well.
  if (type == chart::typ::Sonnenbogen) bodies.push_back(astro::body::Sonne);
  if ((type == chart::typ::Sonnenbogen || type == chart::typ::MultipleI) && !is_axis(a))
    bodies.push_back(a);
  // The age point and the seven-year rhythm are made of the birth chart's houses.
  const bool houses =
      is_axis(a) || is_axis(b) || type == chart::typ::Alterspunkt1 || type == chart::typ::Rhythmus;
  // Success is only a return value of 1; any other value becomes false.
  return chart::retime_chart(r, t, chart::RetimeParts{houses, bodies}, ctx) == 1;
}

}  // namespace

double step_factor(int a, int b) {
  // Example: bodies with factors 0.986 and 0.07 give 0.07; Asc or MC with any body gives 0.00277.
  if (is_axis(a) || is_axis(b)) return kAxisFactor;
  if (a < 0 || b < 0 || a >= 23 || b >= 23) return kAxisFactor;
  return std::min(kStepFactors[static_cast<std::size_t>(a)],
                  kStepFactors[static_cast<std::size_t>(b)]);
}

void korrektur_aspekte(const horoskop& r, const horoskop& d, std::span<const int> selected,
                       const storage::korrektur_para& para, int m, KorrAspekte& table) {
  // Zero means no aspect and methode_rechnen skips zero codes, so the whole table is cleared
  // first.
  for (auto& row : table) row.fill(0);
  const auto mi = static_cast<std::size_t>(m);
  // i and j are slot positions in selected; the table itself is indexed by the body numbers
  // selected[i] and selected[j].
  const std::size_t n = std::min(selected.size(), chart::kBodyCount);
  for (std::size_t i = 0; i < n; ++i) {
    if (r.body_slot[i] < 0) continue;
    const int rb = selected[i];
    for (std::size_t j = 0; j < n; ++j) {
      if (d.body_slot[j] < 0) continue;
      const int db = selected[j];
      const int row = analysis::orb_row(db);
      // A directed body without an orb row, or whose row is switched off for method m, gives no
      // aspects.
      if (row < 0 || row >= analysis::kOrbRowCount) continue;
      if (para.koerper_ein[mi][static_cast<std::size_t>(row)] == 0) continue;
      double arc =
          std::fabs(r.lon[static_cast<std::size_t>(rb)] - d.lon[static_cast<std::size_t>(db)]);
      // The arc is folded into 0..180 so each aspect angle is matched from both sides: 350 and 10
      // give 20.
      if (arc > 180.0) arc = 360.0 - arc;
      // The first aspect index whose orb holds wins; a zero orb disables that aspect for that row.
      for (int k = 0; k < analysis::kAspectCount; ++k) {
        const double o = para.orben[mi].at(row, k);
        if (o == 0.0) continue;
        const double dev = arc - analysis::aspects[static_cast<std::size_t>(k)].angle;
        // A negative orb only hides the line in the wheel; it counts with its size.
        if (analysis::dm_to_deg(std::fabs(o)) > std::fabs(dev)) {
          // Deviation in 1/200 degree above the aspect index + 1 in the low four bits: 0.5 degrees
          // past aspect 3 gives units 100 and code 1604. Negative units wrap in the uint16 and are
          // read back through int16 in methode_rechnen.
          const int units = static_cast<int>(dev * 200.0 + 0.5);
          table[static_cast<std::size_t>(rb)][static_cast<std::size_t>(db)] =
              static_cast<std::uint16_t>(units * 16 + 1 + k);
          break;
        }
      }
    }
  }
}

Loesung zeit_loesen(int k, int a, int b, int m, horoskop& r, horoskop& d, chart::CalcContext& ctx) {
  Loesung out;
  const double angle = analysis::aspects[static_cast<std::size_t>(k)].angle;
  const auto ua = static_cast<std::size_t>(a);
  const auto ub = static_cast<std::size_t>(b);
  auto deviation = [&](double s) {
    return astro::diff_180(astro::norm360(r.lon[ub] + s), d.lon[ua]);
  };
  // Both ways to reach the aspect angle are tried, and the closer one is kept for the whole
  // search: with a square (90), a birth body at 10 and a directed body at 101, +90 leaves 1 degree
  // and -90 about 179, so s = +90.
  const double d_plus = deviation(angle);
  const double d_minus = deviation(-angle);
  const double s = std::fabs(d_minus) < std::fabs(d_plus) ? -angle : angle;
  double dev = s == angle ? d_plus : d_minus;
  if (!std::isfinite(dev)) {
    out.reason = "keine Lösung: Position ohne Wert";
    return out;
  }
  // Already exact at the start: success with zero steps and r unchanged, so the correction is 0.
  if (std::fabs(dev) <= kExact) {
    out.ok = true;
    return out;
  }
  const double f = step_factor(a, b);
  double q = 1.0;
  int p = 1;
  std::size_t level = 0;
  for (out.steps = 1; out.steps <= kMaxTrials; ++out.steps) {
    const double t_before = r.t_1900;
    // f is days per degree, dev is in degrees and q is the step multiplier, so the product is
    // days, divided by 36525 into centuries: f = 0.986, dev = 2 and q = 1 move t_1900 by 1.972
    // days.
    const double t = t_before + f * dev * q / 36525.0;
    if (!retime_for(r, t, a, b, m, ctx)) {
      out.reason = "keine Lösung: Geburtszeit außerhalb des Kalenders";
      return out;
    }
    // In the directed methods the directed body depends on the birth moment, so d's body a is
    // recomputed from the retimed r; a transit chart stays at the event date.
    if (!is_transit(m) && chart::redirect_body(d, r, a, ctx) != 1) {
      out.reason = "keine Lösung: Direktion nicht berechenbar";
      return out;
    }
    const double next = deviation(s);
    // A worse or undefined trial is discarded: the same step size is tried first in the opposite
    // direction, then the next kSteps level.
    if (!std::isfinite(next) || std::fabs(next) > std::fabs(dev)) {
      r.t_1900 = t_before;  // the positions follow with the next trial
      if (p == 1) {
        p = -1;
        q = -kSteps[level];
      } else {
        ++level;
        if (level >= kSteps.size()) {
          out.reason = "keine Lösung";
          return out;
        }
        p = 1;
        q = kSteps[level];
      }
      continue;
    }
    // An improvement restarts the level search; if it removed less than half of the deviation, the
    // step multiplier grows by 1.6 to speed up slow convergence.
    level = 0;
    if (std::fabs(next) > 0.5 * std::fabs(dev)) q *= 1.6;
    dev = next;
    if (std::fabs(dev) <= kExact) {
      out.ok = true;
      return out;
    }
  }
  out.reason = "keine Lösung: zu viele Schritte";
  return out;
}

std::string abweichung_text(double hours) {
  return astro::signed_hours_text(hours);
}

std::string korrektur_text(double hours) {
  // kNichtGeloest is matched with a tolerance, so the marker prints as dashes and never as a
  // number of years.
  if (std::fabs(hours - kNichtGeloest) < 1e-6) return "------------- ";
  const double size = std::fabs(hours);
  // Up to a day in hours, up to 8766 h (365.25 days) in days, beyond that in years: 36 h gives
  // "+01.5000 Tage  " and 17532 h gives "+02.0000 Jahre ".
  if (size <= 24.0) return abweichung_text(hours) + " Std.";
  if (size <= 8766.0) return format_double("%+08.4f Tage  ", hours / 24.0);
  return format_double("%+08.4f Jahre ", hours / 8766.0);
}

std::string eintrag_text(int directed, int aspect, int birth, double deviation) {
  char buf[96];
  // Body names are cut or padded to three characters; the aspect abbreviation is printed as it is.
  std::snprintf(buf, sizeof buf, "Ein - %-3.3s %s %-3.3s  ",
                std::string(astro::body_names[static_cast<std::size_t>(directed)]).c_str(),
                std::string(analysis::aspects[static_cast<std::size_t>(aspect)].abbrev).c_str(),
                std::string(astro::body_names[static_cast<std::size_t>(birth)]).c_str());
  const double size = std::fabs(deviation);
  const int deg = static_cast<int>(size);
  // Degrees and whole minutes of the deviation's size, both truncated, with a minus sign only when
  // negative: -1.0917 gives "-1°05  ".
  const int min = std::min(59, static_cast<int>((size - deg) * 60.0));
  char dev[32];
  std::snprintf(dev, sizeof dev, "%c%01d°%02d  ", deviation < 0.0 ? '-' : ' ', deg, min);
  return std::string(buf) + dev;
}

std::string schalter_text(bool on, std::string_view text) {
  // The first three characters are taken as the old "Ein"/"Aus" switch; a text shorter than that
  // becomes just "Ein" or "Aus".
  const std::string_view rest = text.size() >= 3 ? text.substr(3) : std::string_view{};
  return std::string(on ? "Ein" : "Aus") + std::string(rest);
}

std::string korrektur_name(std::string name, const std::function<bool(const std::string&)>& taken) {
  while (!name.empty() && name.back() == ' ') name.pop_back();
  auto digit = [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; };
  for (int round = 0; round < 100; ++round) {
    const std::size_t n = name.size();
    // Only a counter of two digits after the letter is one: "Becker" gets " K01".
    if (n >= 5 && name[n - 3] == 'K' && digit(name[n - 2]) && digit(name[n - 1])) {
      int counter = (name[n - 2] - '0') * 10 + (name[n - 1] - '0') + 1;
      // The counter wraps from 99 to 01. The blank before 'K' is not checked, so any name of five
      // or more characters ending in K and two digits counts: "ABK12" becomes "ABK13".
      if (counter > 99) counter = 1;
      name[n - 2] = static_cast<char>('0' + counter / 10);
      name[n - 1] = static_cast<char>('0' + counter % 10);
    } else {
      name += " K01";
    }
    // Without a `taken` callback the first name made is kept.
    if (!taken || !taken(name)) break;
  }
  return name;
}

void eintrag_abschliessen(Eintrag& en, const Loesung& sol, double correction,
                          double max_aenderung) {
  en.solved = sol.ok;
  en.reason = sol.reason;
  if (sol.ok) {
    en.correction = correction;
    // Example: with max_aenderung 12 h, a solved entry needing -15 h keeps its correction but
    // starts switched off.
    en.on = max_aenderung == 0.0 || std::fabs(correction) <= max_aenderung;
  } else {
    en.correction = kNichtGeloest;
    en.on = false;
  }
  // The switch replaces the first three characters of the text from eintrag_text, and the
  // correction is appended after the deviation.
  en.text = schalter_text(en.on, en.text) + korrektur_text(en.correction);
}

double methoden_mittel(const Methode& mo) {
  std::vector<double> values;
  for (const Eintrag& en : mo.entries) {
    // Zero corrections are left out, so an entry that was already exact does not pull the mean
    // toward 0.
    if (en.on && en.correction != 0.0) values.push_back(en.correction);
  }
  return mean_of(values);
}

double event_mittel(const korr_data& k) {
  std::vector<double> values;
  for (const Methode& mo : k.methods) {
    // A method with mean 0, including one not computed or with no entry switched on, is left out.
    if (mo.on && mo.mean != 0.0) values.push_back(mo.mean);
  }
  return mean_of(values);
}

double gesamt_mittel(std::span<const korr_data> events) {
  std::vector<double> values;
  for (const korr_data& k : events) {
    if (k.on && k.mean != 0.0) values.push_back(k.mean);
  }
  return mean_of(values);
}

Korrektur::Korrektur(const horoskop& radix, const storage::korrektur_para& para,
                     chart::CalcContext& ctx)
    : radix_(radix), para_(para), ctx_(ctx) {}

bool Korrektur::add_event(const chart::ereignis& e) {
  // An event equal to one already listed, by ereignis's equality, is rejected.
  for (const korr_data& k : events_) {
    if (k.event == e) return false;
  }
  korr_data k;
  k.event = e;
  // The name is cut to 36 code points to keep the node text bounded.
  k.text = "Ein - " + cut_chars(e.daten.Name, kEventNameChars) + ",  " + e.daten.Datum;
  for (std::size_t m = 0; m < kMethoden; ++m) {
    Methode& mo = k.methods[m];
    mo.on = para_.methode_ein[m] != 0;
    mo.text = std::string(mo.on ? "Ein - " : "Aus - ") + std::string(methoden_namen[m]);
  }
  events_.push_back(std::move(k));
  return true;
}

void Korrektur::remove_event(std::size_t e) {
  if (e >= events_.size()) return;
  // Later events shift down by one, so any Knoten a caller holds for them now points one event
  // further.
  events_.erase(events_.begin() + static_cast<std::ptrdiff_t>(e));
  overall_mean_update();
}

bool Korrektur::methode_rechnen(std::size_t e, int m, const Abbruch& cancel) {
  if (e >= events_.size() || m < 0 || m >= static_cast<int>(kMethoden)) return false;
  korr_data& k = events_[e];
  Methode& mo = k.methods[static_cast<std::size_t>(m)];
  // computed is set even if the chart then fails, so event_mean writes a mean into the event text
  // from the first attempt on.
  mo.entries.clear();
  mo.computed = true;
  mo.mean = 0.0;

  const int type = storage::korrektur_calc_typ[static_cast<std::size_t>(m)];
  horoskop d;
  d.daten = k.event.daten;
  d.record_kind = 6;
  d.hausflg = radix_.hausflg;
  d.src_ID = radix_.VR_ID;
  d.src_calctyp = radix_.calc_typ;
  // Transit methods calculate the chart straight from the event's data; the other methods direct
  // the birth chart with the event's data.
  const int ok = is_transit(m) ? chart::calculate(d, chart::kFromInput, type, ctx_)
                               : chart::calculate_directed_from(d, radix_, type, ctx_);
  // On failure the method keeps no entries, its mean is 0 and its text shows that mean.
  if (ok != 1) {
    method_mean(k, m);
    return false;
  }

  KorrAspekte table;
  korrektur_aspekte(radix_, d, ctx_.selected, para_, m, table);
  // Entries are read birth body first, then directed body, so with more than 24 aspects those of
  // higher birth body numbers are dropped.
  for (std::size_t row = 0; row < chart::kBodyCount && mo.entries.size() < kMaxEintraege; ++row) {
    for (std::size_t col = 0; col < chart::kBodyCount && mo.entries.size() < kMaxEintraege; ++col) {
      const std::uint16_t code = table[row][col];
      if (code == 0) continue;
      Eintrag en;
      en.birth = static_cast<int>(row);
      en.directed = static_cast<int>(col);
      en.aspect = (code & 15) - 1;
      // The code is read back through int16, so negative deviations come out negative: code 64753
      // gives aspect 0 and units -49, a deviation of -0.245 degrees.
      const int units = (static_cast<std::int16_t>(code) - (code & 15)) / 16;
      en.deviation = units / 200.0;
      en.text = eintrag_text(en.directed, en.aspect, en.birth, en.deviation);
      mo.entries.push_back(std::move(en));
    }
  }
  // A method without aspects is switched off, so it does not count and event_rechnen does not
  // compute it again.
  if (mo.entries.empty()) {
    mo.on = false;
    mo.text = schalter_text(false, mo.text);
    method_mean(k, m);
    return true;
  }
  bool stop = false;
  for (Eintrag& en : mo.entries) {
    // Once cancelled, every remaining entry is closed as unsolved without a search.
    stop = stop || cancelled(cancel);
    Loesung sol;
    if (stop) {
      sol.reason = "abgebrochen";
    } else {
      // Each entry is solved on fresh copies, so one entry's trial times never carry into the
      // next.
      horoskop r = radix_;
      horoskop dd = d;
      sol = zeit_loesen(en.aspect, en.directed, en.birth, m, r, dd, ctx_);
      // The change of t_1900 in hours, e.g. 0.00001 centuries gives 8.766 hours; for an unsolved
      // entry eintrag_abschliessen replaces it with kNichtGeloest.
      en.correction = (r.t_1900 - radix_.t_1900) * kHoursPerCentury;
    }
    eintrag_abschliessen(en, sol, en.correction, para_.max_aenderung);
  }
  method_mean(k, m);
  return true;
}

Ablauf Korrektur::event_rechnen(std::size_t e, const Abbruch& cancel) {
  if (e >= events_.size()) return Ablauf::fertig;
  Ablauf result = Ablauf::fertig;
  for (int m = 0; m < static_cast<int>(kMethoden); ++m) {
    if (!events_[e].methods[static_cast<std::size_t>(m)].on) continue;
    // Cancellation is checked before each method; a method already running closes its remaining
    // entries as unsolved instead.
    if (cancelled(cancel)) {
      result = Ablauf::abgebrochen;
      break;
    }
    methode_rechnen(e, m, cancel);
  }
  event_mean(events_[e]);
  overall_mean_update();
  // A cancellation during the last method still reports abgebrochen.
  return cancelled(cancel) ? Ablauf::abgebrochen : result;
}

Ablauf Korrektur::rechnen(const Knoten& n, const Abbruch& cancel) {
  if (n.event >= events_.size()) return Ablauf::fertig;
  if (n.method < 0) return event_rechnen(n.event, cancel);
  methode_rechnen(n.event, n.method, cancel);
  event_mean(events_[n.event]);
  overall_mean_update();
  return cancelled(cancel) ? Ablauf::abgebrochen : Ablauf::fertig;
}

Ablauf Korrektur::alles_rechnen(const Abbruch& cancel) {
  for (std::size_t e = 0; e < events_.size(); ++e) {
    if (!events_[e].on) continue;
    // The first cancelled event ends the run; event_rechnen has already updated the overall mean
    // by then.
    if (event_rechnen(e, cancel) == Ablauf::abgebrochen) return Ablauf::abgebrochen;
  }
  overall_mean_update();
  return Ablauf::fertig;
}

bool Korrektur::schalter(const Knoten& n) const {
  if (n.event >= events_.size()) return false;
  const korr_data& k = events_[n.event];
  // A method index out of range falls back to the event node, and an entry index out of range to
  // the method node, as in umschalten.
  if (n.method < 0 || n.method >= static_cast<int>(kMethoden)) return k.on;
  const Methode& mo = k.methods[static_cast<std::size_t>(n.method)];
  if (n.entry < 0 || static_cast<std::size_t>(n.entry) >= mo.entries.size()) return mo.on;
  return mo.entries[static_cast<std::size_t>(n.entry)].on;
}

void Korrektur::umschalten(const Knoten& n) {
  if (n.event >= events_.size()) return;
  korr_data& k = events_[n.event];
  if (n.method < 0 || n.method >= static_cast<int>(kMethoden)) {
    // An event's own switch only enters the overall mean, so its event mean is not recomputed.
    k.on = !k.on;
    k.text = schalter_text(k.on, k.text);
    overall_mean_update();
    return;
  }
  Methode& mo = k.methods[static_cast<std::size_t>(n.method)];
  if (n.entry < 0 || static_cast<std::size_t>(n.entry) >= mo.entries.size()) {
    mo.on = !mo.on;
    // The mean suffix stays in the text, since schalter_text changes only the first three
    // characters.
    mo.text = schalter_text(mo.on, mo.text);
  } else {
    Eintrag& en = mo.entries[static_cast<std::size_t>(n.entry)];
    en.on = !en.on;
    en.text = schalter_text(en.on, en.text);
    // An entry switch changes the method mean, which then feeds the event and overall means below.
    method_mean(k, n.method);
  }
  event_mean(k);
  overall_mean_update();
}

void Korrektur::method_mean(korr_data& k, int m) {
  Methode& mo = k.methods[static_cast<std::size_t>(m)];
  mo.mean = methoden_mittel(mo);
  mo.text = mean_text(mo.on, mo.text, mo.mean);
}

void Korrektur::event_mean(korr_data& k) {
  bool any = false;
  // The event text gets its mean suffix only once some method has been computed, so a fresh event
  // keeps its plain name and date.
  for (const Methode& mo : k.methods) any = any || mo.computed;
  k.mean = event_mittel(k);
  if (any) k.text = mean_text(k.on, k.text, k.mean);
}

void Korrektur::overall_mean_update() {
  overall_ = gesamt_mittel(events_);
}

Uebernahme Korrektur::uebernehmen(const std::function<bool(const std::string&)>& taken) const {
  Uebernahme u;
  u.radix = radix_;
  // The events' ids replace the earlier reference list, at most kMaxRefIds of them, and events
  // with id 0 are skipped.
  u.radix.ref_id.fill(0);
  std::size_t n = 0;
  for (const korr_data& k : events_) {
    if (n == kMaxRefIds) break;
    if (k.event.VR_ID != 0) u.radix.ref_id[n++] = k.event.VR_ID;
  }
  u.corrected = u.radix;
  u.corrected.VR_ID = 0;
  // The overall mean in hours becomes centuries: a mean of +2.5 h moves t_1900 by 2.5 / 876600.
  u.corrected.t_1900 = radix_.t_1900 + overall_ / 876600.0;
  u.corrected.daten.Name = korrektur_name(radix_.daten.Name, taken);
  // The chart is calculated from the moved t_1900 (kFromMoment), since the copied input data are
  // still those of the birth chart; calculated records whether that returned 1.
  u.calculated = chart::calculate(u.corrected, chart::kFromMoment, chart::typ::Radix, ctx_) == 1;
  return u;
}

}  // namespace tools
