/*
 * Builds the German message texts, each from the given key or path plus fixed wording; nothing is
 * looked up or checked here.
 */
#include "texts/meldungen.h"

namespace texts {

std::string meldung_nicht_gefunden(std::string_view key) {
  return std::string(key) + " - nicht gefunden ";
}

std::string meldung_wichtige_dateien(std::string_view path) {
  return "Wichtige Dateien (" + std::string(path) +
         ")\n\nfehlen oder sind beschädigt!\n\nInstallieren Sie Vireon erneut.";
}

std::string meldung_datei_fehler(std::string_view path) {
  return "Schwerwiegender Datei-Fehler (" + std::string(path) +
         ")\n\nEine notwendige Datei kann nicht geöffnet oder gelesen werden. Abbruch!";
}

std::string meldung_schluessel_zu_lang(std::string_view key) {
  // The limit 31 is written into the text and does not follow kMaxSchluessel.
  return std::string(key) + " - Schlüssel länger als 31 Zeichen, nicht gesucht ";
}

std::string meldung_einbindung_im_kreis(std::string_view key) {
  return std::string(key) + " - bindet sich selbst ein, Einbindung übergangen ";
}

std::string meldung_abschnitt_zu_gross(std::string_view key) {
  return std::string(key) +
         " - Einbindungen zu tief verschachtelt oder zu lang, Abschnitt abgebrochen ";
}

}  // namespace texts
