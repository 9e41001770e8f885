// The partner interpretation: a portrait of each person, the composite chart read planet by
// planet, and the synastry, each aspect between the two named and explained; the persons are
// addressed by name and by pronouns that follow their sex.
#pragma once

#include <array>
#include <filesystem>
#include <string>

#include "analysis/params.h"
#include "texts/rahmen.h"
#include "texts/text_kontext.h"

namespace texts {

using Personentabelle = std::array<std::string, kPersonEintraege>;

// Name (at most 49 characters) and the pronoun and article words of sex 0 (weiblich) or any
// other value.
Personentabelle personentabelle(const std::string& name, int geschlecht);

// The ruler of a sign (0 Widder .. 11 Fische), a body index; the ruler of house h is that of
// sign h - 1.
int zeichen_herrscher(int sign);

// The closing key from the counts of harmonious (h) and challenging (d) aspects:
// "herausfordernd", "harmonisch" or "ausgeglichen".
std::string schluss_schluessel(int h, int d);

// The synastry's state: the two charts with their tables, the threshold and the synastry file.
struct Partner {
  const chart::horoskop* a = nullptr;
  const chart::horoskop* b = nullptr;
  Personentabelle ta, tb;
  int grenzaspekt = 5;
};

// One synastry entry between A's and B's bodies (`c` the alternative body or -1); reads
// k.asp_matrix = aspects of A's bodies with B's.
void partner_aspekt(text_kontext& k, Partner& p, int a, int b, int c, bool mit_text);
// The person text after a group of synastry entries.
void personen_abschluss(text_kontext& k, Partner& p, int i);
// The portrait of one person from the Venus and the Descendant scores; `table` becomes the
// current person's, `partner` stays the partner's.
void personen_betonung(text_kontext& k, const chart::horoskop& h, const Personentabelle& table,
                       const Personentabelle& partner, const RahmenDaten& d);

// The whole document ("PartnerDeutung <A>&<B>.rtf" in `dokumente`, or under `datei`); its
// path, or empty after the message. `composite` is the composite chart of A and B.
std::string partner_deutung(text_kontext& k, const chart::horoskop& a, const chart::horoskop& b,
                            const chart::horoskop& composite, const RahmenDaten& d,
                            const analysis::AnalysisParams& params,
                            const std::filesystem::path& dokumente,
                            const std::filesystem::path& datei = {});

}  // namespace texts
