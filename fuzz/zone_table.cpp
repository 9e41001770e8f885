// Unpacked zone files into the table reader, the time normalisation and the derivation of a
// zone difference with the reading of local clock times around its changes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "document/zone_derivation.h"
#include "places/zonen.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // One selector byte and at least one byte of file are needed.
  if (size < 2) return 0;
  // The table number runs from 0 to 4; the same byte also picks the longitude below.
  const int table = data[0] % 5;
  const std::string_view file(reinterpret_cast<const char*>(data + 1), size - 1);
  std::string value;
  std::string last;
  // Date keys in year, month, day order, the form the table search compares.
  const std::string_view dates[] = {"18000101", "19800406", "20380101"};
  for (std::string_view date : dates) {
    places::tafel_suchen(file, table, date, "02.00", value, last);
  }
  places::zeit_normieren(std::string(file.substr(0, 8)));

  const auto read = places::tafel_lesen(file, table);
  // A table without entries ends the run before a history is derived.
  if (!read || read->eintraege.empty()) return 0;
  places::zonen_verlauf v;
  v.ort = "Ort";
  // Even first bytes give 9.59 east and odd ones 170.30 west, as koordinate_lesen reads them.
  v.laenge = data[0] % 2 == 0 ? "9E59" : "170W30";
  v.datei = "D001.trd";
  v.eintraege = read->eintraege;
  const auto history = document::zone_history(v);
  if (!history) return 0;
  for (int year : {1879, 1980, 2024}) {
    for (int hour = 0; hour < 24; hour += 3) {
      // The fourth argument steps by 5400 from 0 to 37800 over the eight readings of each year.
      const std::int64_t local = document::seconds_of(31, 3, year, hour * 1800, true);
      const document::LocalReading r = document::read_local(*history, local);
      document::local_reading_warning(r, "31.03.2024", "02:30");
      if (r.unique != nullptr) document::derivation_lines(*history, *r.unique);
      if (r.earlier != nullptr) document::derivation_lines(*history, *r.earlier);
      document::present_moment(local, &*history, -1.0);
    }
  }
  return 0;
}
