/*
 * Copies the database through SQLite's online backup into a new file beside the target, then
 * replaces the target with it. Each ".tvc" and ".ini" file of the program directory is copied by
 * reading it whole and writing it out. Before anything is written, daten_sichern checks the target
 * folder by device and inode against the database folder, the program folder and the database
 * file. Each outcome is counted in sicherung_ergebnis, which keeps only the first error text. The
 * remaining helpers format the default target, sizes and change times for display.
 */
#include "storage/backup.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <span>
#include <vector>

#include "base/file_io.h"
#include "base/stored_path.h"
#include "settings/settings_file.h"
#include "storage/database.h"

namespace storage {
namespace {

// Compares the extension without regard to case, so `ext` must be given in lower case with its
// dot. For example, "A.TVC" gives ".tvc", which matches.
bool endung(const std::filesystem::path& p, std::string_view ext) {
  std::string e = p.extension().string();
  std::transform(e.begin(), e.end(), e.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return e == ext;
}

// Through the store's backup, so that a copy taken while the program writes is consistent and
// holds what the write-ahead log has not yet moved into the file.
bool datenbank_kopieren(const std::filesystem::path& von, const std::filesystem::path& nach,
                        std::string& fehler) {
  sqlite3* src = nullptr;
  sqlite3* dst = nullptr;
  bool ok = false;
  // The source is opened read-only. Its busy timeout lets the backup wait up to kWarteMs for a
  // writer's lock instead of failing at once.
  int rc = sqlite3_open_v2(von.c_str(), &src, SQLITE_OPEN_READONLY, nullptr);
  if (rc == SQLITE_OK) {
    sqlite3_busy_timeout(src, kWarteMs);
    rc = sqlite3_open_v2(nach.c_str(), &dst, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  }
  if (rc == SQLITE_OK) {
    if (sqlite3_backup* b = sqlite3_backup_init(dst, "main", src, "main")) {
      // A count of -1 copies every page in one step, so SQLITE_DONE means the whole database was
      // copied.
      rc = sqlite3_backup_step(b, -1);
      ok = rc == SQLITE_DONE;
      // Finish is always called to release the backup object. Its code replaces rc only when the
      // step itself succeeded, so the first failure is the one reported.
      const int fin = sqlite3_backup_finish(b);
      if (ok && fin != SQLITE_OK) rc = fin;
      ok = ok && fin == SQLITE_OK;
    } else {
      // A failed backup_init leaves its error on the destination handle.
      rc = sqlite3_extended_errcode(dst);
    }
  }
  if (!ok) {
    // The message comes from the destination handle if it exists, otherwise from the source, and
    // from the bare code only when neither handle was created.
    sqlite3* bei = dst ? dst : src;
    fehler = fehler_text(rc, bei ? sqlite3_errmsg(bei) : sqlite3_errstr(rc));
  }
  // A failed close of the destination overrides an otherwise successful copy.
  if (dst && sqlite3_close(dst) != SQLITE_OK) {
    ok = false;
    fehler = "Die Kopie der Datenbank konnte nicht abgeschlossen werden.";
  }
  sqlite3_close_v2(src);
  return ok;
}

// Same file by device and inode: the same file or folder under any path.
bool gleiche_datei(const std::filesystem::path& a, const std::filesystem::path& b) {
  // Returns false when either path cannot be examined. A target file that does not yet exist
  // therefore never counts as the same file.
  struct stat sa {
  }, sb{};
  return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
         sa.st_ino == sb.st_ino;
}

bool datei_kopieren(const std::filesystem::path& von, const std::filesystem::path& nach,
                    std::string& fehler) {
  // The read is capped at 1 << 30 bytes (1073741824).
  const auto inhalt = datei_lesen_begrenzt(von, std::uintmax_t{1} << 30, fehler);
  if (!inhalt) return false;
  const auto* b = reinterpret_cast<const std::uint8_t*>(inhalt->data());
  if (!base::write_output_file(nach, std::span<const std::uint8_t>(b, inhalt->size()))) {
    fehler = "'" + nach.string() + "' kann nicht geschrieben werden.";
    return false;
  }
  return true;
}

}  // namespace

// For example, "/home/u/work/" is normalized with its trailing separator, so it has no filename.
// Its parent "/home/u/work" is taken first, then that path's parent, which gives "/home/u/". The
// root "/" stays "/".
std::string sicherung_standard_ziel(const std::filesystem::path& arbeitsverzeichnis) {
  std::filesystem::path p = arbeitsverzeichnis.lexically_normal();
  if (!p.has_filename() && p.has_parent_path() && p != p.root_path()) p = p.parent_path();
  const std::filesystem::path parent = p == p.root_path() ? p : p.parent_path();
  return base::with_end_separator(parent.string(), '/');
}

std::string groesse_text(std::uintmax_t bytes) {
  // Integer division truncates: 1023 bytes gives "0 K-Byte" and 2048 gives "2 K-Byte".
  return std::to_string(bytes / 1024) + " K-Byte";
}

std::string aenderung_text(std::time_t t) {
  std::tm tm{};
  if (!localtime_r(&t, &tm)) return "-";
  char buf[64];
  // The fixed form of asctime: "Www Mmm dd hh:mm:ss yyyy".
  std::strftime(buf, sizeof buf, "%a %b %e %H:%M:%S %Y", &tm);
  return buf;
}

datenbank_info datenbank_information(const std::filesystem::path& db) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(db, ec);
  // If the size cannot be read, both fields are "-". If only stat fails, the size is still shown.
  if (ec) return {"-", "-"};
  struct stat st {};
  if (::stat(db.c_str(), &st) != 0) return {groesse_text(size), "-"};
  return {groesse_text(size), aenderung_text(st.st_mtime)};
}

sicherung_ergebnis daten_sichern(const std::filesystem::path& programm_verzeichnis,
                                 const std::filesystem::path& datenbank_datei,
                                 const std::string& ziel_text,
                                 const std::function<void(const std::string&)>& log) {
  sicherung_ergebnis r;
  // Counts one failure and returns a copy of the result. Every refusal goes through here before
  // anything is written.
  auto abgelehnt = [&r](const std::string& grund) {
    r.fehler = "Sicherung abgelehnt: " + grund;
    ++r.fehlgeschlagen;
    return r;
  };
  const std::string ziel_str = base::path_from_stored(ziel_text).string();
  // A target that is empty or holds only blanks and tabs is refused.
  if (ziel_str.find_first_not_of(" \t") == std::string::npos) {
    return abgelehnt("Es ist kein Zielordner angegeben.");
  }
  const std::filesystem::path ziel = base::with_end_separator(ziel_str, '/');
  std::error_code ec;
  // create_directory makes only the last level, so the parent of the target must already exist.
  if (!std::filesystem::is_directory(ziel, ec)) std::filesystem::create_directory(ziel, ec);
  if (!std::filesystem::is_directory(ziel, ec)) {
    return abgelehnt("Der Zielordner '" + ziel_str +
                     "' existiert nicht und kann nicht angelegt werden.");
  }
  const std::filesystem::path db_ordner =
      datenbank_datei.has_parent_path() ? datenbank_datei.parent_path() : ".";
  // A database path without a folder part stands for the current directory.
  if (gleiche_datei(ziel, db_ordner)) {
    return abgelehnt("Das Ziel ist der Ordner der Datenbank selbst.");
  }
  if (gleiche_datei(ziel, programm_verzeichnis.empty() ? "." : programm_verzeichnis)) {
    return abgelehnt("Das Ziel ist der Programmordner selbst.");
  }
  const std::filesystem::path db_ziel = ziel / datenbank_datei.filename();
  // This catches the same file under another name in the target folder, such as a hard link.
  if (gleiche_datei(db_ziel, datenbank_datei)) {
    return abgelehnt("Die Zieldatei ist die Datenbank selbst.");
  }
  auto say = [&log](const std::string& s) {
    if (log) log(s);
  };
  // Every failure is counted, but only the first one's text is kept.
  auto gescheitert = [&r](const std::string& grund) {
    ++r.fehlgeschlagen;
    if (r.fehler.empty()) r.fehler = grund;
  };

  say("Sichern: " + datenbank_datei.string() + " -> " + db_ziel.string());
  std::string fehler;
  // The copy goes to a new file beside the final name. The backup there is replaced only after the
  // copy has completed.
  if (const auto neu = base::new_file_beside(db_ziel)) {
    if (datenbank_kopieren(datenbank_datei, *neu, fehler)) {
      // A log left beside an older copy would be replayed into the new one.
      for (const char* rest : {"-wal", "-shm"}) {
        std::filesystem::path p = db_ziel;
        p += rest;
        std::filesystem::remove(p, ec);
      }
      if (base::replace_with_new_file(*neu, db_ziel)) {
        ++r.kopiert;
      } else {
        gescheitert("Die Kopie der Datenbank kann nicht nach '" + db_ziel.string() +
                    "' geschrieben werden.");
      }
    } else {
      // A failed copy leaves no partial file behind.
      std::filesystem::remove(*neu, ec);
      gescheitert("Die Datenbank kann nicht gesichert werden: " + fehler);
    }
  } else {
    gescheitert("Im Zielordner kann keine Datei angelegt werden.");
  }

  // ".tvc" files are copied before ".ini" files. Within each group the paths are sorted, so the
  // order of copies, and which error is kept first, does not depend on directory order. The folder
  // is not searched recursively.
  for (std::string_view ext : {".tvc", ".ini"}) {
    std::vector<std::filesystem::path> dateien;
    for (std::filesystem::directory_iterator it(programm_verzeichnis, ec), end; !ec && it != end;
         it.increment(ec)) {
      // Only regular files are copied.
      if (it->is_regular_file(ec) && endung(it->path(), ext)) dateien.push_back(it->path());
    }
    std::sort(dateien.begin(), dateien.end());
    for (const auto& d : dateien) {
      // On a write failure, datei_kopieren puts its message in the shared `fehler`.
      if (datei_kopieren(d, ziel / d.filename(), fehler)) {
        ++r.kopiert;
      } else {
        gescheitert(fehler);
      }
    }
    say("Sichern: " + (programm_verzeichnis / ("*" + std::string(ext))).string() + " -> " +
        ziel.string());
  }
  return r;
}

}  // namespace storage
