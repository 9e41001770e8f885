// The yearly preview: the transits of the slow bodies over a birth chart, quarter by
// quarter, each with its text from the transit modules; repeats refer to the first text.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "analysis/period_lists.h"
#include "texts/module_datei.h"
#include "texts/rahmen.h"
#include "texts/text_kontext.h"

namespace texts {

struct VorschauZeitraum {
  int start_month = 1;  // 1..12
  int start_year = 2000;
  int months = 12;  // 1..24
};

// Which transit (moving body, target, aspect, retrograde) got which text number.
using BeschriebeneTransite = std::map<std::tuple<int, int, int, int>, int>;

// The two transit files, lent to the context's extra slot for each look-up.
struct TransitDateien {
  ModuleFile jupchi;  // Jupiter, Saturn, Chiron
  ModuleFile uraplu;  // Uranus, Neptun, Pluto
};

// One hit's entry: heading, text number, dates and its text, or the reference to the earlier
// text of the same transit. Hits the preview does not describe are passed over (false).
bool transit_text(text_kontext& k, const analysis::TransitHit& hit, bool gregorian,
                  TransitDateien& dateien, BeschriebeneTransite& beschrieben, int& zaehler);

// The whole document ("Jahresvorschau <name>.rtf" in `dokumente`, or under `datei`) over hits in
// date order with the two fixed house entries first; its path, or empty after the message.
std::string jahresvorschau(text_kontext& k, const chart::horoskop& h, const RahmenDaten& d,
                           const std::vector<analysis::TransitHit>& hits, const VorschauZeitraum& z,
                           const std::filesystem::path& dokumente,
                           const std::filesystem::path& datei = {});

}  // namespace texts
