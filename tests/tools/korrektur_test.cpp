#include "tools/korrektur.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "analysis/orbs.h"
#include "astro/angles.h"
#include "astro/bodies.h"
#include "chart/calc.h"
#include "chart/progress.h"

namespace tools {
namespace {

using astro::body::Asc;
using astro::body::MC;
using chart::horoskop;

constexpr int kSonne = astro::body::Sonne;
constexpr int kMond = astro::body::Mond;
constexpr int kMars = astro::body::Mars;
constexpr int kSaturn = astro::body::Saturn;
constexpr double kHalfHour = 0.5 / 876600.0;  // centuries

// ---- text forms and the name rule ----

TEST(KorrekturText, FormsByMagnitude) {
  struct Case {
    double hours;
    const char* text;
  };
  const Case cases[] = {
      {2.5, "+02:30:00 Std."},      {-0.25, "-00:15:00 Std."},     {0.0, "+00:00:00 Std."},
      {24.0, "+24:00:00 Std."},     {30.0, "+01.2500 Tage  "},     {-48.0, "-02.0000 Tage  "},
      {8766.0, "+365.2500 Tage  "}, {-10000.0, "-01.1408 Jahre "}, {9999.999, "------------- "},
      {20000.0, "+02.2815 Jahre "},
  };
  for (const Case& c : cases) EXPECT_EQ(korrektur_text(c.hours), c.text) << c.hours;
  EXPECT_EQ(abweichung_text(-1.5), "-01:30:00");
  EXPECT_EQ(abweichung_text(0.0), "+00:00:00");
}

TEST(KorrekturText, EntryAndSwitchTexts) {
  EXPECT_EQ(eintrag_text(kSonne, 2, kMond, -1.5), "Ein - Son Tri Mon  -1°30  ");
  EXPECT_EQ(eintrag_text(MC, 0, Asc, 0.25), "Ein - MC  Con Asc   0°15  ");
  EXPECT_EQ(schalter_text(false, "Ein - Son Tri Mon"), "Aus - Son Tri Mon");
  EXPECT_EQ(schalter_text(true, "Aus - Sonnenbogen"), "Ein - Sonnenbogen");
}

TEST(KorrekturName, CounterRule) {
  struct Case {
    const char* name;
    const char* next;
  };
  const Case cases[] = {
      {"Anna K09", "Anna K10"},
      {"Anna", "Anna K01"},
      {"Anna K99", "Anna K01"},
      {"Anna   ", "Anna K01"},
      {"Becker", "Becker K01"},
      {"AK01", "AK01 K01"},
      {"", " K01"},
  };
  for (const Case& c : cases) EXPECT_EQ(korrektur_name(c.name, {}), c.next) << c.name;
}

TEST(KorrekturName, SkipsNamesOfTheWorkspaceAndEnds) {
  const std::set<std::string> taken{"Anna K01", "Anna K02"};
  EXPECT_EQ(korrektur_name("Anna", [&](const std::string& n) { return taken.count(n) > 0; }),
            "Anna K03");
  // Every counter taken: one full round, then it stops.
  EXPECT_EQ(korrektur_name("Anna K05", [](const std::string&) { return true; }).size(), 8u);
}

// ---- means and switches ----

Eintrag entry(double correction, bool on) {
  Eintrag e;
  e.correction = correction;
  e.on = on;
  return e;
}

TEST(KorrekturMittel, CountSwitchedOnAndNotZero) {
  Methode mo;
  mo.entries = {entry(1.0, true), entry(3.0, true), entry(0.0, true), entry(100.0, false)};
  EXPECT_DOUBLE_EQ(methoden_mittel(mo), 2.0);
  mo.entries = {entry(5.0, false)};
  EXPECT_DOUBLE_EQ(methoden_mittel(mo), 0.0);

  korr_data k;
  k.methods[0].on = true;
  k.methods[0].mean = 2.0;
  k.methods[1].on = false;
  k.methods[1].mean = 10.0;
  k.methods[2].on = true;
  k.methods[2].mean = 0.0;
  k.methods[3].on = true;
  k.methods[3].mean = -1.0;
  EXPECT_DOUBLE_EQ(event_mittel(k), 0.5);

  // Two events of +1 h and -1 h: the overall mean is 0; an event switched off drops out.
  std::vector<korr_data> events(3);
  events[0].mean = 1.0;
  events[1].mean = -1.0;
  events[2].mean = 7.0;
  events[2].on = false;
  EXPECT_DOUBLE_EQ(gesamt_mittel(events), 0.0);
}

TEST(KorrekturMittel, MaximumChangeSwitchesOff) {
  Loesung solved;
  solved.ok = true;
  Eintrag e;
  e.text = eintrag_text(kSonne, 0, MC, 1.0);
  eintrag_abschliessen(e, solved, 2.5, 2.0);
  EXPECT_FALSE(e.on);
  EXPECT_EQ(e.text, "Aus - Son Con MC    1°00  +02:30:00 Std.");
  Methode mo;
  mo.entries = {e, entry(1.0, true)};
  EXPECT_DOUBLE_EQ(methoden_mittel(mo), 1.0);

  Eintrag within;
  within.text = e.text.substr(0, 26);
  eintrag_abschliessen(within, solved, -1.75, 2.0);
  EXPECT_TRUE(within.on);
  Eintrag unlimited;
  unlimited.text = within.text;
  eintrag_abschliessen(unlimited, solved, 30.0, 0.0);
  EXPECT_TRUE(unlimited.on);
  EXPECT_EQ(unlimited.text.substr(0, 3), "Ein");

  Loesung failed;
  failed.reason = "keine Lösung";
  Eintrag none;
  none.text = within.text;
  eintrag_abschliessen(none, failed, 0.3, 0.0);
  EXPECT_FALSE(none.on);
  EXPECT_EQ(none.correction, kNichtGeloest);
  EXPECT_EQ(none.text.substr(none.text.size() - 14), "------------- ");
}

TEST(KorrekturSchritt, Factors) {
  EXPECT_DOUBLE_EQ(step_factor(kSonne, kMond), 0.07);
  EXPECT_DOUBLE_EQ(step_factor(kSaturn, astro::body::Pluto), 10.0);
  EXPECT_DOUBLE_EQ(step_factor(kSonne, MC), 0.00277);
  EXPECT_DOUBLE_EQ(step_factor(Asc, kSaturn), 0.00277);
  EXPECT_DOUBLE_EQ(step_factor(astro::body::GaCent, astro::body::Jupiter), 0.002);
}

// ---- the correction aspect table ----

storage::korrektur_para zero_orbs() {
  storage::korrektur_para p;
  for (auto& t : p.orben)
    for (auto& row : t.orb) row.fill(0.0);
  for (auto& m : p.koerper_ein) m.fill(1);
  p.methode_ein.fill(1);
  return p;
}

TEST(KorrekturAspekte, OnlyTheDirectedBodysOrbAndSwitch) {
  const std::vector<int> selected{kSonne, kMond, Asc, MC};
  horoskop r, d;
  r.lon[kSonne] = 10.0;
  r.lon[kMond] = 130.0;
  d.lon[kSonne] = 10.5;
  d.lon[kMond] = 250.0;
  d.body_slot[1] = -1;  // the directed chart has no Moon
  storage::korrektur_para p = zero_orbs();
  p.orben[0].orb[0][2] = 5.0;  // Sonne, Trigon
  p.orben[0].orb[1][0] = 5.0;  // Mond, Konjunktion: the Moon is absent
  KorrAspekte t;
  korrektur_aspekte(r, d, selected, p, 0, t);
  // Arc 119.5: deviation -0.5 = -100 + 0.5 -> -99 units.
  EXPECT_EQ(t[kMond][kSonne], static_cast<std::uint16_t>(-99 * 16 + 3));
  int found = 0;
  for (const auto& row : t)
    for (const auto c : row) found += c != 0;
  EXPECT_EQ(found, 1);

  p.orben[0].orb[0][2] = -5.0;  // hidden in the wheel, counted here
  korrektur_aspekte(r, d, selected, p, 0, t);
  EXPECT_NE(t[kMond][kSonne], 0);
  p.koerper_ein[0][0] = 0;  // the directed Sun switched off
  korrektur_aspekte(r, d, selected, p, 0, t);
  EXPECT_EQ(t[kMond][kSonne], 0);
  p.koerper_ein[0][0] = 1;
  korrektur_aspekte(r, d, selected, p, 1, t);  // another method's orbs are all 0
  EXPECT_EQ(t[kMond][kSonne], 0);
  // The orb test is strict.
  p.orben[0].orb[0][2] = 0.30;
  korrektur_aspekte(r, d, selected, p, 0, t);
  EXPECT_EQ(t[kMond][kSonne], 0);
}

// ---- charts: a radix and constructed events ----

// Bodies in use: Sun..Mars and the axes, which need no ephemeris files.
chart::BodySwitches inner_bodies() {
  chart::BodySwitches s;
  for (std::size_t i = 5; i < s.used.size(); ++i) s.used[i] = false;
  return s;
}

struct Charts : ::testing::Test {
  std::string folder = "/nonexistent-ephemeris";
  std::optional<astro::Ephemeris> eph;
  std::optional<chart::CalcContext> ctx;
  horoskop truth;

  void SetUp() override { open(folder, inner_bodies()); }

  void open(const std::string& dir, const chart::BodySwitches& s) {
    ctx.reset();
    eph.emplace(dir);
    ctx.emplace(*eph, s);
    ctx->ask = [](int, const std::string&) { return false; };
    truth = horoskop();
    truth.daten.Name = "Test";
    truth.daten.Datum = "15.06.1950 ";
    truth.daten.Zeit = 8.20;
    truth.daten.Zeit_Diff = -1.0;
    truth.daten.geo.Laenge = 13.24;
    truth.daten.geo.Breite = 52.31;
    truth.VR_ID = 3;
    ASSERT_EQ(chart::calculate(truth, chart::kFromInput, chart::typ::Radix, *ctx), 1);
  }

  horoskop shifted(double centuries) {
    horoskop r = truth;
    r.t_1900 += centuries;
    EXPECT_EQ(chart::calculate(r, chart::kFromMoment, chart::typ::Radix, *ctx), 1);
    return r;
  }

  // The directed chart of method m for the source at Julian day jd (universal time), with the
  // event that makes it.
  horoskop directed_at(const horoskop& source, int m, double jd, chart::ereignis* ev = nullptr) {
    horoskop d;
    d.daten.Name = "Ereignis";
    d.daten.geo = source.daten.geo;
    d.input_from_julian_day(jd);
    d.record_kind = 6;
    d.hausflg = source.hausflg;
    const int type = storage::korrektur_calc_typ[static_cast<std::size_t>(m)];
    const bool transit = m == kMethodeTransit || m == kMethodeTransitLangsam;
    const int ok = transit ? chart::calculate(d, chart::kFromInput, type, *ctx)
                           : chart::calculate_directed_from(d, source, type, *ctx);
    EXPECT_EQ(ok, 1);
    if (ev) ev->daten = d.daten;
    return d;
  }

  // An event at which aspect k between directed body a and birth body b of the true radix is
  // exact: the first change of sign of the deviation between the days `from` and `to` after
  // birth, narrowed by bisection. Nothing when the aspect is not reached.
  std::optional<chart::ereignis> construct(int m, int a, int b, int k, double from, double to) {
    const double angle = analysis::aspects[static_cast<std::size_t>(k)].angle;
    for (const double s : {angle, -angle}) {
      auto dev = [&](double jd) {
        const horoskop d = directed_at(truth, m, jd);
        return astro::diff_180(d.lon[static_cast<std::size_t>(a)],
                               astro::norm360(truth.lon[static_cast<std::size_t>(b)] + s));
      };
      const double step = (to - from) / 400.0;
      double lo = truth.julian_day + from;
      double f_lo = dev(lo);
      for (int i = 1; i <= 400; ++i) {
        const double hi = truth.julian_day + from + step * i;
        const double f_hi = dev(hi);
        if (f_lo * f_hi <= 0.0 && std::fabs(f_lo) < 30.0 && std::fabs(f_hi) < 30.0) {
          double x = lo, y = hi, fx = f_lo;
          for (int n = 0; n < 60; ++n) {
            const double mid = 0.5 * (x + y);
            const double fm = dev(mid);
            if (fm * fx <= 0.0) {
              y = mid;
            } else {
              x = mid;
              fx = fm;
            }
          }
          chart::ereignis ev;
          directed_at(truth, m, 0.5 * (x + y), &ev);
          return ev;
        }
        lo = hi;
        f_lo = f_hi;
      }
    }
    return std::nullopt;
  }

  // Only directed body a with aspect k at 9°00' in method m; the other methods off.
  storage::korrektur_para only(int m, int a, int k) {
    storage::korrektur_para p = zero_orbs();
    p.methode_ein.fill(0);
    p.methode_ein[static_cast<std::size_t>(m)] = 1;
    p.orben[static_cast<std::size_t>(m)]
        .orb[static_cast<std::size_t>(analysis::orb_row(a))][static_cast<std::size_t>(k)] = 9.0;
    return p;
  }
};

struct Rectification {
  int m, a, b;
  double from_days, to_days;
};

// Recovers the true birth time from a recorded one 30 minutes off, for each method.
void rectify(Charts& c, const Rectification& x) {
  SCOPED_TRACE(testing::Message() << "method " << methoden_namen[static_cast<std::size_t>(x.m)]
                                  << " A " << x.a << " B " << x.b);
  for (const int k : {0, 1, 2, 3, 4, 5, 6, 7, 8}) {
    const auto ev = c.construct(x.m, x.a, x.b, k, x.from_days, x.to_days);
    if (!ev) continue;
    for (const double off : {kHalfHour, -kHalfHour}) {
      const horoskop recorded = c.shifted(off);
      Korrektur korr(recorded, c.only(x.m, x.a, k), *c.ctx);
      ASSERT_TRUE(korr.add_event(*ev));
      ASSERT_TRUE(korr.methode_rechnen(0, x.m));
      const Methode& mo = korr.events()[0].methods[static_cast<std::size_t>(x.m)];
      const Eintrag* hit = nullptr;
      for (const Eintrag& e : mo.entries) {
        if (e.directed == x.a && e.birth == x.b && e.aspect == k) hit = &e;
      }
      ASSERT_NE(hit, nullptr) << "aspect " << k << " not within the orb";
      EXPECT_TRUE(hit->solved) << hit->reason;
      const double expected = -off * 876600.0;
      EXPECT_NEAR(hit->correction, expected, 1.0 / 60.0) << "aspect " << k;
    }
    return;
  }
  FAIL() << "no event could be constructed";
}

TEST_F(Charts, RecoversTheBirthTimeForEveryMethod) {
  const double year = 365.25;
  const Rectification cases[] = {
      {0, MC, kSonne, 5 * year, 80 * year},     // solar arc of the MC to the Sun
      {1, kSonne, MC, 5 * year, 80 * year},     // progressed Sun to the MC
      {2, MC, kSonne, 20 * year, 21 * year},    // primary direction: a turn a year
      {3, MC, kSonne, 20 * year, 21 * year},    // converse
      {4, kSonne, MC, 20.0, 380.0},             // transit of the Sun over the MC
      {5, kMars, Asc, 20.0, 900.0},             // slow transit of Mars to the ascendant
      {6, Asc, kSonne, 0.5 * year, 71 * year},  // age point to the Sun
      {7, Asc, kSonne, 0.5 * year, 83 * year},  // seven-year rhythm to the Sun
      {8, kSonne, MC, 2 * year, 30 * year},     // Multiple I Sun to the MC
  };
  for (const Rectification& x : cases) rectify(*this, x);
}

// Outer planets from the generated ephemeris files (test korrektur_reference).
TEST_F(Charts, ReferenceTransitOfSaturnAndSolarArcToSaturn) {
  const char* dir = std::getenv("TARVIC_LISTS_EPHEM");
  if (dir == nullptr) GTEST_SKIP() << "TARVIC_LISTS_EPHEM not set";
  chart::BodySwitches s;
  for (std::size_t i = 10; i < s.used.size(); ++i) s.used[i] = false;
  open(dir, s);
  const double year = 365.25;
  const Rectification cases[] = {
      {4, kSaturn, MC, 30.0, 30 * year},      // transit of Saturn to the MC
      {5, kSaturn, Asc, 30.0, 30 * year},     // slow transit of Saturn to the ascendant
      {0, MC, kSaturn, 5 * year, 80 * year},  // solar arc of the MC to Saturn
      {1, kMond, Asc, 1 * year, 30 * year},   // progressed Moon to the ascendant
  };
  for (const Rectification& x : cases) rectify(*this, x);
}

TEST_F(Charts, TransitMovesOnlyTheBirthBody) {
  const double jd = truth.julian_day + 4000.0;
  for (const int m : {kMethodeTransit, kMethodeSonnenbogen}) {
    SCOPED_TRACE(m);
    horoskop r = truth;
    horoskop d = directed_at(truth, m, jd);
    const horoskop d0 = d;
    const double mc0 = r.lon[MC];
    const Loesung sol = zeit_loesen(0, kSonne, MC, m, r, d, *ctx);
    ASSERT_TRUE(sol.ok) << sol.reason;
    EXPECT_NE(r.lon[MC], mc0);
    if (m == kMethodeTransit) {
      EXPECT_EQ(d.lon, d0.lon);
    } else {
      EXPECT_NE(d.lon[kSonne], d0.lon[kSonne]);
    }
    EXPECT_NEAR(astro::diff_180(r.lon[MC], d.lon[kSonne]), 0.0, 1e-5);
  }
}

TEST_F(Charts, UnsolvableAspectEndsWithAReason) {
  // Jupiter has no data here: the birth body stands still whatever the time, the steps grow
  // until the time leaves the calendar.
  const horoskop d0 = directed_at(truth, kMethodeTransit, truth.julian_day + 100.0);
  horoskop r = truth;
  r.lon[astro::body::Jupiter] = astro::norm360(d0.lon[kSonne] + 3.0);
  horoskop d = d0;
  const Loesung sol = zeit_loesen(0, kSonne, astro::body::Jupiter, kMethodeTransit, r, d, *ctx);
  EXPECT_FALSE(sol.ok);
  EXPECT_EQ(sol.reason.rfind("keine Lösung", 0), 0u) << sol.reason;
  EXPECT_LT(sol.steps, 1000) << sol.reason;

  r = truth;
  d = d0;
  r.lon[kSonne] = std::numeric_limits<double>::quiet_NaN();
  const Loesung nan = zeit_loesen(0, kSonne, kSonne, kMethodeTransit, r, d, *ctx);
  EXPECT_FALSE(nan.ok);
  EXPECT_FALSE(nan.reason.empty());
}

// ---- the tree ----

TEST_F(Charts, TreeNodesAndDuplicates) {
  storage::korrektur_para p = zero_orbs();
  p.methode_ein.fill(0);
  p.methode_ein[0] = 1;
  Korrektur korr(truth, p, *ctx);
  chart::ereignis ev;
  ev.VR_ID = 9;
  ev.daten.Name = "Hochzeit mit einem sehr langen Namen, der abgeschnitten wird";
  ev.daten.Datum = "20.08.1975 ";
  EXPECT_TRUE(korr.add_event(ev));
  EXPECT_FALSE(korr.add_event(ev));
  const korr_data& k = korr.events()[0];
  EXPECT_EQ(k.text, "Ein - Hochzeit mit einem sehr langen Namen,  20.08.1975 ");
  EXPECT_EQ(k.methods[0].text, "Ein - Sonnenbogen");
  EXPECT_EQ(k.methods[8].text, "Aus - Multiple I");

  // No aspect within the orbs (all 0): the method is switched off and adds nothing.
  ASSERT_TRUE(korr.methode_rechnen(0, 0));
  const Methode& mo = korr.events()[0].methods[0];
  EXPECT_TRUE(mo.entries.empty());
  EXPECT_FALSE(mo.on);
  EXPECT_EQ(mo.text, "Aus - Sonnenbogen  Abw:  +00:00:00 Std.");
  EXPECT_DOUBLE_EQ(korr.overall_mean(), 0.0);
}

TEST_F(Charts, SwitchingAnEventChangesOnlyTheOverallMean) {
  storage::korrektur_para p = zero_orbs();
  p.methode_ein.fill(0);
  p.methode_ein[0] = 1;  // Sonnenbogen: no ephemeris files needed
  for (auto& row : p.orben[0].orb) row.fill(2.0);
  const horoskop recorded = shifted(kHalfHour);
  Korrektur korr(recorded, p, *ctx);
  for (const double years : {21.3, 34.8}) {
    chart::ereignis ev;
    ev.VR_ID = static_cast<std::uint32_t>(years);
    ev.daten.Name = "E";
    directed_at(recorded, 0, recorded.julian_day + years * 365.25, &ev);
    ASSERT_TRUE(korr.add_event(ev));
  }
  ASSERT_EQ(korr.alles_rechnen(), Ablauf::fertig);
  const auto before = korr.events();
  ASSERT_NE(before[0].mean, 0.0);
  ASSERT_NE(before[1].mean, 0.0);
  EXPECT_NEAR(korr.overall_mean(), 0.5 * (before[0].mean + before[1].mean), 1e-12);
  korr.umschalten(Knoten{0, -1, -1});
  EXPECT_FALSE(korr.schalter(Knoten{0, -1, -1}));
  EXPECT_EQ(korr.events()[0].text.substr(0, 3), "Aus");
  EXPECT_EQ(korr.events()[0].mean, before[0].mean);
  EXPECT_EQ(korr.events()[0].methods[0].mean, before[0].methods[0].mean);
  EXPECT_DOUBLE_EQ(korr.overall_mean(), before[1].mean);

  // An entry switched off changes its method's mean, and the event's.
  const Methode& mo = korr.events()[1].methods[0];
  ASSERT_GE(mo.entries.size(), 2u);
  korr.umschalten(Knoten{1, 0, 0});
  EXPECT_NE(korr.events()[1].methods[0].mean, before[1].methods[0].mean);
  EXPECT_DOUBLE_EQ(korr.events()[1].mean, korr.events()[1].methods[0].mean);
  EXPECT_EQ(korr.events()[1].methods[0].entries[0].text.substr(0, 3),
            before[1].methods[0].entries[0].on ? "Aus" : "Ein");

  // Removing an event recomputes the overall mean.
  korr.remove_event(1);
  EXPECT_DOUBLE_EQ(korr.overall_mean(), 0.0);
}

TEST_F(Charts, CancelStopsBetweenEntries) {
  storage::korrektur_para p = zero_orbs();
  p.methode_ein.fill(0);
  p.methode_ein[0] = 1;
  for (auto& row : p.orben[0].orb) row.fill(3.0);
  Korrektur korr(truth, p, *ctx);
  chart::ereignis ev;
  directed_at(truth, 0, truth.julian_day + 30 * 365.25, &ev);
  korr.add_event(ev);
  int calls = 0;
  EXPECT_EQ(korr.alles_rechnen([&] { return ++calls > 2; }), Ablauf::abgebrochen);
  const Methode& mo = korr.events()[0].methods[0];
  ASSERT_GE(mo.entries.size(), 2u);
  EXPECT_EQ(mo.entries.back().reason, "abgebrochen");
  EXPECT_FALSE(mo.entries.back().on);
}

TEST_F(Charts, AdoptionWithMeanZeroKeepsTheTime) {
  storage::korrektur_para p = zero_orbs();
  Korrektur korr(truth, p, *ctx);
  for (const std::uint32_t id : {5u, 0u, 7u}) {
    chart::ereignis ev;
    ev.VR_ID = id;
    ev.daten.Datum = "01.01.1980 ";
    ev.daten.Name = std::to_string(id);
    korr.add_event(ev);
  }
  const Uebernahme u = korr.uebernehmen([](const std::string& n) { return n == "Test K01"; });
  EXPECT_EQ(u.radix.ref_id[0], 5u);
  EXPECT_EQ(u.radix.ref_id[1], 7u);
  EXPECT_EQ(u.radix.ref_id[2], 0u);
  ASSERT_TRUE(u.calculated);
  EXPECT_EQ(u.corrected.daten.Name, "Test K02");
  EXPECT_EQ(u.corrected.daten.Datum.substr(0, 10), truth.daten.Datum.substr(0, 10));
  EXPECT_DOUBLE_EQ(u.corrected.daten.Zeit, truth.daten.Zeit);
  EXPECT_EQ(u.corrected.VR_ID, 0u);
}

}  // namespace
}  // namespace tools
