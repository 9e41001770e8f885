// The hand-off to a word processor: the search on a PATH of stub programs, the profile values
// it stores, the start without a shell, and the profile file read and changed in place.
#include "texts/textprogramm.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "texts/profil_ini.h"

namespace {

namespace fs = std::filesystem;

// Each instance gets its own folder from mkdtemp and removes it with all contents on destruction;
// the error_code overload keeps the destructor from throwing when removal fails.
struct TempDir {
  fs::path path;
  TempDir() {
    char tmpl[] = "/tmp/textprogramm_test_XXXXXX";
    path = mkdtemp(tmpl);
  }
  ~TempDir() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
};

// Reads the whole file as bytes; a missing file gives an empty string because the stream simply
// fails.
std::string read_file(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// With executable the permissions become owner read, write and execute only; without it the file
// keeps the default mode, which the tests use for a find that is not a program.
void write_file(const fs::path& p, const std::string& text, bool executable = false) {
  std::ofstream(p, std::ios::binary) << text;
  if (executable) fs::permissions(p, fs::perms::owner_all);
}

// A folder of stub programs as PATH, an in-memory profile, recorded questions and starts.
struct Fake {
  // Declared first because bin and program are built from its path, and members initialise in
  // declaration order.
  TempDir tmp;
  fs::path bin = tmp.path / "bin";
  fs::path program = tmp.path / "program";
  // std::less<> makes lookup transparent, so lesen can search with a string_view without building
  // a string.
  std::map<std::string, std::string, std::less<>> profile;
  std::vector<std::string> questions, messages;
  // Answer i goes to question i; any question past the end of the list gets false.
  std::vector<bool> answers;  // answered in turn; "no" when used up
  // Left empty, it stands for a cancelled chooser.
  std::string chosen;         // the file chooser's answer
  std::string chooser_title, chooser_start;
  struct Start {
    fs::path program;
    std::string argv0;
    std::vector<std::string> args;
  };
  // Every call of starten is recorded in order; no process is run.
  std::vector<Start> starts;
  texts::TextprogrammUmfeld u;

  Fake() {
    fs::create_directories(bin);
    fs::create_directories(program);
    // All callbacks capture this, so a Fake must stay where it was built; a copy would still point
    // at the original's members.
    u.lesen = [this](std::string_view key) {
      const auto it = profile.find(key);
      return it == profile.end() ? std::string() : it->second;
    };
    u.schreiben = [this](std::string_view key, const std::string& value) {
      profile[std::string(key)] = value;
      return true;
    };
    u.frage = [this](const std::string& text) {
      questions.push_back(text);
      const std::size_t i = questions.size() - 1;
      return i < answers.size() && answers[i];
    };
    u.meldung = [this](const std::string& text) { messages.push_back(text); };
    u.datei_waehlen = [this](std::string_view title, const std::string& start) {
      chooser_title = title;
      chooser_start = start;
      return chosen;
    };
    // PATH with a relative entry, an empty entry and the absolute stub folder; only the absolute
    // entry is expected to yield finds.
    u.path_value = "relative/bin::" + bin.string();
    // The code under test writes its debug.txt log into this folder.
    u.program_ordner = program;
    // Records the start and reports success without touching the error text.
    u.starten = [this](const fs::path& p, const std::string& argv0,
                       const std::vector<std::string>& args, std::string&) {
      starts.push_back({p, argv0, args});
      return true;
    };
  }
  // A minimal executable shell script; its full path is returned for comparison with the stored
  // profile value.
  fs::path stub(const std::string& name) {
    write_file(bin / name, "#!/bin/sh\nexit 0\n", true);
    return bin / name;
  }
  // Empty when the log was never written.
  std::string debug() const { return read_file(program / "debug.txt"); }
};

// The preference order belongs to the searcher, not to the order the stubs are created: soffice
// beats abiword, lowriter beats libreoffice, and abiword beats xdg-open, which is taken only
// alone.
TEST(TextProgram, AutomaticSearchTakesTheFirstCandidateInOrder) {
  struct Case {
    std::vector<std::string> installed;
    std::string taken;
  };
  const Case cases[] = {
      {{"abiword", "soffice", "xdg-open"}, "soffice"},
      {{"xdg-open", "libreoffice", "lowriter"}, "lowriter"},
      {{"abiword", "xdg-open"}, "abiword"},
      {{"xdg-open"}, "xdg-open"},
  };
  for (const Case& c : cases) {
    Fake f;
    for (const auto& n : c.installed) f.stub(n);
    ASSERT_TRUE(texts::textprogramm_suchen(f.u, texts::Suche::automatisch)) << c.taken;
    // RtfEdit keeps the full path, RtfEdit2 only the file name.
    EXPECT_EQ(f.profile["RtfEdit"], (f.bin / c.taken).string());
    EXPECT_EQ(f.profile["RtfEdit2"], c.taken);
    EXPECT_TRUE(f.questions.empty());
    // The automatic search logs the taken path followed by one newline.
    EXPECT_EQ(f.debug(), (f.bin / c.taken).string() + "\n");
  }
}

// Three non-finds: a file without the execute bit, a stub reachable only through the relative PATH
// entry, and a folder named like a candidate.
TEST(TextProgram, NotExecutableOrRelativePathEntriesAreNotFound) {
  Fake f;
  write_file(f.bin / "lowriter", "not a program\n");  // not executable
  fs::create_directories(f.tmp.path / "relative/bin");
  write_file(f.tmp.path / "relative/bin/abiword", "#!/bin/sh\n", true);
  fs::create_directories(f.bin / "soffice");  // a folder
  const fs::path old = fs::current_path();
  // From the temp folder "relative/bin" does resolve to the stub, so an empty result shows that
  // the relative entry is skipped, not merely unresolved.
  fs::current_path(f.tmp.path);
  EXPECT_TRUE(texts::im_pfad_suchen("lowriter", f.u.path_value).empty());
  EXPECT_TRUE(texts::im_pfad_suchen("abiword", f.u.path_value).empty());
  EXPECT_TRUE(texts::im_pfad_suchen("soffice", f.u.path_value).empty());
  fs::current_path(old);
  // Nonexistent folders are passed over; lowriter still lacks the execute bit here, so nothing is
  // found.
  EXPECT_EQ(texts::im_pfad_suchen("lowriter", "/nonexistent:" + f.bin.string() + ":/usr/bin"),
            fs::path());
  // Overwrites the file with an executable stub, so the search now reaches it after skipping
  // /nonexistent.
  f.stub("lowriter");
  EXPECT_EQ(texts::im_pfad_suchen("lowriter", "/nonexistent:" + f.bin.string()),
            f.bin / "lowriter");
}

// Each find is offered with its path; a "no" moves on to the next candidate in preference order,
// so lowriter is asked before abiword.
TEST(TextProgram, InteractiveSearchAsksForEachFind) {
  Fake f;
  f.stub("lowriter");
  f.stub("abiword");
  f.answers = {false, true};  // not Writer, but AbiWord
  ASSERT_TRUE(texts::textprogramm_suchen(f.u, texts::Suche::interaktiv));
  ASSERT_EQ(f.questions.size(), 2u);
  EXPECT_EQ(f.questions[0], (f.bin / "lowriter").string() + " gefunden - Übernehmen?");
  EXPECT_EQ(f.questions[1], (f.bin / "abiword").string() + " gefunden - Übernehmen?");
  EXPECT_EQ(f.profile["RtfEdit2"], "abiword");
}

TEST(TextProgram, NoProgramAndNoAnswerLeavesEverythingAsItWas) {
  // Nothing installed, or every find refused, and the setup question answered "no".
  for (const bool installed : {false, true}) {
    Fake f;
    if (installed) f.stub("abiword");
    // Stale values from before must survive the failed search unchanged.
    f.profile["RtfEdit"] = "/nonexistent/winword";
    f.profile["RtfEdit2"] = "winword";
    const auto before = f.profile;
    ASSERT_FALSE(texts::textprogramm_suchen(f.u, texts::Suche::interaktiv));
    ASSERT_FALSE(f.questions.empty());
    // With no answers set, every find and then the setup question get "no", and the chooser is
    // never shown.
    EXPECT_EQ(f.questions.back(), texts::kTextprogrammFrage);
    EXPECT_TRUE(f.chooser_title.empty()) << "no chooser after no";
    EXPECT_EQ(f.profile, before);
    // The document is not opened either: nothing kept that exists, nothing found or taken.
    if (!installed) {
      write_file(f.tmp.path / "d.rtf", "{\\rtf1}");
      // A kept program that does not exist and nothing on PATH give kein_programm, with no start,
      // no profile change and no log.
      EXPECT_EQ(texts::rtf_oeffnen(f.u, f.tmp.path / "d.rtf"), texts::Oeffnen::kein_programm);
      EXPECT_TRUE(f.starts.empty());
      EXPECT_EQ(f.profile, before);
      EXPECT_FALSE(fs::exists(f.program / "debug.txt"));
    }
  }
}

// answers {true} accepts the setup question, which opens the chooser; a chosen file without the
// execute bit is refused with one message and nothing stored.
TEST(TextProgram, FileChooserTakesOnlyAnExecutable) {
  Fake f;
  f.answers = {true};
  const fs::path mine = f.tmp.path / "mein-editor";
  write_file(mine, "#!/bin/sh\n", false);
  f.chosen = mine.string();
  EXPECT_FALSE(texts::textprogramm_suchen(f.u, texts::Suche::automatisch));
  EXPECT_EQ(f.chooser_title, "Textverarbeitungsprogramm suchen");
  EXPECT_EQ(f.chooser_start, "/usr/bin");
  ASSERT_EQ(f.messages.size(), 1u);
  EXPECT_EQ(f.messages[0], texts::meldung_kein_programm(mine.string()));
  EXPECT_TRUE(f.profile.empty());

  // Questions are cleared because answers are matched by question position, so the single "yes"
  // applies to the setup question again.
  fs::permissions(mine, fs::perms::owner_all);
  f.questions.clear();
  ASSERT_TRUE(texts::textprogramm_suchen(f.u, texts::Suche::automatisch));
  EXPECT_EQ(f.profile["RtfEdit"], mine.string());
  EXPECT_EQ(f.profile["RtfEdit2"], "mein-editor");
  // Cancelled chooser: nothing taken.
  Fake g;
  g.answers = {true};
  EXPECT_FALSE(texts::textprogramm_suchen(g.u, texts::Suche::automatisch));
  EXPECT_TRUE(g.profile.empty());
}

// For soffice, "--writer" comes before the document, argv0 is the RtfEdit2 value, and the log gets
// the program line and then the document line.
TEST(TextProgram, OpenStartsTheKeptProgramWithTheDocument) {
  Fake f;
  const fs::path prog = f.stub("soffice");
  f.profile["RtfEdit"] = prog.string();
  f.profile["RtfEdit2"] = "soffice";
  const fs::path doc = f.tmp.path / "GeburtsDeutung Anna.rtf";
  write_file(doc, "{\\rtf1}");
  EXPECT_EQ(texts::rtf_oeffnen(f.u, doc), texts::Oeffnen::gestartet);
  ASSERT_EQ(f.starts.size(), 1u);
  EXPECT_EQ(f.starts[0].program, prog);
  EXPECT_EQ(f.starts[0].argv0, "soffice");
  EXPECT_EQ(f.starts[0].args, (std::vector<std::string>{"--writer", doc.string()}));
  EXPECT_EQ(f.debug(), prog.string() + "\n" + doc.string() + "\n");
}

// Both an empty path and a missing file end as kein_dokument; each call still logs the program and
// the document, and for the empty path the document line is empty, which gives the "\n\n".
TEST(TextProgram, OpenWithoutDocumentStartsNothing) {
  Fake f;
  const fs::path prog = f.stub("abiword");
  f.profile["RtfEdit"] = prog.string();
  f.profile["RtfEdit2"] = "abiword";
  for (const fs::path& doc : {fs::path(), f.tmp.path / "fehlt.rtf"}) {
    EXPECT_EQ(texts::rtf_oeffnen(f.u, doc), texts::Oeffnen::kein_dokument);
  }
  EXPECT_TRUE(f.starts.empty());
  // The two diagnostic lines still go to the log.
  EXPECT_EQ(f.debug(), prog.string() + "\n\n" + prog.string() + "\n" +
                           (f.tmp.path / "fehlt.rtf").string() + "\n");
}

// The kept path points to a removed program, so opening searches again, stores abiword, and passes
// the document alone without "--writer".
TEST(TextProgram, OpenSearchesWhenTheKeptProgramIsGone) {
  Fake f;
  f.profile["RtfEdit"] = (f.bin / "lowriter").string();  // uninstalled since
  f.profile["RtfEdit2"] = "lowriter";
  f.stub("abiword");
  const fs::path doc = f.tmp.path / "d.rtf";
  write_file(doc, "{\\rtf1}");
  EXPECT_EQ(texts::rtf_oeffnen(f.u, doc), texts::Oeffnen::gestartet);
  EXPECT_EQ(f.profile["RtfEdit2"], "abiword");
  ASSERT_EQ(f.starts.size(), 1u);
  EXPECT_EQ(f.starts[0].args, std::vector<std::string>{doc.string()});
}

// A starter that fails with a text gives start_fehler and one message built from the program path
// and that text.
TEST(TextProgram, StartFailureIsReported) {
  Fake f;
  const fs::path prog = f.stub("abiword");
  f.profile["RtfEdit"] = prog.string();
  f.u.starten = [](const fs::path&, const std::string&, const std::vector<std::string>&,
                   std::string& fehler) {
    fehler = "kein Speicher";
    return false;
  };
  const fs::path doc = f.tmp.path / "d.rtf";
  write_file(doc, "x");
  EXPECT_EQ(texts::rtf_oeffnen(f.u, doc), texts::Oeffnen::start_fehler);
  ASSERT_EQ(f.messages.size(), 1u);
  EXPECT_EQ(f.messages[0], texts::meldung_start_fehler(prog.string(), "kein Speicher"));
}

// The program folder does not exist, so debug.txt cannot be written; the search still succeeds,
// and a message naming debug.txt is expected.
TEST(TextProgram, DebugLogFailureIsReported) {
  Fake f;
  f.u.program_ordner = f.tmp.path / "fehlt";
  f.stub("abiword");
  ASSERT_TRUE(texts::textprogramm_suchen(f.u, texts::Suche::automatisch));
  ASSERT_EQ(f.messages.size(), 1u);
  EXPECT_NE(f.messages[0].find("debug.txt"), std::string::npos);
}

// The real start: no shell reads the document name, the program gets it as one argument.
TEST(TextProgram, StartPassesTheNameUntouched) {
  TempDir tmp;
  const fs::path out = tmp.path / "args";
  const fs::path stub = tmp.path / "editor";
  // The stub writes each argument on its own line into a .tmp file and then renames it, so the
  // file appears only once complete; the loop below waits up to 200 times 10 ms because the start
  // does not wait for the child.
  write_file(stub,
             "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + out.string() +
                 ".tmp'\nmv '" + out.string() + ".tmp' '" + out.string() + "'\n",
             true);
  // The name holds $(...) and backticks; if a shell read it, the touch would create a file, which
  // must exist neither in the temp folder nor in the working directory.
  const std::string doc = (tmp.path / "a $(touch pwned); b`id`.rtf").string();
  std::string fehler;
  ASSERT_TRUE(texts::programm_starten(stub, "editor", {"--writer", doc}, fehler)) << fehler;
  for (int i = 0; i < 200 && !fs::exists(out); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  // (A script's $0 is its path whatever argv[0] was.)
  EXPECT_EQ(read_file(out), "--writer\n" + doc + "\n");
  EXPECT_FALSE(fs::exists(tmp.path / "pwned"));
  EXPECT_FALSE(fs::exists("pwned"));
  // A program that does not exist must fail and fill fehler.
  EXPECT_FALSE(texts::programm_starten(tmp.path / "fehlt", "fehlt", {}, fehler));
  EXPECT_FALSE(fehler.empty());
}

// Stored values as read back: quotes removed with their backslash escapes, "@@" reduced to "@",
// trailing blanks cut unless quoted; an unquoted comma or an "@Variant(" value yields no value.
TEST(ProfileFile, ValuesReadAsTheSettingsStoreWritesThem) {
  struct Case {
    std::string stored;
    std::optional<std::string> value;
  };
  const Case cases[] = {
      {"/usr/bin/lowriter", "/usr/bin/lowriter"},
      {"\"/home/anna b/Prog, x/w\xc3\xb6rd \\\"q\\\" \\\\ x;y=z#\"",
       "/home/anna b/Prog, x/w\xc3\xb6rd \"q\" \\ x;y=z#"},
      {"\" lead\"", " lead"},
      {"@@foo", "@foo"},
      {"tab\\there\\nnl", "tab\there\nnl"},
      {"\\x20ac", "\xe2\x82\xac"},
      {"plain text  ", "plain text"},
      {"a,b", std::nullopt},
      {"@Variant(\\0\\0)", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(texts::ini_wert_lesen(c.stored), c.value) << c.stored;
  // What we write reads back the same.
  for (const char* v : {"/a b/c, d", "@x", "q\"\\",
                        "a\x01"
                        "b",
                        "\x01"
                        "f0",
                        " x "}) {
    // Round trip for values with a comma, a leading @, quotes, backslashes, control bytes and
    // outer blanks.
    const auto s = texts::ini_wert_schreiben(v);
    ASSERT_TRUE(s);
    EXPECT_EQ(texts::ini_wert_lesen(*s), v) << *s;
  }
  // A value with an embedded NUL byte cannot be written and yields no value.
  EXPECT_FALSE(texts::ini_wert_schreiben(std::string("a\0b", 3)));
}

// The key is replaced in its own section, quoted, with every other line and the order kept; a new
// key goes after the last key of its section, before the blank line.
TEST(ProfileFile, SettingKeepsEverythingElse) {
  const std::string text =
      "[Generell]\nList-Aspekte=3\n\n[Settings]\nLetzterOrdner=/home/a\nRtfEdit=/old\n"
      "MainWindowState=3\n\n[Recent%20File%20List]\nFile1=/x.tvc\n";
  const auto a = texts::ini_setzen(text, "Settings", "RtfEdit", "/usr/bin/abiword");
  ASSERT_TRUE(a);
  EXPECT_EQ(*a,
            "[Generell]\nList-Aspekte=3\n\n[Settings]\nLetzterOrdner=/home/a\n"
            "RtfEdit=\"/usr/bin/abiword\"\nMainWindowState=3\n\n[Recent%20File%20List]\n"
            "File1=/x.tvc\n");
  const auto b = texts::ini_setzen(*a, "Settings", "RtfEdit2", "abiword");
  ASSERT_TRUE(b);
  EXPECT_EQ(texts::ini_lesen(*b, "Settings", "RtfEdit2"), "abiword");
  EXPECT_EQ(texts::ini_lesen(*b, "Settings", "MainWindowState"), "3");
  EXPECT_NE(b->find("MainWindowState=3\nRtfEdit2=\"abiword\"\n\n[Recent"), std::string::npos);
  // A key of another section with the same name is not touched.
  EXPECT_EQ(texts::ini_lesen(*b, "Generell", "RtfEdit"), std::nullopt);
  // No section yet, or no file.
  EXPECT_EQ(*texts::ini_setzen("[Generell]\nA=1\n", "Settings", "RtfEdit", "/p"),
            "[Generell]\nA=1\n\n[Settings]\nRtfEdit=\"/p\"\n");
  // Empty text yields the section alone, with no leading blank line.
  EXPECT_EQ(*texts::ini_setzen("", "Settings", "RtfEdit", "/p"), "[Settings]\nRtfEdit=\"/p\"\n");
}

// An absolute config folder is used as given; a null or relative one falls back to .config under
// the home folder, and with neither the path is empty.
TEST(ProfileFile, FileIsReplacedAndFolderMade) {
  TempDir tmp;
  EXPECT_EQ(texts::profil_datei("/cfg", "/home/a"), fs::path("/cfg/Vireon/Tarvic.ini"));
  EXPECT_EQ(texts::profil_datei(nullptr, "/home/a"), fs::path("/home/a/.config/Vireon/Tarvic.ini"));
  EXPECT_EQ(texts::profil_datei("relative", "/home/a"),
            fs::path("/home/a/.config/Vireon/Tarvic.ini"));
  EXPECT_EQ(texts::profil_datei(nullptr, nullptr), fs::path());
  // A profile in the fresh temp folder does not exist yet, so lesen gives no value; schreiben must
  // create the missing folders and the file.
  texts::ProfilDatei p(texts::profil_datei(tmp.path.c_str(), nullptr));
  EXPECT_EQ(p.lesen("Settings", "RtfEdit"), std::nullopt);
  ASSERT_TRUE(p.schreiben("Settings", "RtfEdit", "/usr/bin/lowriter")) << p.fehler();
  EXPECT_EQ(p.lesen("Settings", "RtfEdit"), "/usr/bin/lowriter");
  // An empty path makes schreiben fail and leaves a non-empty error text.
  texts::ProfilDatei none{fs::path()};
  EXPECT_FALSE(none.schreiben("Settings", "RtfEdit", "/x"));
  EXPECT_FALSE(none.fehler().empty());
}

}  // namespace
