// The inventory of a text set: the keys the birth interpretation asks for, and what the check
// finds in a small set with one fault of each kind.
#include "texts/inventar.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// True when any request in the list carries exactly this key; the comparison is plain string
// equality, so case matters.
bool has_key(const std::vector<texts::SchluesselAnfrage>& a, const std::string& key) {
  return std::any_of(a.begin(), a.end(), [&](const auto& r) { return r.key == key; });
}

// The same test over one list of findings, used to ask whether the check reported a key under a
// given kind of fault.
bool names(const std::vector<texts::InventarBefund>& list, const std::string& key) {
  return std::any_of(list.begin(), list.end(), [&](const auto& b) { return b.key == key; });
}

// Parent folders are made first because the test folders under TempDir may not exist yet; the
// stream is a temporary, so it is flushed and closed before the statement ends and the file can be
// read right after.
void write(const fs::path& p, const std::string& text) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << text;
}

// The phrase file holds two numbered lines, and the test expects their texts ("Tag-Schluessel",
// "Nachtseite-betont") among the requested keys next to the generated ones.
TEST(TextInventory, BirthKeysFollowTheAlgorithm) {
  const fs::path dir = fs::path(testing::TempDir()) / "inventar_keys";
  write(dir / "tvcdeut.dat", "40 Tag-Schluessel\n41 Nachtseite-betont\n");
  const auto a = texts::geburt_anfragen(dir / "tvcdeut.dat");
  // Signs for Sonne..Saturn only, houses with their closing point, aspects only towards later
  // planets and only for Sonne..Saturn, both hemisphere spellings.
  for (const char* key :
       {"Mar-in-sco", "Sat-in-pis", "Plu-in-12.", "Ura-in-1.", "Son-har-Jup", "Sat-dis-Plu",
        "Mon-con-Mer", "Asc-in-leo", "Plu-am-Asc", "Feue-betont", "Wass-schwach", "kein-betont",
        "textPluto", "Haus2-betont", "Tag-Schluessel", "Tagseite-betont", "Nachtseite-betont"})
    EXPECT_TRUE(has_key(a, key)) << key;
  // Uranus gets no sign key, aspects are asked only from an earlier to a later planet, and houses
  // run from 1 to 12, so none of these keys may appear.
  for (const char* key : {"Ura-in-ari", "Mer-har-Son", "Ura-con-Nep", "Son-in-13.", "Son-in-0."})
    EXPECT_FALSE(has_key(a, key)) << key;
  // The find_if result is dereferenced without a check, so every key passed here must be among the
  // requests.
  const auto planet_file = [&](const std::string& key) {
    return std::find_if(a.begin(), a.end(), [&](const auto& r) { return r.key == key; })->datei;
  };
  EXPECT_EQ(planet_file("Mer-in-3."), "DDMerk.txt");
  EXPECT_EQ(planet_file("Asc-in-leo"), "DDprimar.txt");
  EXPECT_EQ(planet_file("Haus-betont"), "DDallgem.txt");
}

// Each section carries one fault: Son-in-1. and Son-in-2. share a sentence, Son-in-2. has an
// over-long heading, a body line of Son-in-3. starts with "Son-in-4.", Son-in-5. has no section,
// and "Ueberzaehlig" is asked for by no request.
TEST(TextInventory, FindsEachKindOfFault) {
  const fs::path dir = fs::path(testing::TempDir()) / "inventar_faults";
  // Leftovers of an earlier run are removed so the set holds only the text written below.
  fs::remove_all(dir);
  write(dir / "deutung/set.txt",
        "Son-in-1.\n"
        "Sonne im ersten Haus\n"
        "Eins zwei drei vier fünf sechs. Dieser Satz steht zweimal im Satz der Texte.\n"
        "fin\n"
        "Son-in-2.\n"
        "Eine Überschrift die viel zu lang ist für jede Überschrift hier\n"
        "Dieser Satz steht zweimal im Satz der Texte. Und noch ein Satz mit Worten.\n"
        "fin\n"
        "Son-in-3.\n"
        "Sonne im dritten Haus\n"
        "Son-in-4. steht am Anfang dieser Zeile und verdeckt den Schlüssel.\n"
        "fin\n"
        "Son-in-4.\n"
        "Sonne im vierten Haus\n"
        "Kurz.\n"
        "fin\n"
        "Ueberzaehlig\n"
        "Niemand fragt nach diesem Abschnitt.\n"
        "fin\n");
  // Only phrase 20 exists, so of the asked numbers 20 and 21 only 21 should be reported.
  write(dir / "program/tvcdeut.dat", "20 Daten\n");
  // Son-in-3. is the only request with 20 in its fourth field, and the only one expected under
  // length; the first request spells the file name in upper case.
  const std::vector<texts::SchluesselAnfrage> a{{"SET.TXT", "Son-in-1.", 1, 5, 40},
                                                {"set.txt", "Son-in-2.", 1, 5, 40},
                                                {"set.txt", "Son-in-3.", 1, 20, 40},
                                                {"set.txt", "Son-in-4.", 1, 5, 40},
                                                {"set.txt", "Son-in-5.", 1, 5, 40}};
  const auto inv =
      texts::inventar_pruefen(a, {20, 21}, dir / "deutung", dir / "program/tvcdeut.dat");
  EXPECT_TRUE(names(inv.missing, "Son-in-5."));
  EXPECT_TRUE(names(inv.shadowed, "Son-in-4."));
  EXPECT_TRUE(names(inv.heading, "Son-in-2."));
  EXPECT_TRUE(names(inv.length, "Son-in-3."));
  EXPECT_FALSE(names(inv.length, "Son-in-1."));
  // Exactly one repeated sentence is expected, the one standing in both Son-in-1. and Son-in-2.
  ASSERT_EQ(inv.repeated.size(), 1u);
  EXPECT_NE(inv.repeated[0].text.find("Dieser Satz steht zweimal"), std::string::npos);
  EXPECT_TRUE(names(inv.unused, "Ueberzaehlig"));
  EXPECT_TRUE(names(inv.phrases, "21"));
  EXPECT_FALSE(names(inv.phrases, "20"));
  EXPECT_FALSE(inv.ok());
}

// The folder is never created, so the text file cannot be read; the request is expected under
// missing rather than dropped.
TEST(TextInventory, UnreadableFileCountsAsMissing) {
  const fs::path dir = fs::path(testing::TempDir()) / "inventar_none";
  const auto inv =
      texts::inventar_pruefen({{"DDSonn.txt", "Son-in-1.", 1, 1, 9}}, {}, dir, dir / "x");
  ASSERT_EQ(inv.missing.size(), 1u);
  EXPECT_FALSE(inv.ok());
}

}  // namespace
