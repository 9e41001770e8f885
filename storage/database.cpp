/*
 * Keeps charts and events in an SQLite file: one table per chart code plus an event table at index
 * kEreignisTabelle. Creating a database writes the tables and their indexes. After each open,
 * vorbereiten prepares the statements each table reuses. Each save looks for the row to update by
 * id, name, title and birth data, runs inside begin/commit, and sets the chart's VR_ID. When a
 * sammel_transaktion is open, begin and commit do nothing, and the group commits every `je` rows
 * instead. anweisung owns one prepared statement and throws DatenbankFehler with a readable text.
 * The column order of horoskop_spalten is also the parameter order of bind_horoskop and the read
 * order of horoskop_aus_zeile and kurz_aus_horoskop_zeile, so all of them must change together.
 */
#include "storage/database.h"

#include <sqlite3.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <system_error>

#include "astro/bodies.h"
#include "astro/calendar.h"
#include "base/codepage.h"
#include "chart/calc.h"

namespace storage {
namespace {

using chart::horoskop;

// Quoted identifier; our column and table names hold no "]".
std::string q(std::string_view name) {
  return "[" + std::string(name) + "]";
}

std::string body(std::size_t b) {
  return std::string(astro::body_names[b]);
}

std::vector<spalte> make_horoskop_spalten() {
  std::vector<spalte> s;
  auto add = [&s](std::string n, std::string t) { s.push_back({std::move(n), std::move(t)}); };
  // VR_ID must stay first: insert_sql, update_sql and every bind start after index 0.
  add("VR_ID", "Long");
  add("calc_typ", "Byte");
  add("Bezeichnung", "Text(40)");
  add("Name", "Text(50)");
  add("Geschlecht", "Byte");
  add("Datum", "Text(15)");
  add("Gregorianisch", "Byte");
  add("Zeit", "Double");
  add("Zeit-Diff", "Double");
  add("Ort", "Text(50)");
  add("Land", "Text(30)");
  add("Länge", "Double");
  add("Breite", "Double");
  add("Text1", "Text(50)");
  add("Text2", "Text(50)");
  add("julian_day", "Double");
  add("Var_Text", "Text(255)");
  add("hausflg", "Byte");
  for (const char* n : {"gr_time", "GeoLong", "GeoLat", "RadixGeoLong", "RadixGeoLat"}) {
    add(n, "Double");
  }
  for (std::size_t b = 0; b < chart::kBodyCount; ++b) add("Long-" + body(b), "Double");
  for (std::size_t h = 0; h < chart::kHausCount; ++h) add("Haus-" + std::to_string(h), "Double");
  for (const char* pre : {"Lat-", "Radius-", "Daymot-"}) {
    for (std::size_t b = 0; b < chart::kDetailArchived; ++b) add(pre + body(b), "Double");
  }
  add("h_anzahl", "Byte");
  add("personar", "Byte");
  add("src_calctyp", "Byte");
  add("src_ID", "Long");
  for (std::size_t r = 0; r < chart::kRefCount; ++r) add("Ref-ID" + std::to_string(r), "Long");
  return s;
}

std::vector<spalte> make_ereignis_spalten() {
  return {{"VR_ID", "Long"},       {"Name", "Text(50)"},      {"Geschlecht", "Byte"},
          {"Datum", "Text(15)"},   {"Gregorianisch", "Byte"}, {"Zeit", "Double"},
          {"Zeit-Diff", "Double"}, {"Ort", "Text(50)"},       {"Land", "Text(30)"},
          {"Länge", "Double"},     {"Breite", "Double"},      {"Text1", "Text(50)"},
          {"Text2", "Text(50)"},   {"julian_day", "Double"}};
}

// The declared SQLite type; "VR_ID" is the auto-numbered row id.
std::string deklaration(const spalte& s) {
  if (s.name == "VR_ID") return q(s.name) + " INTEGER PRIMARY KEY AUTOINCREMENT";
  return q(s.name) + " " + s.typ;
}

std::string create_table(std::string_view table, const std::vector<spalte>& cols) {
  std::string sql = "CREATE TABLE " + q(table) + " (";
  for (std::size_t i = 0; i < cols.size(); ++i) {
    if (i) sql += ", ";
    sql += deklaration(cols[i]);
  }
  return sql + ")";
}

// Sort keys of the browser columns; an index for each keeps its first page fast.
std::vector<std::string> sort_indexes(int code) {
  if (code == kEreignisTabelle) {
    return {"[Name] COLLATE NOCASE",
            "[Datum] COLLATE NOCASE, [Name] COLLATE NOCASE",
            "[julian_day], [Name] COLLATE NOCASE",
            "[Zeit], [Name] COLLATE NOCASE",
            "[Ort] COLLATE NOCASE, [Name] COLLATE NOCASE",
            "[Text1] COLLATE NOCASE, [Name] COLLATE NOCASE",
            "[Text2] COLLATE NOCASE, [Name] COLLATE NOCASE"};
  }
  return {"[Name] COLLATE NOCASE, [Bezeichnung] COLLATE NOCASE",
          "[Bezeichnung] COLLATE NOCASE, [Name] COLLATE NOCASE",
          "[julian_day], [Name] COLLATE NOCASE",
          "[Zeit], [Name] COLLATE NOCASE",
          "[Ort] COLLATE NOCASE, [Name] COLLATE NOCASE",
          "[Text1] COLLATE NOCASE, [Name] COLLATE NOCASE",
          "[Text2] COLLATE NOCASE, [Name] COLLATE NOCASE",
          "[Long-Sonne], [Name] COLLATE NOCASE",
          "[Long-Mond], [Name] COLLATE NOCASE",
          "[Long-Asc], [Name] COLLATE NOCASE",
          "[Long-MC], [Name] COLLATE NOCASE"};
}

std::string insert_sql(std::string_view table, const std::vector<spalte>& cols) {
  std::string names, marks;
  // Parameters 1..n-1 fill the columns after VR_ID, which SQLite numbers itself.
  for (std::size_t i = 1; i < cols.size(); ++i) {
    if (i > 1) {
      names += ",";
      marks += ",";
    }
    names += q(cols[i].name);
    marks += "?";
  }
  return "INSERT INTO " + q(table) + " (" + names + ") VALUES (" + marks + ")";
}

std::string update_sql(std::string_view table, const std::vector<spalte>& cols) {
  std::string sql = "UPDATE " + q(table) + " SET ";
  for (std::size_t i = 1; i < cols.size(); ++i) {
    if (i > 1) sql += ",";
    sql += q(cols[i].name) + "=?";
  }
  // The id is the last parameter, n, at the index that the bind functions return.
  return sql + " WHERE [VR_ID]=?";
}

// An 8-bit column: -1 in memory is stored as 255.
std::int64_t byte(long v) {
  // Keeps the low 8 bits. For example, -1 becomes 255 and 300 becomes 44. horoskop_aus_zeile turns
  // 255 back into -1 for the signed codes.
  return static_cast<std::int64_t>(static_cast<std::uint8_t>(v));
}
// A Long column: signed 32 bits.
std::int64_t long32(std::uint32_t v) {
  // Values above 2147483647 are stored as negative numbers, so 4294967295 is stored as -1. Casting
  // back to uint32 on reading restores the value.
  return static_cast<std::int32_t>(v);
}

// Binds the chart row from parameter 1 on (the columns after VR_ID); returns the next index.
// The input-data columns Name .. Text2 from parameter i on; returns the next index.
int bind_grund_daten(anweisung& s, int i, const chart::grund_daten& d, bool text1_blank,
                     bool text2_blank) {
  // An empty text becomes a single blank only when the row being overwritten held a text there.
  // Every other text is cut to kBreiteText characters.
  auto text_or_blank = [](const std::string& t, bool blank) {
    return t.empty() && blank ? std::string(" ") : zeichen_schnitt(t, kBreiteText);
  };
  s.bind(i++, zeichen_schnitt(d.Name, kBreiteName));
  s.bind(i++, byte(d.Geschlecht));
  s.bind(i++, zeichen_schnitt(d.Datum, kSchnittDatum));
  s.bind(i++, byte(d.Gregorianisch));
  s.bind(i++, d.Zeit);
  s.bind(i++, d.Zeit_Diff);
  s.bind(i++, zeichen_schnitt(d.geo.Ort, kBreiteOrt));
  // Land is bound without a cut.
  s.bind(i++, std::string_view(d.geo.Land));
  s.bind(i++, d.geo.Laenge);
  s.bind(i++, d.geo.Breite);
  s.bind(i++, text_or_blank(d.Text1, text1_blank));
  s.bind(i++, text_or_blank(d.Text2, text2_blank));
  return i;
}

int bind_horoskop(anweisung& s, const horoskop& h, bool text1_blank, bool text2_blank,
                  std::string_view var_text) {
  int i = 1;
  s.bind(i++, byte(h.calc_typ));
  s.bind(i++, zeichen_schnitt(h.Bezeichnung, kBreiteBezeichnung));
  i = bind_grund_daten(s, i, h.daten, text1_blank, text2_blank);
  s.bind(i++, h.julian_day);
  s.bind(i++, var_text);
  s.bind(i++, byte(h.hausflg));
  for (double v : {h.gr_time, h.GeoLong, h.GeoLat, h.RadixGeoLong, h.RadixGeoLat}) s.bind(i++, v);
  for (double v : h.lon) s.bind(i++, v);
  for (double v : h.haus) s.bind(i++, v);
  for (const auto* a : {&h.lat, &h.radius, &h.daymot}) {
    for (std::size_t b = 0; b < chart::kDetailArchived; ++b) s.bind(i++, (*a)[b]);
  }
  s.bind(i++, byte(h.h_anzahl));
  s.bind(i++, byte(h.personar));
  s.bind(i++, byte(h.src_calctyp));
  s.bind(i++, long32(h.src_ID));
  for (std::uint32_t r : h.ref_id) s.bind(i++, long32(r));
  // Returns the index after the last bound parameter, which is the WHERE [VR_ID] parameter of the
  // update.
  return i;
}

// The event row from parameter 1 on.
int bind_ereignis(anweisung& s, const chart::grund_daten& d, double jd, bool text1_blank,
                  bool text2_blank) {
  // Binds 12 input columns, then the julian day, as parameter 13. The id of an update therefore
  // goes to 14.
  int i = bind_grund_daten(s, 1, d, text1_blank, text2_blank);
  s.bind(i++, jd);
  return i;
}

std::string store_error(sqlite3* db) {
  // A missing handle has no error of its own to report.
  return db ? fehler_text(sqlite3_extended_errcode(db), sqlite3_errmsg(db)) : "kein Speicher";
}

// The input data that make two charts of the same name the same person.
bool gleiche_geburt(const anweisung& s, int i, const chart::grund_daten& d) {
  // Reads columns i..i+5 in the order the `gleiche` statement selects them. Doubles count as equal
  // within 1e-7, and the date is cut the same way as when it was stored.
  auto gleich = [](double a, double b) { return std::fabs(a - b) < 1e-7; };
  return s.text(i) == zeichen_schnitt(d.Datum, kSchnittDatum) &&
         s.ganz(i + 1) == byte(d.Gregorianisch) && gleich(s.zahl(i + 2), d.Zeit) &&
         gleich(s.zahl(i + 3), d.Zeit_Diff) && gleich(s.zahl(i + 4), d.geo.Laenge) &&
         gleich(s.zahl(i + 5), d.geo.Breite);
}

// "file:" URI of a path opened read-only as unchangeable.
std::string uri_unveraenderlich(const std::filesystem::path& pfad) {
  // Percent-encodes '%', '?', '#', spaces, control bytes and bytes above 0x7E; for example, a
  // space becomes "%20". With immutable=1, SQLite treats the file as unchanging and takes no locks
  // on it.
  std::string u = "file:";
  for (unsigned char c : std::filesystem::absolute(pfad).string()) {
    if (c == '%' || c == '?' || c == '#' || c < 0x21 || c > 0x7E) {
      char buf[4];
      std::snprintf(buf, sizeof buf, "%%%02X", c);
      u += buf;
    } else {
      u += static_cast<char>(c);
    }
  }
  return u + "?immutable=1";
}

}  // namespace

std::string fehler_text(int code, std::string_view beschreibung) {
  std::string t;
  // The low 8 bits give the primary code of an extended one, so every BUSY variant gets the busy
  // text. Constraint failures other than the commit hook fall through to the bare description.
  switch (code & 0xFF) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      t = "Die Datenbank ist von einem anderen Programm gesperrt; nach " +
          std::to_string(kWarteMs / 1000) + " s Wartezeit abgebrochen.";
      break;
    case SQLITE_READONLY:
      t = "Die Datenbank ist schreibgeschützt.";
      break;
    case SQLITE_FULL:
      t = "Der Datenträger ist voll.";
      break;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
      t = "Die Datenbank ist beschädigt.";
      break;
    case SQLITE_IOERR:
      t = "Lese- oder Schreibfehler auf dem Datenträger.";
      break;
    case SQLITE_CANTOPEN:
      t = "Die Datenbank kann nicht geöffnet werden.";
      break;
    case SQLITE_CONSTRAINT:
      if (code == SQLITE_CONSTRAINT_COMMITHOOK) {
        t = "Das Festschreiben wurde abgelehnt.";
        break;
      }
      [[fallthrough]];
    default:
      return std::string(beschreibung);
  }
  return t + " (" + std::string(beschreibung) + ")";
}

std::string zeichen_schnitt(std::string_view utf8, std::size_t n) {
  std::size_t pos = 0;
  // Counts n code points, not bytes, so a multibyte character is never split. For example,
  // "Müller" with n = 2 gives "Mü", which is 3 bytes.
  for (std::size_t k = 0; k < n && pos < utf8.size(); ++k) base::next_code_point(utf8, pos);
  return std::string(utf8.substr(0, pos));
}

const std::vector<spalte>& horoskop_spalten() {
  // Built once on first use; static local initialization is thread-safe.
  static const std::vector<spalte> cols = make_horoskop_spalten();
  return cols;
}

const std::vector<spalte>& ereignis_spalten() {
  static const std::vector<spalte> cols = make_ereignis_spalten();
  return cols;
}

// ---- anweisung ----

anweisung::anweisung(sqlite3* db, std::string_view sql) : db_(db) {
  // PERSISTENT tells SQLite that these statements live long, as the per-table ones do until
  // schliessen.
  if (sqlite3_prepare_v3(db, sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT,
                         &s_, nullptr) != SQLITE_OK) {
    throw DatenbankFehler(store_error(db));
  }
}

anweisung::~anweisung() {
  sqlite3_finalize(s_);
}

anweisung& anweisung::operator=(anweisung&& o) noexcept {
  if (this != &o) {
    // Finalizes its own statement before taking the other's. The source is left null, and
    // finalizing null is a no-op in SQLite.
    sqlite3_finalize(s_);
    s_ = o.s_;
    db_ = o.db_;
    o.s_ = nullptr;
  }
  return *this;
}

// Must run before binding anew. Every use resets a statement after stepping, so no reuse starts
// from a stale state or keeps a read open.
void anweisung::neu() {
  sqlite3_reset(s_);
  sqlite3_clear_bindings(s_);
}

void anweisung::bind(int i, std::int64_t v) {
  sqlite3_bind_int64(s_, i, v);
}
void anweisung::bind(int i, double v) {
  sqlite3_bind_double(s_, i, v);
}
void anweisung::bind(int i, std::string_view text) {
  // Never NULL: an empty text is an empty text.
  sqlite3_bind_text64(s_, i, text.data() ? text.data() : "", text.size(), SQLITE_TRANSIENT,
                      SQLITE_UTF8);
}

bool anweisung::schritt() {
  const int rc = sqlite3_step(s_);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  // The message is taken before the reset, which leaves the statement ready for reuse after the
  // throw.
  const std::string err = store_error(db_);
  sqlite3_reset(s_);
  throw DatenbankFehler(err);
}

std::int64_t anweisung::ganz(int spalte) const {
  return sqlite3_column_int64(s_, spalte);
}
double anweisung::zahl(int spalte) const {
  return sqlite3_column_double(s_, spalte);
}
std::string anweisung::text(int spalte) const {
  const auto* p = sqlite3_column_text(s_, spalte);
  const int n = sqlite3_column_bytes(s_, spalte);
  // A NULL column reads as an empty text.
  return p ? std::string(reinterpret_cast<const char*>(p), static_cast<std::size_t>(n))
           : std::string();
}

// ---- datenbank ----

datenbank::datenbank() : selected_(chart::selected_bodies(switches_)) {}

datenbank::~datenbank() {
  schliessen();
}

void datenbank::set_body_switches(const chart::BodySwitches& s) {
  switches_ = s;
  selected_ = chart::selected_bodies(s);
}

void datenbank::melden(const std::string& text) const {
  if (meldung) meldung(text);
}

void datenbank::schliessen() {
  // The statements are finalized before the handle is closed, so close_v2 can release it at once.
  for (auto& t : anw_) t = tabelle_anw{};
  begin_ = anweisung();
  commit_ = anweisung();
  rollback_ = anweisung();
  if (db_) sqlite3_close_v2(db_);
  db_ = nullptr;
}

bool datenbank::open_file(const std::filesystem::path& pfad, int flags, std::string& fehler) {
  schliessen();
  sqlite3* db = nullptr;
  // A failed open can still produce a handle that holds the error, and close_v2 releases it.
  const int rc = sqlite3_open_v2(pfad.c_str(), &db, flags, nullptr);
  if (rc != SQLITE_OK) {
    fehler = rc == SQLITE_NOMEM ? std::string() : store_error(db);
    // "\x01" marks lack of memory; db_oeffnen and db_anlegen compare against it.
    if (rc == SQLITE_NOMEM) fehler = "\x01";
    sqlite3_close_v2(db);
    return false;
  }
  db_ = db;
  pfad_ = pfad;
  // Waits for locks held by other processes up to kWarteMs. Extended codes let fehler_text and the
  // read-only checks see the detailed result.
  sqlite3_busy_timeout(db_, kWarteMs);
  sqlite3_extended_result_codes(db_, 1);
  // Readers then never block a save for long. A file that cannot switch (write-protected,
  // no database) stays as it is; what it cannot do shows later.
  sqlite3_exec(db_, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
  return true;
}

// Steps until done, throwing on any error.
void datenbank::ausfuehren(std::string_view sql) {
  anweisung s(db_, sql);
  while (s.schritt()) {
  }
}

// Preparing fails when a table or column is missing, which is how db_oeffnen notices a foreign
// file. `suchen` finds the lowest id with the name (and title, in chart tables). Only chart tables
// get `kennung` and `gleiche`.
void datenbank::vorbereiten() {
  for (int code = 0; code < kTabellenAnzahl; ++code) {
    const auto& cols = code == kEreignisTabelle ? ereignis_spalten() : horoskop_spalten();
    const std::string t = q(tabellen_namen[static_cast<std::size_t>(code)]);
    tabelle_anw& a = anw_[static_cast<std::size_t>(code)];
    const std::string where =
        code == kEreignisTabelle ? " WHERE [Name]=?1" : " WHERE [Name]=?1 AND [Bezeichnung]=?2";
    a.suchen = anweisung(
        db_, "SELECT [VR_ID],[Text1],[Text2] FROM " + t + where + " ORDER BY [VR_ID] LIMIT 1");
    a.einfuegen = anweisung(db_, insert_sql(tabellen_namen[static_cast<std::size_t>(code)], cols));
    a.aendern = anweisung(db_, update_sql(tabellen_namen[static_cast<std::size_t>(code)], cols));
    a.laden = anweisung(db_, "SELECT * FROM " + t + " WHERE [VR_ID]=?1");
    if (code != kEreignisTabelle) {
      a.kennung = anweisung(db_, "SELECT [Name],[Bezeichnung] FROM " + t + " WHERE [VR_ID]=?1");
      a.gleiche = anweisung(db_,
                            "SELECT [VR_ID],[Datum],[Gregorianisch],[Zeit],[Zeit-Diff],[Länge],"
                            "[Breite] FROM " +
                                t + " WHERE [Name]=?1 AND [Bezeichnung]=?2 ORDER BY [VR_ID]");
    }
  }
  // IMMEDIATE takes the write lock when the transaction starts, so waiting for another writer
  // happens at begin rather than in the middle of a save.
  begin_ = anweisung(db_, "BEGIN IMMEDIATE");
  commit_ = anweisung(db_, "COMMIT");
  rollback_ = anweisung(db_, "ROLLBACK");
}

// Returns 1 when opened, 0 when the file is missing (reported only on request) and -1 on any other
// failure (always reported).
int datenbank::db_oeffnen(const std::filesystem::path& pfad, bool fehlende_melden) {
  std::error_code ec;
  if (!std::filesystem::exists(pfad, ec)) {
    if (fehlende_melden) {
      melden("Couldn't open database--Exception: " + std::string(sqlite3_errstr(SQLITE_CANTOPEN)));
    }
    return 0;
  }
  std::string fehler;
  if (!open_file(pfad, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, fehler)) {
    melden(fehler == "\x01" ? "Kann Datenbank nicht öffnen - Zuwenig Speicher."
                            : "Kann Datenbank nicht öffnen - Fehler: " + fehler);
    return -1;
  }
  try {
    // A file that is no database of ours fails here.
    vorbereiten();
  } catch (const DatenbankFehler& e) {
    // The code is read before schliessen discards the handle.
    const int code = db_ ? sqlite3_extended_errcode(db_) : 0;
    schliessen();
    // A database in a folder nobody may write to (read-only media) has no room for the log's
    // index; nobody can change it there, so it is read as it is.
    const std::filesystem::path ordner = pfad.has_parent_path() ? pfad.parent_path() : ".";
    // Retried only for a CANTOPEN failure in a folder the process cannot write. open_file then
    // stores the URI as the path, so the real path is put back.
    if ((code & 0xFF) == SQLITE_CANTOPEN && ::access(ordner.c_str(), W_OK) != 0 &&
        open_file(uri_unveraenderlich(pfad), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, fehler)) {
      pfad_ = pfad;
      try {
        vorbereiten();
        return 1;
      } catch (const DatenbankFehler&) {
        schliessen();
      }
    }
    // The reported text is that of the first failure, not of the retry.
    melden("Kann Datenbank nicht öffnen - Fehler: " + std::string(e.what()));
    return -1;
  }
  return 1;
}

bool datenbank::db_anlegen(const std::filesystem::path& pfad) {
  std::error_code ec;
  // An existing file is never overwritten.
  if (std::filesystem::exists(pfad, ec)) {
    melden("Kann Datenbank nicht anlegen - Fehler: " +
           std::string(sqlite3_errstr(SQLITE_CANTOPEN)));
    return false;
  }
  std::string fehler;
  if (!open_file(pfad, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, fehler)) {
    melden(fehler == "\x01" ? "Kann Datenbank nicht anlegen - Zuwenig Speicher."
                            : "Kann Datenbank nicht anlegen - Fehler: " + fehler);
    return false;
  }
  try {
    // The encoding must be set before the first table exists.
    ausfuehren("PRAGMA encoding = 'UTF-8'");
    // Tables and indexes go into one transaction. On failure the half-made file is also removed.
    ausfuehren("BEGIN");
    for (int code = 0; code < kTabellenAnzahl; ++code) {
      const std::string_view name = tabellen_namen[static_cast<std::size_t>(code)];
      ausfuehren(
          create_table(name, code == kEreignisTabelle ? ereignis_spalten() : horoskop_spalten()));
      // Index names are per database in SQLite, so each carries its table's name.
      ausfuehren("CREATE UNIQUE INDEX " + q(std::string(name) + "-ID-Index") + " ON " + q(name) +
                 " ([VR_ID] ASC)");
      ausfuehren("CREATE INDEX " + q(std::string(name) + "-Name-Index") + " ON " + q(name) +
                 " ([Name] ASC)");
      const auto sorts = sort_indexes(code);
      for (std::size_t k = 0; k < sorts.size(); ++k) {
        ausfuehren("CREATE INDEX " + q(std::string(name) + "-Sort-" + std::to_string(k)) + " ON " +
                   q(name) + " (" + sorts[k] + ")");
      }
    }
    ausfuehren("COMMIT");
    vorbereiten();
  } catch (const DatenbankFehler& e) {
    schliessen();
    std::filesystem::remove(pfad, ec);
    melden("Kann Datenbank nicht anlegen - Fehler: " + std::string(e.what()));
    return false;
  }
  return true;
}

// Only a missing file (0) is created. A file that exists but fails to open (-1) is left alone.
bool datenbank::oeffnen_oder_anlegen(const std::filesystem::path& pfad, bool* angelegt) {
  if (angelegt) *angelegt = false;
  const int r = db_oeffnen(pfad, false);
  if (r == 1) return true;
  if (r < 0) return false;
  const bool ok = db_anlegen(pfad);
  if (angelegt) *angelegt = ok;
  return ok;
}

void datenbank::begin() {
  // Inside a group, the group's open transaction covers each save, so nothing is begun or
  // committed here.
  if (sammel_offen_) return;
  begin_.neu();
  begin_.schritt();
}

void datenbank::commit() {
  if (sammel_offen_) return;
  commit_.neu();
  commit_.schritt();
}

void datenbank::rollback() {
  // In autocommit mode no transaction is open to roll back. A failing rollback is ignored.
  if (sammel_offen_ || sqlite3_get_autocommit(db_)) return;
  rollback_.neu();
  try {
    rollback_.schritt();
  } catch (const DatenbankFehler&) {
  }
}

bool datenbank::schreibgeschuetzt() const {
  return db_ && sqlite3_db_readonly(db_, "main") == 1;
}

void datenbank::set_wartezeit(int ms) {
  if (db_) sqlite3_busy_timeout(db_, ms);
}

std::string datenbank::var_text(int code, std::uint32_t id) {
  // Only chart tables, with codes below kEreignisTabelle, have a Var_Text column.
  if (!db_ || code < 0 || code >= kEreignisTabelle) return {};
  try {
    anweisung s(db_, "SELECT [Var_Text] FROM " + q(tabellen_namen[static_cast<std::size_t>(code)]) +
                         " WHERE [VR_ID]=?1");
    s.bind(1, static_cast<std::int64_t>(id));
    return s.schritt() ? s.text(0) : std::string();
  } catch (const DatenbankFehler& e) {
    melden("CDaoException: " + std::string(e.what()));
    return {};
  }
}

bool datenbank::horoskop_speichern(horoskop& h, const horoskop* frueher, const namens_frage& frage,
                                   std::string_view var_text) {
  abgebrochen_ = false;
  letzter_fehler_.clear();
  if (!db_ || h.daten.Name.empty()) return false;
  // Event charts go to the event table and keep no title.
  if (h.record_kind == 6) {
    std::uint32_t id = 0;
    double jd = 0;
    // The event row is chosen by the earlier name but filled from the chart.
    const bool ok = ereignis_zeile(h.daten, frueher ? frueher->daten.Name : h.daten.Name, id, jd);
    if (ok) h.VR_ID = id;
    return ok;
  }
  // calc_typ is the chart table's code.
  if (h.calc_typ < 0 || h.calc_typ > chart::typ::GroupCombine) return false;
  return speichern_in(h.calc_typ, h, frueher, frage, var_text);
}

template <class Binden>
std::int64_t datenbank::zeile_schreiben(tabelle_anw& a, Binden binden) {
  std::int64_t id = 0;
  bool t1 = false, t2 = false;
  if (a.suchen.schritt()) {
    id = a.suchen.ganz(0);
    t1 = !a.suchen.text(1).empty();
    t2 = !a.suchen.text(2).empty();
  }
  a.suchen.neu();
  if (id) {
    a.aendern.neu();
    a.aendern.bind(binden(a.aendern, t1, t2), id);
    a.aendern.schritt();
    a.aendern.neu();
  } else {
    a.einfuegen.neu();
    binden(a.einfuegen, false, false);
    a.einfuegen.schritt();
    a.einfuegen.neu();
    // The autoincrement id of the row just inserted.
    id = sqlite3_last_insert_rowid(db_);
  }
  return id;
}

template <class Binden>
std::int64_t datenbank::zeile_schreiben_id(tabelle_anw& a, std::int64_t id, Binden binden) {
  bool t1 = false, t2 = false;
  if (id) {
    a.laden.neu();
    a.laden.bind(1, id);
    if (a.laden.schritt()) {
      t1 = !a.laden.text(13).empty();
      t2 = !a.laden.text(14).empty();
    }
    a.laden.neu();
    a.aendern.neu();
    a.aendern.bind(binden(a.aendern, t1, t2), id);
    a.aendern.schritt();
    a.aendern.neu();
    return id;
  }
  a.einfuegen.neu();
  binden(a.einfuegen, false, false);
  a.einfuegen.schritt();
  a.einfuegen.neu();
  return sqlite3_last_insert_rowid(db_);
}

// Returns the row to update, 0 for a new row, or -1 when the user cancels. The checks run in
// order: the chart's own row, then a same-named row with the same birth data, then, when renamed,
// the first row of the earlier name, and finally the question.
std::int64_t datenbank::ziel_zeile(int code, const horoskop& h, const horoskop* frueher,
                                   const namens_frage& frage) {
  tabelle_anw& a = anw_[static_cast<std::size_t>(code)];
  // Compared with the cut values: those are what a row holds.
  const std::string eigener = zeichen_schnitt(h.daten.Name, kBreiteName);
  const std::string name =
      zeichen_schnitt(frueher ? frueher->daten.Name : h.daten.Name, kBreiteName);
  const std::string titel = zeichen_schnitt(h.Bezeichnung, kBreiteBezeichnung);
  // Its own row, when the chart came from this table; a stray id of another table or
  // database names another person and is not trusted.
  const std::uint32_t kennung = h.VR_ID ? h.VR_ID : (frueher ? frueher->VR_ID : 0u);
  if (kennung) {
    a.kennung.neu();
    a.kennung.bind(1, static_cast<std::int64_t>(kennung));
    bool eigene = false;
    if (a.kennung.schritt()) {
      const std::string n = a.kennung.text(0);
      // The row counts as the chart's own only when its stored name is the earlier or the current
      // one and its title matches.
      eigene = (n == name || n == eigener) && a.kennung.text(1) == titel;
    }
    a.kennung.neu();
    if (eigene) return kennung;
  }
  a.gleiche.neu();
  a.gleiche.bind(1, std::string_view(name));
  a.gleiche.bind(2, std::string_view(titel));
  std::int64_t gleich = 0, erste = 0;
  while (a.gleiche.schritt()) {
    // ORDER BY [VR_ID] makes `erste` the lowest id with this name and title.
    if (!erste) erste = a.gleiche.ganz(0);
    if (gleiche_geburt(a.gleiche, 1, h.daten)) {
      gleich = a.gleiche.ganz(0);
      break;
    }
  }
  a.gleiche.neu();
  if (gleich) return gleich;
  // A renamed chart keeps the row of its earlier name.
  if (frueher && erste) return erste;
  // With no same-named row, or no question to ask, the chart becomes a new row.
  if (!erste || !frage) return 0;
  switch (frage(h)) {
    case namensgleich::ersetzen:
      return erste;
    case namensgleich::als_neu:
      return 0;
    case namensgleich::abbrechen:
      break;
  }
  // Only `abbrechen` reaches here, and -1 stops the save.
  return -1;
}

bool datenbank::speichern_in(int code, horoskop& h, const horoskop* frueher,
                             const namens_frage& frage, std::string_view var_text) {
  // A chart without a title is not saved.
  if (h.Bezeichnung.empty()) return false;
  // A lost group never continues outside a transaction.
  if (sammel_offen_ && (sammel_verloren_ || sqlite3_get_autocommit(db_))) {
    sammel_verloren_ = true;
    return false;
  }
  tabelle_anw& a = anw_[static_cast<std::size_t>(code)];
  try {
    begin();
    const std::int64_t ziel = ziel_zeile(code, h, frueher, frage);
    // `abgebrochen_` lets the caller tell a cancel apart from a failure.
    if (ziel < 0) {
      rollback();
      abgebrochen_ = true;
      return false;
    }
    const std::string var(zeichen_schnitt(var_text, kBreiteVarText));
    const std::int64_t id = zeile_schreiben_id(a, ziel, [&](anweisung& st, bool t1, bool t2) {
      return bind_horoskop(st, h, t1, t2, var);
    });
    commit();
    // VR_ID is set only after the commit succeeds.
    h.VR_ID = static_cast<std::uint32_t>(id);
    return true;
  } catch (const DatenbankFehler& e) {
    // Resets statements that may have stopped mid-step, so they hold no read open.
    a.kennung.neu();
    a.gleiche.neu();
    a.laden.neu();
    letzter_fehler_ = e.what();
    // An error that ended the transaction inside a group marks the group lost for
    // sammel_transaktion.
    if (sammel_offen_ && sqlite3_get_autocommit(db_)) sammel_verloren_ = true;
    rollback();
    // A read-only store refuses the save without a message.
    if (sqlite3_extended_errcode(db_) != SQLITE_READONLY &&
        (sqlite3_errcode(db_) & 0xFF) != SQLITE_READONLY) {
      melden("CDaoException - Fehler: " + std::string(e.what()));
    }
    return false;
  }
}

bool datenbank::ereignis_zeile(const chart::grund_daten& d, std::string_view such_name,
                               std::uint32_t& id_out, double& jd) {
  if (!db_ || d.Name.empty()) return false;
  std::string datum = d.Datum;
  const bool greg = d.Gregorianisch != 0;
  const auto parts = astro::parse_date_text(datum, greg);
  // An unreadable date fails without a message or any change to the database.
  if (!parts) return false;
  jd = astro::julian_day(parts->month, parts->day, parts->year, astro::decimal_from_packed(d.Zeit),
                         greg);
  tabelle_anw& a = anw_[kEreignisTabelle];
  const std::string name = zeichen_schnitt(such_name, kBreiteName);
  try {
    begin();
    // Binds the search name before zeile_schreiben steps `suchen`. An event is matched by name
    // alone.
    a.suchen.neu();
    a.suchen.bind(1, std::string_view(name));
    const std::int64_t id = zeile_schreiben(
        a, [&](anweisung& st, bool t1, bool t2) { return bind_ereignis(st, d, jd, t1, t2); });
    commit();
    id_out = static_cast<std::uint32_t>(id);
    return true;
  } catch (const DatenbankFehler& e) {
    a.suchen.neu();
    letzter_fehler_ = e.what();
    if (sammel_offen_ && sqlite3_get_autocommit(db_)) sammel_verloren_ = true;
    rollback();
    if ((sqlite3_errcode(db_) & 0xFF) != SQLITE_READONLY) {
      melden("CDaoException - Fehler: " + std::string(e.what()));
    }
    return false;
  }
}

bool datenbank::ereignis_speichern(chart::ereignis& e, const chart::ereignis* frueher) {
  std::uint32_t id = 0;
  double jd = 0;
  if (!ereignis_zeile(e.daten, frueher ? frueher->daten.Name : e.daten.Name, id, jd)) return false;
  e.VR_ID = id;
  e.julian_day = jd;
  return true;
}

// Reads the columns in horoskop_spalten order by a running index. i8 turns a stored 255 back into
// -1 for the signed codes.
horoskop datenbank::horoskop_aus_zeile(const anweisung& s) const {
  horoskop h;
  chart::grund_daten& d = h.daten;
  int i = 0;
  auto i8 = [&s](int c) { return static_cast<std::int8_t>(static_cast<std::uint8_t>(s.ganz(c))); };
  auto u8 = [&s](int c) { return static_cast<std::uint8_t>(s.ganz(c)); };
  h.VR_ID = static_cast<std::uint32_t>(s.ganz(i++));
  h.calc_typ = i8(i++);
  h.Bezeichnung = s.text(i++);
  d.Name = s.text(i++);
  d.Geschlecht = u8(i++);  // -1 comes back as 255
  d.Datum = s.text(i++);
  d.Gregorianisch = u8(i++);
  d.Zeit = s.zahl(i++);
  d.Zeit_Diff = s.zahl(i++);
  d.geo.Ort = s.text(i++);
  d.geo.Land = s.text(i++);
  d.geo.Laenge = s.zahl(i++);
  d.geo.Breite = s.zahl(i++);
  d.Text1 = s.text(i++);
  d.Text2 = s.text(i++);
  h.julian_day = s.zahl(i++);
  // Var_Text is not part of the chart; var_text reads it on its own.
  ++i;  // Var_Text
  h.hausflg = u8(i++);
  for (double* v : {&h.gr_time, &h.GeoLong, &h.GeoLat, &h.RadixGeoLong, &h.RadixGeoLat}) {
    *v = s.zahl(i++);
  }
  for (double& v : h.lon) v = s.zahl(i++);
  for (double& v : h.haus) v = s.zahl(i++);
  for (auto* a : {&h.lat, &h.radius, &h.daymot}) {
    for (std::size_t b = 0; b < chart::kDetailArchived; ++b) (*a)[b] = s.zahl(i++);
  }
  h.h_anzahl = u8(i++);
  h.personar = u8(i++);
  h.src_calctyp = i8(i++);
  h.src_ID = static_cast<std::uint32_t>(s.ganz(i++));
  for (std::uint32_t& r : h.ref_id) r = static_cast<std::uint32_t>(s.ganz(i++));
  // Codes that index tables elsewhere must hold their values.
  if (h.calc_typ < -1 || h.calc_typ >= chart::kChartTypeCount) h.calc_typ = -1;
  if (h.src_calctyp < -1 || h.src_calctyp >= chart::kChartTypeCount) h.src_calctyp = -1;
  if (h.hausflg > 2) h.hausflg = 0;
  if (h.personar >= chart::kBodyCount) h.personar = 0;

  // The stored julian day is saved before moment_from_input and restored after it, so the value in
  // the row wins.
  const double stored_jd = h.julian_day;
  h.moment_from_input();
  h.julian_day = stored_jd;
  h.t_1900 = astro::century_count(stored_jd);
  chart::prepare_moment(h);
  h.calc_done = 1;
  // Slots follow the body switches currently set through set_body_switches.
  h.assign_slots(selected_, switches_);
  return h;
}

std::optional<horoskop> datenbank::horoskop_laden(int code, std::uint32_t id) {
  if (!db_ || code < 0 || code >= kEreignisTabelle) return std::nullopt;
  anweisung& s = anw_[static_cast<std::size_t>(code)].laden;
  try {
    s.neu();
    s.bind(1, static_cast<std::int64_t>(id));
    std::optional<horoskop> h;
    // An id with no row gives nullopt without a message.
    if (s.schritt()) h = horoskop_aus_zeile(s);
    s.neu();
    return h;
  } catch (const DatenbankFehler& e) {
    s.neu();
    melden("CDaoException: " + std::string(e.what()));
    return std::nullopt;
  }
}

std::optional<chart::ereignis> datenbank::ereignis_laden(std::uint32_t id) {
  if (!db_) return std::nullopt;
  anweisung& s = anw_[kEreignisTabelle].laden;
  try {
    s.neu();
    s.bind(1, static_cast<std::int64_t>(id));
    std::optional<chart::ereignis> e;
    if (s.schritt()) {
      e.emplace();
      chart::grund_daten& d = e->daten;
      e->VR_ID = static_cast<std::uint32_t>(s.ganz(0));
      d.Name = s.text(1);
      d.Geschlecht = static_cast<std::uint8_t>(s.ganz(2));
      d.Datum = s.text(3);
      d.Gregorianisch = static_cast<std::uint8_t>(s.ganz(4));
      d.Zeit = s.zahl(5);
      d.Zeit_Diff = s.zahl(6);
      d.geo.Ort = s.text(7);
      d.geo.Land = s.text(8);
      d.geo.Laenge = s.zahl(9);
      d.geo.Breite = s.zahl(10);
      d.Text1 = s.text(11);
      d.Text2 = s.text(12);
      e->julian_day = s.zahl(13);
    }
    s.neu();
    return e;
  } catch (const DatenbankFehler& e) {
    s.neu();
    melden("CDaoException: " + std::string(e.what()));
    return std::nullopt;
  }
}

// The event chart gets record_kind 6 and calc_typ -1, so horoskop_speichern writes it back to the
// event table. Only the input data and julian day are filled in.
std::optional<horoskop> datenbank::ereignis_als_horoskop_laden(std::uint32_t id) {
  const auto e = ereignis_laden(id);
  if (!e) return std::nullopt;
  horoskop h;
  h.VR_ID = e->VR_ID;
  h.daten = e->daten;
  h.julian_day = e->julian_day;
  h.record_kind = 6;
  h.calc_typ = -1;
  return h;
}

bool datenbank::loeschen(int code, std::uint32_t id) {
  if (!db_ || code < 0 || code >= kTabellenAnzahl) return false;
  try {
    anweisung s(db_, "DELETE FROM " + q(tabellen_namen[static_cast<std::size_t>(code)]) +
                         " WHERE [VR_ID]=?1");
    s.bind(1, static_cast<std::int64_t>(id));
    s.schritt();
    // True only when a row was deleted; an unknown id gives false without a message.
    return sqlite3_changes(db_) > 0;
  } catch (const DatenbankFehler& e) {
    melden("CDaoException - Fehler: " + std::string(e.what()));
    return false;
  }
}

std::int64_t datenbank::anzahl(int code) {
  if (!db_ || code < 0 || code >= kTabellenAnzahl) return 0;
  try {
    anweisung s(db_, "SELECT count(*) FROM " + q(tabellen_namen[static_cast<std::size_t>(code)]));
    return s.schritt() ? s.ganz(0) : 0;
  } catch (const DatenbankFehler& e) {
    melden("CDaoException: " + std::string(e.what()));
    return 0;
  }
}

// Uses fixed indexes of horoskop_spalten (5 Datum, 7 Zeit, 9 Ort, 13 and 14 Text1/Text2). The four
// positions are taken 0, 1, 23 and 24 columns after Long-Sonne within the Long- block, which
// follows body order.
chart::horos_kurz datenbank::kurz_aus_horoskop_zeile(const anweisung& s) {
  chart::horos_kurz k;
  const auto& cols = horoskop_spalten();
  auto idx = [&cols](std::string_view n) {
    for (std::size_t i = 0; i < cols.size(); ++i) {
      if (cols[i].name == n) return static_cast<int>(i);
    }
    return 0;
  };
  k.VR_ID = static_cast<std::uint32_t>(s.ganz(0));
  k.calc_typ = static_cast<std::uint8_t>(s.ganz(1));
  k.Bezeichnung = s.text(2);
  k.Name = s.text(3);
  k.Datum = s.text(5);
  k.Zeit = s.zahl(7);
  k.Ort = s.text(9);
  k.Text1 = s.text(13);
  k.Text2 = s.text(14);
  const int lon0 = idx("Long-Sonne");
  k.lon_sonne = s.zahl(lon0);
  k.lon_mond = s.zahl(lon0 + 1);
  k.lon_asc = s.zahl(lon0 + 23);
  k.lon_mc = s.zahl(lon0 + 24);
  return k;
}

chart::horos_kurz datenbank::kurz_aus_ereignis_zeile(const anweisung& s) {
  chart::horos_kurz k;
  k.VR_ID = static_cast<std::uint32_t>(s.ganz(0));
  // In lists, events show type 0 and the title "Ereignis".
  k.calc_typ = 0;
  k.Bezeichnung = "Ereignis";
  k.Name = s.text(1);
  k.Datum = s.text(3);
  k.Zeit = s.zahl(5);
  k.Ort = s.text(7);
  k.Text1 = s.text(11);
  k.Text2 = s.text(12);
  k.julian_day = s.zahl(13);
  return k;
}

// ---- sammel_transaktion ----

datenbank::sammel_transaktion::sammel_transaktion(datenbank& db, int je)
    : db_(db), je_(je < 1 ? 1 : je) {
  if (!db_.db_) {
    scheitern("Keine Datenbank geöffnet.");
    return;
  }
  // A nested group leaves offen_ false. Its zeile and ende then return true until it fails, and
  // leave the outer group alone.
  if (db_.sammel_offen_) return;  // inside another group: that one commits
  try {
    db_.begin();
  } catch (const DatenbankFehler& e) {
    scheitern(e.what());
    return;
  }
  db_.sammel_offen_ = true;
  db_.sammel_verloren_ = false;
  db_.letzter_fehler_.clear();
  offen_ = true;
}

// Keeps the first error. Clearing zeilen_ lets ende tell a group where only its BEGIN failed.
bool datenbank::sammel_transaktion::scheitern(const std::string& text) {
  fehlgeschlagen_ = true;
  if (fehler_.empty()) fehler_ = text;
  zeilen_ = 0;
  return false;
}

// Counts rows and commits every `je`. For example, with je = 100 the 100th call commits rows
// 1..100 and begins a new transaction. A lost group ends at once.
bool datenbank::sammel_transaktion::zeile() {
  if (!offen_) return !fehlgeschlagen_;
  ++zeilen_;
  if (db_.sammel_verloren_) return ende();
  if (zeilen_ < je_) return true;
  if (!ende()) return false;
  try {
    db_.begin();
  } catch (const DatenbankFehler& e) {
    // The committed groups stay; later saves are refused.
    scheitern(e.what());
    // The group stays marked open and lost, so speichern_in refuses further saves. ende then only
    // rolls back, because scheitern left zeilen_ at 0.
    db_.sammel_offen_ = true;
    db_.sammel_verloren_ = true;
    offen_ = true;
    return true;
  }
  db_.sammel_offen_ = true;
  db_.sammel_verloren_ = false;
  db_.letzter_fehler_.clear();
  offen_ = true;
  return true;
}

bool datenbank::sammel_transaktion::ende() {
  // A second call does nothing more and returns whether the group failed.
  if (!offen_) return !fehlgeschlagen_;
  offen_ = false;
  db_.sammel_offen_ = false;
  const bool verloren = db_.sammel_verloren_;
  db_.sammel_verloren_ = false;
  if (fehlgeschlagen_ && zeilen_ == 0) {
    // Only the BEGIN after the last commit failed: nothing is open.
    db_.rollback();
    return false;
  }
  // Autocommit here means SQLite rolled back on its own, so every row since the last commit is
  // gone. The last save error is added to the message.
  if (verloren || sqlite3_get_autocommit(db_.db_)) {
    db_.rollback();
    return scheitern("Die Datenbank hat die letzte Gruppe von Einträgen zurückgenommen" +
                     (db_.letzter_fehler_.empty() ? std::string(".") : ": " + db_.letzter_fehler_));
  }
  try {
    db_.commit();
  } catch (const DatenbankFehler& e) {
    db_.rollback();
    return scheitern(e.what());
  }
  zeilen_ = 0;
  return true;
}

datenbank::sammel_transaktion::~sammel_transaktion() {
  // Leaving scope commits what is still open, so rows of an unfinished last batch are kept.
  ende();
}

}  // namespace storage
