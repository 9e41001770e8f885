// tarvic-cli db, aaf-import, aaf-export, doc-info, v3-import, backup: the horoscope database,
// AAF files, documents, the version-3 import and the backup copy.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "astro/bodies.h"
#include "astro/ephemeris.h"
#include "astro/textforms.h"
#include "chart/calc.h"
#include "cli/commands.h"
#include "storage/aaf.h"
#include "storage/backup.h"
#include "storage/browser.h"
#include "storage/database.h"
#include "storage/document.h"
#include "storage/import_v3.h"

namespace cli {
namespace {

struct Options {
  std::string db = "program/Tvc_data.mdb";
  std::string ephem = "ephem";
  std::vector<std::string> rest;
  std::string table = "Radix";
  std::string sort = "Name";
  std::string where;
  bool all = false;
  bool positions = false;
  bool ok = true;
};

Options parse(const std::vector<std::string>& args) {
  Options o;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) {
        std::fprintf(stderr, "tarvic-cli: %s braucht einen Wert\n", a.c_str());
        o.ok = false;
        return;
      }
      out = args[++i];
    };
    if (a == "--db") {
      value(o.db);
    } else if (a == "--ephem") {
      value(o.ephem);
    } else if (a == "--table") {
      value(o.table);
    } else if (a == "--sort") {
      value(o.sort);
    } else if (a == "--where") {
      value(o.where);
    } else if (a == "--all") {
      o.all = true;
    } else if (a == "--positions") {
      o.positions = true;
    } else {
      o.rest.push_back(a);
    }
  }
  return o;
}

int table_code(const std::string& name) {
  for (int c = 0; c < storage::kTabellenAnzahl; ++c) {
    if (storage::tabellen_namen[static_cast<std::size_t>(c)] == name) return c;
  }
  return -1;
}

bool open_db(storage::datenbank& db, const std::string& path, bool create) {
  db.meldung = [](const std::string& m) { std::fprintf(stderr, "%s\n", m.c_str()); };
  if (create) return db.oeffnen_oder_anlegen(path);
  if (db.db_oeffnen(path, true) != 1) return false;
  return true;
}

std::string read_bytes(const std::string& path, bool& ok) {
  std::ifstream f(path, std::ios::binary);
  ok = static_cast<bool>(f);
  return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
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
  if (h.record_kind == 6) return;
  for (std::size_t b = 0; b < chart::kBodyCount; ++b) {
    const auto p = astro::sign_position_dm_text(h.lon[b]);
    std::printf("%-9s %s %s\n", std::string(astro::body_names[b]).c_str(), p.text.c_str(),
                std::string(astro::sign_names[static_cast<std::size_t>(p.sign)]).c_str());
  }
}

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
  return 0;
}

int cmd_db_show(const Options& o) {
  const int code = table_code(o.table);
  if (code < 0 || o.rest.size() != 2) {
    std::fprintf(stderr, "Aufruf: tarvic-cli db show ID [--table NAME] [--db PFAD]\n");
    return 2;
  }
  storage::datenbank db;
  if (!open_db(db, o.db, false)) return 1;
  const auto id = static_cast<std::uint32_t>(std::stoul(o.rest[1]));
  const auto h = code == storage::kEreignisTabelle ? db.ereignis_als_horoskop_laden(id)
                                                   : db.horoskop_laden(code, id);
  if (!h) {
    std::fprintf(stderr, "tarvic-cli: kein Eintrag %u in %s\n", id, o.table.c_str());
    return 1;
  }
  print_chart(*h);
  return 0;
}

}  // namespace

int cmd_db(const std::vector<std::string>& args) {
  const Options o = parse(args);
  if (!o.ok || o.rest.empty()) {
    std::fprintf(stderr, "Aufruf: tarvic-cli db list|show|init ...\n");
    return 2;
  }
  try {
    if (o.rest[0] == "list") return cmd_db_list(o);
    if (o.rest[0] == "show") return cmd_db_show(o);
    if (o.rest[0] == "init") {
      // Creates the empty database of an installation; an existing one stays as it is.
      storage::datenbank db;
      return open_db(db, o.db, true) ? 0 : 1;
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "tarvic-cli: %s\n", e.what());
    return 1;
  }
  std::fprintf(stderr, "Aufruf: tarvic-cli db list|show|init ...\n");
  return 2;
}

int cmd_aaf_import(const std::vector<std::string>& args) {
  const Options o = parse(args);
  if (!o.ok || o.rest.size() != 1) {
    std::fprintf(stderr,
                 "Aufruf: tarvic-cli aaf-import DATEI [--all] [--db PFAD] [--ephem VERZ]\n");
    return 2;
  }
  bool ok = false;
  const std::string bytes = read_bytes(o.rest[0], ok);
  if (!ok) {
    std::fprintf(stderr, "Die angegebene Datei existiert nicht.\n");
    return 1;
  }
  storage::datenbank db;
  if (!open_db(db, o.db, true)) return 1;
  astro::Ephemeris eph(o.ephem);
  chart::CalcContext ctx(eph);
  ctx.ask = [](int, const std::string&) { return false; };
  ctx.message = [](const std::string& m) { std::fprintf(stderr, "%s\n", m.c_str()); };
  const auto r = storage::aaf_importieren(bytes, db, ctx, 0, o.all, [](const chart::horoskop& h) {
    std::printf("%u\t%s\n", h.VR_ID, h.daten.Name.c_str());
  });
  std::printf("%zu gelesen, %zu berechnet, %zu gespeichert\n", r.gelesen, r.berechnet,
              r.gespeichert);
  return 0;
}

int cmd_aaf_export(const std::vector<std::string>& args) {
  Options o = parse(args);
  if (!o.ok || o.rest.size() != 2) {
    std::fprintf(
        stderr,
        "Aufruf: tarvic-cli aaf-export ID DATEI [--positions] [--table NAME] [--db PFAD]\n");
    return 2;
  }
  const int code = table_code(o.table);
  storage::datenbank db;
  if (code < 0 || code == storage::kEreignisTabelle || !open_db(db, o.db, false)) return 1;
  const auto h = db.horoskop_laden(code, static_cast<std::uint32_t>(std::stoul(o.rest[0])));
  if (!h) {
    std::fprintf(stderr, "tarvic-cli: kein Eintrag %s in %s\n", o.rest[0].c_str(), o.table.c_str());
    return 1;
  }
  // Records are appended, as the export's "Anfügen" does.
  std::ofstream f(o.rest[1], std::ios::binary | std::ios::app);
  const std::string text = storage::aaf_kodieren(storage::aaf_schreiben(*h, o.positions));
  f.write(text.data(), static_cast<std::streamsize>(text.size()));
  return f ? 0 : 1;
}

int cmd_doc_info(const std::vector<std::string>& args) {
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

int cmd_v3_import(const std::vector<std::string>& args) {
  const Options o = parse(args);
  if (!o.ok || o.rest.size() != 1) {
    std::fprintf(stderr, "Aufruf: tarvic-cli v3-import BASIS [--db PFAD] [--ephem VERZ]\n");
    return 2;
  }
  if (!storage::v3_dateien_vorhanden(o.rest[0])) {
    std::fprintf(stderr,
                 "Die angegebene Datei existiert nicht oder ist \n\nkeine Vireon Version3 "
                 "Datenbank Datei.\n");
    return 1;
  }
  storage::Datenbank3 quelle;
  if (!quelle.oeffnen(o.rest[0] + ".dat")) return 1;
  storage::datenbank db;
  if (!open_db(db, o.db, true)) return 1;
  astro::Ephemeris eph(o.ephem);
  chart::CalcContext ctx(eph);
  ctx.ask = [](int, const std::string&) { return false; };
  const auto r = storage::v3_importieren(quelle, db, ctx, 0);
  std::printf("%zu Sätze, %zu gespeichert, %zu übergangen\n", r.saetze, r.gespeichert,
              r.uebersprungen);
  return 0;
}

int cmd_backup(const std::vector<std::string>& args) {
  const Options o = parse(args);
  if (!o.ok || o.rest.size() != 1) {
    std::fprintf(stderr, "Aufruf: tarvic-cli backup ZIELVERZ [--db PFAD]\n");
    return 2;
  }
  const std::filesystem::path db(o.db);
  const auto info = storage::datenbank_information(db);
  std::printf("aktuelle Größe: %s\nzuletzt geändert: %s\n", info.groesse.c_str(),
              info.geaendert.c_str());
  const auto r = storage::daten_sichern(
      db.has_parent_path() ? db.parent_path() : std::filesystem::path("."), db, o.rest[0],
      [](const std::string& s) { std::printf("%s\n", s.c_str()); });
  std::printf("%zu kopiert, %zu fehlgeschlagen\n", r.kopiert, r.fehlgeschlagen);
  return r.fehlgeschlagen ? 1 : 0;
}

}  // namespace cli
