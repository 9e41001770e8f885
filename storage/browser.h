// The database browser without its dialog: the query of one table with its sort order and
// search selection, the name search, pages of summary lines, deletion and the chosen row.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/orbs.h"
#include "chart/horoskop.h"
#include "settings/db_auswahl.h"
#include "storage/database.h"

namespace storage {

inline constexpr int kListenSpalten = 11;
inline constexpr int kEreignisSpalten = 7;
inline constexpr std::array<std::string_view, kListenSpalten> listen_koepfe{
    "Name", "Typ", "Datum", "Zeit", "Ort", "Text1", "Text2", "Sonne", "Mond", "AC", "MC"};

// Header of a list column; the sort column carries "-Sortiert".
std::string listen_kopf(int spalte, bool sortiert);

// The selection as SQL: the condition after " WHERE " built only from column names, fixed
// words and numbers formatted here, with "?n" for the two texts, which travel in `werte`.
struct auswahl_sql {
  std::string text;  // " WHERE (...)" or empty
  std::vector<std::string> werte;
};
// `orben`: the orb table of orb method 0; `regel`: the orb rule of the program parameters.
auswahl_sql auswahl_text(const db_auswahl_data& a, const analysis::orben_para& orben,
                         analysis::OrbRule regel);

// " ORDER BY ..." of a list column for a chart table or the event table.
std::string sortier_text(int tabelle, int spalte);

// The row text of a list column.
std::string listen_text(const chart::horos_kurz& k, int spalte);

class db_browser {
 public:
  explicit db_browser(datenbank& db) : db_(db) {}

  // The query: table, sort column and the selection (applied when switched on and holding a
  // condition; the event table has none). False on a store error (reported).
  bool abfrage(int tabelle, int sortierung, bool auswahl_ein, const db_auswahl_data& auswahl,
               const analysis::orben_para& orben, analysis::OrbRule regel);
  int tabelle() const { return tabelle_; }
  int sortierung() const { return sortierung_; }
  bool auswahl_aktiv() const { return !sel_.text.empty(); }
  std::uint32_t anzahl() const { return anzahl_; }
  // "%u Horoskope gefunden"
  std::string anzahl_text() const;

  // Position of the first row in the current order whose name begins with `name` (case
  // does not matter); shortened from the end down to 3 characters, else the first row.
  std::uint32_t name_suchen(std::string_view name);
  // Up to n rows from position `oben`.
  std::vector<chart::horos_kurz> seite(std::uint32_t oben, std::uint32_t n);
  // "Löschen": the row with that id; the count follows.
  bool loeschen(std::uint32_t id);
  // OK: the row as a chart (an event chart for the event table).
  std::optional<chart::horoskop> waehlen(std::uint32_t id);

 private:
  std::string where_und(std::string_view extra) const;
  void binde_werte(sqlite3_stmt* s) const;
  std::optional<std::uint32_t> prefix_position(std::string_view prefix);

  datenbank& db_;
  int tabelle_ = 0;
  int sortierung_ = 0;
  auswahl_sql sel_;
  std::uint32_t anzahl_ = 0;
};

}  // namespace storage
