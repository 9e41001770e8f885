// tarvic-cli: the headless companion of the desktop program.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <new>
#include <string>
#include <vector>

#include "base/file_io.h"
#include "cli/commands.h"
#include "cli/installation.h"

namespace {

void usage() {
  std::fputs(
      "Aufruf: tarvic-cli [--settings ORDNER] BEFEHL [ARGUMENTE]\n"
      "  --settings ORDNER  die Einstellungsdateien (bild_par.ini, orb_par.ini, pparam.ini)\n"
      "                    aus ORDNER statt aus program/ der Installation\n"
      "  positions [--ephem VERZ] JD...\n"
      "                    Positionen, Zeitgrößen und Nutation für Julianische Tage (Weltzeit)\n"
      "  houses --ramc GRAD --obliquity GRAD --lat GRAD --system koch|placidus|equal\n"
      "                    Häuserspitzen, Aszendent und MC\n"
      "  bench-chart [--ephem VERZ] N\n"
      "                    N Horoskope berechnen, nur die verstrichene Zeit ausgeben\n"
      "  atlas --country LAND --place ORT [--date TT.MM.JJJJ --time HH.MM] [--root VERZ] [--json]\n"
      "                    Orte im Atlas (höchstens 80) mit Koordinaten, Zone und Zeit-Diff\n"
      "  countries [--list DATEI] [--root VERZ] [--all] [--json]\n"
      "                    die Länderliste des Atlas\n"
      "  chart --date TT.MM.JJJJ[j] --time HH:MM[:SS] --zone ±H:MM --lon LÄNGE --lat BREITE\n"
      "        [--name NAME] [--houses koch|placidus|equal] [--ephem VERZ] [--json]\n"
      "        [--type radix|solar JAHR|lunar DATUM|personar KÖRPER|transit DATUM ZEIT|...]\n"
      "        [--aspects] [--halfsums] [--trees] [--elements] [--with --date ... (zweites "
      "Horoskop)]\n"
      "                    ein Radix oder ein davon abgeleitetes Horoskop, mit Aspekten,\n"
      "                    Halbsummen, Halbsummen-Bäumen, Elementen und Spannungs-Herrscher\n"
      "  db list [--table NAME] [--sort SPALTE] [--where NAMENSANFANG]\n"
      "  db show ID [--table NAME]\n"
      "                    Horoskop-Datenbank: Liste sortiert, ein Eintrag\n"
      "  aaf-import DATEI [--all] [--ephem VERZ] [--allow-missing]\n"
      "                    Personen aus einer AAF-Datei als Radix berechnen und speichern\n"
      "  aaf-export ID DATEI [--positions] [--table NAME]\n"
      "                    ein gespeichertes Horoskop an eine AAF-Datei anfügen\n"
      "  doc-info DATEI.tvc  Horoskope und Ereignisse eines Dokuments\n"
      "  v3-import BASIS [--ephem VERZ] [--allow-missing]\n"
      "                    Datenbank der Version 3 (BASIS.dat, BASIS.key) importieren\n"
      "  backup ZIELVERZ   Datenbank, Dokumente und Einstellungen sichern\n"
      "  render CHART-OPTIONEN [--with ...] [--mode single|inside|side|reversed]\n"
      "        [--panel -1..7] [--size BxH] --out DATEI.png|.svg|.pdf\n"
      "                    das Horoskop-Rad als Bild oder Druckseite\n"
      "  (Datenbank-Befehle: --db PFAD, sonst program/Tvc_data.mdb der Installation)\n",
      stderr);
}

int run(int argc, char** argv) {
  if (argc < 2) {
    usage();
    return 2;
  }
  std::vector<std::string> args(argv + 1, argv + argc);
  // The one option before the command: another folder of settings files.
  if (args[0] == "--settings") {
    std::error_code ec;
    if (args.size() < 3 || !std::filesystem::is_directory(args[1], ec)) {
      std::fprintf(stderr, "tarvic-cli: --settings braucht einen vorhandenen Ordner\n");
      return 2;
    }
    cli::use_settings_folder(args[1]);
    args.erase(args.begin(), args.begin() + 2);
  }
  const std::string cmd = args.front();
  args.erase(args.begin());
  if (cmd == "positions") return cli::cmd_positions(args);
  if (cmd == "houses") return cli::cmd_houses(args);
  if (cmd == "bench-chart") return cli::cmd_bench_chart(args);
  if (cmd == "atlas") return cli::cmd_atlas(args);
  if (cmd == "countries") return cli::cmd_countries(args);
  if (cmd == "chart") return cli::cmd_chart(args);
  if (cmd == "db") return cli::cmd_db(args);
  if (cmd == "aaf-import") return cli::cmd_aaf_import(args);
  if (cmd == "aaf-export") return cli::cmd_aaf_export(args);
  if (cmd == "doc-info") return cli::cmd_doc_info(args);
  if (cmd == "v3-import") return cli::cmd_v3_import(args);
  if (cmd == "backup") return cli::cmd_backup(args);
#ifdef TARVIC_HAVE_VIEWS
  if (cmd == "render") return cli::cmd_render(args);
#endif
  usage();
  return 2;
}

// What was printed must have reached its reader: a full disk or a closed pipe is a failure.
int output_checked(int status) {
  errno = 0;
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    const int e = errno;
    std::fprintf(stderr, "tarvic-cli: die Ausgabe ließ sich nicht vollständig schreiben%s%s\n",
                 e != 0 ? ": " : "", e != 0 ? base::german_error(e).c_str() : "");
    return status != 0 ? status : 1;
  }
  return status;
}

}  // namespace

// The last line of defence: whatever a command did not catch ends with a German message and a
// non-zero exit, never with an abort.
int main(int argc, char** argv) {
  try {
    return output_checked(run(argc, argv));
  } catch (const std::bad_alloc&) {
    std::fputs("tarvic-cli: nicht genügend Arbeitsspeicher, Abbruch\n", stderr);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "tarvic-cli: unerwarteter Fehler, Abbruch: %s\n", e.what());
  } catch (...) {
    std::fputs("tarvic-cli: unerwarteter Fehler, Abbruch\n", stderr);
  }
  std::fflush(stdout);
  return 70;
}
