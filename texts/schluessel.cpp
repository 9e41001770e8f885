#include "texts/schluessel.h"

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

}  // namespace texts
