// Damaged module files end with a message, never with a hang or without bound; the fuzz
// corpora of the module and phrase readers are read once more here.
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

// Loads the module from bytes, sets it as the extra file with plain styles and writes the section
// for key at level 1; messages collects every report, and the result is the whole output of the
// fresh context.
std::string section_of(const std::string& module, const std::string& key,
                       std::vector<std::string>& messages) {
  std::string error;
  auto f = texts::ModuleFile::from_bytes(module, error);
  EXPECT_TRUE(f) << error;
  texts::text_kontext k(".", [&](const std::string& m) { messages.push_back(m); });
  k.extra_setzen(*f);
  k.plain_setzen();
  k.abschnitt_suchen(key, texts::Datei::extra, 1);
  return k.ausgabe_text();
}

TEST(TextBounds, InclusionsNestOnlySoDeep) {
  // S0 includes S1 includes S2 ... : the chain stops at the nesting bound.
  std::string module;
  for (int i = 0; i < 20; ++i)
    module += "S" + std::to_string(i) + "\nZeile " + std::to_string(i) + "\n@S" +
              std::to_string(i + 1) + "\nfin\n";
  std::vector<std::string> messages;
  const std::string out = section_of(module, "S0", messages);
  EXPECT_NE(out.find("Zeile 7"), std::string::npos);
  EXPECT_EQ(out.find("Zeile 8"), std::string::npos);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], texts::meldung_abschnitt_zu_gross("S0"));
}

TEST(TextBounds, FanOutOfInclusionsIsBounded) {
  // Each level includes the next one 40 times: 40^7 lines without the bound.
  std::string module;
  for (int i = 0; i < 8; ++i) {
    module += "F" + std::to_string(i) + "\nText\n";
    for (int j = 0; j < 40; ++j) module += "@F" + std::to_string(i + 1) + "\n";
    module += "fin\n";
  }
  module += "F8\nBlatt\nfin\n";
  std::vector<std::string> messages;
  // The bound keeps the output below kMaxBytesJeAbschnitt instead of letting it multiply with each
  // level, and the last message names F0.
  const std::string out = section_of(module, "F0", messages);
  EXPECT_LT(out.size(), texts::kMaxBytesJeAbschnitt);
  ASSERT_FALSE(messages.empty());
  EXPECT_EQ(messages.back(), texts::meldung_abschnitt_zu_gross("F0"));
}

TEST(TextBounds, ContinuationsOnlyMoveForward) {
  // "&" lines that name earlier sections, or themselves, end the section.
  std::vector<std::string> messages;
  EXPECT_EQ(section_of("A\nText A\n&A\nB\n&A\n", "A", messages), "Text A\n\n\n\n");
  EXPECT_EQ(section_of("A\neins\n&B\nB\nzwei\n&A\n", "A", messages), "eins\n\nzwei\n\n\n\n");
  EXPECT_TRUE(messages.empty());
}

// Reads every file in fuzz/corpus/<name> of the source tree whole and in binary; a folder with no
// files fails the test.
std::vector<std::string> corpus(const char* name) {
  std::vector<std::string> files;
  for (const auto& e : fs::directory_iterator(fs::path(TARVIC_SOURCE_DIR) / "fuzz/corpus" / name)) {
    std::ifstream in(e.path(), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    files.push_back(s.str());
  }
  EXPECT_FALSE(files.empty()) << name;
  return files;
}

TEST(TextBounds, FuzzCorpora) {
  for (const auto& bytes : corpus("text_module")) {
    std::string error;
    auto f = texts::ModuleFile::from_bytes(bytes, error);
    ASSERT_TRUE(f) << error;
    texts::text_kontext k(".", [](const std::string&) {});
    k.extra_setzen(*f);
    // Each line of the module serves as a key, cut to 31 characters because longer keys are
    // refused; no plain styles are set, so the output is RTF and must be pure ASCII.
    for (const auto& line : f->lines())
      k.abschnitt_suchen(texts::utf8_cut(line, 31), texts::Datei::extra, 1);
    for (unsigned char c : k.ausgabe_text()) ASSERT_LT(c, 0x80);
  }
  for (const auto& bytes : corpus("text_phrases")) {
    std::string error;
    auto p = texts::PhraseFile::from_bytes(bytes, error);
    ASSERT_TRUE(p) << error;
    // 20 after 40 asks for a lower number again, so the rewind path runs, and each phrase that is
    // found is formatted with a single argument.
    for (int n : {0, 20, 28, 40, 20})
      if (auto t = p->get(n)) texts::format_phrase(*t, std::vector<std::string>{"a"});
  }
}

}  // namespace
