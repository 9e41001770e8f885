// The interpretation document: its file in the documents folder, the RTF frame, and a
// whole document read back by LibreOffice when it is installed.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "chart/example_chart.h"
#include "chart/horoskop.h"
#include "settings/shipped_settings.h"
#include "texts/meldungen.h"
#include "texts/rahmen.h"
#include "texts/text_kontext.h"

namespace {

namespace fs = std::filesystem;

// Fixture installation holding the text files these tests read.
const fs::path kInst = fs::path(TARVIC_SOURCE_DIR) / "tests/texts/data/inst";

struct TempDir {
  fs::path path;
  TempDir() {
    // mkdtemp replaces the XXXXXX and creates the folder with owner-only access.
    char tmpl[] = "/tmp/texts_test_XXXXXX";
    path = mkdtemp(tmpl);
  }
  // Owner rights come back first, so a folder a test made read-only can still be removed; errors
  // go into ec because a destructor must not throw.
  ~TempDir() {
    std::error_code ec;
    fs::permissions(path, fs::perms::owner_all, ec);
    fs::remove_all(path, ec);
  }
};

// Returns the whole file as bytes, or an empty string when it cannot be opened.
std::string read_file(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(TextDocument, OutputFileName) {
  TempDir tmp;
  std::vector<std::string> messages;
  texts::text_kontext k(kInst, [&](const std::string& m) { messages.push_back(m); });
  chart::horoskop a, b;
  // The blanks around the name are dropped; the file name is the kind, a blank, the name and .rtf.
  a.daten.Name = " Anna Beispiel ";
  b.daten.Name = "../Ben/Test";
  const fs::path docs = tmp.path / "Dokumente";  // created when missing
  ASSERT_TRUE(k.ausgabe_oeffnen("GeburtsDeutung", a, nullptr, docs));
  EXPECT_EQ(k.ausgabe_pfad(), docs / "GeburtsDeutung Anna Beispiel.rtf");
  // A second name joins with "&"; a "/" in a name never leaves the folder.
  ASSERT_TRUE(k.ausgabe_oeffnen("PartnerDeutung", a, &b, docs));
  EXPECT_EQ(k.ausgabe_pfad(), docs / "PartnerDeutung Anna Beispiel&.._Ben_Test.rtf");
  // A long name is cut so that the file name (and the new file beside it) stays within 255
  // bytes.
  a.daten.Name = std::string(400, 'x');
  ASSERT_TRUE(k.ausgabe_oeffnen("GeburtsDeutung", a, nullptr, docs));
  EXPECT_EQ(k.ausgabe_pfad().filename().string().size(), 230u);
  k.text("Inhalt");
  ASSERT_TRUE(k.dokument_ende());
  // dokument_ende appends the closing brace of the RTF group after the written text.
  EXPECT_EQ(read_file(k.ausgabe_pfad()), "Inhalt}");
  EXPECT_TRUE(messages.empty());
}

TEST(TextDocument, UnwritableFolderIsReported) {
  // Root ignores folder permissions, so the failure could not be provoked.
  if (geteuid() == 0) GTEST_SKIP() << "root writes into any folder";
  TempDir tmp;
  // Read and enter only: no file can be created in the folder.
  fs::permissions(tmp.path, fs::perms::owner_read | fs::perms::owner_exec);
  std::vector<std::string> messages;
  texts::text_kontext k(kInst, [&](const std::string& m) { messages.push_back(m); });
  chart::horoskop a;
  a.daten.Name = "Anna";
  EXPECT_FALSE(k.ausgabe_oeffnen("GeburtsDeutung", a, nullptr, tmp.path));
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0],
            texts::meldung_datei_fehler((tmp.path / "GeburtsDeutung Anna.rtf").string()));
}

TEST(TextDocument, FolderThatIsAFileIsReported) {
  TempDir tmp;
  std::ofstream(tmp.path / "datei") << "x";
  std::vector<std::string> messages;
  texts::text_kontext k(kInst, [&](const std::string& m) { messages.push_back(m); });
  chart::horoskop a;
  // The documents folder is an existing regular file and cannot be created; with no output open,
  // dokument_ende fails as well.
  EXPECT_FALSE(k.ausgabe_oeffnen("GeburtsDeutung", a, nullptr, tmp.path / "datei"));
  EXPECT_FALSE(k.dokument_ende());
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find("Schwerwiegender Datei-Fehler ("), std::string::npos);
}

TEST(TextDocument, DocumentsFolder) {
  TempDir tmp;
  const std::string home = tmp.path.string();
  // With no settings file and no override the folder is Documents in the home folder; an override
  // has $HOME replaced by the home path.
  EXPECT_EQ(texts::dokumente_ordner(home.c_str(), nullptr, nullptr), tmp.path / "Documents");
  EXPECT_EQ(texts::dokumente_ordner(home.c_str(), nullptr, "$HOME/Texte"), tmp.path / "Texte");
  fs::create_directories(tmp.path / ".config");
  // user-dirs.dirs holds KEY="value" lines; XDG_DOCUMENTS_DIR is found past the comment and the
  // desktop entry.
  std::ofstream(tmp.path / ".config/user-dirs.dirs")
      << "# "
         "Kommentar\nXDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\nXDG_DOCUMENTS_DIR=\"$HOME/"
         "Dokumente\"\n";
  EXPECT_EQ(texts::dokumente_ordner(home.c_str(), nullptr, nullptr), tmp.path / "Dokumente");
  // Without a home folder the result is an empty path.
  EXPECT_EQ(texts::dokumente_ordner(nullptr, nullptr, nullptr), fs::path());
}

// A whole document: header, title page, chart-data chapter, a section and the end.
std::string example_document(const fs::path& folder, std::vector<std::string>& messages) {
  // The name holds braces and a backslash and the user an ë, so the file tests the escaping of RTF
  // syntax and of non-ASCII text.
  texts::text_kontext k(kInst, [&](const std::string& m) { messages.push_back(m); });
  std::string pfad;
  EXPECT_TRUE(k.kontext_oeffnen(texts::kGeburt, pfad));
  chart::horoskop h = chart::example_chart();
  h.daten.Name = "Anna {Müller}\\";
  const auto orbs = storage::shipped_orb_tables();
  const std::vector<int> selected = chart::selected_bodies(chart::BodySwitches{});
  texts::RahmenDaten d;
  d.benutzer = "Zoë";
  d.datum = "15.12.2026";
  d.hausvorlauf.fill(1);
  d.orbs = &orbs;
  d.selected = selected;
  EXPECT_TRUE(k.ausgabe_oeffnen("GeburtsDeutung", h, nullptr, folder));
  texts::rtf_kopf(k, texts::kGeburt, h, nullptr, d);
  texts::daten_kapitel(k, texts::kGeburt, h, nullptr, nullptr, d);
  k.abschnitt_suchen("Asc-in-leo", texts::Datei::primaer, 1);
  k.kontext_schliessen();
  EXPECT_TRUE(k.dokument_ende());
  return k.ausgabe_pfad().string();
}

TEST(TextDocument, RtfIsAsciiWithBalancedGroups) {
  TempDir tmp;
  std::vector<std::string> messages;
  const std::string rtf = read_file(example_document(tmp.path, messages));
  EXPECT_TRUE(messages.empty());
  ASSERT_TRUE(rtf.starts_with("{\\rtf1\\ansi"));
  int depth = 0;
  // A backslash skips the next byte, so escaped braces are not counted; depth must stay at least 1
  // until the last byte, so the document is one group that closes only at its end.
  for (std::size_t i = 0; i < rtf.size(); ++i) {
    const auto c = static_cast<unsigned char>(rtf[i]);
    ASSERT_LT(c, 0x80) << "byte " << i;
    if (c == '\\') {
      ++i;  // an escaped character or the first of a control word
      continue;
    }
    if (c == '{') ++depth;
    if (c == '}') --depth;
    ASSERT_GE(depth, i + 1 < rtf.size() ? 1 : 0) << "byte " << i;
  }
  EXPECT_EQ(depth, 0);
  // ü, ë, ä and ö appear as \'xx hex escapes of code page 1252, and braces and backslash are
  // escaped with a backslash.
  for (const char* part :
       {"Geburtshoroskop", "Anna \\{M\\'fcller\\}\\\\", "erstellt von:  Zo\\'eb",
        "erstellt am:  15.12.2026\\par", "Die Daten des Horoskops",
        "H\\'e4user nach dem System Koch", "Aszendent L\\'f6we", "Zum Schluss", "\\tx11100"})
    EXPECT_NE(rtf.find(part), std::string::npos) << part;
}

// LibreOffice reads the document (the converted text holds what was written).
TEST(TextDocument, LibreOfficeReadsTheDocument) {
  if (std::system("command -v soffice >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "soffice is not installed";
  TempDir tmp;
  std::vector<std::string> messages;
  const fs::path rtf = example_document(tmp.path, messages);
  const fs::path out = tmp.path / "out";
  // HOME points into the temp folder, so whatever soffice writes under the home folder is removed
  // with it; the converted text lands in out under the RTF's stem with .txt.
  const std::string cmd = "HOME='" + tmp.path.string() +
                          "' soffice --headless --convert-to 'txt:Text (encoded):UTF8' --outdir '" +
                          out.string() + "' '" + rtf.string() + "' >/dev/null 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  const std::string text = read_file(out / (rtf.stem().string() + ".txt"));
  for (const char* part : {"Geburtshoroskop", "Anna {Müller}\\", "erstellt von:", "Zoë",
                           "Aszendent Löwe", "Ein Text über den Löwen: {warm} \\ großzügig."})
    EXPECT_NE(text.find(part), std::string::npos) << part << "\n" << text;
}

}  // namespace

namespace {

// The data block in plain text: the rows of a birth chart with exact house and house after
// the allowance, the partner form with the cusps, and the composite without a moment.
TEST(TextDocument, DataBlock) {
  texts::text_kontext k(kInst, [](const std::string&) {});
  std::string pfad;
  ASSERT_TRUE(k.kontext_oeffnen(texts::kGeburt, pfad));
  k.plain_setzen();
  chart::horoskop h = chart::example_chart();
  h.daten.Name = "Anna";
  // With hausvorlauf 1 the Sun counts as in house 9 though it lies in house 8, as the row "in 8 (
  // 9)" shows.
  h.lon[0] = h.haus[9] - 0.5;  // Sonne half a degree before the ninth cusp
  texts::RahmenDaten d;
  d.hausvorlauf.fill(1);
  texts::daten_block(k, texts::kGeburt, h, d);
  EXPECT_EQ(k.haus_mit_zuschlag[0], 9);
  const std::string birth = k.ausgabe_text();
  for (const char* part : {"* Radix - Anna\nDatum: 15.05.1970  14:30:00\nBerlin /D\n\n",
                           "Planeten und Häuser\t\t\tHaus (mit Vorlauf)\n", "\tin   8\t( 9)\n",
                           "Merkur\t 03° 30' 00\" r\tStier     \tin   7\t( 7)\n", "Chiron\t"})
    EXPECT_NE(birth.find(part), std::string::npos) << part << "\n" << birth;
  EXPECT_EQ(birth.find("TrueNode"), std::string::npos);

  texts::text_kontext p(kInst, [](const std::string&) {});
  ASSERT_TRUE(p.kontext_oeffnen(texts::kGeburt, pfad));
  p.plain_setzen();
  h.calc_typ = chart::typ::Composite;
  h.Bezeichnung = "Composite ";
  // The composite in partner form lists the ascendant and the house cusps and prints no date line,
  // because it has no single moment.
  texts::daten_block(p, texts::kPartner, h, d);
  const std::string partner = p.ausgabe_text();
  for (const char* part :
       {"* Composite - Anna\nBerlin /D\n\nPlaneten und Häuser\t\tHäuser nach "
        "dem System Koch\n",
        "\tAszendent\t 16°24'\tWaage     \n", "\t02. Haus  \t 12°48'\tSkorpion  \n",
        "\t12. Haus  \t 20°48'\tJungfrau  \n"})
    EXPECT_NE(partner.find(part), std::string::npos) << part << "\n" << partner;
  EXPECT_EQ(partner.find("Datum:"), std::string::npos);
}

}  // namespace
