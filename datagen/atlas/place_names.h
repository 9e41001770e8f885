// The names a place is shown and found under in the atlas: the GeoNames main name, its German
// name and the names in its country's languages, from the GeoNames name catalogues installed as
// gettext message catalogues (one "geonames.mo" per language, keyed by GeoNames id).
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace atlasgen {

using Catalogue = std::unordered_map<std::string, std::string>;

// The messages of a GNU gettext ".mo" file (either byte order): id -> first translation.
// nullopt with the reason in *error when the bytes are not such a file.
std::optional<Catalogue> read_mo_catalogue(std::string_view bytes, std::string* error = nullptr);

// Languages every full installation of the catalogues has; the atlas is not built without them.
inline constexpr const char* kRequiredLanguages[] = {"de", "fr", "it", "es", "pt",
                                                     "pl", "cs", "nl", "da", "ru"};

struct NameCatalogues {
  std::map<std::string, Catalogue> by_language;
  // The translation of a GeoNames id in a language; empty when there is none.
  const std::string& name(const std::string& language, const std::string& id) const;
};

// Reads DIR/<language>/LC_MESSAGES/geonames.mo for "de" and the given languages. Languages
// without a catalogue are left out; nullopt with the reason when a required one is missing or
// unreadable.
std::optional<NameCatalogues> load_name_catalogues(const std::filesystem::path& dir,
                                                   const std::vector<std::string>& languages,
                                                   std::string* error);

// Cyrillic letters in a Latin transcription without diacritics, after the Russian reading
// (Москва -> Moskva); other characters unchanged.
std::string transliterate_cyrillic(std::string_view utf8);

// A name in the atlas's code page 850, at most 50 bytes: directly, else with the accents of
// Latin Extended-A dropped, else transliterated from Cyrillic; nullopt when none of these
// represents it.
std::optional<std::string> atlas_name(std::string_view utf8);

struct PlaceSource {
  std::string id, name, ascii_name;      // GeoNames id, main name and its ASCII form
  std::vector<std::string> languages;    // the country's languages
  bool german_shown = false;             // a German-speaking country
  std::vector<std::string> more_german;  // traditional German names besides the catalogue's
};

struct PlaceNames {
  std::string shown;              // code page 850
  std::vector<std::string> also;  // further names it is found by, each a different search key
  bool german = false;            // shown under its German name
  bool unrepresentable = false;   // shown name still holds '?'
};

PlaceNames place_names(const PlaceSource& place, const NameCatalogues& catalogues);

// The table of traditional German names: lines "id<TAB>name[<TAB># comment]", '#' lines are
// comments. nullopt with the reason for a line that is not such an entry.
std::optional<std::unordered_map<std::string, std::vector<std::string>>> read_german_names(
    std::string_view text, std::string* error);

}  // namespace atlasgen
