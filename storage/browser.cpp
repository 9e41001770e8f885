/*
 * Builds the SQL text behind the browser. The WHERE clause comes from the search selection (sign
 * ranges, house ranges, aspect orbs and text searches, with the texts passed as parameters). The
 * ORDER BY uses the list column with Name and VR_ID as tie-breakers. db_browser runs count, page
 * and prefix-search queries on the datenbank handle. abfrage must run first: it sets the table,
 * sort column, selection and count that name_suchen, seite and loeschen use. DatenbankFehler from
 * the statements is caught and passed to db_.meldung.
 */
#include "storage/browser.h"

#include <sqlite3.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "astro/bodies.h"
#include "astro/textforms.h"

namespace storage {
namespace {

// Fixed-point numbers independent of the process locale.
std::string zahl(double v, int nachkomma) {
  // to_chars ignores the locale, so the decimal point is always '.'. For example, zahl(30, 2)
  // gives "30.00".
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, nachkomma);
  return std::string(buf, r.ptr);
}

std::string ganz(int v) {
  return std::to_string(v);
}

// Body index of a selector entry: 1..16 bodies 0..15, 17 Asc, 18 MC.
int koerper_aus_liste(int eintrag) {
  // For example, entry 5 gives body 4. Entry 17 gives Asc, and every other value, including 0 and
  // 18, gives MC.
  if (eintrag >= 1 && eintrag <= 16) return eintrag - 1;
  return eintrag == 17 ? astro::body::Asc : astro::body::MC;
}
// Partner: 0..15 bodies, 16 Asc, 17 MC.
int koerper_aus_partner(int eintrag) {
  // Every value outside 0..16 gives MC.
  if (eintrag >= 0 && eintrag <= 15) return eintrag;
  return eintrag == 16 ? astro::body::Asc : astro::body::MC;
}

std::string spalte_long(int body) {
  // The trailing space separates the column from the operator that callers append next.
  return "[Long-" + std::string(astro::body_names[static_cast<std::size_t>(body)]) + "] ";
}

std::string bedingung(int planet, int ort, int partner, int maske,
                      const analysis::orben_para& orben, analysis::OrbRule regel) {
  const int a = koerper_aus_liste(planet);
  const std::string L = spalte_long(a);
  // Sign n spans (n-1)*30 to n*30 degrees. For example, ort 3 gives "Between 60.00 And 90.00".
  if (ort >= 1 && ort <= 12) {
    return L + "Between " + zahl((ort - 1) * 30.0, 2) + " And " + zahl(ort * 30.0, 2);
  }
  // Values 13..24 select houses 1..12. The position must lie between that house's cusp and the
  // next one. When the next cusp is smaller, the house crosses 0°, and a position in [c1, c2 +
  // 360] or [c1 - 360, c2] also matches. For example, with c1 = 350 and c2 = 20, a longitude of 5
  // lies between -10 and 20.
  if (ort >= 13 && ort <= 24) {
    const int h = ort - 12;
    const std::string c1 = "[Haus-" + ganz(h) + "]";
    const std::string c2 = "[Haus-" + ganz(h + 1) + "]";
    return L + ">= " + c1 + " And " + L + " < " + c2 + " Or " + "(" + c2 + " < " + c1 + " And (" +
           L + "Between " + c1 + " And " + c2 + " + 360 Or " + L + "Between " + c1 + " - 360 And " +
           c2 + "))";
  }
  // "Aspekt zu": the difference of the longitudes near the angle, also across 0°.
  const int b = koerper_aus_partner(partner);
  const std::string X = L + "- " + spalte_long(b);
  std::string out;
  for (int k = 0; k < analysis::kAspectCount; ++k) {
    // Bit k of the mask selects aspect k.
    if (!(maske & (1 << k))) continue;
    // Each body's orb for this aspect comes from its orb-table row. Depending on `regel`, the
    // smaller or larger absolute value is taken and converted with dm_to_deg.
    const double ca = std::fabs(orben.at(analysis::orb_row(a), k));
    const double cb = std::fabs(orben.at(analysis::orb_row(b), k));
    const double orb = analysis::dm_to_deg(regel == analysis::OrbRule::smaller ? std::min(ca, cb)
                                                                               : std::max(ca, cb));
    const std::string band = "Between " + zahl(-orb, 4) + " And " + zahl(orb, 4) + " ";
    const int winkel = analysis::aspects[static_cast<std::size_t>(k)].angle;
    if (!out.empty()) out += " Or ";
    // There are four bands: the difference within the orb of -angle, +angle, -(360 - angle) and
    // +(360 - angle). This matches either order of the two bodies and the wrap across 0°. For
    // example, with Sun at 10, Moon at 280 and angle 90, the difference is -270, so "X + 270" lies
    // within the band.
    out += X + "- " + ganz(winkel) + " " + band + "Or " + X + "+ " + ganz(winkel) + " " + band;
    out += "Or " + X + "- " + ganz(360 - winkel) + " " + band + "Or " + X + "+ " +
           ganz(360 - winkel) + " " + band;
  }
  // No aspect chosen: nothing matches.
  return out.empty() ? std::string("0") : out;
}

// Returns the sort keys without VR_ID, which sortier_text and prefix_position append. These keys
// match the sort indexes created in database.cpp.
std::vector<std::string> sort_spalten(int tabelle, int spalte) {
  const std::string name = "[Name] COLLATE NOCASE";
  const bool ereignis = tabelle == kEreignisTabelle;
  // Column 1 is the date in the event table and the title in the chart tables; the event
  // table has no position columns.
  static constexpr const char* kSpalten[] = {nullptr,
                                             nullptr,
                                             "[julian_day]",
                                             "[Zeit]",
                                             "[Ort] COLLATE NOCASE",
                                             "[Text1] COLLATE NOCASE",
                                             "[Text2] COLLATE NOCASE",
                                             "[Long-Sonne]",
                                             "[Long-Mond]",
                                             "[Long-Asc]",
                                             "[Long-MC]"};
  if (spalte == 1)
    return {ereignis ? "[Datum] COLLATE NOCASE" : "[Bezeichnung] COLLATE NOCASE", name};
  // Event columns stop at 6, chart columns at 10.
  const int letzte = ereignis ? 6 : 10;
  if (spalte >= 2 && spalte <= letzte) return {kSpalten[spalte], name};
  // Column 0 and any value out of range sort by name; in chart tables the title follows.
  if (ereignis) return {name};
  return {name, "[Bezeichnung] COLLATE NOCASE"};
}

std::string tabelle_q(int tabelle) {
  // `tabelle` must be a valid index; abfrage clamps it before any call.
  return "[" + std::string(tabellen_namen[static_cast<std::size_t>(tabelle)]) + "]";
}

}  // namespace

std::string listen_kopf(int spalte, bool sortiert) {
  // An out-of-range column gives an empty header.
  if (spalte < 0 || spalte >= kListenSpalten) return {};
  return std::string(listen_koepfe[static_cast<std::size_t>(spalte)]) +
         (sortiert ? "-Sortiert" : "");
}

auswahl_sql auswahl_text(const db_auswahl_data& a, const analysis::orben_para& orben,
                         analysis::OrbRule regel) {
  auswahl_sql r;
  std::string teile;
  // The first part opens " WHERE (" and ignores its link. Later parts are joined with And when the
  // link is 1, otherwise with Or. Each part gets its own brackets, but SQL binds And before Or: A,
  // Or B, And C means A Or (B And C).
  auto anhaengen = [&teile](int verknuepfung, const std::string& teil) {
    if (teile.empty()) {
      teile = " WHERE (";
    } else {
      teile += verknuepfung == 1 ? " And (" : " Or (";
    }
    teile += teil + ")";
  };
  // 0 and anything above 18 mean the row is unused.
  auto gueltig = [](int planet) { return planet >= 1 && planet <= 18; };
  if (gueltig(a.planet1)) {
    anhaengen(0, bedingung(a.planet1, a.ort1, a.partner1, a.aspekt_maske, orben, regel));
  }
  if (gueltig(a.planet2)) {
    anhaengen(a.verknuepfung1,
              bedingung(a.planet2, a.ort2, a.partner2, a.aspekt_maske, orben, regel));
  }
  if (!a.text1.empty()) {
    // Texts are numbered in the order they are added. Text2 is ?2 after a Text1 but ?1 when Text1
    // is empty. SQLite's built-in lower() folds only ASCII letters, so the case-blind match covers
    // only those.
    r.werte.push_back(a.text1);
    anhaengen(a.verknuepfung2,
              "instr(lower([Text1]), lower(?" + ganz(static_cast<int>(r.werte.size())) + ")) > 0");
  }
  if (!a.text2.empty()) {
    r.werte.push_back(a.text2);
    anhaengen(a.verknuepfung3,
              "instr(lower([Text2]), lower(?" + ganz(static_cast<int>(r.werte.size())) + ")) > 0");
  }
  r.text = teile;
  return r;
}

std::string sortier_text(int tabelle, int spalte) {
  // VR_ID as the last key makes the order total. That lets LIMIT/OFFSET pages and
  // prefix_position's row-value count agree on every position.
  std::string s = " ORDER BY ";
  for (const std::string& k : sort_spalten(tabelle, spalte)) s += k + ", ";
  return s + "[VR_ID]";
}

std::string listen_text(const chart::horos_kurz& k, int spalte) {
  auto position = [](double lon) {
    const astro::SignPositionText p = astro::sign_position_dm_text(lon);
    return p.text + " " + std::string(astro::sign_names[static_cast<std::size_t>(p.sign)]);
  };
  switch (spalte) {
    case 0:
      return k.Name;
    case 1:
      return k.Bezeichnung;
    case 2:
      return k.Datum;
    case 3:
      return astro::clock_time_text(k.Zeit);
    case 4:
      return k.Ort;
    case 5:
      return k.Text1;
    case 6:
      return k.Text2;
    case 7:
      return position(k.lon_sonne);
    case 8:
      return position(k.lon_mond);
    case 9:
      return position(k.lon_asc);
    case 10:
      return position(k.lon_mc);
    default:
      return {};
  }
}

bool db_browser::abfrage(int tabelle, int sortierung, bool auswahl_ein,
                         const db_auswahl_data& auswahl, const analysis::orben_para& orben,
                         analysis::OrbRule regel) {
  // A table or sort column out of range falls back to 0.
  tabelle_ = tabelle < 0 || tabelle >= kTabellenAnzahl ? 0 : tabelle;
  const int spalten = tabelle_ == kEreignisTabelle ? kEreignisSpalten : kListenSpalten;
  sortierung_ = sortierung < 0 || sortierung >= spalten ? 0 : sortierung;
  sel_ = {};
  // The selection applies only to chart tables, even when it is switched on.
  if (auswahl_ein && tabelle_ != kEreignisTabelle && auswahl.hat_bedingung()) {
    sel_ = auswahl_text(auswahl, orben, regel);
  }
  anzahl_ = 0;
  // The count is reset first, so a closed store leaves 0 found.
  if (!db_.offen()) return false;
  try {
    // The count uses the same WHERE text and parameters as seite, so it matches the rows that
    // paging can reach.
    anweisung s(db_.handle(), "SELECT count(*) FROM " + tabelle_q(tabelle_) + sel_.text);
    binde_werte(s.get());
    if (s.schritt()) anzahl_ = static_cast<std::uint32_t>(s.ganz(0));
  } catch (const DatenbankFehler& e) {
    if (db_.meldung) db_.meldung("CDaoException - Fehler: " + std::string(e.what()));
    return false;
  }
  return true;
}

std::string db_browser::anzahl_text() const {
  return std::to_string(anzahl_) + " Horoskope gefunden";
}

void db_browser::binde_werte(sqlite3_stmt* s) const {
  for (std::size_t i = 0; i < sel_.werte.size(); ++i) {
    // The selection texts take parameters 1..n. SQLITE_TRANSIENT makes SQLite copy them, so `sel_`
    // can change afterwards.
    sqlite3_bind_text64(s, static_cast<int>(i + 1), sel_.werte[i].data(), sel_.werte[i].size(),
                        SQLITE_TRANSIENT, SQLITE_UTF8);
  }
}

// sel_.text starts with " WHERE ", which is 7 characters; the rest is wrapped in brackets. For
// example, " WHERE (A) Or (B)" becomes " WHERE ((A) Or (B)) AND extra".
std::string db_browser::where_und(std::string_view extra) const {
  if (sel_.text.empty()) return " WHERE " + std::string(extra);
  // " WHERE (" ... : the whole selection in brackets, then the extra condition.
  return " WHERE (" + sel_.text.substr(7) + ") AND " + std::string(extra);
}

// Finds the first row in the current order whose name has the prefix. It then counts the rows that
// sort before it, which is that row's 0-based position.
std::optional<std::uint32_t> db_browser::prefix_position(std::string_view prefix) {
  const auto keys = sort_spalten(tabelle_, sortierung_);
  // The prefix parameters follow the selection texts, so they never clash with the ?n numbers
  // inside sel_.text.
  const int p = static_cast<int>(sel_.werte.size()) + 1;  // first parameter after the texts
  const std::string pa = "?" + ganz(p), pb = "?" + ganz(p + 1);
  std::string cols;
  for (const std::string& k : keys) cols += k + ", ";
  cols += "[VR_ID]";
  // The range lets the name index find the candidates; substr checks the prefix exactly.
  const std::string cond = "[Name] >= " + pa + " COLLATE NOCASE AND [Name] < " + pb +
                           " COLLATE NOCASE AND substr([Name], 1, length(" + pa + ")) = " + pa +
                           " COLLATE NOCASE";
  anweisung f(db_.handle(), "SELECT " + cols + " FROM " + tabelle_q(tabelle_) + where_und(cond) +
                                sortier_text(tabelle_, sortierung_) + " LIMIT 1");
  binde_werte(f.get());
  f.bind(p, prefix);
  // The appended bytes give an upper bound above every name that continues the prefix.
  f.bind(p + 1, std::string(prefix) + "\xF4\x8F\xBF\xBF");
  // No name with this prefix gives nullopt, so the caller tries a shorter one.
  if (!f.schritt()) return std::nullopt;
  // Rows before it in the order: the row value of its sort keys.
  std::string marks;
  // Builds one placeholder per sort key plus one for VR_ID. They are numbered from p because this
  // is a separate statement whose texts again take 1..p-1.
  for (std::size_t i = 0; i <= keys.size(); ++i) {
    marks += (i ? ", ?" : "?") + ganz(p + static_cast<int>(i));
  }
  anweisung c(db_.handle(), "SELECT count(*) FROM " + tabelle_q(tabelle_) +
                                where_und("(" + cols + ") < (" + marks + ")"));
  binde_werte(c.get());
  // Binds the found row's own key values. "Keys < row" then counts exactly the rows before it. For
  // example, if it is the third row, the count is 2.
  for (std::size_t i = 0; i <= keys.size(); ++i) {
    sqlite3_bind_value(c.get(), p + static_cast<int>(i),
                       sqlite3_column_value(f.get(), static_cast<int>(i)));
  }
  return c.schritt() ? static_cast<std::uint32_t>(c.ganz(0)) : 0u;
}

std::uint32_t db_browser::name_suchen(std::string_view name) {
  if (!db_.offen() || anzahl_ == 0) return 0;
  std::string such;
  try {
    // No name is longer than the longest stored one, so a longer text is cut first: the
    // search then costs the same for a text of any length.
    anweisung m(db_.handle(), "SELECT max(length([Name])) FROM " + tabelle_q(tabelle_));
    // Cutting to the longest stored name, but at least 3 characters, limits how many shorter
    // prefixes are tried.
    const std::int64_t laengste = m.schritt() ? m.ganz(0) : 0;
    such = zeichen_schnitt(name, static_cast<std::size_t>(std::max<std::int64_t>(laengste, 3)));
    while (!such.empty()) {
      if (auto pos = prefix_position(such)) return *pos;
      // Tries the full text, then drops one character at a time while 3 or more remain. For
      // example, "Schmitz" is tried down to "Sch", and at "Sc" the loop stops. A text shorter than
      // 3 bytes is tried only once.
      if (such.size() < 3) break;
      // Drop the last character (not the last byte).
      std::size_t end = such.size() - 1;
      while (end > 0 && (static_cast<unsigned char>(such[end]) & 0xC0) == 0x80) --end;
      such.resize(end);
      std::size_t chars = 0;
      for (unsigned char ch : such) chars += (ch & 0xC0) != 0x80;
      if (chars < 3) break;
    }
  } catch (const DatenbankFehler& e) {
    if (db_.meldung) db_.meldung("CDaoException - Fehler: " + std::string(e.what()));
  }
  // No match, or a store error, gives position 0, the first row.
  return 0;
}

std::vector<chart::horos_kurz> db_browser::seite(std::uint32_t oben, std::uint32_t n) {
  std::vector<chart::horos_kurz> out;
  if (!db_.offen() || n == 0) return out;
  try {
    // LIMIT and OFFSET come after the selection texts.
    const int p = static_cast<int>(sel_.werte.size()) + 1;
    anweisung s(db_.handle(), "SELECT * FROM " + tabelle_q(tabelle_) + sel_.text +
                                  sortier_text(tabelle_, sortierung_) + " LIMIT ?" + ganz(p) +
                                  " OFFSET ?" + ganz(p + 1));
    binde_werte(s.get());
    s.bind(p, static_cast<std::int64_t>(n));
    s.bind(p + 1, static_cast<std::int64_t>(oben));
    while (s.schritt()) {
      // Event rows and chart rows have different layouts, so the table decides how a row is read.
      out.push_back(tabelle_ == kEreignisTabelle ? datenbank::kurz_aus_ereignis_zeile(s)
                                                 : datenbank::kurz_aus_horoskop_zeile(s));
    }
  } catch (const DatenbankFehler& e) {
    if (db_.meldung) db_.meldung("CDaoException - Fehler: " + std::string(e.what()));
  }
  return out;
}

bool db_browser::loeschen(std::uint32_t id) {
  if (!db_.loeschen(tabelle_, id)) return false;
  // The count is adjusted without a new query. Positions of later rows shift by one, so pages
  // fetched earlier may be stale.
  if (anzahl_ > 0) --anzahl_;
  return true;
}

std::optional<chart::horoskop> db_browser::waehlen(std::uint32_t id) {
  // A row of the event table comes back as an event chart.
  if (tabelle_ == kEreignisTabelle) return db_.ereignis_als_horoskop_laden(id);
  return db_.horoskop_laden(tabelle_, id);
}

}  // namespace storage
