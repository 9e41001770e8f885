// tarvic-cli db, aaf-import, aaf-export, doc-info, v3-import, backup: the horoscope database,
// AAF files, documents, the version-3 import and the backup copy.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "astro/bodies.h"
#include "astro/ephemeris.h"
#include "astro/textforms.h"
#include "chart/calc.h"
#include "cli/command_line.h"
#include "cli/commands.h"
#include "cli/installation.h"
#include "settings/settings_file.h"
#include "storage/aaf.h"
#include "storage/backup.h"
#include "storage/browser.h"
#include "storage/database.h"
#include "storage/document.h"
#include "storage/import_v3.h"

namespace cli {
namespace {

// One Options type serves all six commands, and each command registers only the fields it uses:
// `all` belongs to aaf-import, `positions` to aaf-export and `allow_missing` to both importers.
struct Options {
  // The installation's own database and ephemeris, whatever the working directory.
  std::string db = default_database_path().string();
  std::string ephem;  // the installation's, read only by the importers that need it
  std::vector<std::string> rest;
  std::string table = "Radix";
  std::string sort = "Name";
  std::string where;
  bool all = false;
  bool positions = false;
  bool allow_missing = false;
};

// --ephem takes precedence; when it is empty, the installation's ephemeris folder is used.
std::string ephemeris_folder(const Options& o) {
  return o.ephem.empty() ? installed_folders().ephemeris.string() : o.ephem;
}

// The options every database command may name; `rest` holds the positional arguments and
// whatever else was typed, so that a wrong count is told with the command's usage line.
void add_options(CLI::App& sub, Options& o, bool db, bool ephem, bool table) {
  // Each bool switches on one option; db, for example, passes (true, false, true) for --db and
  // --table.
  if (db) sub.add_option("--db", o.db, "die Horoskop-Datenbank")->type_name("PFAD");
  if (ephem)
    sub.add_option("--ephem", o.ephem, "Ordner der Ephemeriden-Dateien")->type_name("VERZ");
  if (table) sub.add_option("--table", o.table, "Tabelle (Vorgabe Radix)")->type_name("NAME");
}

// The positional arguments and the unknown ones, in that order.
void collect_rest(const CLI::App& sub, Options& o) {
  // Appends, so positional values that CLI11 already put into `rest` stay first and the unparsed
  // extras follow them.
  for (const std::string& extra : sub.remaining()) o.rest.push_back(extra);
}

// A command on files: how many arguments it takes, its usage line, what an exception stops.
struct FileCommand {
  std::size_t arguments;
  const char* usage;
  const char* what;  // "Import": "tarvic-cli: Import abgebrochen: ..."
  // Called only after `rest` has exactly `arguments` entries, so it may index rest[0] (and rest[1]
  // for two arguments) without checks.
  int (*run)(const Options&);
};

// A wrong argument count prints the usage line and gives 2; any std::exception thrown by the
// command becomes exit 1.
int run_file_command(const CLI::App& sub, Options& o, const FileCommand& command) {
  collect_rest(sub, o);
  if (o.rest.size() != command.arguments) {
    std::fprintf(stderr, "Aufruf: tarvic-cli %s\n", command.usage);
    return 2;
  }
  try {
    return command.run(o);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "tarvic-cli: %s abgebrochen: %s\n", command.what, e.what());
    return 1;
  }
}

// The table code is the name's position in tabellen_namen; an unknown name gives -1, which each
// caller turns into exit 2.
int table_code(const std::string& name) {
  for (int c = 0; c < storage::kTabellenAnzahl; ++c) {
    if (storage::tabellen_namen[static_cast<std::size_t>(c)] == name) return c;
  }
  return -1;
}

// Set by every failure the database reports, so no command ends with 0 after one.
bool g_store_failed = false;

// The reporting callback is installed before opening, so failures while opening also set
// g_store_failed; without `create`, only a result of exactly 1 counts as success.
bool open_db(storage::datenbank& db, const std::string& path, bool create) {
  db.meldung = [](const std::string& m) {
    g_store_failed = true;
    std::fprintf(stderr, "tarvic-cli: %s\n", m.c_str());
  };
  if (create) return db.oeffnen_oder_anlegen(path);
  if (db.db_oeffnen(path, true) != 1) return false;
  return true;
}

// The database an import writes into, opened (created when missing) and writable, and the
// calculation with the ephemeris; `ready` is false after the message.
struct ImportTarget {
  // Members are built in declaration order, so eph exists before ctx is made from it; when opening
  // fails or the database is read-only, `ready` stays false after the message.
  explicit ImportTarget(const Options& o) : eph(ephemeris_folder(o)), ctx(eph) {
    ctx.message = [](const std::string& m) { std::fprintf(stderr, "%s\n", m.c_str()); };
    if (!open_db(db, o.db, true)) return;
    // A read-only database ends the import before anything is written.
    if (db.schreibgeschuetzt()) {
      std::fprintf(stderr,
                   "tarvic-cli: Die Datenbank '%s' ist schreibgeschützt; nichts importiert.\n",
                   o.db.c_str());
      return;
    }
    ready = true;
  }
  storage::datenbank db;
  astro::Ephemeris eph;
  chart::CalcContext ctx;
  bool ready = false;
};

// Input files are read whole; a larger one is no file of ours.
constexpr std::uintmax_t kMaxInput = std::uintmax_t{64} << 20;

// A chart id: decimal digits only, 1 .. 2^31-1 (the table's Long column).
std::optional<std::uint32_t> parse_id(const std::string& text) {
  // Eleven or more characters cannot be at most 2147483647, and ten digits (at most 9999999999)
  // fit in 64 bits without overflow.
  if (text.empty() || text.size() > 10) return std::nullopt;
  std::uint64_t v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    v = v * 10 + static_cast<std::uint64_t>(c - '0');
  }
  // "0" and "2147483648" are refused; leading zeros are accepted, so "007" gives 7.
  if (v < 1 || v > 2147483647u) return std::nullopt;
  return static_cast<std::uint32_t>(v);
}

std::optional<std::uint32_t> id_or_message(const std::string& text) {
  const auto id = parse_id(text);
  if (!id) {
    std::fprintf(stderr,
                 "tarvic-cli: ungültige ID '%s' (erwartet: eine ganze Zahl von 1 bis "
                 "2147483647)\n",
                 text.c_str());
  }
  return id;
}

void print_chart(const chart::horoskop& h) {
  const chart::grund_daten& d = h.daten;
  std::printf("VR_ID: %u\nTyp: %s\nName: %s\nDatum: %s\nZeit: %s\nZeit-Diff: %.4f\n", h.VR_ID,
              h.Bezeichnung.c_str(), d.Name.c_str(), d.Datum.c_str(),
              astro::clock_time_text(d.Zeit).c_str(), d.Zeit_Diff);
  std::printf(
      "Ort: %s\nKoordinaten: %s %s\nText1: %s\nText2: %s\njulian_day: %.6f\n",
      astro::place_text(d.geo.Ort, d.geo.Land).c_str(), astro::longitude_text(d.geo.Laenge).c_str(),
      astro::latitude_text(d.geo.Breite).c_str(), d.Text1.c_str(), d.Text2.c_str(), h.julian_day);
  // A record of kind 6 prints only its data lines, without the body positions.
  if (h.record_kind == 6) return;
  for (std::size_t b = 0; b < chart::kBodyCount; ++b) {
    const auto p = astro::sign_position_dm_text(h.lon[b]);
    std::printf("%-9s %s %s\n", std::string(astro::body_names[b]).c_str(), p.text.c_str(),
                std::string(astro::sign_names[static_cast<std::size_t>(p.sign)]).c_str());
  }
}

// The table and sort column are checked before the database is opened, each failure giving 2; the
// event table has fewer columns, so a sort index at or beyond kEreignisSpalten is refused for it.
int cmd_db_list(const Options& o) {
  const int code = table_code(o.table);
  if (code < 0) {
    std::fprintf(stderr, "tarvic-cli: unbekannte Tabelle '%s'\n", o.table.c_str());
    return 2;
  }
  int sort = -1;
  for (int c = 0; c < storage::kListenSpalten; ++c) {
    if (storage::listen_koepfe[static_cast<std::size_t>(c)] == o.sort) sort = c;
  }
  if (sort < 0 || (code == storage::kEreignisTabelle && sort >= storage::kEreignisSpalten)) {
    std::fprintf(stderr, "tarvic-cli: unbekannte Sortierung '%s'\n", o.sort.c_str());
    return 2;
  }
  storage::datenbank db;
  if (!open_db(db, o.db, false)) return 1;
  storage::db_browser b(db);
  if (!b.abfrage(code, sort, false, {}, {}, analysis::OrbRule::larger)) return 1;
  std::printf("%s\n", b.anzahl_text().c_str());
  std::uint32_t top = 0;
  std::uint32_t n = b.anzahl();
  // --where starts the page at the position name_suchen returns and shows 20 rows; without it,
  // every row is listed from the top.
  if (!o.where.empty()) {
    top = b.name_suchen(o.where);
    n = 20;
  }
  const int cols =
      code == storage::kEreignisTabelle ? storage::kEreignisSpalten : storage::kListenSpalten;
  std::printf("VR_ID");
  for (int c = 0; c < cols; ++c) std::printf("\t%s", storage::listen_kopf(c, c == sort).c_str());
  std::printf("\n");
  for (const auto& k : b.seite(top, n)) {
    std::printf("%u", k.VR_ID);
    for (int c = 0; c < cols; ++c) std::printf("\t%s", storage::listen_text(k, c).c_str());
    std::printf("\n");
  }
  // A failure the database reported while listing still turns the exit code to 1.
  return g_store_failed ? 1 : 0;
}

// rest[0] is "show" itself, so the ID is rest[1] and exactly two entries are required.
int cmd_db_show(const Options& o) {
  const int code = table_code(o.table);
  if (code < 0 || o.rest.size() != 2) {
    std::fprintf(stderr, "Aufruf: tarvic-cli db show ID [--table NAME] [--db PFAD]\n");
    return 2;
  }
  storage::datenbank db;
  if (!open_db(db, o.db, false)) return 1;
  const auto parsed = id_or_message(o.rest[1]);
  if (!parsed) return 2;
  const std::uint32_t id = *parsed;
  const auto h = code == storage::kEreignisTabelle ? db.ereignis_als_horoskop_laden(id)
                                                   : db.horoskop_laden(code, id);
  if (!h) {
    // When the database already reported an error, no "kein Eintrag" message is added.
    if (!g_store_failed) {
      std::fprintf(stderr, "tarvic-cli: kein Eintrag %u in %s\n", id, o.table.c_str());
    }
    return 1;
  }
  print_chart(*h);
  if (code != storage::kEreignisTabelle) {
    // A chart stored without some positions says so.
    const std::string var = db.var_text(code, id);
    // rfind with start 0 tests only for the prefix: Var_Text is printed when it begins with
    // kFehlendMarke.
    if (var.rfind(storage::kFehlendMarke, 0) == 0) std::printf("Var_Text: %s\n", var.c_str());
  }
  return g_store_failed ? 1 : 0;
}

}  // namespace

// The action in rest[0] picks the work; exceptions thrown by list, show or init become exit 1, and
// an unknown action falls through to the usage line with 2.
void add_db(CLI::App& app, int& status) {
  auto o = std::make_shared<Options>();
  CLI::App* sub =
      add_command(app, "db", "Horoskop-Datenbank: Liste sortiert, ein Eintrag, anlegen");
  add_options(*sub, *o, true, false, true);
  sub->add_option("--sort", o->sort, "Spalte der Sortierung (Vorgabe Name)")->type_name("SPALTE");
  sub->add_option("--where", o->where, "ab diesem Namensanfang")->type_name("NAMENSANFANG");
  sub->add_option("AKTION", o->rest, "list, show ID oder init")->type_name("list|show|init");
  sub->callback([sub, o, &status] {
    collect_rest(*sub, *o);
    if (o->rest.empty()) {
      std::fprintf(stderr, "Aufruf: tarvic-cli db list|show|init ...\n");
      status = 2;
      return;
    }
    try {
      if (o->rest[0] == "list") {
        status = cmd_db_list(*o);
        return;
      }
      if (o->rest[0] == "show") {
        status = cmd_db_show(*o);
        return;
      }
      if (o->rest[0] == "init") {
        // Creates the empty database of an installation; an existing one stays as it is.
        storage::datenbank db;
        // Success needs both the open or create call to succeed and no failure reported by the
        // database.
        status = open_db(db, o->db, true) && !g_store_failed ? 0 : 1;
        return;
      }
    } catch (const std::exception& e) {
      std::fprintf(stderr, "tarvic-cli: Datenbankfehler: %s\n", e.what());
      status = 1;
      return;
    }
    std::fprintf(stderr, "Aufruf: tarvic-cli db list|show|init ...\n");
    status = 2;
  });
}

namespace {

// The skipped records and the totals of an import; the exit code: 0 only when every valid
// record was stored and nothing stopped the import.
void print_skipped(const std::vector<std::string>& gruende, std::size_t anzahl) {
  // gruende can hold fewer reasons than records were skipped; the difference is printed on one
  // line, so 50 skipped with 20 reasons adds "und 30 weitere".
  for (const std::string& g : gruende) std::fprintf(stderr, "übersprungen: %s\n", g.c_str());
  if (anzahl > gruende.size()) {
    std::fprintf(stderr, "übersprungen: ... und %zu weitere\n", anzahl - gruende.size());
  }
}

constexpr const char* kAllowMissingHint =
    "Installieren Sie die Ephemeriden (--ephem VERZ) oder erlauben Sie ausdrücklich das "
    "Speichern ohne diese Positionen mit --allow-missing (die Horoskope werden in "
    "\"Var_Text\" gekennzeichnet).";

// The cheap checks come first: the file is read up to kMaxInput, checked by aaf_datei_fehler, and
// must contain a "#A93:" record. Only then does ImportTarget open or create the database, so a
// rejected file creates no database.
int aaf_import(const Options& o) {
  std::string fehler;
  const auto bytes = storage::datei_lesen_begrenzt(o.rest[0], kMaxInput, fehler);
  if (!bytes) {
    std::fprintf(stderr, "tarvic-cli: %s\n", fehler.c_str());
    return 1;
  }
  if (const auto grund = storage::aaf_datei_fehler(*bytes)) {
    std::fprintf(stderr, "tarvic-cli: '%s' abgelehnt: %s\n", o.rest[0].c_str(), grund->c_str());
    return 1;
  }
  if (bytes->find("#A93:") == std::string::npos) {
    std::fprintf(stderr, "tarvic-cli: '%s' enthält keine AAF-Personen (#A93-Sätze).\n",
                 o.rest[0].c_str());
    return 1;
  }
  ImportTarget target(o);
  if (!target.ready) return 1;
  storage::datenbank& db = target.db;
  chart::CalcContext& ctx = target.ctx;
  // The callback prints a chart's VR_ID and name, tab-separated, on standard output whenever
  // aaf_importieren calls it.
  const auto r = storage::aaf_importieren(
      *bytes, db, ctx, 0, o.all,
      [](const chart::horoskop& h) { std::printf("%u\t%s\n", h.VR_ID, h.daten.Name.c_str()); },
      o.allow_missing);
  std::vector<std::string> gruende;
  for (const auto& v : r.verworfene) {
    // The line prefix appears only for a non-zero line number: "Zeile 12 (Name): reason", or
    // "(Name): reason" without one.
    gruende.push_back((v.zeile ? "Zeile " + std::to_string(v.zeile) + " " : std::string()) + "(" +
                      v.name + "): " + v.grund);
  }
  print_skipped(gruende, r.uebersprungen);
  std::printf(
      "%zu gelesen, %zu berechnet, %zu gespeichert, %zu übersprungen, %zu nicht gespeichert\n",
      r.gelesen, r.berechnet, r.gespeichert, r.uebersprungen, r.nicht_gespeichert);
  if (!r.fehler.empty()) {
    std::fprintf(stderr, "tarvic-cli: %s\n", r.fehler.c_str());
    // An error that names the ephemeris is followed by the hint about --ephem and --allow-missing.
    if (r.fehler.find("Ephemeriden") != std::string::npos) {
      std::fprintf(stderr, "%s\n", kAllowMissingHint);
    }
    return 1;
  }
  // A file that stored nothing also ends with 1, even when no record failed.
  if (g_store_failed || r.nicht_gespeichert > 0 || r.gespeichert == 0) return 1;
  return 0;
}

int aaf_export(const Options& o) {
  const int code = table_code(o.table);
  // Event records cannot be exported; the table and the id are both checked before the database is
  // opened.
  if (code < 0 || code == storage::kEreignisTabelle) {
    std::fprintf(stderr, "tarvic-cli: unbekannte oder nicht exportierbare Tabelle '%s'\n",
                 o.table.c_str());
    return 2;
  }
  const auto id = id_or_message(o.rest[0]);
  if (!id) return 2;
  storage::datenbank db;
  if (!open_db(db, o.db, false)) return 1;
  const auto h = db.horoskop_laden(code, *id);
  if (!h) {
    if (!g_store_failed) {
      std::fprintf(stderr, "tarvic-cli: kein Eintrag %u in %s\n", *id, o.table.c_str());
    }
    return 1;
  }
  // Records are appended, as the export's "Anfügen" does.
  const std::string text = storage::aaf_kodieren(storage::aaf_schreiben(*h, o.positions));
  std::string fehler;
  if (!storage::aaf_datei_schreiben(o.rest[1], text, true, fehler)) {
    std::fprintf(stderr, "tarvic-cli: Export fehlgeschlagen: %s\n", fehler.c_str());
    return 1;
  }
  return 0;
}

}  // namespace

void add_aaf_import(CLI::App& app, int& status) {
  auto o = std::make_shared<Options>();
  CLI::App* sub = add_command(app, "aaf-import",
                              "Personen aus einer AAF-Datei als Radix berechnen und speichern");
  add_options(*sub, *o, true, true, false);
  sub->add_flag("--all", o->all, "auch Sätze ohne Geburtszeit");
  sub->add_flag("--allow-missing", o->allow_missing,
                "auch ohne die Positionen fehlender Ephemeriden speichern");
  sub->add_option("DATEI", o->rest, "die AAF-Datei")->type_name("DATEI");
  sub->callback([sub, o, &status] {
    status = run_file_command(*sub, *o,
                              {1,
                               "aaf-import DATEI [--all] [--allow-missing] [--db PFAD] "
                               "[--ephem VERZ]",
                               "Import", aaf_import});
  });
}

void add_aaf_export(CLI::App& app, int& status) {
  auto o = std::make_shared<Options>();
  CLI::App* sub =
      add_command(app, "aaf-export", "ein gespeichertes Horoskop an eine AAF-Datei anfügen");
  add_options(*sub, *o, true, false, true);
  sub->add_flag("--positions", o->positions, "mit den Positionen");
  sub->add_option("ID DATEI", o->rest, "das Horoskop und die AAF-Datei")->type_name("ID DATEI");
  sub->callback([sub, o, &status] {
    status = run_file_command(
        *sub, *o,
        {2, "aaf-export ID DATEI [--positions] [--table NAME] [--db PFAD]", "Export", aaf_export});
  });
}

namespace {

// The document's first and second current charts are marked "(1.)" and "(2.)" after the place
// column.
int doc_info(const std::vector<std::string>& args) {
  if (args.size() != 1) {
    std::fprintf(stderr, "Aufruf: tarvic-cli doc-info DATEI.tvc\n");
    return 2;
  }
  std::string err;
  const auto d = storage::dokument_oeffnen(args[0], &err);
  if (!d) {
    std::fprintf(stderr, "tarvic-cli: Dokument nicht lesbar: %s\n", err.c_str());
    return 1;
  }
  std::printf("Horoskope: %zu\n", d->horoskope.size());
  for (std::size_t i = 0; i < d->horoskope.size(); ++i) {
    const auto& h = d->horoskope[i];
    std::printf("%zu\t%s\t%s\t%s %s\t%s%s%s\n", i, h.daten.Name.c_str(), h.Bezeichnung.c_str(),
                h.daten.Datum.c_str(), astro::clock_time_text(h.daten.Zeit).c_str(),
                astro::place_text(h.daten.geo.Ort, h.daten.geo.Land).c_str(),
                d->erstes_aktuelles() == i ? "\t(1.)" : "",
                d->zweites_aktuelles() == i ? "\t(2.)" : "");
  }
  std::printf("Ereignisse: %zu\n", d->ereignisse.size());
  for (std::size_t i = 0; i < d->ereignisse.size(); ++i) {
    const auto& e = d->ereignisse[i];
    std::printf("%zu\t%s\t%s %s\n", i, e.daten.Name.c_str(), e.daten.Datum.c_str(),
                astro::clock_time_text(e.daten.Zeit).c_str());
  }
  return 0;
}

}  // namespace

void add_doc_info(CLI::App& app, int& status) {
  auto o = std::make_shared<Options>();
  CLI::App* sub = add_command(app, "doc-info", "Horoskope und Ereignisse eines Dokuments");
  sub->add_option("DATEI", o->rest, "das Dokument")->type_name("DATEI.tvc");
  sub->callback([sub, o, &status] {
    collect_rest(*sub, *o);
    status = doc_info(o->rest);
  });
}

namespace {

int v3_import(const Options& o) {
  // The check is made on the base path; the data file that is then opened is BASIS + ".dat".
  if (!storage::v3_dateien_vorhanden(o.rest[0])) {
    std::fprintf(stderr,
                 "Die angegebene Datei existiert nicht oder ist \n\nkeine Vireon Version3 "
                 "Datenbank Datei.\n");
    return 1;
  }
  storage::Datenbank3 quelle;
  std::string fehler;
  if (!quelle.oeffnen(o.rest[0] + ".dat", &fehler)) {
    std::fprintf(stderr, "tarvic-cli: %s\n", fehler.c_str());
    return 1;
  }
  ImportTarget target(o);
  if (!target.ready) return 1;
  storage::datenbank& db = target.db;
  chart::CalcContext& ctx = target.ctx;
  const auto r = storage::v3_importieren(quelle, db, ctx, 0, {}, o.allow_missing);
  print_skipped(r.gruende, r.uebersprungen);
  std::printf("%zu Sätze, %zu gespeichert, %zu übergangen, %zu nicht gespeichert\n", r.saetze,
              r.gespeichert, r.uebersprungen, r.nicht_gespeichert);
  if (!r.fehler.empty()) {
    std::fprintf(stderr, "tarvic-cli: %s\n", r.fehler.c_str());
    if (r.fehler.find("Ephemeriden") != std::string::npos) {
      std::fprintf(stderr, "%s\n", kAllowMissingHint);
    }
    return 1;
  }
  // An empty source with no records does not count as a failure here; the result is 1 only when
  // records existed and none was stored.
  if (g_store_failed || r.nicht_gespeichert > 0 || (r.saetze > 0 && r.gespeichert == 0)) return 1;
  return 0;
}

// The source folder is the database's folder, or "." for a bare file name. The exit code depends
// only on failed copies; `fehler` on its own is printed but still gives 0.
int backup(const Options& o) {
  const std::filesystem::path db(o.db);
  const auto info = storage::datenbank_information(db);
  std::printf("aktuelle Größe: %s\nzuletzt geändert: %s\n", info.groesse.c_str(),
              info.geaendert.c_str());
  const auto r = storage::daten_sichern(
      db.has_parent_path() ? db.parent_path() : std::filesystem::path("."), db, o.rest[0],
      [](const std::string& s) { std::printf("%s\n", s.c_str()); });
  std::printf("%zu kopiert, %zu fehlgeschlagen\n", r.kopiert, r.fehlgeschlagen);
  if (!r.fehler.empty()) std::fprintf(stderr, "tarvic-cli: %s\n", r.fehler.c_str());
  return r.fehlgeschlagen ? 1 : 0;
}

}  // namespace

void add_v3_import(CLI::App& app, int& status) {
  auto o = std::make_shared<Options>();
  CLI::App* sub =
      add_command(app, "v3-import", "Datenbank der Version 3 (BASIS.dat, BASIS.key) importieren");
  add_options(*sub, *o, true, true, false);
  sub->add_flag("--allow-missing", o->allow_missing,
                "auch ohne die Positionen fehlender Ephemeriden speichern");
  sub->add_option("BASIS", o->rest, "die Datenbank ohne Endung")->type_name("BASIS");
  // BASIS is one argument, the database path without its extension.
  sub->callback([sub, o, &status] {
    status = run_file_command(
        *sub, *o,
        {1, "v3-import BASIS [--allow-missing] [--db PFAD] [--ephem VERZ]", "Import", v3_import});
  });
}

void add_backup(CLI::App& app, int& status) {
  auto o = std::make_shared<Options>();
  CLI::App* sub = add_command(app, "backup", "Datenbank, Dokumente und Einstellungen sichern");
  add_options(*sub, *o, true, false, false);
  sub->add_option("ZIELVERZ", o->rest, "der Zielordner")->type_name("ZIELVERZ");
  // The target folder is the one required argument; the database path comes from --db, or the
  // installation's default.
  sub->callback([sub, o, &status] {
    status = run_file_command(*sub, *o, {1, "backup ZIELVERZ [--db PFAD]", "Sicherung", backup});
  });
}

}  // namespace cli
