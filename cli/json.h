// Minimal JSON writing for the command-line interface.
#pragma once

#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>

#include "cli/text.h"

namespace cli {

inline std::string json_number(double v, int decimals = 9) {
  if (!std::isfinite(v)) return "null";
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
  return buf;
}

// Always valid UTF-8: bytes that form no character are replaced by U+FFFD.
inline std::string json_string(std::string_view raw) {
  const std::string s = valid_utf8(raw);
  std::string out = "\"";
  for (unsigned char c : s) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (c < 0x20) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", c);
          out += buf;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  return out + "\"";
}

}  // namespace cli
