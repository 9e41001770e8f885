// The German messages of the interpretation texts.
#pragma once

#include <string>
#include <string_view>

namespace texts {

// A section key that the module file does not contain (the interpretation goes on).
std::string meldung_nicht_gefunden(std::string_view key);
// A module or phrase file that cannot be opened or read.
std::string meldung_wichtige_dateien(std::string_view path);
// The output file cannot be created or written.
std::string meldung_datei_fehler(std::string_view path);
// A single-topic text for a body without its planet file.
inline constexpr std::string_view kKeinDeutungstext = "Kein Deutungstext für diesen Planeten";

// A key longer than the 31 characters a key may have (it would match another section).
std::string meldung_schluessel_zu_lang(std::string_view key);
// An "@" line that names a section already being written (it would repeat without end).
std::string meldung_einbindung_im_kreis(std::string_view key);
// A section whose inclusions nest too deep or write too much (a damaged module file).
std::string meldung_abschnitt_zu_gross(std::string_view key);

}  // namespace texts
