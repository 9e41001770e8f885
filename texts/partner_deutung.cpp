/*
 * Writes the partner interpretation for two charts and their composite. After the header come each
 * person's emphasis, the composite planets from two compo files, the comparison of dominant
 * elements, and the synastry chapters from two syna files. Shared state lives in k: the aspect
 * matrix, the houses with allowance, the person tables and the extra file. Each step sets what it
 * needs before its look-ups, so the order of calls matters. p.grenzaspekt sets the highest aspect
 * number that counts. A missing compo or syna file abandons the document, which keeps what it
 * already holds.
 */
#include "texts/partner_deutung.h"

#include <cmath>

#include "analysis/aspects.h"
#include "analysis/elements.h"
#include "astro/angles.h"
#include "chart/horoskop.h"
#include "texts/geburts_deutung.h"
#include "texts/meldungen.h"
#include "texts/module_datei.h"
#include "texts/schluessel.h"

namespace texts {
namespace {

// Body indices into lon and the aspect matrix: Mond 1, Merkur 2, Venus 3, Jupiter 5.
constexpr int kMond = 1, kMerkur = 2, kVenus = 3, kJupiterK = 5;

int sign_of(double lon) {
  // A non-finite longitude gives sign 0; the result is clamped to 0..11, e.g. 95° gives 3.
  if (!std::isfinite(lon)) return 0;
  const int s = static_cast<int>(astro::norm360(lon) / 30.0);
  return s < 0 ? 0 : s > 11 ? 11 : s;
}

// The aspect number (index + 1) of [x][y] when it counts under the threshold, else 0.
int counts(const text_kontext& k, int x, int y, int grenz) {
  const analysis::asp_code code = k.asp_matrix.at(x, y);
  // Code 0 means no aspect; otherwise the number is the index plus one, e.g. index 1 gives 2,
  // which counts under a threshold of 2 but not of 1.
  if (code == 0) return 0;
  const int number = analysis::asp_index(code) + 1;
  return number >= 1 && number <= grenz ? number : 0;
}

int klasse(int number) {
  // Odd numbers give class 0 and even numbers class 1, e.g. 1 → 0, 2 → 1, 3 → 0; the class indexes
  // kKlassenWort and kKlassenTeil.
  return (number - 1) % 2;
}

constexpr std::array<std::string_view, 2> kKlassenWort{"harmonisch", "herausfordernd"};
// The third part, "beid", is used when the two directions differ in class.
constexpr std::array<std::string_view, 3> kKlassenTeil{"harm", "dish", "beid"};

std::string phrase_text(text_kontext& k, int n) {
  auto p = k.phrase_holen(n);
  return p ? *p : std::string();
}

// Writes the section of each body with the highest score, "weiteres1"/"weiteres2" between.
void best_scores(text_kontext& k, const std::array<int, 10>& scores, std::string_view suffix) {
  // Every body that reaches the maximum is written, ties included: the second gets "weiteres1"
  // before it, and any later one gets "weiteres2".
  int m = scores[0];
  for (int s : scores) m = std::max(m, s);
  int written = 0;
  for (int b = kSonne; b <= kPluto; ++b) {
    if (scores[static_cast<std::size_t>(b)] != m) continue;
    if (written == 1) k.abschnitt_suchen("weiteres1", Datei::allgemein, 0);
    if (written >= 2) k.abschnitt_suchen("weiteres2", Datei::allgemein, 0);
    k.abschnitt_suchen(koerper_name(b) + std::string(suffix), Datei::primaer, 0);
    ++written;
  }
}

}  // namespace

Personentabelle personentabelle(const std::string& name, int geschlecht) {
  // Geschlecht 0 selects the female forms; any other value selects the male ones. The name is cut
  // at 49 characters.
  const bool weiblich = geschlecht == 0;
  return {utf8_cut(name, 49),
          weiblich ? "sie" : "er",
          weiblich ? "Sie" : "Er",
          weiblich ? "ihr" : "sein",
          weiblich ? "sie" : "ihn",
          weiblich ? "ihr" : "ihm",
          weiblich ? "die" : "der",
          weiblich ? "Partnerin" : "Partner",
          ""};
}

int zeichen_herrscher(int sign) {
  static constexpr std::array<int, 12> kRuler{4, 3, 2, 1, 0, 2, 3, 9, 5, 6, 7, 8};
  // The sign is wrapped into 0..11 first, so -1 reads as 11 and 13 as 1.
  return kRuler[static_cast<std::size_t>(((sign % 12) + 12) % 12)];
}

std::string schluss_schluessel(int h, int d) {
  // Integer halves decide: h = 4, d = 7 gives 7 > 6, so "herausfordernd"; h = 4, d = 5 gives
  // "ausgeglichen"; h = 1, d = 2 gives 2 > 1, so "herausfordernd".
  if (d > 3 * h / 2) return "herausfordernd";
  if (h > 3 * d / 2) return "harmonisch";
  return "ausgeglichen";
}

void partner_aspekt(text_kontext& k, Partner& p, int a, int b, int c, bool mit_text) {
  int f = -1, g = -1, k1 = -1, k2 = -1;
  // f/k1 hold a's view of b, with c as the fallback; g/k2 hold the reverse view, which is tried
  // only when a != b.
  if (const int n = counts(k, a, b, p.grenzaspekt)) {
    f = b;
    k1 = klasse(n);
  } else if (c >= 0) {
    if (const int m = counts(k, a, c, p.grenzaspekt)) {
      f = c;
      k1 = klasse(m);
    }
  }
  if (a != b) {
    if (const int n = counts(k, b, a, p.grenzaspekt)) {
      g = b;
      k2 = klasse(n);
    } else if (c >= 0) {
      if (const int m = counts(k, c, a, p.grenzaspekt)) {
        g = c;
        k2 = klasse(m);
      }
    }
  }
  // Nothing is written unless some direction has an aspect within p.grenzaspekt.
  if (f < 0 && g < 0) return;

  const chart::horoskop* first = p.a;
  const chart::horoskop* second = p.b;
  const Personentabelle* current = &p.ta;
  const Personentabelle* partner = &p.tb;
  // When only the reverse direction was found, charts and tables swap, so `current` is the person
  // whose body a makes the aspect.
  int line_class = k1, key_class = k1, partner_body = f;
  if (f >= 0) {
    // Both directions in different classes give the key class "beid"; otherwise the forward class
    // is used.
    if (g >= 0 && k2 != k1) key_class = 2;
  } else {
    first = p.b;
    second = p.a;
    current = &p.tb;
    partner = &p.ta;
    line_class = key_class = k2;
    partner_body = g;
  }
  k.personen_setzen(*current, *partner);

  k.stil(&Stile::kopf2);
  k.steuer(" ");
  k.text(koerper_name(a) + " (" + (*current)[0] + ") " +
         std::string(kKlassenWort[static_cast<std::size_t>(line_class)]) + " zu " +
         koerper_name(partner_body) + " (" + (*partner)[0] + ")");
  k.absaetze(1);
  std::string key = koerper_schluessel(a) + "-" +
                    std::string(kKlassenTeil[static_cast<std::size_t>(key_class)]) + "-";
  // With both directions, "2-" goes into the key and a second heading line names the reverse
  // aspect.
  if (f >= 0 && g >= 0) {
    key += "2-";
    k.text(koerper_name(a) + " (" + (*partner)[0] + ") " +
           std::string(kKlassenWort[static_cast<std::size_t>(k2)]) + " zu " + koerper_name(g) +
           " (" + (*current)[0] + ")");
    k.absaetze(1);
  }
  k.stil(&Stile::grund);
  // Without text the entry only points up to an earlier text.
  if (!mit_text) {
    k.steuer(" ");
    k.text("     siehe oben");
    k.absaetze(2);
    return;
  }
  k.absaetze(1);
  // The key ends with b even when the aspect came through the fallback c.
  key += koerper_schluessel(b);
  const int s = sign_of(first->lon[static_cast<std::size_t>(a)]);
  int t = sign_of(second->lon[static_cast<std::size_t>(b)]);
  // Equal signs move t by 20 so the two phrases differ; e.g. s = t = 4 reads phrases 94 and 114,
  // then 134 and 154.
  if (s == t) t += 20;
  k.variable_setzen(0, phrase_text(k, 90 + s));
  k.variable_setzen(1, phrase_text(k, 90 + t));
  k.variable_setzen(2, phrase_text(k, 130 + s));
  k.variable_setzen(3, phrase_text(k, 130 + t));
  // The section comes from whichever file the caller has placed in the extra slot.
  k.abschnitt_suchen(key, Datei::extra, 0);
}

void personen_abschluss(text_kontext& k, Partner& p, int i) {
  k.personen_setzen(p.ta, p.tb);
  int na = 0, nb = 0;
  // na counts entries [i][j] and nb counts [j][i] for j from Sonne to Jupiter; these choose the
  // "kein", "einer" or "beide" text.
  for (int j = kSonne; j <= kJupiterK; ++j) {
    na += counts(k, i, j, p.grenzaspekt) ? 1 : 0;
    nb += counts(k, j, i, p.grenzaspekt) ? 1 : 0;
  }
  const std::string name = koerper_schluessel(i);
  if (na == 0 && nb == 0) {
    k.abschnitt_suchen("kein-" + name + "-person", Datei::extra, 2);
  } else if (na == 0 || nb == 0) {
    // With only nb, the tables swap so that the text reads from the side that has the aspects.
    if (nb > 0) k.personen_setzen(p.tb, p.ta);
    k.abschnitt_suchen("einer-" + name + "-person", Datei::extra, 2);
  } else {
    // Both look to each other: a text of its own.
    k.abschnitt_suchen("beide-" + name + "-person", Datei::extra, 2);
  }
}

void personen_betonung(text_kontext& k, const chart::horoskop& h, const Personentabelle& table,
                       const Personentabelle& partner, const RahmenDaten& d) {
  k.personen_setzen(table, partner);
  // The matrix is recomputed over h with itself only when orbs are given; otherwise it stays as it
  // was.
  if (d.orbs)
    analysis::asp_compute(k.asp_matrix, analysis::OrbSetup{*d.orbs, d.orb_rule}, d.selected, h, h);
  haus_mit_zuschlag_berechnen(k, h, d);
  const auto house_of = [&](int b) { return k.haus_mit_zuschlag[static_cast<std::size_t>(b)]; };
  // House n uses the ruler of sign n − 1; house_of 0 is treated as no house.
  const auto house_ruler = [](int house) { return zeichen_herrscher(house - 1); };

  std::array<int, 10> scores{};
  scores[static_cast<std::size_t>(zeichen_herrscher(sign_of(h.lon[kVenus])))] += 3;
  if (house_of(kVenus) >= 1) scores[static_cast<std::size_t>(house_ruler(house_of(kVenus)))] += 2;
  for (int j = kSonne; j <= kPluto; ++j) {
    if (j == kVenus) continue;
    const analysis::asp_code code = k.asp_matrix.at(kVenus, j);
    const int number = code == 0 ? 0 : analysis::asp_index(code) + 1;
    if (number < 1 || number > 5) continue;
    // An aspect of Venus numbered 1 to 5 adds 2 for number 1 and 1 for the others.
    scores[static_cast<std::size_t>(j)] += number == 1 ? 2 : 1;
  }
  best_scores(k, scores, "-betont");

  scores = {};
  const double cusp7 = h.haus[7];
  const int desc_ruler = zeichen_herrscher(sign_of(cusp7));
  scores[static_cast<std::size_t>(desc_ruler)] += 2;
  for (int b = kSonne; b <= kPluto; ++b) {
    const auto bi = static_cast<std::size_t>(b);
    if (house_of(b) == 7) {
      scores[bi] += 1;
      const double vorlauf = d.hausvorlauf[bi];
      // A body in the seventh house gains 2 more when it lies within 10° past the cusp, counting
      // the allowance before it. E.g. with cusp 100 and allowance 2, longitude 99 gives 1 < 12;
      // longitude 115 gives 17, which does not count.
      if (astro::norm360(h.lon[bi] - cusp7 + vorlauf) < vorlauf + 10.0) scores[bi] += 2;
    }
    // The descendant's ruler also scores 1 for the ruler of its own house.
    if (b == desc_ruler && house_of(b) >= 1)
      scores[static_cast<std::size_t>(house_ruler(house_of(b)))] += 1;
  }
  k.abschnitt_suchen("anderer", Datei::allgemein, 0);
  best_scores(k, scores, "-anderer");
}

std::string partner_deutung(text_kontext& k, const chart::horoskop& a, const chart::horoskop& b,
                            const chart::horoskop& composite, const RahmenDaten& d,
                            const analysis::AnalysisParams& params,
                            const std::filesystem::path& dokumente,
                            const std::filesystem::path& datei) {
  std::string pfad;
  if (!k.kontext_oeffnen(kPartner, pfad)) {
    k.melden(meldung_wichtige_dateien(pfad));
    return {};
  }
  const bool opened = datei.empty() ? k.ausgabe_oeffnen("PartnerDeutung", a, &b, dokumente)
                                    : k.ausgabe_oeffnen_pfad(datei);
  if (!opened) {
    k.kontext_schliessen_still();
    return {};
  }
  // A document abandoned for missing partner files keeps what it holds.
  const auto abandon = [&] {
    k.melden(meldung_wichtige_dateien("Partnertexte"));
    k.kontext_schliessen_still();
    k.dokument_ende();
    return std::string();
  };
  rtf_kopf(k, kPartner, a, &b, d);
  daten_kapitel(k, kPartner, a, &b, &composite, d);
  k.abschnitt_suchen("texteinl", Datei::allgemein, 1);

  Partner p{&a, &b, personentabelle(a.daten.Name, a.daten.Geschlecht),
            personentabelle(b.daten.Name, b.daten.Geschlecht), 5};
  k.personen_setzen(p.ta, p.tb);
  k.abschnitt_suchen("geburt1", Datei::allgemein, 1);
  personen_betonung(k, a, p.ta, p.tb, d);
  k.abschnitt_suchen("geburt2", Datei::allgemein, 0);
  personen_betonung(k, b, p.tb, p.tb, d);

  // The composite, read planet by planet.
  std::string error;
  auto compo1 = ModuleFile::read(find_file_nocase(k.deutung_ordner(), "cccompo1.txt"), error);
  auto compo2 = ModuleFile::read(find_file_nocase(k.deutung_ordner(), "cccompo2.txt"), error);
  if (!compo1 || !compo2) return abandon();
  k.abschnitt_suchen("composite", Datei::allgemein, 1);
  // The composite is aspected with itself here, replacing the matrix of the second person.
  if (d.orbs)
    analysis::asp_compute(k.asp_matrix, analysis::OrbSetup{*d.orbs, d.orb_rule}, d.selected,
                          composite, composite);
  haus_mit_zuschlag_berechnen(k, composite, d);
  // compo1 serves Sonne and Mond and compo2 serves Merkur, Venus and Mars; each replaces the other
  // in the extra slot.
  k.extra_setzen(std::move(*compo1));
  for (int planet : {kSonne, kMond})
    planeten_kapitel(k, composite, planet, false, Kapitel::composite, false, d);
  k.extra_setzen(std::move(*compo2));
  for (int planet : {kMerkur, kVenus, kMars})
    planeten_kapitel(k, composite, planet, false, Kapitel::composite, false, d);
  k.extra_schliessen();

  auto syna1 = ModuleFile::read(find_file_nocase(k.deutung_ordner(), "ccsyna1.txt"), error);
  auto syna2 = ModuleFile::read(find_file_nocase(k.deutung_ordner(), "ccsyna2.txt"), error);
  if (!syna1 || !syna2) return abandon();

  // The dominant element of each person: the highest sign count, the first on ties.
  const auto dominant = [&](const chart::horoskop& h) {
    analysis::ElementCounts c;
    analysis::element_count(c, h, d.selected, params);
    int best = 0;
    for (int e = 1; e < 4; ++e)
      if (c.at(e, analysis::col_sign) > c.at(best, analysis::col_sign)) best = e;
    return best;
  };
  const int ea = dominant(a), eb = dominant(b);
  k.personen_setzen(p.ta, p.tb);
  k.abschnitt_suchen("vergleich", Datei::allgemein, 1);
  const int lo = std::min(ea, eb), hi = std::max(ea, eb);
  // When a's element index is larger, the tables swap, so the person of the lower element reads
  // first; e.g. ea = 2 and eb = 0 give the key "element0-element2" with b first.
  if (ea > eb) k.personen_setzen(p.tb, p.ta);
  const std::string lo_name(kElementNamen[static_cast<std::size_t>(lo)]);
  const std::string hi_name(kElementNamen[static_cast<std::size_t>(hi)]);
  k.stil(&Stile::kopf2);
  k.steuer(" ");
  k.text(lo_name + " trifft auf " + hi_name);
  k.kopf_enden(2);
  k.abschnitt_suchen(lo_name + "-" + hi_name, Datei::primaer, 0);

  // Without orbs the matrix is cleared, so every count after this is 0.
  if (d.orbs)
    analysis::asp_compute(k.asp_matrix, analysis::OrbSetup{*d.orbs, d.orb_rule}, d.selected, a, b);
  else
    k.asp_matrix.clear();
  k.extra_setzen(std::move(*syna1));
  k.personen_setzen(p.ta, p.tb);
  // A threshold of 2 lets only aspect numbers 1 and 2 count for the ascendant.
  p.grenzaspekt = 2;
  // The ascendant entries, Sonne with Mond and Venus with Mars taken as pairs.
  const auto pair_partner = [&](int x, int i) {
    // A pair means x aspects i and i + 1 aspects x, or the reverse of both.
    const bool forward_pair = counts(k, x, i, p.grenzaspekt) && counts(k, i + 1, x, p.grenzaspekt);
    const bool backward_pair = counts(k, i, x, p.grenzaspekt) && counts(k, x, i + 1, p.grenzaspekt);
    return forward_pair || backward_pair;
  };
  bool skip_next = false;
  for (int i : {kSonne, kMond, kVenus, kMars}) {
    if (skip_next) {
      skip_next = false;
      continue;
    }
    int c = -1;
    // For example, Asc to Sonne and Mond to Asc give one entry for Sonne, with Mond as its
    // fallback, and Mond's own turn is skipped.
    if ((i == kSonne || i == kVenus) && pair_partner(kAsc, i)) {
      c = i + 1;
      skip_next = true;
    }
    partner_aspekt(k, p, kAsc, i, c, true);
  }

  p.grenzaspekt = 5;
  k.abschnitt_suchen("vertraglich", Datei::allgemein, 1);
  for (int i : {kSonne, kMond}) {
    k.personen_setzen(p.ta, p.tb);
    // Each starts at its own body, so Sonne–Sonne and Mond–Mond appear, with the reverse check
    // skipped; Merkur and Saturn are left out.
    for (int j = i; j <= 8; ++j) {
      if (j == kMerkur || j == kSaturn) continue;
      partner_aspekt(k, p, i, j, -1, true);
    }
    personen_abschluss(k, p, i);
  }
  k.abschnitt_suchen("comunikat", Datei::allgemein, 1);
  k.personen_setzen(p.ta, p.tb);
  for (int j = kSonne; j <= kPluto; ++j) partner_aspekt(k, p, kMerkur, j, -1, true);
  personen_abschluss(k, p, kMerkur);
  k.abschnitt_suchen("zuneigung", Datei::allgemein, 1);
  for (int i : {kVenus, kMars}) {
    k.personen_setzen(p.ta, p.tb);
    // These bodies were described already, so the entries only point back ("siehe oben").
    for (int j : {kSonne, kMond, kMerkur}) partner_aspekt(k, p, i, j, -1, false);
    // Venus with Mars stands in the Venus group already.
    for (int j = kVenus; j <= 8; ++j)
      if (j != kSaturn && !(i == kMars && j == kVenus)) partner_aspekt(k, p, i, j, -1, true);
    personen_abschluss(k, p, i);
  }

  // Threshold 4 for the problem chapter; syna2 replaces syna1 in the extra slot.
  p.grenzaspekt = 4;
  k.extra_setzen(std::move(*syna2));
  k.abschnitt_suchen("problem", Datei::allgemein, 1);
  for (int i : {kSaturn, kPluto}) {
    k.personen_setzen(p.ta, p.tb);
    bool skip = false;
    for (int j : {kSonne, kMond, kVenus, kMars}) {
      if (skip) {
        skip = false;
        continue;
      }
      int c = -1;
      // Only Pluto pairs Sonne with Mond and Venus with Mars; Saturn takes each body alone.
      if (i == kPluto && (j == kSonne || j == kVenus) && pair_partner(kPluto, j)) {
        c = j + 1;
        skip = true;
      }
      partner_aspekt(k, p, i, j, c, true);
    }
  }

  k.abschnitt_suchen("schluswort", Datei::allgemein, 1);
  int h = 0, dd = 0;
  // Counts ordered pairs from Sonne to Jupiter in the current synastry matrix, up to number 5, by
  // class.
  for (int x = kSonne; x <= kJupiterK; ++x)
    for (int y = kSonne; y <= kJupiterK; ++y) {
      const int n = counts(k, x, y, 5);
      if (n == 0) continue;
      (klasse(n) == 0 ? h : dd) += 1;
    }
  k.abschnitt_suchen(schluss_schluessel(h, dd), Datei::primaer, 0);
  // Four or more challenging aspects add the "schicksal" section.
  if (dd >= 4) k.abschnitt_suchen("schicksal", Datei::primaer, 0);
  k.extra_schliessen();
  k.kontext_schliessen();
  if (!k.dokument_ende()) return {};
  return k.ausgabe_pfad().string();
}

}  // namespace texts
