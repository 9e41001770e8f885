// JSON of tarvic-cli, written with nlohmann-json. Keys keep the order in which they are set,
// and numbers keep the fixed decimals the published answers have always had ("1.0000", not
// "1.0"), so that the output stays byte for byte what scripts already read.
#pragma once

#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "cli/text.h"

namespace cli {

using Json = nlohmann::ordered_json;

// A number with `decimals` fixed decimals; null when it is not finite. It is held as the
// bytes of its text (a binary value, which no other value of ours is) and written bare.
inline Json json_number(double v, int decimals = 9) {
  if (!std::isfinite(v)) return nullptr;
  char buf[64];
  const int n = std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
  return Json::binary(Json::binary_t::container_type(buf, buf + n));
}

// Always valid UTF-8: bytes that form no character are replaced by U+FFFD.
inline Json json_string(std::string_view raw) {
  return valid_utf8(raw);
}

namespace json_detail {
inline void write(const Json& value, std::string& out) {
  switch (value.type()) {
    case Json::value_t::object: {
      out += '{';
      bool first = true;
      for (const auto& [key, member] : value.items()) {
        if (!first) out += ',';
        first = false;
        out += Json(key).dump();
        out += ':';
        write(member, out);
      }
      out += '}';
      break;
    }
    case Json::value_t::array: {
      out += '[';
      for (std::size_t i = 0; i < value.size(); ++i) {
        if (i) out += ',';
        write(value[i], out);
      }
      out += ']';
      break;
    }
    case Json::value_t::binary: {
      const auto& text = value.get_binary();
      out.append(text.begin(), text.end());
      break;
    }
    default:
      out += value.dump();
  }
}
}  // namespace json_detail

// The compact text of `value`.
inline std::string json_text(const Json& value) {
  std::string out;
  json_detail::write(value, out);
  return out;
}

}  // namespace cli
