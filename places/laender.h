// The country list "LandList98.txt" and the country tree of the dialog "TR-Länder-Liste".
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace places {

struct land_eintrag {
  std::string code;    // 1 to 3 upper-case letters
  std::string name;    // UTF-8
  std::string region;  // continent or group, UTF-8
};

// Fixed columns 1-5, 6-64, 65-91, then the rest of the line (ignored); each field is cut of
// trailing blanks. The file is in code page 850.
std::vector<land_eintrag> laender_lesen(std::string_view datei);

struct land_region {
  std::string name;
  std::vector<land_eintrag> laender;
};

// Regions and their countries in alphabetical order, only countries whose directory exists
// below the atlas root.
std::vector<land_region> laender_baum(const std::vector<land_eintrag>& laender,
                                      const std::filesystem::path& wurzel);

// Text of a country item in the tree: name, three blanks, code.
std::string land_eintrag_text(const land_eintrag& land);
// The code of a chosen country item: its last three characters without leading blanks.
std::string land_code_aus_text(std::string_view text);

}  // namespace places
