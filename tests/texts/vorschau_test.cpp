// The yearly preview on hand-made hit lists: text numbers and repeats, houses of retrograde
// passes, the bodies and targets it describes, and the quarters across a year end.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "astro/calendar.h"
#include "chart/horoskop.h"
#include "texts/jahresvorschau.h"
#include "texts/meldungen.h"
#include "texts/schluessel.h"

namespace {

namespace fs = std::filesystem;
using analysis::TransitHit;

// Directory in the source tree holding the program and deutung files the preview reads; the last
// test copies parts of it into a sandbox.
const fs::path kInst = fs::path(TARVIC_SOURCE_DIR) / "tests/texts/data/vorschau";

// The chained assignment gives exact, entry and exit the same noon Julian day, then widens entry
// and exit by five days each, e.g. 10.02.2025 spans 05.02 to 15.02.
TransitHit hit(int moving, int target, int aspect, int motion, int day, int month, int year,
               bool fixed = false) {
  TransitHit h;
  h.moving = moving;
  h.target = target;
  h.aspect = aspect;
  h.motion = motion;
  h.day = day;
  h.month = month;
  h.year = year;
  h.exact_day_jd = h.entry_jd = h.exit_jd = astro::julian_day(month, day, year, 12.0, true);
  h.entry_jd -= 5;
  h.exit_jd += 5;
  h.fixed = fixed;
  return h;
}

// The callback captures this, so messages reach this object only while it stays where it was
// built; each test keeps its Preview local.
struct Preview {
  std::vector<std::string> messages;
  texts::text_kontext k{kInst, [this](const std::string& m) { messages.push_back(m); }};
  std::string text;
  // Plain text is forced and the period is twelve months from the given start; the checked text
  // comes from the context, not from the written file.
  void run(const std::vector<TransitHit>& hits, int start_month, int start_year) {
    chart::horoskop h;
    h.daten.Gregorianisch = 1;
    k.immer_klartext(true);
    const fs::path out = fs::path(testing::TempDir()) / "vorschau_test.txt";
    const std::string path = texts::jahresvorschau(k, h, texts::RahmenDaten{}, hits,
                                                   {start_month, start_year, 12}, {}, out);
    // ASSERT only leaves run, so after a failed call text stays empty and the later has checks
    // fail as well.
    ASSERT_FALSE(path.empty());
    text = k.ausgabe_text();
  }
  bool has(const std::string& s) const { return text.find(s) != std::string::npos; }
  // Returns npos when the string is absent.
  std::size_t at(const std::string& s) const { return text.find(s); }
};

TEST(YearPreview, RepeatsReferToTheFirstText) {
  Preview p;
  // Two fixed house entries, then Saturn square Sonne direct, retrograde, direct.
  p.run({hit(5, 39, 0, 0, 1, 1, 2025, true), hit(6, 36, 0, 0, 1, 1, 2025, true),
         hit(6, 0, 3, 0, 10, 2, 2025), hit(6, 0, 3, 1, 10, 5, 2025), hit(6, 0, 3, 0, 10, 8, 2025)},
        1, 2025);
  EXPECT_TRUE(p.has("Jupiter im 9. Haus\nText 1 - "));
  EXPECT_TRUE(p.has("Saturn im 6. Haus\nText 2 - "));
  EXPECT_TRUE(p.has("Saturn direkt Quadrat Sonne\nText 3 - "));
  EXPECT_TRUE(p.has("Saturn rückläufig Quadrat Sonne\nText 4 - "));
  EXPECT_TRUE(p.has("SATURN DIREKT QUADRAT SONNE"));
  EXPECT_TRUE(p.has("SATURN RUECKLAEUFIG QUADRAT SONNE"));
  // The third pass: no new number, the reference to text 3 and the Saturn remark.
  EXPECT_FALSE(p.has("Text 5"));
  // The third direct pass reuses text 3's number, so only the reference and the remark follow its
  // heading.
  EXPECT_TRUE(p.has("WIE TEXT 3\n\n\nSATURN ERNEUT"));
  EXPECT_TRUE(p.has(" - genau: 10.08.2025"));
  // A 01.01.2025 house hit would start 27.12.2024 through the five-day widening; its absence shows
  // no period is printed for houses.
  EXPECT_FALSE(p.has("Jupiter im 9. Haus\nText 1 - 27.12.2024 bis"));  // houses have no end
}

TEST(YearPreview, RetrogradeHouseEntryIsTheHouseBefore) {
  Preview p;
  // Motion values 1, 3 and 2 on the same target give the three wordings checked below.
  p.run({hit(5, 35, 0, 1, 3, 3, 2025), hit(5, 35, 0, 3, 4, 4, 2025), hit(5, 35, 0, 2, 5, 5, 2025)},
        1, 2025);
  EXPECT_TRUE(p.has("Jupiter rückläufig tritt in das 4. Haus"));
  EXPECT_TRUE(p.has("JUPITER HAUS 4 RUECKLAEUFIG"));
  // Class 3 is the house before as well, but its key has no "-r"; class 2 names the house.
  EXPECT_TRUE(p.has("Jupiter nähert sich rückläufig dem 4. Haus"));
  EXPECT_TRUE(p.has("Jupiter nähert sich direkt dem 5. Haus"));
  // The whole message is compared, so the trailing blank of the key must match.
  EXPECT_NE(std::find(p.messages.begin(), p.messages.end(), "Jup-in-5. - nicht gefunden "),
            p.messages.end());
}

TEST(YearPreview, OnlySlowBodiesAndDescribedTargets) {
  Preview p;
  // Of these five hits only Uranus to target 24 should survive; the others are a house cusp, the
  // ascendant, Mars and the node.
  p.run({hit(7, 35, 0, 0, 3, 3, 2025), hit(7, 23, 0, 0, 4, 3, 2025), hit(4, 0, 0, 0, 5, 3, 2025),
         hit(5, 10, 0, 0, 6, 3, 2025), hit(7, 24, 0, 0, 7, 3, 2025)},
        1, 2025);
  EXPECT_FALSE(p.has("Uranus direkt tritt"));  // Uranus over a house cusp
  EXPECT_FALSE(p.has("Konjunktion Asc"));      // over the ascendant
  EXPECT_FALSE(p.has("Mars direkt"));          // Mars is no preview body
  EXPECT_FALSE(p.has("Konjunktion Mknoten"));  // the node is no target
  EXPECT_TRUE(p.has("Uranus direkt Konjunktion MC\nText 1 - "));
  EXPECT_TRUE(p.has("URANUS KONJUNKTION MC"));  // key "Ura-d-Con-MC " with its blank
}

TEST(YearPreview, QuartersFromNovemberCrossTheYear) {
  Preview p;
  // The four hits alternate direct and retrograde passes of Saturn square Sonne, one in each
  // quarter.
  p.run({hit(6, 0, 3, 0, 10, 11, 2024), hit(6, 0, 3, 1, 10, 3, 2025), hit(6, 0, 3, 0, 10, 6, 2025),
         hit(6, 0, 3, 1, 10, 9, 2025)},
        11, 2024);
  const std::string q[] = {"November 2024 bis Januar 2025", "Februar 2025 bis April 2025",
                           "Mai 2025 bis Juli 2025", "August 2025 bis Oktober 2025"};
  for (std::size_t i = 0; i < 4; ++i) {
    ASSERT_TRUE(p.has(q[i])) << q[i];
    if (i > 0) {
      EXPECT_LT(p.at(q[i - 1]), p.at(q[i]));
    }
  }
  // The March retrograde pass must sit under the second quarter's heading, after it and before the
  // third.
  EXPECT_LT(p.at(q[1]), p.at("genau: 10.03.2025"));
  EXPECT_LT(p.at("genau: 10.03.2025"), p.at(q[2]));
}

TEST(YearPreview, MissingTransitFilesStopTheDocument) {
  const fs::path dir = fs::path(testing::TempDir()) / "vorschau_ohne";
  // The directory is cleared first so files left from an earlier run cannot supply the transit
  // texts.
  fs::remove_all(dir);
  fs::create_directories(dir / "deutung");
  fs::copy(kInst / "program", dir / "program", fs::copy_options::recursive);
  // Only two deutung files are copied, so the transit text files are missing.
  fs::copy_file(kInst / "deutung/TTallgem.txt", dir / "deutung/TTallgem.txt");
  fs::copy_file(kInst / "deutung/TTprimar.txt", dir / "deutung/TTprimar.txt");
  std::vector<std::string> messages;
  texts::text_kontext k{dir, [&](const std::string& m) { messages.push_back(m); }};
  chart::horoskop h;
  const std::string path =
      texts::jahresvorschau(k, h, texts::RahmenDaten{}, {}, {1, 2025, 12}, dir, dir / "x.rtf");
  // The refusal shows as an empty path, exactly one message and no output file.
  EXPECT_TRUE(path.empty());
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], texts::meldung_wichtige_dateien("Transittexte"));
  EXPECT_FALSE(fs::exists(dir / "x.rtf"));
}

}  // namespace
