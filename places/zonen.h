// Zone tables: the zone-history text of the atlas zone files and the helpers of the query.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace places {

// "2:0" -> "02.00": the first ':' becomes '.', zeros go in front until the third character is
// '.', and behind until there are five characters. nullopt for a text that can never reach that
// form (no '.' or ':' within its first three characters, such as "1200").
std::optional<std::string> zeit_normieren(std::string text);

// Outcome of reading one table of one zone file.
struct tafel_ergebnis {
  enum class art {
    gefunden,   // the query lies before a dated entry: the value in force answers
    ende,       // the table (or file) ended: the last value applies
    umleitung,  // an entry "=REF" was reached: continue in the table REF
    ungueltig,  // a time that cannot be normalised
  };
  art ergebnis = art::ende;
  std::string umleitung;     // the zone reference after "="
  bool tafel_fehlt = false;  // the file has fewer tables than asked for
};

// Reads table number `tafel` (1 = top of the file) of a zone file and compares the query
// (date key YYYYMMDD, normalised time) with its entries. `wert` (the value in force) and
// `letztes_datum` are carried in and out, as a redirect does not reset them.
tafel_ergebnis tafel_suchen(std::string_view datei, int tafel, std::string_view datum_schluessel,
                            std::string_view zeit, std::string& wert, std::string& letztes_datum);

// One entry of a zone table: the "<" entry (value before the first change, no time) or a change
// to `wert` at the local date `datum` (DDMMYYYY) and clock time `zeit` (hh.mm, read on the clock
// before the change). A value "=REF" sends the query on to the table REF.
struct zonen_eintrag {
  std::string datum;
  std::string zeit;
  std::string wert;
  bool vorab = false;  // the "<" entry
};

struct zonen_tafel {
  std::string name;  // the comment line without its '/', e.g. "Europe/Berlin"
  std::vector<zonen_eintrag> eintraege;
};

// All entries of table `tafel` (1 = top of the file) up to its end or its first redirect, which
// is the last entry; nullopt when the file has fewer tables or a time cannot be normalised.
std::optional<zonen_tafel> tafel_lesen(std::string_view datei, int tafel);

// Packed sexagesimal values (h.mmss, d.mm) and decimal values.
double packed_to_decimal(double packed);
double decimal_to_packed(double decimal);

// Zone difference (h.mmss, universal time minus local time) of local mean time at a longitude
// given in d.mm, east positive.
double lmt_zeit_diff(double laenge_packed);

}  // namespace places
