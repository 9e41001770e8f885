// Reads the eight orb tables of "orb_par.ini" from arbitrary bytes.
#include <cstddef>
#include <cstdint>
#include <span>

#include "settings/orb_datei.h"
#include "settings_roundtrip.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz_settings::check(
      std::span<const std::uint8_t>(data, size),
      [](std::span<const std::uint8_t> bytes) -> std::optional<fuzz_settings::Bytes> {
        analysis::orb_tables_t tables;
        // The archive reads into the tables it wraps, so each load fills a fresh set of tables.
        storage::orb_tabellen_archiv archiv(tables);
        // Damage ends the run; only a good read is stored and checked by a second load.
        if (!storage::aus_bytes_laden(archiv, bytes).ok()) return std::nullopt;
        return base::store_object(archiv);
      });
  return 0;
}
