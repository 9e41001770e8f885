#include "storage/backup.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <vector>

namespace storage {
namespace {

std::string mit_trenner(std::string p) {
  if (p.empty() || (p.back() != '/' && p.back() != '\\')) p += '/';
  return p;
}

bool endung(const std::filesystem::path& p, std::string_view ext) {
  std::string e = p.extension().string();
  std::transform(e.begin(), e.end(), e.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return e == ext;
}

// Through the store's backup, so that a copy taken while the program writes is consistent.
bool datenbank_kopieren(const std::filesystem::path& von, const std::filesystem::path& nach) {
  sqlite3* src = nullptr;
  sqlite3* dst = nullptr;
  bool ok = false;
  if (sqlite3_open_v2(von.c_str(), &src, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
      sqlite3_open_v2(nach.c_str(), &dst, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) ==
          SQLITE_OK) {
    if (sqlite3_backup* b = sqlite3_backup_init(dst, "main", src, "main")) {
      ok = sqlite3_backup_step(b, -1) == SQLITE_DONE;
      ok = sqlite3_backup_finish(b) == SQLITE_OK && ok;
    }
  }
  sqlite3_close_v2(dst);
  sqlite3_close_v2(src);
  return ok;
}

}  // namespace

std::string sicherung_standard_ziel(const std::filesystem::path& arbeitsverzeichnis) {
  std::filesystem::path p = arbeitsverzeichnis.lexically_normal();
  if (!p.has_filename() && p.has_parent_path() && p != p.root_path()) p = p.parent_path();
  const std::filesystem::path parent = p == p.root_path() ? p : p.parent_path();
  return mit_trenner(parent.string());
}

std::string groesse_text(std::uintmax_t bytes) {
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
  std::string ziel_str = ziel_text;
  std::replace(ziel_str.begin(), ziel_str.end(), '\\', '/');
  const std::filesystem::path ziel = mit_trenner(ziel_str);
  std::error_code ec;
  if (!std::filesystem::is_directory(ziel, ec)) std::filesystem::create_directory(ziel, ec);
  auto say = [&log](const std::string& s) {
    if (log) log(s);
  };

  const std::filesystem::path db_ziel = ziel / datenbank_datei.filename();
  say("Sichern: " + datenbank_datei.string() + " -> " + db_ziel.string());
  std::filesystem::remove(db_ziel, ec);
  if (datenbank_kopieren(datenbank_datei, db_ziel)) {
    ++r.kopiert;
  } else {
    ++r.fehlgeschlagen;
  }

  for (std::string_view ext : {".tvc", ".ini"}) {
    std::vector<std::filesystem::path> dateien;
    for (std::filesystem::directory_iterator it(programm_verzeichnis, ec), end; !ec && it != end;
         it.increment(ec)) {
      if (it->is_regular_file(ec) && endung(it->path(), ext)) dateien.push_back(it->path());
    }
    std::sort(dateien.begin(), dateien.end());
    for (const auto& d : dateien) {
      std::error_code cec;
      if (std::filesystem::copy_file(d, ziel / d.filename(),
                                     std::filesystem::copy_options::overwrite_existing, cec)) {
        ++r.kopiert;
      } else {
        ++r.fehlgeschlagen;
      }
    }
    say("Sichern: " + (programm_verzeichnis / ("*" + std::string(ext))).string() + " -> " +
        ziel.string());
  }
  return r;
}

}  // namespace storage
