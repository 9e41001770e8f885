#include "places/oem.h"

#include <optional>
#include <utility>

#include "base/codepage.h"

namespace places {

std::string oem_to_utf8(std::string_view bytes) {
  return base::cp850_to_utf8(bytes);
}

std::string utf8_to_oem(std::string_view utf8, bool* ok) {
  std::optional<std::string> whole = base::utf8_to_cp850(utf8);
  if (ok != nullptr) *ok = whole.has_value();
  return whole ? std::move(*whole) : base::utf8_to_cp850_lossy(utf8, '?');
}

}  // namespace places
