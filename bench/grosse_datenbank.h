// The database of the persistence benchmarks: 100,000 generated charts, kept in
// TARVIC_BENCH_DB (default /tmp/tarvic-bench-100k.mdb) between runs and made when missing.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "chart/horoskop.h"
#include "storage/database.h"

namespace bench {

// big_database also uses this count to decide whether the file on disk is complete.
inline constexpr unsigned kCharts = 100000;

// Names from a fixed pseudo-random sequence: surnames with a shared stem, so that prefixes
// select many rows.
inline std::string name_of(unsigned i) {
  static constexpr const char* kStems[] = {"Müller", "Meier",  "Schmidt", "Schneider", "Fischer",
                                           "Weber",  "Wagner", "Becker",  "Hoffmann",  "Schulz"};
  // Unsigned multiplication with wraparound scatters consecutive indices. h % 10 picks the stem,
  // and the trailing i keeps every name unique.
  const unsigned h = i * 2654435761u;
  return std::string(kStems[h % 10]) + " " + std::to_string(h % 99991) + " " + std::to_string(i);
}

inline chart::horoskop generated(unsigned i) {
  chart::horoskop h;
  h.calc_typ = 0;
  h.Bezeichnung = "Radix ";
  h.daten.Name = name_of(i);
  char datum[16];
  // The day 1..28 and month 1..12 are always valid, and the year falls in 1850..2019. For example,
  // i = 30 gives "03.02.1930 ".
  std::snprintf(datum, sizeof datum, "%02u.%02u.%04u ", 1 + i % 28, 1 + (i / 28) % 12,
                1850 + (i * 7919u) % 170);
  h.daten.Datum = datum;
  // The hour is i % 24 plus i % 60 hundredths. For example, i = 30 gives 6.30.
  h.daten.Zeit = (i % 24) + 0.01 * (i % 60);
  h.daten.Zeit_Diff = -1.0;
  h.daten.geo.Ort = "Ort " + std::to_string(i % 5000);
  h.daten.geo.Land = "D";
  h.daten.geo.Laenge = 13.24;
  h.daten.geo.Breite = 52.31;
  h.moment_from_input();
  for (std::size_t b = 0; b < h.lon.size(); ++b) {
    // Longitudes fall on a 0.0001-degree grid within [0, 360).
    h.lon[b] = static_cast<double>((i * 7919u + b * 104729u) % 3600000u) / 10000.0;
  }
  for (std::size_t c = 0; c < h.haus.size(); ++c) h.haus[c] = 30.0 * static_cast<double>(c % 12);
  return h;
}

inline storage::datenbank& big_database() {
  static storage::datenbank db;
  if (db.offen()) return db;
  const char* env = std::getenv("TARVIC_BENCH_DB");
  const std::filesystem::path p = env && *env ? env : "/tmp/tarvic-bench-100k.mdb";
  // The file is reused only when it opens with result 1 and anzahl(0) is exactly kCharts.
  // Otherwise it is closed, deleted and rebuilt.
  if (db.db_oeffnen(p, false) == 1 && db.anzahl(0) == kCharts) return db;
  db.schliessen();
  std::filesystem::remove(p);
  // If the file cannot be created, the whole benchmark process aborts.
  if (!db.db_anlegen(p)) std::abort();
  // t.zeile() is called once for each stored chart and t.ende() after the last one.
  storage::datenbank::sammel_transaktion t(db, 5000);
  for (unsigned i = 0; i < kCharts; ++i) {
    chart::horoskop h = generated(i);
    db.horoskop_speichern(h);
    t.zeile();
  }
  t.ende();
  return db;
}

}  // namespace bench
