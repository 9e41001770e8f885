/*
 * Fills a 20-row table of weighted counts for one chart. Each counted body adds its element weight
 * to the sign column, in the rows of its sign. In the house column it splits half its weight
 * between the house of its longitude and the house reached by its house lead. The total column and
 * the derived rows 12..19 are sums filled after both passes, and Taeger mode picks other row
 * pairs. counts() is the filter shared by the table and the two-houses list, while the tension
 * ruler scores list positions by their arcs to each other.
 */
#include "analysis/elements.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "astro/angles.h"
#include "astro/bodies.h"
#include "astro/houses.h"
#include "chart/horoskop.h"

namespace analysis {

namespace {

std::size_t idx(int v) {
  return static_cast<std::size_t>(v);
}

constexpr int kAsc = astro::body::Asc;
constexpr int kMC = astro::body::MC;
constexpr std::uint8_t kEqualHouses = 2;  // "30 Grad"

// Whether body b counts: in Taeger mode every body, else only one held by the first N slots;
// never with weight 0.
bool counts(const chart::horoskop& h, int b, std::size_t n, const AnalysisParams& p) {
  if (p.element_werte[idx(b)] == 0) return false;
  return p.taeger || h.holds_body(b, n);
}

// Sign 0..11 of a longitude; -1 when it is not a number.
int sign_of(double lon) {
  if (!std::isfinite(lon)) return -1;
  // The cap at 11 keeps a quotient of 12 from ever reaching a row past the sign rows.
  return std::min(static_cast<int>(astro::norm360(lon) / 30.0), 11);
}

// House 0..11 of a longitude; -1 when the cusps do not give one.
int house_index(const chart::horoskop& h, double lon) {
  if (!std::isfinite(lon)) return -1;
  const int house = astro::house_of(astro::norm360(lon), h.haus);
  return house >= 1 && house <= 12 ? house - 1 : -1;
}

// One sign feeds three rows: s % 4 the element (Feuer..Wasser), 4 + s % 3 the modality and 8 + s /
// 3 the season; sign 5 adds to rows 1 (Erde), 6 (Labil) and 9 (Sommer).
void add(ElementCounts& c, int col, int s, std::int32_t w) {
  const std::size_t k = idx(col);
  c.v[idx(s % 4)][k] += w;
  c.v[idx(4 + s % 3)][k] += w;
  c.v[idx(8 + s / 3)][k] += w;
}

// Copies all three columns, so it has to run after the total column of the source rows is filled.
void sum_rows(ElementCounts& c, int target, int r1, int r2) {
  for (std::size_t k = 0; k < 3; ++k) c.v[idx(target)][k] = c.v[idx(r1)][k] + c.v[idx(r2)][k];
}

}  // namespace

void element_count(ElementCounts& c, const chart::horoskop& h, std::span<const int> selected,
                   const AnalysisParams& p) {
  // The whole table, not only rows 0..11: rows a mode leaves unwritten read 0, not stale values.
  c = ElementCounts{};
  // N caps at the chart's slot count; counts() uses it only outside Taeger mode.
  const std::size_t n = std::min(selected.size(), chart::kBodyCount);
  for (int b = 0; b < 25; ++b) {
    if (!counts(h, b, n, p)) continue;
    const int s = sign_of(h.lon[idx(b)]);
    if (s < 0) continue;
    const std::int32_t w = p.element_werte[idx(b)];
    add(c, col_sign, s, w);
    // In Taeger mode Asc, and MC unless the houses are equal, also enter the house column by their
    // sign with full weight; the house pass below skips them.
    if (p.taeger && (b == kAsc || (b == kMC && h.hausflg != kEqualHouses))) {
      add(c, col_house, s, w);
    }
  }
  if (h.haus_ok != 0) {
    for (int b = 0; b < 25; ++b) {
      if (b == kAsc || (b == kMC && h.hausflg != kEqualHouses)) continue;
      if (!counts(h, b, n, p)) continue;
      // Each half is rounded down by the shift: weight 2 gives 1 and 1, weight 3 gives 1 and 1,
      // weight 10 gives 5 and 5.
      const std::int32_t v = p.element_werte[idx(b)] >> 1;
      const double lon = h.lon[idx(b)];
      const int h1 = house_index(h, lon);
      // When the lead stays in the same house both halves land there; an undefined house drops
      // only its own half.
      const int h2 = house_index(h, lon + p.hausvorlauf[idx(b)]);
      if (h1 >= 0) add(c, col_house, h1, v);
      if (h2 >= 0) add(c, col_house, h2, v);
    }
  }
  // Totals for rows 0..11 only; the derived rows get theirs from sum_rows.
  for (std::size_t r = 0; r < 12; ++r) c.v[r][col_total] = c.v[r][col_sign] + c.v[r][col_house];
  // Yin = Erde + Wasser, Yang = Feuer + Luft, Individuation = Frühling + Sommer, Sozialisation =
  // Herbst + Winter.
  sum_rows(c, 12, 1, 3);
  sum_rows(c, 13, 0, 2);
  sum_rows(c, 16, 8, 9);
  sum_rows(c, 17, 10, 11);
  // Taeger mode rewrites rows 12 and 13 with other pairs and fills rows 14, 15, 18 and 19, which
  // otherwise stay 0.
  if (p.taeger) {
    sum_rows(c, 12, 2, 3);
    sum_rows(c, 13, 0, 1);
    sum_rows(c, 14, 1, 3);
    sum_rows(c, 15, 0, 2);
    sum_rows(c, 18, 1, 2);
    sum_rows(c, 19, 0, 3);
  }
}

std::array<int, 4> element_emphasis(const ElementCounts& c) {
  std::int32_t total = 0;
  for (int r = 0; r < 4; ++r) total += c.at(r, col_sign);
  std::array<int, 4> marks{};
  for (int r = 0; r < 4; ++r) {
    const std::int32_t v = c.at(r, col_sign);
    // Integer thresholds: with a sign total of 24 a value above 8 is emphasised and one below 3
    // weak.
    marks[idx(r)] = v > total / 3 ? 1 : (v < total / 8 ? -1 : 0);
  }
  return marks;
}

std::vector<TensionEntry> tension_ruler(const chart::horoskop& h, std::span<const int> selected,
                                        const AnalysisParams& p) {
  std::size_t n = std::min(selected.size(), chart::kBodyCount);
  // Without the axes the last two list positions are neither scored nor listed; fewer than two
  // positions give an empty list.
  if (!p.tension_with_axes) n = n >= 2 ? n - 2 : 0;
  auto present = [&](std::size_t k) {
    return h.body_slot[k] >= 0 && selected[k] >= 0 && selected[k] < 25;
  };
  std::vector<TensionEntry> entries(n);
  for (std::size_t i = 0; i < n; ++i) {
    entries[i].body = selected[i];
    // Absent positions keep score 0 but still hold their place in the list.
    if (!present(i)) continue;
    const double li = h.lon[idx(selected[i])];
    int score = 0;
    for (std::size_t j = 0; j < n; ++j) {
      if (j == i || !present(j) || selected[j] == astro::body::Mknoten) continue;
      const double a = astro::arc_distance(li, h.lon[idx(selected[j])]);
      if (!std::isfinite(a)) continue;
      // Each other present body except Mknoten adds floor(arc / (90/7)) + 1, from 1 at conjunction
      // up to 15 at opposition; an arc of 45° adds 4.
      score += static_cast<int>(std::floor(a / 12.857142857142858)) + 1;  // 90/7 per step
    }
    entries[i].score = score;
  }
  std::stable_sort(entries.begin(), entries.end(),
                   [](const TensionEntry& a, const TensionEntry& b) { return a.score > b.score; });
  return entries;
}

std::string two_houses_list(const chart::horoskop& h, std::span<const int> selected,
                            const AnalysisParams& p) {
  std::string out = "Zwei Feldern zugerechnet: ";
  // With invalid houses only the header is returned.
  if (h.haus_ok == 0) return out;
  const std::size_t n = std::min(selected.size(), chart::kBodyCount);
  for (int b = 0; b < 25; ++b) {
    if (!counts(h, b, n, p)) continue;
    const double lon = h.lon[idx(b)];
    const int h1 = house_index(h, lon);
    const int h2 = house_index(h, lon + p.hausvorlauf[idx(b)]);
    // Only bodies whose lead reaches a defined house other than their own are listed.
    if (h1 < 0 || h2 < 0 || h1 == h2) continue;
    const std::string name(astro::body_names[idx(b)]);
    char buf[48];
    // %3.3s cuts the name to three bytes, not three characters.
    std::snprintf(buf, sizeof buf, "%3.3s (%u/%u)  ", name.c_str(), static_cast<unsigned>(h1 + 1),
                  static_cast<unsigned>(h2 + 1));
    out += buf;
  }
  return out;
}

}  // namespace analysis
