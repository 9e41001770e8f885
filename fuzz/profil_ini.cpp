// The user's profile file into the reader of its values, and a value set into it: the value
// reads back, every other section and key stays readable as before.
#include "texts/profil_ini.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const auto before = texts::ini_lesen(bytes, "Settings", "RtfEdit");
  const auto other = texts::ini_lesen(bytes, "Settings", "RtfEdit2");
  if (before) (void)texts::ini_wert_schreiben(*before);
  const std::string value = "/usr/bin/w\xc3\xb6rd, \"x\"\\";
  const auto after = texts::ini_setzen(bytes, "Settings", "RtfEdit", value);
  if (!after) __builtin_trap();
  if (texts::ini_lesen(*after, "Settings", "RtfEdit") != value) __builtin_trap();
  if (texts::ini_lesen(*after, "Settings", "RtfEdit2") != other) __builtin_trap();
  return 0;
}
