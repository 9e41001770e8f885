// Reads the recent lists of "lr_data.dat" from arbitrary bytes; the lists never exceed their
// sizes and hold no invalid place.
#include <cstddef>
#include <cstdint>
#include <span>

#include "settings/lr_listen.h"
#include "settings_roundtrip.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz_settings::check(
      std::span<const std::uint8_t>(data, size),
      [](std::span<const std::uint8_t> bytes) -> std::optional<fuzz_settings::Bytes> {
        storage::lr_eingab eingaben;
        storage::lr_orte orte;
        storage::lr_daten_archiv archiv(eingaben, orte);
        const bool ok = storage::aus_bytes_laden(archiv, bytes).ok();
        if (eingaben.groesse() > 39 || orte.groesse() > 19) __builtin_trap();
        for (auto id : orte.liste()) {
          if (!storage::ort_gueltig(orte.eintrag(id))) __builtin_trap();
        }
        // Adding goes on working on whatever was read.
        chart::grund_daten d;
        d.Name = "x";
        eingaben.eingabe_merken(d);
        eingaben.eingabe_merken(eingaben.eintrag(eingaben.liste().back()));
        if (eingaben.groesse() > 39) __builtin_trap();
        if (!ok) return std::nullopt;
        storage::lr_eingab e2;
        storage::lr_orte o2;
        storage::lr_daten_archiv frisch(e2, o2);
        if (!storage::aus_bytes_laden(frisch, bytes).ok()) __builtin_trap();
        return base::store_object(frisch);
      });
  return 0;
}
