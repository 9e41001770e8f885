// The framing every interpretation document shares: RTF header and title page, the
// chart-data chapter and the data block of one chart.
#pragma once

#include <span>
#include <string>

#include "analysis/aspects.h"
#include "texts/text_kontext.h"

namespace storage {
struct programm_para;
}

namespace texts {

// What the frame reads besides the charts.
struct RahmenDaten {
  std::string benutzer;                        // "erstellt von:", the user name of the settings
  std::string datum;                           // "erstellt am:", e.g. "15.12.2026"
  std::array<std::int16_t, 25> hausvorlauf{};  // "Hausvorlauf" per body, whole degrees
  const analysis::orb_tables_t* orbs = nullptr;
  analysis::OrbRule orb_rule = analysis::OrbRule::larger;
  std::span<const int> selected;  // the chart slots (selected bodies)
};

// The frame's values from the program settings, with today's date; `orbs` and `selected`
// must outlive the result.
RahmenDaten rahmen_daten(const storage::programm_para& p, const analysis::orb_tables_t& orbs,
                         std::span<const int> selected);

// The product's line on the title page.
inline constexpr std::string_view kCopyright =
    "Vireon \u2013 freie Software unter der GNU General Public License, Version 3 oder sp\u00e4ter";

// Today as "dd.mm.yyyy" in local time.
std::string heute_text();

// House 1..12 of each body 0..12 after its "Hausvorlauf" (0 without houses).
void haus_mit_zuschlag_berechnen(text_kontext& k, const chart::horoskop& h, const RahmenDaten& d);

void rtf_kopf(text_kontext& k, int kind, const chart::horoskop& h1, const chart::horoskop* h2,
              const RahmenDaten& d);
// Kinds 0 and 1 take chart 1 (and compute its aspects with itself into k.asp_matrix); kind 2
// writes the data blocks of chart 1, 2 and 3.
void daten_kapitel(text_kontext& k, int kind, const chart::horoskop& h1, const chart::horoskop* h2,
                   const chart::horoskop* h3, const RahmenDaten& d);
void daten_block(text_kontext& k, int kind, const chart::horoskop& h, const RahmenDaten& d);

}  // namespace texts
