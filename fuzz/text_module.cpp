// A text-module file into the reader and the section writer: each of its first lines is
// tried as a key, with variables and person tables set, in RTF and in plain text.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "texts/module_datei.h"
#include "texts/text_kontext.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::string error;
  auto file = texts::ModuleFile::from_bytes(bytes, error);
  if (!file) return 0;
  for (const auto& line : file->lines())
    if (line.size() > 4 * texts::kMaxZeile) __builtin_trap();
  for (int plain = 0; plain < 2; ++plain) {
    texts::text_kontext k(".", [](const std::string&) {});
    k.extra_setzen(*file);
    if (plain) k.plain_setzen();
    k.variable_setzen(0, "#1*0$0");
    k.variable_setzen(1, "Sonne, Mond und Venus");
    k.personen_setzen({"Anna", "sie"}, {"Ben", "er"});
    std::size_t n = 0;
    for (const auto& line : file->lines()) {
      if (++n > 8) break;
      k.abschnitt_suchen(texts::utf8_cut(line, 31), texts::Datei::extra, static_cast<int>(n % 3));
    }
    // Bounded: at most the look-up budget of lines, each at most 1999 characters styled.
    if (k.ausgabe_text().size() > 8 * (texts::kMaxBytesJeAbschnitt + (64u << 10))) __builtin_trap();
  }
  return 0;
}
