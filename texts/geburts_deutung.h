// The birth-chart interpretation: the document "GeburtsDeutung" from the chart's facts, the
// planet chapter it shares with the partner interpretation, and the single-topic text.
#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "analysis/params.h"
#include "texts/rahmen.h"
#include "texts/text_kontext.h"

namespace texts {

// The facts the interpretation reads, each testable on its own.

// Phrase number of the hemisphere key: 40 (day side) when day > 3 x night, 41 (night side)
// when night > 3 x day, else 0.
int hemisphaere_phrase(int day, int night);
// +1 emphasised (w > T / 3), -1 weak (w < T / 8), 0 neutral, for Feuer, Erde, Luft, Wasser;
// both divisions truncate.
std::array<int, 4> element_marken(const std::array<int, 4>& weights);
// From 5 degrees before to 10 degrees after the ascendant.
bool am_aszendenten(double lon, double asc);
// 1 Konjunktion, 2 Opposition and Quadrat, 3 Trigon and Sextil; 0 for no main aspect.
int aspekt_klasse(int aspect_index);
// "Sonne, Mond und Venus".
std::string namen_liste(const std::vector<int>& planets);

enum class Kapitel { normal, composite };

// One planet chapter (Sonne..Pluto, or any body with its file in the extra slot). Reads
// k.asp_matrix, which must hold the chart's aspects with itself.
void planeten_kapitel(text_kontext& k, const chart::horoskop& h, int p, bool mit_zeichen,
                      Kapitel mode, bool asc_pruefen, const RahmenDaten& d);

// The planet file of body p: "DD" and the first four letters of its name.
std::filesystem::path planeten_datei(const text_kontext& k, int p);

// The whole document into `dokumente` ("GeburtsDeutung <name>.rtf"), or under `datei` when
// one is given; its path, or empty after the message.
std::string geburts_deutung(text_kontext& k, const chart::horoskop& h, const RahmenDaten& d,
                            const analysis::AnalysisParams& params,
                            const std::filesystem::path& dokumente,
                            const std::filesystem::path& datei = {});

// The single-topic plain text (topic: a body, 23 ascendant, 25 elements and hemispheres)
// into `ziel` ("deut.rtf" in "program/"). False when the texts are missing or the body has
// no planet file ("Kein Deutungstext für diesen Planeten").
bool einzel_deutung(text_kontext& k, const chart::horoskop& h, int topic, const RahmenDaten& d,
                    const analysis::AnalysisParams& params, const std::filesystem::path& ziel);

}  // namespace texts
