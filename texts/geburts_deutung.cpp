/*
 * Writes the birth-chart interpretation by looking up text sections through k in a fixed order:
 * general texts, the primary file, and for each planet the planet file opened in the extra slot.
 * geburts_deutung opens the text context and the output. It then writes the header and data
 * chapter, the introduction, the hemispheres and elements, the ascendant chapter and one chapter
 * per body Sonne..Pluto, and closes the context before ending the document. einzel_deutung writes
 * just one of those parts as plain text. The small fact functions decide which keys are chosen,
 * and planeten_kapitel keeps per-document state in k: haus_flag and the document variables 0 and
 * 1.
 */
#include "texts/geburts_deutung.h"

#include <cmath>

#include "analysis/aspects.h"
#include "analysis/elements.h"
#include "astro/angles.h"
#include "astro/bodies.h"
#include "chart/horoskop.h"
#include "texts/meldungen.h"
#include "texts/module_datei.h"
#include "texts/rtf.h"
#include "texts/schluessel.h"

namespace texts {
namespace {

// Display name of a body, used in headings, cross-references and name lists.
std::string name_of(int b) {
  return koerper_name(b);
}

int sign_index(double lon) {
  if (!std::isfinite(lon)) return 0;
  const int s = static_cast<int>(astro::norm360(lon) / 30.0);
  return s < 0 ? 0 : s > 11 ? 11 : s;
}

// Aspect index of the pair a, b as stored in k.asp_matrix; planeten_kapitel needs the matrix to
// hold the chart against itself.
int aspect_of(const text_kontext& k, int a, int b) {
  return analysis::asp_index(k.asp_matrix.at(a, b));
}

// Indices 0..4 are the main aspects; any other index, negative ones included, produces no aspect
// text.
bool main_aspect(const text_kontext& k, int a, int b) {
  const int i = aspect_of(k, a, b);
  return i >= 0 && i <= 4;
}

// Hemispheres and elements (steps 5 and 6), with the hemisphere keys from the phrase file or,
// in the single-topic text, as literals.
void raum_und_elemente(text_kontext& k, const chart::horoskop& h, const RahmenDaten& d,
                       const analysis::AnalysisParams& params, bool literal_keys) {
  // Rows 8 and 9 of the house column add up to the night side, and rows 10 and 11 to the day side.
  analysis::ElementCounts c;
  analysis::element_count(c, h, d.selected, params);
  const int night = c.at(8, analysis::col_house) + c.at(9, analysis::col_house);
  const int day = c.at(10, analysis::col_house) + c.at(11, analysis::col_house);
  // Only a clear majority writes text: day 7 and night 2 give 7 > 6 and phrase 40, while day 5 and
  // night 2 give 0 and the whole hemisphere part, heading included, is left out.
  if (const int n = hemisphaere_phrase(day, night); n != 0) {
    std::optional<std::string> key;
    // Literal keys avoid the phrase file; phrase 40 maps to the day-side key and the other
    // non-zero result to the night side.
    if (literal_keys)
      key = std::string(n == 40 ? kTagseiteSchluessel : kNachtseiteSchluessel);
    else
      key = k.phrase_holen(n);
    // A phrase missing from the phrase file skips the heading as well, so no heading is written
    // without its text.
    if (key) {
      k.abschnitt_suchen("textraum", Datei::allgemein, 1);
      k.abschnitt_suchen(*key, Datei::primaer, 1);
    }
  }
  // The element heading is always written. The emphasised elements follow, or "kein-betont" when
  // none is emphasised, then the weak ones under a second heading that is written only before the
  // first weak element.
  k.abschnitt_suchen("textelemt1", Datei::allgemein, 1);
  std::array<int, 4> w{};
  for (std::size_t e = 0; e < 4; ++e) w[e] = c.at(static_cast<int>(e), analysis::col_sign);
  const auto marks = element_marken(w);
  bool any = false;
  for (std::size_t e = 0; e < 4; ++e) {
    if (marks[e] != 1) continue;
    any = true;
    k.abschnitt_suchen(element_schluessel(static_cast<int>(e), true), Datei::primaer, 1);
  }
  if (!any) k.abschnitt_suchen("kein-betont", Datei::primaer, 1);
  bool first_weak = true;
  for (std::size_t e = 0; e < 4; ++e) {
    if (marks[e] != -1) continue;
    if (first_weak) k.abschnitt_suchen("textelemt2", Datei::allgemein, 1);
    first_weak = false;
    k.abschnitt_suchen(element_schluessel(static_cast<int>(e), false), Datei::primaer, 1);
  }
}

// The ascendant chapter (step 7).
void aszendent(text_kontext& k, const chart::horoskop& h) {
  k.abschnitt_suchen("textasc1", Datei::allgemein, 1);
  // The ascendant's own sign text comes from the primary file, not from a planet file.
  k.abschnitt_suchen(zeichen_schluessel(kAsc, sign_index(h.lon[kAsc])), Datei::primaer, 1);
  bool first = true;
  // Each body Sonne..Pluto inside the window of am_aszendenten gets its own text; "textasc2" comes
  // before the first of them only and is left out when none qualifies.
  for (int p = kSonne; p <= kPluto; ++p) {
    if (!am_aszendenten(h.lon[static_cast<std::size_t>(p)], h.lon[kAsc])) continue;
    if (first) k.abschnitt_suchen("textasc2", Datei::allgemein, 1);
    first = false;
    k.abschnitt_suchen(am_asc_schluessel(p), Datei::primaer, 1);
  }
}

}  // namespace

// Both sides zero give 0, since 0 > 0 fails in both tests.
int hemisphaere_phrase(int day, int night) {
  if (day > 3 * night) return 40;
  if (night > 3 * day) return 41;
  return 0;
}

// Limits use the truncated total. Weights {5, 3, 1, 1} give total 10 and limits 3 and 1, so only
// the first element is emphasised (5 > 3) and none is weak because 1 < 1 fails. An all-zero array
// gives all 0.
std::array<int, 4> element_marken(const std::array<int, 4>& weights) {
  const int total = weights[0] + weights[1] + weights[2] + weights[3];
  std::array<int, 4> marks{};
  for (std::size_t e = 0; e < 4; ++e)
    marks[e] = weights[e] > total / 3 ? 1 : weights[e] < total / 8 ? -1 : 0;
  return marks;
}

bool am_aszendenten(double lon, double asc) {
  // The shift by 5 makes the window half-open. With asc 100, lon 95 gives 0 and lon 109.9 gives
  // 14.9, both inside; lon 110 gives 15 and lon 94 wraps to 359, both outside.
  return std::isfinite(lon) && std::isfinite(asc) && astro::norm360(lon + 5.0 - asc) < 15.0;
}

int aspekt_klasse(int aspect_index) {
  if (aspect_index < 0 || aspect_index > 4) return 0;
  const int c = aspect_index + 1;
  // Indices 0..4 map to 1, 2, 3, 2, 3: index 3 becomes 4 - 2 = 2 and index 4 becomes 5 - 2 = 3.
  return c > 3 ? c - 2 : c;
}

std::string namen_liste(const std::vector<int>& planets) {
  std::string out;
  for (std::size_t i = 0; i < planets.size(); ++i) {
    // Puts ", " between names and " und " before the last one; a single name stands alone and an
    // empty list gives an empty string.
    if (i > 0) out += i + 1 == planets.size() ? " und " : ", ";
    out += name_of(planets[i]);
  }
  return out;
}

std::filesystem::path planeten_datei(const text_kontext& k, int p) {
  return k.deutung_ordner() / planeten_dateiname(p);
}

// Writes, in order, the chapter heading, the sign text, the house text or an ascendant
// cross-reference, a house-emphasis remark, one block per main aspect, and the remarks on personal
// and slow planets.
void planeten_kapitel(text_kontext& k, const chart::horoskop& h, int p, bool mit_zeichen,
                      Kapitel mode, bool asc_pruefen, const RahmenDaten& d) {
  const auto pi = static_cast<std::size_t>(p);
  // Recomputed on each call so the house table matches h and d; a body beyond the table gets house
  // 0, which skips the house emphasis.
  haus_mit_zuschlag_berechnen(k, h, d);
  const int house = pi < k.haus_mit_zuschlag.size() ? k.haus_mit_zuschlag[pi] : 0;
  const std::string name = name_of(p);
  k.abschnitt_suchen(kapitel_schluessel(p), Datei::allgemein, 1);
  // Sign texts are looked up only up to Saturn; the slower planets get none even when mit_zeichen
  // is set.
  if (mit_zeichen && p <= kSaturn)
    k.abschnitt_suchen(zeichen_schluessel(p, sign_index(h.lon[pi])), Datei::extra, 1);

  bool emphasis = true;
  // A first-house planet already described in the ascendant chapter gets a cross-reference instead
  // of its house text. einzel_deutung passes asc_pruefen false because its document has no
  // ascendant chapter.
  if (mode == Kapitel::normal && asc_pruefen && house == 1 &&
      am_aszendenten(h.lon[pi], h.lon[kAsc])) {
    k.stil(&Stile::kopf1);
    k.steuer(" ");
    k.text(name + " im 1. Haus:");
    k.absaetze(1);
    k.stil(&Stile::grund);
    k.steuer(" ");
    k.text(name + "     - Siehe oben: " + name + " am Aszendenten");
    k.absaetze(3);
  } else {
    k.abschnitt_suchen(haus_schluessel(p, house), Datei::extra, 1);
    // In composite mode the house text is still written, but the house emphasis below is skipped.
    emphasis = mode == Kapitel::normal;
  }

  // House emphasis, once per house and document.
  if (emphasis && house >= 1 && house <= 12 && !k.haus_flag[static_cast<std::size_t>(house)]) {
    // haus_flag makes the check run once per house in a document, at the first chapter whose
    // planet stands there. The flag is set even when the house holds two planets or fewer, so
    // later chapters do not check that house again.
    std::vector<int> in_house;
    for (int q = kSonne; q <= kPluto; ++q)
      if (k.haus_mit_zuschlag[static_cast<std::size_t>(q)] == house) in_house.push_back(q);
    // Three or more of Sonne..Pluto in one house count as emphasis. Any pair of an earlier planet
    // that passes the first test with Saturn or Pluto selects the "Haus2-betont" variant.
    if (in_house.size() > 2) {
      int pairs = 0;
      for (std::size_t i = 0; i < in_house.size(); ++i)
        for (std::size_t j = i + 1; j < in_house.size(); ++j) {
          const int a = in_house[i], b = in_house[j];
          if ((a <= 3 || a == 5) && (b == kSaturn || b == kPluto)) ++pairs;
        }
      // The remark reads variable 0 as the house number with a period and variable 1 as the name
      // list; variable 0 is overwritten with the planet name right after.
      k.variable_setzen(0, std::to_string(house) + ".");
      k.variable_setzen(1, namen_liste(in_house));
      k.abschnitt_suchen(pairs > 0 ? "Haus2-betont" : "Haus-betont", Datei::allgemein, 0);
    }
    k.haus_flag[static_cast<std::size_t>(house)] = true;
  }

  // Aspects to the other planets Sonne..Pluto.
  k.variable_setzen(0, name);
  // partners collects every main-aspect partner, also for planets beyond Saturn, because the
  // closing remarks count them; aspect text is written only for Sonne..Saturn.
  std::vector<int> partners;
  bool planet_betont = false;
  int written = 0;
  for (int j = kSonne; j <= kPluto; ++j) {
    if (j == p || !main_aspect(k, p, j)) continue;
    partners.push_back(j);
    if (p > kSaturn) continue;
    // For a planet up to Mars, the "Planet-betont" remark is inserted once, before the third
    // written aspect, when that partner is Saturn or later.
    if (!planet_betont && p <= kMars && j >= kSaturn && written >= 2) {
      k.abschnitt_suchen("Planet-betont", Datei::allgemein, 0);
      planet_betont = true;
    }
    // cls is 1..3 here because main_aspect let only indices 0..4 through; it picks both the
    // heading phrase and the planet-file key.
    const int cls = aspekt_klasse(aspect_of(k, p, j));
    k.stil(&Stile::kopf2);
    k.steuer(" ");
    k.text(name + " in " + std::string(kKlassenPhrase[static_cast<std::size_t>(cls)]) + " zu " +
           name_of(j));
    k.zeilenumbruch();
    k.stil(&Stile::grund);
    k.absaetze(1);
    // Only the earlier planet's file holds the text of a pair, so a later planet points back to
    // that chapter instead of repeating it.
    if (j > p) {
      k.absaetze(1);
      k.abschnitt_suchen(aspekt_schluessel(p, cls, j), Datei::extra, 0);
    } else {
      k.stil(&Stile::grund);
      k.steuer(" ");
      k.text(name + "     - Siehe unter " + name_of(j));
      k.absaetze(2);
    }
    ++written;
  }

  // Phrases 50..59 and 70..79 belong to Sonne..Pluto; another body has none.
  if (p <= kPluto)
    if (auto phrase = k.phrase_holen((mode == Kapitel::composite ? 70 : 50) + p))
      k.variable_setzen(1, format_phrase(*phrase));

  // n counts partners among Sonne..Pluto only; the ascendant and MC are tested separately through
  // aspect indices 0 and 1.
  const auto n = partners.size();
  if (p <= kMars) {
    const auto axis = [&](int axis_body) {
      const int a = aspect_of(k, p, axis_body);
      return a == 0 || a == 1;
    };
    // A personal planet with at most one partner is weak unless it has aspect index 0 or 1 to the
    // ascendant or MC; exactly two partners write neither remark.
    if (n <= 1 && !axis(kAsc) && !axis(kMC))
      k.abschnitt_suchen("PersPlanet-schwach", Datei::allgemein, 0);
    else if (n >= 3)
      k.abschnitt_suchen("PersPlanet-betont", Datei::allgemein, 0);
  }
  // A slow planet that aspects two or more of Sonne..Mars gets the "TranPlanet-betont" remark.
  if (p >= kSaturn && p <= kPluto) {
    int personal = 0;
    for (int j : partners) personal += j <= kMars ? 1 : 0;
    if (personal >= 2) k.abschnitt_suchen("TranPlanet-betont", Datei::allgemein, 0);
  }
}

// Returns empty at three points: the texts cannot be opened (with a message naming the path), the
// output cannot be opened, or dokument_ende fails.
std::string geburts_deutung(text_kontext& k, const chart::horoskop& h, const RahmenDaten& d,
                            const analysis::AnalysisParams& params,
                            const std::filesystem::path& dokumente,
                            const std::filesystem::path& datei) {
  std::string pfad;
  if (!k.kontext_oeffnen(kGeburt, pfad)) {
    k.melden(meldung_wichtige_dateien(pfad));
    return {};
  }
  const bool opened = datei.empty() ? k.ausgabe_oeffnen("GeburtsDeutung", h, nullptr, dokumente)
                                    : k.ausgabe_oeffnen_pfad(datei);
  if (!opened) {
    k.kontext_schliessen_still();
    return {};
  }
  rtf_kopf(k, kGeburt, h, nullptr, d);
  daten_kapitel(k, kGeburt, h, nullptr, nullptr, d);
  k.abschnitt_suchen("texteinl", Datei::allgemein, 1);
  raum_und_elemente(k, h, d, params, false);
  aszendent(k, h);
  // A missing planet file is reported and only that planet's chapter is skipped; the other
  // chapters are still written.
  for (int p = kSonne; p <= kPluto; ++p) {
    const auto file = planeten_datei(k, p);
    if (!k.extra_oeffnen(file)) {
      k.melden(meldung_wichtige_dateien(file.string()));
      continue;
    }
    planeten_kapitel(k, h, p, true, Kapitel::normal, true, d);
    k.extra_schliessen();
  }
  // The context is closed before the document is ended, and the path is returned only when ending
  // succeeds.
  k.kontext_schliessen();
  if (!k.dokument_ende()) return {};
  return k.ausgabe_pfad().string();
}

bool einzel_deutung(text_kontext& k, const chart::horoskop& h, int topic, const RahmenDaten& d,
                    const analysis::AnalysisParams& params, const std::filesystem::path& ziel) {
  std::string pfad;
  if (!k.kontext_oeffnen(kGeburt, pfad)) return false;
  k.plain_setzen();
  if (!k.ausgabe_oeffnen_pfad(ziel)) {
    k.kontext_schliessen_still();
    return false;
  }
  // Topic 25 uses the literal hemisphere keys; kAsc writes only the ascendant chapter.
  if (topic == 25) {
    raum_und_elemente(k, h, d, params, true);
  } else if (topic == kAsc) {
    aszendent(k, h);
  } else {
    // Any other topic must be a body below kAsc; an out-of-range topic closes the context without
    // a message.
    if (topic < 0 || topic >= kAsc) {
      k.kontext_schliessen_still();
      return false;
    }
    // The aspects of the chart with itself are computed only when orbs are given; otherwise the
    // chapter reads k.asp_matrix as it already stands.
    if (d.orbs)
      analysis::asp_compute(k.asp_matrix, analysis::OrbSetup{*d.orbs, d.orb_rule}, d.selected, h,
                            h);
    if (!k.extra_oeffnen(planeten_datei(k, topic))) {
      k.melden(std::string(kKeinDeutungstext));
      k.kontext_schliessen_still();
      return false;
    }
    planeten_kapitel(k, h, topic, true, Kapitel::normal, false, d);
    k.extra_schliessen();
  }
  k.kontext_schliessen();
  return k.dokument_ende();
}

}  // namespace texts
