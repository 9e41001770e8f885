// The horoscope database "Tvc_data.mdb": six chart tables and the event table in one SQLite
// file. Every value from a user or a file reaches SQL as a bound parameter.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "chart/horoskop.h"

struct sqlite3;
struct sqlite3_stmt;

namespace storage {

inline constexpr std::string_view kDatenbankDatei = "Tvc_data.mdb";
inline constexpr int kTabellenAnzahl = 7;
inline constexpr int kEreignisTabelle = 6;

// Table names by table code 0..6.
inline constexpr std::array<std::string_view, kTabellenAnzahl> tabellen_namen{
    "Radix", "Personar", "Solar", "Lunar", "Composite", "Combine", "Ereignis"};

// Column widths of the text columns (characters) and the cuts applied on writing.
inline constexpr std::size_t kBreiteBezeichnung = 40;
inline constexpr std::size_t kBreiteName = 50;
inline constexpr std::size_t kBreiteDatumSpalte = 15;
inline constexpr std::size_t kSchnittDatum = 12;
inline constexpr std::size_t kBreiteOrt = 50;
inline constexpr std::size_t kBreiteLand = 30;
inline constexpr std::size_t kBreiteText = 50;
inline constexpr std::size_t kBreiteVarText = 255;

// The first n characters (code points) of a UTF-8 text.
std::string zeichen_schnitt(std::string_view utf8, std::size_t n);

// A failure reported by the store, with its description.
class DatenbankFehler : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// How long a save waits for a lock another program holds before it gives up.
inline constexpr int kWarteMs = 5000;

// German text of a store result code (busy, read-only, full, damaged, ...), with the store's
// own description for the rest.
std::string fehler_text(int sqlite_code, std::string_view beschreibung);

// The answer when a chart new to the database has the name and title of a stored chart with
// other birth data.
enum class namensgleich { ersetzen, als_neu, abbrechen };
using namens_frage = std::function<namensgleich(const chart::horoskop& neu)>;

// "fehlend: Jupiter,Saturn": the marker in "Var_Text" of a chart stored although the
// positions of these bodies could not be computed (they hold 0).
inline constexpr std::string_view kFehlendMarke = "fehlend: ";

// One column of a table in creation order.
struct spalte {
  std::string name;
  std::string typ;  // "Long", "Byte", "Double" or "Text(n)"
};
// The columns of a chart table (164) and of the event table (14).
const std::vector<spalte>& horoskop_spalten();
const std::vector<spalte>& ereignis_spalten();

// A prepared statement; finalized with its owner.
class anweisung {
 public:
  anweisung() = default;
  anweisung(sqlite3* db, std::string_view sql);  // throws DatenbankFehler
  ~anweisung();
  anweisung(anweisung&& o) noexcept : s_(o.s_) { o.s_ = nullptr; }
  anweisung& operator=(anweisung&& o) noexcept;
  anweisung(const anweisung&) = delete;
  anweisung& operator=(const anweisung&) = delete;

  sqlite3_stmt* get() const { return s_; }
  explicit operator bool() const { return s_ != nullptr; }
  // Clears the bindings and rewinds.
  void neu();
  void bind(int i, std::int64_t v);
  void bind(int i, double v);
  void bind(int i, std::string_view text);
  // True while a row is ready; false at the end. Throws on a store error.
  bool schritt();
  std::int64_t ganz(int spalte) const;
  double zahl(int spalte) const;
  std::string text(int spalte) const;

 private:
  sqlite3* db_ = nullptr;
  sqlite3_stmt* s_ = nullptr;
};

class datenbank {
 public:
  datenbank();
  ~datenbank();
  datenbank(const datenbank&) = delete;
  datenbank& operator=(const datenbank&) = delete;

  // Failures the user must see (message boxes in the program).
  std::function<void(const std::string&)> meldung;

  // `db_oeffnen`: 1 opened, 0 the file does not exist, -1 another failure (reported).
  int db_oeffnen(const std::filesystem::path& pfad, bool fehlende_melden);
  // `db_anlegen`: creates the file with its seven tables and indexes, and keeps it open.
  bool db_anlegen(const std::filesystem::path& pfad);
  // Opens, or creates when the file is missing; false when neither works.
  bool oeffnen_oder_anlegen(const std::filesystem::path& pfad, bool* angelegt = nullptr);
  void schliessen();
  bool offen() const { return db_ != nullptr; }
  sqlite3* handle() const { return db_; }
  const std::filesystem::path& pfad() const { return pfad_; }

  // Body settings for charts read from rows (their slots).
  void set_body_switches(const chart::BodySwitches& s);

  // `horoskop_speichern`: a chart of type 0..5 (or an event chart, record_kind 6) into its
  // table. A chart that came from this table (VR_ID of a row with its name, or `frueher`'s,
  // and title) updates that row. Else the row of the same name and title and the same birth
  // data is updated; when only rows with other birth data carry the name and title, `frage`
  // decides (without one the chart becomes a new row). Otherwise a row is inserted. Sets
  // VR_ID. `var_text` goes to "Var_Text". One transaction unless a bulk transaction is open.
  bool horoskop_speichern(chart::horoskop& h, const chart::horoskop* frueher = nullptr,
                          const namens_frage& frage = {}, std::string_view var_text = {});
  // "Var_Text" of a stored chart ("" when there is none).
  std::string var_text(int code, std::uint32_t id);
  // The file is open for reading only (write-protected file or folder).
  bool schreibgeschuetzt() const;
  // The wait for another program's lock; kWarteMs unless changed.
  void set_wartezeit(int ms);
  // Set when the last save was cancelled through `frage`.
  bool abgebrochen() const { return abgebrochen_; }
  // The store's German reason for the last failed save.
  const std::string& letzter_fehler() const { return letzter_fehler_; }
  // `ereignis_speichern`: the event row of the same name (of `frueher`'s name when given, so a
  // renamed event keeps its row) is replaced, else inserted.
  bool ereignis_speichern(chart::ereignis& e, const chart::ereignis* frueher = nullptr);

  std::optional<chart::horoskop> horoskop_laden(int code, std::uint32_t id);
  std::optional<chart::ereignis> ereignis_laden(std::uint32_t id);
  std::optional<chart::horoskop> ereignis_als_horoskop_laden(std::uint32_t id);

  // Removes one row; true when a row was removed.
  bool loeschen(int code, std::uint32_t id);
  // Number of rows of a table.
  std::int64_t anzahl(int code);

  // Groups many saves into transactions of `je` rows (bulk import); the saves keep their
  // row semantics. Committed as it goes and at the end. A group that cannot be committed
  // (or that the store rolled back) is lost as a whole: the caller learns it from `zeile`
  // and `ende`, and no later save runs outside a group.
  class sammel_transaktion {
   public:
    sammel_transaktion(datenbank& db, int je = 500);
    ~sammel_transaktion();
    sammel_transaktion(const sammel_transaktion&) = delete;
    sammel_transaktion& operator=(const sammel_transaktion&) = delete;
    // After each successful save: false when the group ending here was not committed.
    bool zeile();
    // Commits the open group: false when it was not committed.
    bool ende();
    // False once a group was lost or the first BEGIN failed.
    bool ok() const { return !fehlgeschlagen_ && !(offen_ && db_.sammel_verloren_); }
    // Saves of the open group, not yet committed.
    int offene_zeilen() const { return zeilen_; }
    const std::string& fehler() const { return fehler_; }

   private:
    bool scheitern(const std::string& text);
    datenbank& db_;
    int je_;
    int zeilen_ = 0;
    bool offen_ = false;
    bool fehlgeschlagen_ = false;
    std::string fehler_;
  };

  // Row readers for lists.
  static chart::horos_kurz kurz_aus_horoskop_zeile(
      const anweisung& s);  // SELECT * of a chart table
  static chart::horos_kurz kurz_aus_ereignis_zeile(const anweisung& s);  // SELECT * of "Ereignis"

 private:
  struct tabelle_anw {
    anweisung suchen, einfuegen, aendern, laden, kennung, gleiche;
  };
  void ausfuehren(std::string_view sql);
  void vorbereiten();
  bool open_file(const std::filesystem::path& pfad, int flags, std::string& fehler);
  void melden(const std::string& text) const;
  void begin();
  void commit();
  void rollback();
  bool speichern_in(int code, chart::horoskop& h, const chart::horoskop* frueher,
                    const namens_frage& frage, std::string_view var_text);
  // The row to update for a chart of table `code`: 0 for a new row, -1 when cancelled.
  std::int64_t ziel_zeile(int code, const chart::horoskop& h, const chart::horoskop* frueher,
                          const namens_frage& frage);
  // After the search statement of `a` was bound: updates the row it finds, else inserts one.
  // `binden(statement, text1_blank, text2_blank)` binds the row and returns the next index.
  template <class Binden>
  std::int64_t zeile_schreiben(tabelle_anw& a, Binden binden);
  // Writes the row `id` (0 inserts) of a chart table.
  template <class Binden>
  std::int64_t zeile_schreiben_id(tabelle_anw& a, std::int64_t id, Binden binden);
  bool ereignis_zeile(const chart::grund_daten& d, std::string_view such_name, std::uint32_t& id,
                      double& jd);
  chart::horoskop horoskop_aus_zeile(const anweisung& s) const;

  sqlite3* db_ = nullptr;
  std::filesystem::path pfad_;
  std::array<tabelle_anw, kTabellenAnzahl> anw_;
  anweisung begin_, commit_, rollback_;
  chart::BodySwitches switches_;
  std::vector<int> selected_;
  bool sammel_offen_ = false;
  bool sammel_verloren_ = false;
  bool abgebrochen_ = false;
  std::string letzter_fehler_;  // of the last failed save, for the group it cost
};

}  // namespace storage
