/*
 * Collects an interpretation document in memory and writes it as one file at its end.
 * kontext_oeffnen reads the phrase file and the general and primary module files of one set.
 * abschnitt_suchen finds a keyed section and appends its lines to out_, with markers replaced and
 * style strings around them; "@" lines include other sections and "&" lines continue with a later
 * one. Every section reached by one look-up shares a nesting limit, a line budget and an output
 * limit. The RTF and plain style sets let the same calls produce either format. ausgabe_oeffnen
 * clears out_, so it has to come before anything is written, and dokument_ende writes the
 * collected text.
 */
#include "texts/text_kontext.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <system_error>

#include "base/file_io.h"
#include "chart/horoskop.h"
#include "texts/meldungen.h"
#include "texts/rtf.h"

namespace texts {

namespace fs = std::filesystem;

// The strings follow the member order of Stile. RTF font sizes count half-points, so \fs32 is 16
// pt and \fs24 is 12 pt.
Stile rtf_stile() {
  return Stile{"\n\\b\\fs32", "\n\\b\\fs28", "\\plain\\qi\\fs24",    "\\plain\\fs22", "\\i",
               "\\qj ",       "\\par\n",     "\\par\\pard\\plain\n", "\\par\\keepn\n"};
}

Stile plain_stile() {
  // Only the three paragraph ends, absatz, kopf_ende and keep_ende, give a line break; the other
  // six styles write nothing.
  return Stile{"", "", "", "", "", "", "\n", "\n", "\n"};
}

namespace {

std::string_view trimmed(std::string_view s) {
  // Only ASCII white space counts, and a string of blanks only becomes empty.
  const auto blank = [](char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
  };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

std::size_t char_count(std::string_view s) {
  std::size_t n = 0;
  // Counts every byte that is not a UTF-8 continuation byte (10xxxxxx), so "für" has 4 bytes and 3
  // characters.
  for (unsigned char c : s) n += (c & 0xC0) != 0x80 ? 1 : 0;
  return n;
}

// One marker pass: `mark` followed by a digit 0..last is replaced by its entry; the pass goes
// on after the inserted text, so an entry is never expanded again by the same pass.
template <typename Entry>
std::string marker_pass(std::string_view s, char mark, char last, Entry&& entry) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) {
    // With mark '#' and last '3', "#2" becomes entry 2, while "#4", "#x" and a '#' as the last
    // byte stay as written.
    if (s[i] == mark && i + 1 < s.size() && s[i + 1] >= '0' && s[i + 1] <= last) {
      out += entry(static_cast<std::size_t>(s[i + 1] - '0'));
      i += 2;
    } else {
      out += s[i++];
    }
  }
  return out;
}

// UTF-8 cut to at most max_bytes bytes, never inside a character.
std::string cut_bytes(std::string_view s, std::size_t max_bytes) {
  if (s.size() <= max_bytes) return std::string(s);
  std::size_t n = max_bytes;
  while (n > 0 && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80) --n;
  return std::string(s.substr(0, n));
}

}  // namespace

text_kontext::text_kontext(fs::path installation, Meldung meldung)
    : program_(installation / "program"),
      deutung_(installation / "deutung"),
      meldung_(std::move(meldung)),
      stile_(rtf_stile()) {}

bool text_kontext::kontext_oeffnen(int kind, std::string& pfad) {
  // An earlier context is closed first, so a failed open never leaves its files in place.
  kontext_schliessen_ohne_text();
  // An unknown kind reads no file; pfad then names the deutung folder.
  if (kind < 0 || kind >= static_cast<int>(kSetPrefix.size())) {
    pfad = deutung_.string();
    return false;
  }
  haus_flag.fill(false);
  std::string error;
  const fs::path phrasen = find_file_nocase(program_, "tvcdeut.dat");
  phrasen_ = PhraseFile::read(phrasen, error);
  if (!phrasen_) {
    pfad = phrasen.string();
    fehler_ = error;
    return false;
  }
  const std::string prefix(kSetPrefix[static_cast<std::size_t>(kind)]);
  // The general file is read first, then the primary one, each into the slot its pointer names. If
  // either fails, everything is closed again, including the phrase file that was already read.
  for (auto [slot, name] : {std::pair{&allgemein_, prefix + "allgem.txt"},
                            std::pair{&primaer_, prefix + "primar.txt"}}) {
    const fs::path path = find_file_nocase(deutung_, name);
    *slot = ModuleFile::read(path, error);
    if (!*slot) {
      pfad = path.string();
      fehler_ = error;
      kontext_schliessen_ohne_text();
      return false;
    }
  }
  // Styles go back to RTF even if the last context used plain ones; immer_klartext_ then switches
  // this context to plain again.
  variablen_ = {};
  personen_gesetzt_ = false;
  stile_ = rtf_stile();
  rtf_ = true;
  if (immer_klartext_) plain_setzen();
  return true;
}

bool text_kontext::extra_oeffnen(const fs::path& path) {
  std::string error;
  // The file is looked for in the folder of `path` by its file name. The slot is replaced even
  // when reading fails, so an earlier extra file is gone afterwards.
  extra_ = ModuleFile::read(find_file_nocase(path.parent_path(), path.filename().string()), error);
  if (!extra_) fehler_ = error;
  return extra_.has_value();
}

void text_kontext::extra_schliessen() {
  extra_.reset();
}

// out_ and the output path are kept; only the module files, the phrases, the variables and the
// person tables are dropped.
void text_kontext::kontext_schliessen_ohne_text() {
  phrasen_.reset();
  allgemein_.reset();
  primaer_.reset();
  extra_.reset();
  variablen_ = {};
  personen_gesetzt_ = false;
}

void text_kontext::kontext_schliessen() {
  // Written at level 1, so its first line gets the kopf1 heading; with no general file open
  // nothing is written.
  if (allgemein_) abschnitt_suchen("textschluss", Datei::allgemein, 1);
  kontext_schliessen_ohne_text();
}

void text_kontext::plain_setzen() {
  stile_ = plain_stile();
  rtf_ = false;
}

std::string dateiname_teil(std::string_view name) {
  std::string out;
  for (char c : trimmed(name)) {
    const auto u = static_cast<unsigned char>(c);
    // Example: "  a/b\t" is trimmed to "a/b" and becomes "a_b".
    out += (c == '/' || u < 0x20 || u == 0x7F) ? '_' : c;
  }
  return out;
}

bool text_kontext::ausgabe_oeffnen(std::string_view titel, const chart::horoskop& h1,
                                   const chart::horoskop* h2, const fs::path& dokumente) {
  std::string namen = dateiname_teil(h1.daten.Name);
  if (h2) namen += "&" + dateiname_teil(h2->daten.Name);
  // A file name has at most 255 bytes, and the new file written beside it before the
  // rename takes some more; a long name is cut, the title and ".rtf" stay.
  constexpr std::size_t kMaxDateiname = 230;
  // rest is 230 minus the title, the blank and ".rtf". A 20-byte title leaves 205 bytes for the
  // names, and a title of 225 bytes or more leaves 0, so the names are dropped.
  const std::size_t rest =
      kMaxDateiname - std::min<std::size_t>(kMaxDateiname, titel.size() + 1 + 4);
  const std::string datei = std::string(titel) + " " + cut_bytes(namen, rest) + ".rtf";
  std::error_code ec;
  // A failure here is not reported on its own; the check in ausgabe_oeffnen_pfad then decides and
  // reports.
  fs::create_directories(dokumente, ec);
  return ausgabe_oeffnen_pfad(dokumente / datei);
}

bool text_kontext::ausgabe_pruefen(const fs::path& path) {
  // The document is written whole at its end; here only whether the folder takes a new file.
  const auto probe = base::new_file_beside(path);
  if (!probe) return false;
  std::error_code ec;
  // Only whether the probe file could be made counts; it is removed again at once.
  fs::remove(*probe, ec);
  return true;
}

bool text_kontext::ausgabe_oeffnen_pfad(const fs::path& path) {
  // The path is stored and the buffer cleared before the check. After a failure ausgabe_offen_
  // stays false, so dokument_ende writes nothing.
  ausgabe_ = path;
  out_.clear();
  ausgabe_offen_ = false;
  std::error_code ec;
  if (fs::is_directory(path, ec) || !ausgabe_pruefen(path)) {
    meldung_(meldung_datei_fehler(path.string()));
    return false;
  }
  ausgabe_offen_ = true;
  return true;
}

bool text_kontext::dokument_ende() {
  if (!ausgabe_offen_) return false;
  // The flag is cleared first, so a second call returns false and never writes the file twice,
  // also after a failed write.
  ausgabe_offen_ = false;
  if (rtf_) out_ += "}";
  std::string error;
  if (!base::write_output_file(ausgabe_.string(), out_, error, base::SpecialTarget::refuse)) {
    fehler_ = error;
    meldung_(meldung_datei_fehler(ausgabe_.string()));
    return false;
  }
  return true;
}

void text_kontext::steuer(std::string_view rtf) {
  if (rtf_) out_ += rtf;
}

void text_kontext::text(std::string_view utf8) {
  if (rtf_)
    out_ += rtf_text(utf8);
  else
    out_ += utf8;
}

void text_kontext::tab() {
  out_ += rtf_ ? "\\tab " : "\t";
}

void text_kontext::stil(const std::string Stile::*which) {
  // A pointer to a member picks one of the nine strings: &Stile::absatz appends "\par" and a
  // newline with the RTF styles, only a newline with the plain ones.
  out_ += stile_.*which;
}

void text_kontext::absaetze(int n) {
  for (int i = 0; i < n; ++i) stil(&Stile::absatz);
}

void text_kontext::keep_absaetze(int n) {
  for (int i = 0; i < n; ++i) stil(&Stile::keep_ende);
}

void text_kontext::kopf_enden(int n) {
  for (int i = 0; i < n; ++i) stil(&Stile::kopf_ende);
}

void text_kontext::zeile_zentriert(std::string_view control, std::string_view line) {
  // With the plain styles the control string is dropped and a newline starts the line.
  out_ += rtf_ ? "\\par\\qc " : "\n";
  if (rtf_) out_ += control;
  text(line);
}

void text_kontext::variable_setzen(std::size_t i, std::string_view value) {
  // at throws for an index of 4 or more; the value is cut to 119 characters.
  variablen_.at(i) = utf8_cut(value, kVariableZeichen);
}

void text_kontext::personen_setzen(const std::array<std::string, kPersonEintraege>& person,
                                   const std::array<std::string, kPersonEintraege>& partner) {
  personen_[0] = person;
  personen_[1] = partner;
  personen_gesetzt_ = true;
}

std::string text_kontext::marker_ersetzen(std::string_view line) const {
  // The '#' pass runs first, so "*3" inside a variable is replaced by the person pass that
  // follows, while person text is never scanned for '#'. Without person tables, '*' and '$'
  // markers stay as written.
  std::string s = marker_pass(line, '#', '3', [&](std::size_t k) { return variablen_[k]; });
  if (personen_gesetzt_) {
    s = marker_pass(s, '*', '8', [&](std::size_t k) { return personen_[0][k]; });
    s = marker_pass(s, '$', '8', [&](std::size_t k) { return personen_[1][k]; });
  }
  return utf8_cut(s, kMaxZeile);
}

std::optional<std::string> text_kontext::phrase_holen(int n) {
  if (!phrasen_) return std::nullopt;
  // Without an open phrase file nothing is returned.
  return phrasen_->get(n);
}

const ModuleFile* text_kontext::datei(Datei d) const {
  // Any value other than allgemein or primaer selects the extra slot; an empty slot gives nullptr.
  const std::optional<ModuleFile>& f = d == Datei::allgemein ? allgemein_
                                       : d == Datei::primaer ? primaer_
                                                             : extra_;
  return f ? &*f : nullptr;
}

void text_kontext::abschnitt_suchen(std::string_view key, Datei d, int level) {
  const ModuleFile* f = datei(d);
  if (!f) {
    meldung_(meldung_nicht_gefunden(key));
    return;
  }
  std::vector<std::string> stack;
  Budget budget;
  // Each look-up gets a fresh budget: 20000 lines, and out_ may grow by at most 2u << 20 = 2097152
  // bytes from its present size.
  budget.out_limit = out_.size() + kMaxBytesJeAbschnitt;
  abschnitt_schreiben(key, *f, d == Datei::allgemein, level, stack, budget);
}

bool text_kontext::abschnitt_schreiben(std::string_view key, const ModuleFile& f, bool allgemein,
                                       int level, std::vector<std::string>& stack, Budget& budget) {
  // The length is counted in characters; a key that is too long, or one that is not found, writes
  // nothing and only gives a message.
  if (char_count(key) > kMaxSchluessel) {
    meldung_(meldung_schluessel_zu_lang(key));
    return false;
  }
  std::size_t at = f.find(key);
  if (at == std::string::npos) {
    meldung_(meldung_nicht_gefunden(key));
    return false;
  }
  // The key stays on the stack through all its continuations, so an "@" line inside any of them
  // sees it as a cycle.
  stack.emplace_back(key);
  for (;;) {
    // The body starts on the line after the key line. Each continuation is written at the same
    // level, so its first line is a heading again.
    const std::size_t amp = abschnitt_ausgeben(f, allgemein, at + 1, level, stack, budget);
    if (amp == std::string::npos) break;
    // The text after "&" is the next key: "&xyz" continues with section "xyz".
    const std::string_view next = std::string_view(f.lines()[amp]).substr(1);
    if (char_count(next) > kMaxSchluessel) {
      meldung_(meldung_schluessel_zu_lang(next));
      break;
    }
    // A continuation stands later in the file; one found above the "&" line does not count.
    at = f.find(next, amp + 1);
    if (at == std::string::npos) break;
  }
  stack.pop_back();
  // Two paragraph ends close the section and its continuations; an included section writes its own
  // two.
  absaetze(2);
  return true;
}

std::size_t text_kontext::abschnitt_ausgeben(const ModuleFile& f, bool allgemein, std::size_t from,
                                             int level, std::vector<std::string>& stack,
                                             Budget& budget) {
  // Level 0, which includes always use, writes no heading; levels 1 and 2 make the first body line
  // a kopf1 or kopf2 heading.
  bool first = level == 1 || level == 2;
  const auto& lines = f.lines();
  for (std::size_t i = from; i < lines.size(); ++i) {
    // A budget already at 0 means an inner look-up ran out and reported it, so this level stops
    // without another message.
    if (budget.lines == 0) return std::string::npos;
    // Every line visited counts, "@" and "&" lines too. Running out reports once with the
    // outermost key and sets the budget to 0, so every enclosing level stops.
    if (--budget.lines == 0 || out_.size() > budget.out_limit) {
      budget.lines = 0;
      meldung_(meldung_abschnitt_zu_gross(stack.front()));
      return std::string::npos;
    }
    const std::string_view line = lines[i];
    // Any line beginning with "fin" ends the section.
    if (line.starts_with("fin")) return std::string::npos;
    if (line.starts_with("&")) return i;
    if (line.starts_with("@")) {
      const std::string_view key = line.substr(1);
      // At a stack depth of 8 the include counts as a section that is too large, and the whole
      // look-up stops.
      if (stack.size() >= static_cast<std::size_t>(kMaxEinbindungTiefe)) {
        meldung_(meldung_abschnitt_zu_gross(stack.front()));
        budget.lines = 0;
        return std::string::npos;
      }
      // A key already on the stack is reported and skipped, and the section goes on. An include
      // that is not found also only gives a message.
      if (std::find(stack.begin(), stack.end(), key) != stack.end())
        meldung_(meldung_einbindung_im_kreis(key));
      else
        abschnitt_schreiben(key, f, allgemein, 0, stack, budget);
      if (budget.lines == 0) return std::string::npos;
      continue;
    }
    // Each body line, once its markers are replaced and it is trimmed, is written as heading style
    // (first line only), general style (general file only), justified text, the heading end (first
    // line only), paragraph end and the base style. An empty line still gives an empty paragraph.
    const std::string replaced = marker_ersetzen(line);
    const std::string_view body = trimmed(replaced);
    if (first) stil(level == 1 ? &Stile::kopf1 : &Stile::kopf2);
    if (allgemein) stil(&Stile::allgemein);
    stil(&Stile::blocksatz);
    text(body);
    if (first) {
      stil(&Stile::kopf_ende);
      first = false;
    }
    stil(&Stile::absatz);
    stil(&Stile::grund);
  }
  return std::string::npos;
}

fs::path dokumente_ordner(const char* home, const char* xdg_config_home,
                          const char* xdg_documents_dir) {
  // A null HOME counts as no home.
  const std::string h = home ? home : "";
  // "$HOME/Docs" with HOME "/home/a" gives "/home/a/Docs". Without a home, or when the result is
  // not absolute, the path is empty and the next source is tried.
  auto expand = [&](std::string v) -> fs::path {
    if (v.starts_with("$HOME")) {
      if (h.empty()) return {};
      v = h + v.substr(5);
    }
    if (v.empty() || v.front() != '/') return {};
    return fs::path(v);
  };
  if (xdg_documents_dir && *xdg_documents_dir) {
    if (auto p = expand(xdg_documents_dir); !p.empty()) return p;
  }
  // The configuration folder is XDG_CONFIG_HOME, else "$HOME/.config", else none.
  fs::path config = xdg_config_home && *xdg_config_home ? fs::path(xdg_config_home)
                    : !h.empty()                        ? fs::path(h) / ".config"
                                                        : fs::path();
  if (!config.empty()) {
    std::ifstream in(config / "user-dirs.dirs");
    std::string line;
    // A missing file reads no line, and at most 200 lines are read. The first line with the key
    // and a usable value wins; unusable ones are skipped.
    for (int n = 0; n < 200 && std::getline(in, line); ++n) {
      constexpr std::string_view kKey = "XDG_DOCUMENTS_DIR=";
      const std::string_view l = trimmed(line);
      if (!l.starts_with(kKey)) continue;
      std::string v(l.substr(kKey.size()));
      // Surrounding double quotes are removed: "\"$HOME/Dokumente\"" becomes "$HOME/Dokumente".
      if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
      if (auto p = expand(v); !p.empty()) return p;
    }
  }
  return h.empty() ? fs::path() : fs::path(h) / "Documents";
}

fs::path dokumente_ordner() {
  // Unset variables give null pointers, which the overload treats as missing.
  return dokumente_ordner(std::getenv("HOME"), std::getenv("XDG_CONFIG_HOME"),
                          std::getenv("XDG_DOCUMENTS_DIR"));
}

}  // namespace texts
