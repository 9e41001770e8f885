/*
 * Writes the shared frame of an interpretation document into a text_kontext: the RTF header and
 * title page, the chart-data chapter and the data block of each chart. Phrases are fetched from
 * the context by number and filled by format_phrase, and a missing phrase writes nothing.
 * daten_block first fills k.haus_mit_zuschlag, which its own rows then print. For kinds other than
 * kPartner, daten_kapitel also computes the chart's aspects with itself into k.asp_matrix and
 * prints them as a grid. rtf_kopf writes the opening '{\rtf1' group, so it comes before the other
 * writers.
 */
#include "texts/rahmen.h"

#include <cmath>
#include <cstdio>
#include <ctime>

#include "astro/angles.h"
#include "astro/bodies.h"
#include "astro/houses.h"
#include "astro/textforms.h"
#include "chart/horoskop.h"
#include "settings/programm_para.h"
#include "texts/rtf.h"

namespace texts {
namespace {

std::string trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return std::string(s);
}

std::string label(const chart::horoskop& h) {
  return trimmed(h.Bezeichnung);
}

// House 1..12 of a longitude, 0 when the chart has no houses or the cusps give none.
int house_in(const chart::horoskop& h, double lon) {
  // Gives 0 when the chart has no houses (haus_ok 0), when the longitude is not finite, or when
  // house_of returns anything outside 1..12.
  if (h.haus_ok == 0 || !std::isfinite(lon)) return 0;
  const int n = astro::house_of(astro::norm360(lon), h.haus);
  return n >= 1 && n <= 12 ? n : 0;
}

std::string_view house_system(const chart::horoskop& h) {
  // Values of hausflg from 3 up fall back to the first system name.
  return astro::house_system_names[h.hausflg < 3 ? h.hausflg : 0];
}

// Builds a format such as '%-10.10s' for width 10, so the text is cut to exactly width characters
// and padded on the right; format_phrase counts UTF-8 characters, not bytes.
std::string padded(std::string_view s, std::size_t width) {
  std::string out = format_phrase("%-" + std::to_string(width) + "." + std::to_string(width) + "s",
                                  std::array<std::string, 1>{std::string(s)});
  return out;
}

// Two columns wide: 7 gives ' 7', or '07' with zero_fill.
std::string number2(int n, bool zero_fill) {
  char buf[16];
  std::snprintf(buf, sizeof buf, zero_fill ? "%02d" : "%2d", n);
  return buf;
}

// Phrase n as a format without arguments (or with the two of phrase 28); empty when missing.
std::string phrase(text_kontext& k, int n, std::span<const std::string> args = {}) {
  const auto p = k.phrase_holen(n);
  return p ? format_phrase(*p, args) : std::string();
}

void houses_phrase(text_kontext& k, const chart::horoskop& h) {
  const std::array<std::string, 2> args{"Häuser", std::string(house_system(h))};
  k.text(phrase(k, 28, args));
}

}  // namespace

std::string heute_text() {
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  char buf[32];
  // tm_mon counts from 0 and tm_year from 1900, hence the corrections; localtime_r fills the local
  // tm instead of shared static storage.
  std::snprintf(buf, sizeof buf, "%02d.%02d.%04d", tm.tm_mday, tm.tm_mon + 1, tm.tm_year + 1900);
  return buf;
}

RahmenDaten rahmen_daten(const storage::programm_para& p, const analysis::orb_tables_t& orbs,
                         std::span<const int> selected) {
  RahmenDaten d;
  d.benutzer = p.benutzer_name;
  d.datum = heute_text();
  d.hausvorlauf = p.hausvorlauf;
  d.orbs = &orbs;
  // Setting 2 selects the smaller orb, 1 the mean, and any other value the larger.
  d.orb_rule = p.orb_rule == 2   ? analysis::OrbRule::smaller
               : p.orb_rule == 1 ? analysis::OrbRule::mean
                                 : analysis::OrbRule::larger;
  d.selected = selected;
  return d;
}

void haus_mit_zuschlag_berechnen(text_kontext& k, const chart::horoskop& h, const RahmenDaten& d) {
  // Each longitude is moved forward by the body's Hausvorlauf in degrees before the house lookup.
  // Example: 28.5 with a Hausvorlauf of 3 is looked up at 31.5, so a body just before a cusp
  // counts for the next house. house_in normalises the sum into 0..360.
  for (std::size_t b = 0; b < k.haus_mit_zuschlag.size(); ++b)
    k.haus_mit_zuschlag[b] = house_in(h, h.lon[b] + d.hausvorlauf[b]);
}

void rtf_kopf(text_kontext& k, int kind, const chart::horoskop& h1, const chart::horoskop* h2,
              const RahmenDaten& d) {
  // Declares code page 1252, the page whose bytes rtf_text writes as \'xx escapes.
  k.steuer("{\\rtf1\\ansi\\ansicpg1252\\deff0\n");
  k.steuer("{\\fonttbl{\\f0\\fswiss Arial}{\\f1\\froman Times New Roman}}\n");
  // Page size and margins in twips (1/1440 inch); 11903 by 16833 is an A4 sheet.
  k.steuer("\\paperw11903\\paperh16833\\margl1700\\margr1130\\margt1200\\margb1200\n");
  k.steuer("\\deftab1500\\widowctrl\n");
  k.absaetze(6);
  static constexpr std::array<std::string_view, 3> kTitel{"Geburtshoroskop", "Jahresvorschau",
                                                          "Composite und Partnerschaft"};
  const auto& st = rtf_stile();
  // kJahr selects the second title, kPartner the third, and any other kind the first.
  k.zeile_zentriert(st.kopf1 + " ", kTitel[static_cast<std::size_t>(kind == kJahr      ? 1
                                                                    : kind == kPartner ? 2
                                                                                       : 0)]);
  k.absaetze(2);
  k.zeile_zentriert("", "für");
  k.absaetze(2);
  k.zeile_zentriert("", label(h1));
  k.absaetze(1);
  k.zeile_zentriert("", trimmed(h1.daten.Name));
  // The second person appears only for kPartner with a non-null h2.
  if (kind == kPartner && h2) {
    k.absaetze(1);
    k.zeile_zentriert("", "und");
    k.absaetze(1);
    k.zeile_zentriert("", label(*h2));
    k.absaetze(1);
    k.zeile_zentriert("", trimmed(h2->daten.Name));
  }
  // kPartner uses 10 blank paragraphs instead of 16, since its page already holds the lines of the
  // second person.
  k.absaetze(kind == kPartner ? 10 : 16);
  k.zeile_zentriert(st.grund + " ", kCopyright);
  k.absaetze(1);
  k.zeile_zentriert("", "erstellt von:  " + d.benutzer);
  k.absaetze(1);
  k.zeile_zentriert("", "erstellt am:  " + d.datum);
  k.steuer("\\par");
  k.absaetze(3);
}

void daten_block(text_kontext& k, int kind, const chart::horoskop& h, const RahmenDaten& d) {
  // Fills k.haus_mit_zuschlag for this chart before its rows print it; when several blocks follow
  // each other, each one recomputes it for its own chart.
  haus_mit_zuschlag_berechnen(k, h, d);
  k.steuer("\\ql\\f0 ");
  k.text("* " + label(h) + " - " + trimmed(h.daten.Name));
  k.absaetze(1);
  // Composite charts get no date line.
  if (h.calc_typ != chart::typ::Composite) {
    k.text("Datum: " + trimmed(h.daten.Datum) + "  " + astro::clock_time_text(h.daten.Zeit));
    k.absaetze(1);
  }
  k.text(astro::place_text(h.daten.geo.Ort, h.daten.geo.Land));
  k.absaetze(2);
  k.text(phrase(k, 21));
  if (kind != kPartner) {
    k.tab();
    k.tab();
    k.tab();
    k.text(phrase(k, 22));
  } else {
    k.tab();
    k.tab();
    houses_phrase(k, h);
  }
  k.absaetze(1);
  // The rows are bodies 0..10 and 12, leaving out body 11. In the kPartner layout, row r also
  // prints house cusp r + 1: row 0 is the Ascendant (cusp 1), row 9 is '10. Haus' and row 11 is
  // cusp 12.
  static constexpr std::array<int, 12> kRows{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12};
  for (std::size_t row = 0; row < kRows.size(); ++row) {
    const auto b = static_cast<std::size_t>(kRows[row]);
    const auto pos = astro::sign_position_dms_text(h.lon[b], h.daymot[b]);
    k.text(std::string(astro::body_names[b]));
    k.tab();
    k.text(pos.text);
    k.tab();
    k.text(padded(astro::sign_names[static_cast<std::size_t>(pos.sign)], 10));
    // Other kinds show the plain house and, in parentheses, the house after Hausvorlauf.
    if (kind != kPartner) {
      k.tab();
      k.text("in  " + number2(house_in(h, h.lon[b]), false));
      k.tab();
      k.text("(" + number2(k.haus_mit_zuschlag[b], false) + ")");
    } else {
      k.tab();
      k.text(row == 0 ? "Aszendent" : number2(static_cast<int>(row) + 1, true) + ". Haus  ");
      const auto cusp = astro::sign_position_dm_text(h.haus[row + 1]);
      k.tab();
      k.text(cusp.text);
      k.tab();
      k.text(padded(astro::sign_names[static_cast<std::size_t>(cusp.sign)], 10));
    }
    k.absaetze(1);
  }
  k.absaetze(kind == kPartner ? 1 : 2);
}

void daten_kapitel(text_kontext& k, int kind, const chart::horoskop& h1, const chart::horoskop* h2,
                   const chart::horoskop* h3, const RahmenDaten& d) {
  const auto& st = rtf_stile();
  k.steuer("\\pagebb\\ql\\f0");
  k.stil(&Stile::kopf2);
  k.steuer(" ");
  k.text(phrase(k, 20));
  k.kopf_enden(1);
  k.steuer("\\par ");
  k.steuer(st.klein + " ");
  // kPartner writes up to three data blocks, skipping null charts, and returns without the cusp
  // list or the aspect grid.
  if (kind == kPartner) {
    daten_block(k, kind, h1, d);
    if (h2) daten_block(k, kind, *h2, d);
    if (h3) daten_block(k, kind, *h3, d);
    k.steuer("\n\\par\\pagebb\\par\\pard");
    return;
  }
  daten_block(k, kind, h1, d);
  houses_phrase(k, h1);
  // h1.haus is indexed from 1, and cusp 1 is labelled as the Ascendant.
  for (int house = 1; house <= 12; ++house) {
    k.absaetze(1);
    k.text(house == 1 ? "Aszendent  " : number2(house, true) + ". Haus   ");
    const auto cusp = astro::sign_position_dm_text(h1.haus[static_cast<std::size_t>(house)]);
    k.tab();
    k.text(cusp.text);
    k.tab();
    k.text(std::string(astro::sign_names[static_cast<std::size_t>(cusp.sign)]));
  }
  k.absaetze(1);
  if (h1.hausflg == 2) k.text(" in " + number2(house_in(h1, h1.lon[24]), false));
  k.absaetze(2);
  // Without orb tables the matrix is cleared instead of computed from the chart with itself.
  if (d.orbs)
    analysis::asp_compute(k.asp_matrix, analysis::OrbSetup{*d.orbs, d.orb_rule}, d.selected, h1,
                          h1);
  else
    k.asp_matrix.clear();
  k.text(phrase(k, 30));
  k.text(phrase(k, 31));
  // Ten tab stops, from 1200 to 11100 twips in steps of 1100.
  for (int stop = 1200; stop <= 11100; stop += 1100) k.steuer("\\tx" + std::to_string(stop));
  k.absaetze(1);
  for (int p = 0; p <= 9; ++p) {
    k.absaetze(1);
    k.text(padded(astro::body_names[static_cast<std::size_t>(p)], 10));
    k.tab();
    for (int j = 0; j <= 9; ++j) {
      // Skips each body paired with itself and every pair in which both bodies are 7 or above.
      // Only aspect indices 0..4 are printed; any other index leaves no entry.
      if (j == p || (p >= 7 && j >= 7)) continue;
      const int a = analysis::asp_index(k.asp_matrix.at(p, j));
      if (a < 0 || a > 4) continue;
      // An entry is the aspect abbreviation and the other body, each padded or cut to three
      // characters, followed by a comma and a tab.
      k.text(padded(analysis::aspects[static_cast<std::size_t>(a)].abbrev, 3) + " " +
             padded(astro::body_names[static_cast<std::size_t>(j)], 3) + ",");
      k.tab();
    }
  }
  k.zeilenumbruch();
  k.steuer("\\par\\pagebb\\par\\pard");
}

}  // namespace texts
