// The rules of the birth interpretation on small charts: hemispheres, element marks, the
// ascendant, house emphasis once per house, and the aspect rules of the planet chapter.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "analysis/aspects.h"
#include "chart/example_chart.h"
#include "chart/horoskop.h"
#include "settings/shipped_settings.h"
#include "texts/geburts_deutung.h"
#include "texts/meldungen.h"

namespace {

namespace fs = std::filesystem;

const fs::path kInst = fs::path(TARVIC_SOURCE_DIR) / "tests/texts/data/geburt";

TEST(BirthRules, Facts) {
  EXPECT_EQ(texts::hemisphaere_phrase(7, 2), 40);  // 7 > 6
  EXPECT_EQ(texts::hemisphaere_phrase(6, 2), 0);
  EXPECT_EQ(texts::hemisphaere_phrase(2, 7), 41);
  EXPECT_EQ(texts::element_marken({8, 3, 1, 0}), (std::array<int, 4>{1, 0, 0, -1}));
  EXPECT_EQ(texts::element_marken({0, 0, 0, 0}), (std::array<int, 4>{0, 0, 0, 0}));
  struct Asc {
    double lon, asc;
    bool on;
  } asc_cases[] = {{96.0, 100.0, true},  {95.0, 100.0, true},   {94.9, 100.0, false},
                   {109.9, 100.0, true}, {110.0, 100.0, false}, {357.0, 2.0, true}};
  for (const auto& c : asc_cases) EXPECT_EQ(texts::am_aszendenten(c.lon, c.asc), c.on) << c.lon;
  EXPECT_EQ(texts::aspekt_klasse(0), 1);
  EXPECT_EQ(texts::aspekt_klasse(1), 2);
  EXPECT_EQ(texts::aspekt_klasse(3), 2);
  EXPECT_EQ(texts::aspekt_klasse(2), 3);
  EXPECT_EQ(texts::aspekt_klasse(4), 3);
  EXPECT_EQ(texts::aspekt_klasse(5), 0);
  EXPECT_EQ(texts::namen_liste({0, 2, 4}), "Sonne, Merkur und Mars");
  EXPECT_EQ(texts::namen_liste({3}), "Venus");
}

// A chart with 30-degree houses from 0 Widder and every planet alone in a house of its own.
chart::horoskop equal_chart() {
  chart::horoskop h;
  h.haus_ok = 1;
  for (std::size_t i = 1; i <= 12; ++i) h.haus[i] = static_cast<double>(i - 1) * 30.0;
  h.haus[13] = h.haus[1];
  h.lon[23] = 0.0;
  h.lon[24] = 270.0;
  for (std::size_t p = 0; p < 10; ++p) h.lon[p] = 45.0 + 30.0 * static_cast<double>(p) / 1.0;
  return h;
}

struct Chapter {
  std::vector<std::string> messages;
  texts::text_kontext k{kInst, [this](const std::string& m) { messages.push_back(m); }};
  texts::RahmenDaten d;
  Chapter() {
    std::string pfad;
    EXPECT_TRUE(k.kontext_oeffnen(texts::kGeburt, pfad)) << pfad;
    k.plain_setzen();
    d.hausvorlauf.fill(1);
  }
  std::string write(const chart::horoskop& h, int p, bool check = true) {
    const std::size_t before = k.ausgabe_text().size();
    k.extra_oeffnen(texts::planeten_datei(k, p));
    texts::planeten_kapitel(k, h, p, true, texts::Kapitel::normal, check, d);
    return k.ausgabe_text().substr(before);
  }
  void aspect(int a, int b, int index) {
    const auto code = analysis::make_asp_code(index, 0);
    k.asp_matrix.code[static_cast<std::size_t>(a)][static_cast<std::size_t>(b)] = code;
    k.asp_matrix.code[static_cast<std::size_t>(b)][static_cast<std::size_t>(a)] = code;
  }
};

TEST(BirthRules, HouseEmphasisOncePerHouse) {
  struct Case {
    std::vector<int> in_tenth;
    const char* text;
  } cases[] = {
      {{0, 2, 4}, "HAUS 10. Sonne, Merkur und Mars\n"},
      {{3, 4, 6}, "HAUS2 10. Venus, Mars und Saturn\n"},  // Venus before Saturn
      {{4, 6, 9}, "HAUS 10. Mars, Saturn und Pluto\n"},   // Mars pairs with neither
      {{0, 4}, nullptr},                                  // two planets: no emphasis
  };
  for (const auto& c : cases) {
    chart::horoskop h = equal_chart();
    double lon = 275.0;
    for (int p : c.in_tenth) {
      h.lon[static_cast<std::size_t>(p)] = lon;
      lon += 5.0;
    }
    for (std::size_t p = 0; p < 10; ++p)  // the others out of the tenth house
      if (h.lon[p] >= 269.0 && h.lon[p] < 300.0 &&
          std::find(c.in_tenth.begin(), c.in_tenth.end(), static_cast<int>(p)) == c.in_tenth.end())
        h.lon[p] = 150.0 + static_cast<double>(p);
    Chapter ch;
    const std::string first = ch.write(h, c.in_tenth[0]);
    const std::string second = ch.write(h, c.in_tenth[1]);
    if (c.text) {
      EXPECT_NE(first.find(c.text), std::string::npos) << first;
    } else {
      EXPECT_EQ(first.find("HAUS"), std::string::npos) << first;
    }
    EXPECT_EQ(second.find("HAUS"), std::string::npos) << second;
    EXPECT_TRUE(ch.k.haus_flag[10]);
  }
}

TEST(BirthRules, AscendantInTheFirstHouse) {
  // Sonne 4 degrees before the ascendant stays in house 12; half a degree before it the
  // allowance moves it into house 1, and its chapter refers to the ascendant chapter.
  chart::horoskop h = equal_chart();
  h.lon[0] = 356.0;
  Chapter a;
  a.write(h, 0);
  EXPECT_NE(std::find(a.messages.begin(), a.messages.end(), "Son-in-12. - nicht gefunden "),
            a.messages.end());
  h.lon[0] = 359.5;
  Chapter b;
  const std::string out = b.write(h, 0);
  EXPECT_NE(out.find("Sonne im 1. Haus:\nSonne     - Siehe oben: Sonne am Aszendenten\n\n\n"),
            std::string::npos)
      << out;
  EXPECT_EQ(out.find("SONNE-HAUS-1"), std::string::npos);
  // Without the check (single-topic text) the house text is written.
  Chapter c;
  EXPECT_NE(c.write(h, 0, false).find("SONNE-HAUS-1"), std::string::npos);
}

TEST(BirthRules, Aspects) {
  chart::horoskop h = equal_chart();
  {
    // Mars to Jupiter, Saturn, Uranus: "Planet-betont" just before the third aspect.
    Chapter c;
    c.aspect(4, 5, 2);
    c.aspect(4, 6, 3);
    c.aspect(4, 7, 0);
    const std::string out = c.write(h, 4);
    const auto jup = out.find("Mars in harmonischem Aspekt zu Jupiter\n");
    const auto sat = out.find("Mars in herausforderndem Aspekt zu Saturn\n");
    const auto betont = out.find("PLANET-BETONT");
    const auto ura = out.find("Mars in Konjunktion zu Uranus\n");
    ASSERT_NE(ura, std::string::npos) << out;
    EXPECT_LT(jup, sat);
    EXPECT_LT(sat, betont);
    EXPECT_LT(betont, ura);
    // Three partners: "PersPlanet-betont", with phrase 54 as variable #1.
    EXPECT_NE(out.find("PERS-BETONT Mars Zusatz fuer Mars"), std::string::npos) << out;
    EXPECT_NE(std::find(c.messages.begin(), c.messages.end(), "Mar-har-Jup - nicht gefunden "),
              c.messages.end());
  }
  {
    // The Sonne-Mond trigon stands in Sonne's chapter; Mond's only refers to it.
    Chapter c;
    c.aspect(0, 1, 2);
    const std::string mond = c.write(h, 1);
    EXPECT_NE(mond.find("Mond in harmonischem Aspekt zu Sonne\n\nMond     - Siehe unter Sonne\n\n"),
              std::string::npos)
        << mond;
    EXPECT_NE(mond.find("PERS-SCHWACH Mond"), std::string::npos);
  }
  struct Personal {
    int axis_aspect;  // aspect of Venus to the MC, -1 none
    const char* expected;
  } venus_cases[] = {{0, nullptr}, {1, nullptr}, {2, "PERS-SCHWACH Venus"}, {-1, "PERS-SCHWACH"}};
  for (const auto& v : venus_cases) {
    Chapter c;
    if (v.axis_aspect >= 0) c.aspect(3, 24, v.axis_aspect);
    const std::string out = c.write(h, 3);
    if (v.expected)
      EXPECT_NE(out.find(v.expected), std::string::npos) << v.axis_aspect;
    else
      EXPECT_EQ(out.find("PERS-"), std::string::npos) << v.axis_aspect;
  }
  struct Transpersonal {
    std::vector<int> partners;
    bool betont;
  } saturn_cases[] = {{{1, 7}, false}, {{0, 2}, true}};
  for (const auto& s : saturn_cases) {
    Chapter c;
    for (int j : s.partners) c.aspect(6, j, 2);
    const std::string out = c.write(h, 6);
    EXPECT_EQ(out.find("TRAN-BETONT Saturn") != std::string::npos, s.betont) << out;
  }
}

TEST(BirthRules, WholeDocument) {
  std::vector<std::string> messages;
  texts::text_kontext k(kInst, [&](const std::string& m) { messages.push_back(m); });
  char tmpl[] = "/tmp/texts_geburt_XXXXXX";
  const fs::path tmp = mkdtemp(tmpl);
  chart::horoskop h = chart::example_chart();
  h.daten.Name = "Anna";
  const auto orbs = storage::shipped_orb_tables();
  const std::vector<int> selected = chart::selected_bodies(chart::BodySwitches{});
  texts::RahmenDaten d;
  d.hausvorlauf.fill(1);
  d.orbs = &orbs;
  d.selected = selected;
  const analysis::AnalysisParams params;
  const std::string path = texts::geburts_deutung(k, h, d, params, tmp);
  EXPECT_EQ(path, (tmp / "GeburtsDeutung Anna.rtf").string());
  EXPECT_TRUE(fs::exists(path));
  // Nine planet files are missing in the fixture: each is named, the other chapters written.
  int missing_files = 0;
  for (const auto& m : messages) {
    if (m.starts_with("Wichtige Dateien ("))
      ++missing_files;
    else
      EXPECT_TRUE(m.ends_with(" - nicht gefunden ")) << m;
  }
  EXPECT_EQ(missing_files, 9);
  // The single-topic text: plain, no RTF; a body without a file is refused with its message.
  messages.clear();
  EXPECT_TRUE(texts::einzel_deutung(k, h, 0, d, params, tmp / "deut.rtf"));
  EXPECT_FALSE(texts::einzel_deutung(k, h, 5, d, params, tmp / "deut.rtf"));
  EXPECT_EQ(messages.back(), texts::kKeinDeutungstext);
  fs::remove_all(tmp);
}

}  // namespace
