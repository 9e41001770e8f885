/*
 * Builds the section keys and module file names of the interpretations from the body name table
 * and the key tables of the header. The body key, its name cut to three characters, is the common
 * first part, joined with "-in-", an aspect class, "-am-Asc" and similar parts. The document and
 * the inventory of the text set build their keys here, so both ask for the same sections.
 */
#include "texts/schluessel.h"

#include "analysis/orbs.h"
#include "astro/bodies.h"
#include "texts/module_datei.h"

namespace texts {

std::string koerper_name(int b) {
  return std::string(astro::body_names[static_cast<std::size_t>(b)]);
}

std::string koerper_schluessel(int b) {
  return utf8_cut(koerper_name(b), 3);
}

std::string zeichen_schluessel(int b, int sign) {
  return koerper_schluessel(b) + "-in-" +
         std::string(kZeichenSchluessel[static_cast<std::size_t>(sign)]);
}

std::string haus_schluessel(int b, int house) {
  return koerper_schluessel(b) + "-in-" + std::to_string(house) + ".";
}

std::string aspekt_schluessel(int p, int klasse, int j) {
  return koerper_schluessel(p) + "-" +
         std::string(kKlassenSchluessel[static_cast<std::size_t>(klasse)]) + "-" +
         koerper_schluessel(j);
}

std::string element_schluessel(int element, bool betont) {
  // The element name is cut to four characters, so "Wasser" with betont false gives
  // "Wass-schwach".
  return utf8_cut(kElementNamen[static_cast<std::size_t>(element)], 4) +
         (betont ? "-betont" : "-schwach");
}

std::string am_asc_schluessel(int p) {
  return koerper_schluessel(p) + "-am-Asc";
}

std::string kapitel_schluessel(int p) {
  return "text" + koerper_name(p);
}

std::string planeten_dateiname(int p) {
  return "DD" + utf8_cut(koerper_name(p), 4) + ".txt";
}

bool vorschau_koerper(int t) {
  for (int b : kVorschauKoerper)
    if (b == t) return true;
  return false;
}

std::string transit_schluessel(int t, bool retro, int aspect, int r) {
  std::string target = koerper_schluessel(r);
  while (target.size() < 3) target += ' ';
  return koerper_schluessel(t) + (retro ? "-r-" : "-d-") +
         std::string(analysis::aspects[static_cast<std::size_t>(aspect)].abbrev) + "-" + target;
}

std::string transit_haus_schluessel(int t, int house, bool retro) {
  return haus_schluessel(t, house) + (retro ? "-r" : "");
}

std::string erneut_schluessel(int t) {
  return koerper_schluessel(t) + "-erneut";
}

std::string transit_dateiname(int t) {
  // Bodies 7 to 9 (Uranus up to Pluto) use "tturaplu.txt"; every other index, Jupiter 5, Saturn 6
  // and Chiron 12 among them, uses "ttjupchi.txt".
  return t >= kUranus && t <= kPluto ? "tturaplu.txt" : "ttjupchi.txt";
}

}  // namespace texts
