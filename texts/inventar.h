// The inventory of a text set: every section key the interpretations can ask for, derived from
// the key tables of the engine, checked against the module files as they are installed.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace texts {

// One section an interpretation may look up.
struct SchluesselAnfrage {
  std::string datei;  // module file in "deutung/" (compared without letter case)
  std::string key;
  int level = 0;      // 1 or 2: the first body line is a heading
  int min_words = 0;  // of the body without its heading
  int max_words = 0;
};

// Every section of the birth interpretation; the hemisphere keys come from the phrases 40
// and 41 of `phrasen` (the literal keys of the single-topic text are asked for as well).
std::vector<SchluesselAnfrage> geburt_anfragen(const std::filesystem::path& phrasen);

// Phrase numbers the birth interpretation writes or reads.
std::vector<int> geburt_phrasen();

// Every section of the yearly preview and its phrases.
std::vector<SchluesselAnfrage> vorschau_anfragen();
std::vector<int> vorschau_phrasen();

// Every section of the partner interpretation and its phrases.
std::vector<SchluesselAnfrage> partner_anfragen();
std::vector<int> partner_phrasen();

struct InventarBefund {
  std::string datei, key, text;  // text in German
};

struct Inventar {
  std::size_t sections = 0;  // requested sections found
  std::size_t words = 0;     // their words, headings included
  std::vector<InventarBefund> missing, length, heading, repeated, unused, shadowed, phrases;
  // An opening (the first three words of a body) that starts more than a handful of sections.
  std::vector<InventarBefund> openings;
  bool ok() const {
    return missing.empty() && repeated.empty() && shadowed.empty() && phrases.empty();
  }
};

// Checks the requested sections in `deutung` and the phrases in `phrasen`. A sentence counts as
// repeated when a sentence of four words or more stands in two sections; only the set's own
// files (the files the requests name) are read.
Inventar inventar_pruefen(const std::vector<SchluesselAnfrage>& anfragen,
                          const std::vector<int>& phrasen_nummern,
                          const std::filesystem::path& deutung,
                          const std::filesystem::path& phrasen);

}  // namespace texts
