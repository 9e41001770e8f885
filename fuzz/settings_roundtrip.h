// Shared check of the settings readers: a read either succeeds or reports damage; what was
// read archives again to a fixed point.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "base/archive.h"
#include "settings/settings_file.h"

namespace fuzz_settings {

using Bytes = std::vector<std::uint8_t>;

// Load: bytes -> the stored form of a fresh object read from them, or nullopt when damaged.
template <class Load>
void check(std::span<const std::uint8_t> bytes, Load load) {
  const std::optional<Bytes> once = load(bytes);
  if (!once) return;
  const std::optional<Bytes> twice = load(std::span<const std::uint8_t>(*once));
  if (!twice || *twice != *once) __builtin_trap();
}

template <class T>
std::optional<Bytes> load_plain(std::span<const std::uint8_t> bytes) {
  T obj;
  if (!storage::aus_bytes_laden(obj, bytes).ok()) return std::nullopt;
  return base::store_object(obj);
}

}  // namespace fuzz_settings
