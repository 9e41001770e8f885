/*
 * Writes the yearly preview document and each of its transit entries. jahresvorschau opens the
 * context and both transit module files, writes the header and the data chapter, then walks the
 * hits quarter by quarter and hands each one to transit_text. transit_text writes a heading, a
 * text number and the dates, then the section text. A transit seen again gets a reference to its
 * first number instead; the record of this is kept in `beschrieben` and `zaehler`, which last
 * across all quarters. A transit file is moved into the context's extra slot for each look-up and
 * taken back afterwards.
 */
#include "texts/jahresvorschau.h"

#include <algorithm>
#include <cstdio>

#include "astro/calendar.h"
#include "texts/meldungen.h"
#include "texts/rtf.h"
#include "texts/schluessel.h"

namespace texts {
namespace {

// House targets (kHausZiel + 1 to kHausZiel + 12) count only for Jupiter or Saturn; body targets
// from Sonne to Pluto, and the MC, count for any moving body.
bool described_target(int t, int r) {
  if (r >= kSonne && r <= kPluto) return true;
  if (r == kMC) return true;
  return r > kHausZiel && r <= kHausZiel + 12 && (t == kJupiter || t == kSaturn);
}

std::string date10(double jd, bool gregorian) {
  return utf8_cut(astro::date_text(astro::calendar_from_jd(jd, gregorian), gregorian), 10);
}

// A section of the transit file of body t.
void transit_section(text_kontext& k, TransitDateien& files, int t, const std::string& key) {
  // Uranus to Pluto read from the uraplu file; every other body reads from jupchi.
  ModuleFile& f = t >= kUranus && t <= kPluto ? files.uraplu : files.jupchi;
  // The file goes into the context only for this search and is moved back into `files`, so each
  // look-up finds it there again.
  k.extra_setzen(std::move(f));
  k.abschnitt_suchen(key, Datei::extra, 0);
  f = std::move(*k.extra_nehmen());
}

}  // namespace

bool transit_text(text_kontext& k, const analysis::TransitHit& hit, bool gregorian,
                  TransitDateien& dateien, BeschriebeneTransite& beschrieben, int& zaehler) {
  // c is the motion code: bit 0 marks retrograde, and c & 3 selects the motion name.
  const int t = hit.moving, r = hit.target, c = hit.motion;
  if (!vorschau_koerper(t) || !described_target(t, r)) return false;
  const bool house_target = r > kHausZiel;
  const bool retro = (c & 1) != 0;

  k.stil(&Stile::kopf1);
  k.steuer(" ");
  std::string heading = koerper_name(t) + " ";
  if (!hit.fixed)
    heading += std::string(analysis::motion_names[static_cast<std::size_t>(c & 3)]) + " ";
  int house = 0;
  if (!house_target) {
    heading += std::string(kVorschauAspektWort[static_cast<std::size_t>(hit.aspect)]) + " " +
               koerper_name(r);
  } else {
    house = r - kHausZiel;
    if (hit.fixed) {
      if (auto p = k.phrase_holen(15)) heading += format_phrase_zahl(*p, house);
    } else {
      // Codes 1 and 3 step the house back by one, wrapping 1 to 12; e.g. house 1 with c == 3
      // becomes 12.
      if (c == 1 || c == 3) house = house == 1 ? 12 : house - 1;
      // Codes 0 and 1 take phrase 16 with the number; codes 2 and 3 spell out "dem N. Haus".
      if (c <= 1) {
        if (auto p = k.phrase_holen(16)) heading += format_phrase_zahl(*p, house);
      } else {
        heading += "dem " + std::to_string(house) + ". Haus";
      }
    }
  }
  k.text(heading);
  k.absaetze(1);
  k.stil(&Stile::grund);
  k.steuer(" ");

  // The key holds no dates and no motion apart from retrograde, so a later identical transit
  // shares its number.
  const auto entry = std::make_tuple(t, r, hit.aspect, retro ? 1 : 0);
  int earlier = 0;
  if (const auto it = beschrieben.find(entry); it != beschrieben.end()) {
    earlier = it->second;
  } else {
    // A first description gets the next number and leaves `earlier` at 0; e.g. the first entry is
    // "Text 1", and a repeat has earlier = 1 and no label.
    ++zaehler;
    beschrieben[entry] = zaehler;
    k.text("Text " + std::to_string(zaehler));
  }
  std::string dates = " - " + date10(hit.entry_jd, gregorian);
  // A house entry shows only its entry date; an aspect also shows its exit date.
  if (!house_target) dates += " bis " + date10(hit.exit_jd, gregorian);
  if (!hit.fixed) {
    char exact[48];
    std::snprintf(exact, sizeof exact, " - genau: %02d.%02d.%04d", hit.day, hit.month, hit.year);
    dates += exact;
  }
  k.text(dates);
  k.absaetze(1);

  if (earlier == 0) {
    if (!house_target)
      transit_section(k, dateien, t, transit_schluessel(t, retro, hit.aspect, r));
    else
      k.abschnitt_suchen(transit_haus_schluessel(t, house, !hit.fixed && c == 1), Datei::primaer,
                         0);
  } else {
    // Variable 1 carries the earlier text number for the "erneut" sections.
    k.variable_setzen(1, std::to_string(earlier));
    if (!house_target) {
      k.abschnitt_suchen("tran-erneut", Datei::allgemein, 0);
      k.abschnitt_suchen(erneut_schluessel(t), Datei::primaer, 0);
    } else {
      k.abschnitt_suchen("haus-erneut", Datei::allgemein, 0);
    }
  }
  return true;
}

std::string jahresvorschau(text_kontext& k, const chart::horoskop& h, const RahmenDaten& d,
                           const std::vector<analysis::TransitHit>& hits, const VorschauZeitraum& z,
                           const std::filesystem::path& dokumente,
                           const std::filesystem::path& datei) {
  // On a missing context file the message names the path that kontext_oeffnen reports, and nothing
  // is written.
  std::string pfad;
  if (!k.kontext_oeffnen(kJahr, pfad)) {
    k.melden(meldung_wichtige_dateien(pfad));
    return {};
  }
  std::string error;
  auto jupchi = ModuleFile::read(find_file_nocase(k.deutung_ordner(), "ttjupchi.txt"), error);
  auto uraplu = ModuleFile::read(find_file_nocase(k.deutung_ordner(), "tturaplu.txt"), error);
  // The output is opened only after both transit files have loaded, so a failure leaves no
  // document behind.
  if (!jupchi || !uraplu) {
    k.melden(meldung_wichtige_dateien("Transittexte"));
    k.kontext_schliessen_still();
    return {};
  }
  TransitDateien files{std::move(*jupchi), std::move(*uraplu)};
  const bool opened = datei.empty() ? k.ausgabe_oeffnen("Jahresvorschau", h, nullptr, dokumente)
                                    : k.ausgabe_oeffnen_pfad(datei);
  if (!opened) {
    k.kontext_schliessen_still();
    return {};
  }
  const bool gregorian = h.daten.Gregorianisch != 0;
  rtf_kopf(k, kJahr, h, nullptr, d);
  daten_kapitel(k, kJahr, h, nullptr, nullptr, d);
  k.abschnitt_suchen("texteinl", Datei::allgemein, 1);

  BeschriebeneTransite beschrieben;
  int zaehler = 0;
  std::size_t written = 0;
  // Four quarters; a span of more than twelve months gets the quarters it needs.
  const int quarters = std::max(4, (z.months + 2) / 3);
  for (int q = 0; q < quarters && written < hits.size(); ++q) {
    // m0 counts months from January of start_year; e.g. start_month 11 with q = 1 gives m0 = 13,
    // which is February of the next year through April, with May next.
    const int m0 = z.start_month - 1 + 3 * q;
    const int month = m0 % 12 + 1, year = z.start_year + m0 / 12;
    const int last = (m0 + 2) % 12 + 1, last_year = z.start_year + (m0 + 2) / 12;
    const int next = (m0 + 3) % 12 + 1, next_year = z.start_year + (m0 + 3) / 12;
    k.steuer("\\pagebb ");
    k.stil(&Stile::kopf1);
    k.steuer(" ");
    k.text(std::string(analysis::month_names[static_cast<std::size_t>(month - 1)]) + " " +
           std::to_string(year) + " bis " +
           std::string(analysis::month_names[static_cast<std::size_t>(last - 1)]) + " " +
           std::to_string(last_year));
    k.steuer("\\par\\pard");
    k.zeilenumbruch();
    k.absaetze(1);
    // q0 and q1 are the noon Julian days of the quarter's first day and of the next quarter's
    // first day.
    const double q0 = astro::julian_day(month, 1, year, 12.0, gregorian);
    const double q1 = astro::julian_day(next, 1, next_year, 12.0, gregorian);
    // Hits already written whose exact day lies after this quarter's start are written again here.
    for (std::size_t i = 0; i < written; ++i)
      if (hits[i].exact_day_jd > q0)
        transit_text(k, hits[i], gregorian, files, beschrieben, zaehler);
    // `written` only moves forward, so this takes hits in vector order up to the first one on or
    // after q1.
    while (written < hits.size() && hits[written].exact_day_jd < q1)
      transit_text(k, hits[written++], gregorian, files, beschrieben, zaehler);
  }
  k.kontext_schliessen();
  // A document that fails to end yields an empty path.
  if (!k.dokument_ende()) return {};
  return k.ausgabe_pfad().string();
}

}  // namespace texts
