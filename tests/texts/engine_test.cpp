// The text engine on small module files: section syntax, markers, phrases, the RTF and the
// output file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "texts/meldungen.h"
#include "texts/module_datei.h"
#include "texts/rtf.h"
#include "texts/text_kontext.h"

namespace {

namespace fs = std::filesystem;
using texts::Datei;

const fs::path kInst = fs::path(TARVIC_SOURCE_DIR) / "tests/texts/data/inst";

// A context on the fixture installation with the plain styles, collecting its messages.
struct Engine {
  std::vector<std::string> messages;
  texts::text_kontext k{kInst, [this](const std::string& m) { messages.push_back(m); }};
  Engine() {
    std::string pfad;
    EXPECT_TRUE(k.kontext_oeffnen(texts::kGeburt, pfad)) << pfad;
    EXPECT_TRUE(k.extra_oeffnen(kInst / "deutung/DDMars.txt"));
    k.plain_setzen();
  }
  std::string section(const std::string& key, int level = 0) {
    const std::size_t before = k.ausgabe_text().size();
    k.abschnitt_suchen(key, Datei::extra, level);
    return k.ausgabe_text().substr(before);
  }
};

TEST(TextEngine, SectionSyntax) {
  struct Case {
    const char* key;
    const char* text;
  } cases[] = {
      // The closing point keeps house 1 from matching house 10; without it the first line
      // that begins with the key is taken.
      {"Mar-in-1.", "Mars im ersten Haus\nText eins.\n\n\n"},
      {"Mar-in-1", "Mars im zehnten Haus\nText zehn.\n\n\n"},
      // "final" begins with "fin" and ends the section.
      // "&" continues only with a section later in the file.
      {"Mar-vorwaerts", "Kopf vorwärts\nErster Teil.\nKopf später\nZweiter Teil.\n\n\n"},
      {"Mar-rueckwaerts", "Kopf rückwärts\nNur dieser Teil.\n\n\n"},
      // "@" writes the named section without heading and two paragraph ends, then goes on.
      {"Mar-mit-einbindung",
       "Kopf außen\nVor der Einbindung.\nKopf innen\nEingebundener Text.\n\n\nNach der "
       "Einbindung.\n\n\n"},
      {"Mar-genau-einunddreissig-Zeiche", "Gefunden mit 31 Zeichen.\n\n\n"},
  };
  Engine e;
  for (const auto& c : cases) EXPECT_EQ(e.section(c.key), c.text) << c.key;
  EXPECT_TRUE(e.messages.empty());
}

TEST(TextEngine, KeyErrorsAreReportedAndWriteNothing) {
  Engine e;
  EXPECT_EQ(e.section("Mar-in-13."), "");
  EXPECT_EQ(e.section("Mar-genau-einunddreissig-Zeichen"), "");  // 32 characters
  EXPECT_EQ(e.section(""), "");
  ASSERT_EQ(e.messages.size(), 3u);
  EXPECT_EQ(e.messages[0], "Mar-in-13. - nicht gefunden ");
  EXPECT_EQ(e.messages[1], texts::meldung_schluessel_zu_lang("Mar-genau-einunddreissig-Zeichen"));
  EXPECT_EQ(e.messages[2], " - nicht gefunden ");
}

TEST(TextEngine, SelfInclusionIsSkippedNotRepeated) {
  Engine e;
  EXPECT_EQ(e.section("Mar-kreis"), "Vor dem Kreis.\nNach dem Kreis.\n\n\n");
  ASSERT_EQ(e.messages.size(), 1u);
  EXPECT_EQ(e.messages[0], texts::meldung_einbindung_im_kreis("Mar-kreis"));
}

TEST(TextEngine, Markers) {
  Engine e;
  e.k.variable_setzen(0, "5.");
  e.k.variable_setzen(1, "Sonne, Mond und Venus");
  EXPECT_EQ(e.section("Mar-marker"),
            "Variablen: 5. im Haus, Sonne, Mond und Venus; bleibt: #7 und #x; Person *0 und "
            "$1.\n\n\n");
  // An inserted variable is not expanded again; person markers only with person tables.
  e.k.variable_setzen(0, "#1");
  e.k.personen_setzen({"Anna", "sie"}, {"Ben", "er"});
  EXPECT_EQ(e.k.marker_ersetzen("#0 #1 *0 $1 *9 $"), "#1 Sonne, Mond und Venus Anna er *9 $");
  // Variables hold 119 characters; the result of the passes is cut at 1999.
  e.k.variable_setzen(2, std::string(300, 'v'));
  EXPECT_EQ(e.k.variable(2).size(), texts::kVariableZeichen);
  std::string many;
  for (int i = 0; i < 30; ++i) many += "#2";
  EXPECT_EQ(e.k.marker_ersetzen(many).size(), texts::kMaxZeile);
}

TEST(TextEngine, LongLinesAreCutNotSplit) {
  // A 2500-character line is one line of 1999 characters; its rest must not become a line
  // of its own (here it would end the section with "fin").
  std::string bytes = "key\n" + std::string(1999, 'a') + "fin und weiter\nzweite\nfin\n";
  std::string error;
  const auto f = texts::ModuleFile::from_bytes(bytes, error);
  ASSERT_TRUE(f);
  ASSERT_EQ(f->lines().size(), 4u);
  EXPECT_EQ(f->lines()[1], std::string(1999, 'a'));
  // Characters, not bytes: 1999 umlauts stay whole.
  std::string umlauts;
  for (int i = 0; i < 2100; ++i) umlauts += "ä";
  const auto g = texts::ModuleFile::from_bytes(umlauts, error);
  ASSERT_TRUE(g);
  EXPECT_EQ(g->lines()[0].size(), 2 * texts::kMaxZeile);
}

TEST(TextEngine, ModuleReaderRefusesDamagedFiles) {
  std::string error;
  EXPECT_FALSE(texts::ModuleFile::from_bytes(std::string("a\0b", 3), error));
  EXPECT_FALSE(texts::ModuleFile::read("/dev/zero", error));  // endless: refused, no hang
  EXPECT_FALSE(error.empty());
  // Code page 1252 and UTF-8 lines are both read as UTF-8; CR LF and a BOM are line ends.
  const auto f = texts::ModuleFile::from_bytes("\xEF\xBB\xBFK\xF6ln\r\nK\xC3\xB6ln\r\n", error);
  ASSERT_TRUE(f);
  EXPECT_EQ(f->lines(), (std::vector<std::string>{"Köln", "Köln"}));
}

TEST(TextEngine, PhraseLookup) {
  std::string error;
  // Ascending look-ups read the file once; a lower number costs one rewind.
  auto p = texts::PhraseFile::from_bytes(
      "Kopfzeile\n20 Daten\n  21 eingerueckt\n22\n28 %s: %s\n30x kein Satz\n", error);
  ASSERT_TRUE(p);
  EXPECT_EQ(p->get(20), "Daten");
  EXPECT_EQ(p->get(21), "eingerueckt");
  EXPECT_EQ(p->get(22), "");
  EXPECT_EQ(p->get(25), std::nullopt);
  EXPECT_EQ(p->get(28), "%s: %s");
  EXPECT_EQ(p->rewinds(), 1u);  // only for the missing 25
  EXPECT_EQ(p->get(20), "Daten");
  EXPECT_EQ(p->rewinds(), 2u);
  EXPECT_EQ(p->get(0), "eingerueckt");
  EXPECT_EQ(p->get(30), std::nullopt);
  // Not ascending: every phrase is still found.
  auto q = texts::PhraseFile::from_bytes("40 vierzig\n20 zwanzig\n30 dreissig\n", error);
  ASSERT_TRUE(q);
  for (int n : {20, 30, 40, 20}) EXPECT_TRUE(q->get(n)) << n;
  // Lines are cut at 115 characters.
  auto r = texts::PhraseFile::from_bytes("50 " + std::string(200, 'x') + "\n", error);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->get(50)->size(), texts::kMaxPhrasenZeile - 3);
}

TEST(TextEngine, PhraseFormats) {
  const std::vector<std::string> args{"Häuser", "Koch"};
  struct Case {
    const char* format;
    const char* out;
  } cases[] = {
      {"%s nach %s", "Häuser nach Koch"},
      {"Häuserliste", "Häuserliste"},                   // no conversions: unchanged
      {"100%% %d %s %s %s", "100% %d Häuser Koch %s"},  // never past the arguments
      {"[%-8.3s][%6s]", "[Häu     ][  Koch]"},
      {"Ende %", "Ende %"},
  };
  for (const auto& c : cases) EXPECT_EQ(texts::format_phrase(c.format, args), c.out) << c.format;
}

TEST(TextEngine, RtfText) {
  EXPECT_EQ(texts::rtf_text("a\\b{c}"), "a\\\\b\\{c\\}");
  EXPECT_EQ(texts::rtf_text("Köln – „gut“ ♈"), "K\\'f6ln \\'96 \\'84gut\\'93 \\u9800?");
  EXPECT_EQ(texts::rtf_text("😀\t\x01"), "\\u-10179?\\u-8704?\\tab ");
}

TEST(TextEngine, RtfBodyStyles) {
  std::vector<std::string> messages;
  texts::text_kontext k(kInst, [&](const std::string& m) { messages.push_back(m); });
  std::string pfad;
  ASSERT_TRUE(k.kontext_oeffnen(texts::kGeburt, pfad));
  k.abschnitt_suchen("textSonne", Datei::allgemein, 1);
  k.abschnitt_suchen("Asc-in-leo", Datei::primaer, 2);
  EXPECT_EQ(k.ausgabe_text(),
            "\n\\b\\fs32\\i\\qj Die Sonne\\par\\pard\\plain\n\\par\n\\plain\\qi\\fs24"
            "\\i\\qj Einleitung.\\par\n\\plain\\qi\\fs24\\par\n\\par\n"
            "\n\\b\\fs28\\qj Aszendent L\\'f6we\\par\\pard\\plain\n\\par\n\\plain\\qi\\fs24"
            "\\qj Ein Text \\'fcber den L\\'f6wen: \\{warm\\} \\\\ gro\\'dfz\\'fcgig.\\par\n"
            "\\plain\\qi\\fs24\\par\n\\par\n");
  EXPECT_TRUE(messages.empty());
}

TEST(TextEngine, OpenAndCloseContext) {
  std::vector<std::string> messages;
  // A set whose primary file is missing: the path names it, nothing stays open.
  texts::text_kontext k(kInst, [&](const std::string& m) { messages.push_back(m); });
  std::string pfad;
  EXPECT_FALSE(k.kontext_oeffnen(texts::kJahr, pfad));
  EXPECT_EQ(fs::path(pfad).filename(), "TTallgem.txt");
  EXPECT_FALSE(k.offen());
  // Closing writes "textschluss" of the general file at level 1 and frees the variables.
  ASSERT_TRUE(k.kontext_oeffnen(texts::kGeburt, pfad));
  k.plain_setzen();
  k.variable_setzen(0, "x");
  k.kontext_schliessen();
  EXPECT_EQ(k.ausgabe_text(), "Zum Schluss\n\nAlles Gute.\n\n\n");
  EXPECT_EQ(k.variable(0), "");
  EXPECT_FALSE(k.offen());
  EXPECT_FALSE(k.phrase_holen(20));
  EXPECT_TRUE(messages.empty());
}

}  // namespace
