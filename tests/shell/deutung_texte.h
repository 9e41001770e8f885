// A complete set of birth-interpretation texts in the layout of the installation
// ("program/tvcdeut.dat", "deutung/DD*.txt"): every key the interpretation asks for, each
// section a heading and a paragraph. For the desktop tests and the documentation pictures.
#pragma once

#include <array>
#include <filesystem>
#include <fstream>
#include <string>

namespace testumgebung {

// Writes one section: the key line, the heading line, one paragraph and the "fin" line that ends
// it. For example, the key "Son-in-pis" gives the heading "Sonne im Zeichen Fische".
inline void deutung_abschnitt(std::ofstream& out, const std::string& key,
                              const std::string& ueberschrift) {
  out << key << "\n"
      << ueberschrift << "\n"
      << "Dieser Abschnitt steht für den Schlüssel " << key
      << ". Er beschreibt in einigen Sätzen, wie sich die Stellung im Leben zeigt, nennt "
         "Beispiele aus Begegnungen und Entscheidungen und schließt mit einer Anregung.\n"
      << "fin\n";
}

// Writes the texts into `root`; `ohne` names a planet file that is left out (e.g. "Sonn").
inline void deutung_texte_schreiben(const std::filesystem::path& root,
                                    const std::string& ohne = {}) {
  namespace fs = std::filesystem;
  // planeten, namen and dateien are parallel arrays sharing index p, as are zeichen and
  // zeichen_namen with index s. Reordering one array alone pairs keys with the wrong headings and
  // file names.
  constexpr std::array<const char*, 10> planeten{"Son", "Mon", "Mer", "Ven", "Mar",
                                                 "Jup", "Sat", "Ura", "Nep", "Plu"};
  constexpr std::array<const char*, 10> namen{"Sonne",   "Mond",   "Merkur", "Venus",  "Mars",
                                              "Jupiter", "Saturn", "Uranus", "Neptun", "Pluto"};
  constexpr std::array<const char*, 12> zeichen{"ari", "tau", "gem", "can", "leo", "vir",
                                                "lib", "sco", "sag", "cap", "aqu", "pis"};
  constexpr std::array<const char*, 12> zeichen_namen{
      "Widder", "Stier",    "Zwillinge", "Krebs",     "Löwe",       "Jungfrau",
      "Waage",  "Skorpion", "Schütze",   "Steinbock", "Wassermann", "Fische"};
  constexpr std::array<const char*, 10> dateien{"Sonn", "Mond", "Merk", "Venu", "Mars",
                                                "Jupi", "Satu", "Uran", "Nept", "Plut"};
  fs::create_directories(root / "program");
  fs::create_directories(root / "deutung");
  // Each phrase is one line: a number, then its text, written exactly as given.
  std::ofstream phrasen(root / "program/tvcdeut.dat");
  phrasen << "20 Die Daten des Horoskops\n21 Planet, Position, Zeichen\n22 Haus (Vorlauf)\n"
             "28 %s nach %s\n30 Aspekte\n31  der Planeten\n40 Tagseite-betont\n"
             "41 Nachtseite-betont\n";
  // Besides the general keys, which are their own headings, one "text<Name>" section per planet
  // with the heading "Die Deutung: <Name>", which the view shows after a click.
  std::ofstream allgem(root / "deutung/DDallgem.txt");
  for (const char* k : {"texteinl", "textraum", "textelemt1", "textelemt2", "textasc1", "textasc2",
                        "Haus-betont", "Haus2-betont", "Planet-betont", "PersPlanet-schwach",
                        "PersPlanet-betont", "TranPlanet-betont", "textschluss"})
    deutung_abschnitt(allgem, k, k);
  for (const char* n : namen)
    deutung_abschnitt(allgem, std::string("text") + n, std::string("Die Deutung: ") + n);
  // The primary file holds Ascendant per sign, planet at the Ascendant, the day/night keys, and a
  // strong and weak section for each element prefix.
  std::ofstream primar(root / "deutung/DDprimar.txt");
  for (std::size_t s = 0; s < zeichen.size(); ++s)
    deutung_abschnitt(primar, std::string("Asc-in-") + zeichen[s],
                      std::string("Aszendent ") + zeichen_namen[s]);
  for (std::size_t p = 0; p < planeten.size(); ++p)
    deutung_abschnitt(primar, std::string(planeten[p]) + "-am-Asc",
                      std::string(namen[p]) + " am Aszendenten");
  for (const char* k : {"Tagseite-betont", "Nachtseite-betont", "kein-betont"})
    deutung_abschnitt(primar, k, k);
  for (const char* e : {"Feue", "Erde", "Luft", "Wass"}) {
    deutung_abschnitt(primar, std::string(e) + "-betont", std::string(e) + "-betont");
    deutung_abschnitt(primar, std::string(e) + "-schwach", std::string(e) + "-schwach");
  }
  // One file per planet, named "DD" plus its dateien entry, unless that entry equals ohne. Each
  // stream closes at the end of its iteration.
  for (std::size_t p = 0; p < planeten.size(); ++p) {
    if (dateien[p] == ohne) continue;
    std::ofstream f(root / "deutung" / (std::string("DD") + dateien[p] + ".txt"));
    for (std::size_t s = 0; s < zeichen.size(); ++s)
      deutung_abschnitt(f, std::string(planeten[p]) + "-in-" + zeichen[s],
                        std::string(namen[p]) + " im Zeichen " + zeichen_namen[s]);
    // House keys end in a dot: the first house of the Sonne is "Son-in-1.".
    for (int h = 1; h <= 12; ++h)
      deutung_abschnitt(f, std::string(planeten[p]) + "-in-" + std::to_string(h) + ".",
                        std::string(namen[p]) + " im " + std::to_string(h) + ". Haus");
    // Aspects pair a planet only with later planets, so each pair appears once, in the earlier
    // planet's file. The Sonne's file gets 9 × 3 = 27 sections, Pluto's none.
    for (std::size_t j = p + 1; j < planeten.size(); ++j)
      for (const char* c : {"con", "dis", "har"})
        deutung_abschnitt(f, std::string(planeten[p]) + "-" + c + "-" + planeten[j],
                          std::string(namen[p]) + " und " + namen[j]);
  }
}

}  // namespace testumgebung
