// The keys of the birth interpretation, built from one set of tables, so that the document and
// the inventory of the text set ask for the same sections.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace texts {

inline constexpr std::array<std::string_view, 12> kZeichenSchluessel{
    "ari", "tau", "gem", "can", "leo", "vir", "lib", "sco", "sag", "cap", "aqu", "pis"};
inline constexpr std::array<std::string_view, 4> kElementNamen{"Feuer", "Erde", "Luft", "Wasser"};
// Aspect class 1..3 (index 0 unused): heading phrase and key part.
inline constexpr std::array<std::string_view, 4> kKlassenPhrase{
    "", "Konjunktion", "herausforderndem Aspekt", "harmonischem Aspekt"};
inline constexpr std::array<std::string_view, 4> kKlassenSchluessel{"", "con", "dis", "har"};
// The hemisphere keys of the single-topic text (the document takes them from phrases 40, 41).
inline constexpr std::string_view kTagseiteSchluessel = "Tagseite-betont";
inline constexpr std::string_view kNachtseiteSchluessel = "Nachtseite-betont";

inline constexpr int kSonne = 0, kMars = 4, kSaturn = 6, kPluto = 9, kAsc = 23, kMC = 24;

// The full German name of body b ("Sonne", "Aszendent").
std::string koerper_name(int b);
// The first three letters of the body name ("Son", "Asc").
std::string koerper_schluessel(int b);
// "Mar-in-sco"
std::string zeichen_schluessel(int b, int sign);
// "Mar-in-7."
std::string haus_schluessel(int b, int house);
// "Son-har-Jup"
std::string aspekt_schluessel(int p, int klasse, int j);
// "Feue-betont", "Wass-schwach"
std::string element_schluessel(int element, bool betont);
// "Son-am-Asc"
std::string am_asc_schluessel(int p);
// "textSonne"
std::string kapitel_schluessel(int p);
// The planet file of body p: "DD" and the first four letters of its name.
std::string planeten_dateiname(int p);

// The yearly preview: transit bodies Jupiter, Saturn, Uranus, Neptun, Pluto, Chiron; targets
// Sonne..Pluto and the MC, houses (30 + house) for Jupiter and Saturn only.
inline constexpr int kJupiter = 5, kUranus = 7, kChiron = 12, kHausZiel = 30;
inline constexpr std::array<int, 6> kVorschauKoerper{5, 6, 12, 7, 8, 9};
inline constexpr std::array<std::string_view, 5> kVorschauAspektWort{"Konjunktion", "Opposition",
                                                                     "Trigon", "Quadrat", "Sextil"};
bool vorschau_koerper(int t);
// "Sat-r-Sqr-Son", "Jup-d-Con-MC " (the target's letters cut or padded to three).
std::string transit_schluessel(int t, bool retro, int aspect, int r);
// "Jup-in-4.", with "-r" for a retrograde pass: "Jup-in-4.-r".
std::string transit_haus_schluessel(int t, int house, bool retro);
// "Sat-erneut"
std::string erneut_schluessel(int t);
// The transit file of body t: "ttjupchi.txt" (Jupiter, Saturn, Chiron) or "tturaplu.txt".
std::string transit_dateiname(int t);

}  // namespace texts
