/*
 * Builds the lists of section requests for the birth, preview and partner text sets, and checks
 * them against the installed module files and the phrase file. Each request names a file, a key, a
 * heading level and a word range. inventar_pruefen reads each named file once, locates the key and
 * splits the body into heading and paragraphs. It records findings on missing, shadowed and
 * wrongly sized sections, on headings, repeated sentences, over-used openings, unrequested
 * sections and missing phrases. The helpers in the anonymous namespace parse module lines:
 * key_lines finds section starts, body_of reads one section up to its "fin" line, and sentences_of
 * and words_of split the text for counting.
 */
#include "texts/inventar.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <sstream>

#include "texts/module_datei.h"
#include "texts/schluessel.h"

namespace texts {
namespace {

constexpr std::string_view kAllgemein = "DDallgem.txt";
constexpr std::string_view kPrimaer = "DDprimar.txt";
// A level 1 or 2 heading must have 2 to 8 words. Sentences shorter than kSentenceWords are not
// compared for repetition, and an opening shared by more than kOpeningLimit sections is reported.
constexpr std::size_t kHeadingMin = 2, kHeadingMax = 8;
constexpr std::size_t kSentenceWords = 4;
constexpr std::size_t kOpeningLimit = 5;

// Strips spaces, tabs, CR and LF from both ends only; inner blanks stay as they are.
std::string trim(std::string_view s) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return std::string(s);
}

// Splits on any run of whitespace, so leading, trailing and doubled blanks produce no empty words.
std::vector<std::string> words_of(std::string_view s) {
  std::vector<std::string> out;
  std::istringstream in{std::string(s)};
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

// Sentences end at ".", "!", "?" or "…" (with closing quotes or brackets) before a blank or
// the line end.
std::vector<std::string> sentences_of(std::string_view line) {
  constexpr std::string_view kEllipsis = "\xE2\x80\xA6", kCloseQuote = "\xE2\x80\x9C";
  std::vector<std::string> out;
  std::size_t start = 0;
  for (std::size_t i = 0; i < line.size();) {
    std::size_t next = i + 1;
    // The three-byte ellipsis counts as one terminator; any other character that is not '.', '!'
    // or '?' is passed over.
    if (line.substr(i, 3) == kEllipsis)
      next = i + 3;
    else if (line[i] != '.' && line[i] != '!' && line[i] != '?') {
      i = next;
      continue;
    }
    // Closing quote sequences, '"' and ')' directly after a terminator belong to the sentence.
    while (next < line.size()) {
      if (line.substr(next, 3) == kCloseQuote)
        next += 3;
      else if (line[next] == '"' || line[next] == ')')
        next += 1;
      else
        break;
    }
    // A terminator splits only before a blank or at the line end: "Ja. Gut!" gives "Ja." and
    // "Gut!", while "3.5" stays whole because '5' follows. The blank after a split starts the next
    // piece and is removed by trim.
    if (next == line.size() || line[next] == ' ') {
      out.push_back(trim(line.substr(start, next - start)));
      start = next;
    }
    i = next;
  }
  // Text after the last terminator is kept as a final sentence unless it is only blanks.
  if (start < line.size() && !trim(line.substr(start)).empty())
    out.push_back(trim(line.substr(start)));
  return out;
}

// Joins the first n words with single blanks. n = 1000 serves as a whole-sentence key with the
// whitespace normalised, and n = 3 gives an opening.
std::string joined(const std::vector<std::string>& w, std::size_t n) {
  std::string out;
  for (std::size_t i = 0; i < std::min(n, w.size()); ++i) out += (i ? " " : "") + w[i];
  return out;
}

// One section body: the heading line for levels 1 and 2, then each further non-blank line as one
// paragraph.
struct Body {
  std::optional<std::string> heading;
  std::vector<std::string> text;  // paragraphs
};

Body body_of(const ModuleFile& f, std::size_t key_line, int level) {
  Body b;
  // Level 0 sections have no heading, so their first line is already text.
  bool first = level == 1 || level == 2;
  for (std::size_t i = key_line + 1; i < f.lines().size(); ++i) {
    const std::string& line = f.lines()[i];
    // The body ends at the first line starting with "fin", or at the file end when there is none.
    if (line.compare(0, 3, "fin") == 0) break;
    // Lines starting with '&' or '@' name other sections rather than holding text, so they are
    // neither counted nor checked.
    if (!line.empty() && (line[0] == '&' || line[0] == '@')) continue;
    const std::string t = trim(line);
    if (t.empty()) continue;
    if (first) {
      b.heading = t;
      first = false;
    } else {
      b.text.push_back(t);
    }
  }
  return b;
}

// Key lines by our authoring rule: the first non-empty line of the file and of every stretch
// after a "fin" line.
std::vector<std::size_t> key_lines(const ModuleFile& f) {
  // Blank lines before a key are skipped, and only a line that begins with "fin" ends a section.
  // Lines "a", "text", "fin", "", "b" yield the indices of "a" and "b".
  std::vector<std::size_t> out;
  bool expect = true;
  for (std::size_t i = 0; i < f.lines().size(); ++i) {
    const std::string t = trim(f.lines()[i]);
    if (expect) {
      if (t.empty()) continue;
      out.push_back(i);
      expect = false;
    } else if (f.lines()[i].compare(0, 3, "fin") == 0) {
      expect = true;
    }
  }
  return out;
}

// ASCII-only lowering for case-insensitive file names; bytes outside A..Z stay unchanged.
std::string lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

}  // namespace

std::vector<SchluesselAnfrage> geburt_anfragen(const std::filesystem::path& phrasen) {
  std::vector<SchluesselAnfrage> out;
  const std::string allgemein(kAllgemein), primaer(kPrimaer);
  const auto add = [&](const std::string& datei, std::string key, int level, int lo, int hi) {
    out.push_back({datei, std::move(key), level, lo, hi});
  };
  // General texts: the openings of the document and its chapters, and the remarks with markers.
  add(allgemein, "texteinl", 1, 120, 250);
  add(allgemein, "textraum", 1, 60, 180);
  add(allgemein, "textelemt1", 1, 60, 180);
  add(allgemein, "textelemt2", 1, 40, 150);
  add(allgemein, "textasc1", 1, 80, 200);
  add(allgemein, "textasc2", 1, 40, 150);
  for (int p = kSonne; p <= kPluto; ++p) add(allgemein, kapitel_schluessel(p), 1, 120, 250);
  for (const char* key : {"Haus-betont", "Haus2-betont", "PersPlanet-schwach", "PersPlanet-betont",
                          "TranPlanet-betont"})
    add(allgemein, key, 0, 60, 150);
  add(allgemein, "Planet-betont", 0, 50, 150);
  add(allgemein, "textschluss", 1, 80, 200);

  // Primary texts: hemispheres, elements, the ascendant and the planets on it.
  std::set<std::string> hemispheres{std::string(kTagseiteSchluessel),
                                    std::string(kNachtseiteSchluessel)};
  std::string error;
  // An unreadable phrase file is ignored here and leaves only the two literal keys. The set drops
  // a phrase key that equals a literal one, so each key is requested once.
  if (auto f = PhraseFile::read(phrasen, error))
    for (int n : {40, 41})
      if (auto key = f->get(n)) hemispheres.insert(trim(*key));
  for (const auto& key : hemispheres) add(primaer, key, 1, 100, 220);
  // Emphasised and weak element texts have their own ranges, and "kein-betont" covers the case
  // with no emphasised element.
  for (int e = 0; e < 4; ++e) add(primaer, element_schluessel(e, true), 1, 100, 220);
  add(primaer, "kein-betont", 1, 80, 200);
  for (int e = 0; e < 4; ++e) add(primaer, element_schluessel(e, false), 1, 80, 180);
  // Twelve ascendant sign keys, one per sign index 0..11.
  for (int s = 0; s < 12; ++s) add(primaer, zeichen_schluessel(kAsc, s), 1, 120, 250);
  for (int p = kSonne; p <= kPluto; ++p) add(primaer, am_asc_schluessel(p), 1, 80, 180);

  // Planet files: sign (Sonne..Saturn), house, and the aspects to the later planets.
  for (int p = kSonne; p <= kPluto; ++p) {
    const std::string datei = planeten_dateiname(p);
    // Sign keys go up to Saturn only, and aspect keys go from Sonne..Saturn to a later planet in
    // classes 1..3, as planeten_kapitel looks them up; every planet gets twelve house keys.
    if (p <= kSaturn)
      for (int s = 0; s < 12; ++s) add(datei, zeichen_schluessel(p, s), 1, 120, 250);
    for (int h = 1; h <= 12; ++h) add(datei, haus_schluessel(p, h), 1, 80, 180);
    if (p <= kSaturn)
      for (int j = p + 1; j <= kPluto; ++j)
        for (int c = 1; c <= 3; ++c) add(datei, aspekt_schluessel(p, c, j), 0, 80, 180);
  }
  return out;
}

std::vector<int> geburt_phrasen() {
  // Fixed numbers plus 50 + p for each planet Sonne..Pluto, the block planeten_kapitel reads in
  // normal mode.
  std::vector<int> out{20, 21, 22, 28, 30, 31, 40, 41};
  for (int p = kSonne; p <= kPluto; ++p) out.push_back(50 + p);
  return out;
}

std::vector<SchluesselAnfrage> vorschau_anfragen() {
  std::vector<SchluesselAnfrage> out;
  const std::string allgemein = "TTallgem.txt", primaer = "TTprimar.txt";
  out.push_back({allgemein, "texteinl", 1, 120, 250});
  out.push_back({allgemein, "tran-erneut", 0, 15, 80});
  out.push_back({allgemein, "haus-erneut", 0, 15, 80});
  out.push_back({allgemein, "textschluss", 1, 80, 200});
  // Jupiter and Saturn each get 12 houses x 2 retro states = 24 house keys.
  for (int t : {kJupiter, kSaturn})
    for (int h = 1; h <= 12; ++h)
      for (bool retro : {false, true})
        out.push_back({primaer, transit_haus_schluessel(t, h, retro), 0, 60, 150});
  for (int t : kVorschauKoerper) out.push_back({primaer, erneut_schluessel(t), 0, 15, 100});
  // Each preview body gets 2 retro states x 5 aspect indices x 11 targets (0..9 and kMC) = 110
  // requests in its own transit file.
  for (int t : kVorschauKoerper)
    for (bool retro : {false, true})
      for (int a = 0; a < 5; ++a)
        for (int r : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, kMC})
          out.push_back({transit_dateiname(t), transit_schluessel(t, retro, a, r), 0, 60, 150});
  return out;
}

std::vector<int> vorschau_phrasen() {
  return {15, 16, 20, 21, 22, 28, 30, 31};
}

std::vector<SchluesselAnfrage> partner_anfragen() {
  std::vector<SchluesselAnfrage> out;
  const std::string allgemein = "CCallgem.txt", primaer = "CCprimar.txt";
  const std::string compo1 = "cccompo1.txt", compo2 = "cccompo2.txt";
  const std::string syna1 = "ccsyna1.txt", syna2 = "ccsyna2.txt";
  // The chapter texts with headings share one range; the "weiteres" keys are short level 0
  // fragments.
  for (const char* key : {"texteinl", "geburt1", "composite", "vergleich", "vertraglich",
                          "comunikat", "zuneigung", "problem", "schluswort", "textschluss"})
    out.push_back({allgemein, key, 1, 80, 250});
  for (const char* key : {"weiteres1", "weiteres2"}) out.push_back({allgemein, key, 0, 5, 60});
  out.push_back({allgemein, "geburt2", 0, 20, 120});
  out.push_back({allgemein, "anderer", 0, 20, 120});
  for (int p = kSonne; p <= kMars; ++p)
    out.push_back({allgemein, kapitel_schluessel(p), 1, 80, 250});
  for (const char* key : {"Planet-betont", "PersPlanet-schwach", "PersPlanet-betont"})
    out.push_back({allgemein, key, 0, 50, 150});
  for (int p = kSonne; p <= kPluto; ++p) {
    out.push_back({primaer, koerper_name(p) + "-betont", 0, 60, 180});
    out.push_back({primaer, koerper_name(p) + "-anderer", 0, 60, 180});
  }
  // Element pairs with lo <= hi give 4 same-element and 6 mixed pairs, 10 keys, each named in the
  // order of kElementNamen.
  for (int lo = 0; lo < 4; ++lo)
    for (int hi = lo; hi < 4; ++hi)
      out.push_back({primaer,
                     std::string(kElementNamen[static_cast<std::size_t>(lo)]) + "-" +
                         std::string(kElementNamen[static_cast<std::size_t>(hi)]),
                     0, 80, 180});
  for (const char* key : {"herausfordernd", "harmonisch", "ausgeglichen", "schicksal"})
    out.push_back({primaer, key, 0, 60, 180});
  // The composite planets Sonne..Mars: houses and aspects to the later planets.
  for (int p = kSonne; p <= kMars; ++p) {
    // Composite planets 0 and 1 use one file, and the later ones use the other.
    const std::string& datei = p <= 1 ? compo1 : compo2;
    for (int h = 1; h <= 12; ++h) out.push_back({datei, haus_schluessel(p, h), 1, 80, 180});
    for (int j = p + 1; j <= kPluto; ++j)
      for (int c = 1; c <= 3; ++c) out.push_back({datei, aspekt_schluessel(p, c, j), 0, 80, 180});
  }
  // Synastry: every pair an entry can name, in the key classes it can take.
  const auto pair = [&](const std::string& datei, int a, int b) {
    const std::string head = koerper_schluessel(a) + "-", tail = koerper_schluessel(b);
    for (const char* cls : {"harm-", "dish-"})
      out.push_back({datei, head + cls + tail, 0, 60, 150});
    // A pair of a body with itself takes only the two basic classes; distinct bodies add the three
    // "-2-" classes, 5 keys in all.
    if (a == b) return;
    for (const char* cls : {"harm-2-", "dish-2-", "beid-2-"})
      out.push_back({datei, head + cls + tail, 0, 60, 150});
  };
  for (int b : {kSonne, 1, 3, kMars}) pair(syna1, kAsc, b);
  // Pairs with body 2 are left out here because the row below requests them with 2 first. Pairs
  // with Saturn come from the syna2 rows at the end.
  for (int a : {kSonne, 1})
    for (int b = a; b <= 8; ++b)
      if (b != 2 && b != kSaturn) pair(syna1, a, b);
  for (int b = kSonne; b <= kPluto; ++b) pair(syna1, 2, b);
  for (int a : {3, kMars})
    for (int b = 3; b <= 8; ++b)
      if (b != kSaturn && !(a == kMars && b == 3)) pair(syna1, a, b);
  // These are the only level 2 requests, so their first body line is checked as a heading.
  for (int a : {kSonne, 1, 2, 3, kMars})
    for (const char* kind : {"kein-", "einer-", "beide-"})
      out.push_back({syna1, kind + koerper_schluessel(a) + "-person", 2, 40, 150});
  for (int a : {kSaturn, kPluto})
    for (int b : {kSonne, 1, 3, kMars}) pair(syna2, a, b);
  return out;
}

std::vector<int> partner_phrasen() {
  std::vector<int> out{20, 21, 28};
  for (int p = kSonne; p <= kPluto; ++p) out.push_back(70 + p);
  // Four blocks of twelve consecutive numbers starting at 90, 110, 130 and 150.
  for (int base : {90, 110, 130, 150})
    for (int s = 0; s < 12; ++s) out.push_back(base + s);
  return out;
}

Inventar inventar_pruefen(const std::vector<SchluesselAnfrage>& anfragen,
                          const std::vector<int>& phrasen_nummern,
                          const std::filesystem::path& deutung,
                          const std::filesystem::path& phrasen) {
  Inventar inv;
  // Files are keyed by lower-case name, so requests differing only in letter case share one read;
  // a failed read is stored as empty together with its error.
  std::map<std::string, std::optional<ModuleFile>> files;  // by lower-case name
  std::map<std::string, std::string> errors;
  for (const auto& a : anfragen) {
    const std::string name = lower(a.datei);
    if (files.contains(name)) continue;
    std::string error;
    files[name] = ModuleFile::read(find_file_nocase(deutung, a.datei), error);
    if (!files[name]) errors[name] = error;
  }

  std::map<std::string, std::set<std::string>> requested;     // file -> keys
  std::map<std::string, std::vector<std::string>> sentences;  // sentence -> "file:key"
  std::map<std::string, std::vector<std::string>> openings;
  for (const auto& a : anfragen) {
    const std::string name = lower(a.datei);
    // The key is recorded before any lookup, so the real key line of a shadowed section is not
    // also reported as unused.
    requested[name].insert(trim(a.key));
    const auto& f = files[name];
    // Every request on an unreadable file becomes a missing entry carrying the read error.
    if (!f) {
      inv.missing.push_back({a.datei, a.key, "Datei nicht lesbar: " + errors[name]});
      continue;
    }
    const std::size_t at = f->find(a.key);
    if (at == std::string::npos) {
      inv.missing.push_back({a.datei, a.key, "nicht gefunden"});
      continue;
    }
    // find returned a line that only begins with the key, so a longer key line hides this one. The
    // line is reported and the section is not measured.
    if (trim(f->lines()[at]) != trim(a.key)) {
      inv.shadowed.push_back({a.datei, a.key,
                              "Zeile " + std::to_string(at + 1) +
                                  " beginnt mit dem Schlüssel: " + utf8_cut(f->lines()[at], 60)});
      continue;
    }
    ++inv.sections;
    const Body b = body_of(*f, at, a.level);
    if (a.level == 1 || a.level == 2) {
      // The heading is checked by word count, 2..8; a missing heading counts as 0 words and is
      // reported as well.
      const auto hw = b.heading ? words_of(*b.heading).size() : 0;
      if (hw < kHeadingMin || hw > kHeadingMax)
        inv.heading.push_back({a.datei, a.key,
                               "Überschrift mit " + std::to_string(hw) +
                                   " Wörtern: " + (b.heading ? *b.heading : std::string())});
      inv.words += hw;
    }
    // The word range applies to the paragraphs alone: a 4-word heading and 130 words of text pass
    // a 120..250 range and add 134 to inv.words.
    std::size_t words = 0;
    for (const auto& t : b.text) words += words_of(t).size();
    inv.words += words;
    if (words < static_cast<std::size_t>(a.min_words) ||
        words > static_cast<std::size_t>(a.max_words))
      inv.length.push_back({a.datei, a.key,
                            std::to_string(words) + " Wörter (" + std::to_string(a.min_words) +
                                "–" + std::to_string(a.max_words) + ")"});
    // Locations join the file name as requested with the key, e.g. "DDallgem.txt:texteinl".
    const std::string where = a.datei + ":" + a.key;
    for (const auto& t : b.text)
      for (const auto& s : sentences_of(t))
        if (words_of(s).size() >= kSentenceWords) {
          // Sentences are keyed with normalised whitespace, and a location is added once only, so
          // a sentence repeated inside one section does not count as repeated.
          auto& list = sentences[joined(words_of(s), 1000)];
          if (std::find(list.begin(), list.end(), where) == list.end()) list.push_back(where);
        }
    // Each request adds its location to the opening made of the first three words of its first
    // paragraph.
    if (!b.text.empty()) openings[joined(words_of(b.text.front()), 3)].push_back(where);
  }
  // Any sentence found in two or more locations becomes one entry that lists them all.
  for (const auto& [s, where] : sentences)
    if (where.size() > 1) {
      std::string list;
      for (const auto& w : where) list += (list.empty() ? "" : ", ") + w;
      inv.repeated.push_back({"", "", s + "  [" + list + "]"});
    }
  for (const auto& [o, where] : openings)
    if (where.size() > kOpeningLimit)
      inv.openings.push_back(
          {"", "", "„" + o + "“ beginnt " + std::to_string(where.size()) + " Abschnitte"});

  // Sections nobody asks for, neither an interpretation nor an "&"/"@" line.
  for (const auto& [name, f] : files) {
    if (!f) continue;
    // Keys named on '&' or '@' lines count as used even without a request.
    std::set<std::string> referenced;
    for (const auto& line : f->lines())
      if (!line.empty() && (line[0] == '&' || line[0] == '@'))
        referenced.insert(trim(line.substr(1)));
    // Each section start that no request for this file and no reference names is reported as
    // unused, with its 1-based line number.
    for (std::size_t i : key_lines(*f)) {
      const std::string key = trim(f->lines()[i]);
      if (!requested[name].contains(key) && !referenced.contains(key))
        inv.unused.push_back({name, key, "Zeile " + std::to_string(i + 1)});
    }
  }

  std::string error;
  auto p = PhraseFile::read(phrasen, error);
  // With an unreadable phrase file, every requested number is reported, each with the read error.
  for (int n : phrasen_nummern)
    if (!p || !p->get(n))
      inv.phrases.push_back(
          {"tvcdeut.dat", std::to_string(n), p ? "Phrase fehlt" : "Datei nicht lesbar: " + error});
  return inv;
}

}  // namespace texts
