// The names places are shown and found under: the gettext name catalogues, the choice of names
// per place, a small atlas built by the generator, and the installed world atlas.
#include "datagen/atlas/place_names.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "atlas_fixture.h"
#include "places/terrava.h"

namespace {

namespace fs = std::filesystem;

// A gettext catalogue of these messages; big_endian writes the other byte order.
std::string mo_bytes(const std::map<std::string, std::string>& messages, bool big_endian = false) {
  // Lays out a gettext .mo catalogue. A 28-byte header of seven 32-bit words holds the magic,
  // revision 0, the count, the offsets of the id and text tables, and a zero-size hash table. Two
  // tables of length/offset pairs follow, then the NUL-terminated strings.
  std::string out;
  // Writes one 32-bit word, most significant byte first for big_endian and least significant first
  // otherwise.
  auto put = [&](std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
      out.push_back(static_cast<char>(big_endian ? v >> (8 * (3 - i)) : v >> (8 * i)));
  };
  // One extra entry is added for the catalogue header, whose id is empty. With two messages n is
  // 3, so the ids sit at 28, the texts at 28 + 24 = 52 and the strings at 76.
  const auto n = static_cast<std::uint32_t>(messages.size() + 1);
  const std::uint32_t ids = 28, texts = ids + 8 * n;
  std::uint32_t strings = texts + 8 * n;
  put(0x950412deu);
  put(0);
  put(n);
  put(ids);
  put(texts);
  put(0);
  put(0);
  std::vector<std::pair<std::string, std::string>> all = {
      {"", "Content-Type: text/plain; charset=UTF-8\n"}};
  all.insert(all.end(), messages.begin(), messages.end());
  std::string pool;
  // Table 0 gives the ids and table 1 the texts. Both point into one pool, each offset being
  // strings plus the pool size so far. Each string is followed by a NUL that its length leaves
  // out.
  for (int table = 0; table < 2; ++table) {
    for (const auto& [id, text] : all) {
      const std::string& s = table == 0 ? id : text;
      put(static_cast<std::uint32_t>(s.size()));
      put(strings + static_cast<std::uint32_t>(pool.size()));
      pool += s;
      pool.push_back('\0');
    }
  }
  return out + pool;
}

void write_file(const fs::path& p, const std::string& bytes) {
  // Parent folders are made first, so catalogues can be written straight into nested locale paths.
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << bytes;
}

TEST(MoCatalogue, ReadsBothByteOrdersAndSkipsTheHeader) {
  const std::map<std::string, std::string> messages = {{"2867714", "München"},
                                                       {"756135", "Warszawa"}};
  for (bool big : {false, true}) {
    std::string why;
    // The header entry is not counted: two messages go in and two entries come out, in either byte
    // order.
    const auto c = atlasgen::read_mo_catalogue(mo_bytes(messages, big), &why);
    ASSERT_TRUE(c) << why;
    EXPECT_EQ(c->size(), 2u);
    EXPECT_EQ(c->at("2867714"), "München");
    EXPECT_EQ(c->at("756135"), "Warszawa");
  }
}

TEST(MoCatalogue, RefusesBytesThatAreNoCatalogue) {
  const std::string good = mo_bytes({{"1", "Eins"}});
  std::string bad_offset = good;
  // The id table starts at 28 and entry 0 takes 8 bytes, so the second entry's offset word starts
  // at 40. Byte 43 is its most significant byte in this little-endian catalogue, which raises the
  // offset to at least 0x7f000000.
  bad_offset[28 + 8 + 4 + 3] = '\x7f';  // the second id points far outside the file
  const std::string cases[] = {"", std::string(27, '\0'), "not a catalogue at all, no",
                               good.substr(0, 40), bad_offset};
  // The cases are empty input, 27 bytes (one short of the header), text without the magic, a cut
  // inside the id table, and the bad offset. Each is refused with a reason.
  for (const std::string& bytes : cases) {
    std::string why;
    EXPECT_FALSE(atlasgen::read_mo_catalogue(bytes, &why)) << bytes.size();
    EXPECT_FALSE(why.empty());
  }
}

TEST(PlaceNames, CyrillicNamesInLatinLetters) {
  const std::pair<const char*, const char*> cases[] = {
      {"Москва", "Moskva"},
      {"Санкт-Петербург", "Sankt-Peterburg"},
      {"Новосибирск", "Novosibirsk"},
      {"Щёлково", "Shchelkovo"},
      {"ЖУКОВСКИЙ", "ZHUKOVSKIY"},
      {"Београд", "Beograd"},
      {"Wien", "Wien"},
  };
  // Cyrillic is written in Latin letters, with multi-letter forms such as Щ to Shch, and upper
  // case stays upper as in ZHUKOVSKIY. Latin text passes unchanged.
  for (const auto& [cyrillic, latin] : cases)
    EXPECT_EQ(atlasgen::transliterate_cyrillic(cyrillic), latin) << cyrillic;
  // atlas_name gives the atlas spelling. Cyrillic is transliterated, letters of code page 850 are
  // kept as its bytes, and other Latin letters lose their accents. There is no name where no Latin
  // form exists, and the result is at most 50 bytes, the room of a record's name field.
  EXPECT_EQ(atlasgen::atlas_name("Москва"), "Moskva");
  EXPECT_EQ(atlasgen::atlas_name("Łódź"),
            "L\xa2"
            "dz");  // ó is in code page 850
  EXPECT_FALSE(atlasgen::atlas_name("東京"));
  EXPECT_EQ(atlasgen::atlas_name(std::string(60, 'a'))->size(), 50u);
}

atlasgen::NameCatalogues catalogues() {
  // Catalogues are keyed by language, then by place id; not every place has an entry in every
  // language.
  atlasgen::NameCatalogues c;
  c.by_language["de"] = {
      {"2867714", "München"}, {"2660646", "Genf"}, {"3173435", "Mailand"}, {"524901", "Moskau"}};
  c.by_language["fr"] = {{"2660646", "Genève"}, {"2867714", "Munich"}};
  c.by_language["it"] = {{"2660646", "Ginevra"}, {"3173435", "Milano"}};
  c.by_language["ru"] = {{"524901", "Москва"}};
  return c;
}

TEST(PlaceNames, GermanShownInGermanSpeakingCountriesOthersFoundByIt) {
  struct Case {
    atlasgen::PlaceSource place;
    std::string shown;
    std::vector<std::string> also;
  };
  // PlaceSource reads here as id, main name, ASCII name, languages, a flag and further names. With
  // the flag set and a German name at hand, the German name is shown and the main name becomes a
  // further key. Without the flag, the main name is shown and the German and local names follow as
  // further keys. Shown and further names come out in code page 850.
  const Case cases[] = {
      {{"2867714", "Munich", "Munich", {"de"}, true, {}}, "M\x81nchen", {"Munich"}},
      {{"2660646", "Geneva", "Geneva", {"de", "fr", "it"}, true, {}},
       "Genf",
       {"Gen\x8ave", "Ginevra", "Geneva"}},
      {{"3173435", "Milan", "Milan", {"it"}, false, {}}, "Milan", {"Mailand", "Milano"}},
      {{"524901", "Moscow", "Moscow", {"ru"}, false, {}}, "Moscow", {"Moskau", "Moskva"}},
      // No German name: the main name, and its ASCII form as a second key.
      {{"1", "Zürichsee", "Zurichsee", {"de"}, true, {}}, "Z\x81richsee", {}},
      {{"2", "Genève-Est", "Geneve-Est", {"fr"}, false, {}}, "Gen\x8ave-Est", {"Geneve-Est"}},
  };
  const auto c = catalogues();
  for (const Case& k : cases) {
    // Zurichsee is not added beside Zürichsee, while Geneve-Est is. This matches the folding
    // rules: ü folds to the same key as U, but è has no rule, so only Geneve-Est adds a new search
    // key.
    const auto names = atlasgen::place_names(k.place, c);
    EXPECT_EQ(names.shown, k.shown) << k.place.name;
    EXPECT_EQ(names.also, k.also) << k.place.name;
  }
}

TEST(PlaceNames, TraditionalGermanNamesAreFurtherNames) {
  std::string why;
  // Lines are an id, a tab and a name. A trailing tab comment, whole comment lines and blank lines
  // are skipped, and each id maps to a list of names.
  const auto table = atlasgen::read_german_names(
      "# Breslau and Lemberg\n3081368\tBreslau\t# Wroclaw\n702550\tLemberg\n\n", &why);
  ASSERT_TRUE(table) << why;
  EXPECT_EQ(table->at("3081368"), std::vector<std::string>{"Breslau"});
  EXPECT_EQ(table->at("702550"), std::vector<std::string>{"Lemberg"});
  // Refused: columns swapped, no name, an empty name, and a name without Latin letters.
  for (const char* bad : {"Breslau\t3081368\n", "3081368\n", "3081368\t\n", "12\t東京\n"})
    EXPECT_FALSE(atlasgen::read_german_names(bad, &why)) << bad;
  const atlasgen::PlaceSource wroclaw{"3081368", "Wrocław", "Wroclaw", {"pl"}, false, {"Breslau"}};
  // With empty catalogues the shown name is Wrocław folded to Wroclaw, since ł is outside code
  // page 850, and the traditional name is the only further one.
  const auto names = atlasgen::place_names(wroclaw, atlasgen::NameCatalogues{});
  EXPECT_EQ(names.shown, "Wroclaw");
  EXPECT_EQ(names.also, std::vector<std::string>{"Breslau"});
}

TEST(PlaceNames, CataloguesOfTheRequiredLanguagesMustBeThere) {
  fixture::temp_dir dir;
  std::string why;
  // With no catalogues at all, loading fails and the reason mentions libgeonames-common.
  EXPECT_FALSE(atlasgen::load_name_catalogues(dir.path(), {"de"}, &why));
  EXPECT_NE(why.find("libgeonames-common"), std::string::npos) << why;
  for (const char* lang : atlasgen::kRequiredLanguages)
    write_file(dir.path() / lang / "LC_MESSAGES" / "geonames.mo", mo_bytes({{"1", lang}}));
  // A language without a catalogue is left out; a broken required one stops the build.
  const auto c = atlasgen::load_name_catalogues(dir.path(), {"de", "xx"}, &why);
  ASSERT_TRUE(c) << why;
  // A loaded catalogue answers with its text; a language left out answers with an empty string.
  EXPECT_EQ(c->name("de", "1"), "de");
  EXPECT_EQ(c->name("xx", "1"), "");
  // Overwriting the Polish catalogue with other bytes makes loading fail even when no extra
  // language is asked for, and the reason names its path.
  write_file(dir.path() / "pl" / "LC_MESSAGES" / "geonames.mo", "broken");
  EXPECT_FALSE(atlasgen::load_name_catalogues(dir.path(), {}, &why));
  EXPECT_NE(why.find("pl/LC_MESSAGES"), std::string::npos) << why;
}

struct Lookup {
  std::string country, typed, shown, lon, lat;
};

// Every lookup finds the place under its own name with these coordinates.
void expect_found(const std::string& root, const std::vector<Lookup>& table) {
  // Each row gets its own UI and search. A row passes only if one exact hit carries the shown name
  // and both coordinates; on failure every hit is listed.
  places::atlas_einstellungen cfg;
  cfg.wurzel = root;
  for (const Lookup& l : table) {
    fixture::recording_ui ui;
    places::terrava_suche suche(cfg, ui);
    ASSERT_TRUE(suche.land_setzen(l.country)) << l.country;
    ASSERT_TRUE(suche.bibliothek_laden());
    const auto hits = suche.orte_lesen(places::suchschluessel(l.typed));
    bool found = false;
    for (const auto& h : hits) {
      if (h.genau && h.name == l.shown && h.laenge == l.lon && h.breite == l.lat) found = true;
    }
    std::string listed;
    for (const auto& h : hits) listed += h.name + " " + h.laenge + " " + h.breite + "; ";
    EXPECT_TRUE(found) << l.country << " " << l.typed << ": " << listed;
  }
}

#ifdef TARVIC_ATLASGEN
// The generator on a few places with catalogues of its own: German names shown in D and CH,
// every name a record of its own with the place's zone and coordinates.
TEST(AtlasGenerator, BuildsRecordsForEveryName) {
  fixture::temp_dir dir;
  const fs::path d = dir.path();
  // Builds one tab-separated row of the cities file. The columns are id, name, ASCII name, empty
  // alternate names, latitude, longitude, feature class and code, and country. Then come empty
  // columns, population, more empty columns, the zone and a modification date.
  auto city = [](const std::string& id, const std::string& name, const std::string& ascii,
                 double lat, double lon, const std::string& cc, long pop, const std::string& zone) {
    return id + "\t" + name + "\t" + ascii + "\t\t" + std::to_string(lat) + "\t" +
           std::to_string(lon) + "\tP\tPPL\t" + cc + "\t\t\t\t\t\t" + std::to_string(pop) +
           "\t\t\t" + zone + "\t2020-01-01\n";
  };
  // Münchenbernsdorf also begins with München, so the München lookup must pick the exact hit among
  // prefix hits.
  write_file(
      d / "cities.txt",
      city("2867714", "Munich", "Munich", 48.13743, 11.57549, "DE", 1260391, "Europe/Berlin") +
          city("2870000", "Münchenbernsdorf", "Muenchenbernsdorf", 50.82, 11.93, "DE", 2900,
               "Europe/Berlin") +
          city("2660646", "Geneva", "Geneva", 46.20222, 6.14569, "CH", 183981, "Europe/Zurich") +
          city("3173435", "Milan", "Milan", 45.46427, 9.18951, "IT", 1371498, "Europe/Rome") +
          city("524901", "Moscow", "Moscow", 55.75222, 37.61556, "RU", 10381222, "Europe/Moscow") +
          city("3081368", "Wrocław", "Wroclaw", 51.1, 17.03333, "PL", 634893, "Europe/Warsaw"));
  write_file(d / "german.tsv", "# comment\n3081368\tBreslau\t# Wroclaw\n");
  // Country rows hold the ISO code, a three-letter code, the German name, the continent and the
  // languages. codes.tsv maps each ISO code to the atlas's folder code, such as DE to D.
  write_file(d / "countries.tsv",
             "CH\tCHE\tSchweiz\tEU\tde,fr,it\nDE\tDEU\tDeutschland\tEU\tde\n"
             "IT\tITA\tItalien\tEU\tit\nPL\tPOL\tPolen\tEU\tpl\n"
             "RU\tRUS\tRussland\tEU\tru\n");
  write_file(d / "codes.tsv", "CH\tCH\nDE\tD\nIT\tI\nPL\tPL\nRU\tRUS\n");
  const auto c = catalogues();
  // Each required language gets a catalogue holding at least the entry "0", plus the test
  // catalogues' names where that language has them.
  for (const char* lang : atlasgen::kRequiredLanguages) {
    const auto it = c.by_language.find(lang);
    std::map<std::string, std::string> m = {{"0", "-"}};
    if (it != c.by_language.end()) m.insert(it->second.begin(), it->second.end());
    write_file(d / "locale" / lang / "LC_MESSAGES" / "geonames.mo", mo_bytes(m));
  }
  const std::string command =
      std::string(TARVIC_ATLASGEN) + " --cities " + (d / "cities.txt").string() + " --countries " +
      (d / "countries.tsv").string() + " --codes " + (d / "codes.tsv").string() + " --names " +
      (d / "locale").string() + " --german " + (d / "german.tsv").string() +
      " --zoneinfo /usr/share/zoneinfo --out " + (d / "atlas").string() + " --list " +
      (d / "LandList98.txt").string() + " > /dev/null";
  // The generator must exit with 0; its standard output is discarded.
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  const std::string root = (d / "atlas").string() + "/";
  // Coordinates are given in whole minutes. 11.57549 degrees gives 0.57549 × 60 = 34.5 minutes,
  // written 11E35, and 48.13743 gives 8.2 minutes, written 48N8. Each name, whether German, local
  // or main, must be an exact hit of its own.
  expect_found(root, {
                         {"D", "München", "München", "11E35", "48N8"},
                         {"D", "Munich", "Munich", "11E35", "48N8"},
                         {"CH", "Genf", "Genf", "6E9", "46N12"},
                         {"CH", "Genève", "Genève", "6E9", "46N12"},
                         {"CH", "Geneva", "Geneva", "6E9", "46N12"},
                         {"I", "Mailand", "Mailand", "9E11", "45N28"},
                         {"I", "Milano", "Milano", "9E11", "45N28"},
                         {"I", "Milan", "Milan", "9E11", "45N28"},
                         {"RUS", "Moskau", "Moskau", "37E37", "55N45"},
                         {"RUS", "Moskva", "Moskva", "37E37", "55N45"},
                         {"PL", "Breslau", "Breslau", "17E2", "51N6"},
                         {"PL", "Wroclaw", "Wroclaw", "17E2", "51N6"},
                     });
  // Without the catalogues no atlas is built (and no poorer one silently).
  const std::string without = command.substr(0, command.find(" --names ")) + " --names " +
                              (d / "none").string() + command.substr(command.find(" --zoneinfo ")) +
                              " 2> /dev/null";
  // The command is kept up to --names, pointed at a folder that does not exist, and kept again
  // from --zoneinfo on, with errors silenced. The build must then fail.
  EXPECT_NE(std::system(without.c_str()), 0);
}
#endif

// The installed world atlas (install/atlas of the source tree, or the folder TARVIC_ATLAS
// names): well-known cities of many countries by their German, their local and their main name.
TEST(InstalledAtlas, FindsCitiesByGermanLocalAndMainName) {
  const char* given = std::getenv("TARVIC_ATLAS");
  // TARVIC_ATLAS overrides the tree's install/atlas. Without a D folder there, the test is skipped
  // rather than failed.
  const std::string root = given != nullptr ? given : TARVIC_SOURCE_DIR "/install/atlas";
  if (!fs::is_directory(fs::path(root) / "D"))
    GTEST_SKIP() << "no installed atlas in " << root << " (TARVIC_ATLAS names another)";
  // QUELLEN.txt marks an atlas built with place names. Without it the test fails and says how to
  // rebuild.
  ASSERT_TRUE(fs::exists(fs::path(root) / "QUELLEN.txt"))
      << "the atlas in " << root << " is from before the place names; "
      << "cmake --install build --prefix install builds it anew";
  struct City {
    std::string country;
    std::vector<std::string> names;  // the first is the one shown for German-speaking countries
  };
  const City cities[] = {
      {"D", {"München", "Munich"}},
      {"D", {"Köln", "Koeln"}},
      {"D", {"Nürnberg", "Nuernberg"}},
      {"A", {"Wien", "Vienna"}},
      {"CH", {"Genf", "Genève", "Geneve", "Ginevra"}},
      {"CH", {"Zürich", "Zurich"}},
      {"CH", {"Basel", "Bâle"}},
      {"CZ", {"Prag", "Praha", "Prague"}},
      {"I", {"Mailand", "Milano", "Milan"}},
      {"I", {"Rom", "Roma", "Rome"}},
      {"I", {"Venedig", "Venezia", "Venice"}},
      {"PL", {"Warschau", "Warszawa", "Warsaw"}},
      {"PL", {"Krakau", "Kraków", "Krakow"}},
      {"PL", {"Breslau", "Wroclaw"}},
      {"PL", {"Danzig", "Gdańsk", "Gdansk"}},
      {"RUS", {"Königsberg", "Kaliningrad"}},
      {"UA", {"Kiew", "Kyiw", "Kyiv"}},
      {"RUS", {"Moskau", "Moskva", "Moscow"}},
      {"P", {"Lissabon", "Lisboa", "Lisbon"}},
      {"B", {"Brüssel", "Bruxelles", "Brussel", "Brussels"}},
      {"DK", {"Kopenhagen", "København", "Copenhagen"}},
      {"E", {"Sevilla"}},
      {"F", {"Paris"}},
      {"GR", {"Athen", "Athens"}},
      {"NL", {"Den Haag", "The Hague"}},
      {"H", {"Budapest"}},
  };
  places::atlas_einstellungen cfg;
  cfg.wurzel = root + "/";
  for (const City& city : cities) {
    fixture::recording_ui ui;
    places::terrava_suche suche(cfg, ui);
    ASSERT_TRUE(suche.land_setzen(city.country)) << city.country;
    ASSERT_TRUE(suche.bibliothek_laden());
    std::string where;  // coordinates of the first name's place
    for (const std::string& name : city.names) {
      const auto hits = suche.orte_lesen(places::suchschluessel(name));
      const places::ort_treffer* exact = nullptr;
      // Only the first exact hit counts. Its coordinates for the first name become the reference
      // that every further name must match.
      for (const auto& h : hits) {
        if (h.genau && exact == nullptr) exact = &h;
      }
      if (exact == nullptr) {
        // A missing name fails the test, but the remaining names are still checked.
        ADD_FAILURE() << city.country << ": " << name << " not found exactly";
        continue;
      }
      if (where.empty()) where = exact->laenge + exact->breite;
      EXPECT_EQ(exact->laenge + exact->breite, where) << city.country << ": " << name;
    }
  }
}

}  // namespace
