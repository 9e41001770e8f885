// The rules of the partner interpretation on hand-set aspect tables: both directions of a
// synastry aspect, the pairs at the ascendant, the sign variables, the closing count and the
// portrait scores.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "analysis/aspects.h"
#include "chart/horoskop.h"
#include "texts/partner_deutung.h"
#include "texts/schluessel.h"

namespace {

namespace fs = std::filesystem;

const fs::path kInst = fs::path(TARVIC_SOURCE_DIR) / "tests/texts/data/partner";

constexpr int kKon = 0, kOpp = 1, kTri = 2, kQua = 3;

struct Synastry {
  std::vector<std::string> messages;
  texts::text_kontext k{kInst, [this](const std::string& m) { messages.push_back(m); }};
  chart::horoskop a, b;
  texts::Partner p;
  Synastry() {
    std::string pfad;
    EXPECT_TRUE(k.kontext_oeffnen(texts::kPartner, pfad)) << pfad;
    EXPECT_TRUE(k.extra_oeffnen(kInst / "deutung/ccsyna1.txt"));
    k.plain_setzen();
    k.asp_matrix.clear();
    a.daten.Name = "Anna";
    b.daten.Name = "Bert";
    p = texts::Partner{&a, &b, texts::personentabelle("Anna", 0), texts::personentabelle("Bert", 1),
                       5};
  }
  void set(int x, int y, int aspect) {
    k.asp_matrix.code[x][y] = analysis::make_asp_code(aspect, 0);
  }
  std::string run(int a_body, int b_body, int c = -1) {
    const std::size_t before = k.ausgabe_text().size();
    texts::partner_aspekt(k, p, a_body, b_body, c, true);
    return k.ausgabe_text().substr(before);
  }
};

TEST(PartnerRules, BothDirectionsInOneEntry) {
  Synastry s;
  s.set(3, 4, kTri);  // A's Venus trine B's Mars
  s.set(4, 3, kQua);  // A's Mars square B's Venus
  const std::string out = s.run(3, 4);
  EXPECT_NE(out.find("Venus (Anna) harmonisch zu Mars (Bert)\n"), std::string::npos) << out;
  EXPECT_NE(out.find("Venus (Bert) herausfordernd zu Mars (Anna)\n"), std::string::npos) << out;
  EXPECT_NE(out.find("VENUS BEIDE MARS Anna Bert"), std::string::npos) << out;
}

TEST(PartnerRules, OnlyTheBackwardDirectionSpeaksOfB) {
  Synastry s;
  s.set(4, 3, kTri);  // B's Venus trine A's Mars
  const std::string out = s.run(3, 4);
  EXPECT_NE(out.find("Venus (Bert) harmonisch zu Mars (Anna)\n"), std::string::npos) << out;
  EXPECT_NE(out.find("VENUS HARM MARS Bert Anna"), std::string::npos) << out;
}

TEST(PartnerRules, AscendantPairs) {
  {
    Synastry s;
    s.p.grenzaspekt = 2;
    s.set(23, 0, kTri);  // A's ascendant trine B's Sonne: above the threshold
    EXPECT_EQ(s.run(23, 0), "");
  }
  Synastry s;
  s.p.grenzaspekt = 2;
  s.set(23, 0, kKon);  // A's ascendant conjunct B's Sonne
  s.set(1, 23, kOpp);  // A's Mond opposite B's ascendant
  const std::string out = s.run(23, 0, 1);
  EXPECT_NE(out.find("Asc (Anna) harmonisch zu Sonne (Bert)\n"), std::string::npos) << out;
  EXPECT_NE(out.find("Asc (Bert) herausfordernd zu Mond (Anna)\n"), std::string::npos) << out;
  EXPECT_NE(out.find("ASC BEIDE SONNE"), std::string::npos) << out;
}

TEST(PartnerRules, SignVariablesOfTheSameSign) {
  Synastry s;
  s.a.lon[0] = 45.0;  // Stier
  s.b.lon[0] = 50.0;
  s.set(0, 0, kTri);
  EXPECT_NE(s.run(0, 0).find("VARS STIER-A STIER-GLEICH STIER-C STIER-GLEICH-D"),
            std::string::npos);
}

TEST(PartnerRules, ClosingCount) {
  EXPECT_EQ(texts::schluss_schluessel(6, 4), "ausgeglichen");
  EXPECT_EQ(texts::schluss_schluessel(2, 4), "herausfordernd");
  EXPECT_EQ(texts::schluss_schluessel(7, 4), "harmonisch");
  EXPECT_EQ(texts::schluss_schluessel(0, 0), "ausgeglichen");
}

TEST(PartnerRules, PersonTables) {
  const auto f = texts::personentabelle("Anna", 0);
  const auto m = texts::personentabelle(std::string(60, 'x'), 1);
  EXPECT_EQ(f[7], "Partnerin");
  EXPECT_EQ(m[7], "Partner");
  EXPECT_EQ(m[3], "sein");
  EXPECT_EQ(m[0].size(), 49u);
  EXPECT_EQ(texts::zeichen_herrscher(6), 3);  // Waage: Venus
  EXPECT_EQ(texts::zeichen_herrscher(7), 9);  // Skorpion: Pluto
}

// Equal houses of 30 degrees from 0 Widder, the bodies far from each other.
chart::horoskop houses_from_aries() {
  chart::horoskop h;
  h.haus_ok = 1;
  for (std::size_t i = 1; i <= 12; ++i) h.haus[i] = static_cast<double>(i - 1) * 30.0;
  h.haus[13] = h.haus[1];
  return h;
}

TEST(PartnerRules, PortraitScores) {
  texts::RahmenDaten d;  // no orbs: no aspects
  {
    // Venus in Waage in the 7th house: 3 + 2 for Venus, nobody else.
    chart::horoskop h = houses_from_aries();
    const double lons[10] = {100, 130, 160, 195, 250, 280, 310, 340, 10, 70};
    for (std::size_t i = 0; i < 10; ++i) h.lon[i] = lons[i];
    Synastry s;
    texts::personen_betonung(s.k, h, s.p.ta, s.p.tb, d);
    const std::string out = s.k.ausgabe_text();
    EXPECT_NE(out.find("VENUS-BETONT Anna"), std::string::npos) << out;
    EXPECT_EQ(out.find("WEITERES1\n\n\nVENUS"), std::string::npos) << out;
  }
  {
    // Cusp 7 in Waage (ruler Venus, 2); Mars and Saturn just inside house 7 (1 + 2 each).
    chart::horoskop h = houses_from_aries();
    const double lons[10] = {100, 130, 40, 100, 181, 280, 182, 340, 10, 70};
    for (std::size_t i = 0; i < 10; ++i) h.lon[i] = lons[i];
    Synastry s;
    texts::personen_betonung(s.k, h, s.p.ta, s.p.tb, d);
    const std::string out = s.k.ausgabe_text();
    const auto mars = out.find("MARS-ANDERER"), weiter = out.find("WEITERES1"),
               saturn = out.find("SATURN-ANDERER");
    ASSERT_NE(mars, std::string::npos) << out;
    ASSERT_NE(saturn, std::string::npos) << out;
    EXPECT_LT(mars, weiter);
    EXPECT_LT(weiter, saturn);
  }
}

}  // namespace
