/*
 * Checks a module file for its authors. Cut lines from reading are reported first. Each "@" or "&"
 * line is counted, and its key is tested for being present and within kMaxSchluessel characters.
 * An "@" key must be found anywhere in the file; an "&" key must be found below its own line. A
 * depth-first search over the sections reached by "@" then reports every inclusion that leads back
 * to a section still on the current path. Problem lines are 1-based.
 */
#include "texts/module_check.h"

#include <string_view>
#include <utility>

namespace texts {
namespace {

// Counts characters by skipping UTF-8 continuation bytes; e.g. "Schlüssel" is 10 bytes and 9
// characters.
std::size_t char_count(std::string_view s) {
  std::size_t n = 0;
  for (unsigned char c : s) n += (c & 0xC0) != 0x80 ? 1 : 0;
  return n;
}

// The sections that the body starting after key line `at` includes (their key lines), with
// its "&" continuations followed forward as the writer does.
std::vector<std::size_t> included_sections(const ModuleFile& f, std::size_t at) {
  std::vector<std::size_t> out;
  const auto& lines = f.lines();
  for (std::size_t i = at + 1; i < lines.size(); ++i) {
    const std::string_view line = lines[i];
    if (line.starts_with("fin")) break;
    if (line.starts_with("&")) {
      // A continuation is searched only below its line; when it is missing, the body ends. The
      // loop's ++i then steps past the continuation's key line.
      const std::size_t next = f.find(line.substr(1), i + 1);
      if (next == std::string::npos) break;
      i = next;
      continue;
    }
    if (line.starts_with("@")) {
      const std::size_t target = f.find(line.substr(1));
      if (target != std::string::npos) out.push_back(target);
    }
  }
  return out;
}

}  // namespace

ModuleCheck module_check(const ModuleFile& f) {
  ModuleCheck c;
  const auto& lines = f.lines();
  c.lines = lines.size();
  // cut_lines holds 0-based indices, so one is added.
  for (std::size_t i : f.cut_lines())
    c.problems.push_back({i + 1, "Zeile länger als 1999 Zeichen, gekürzt"});
  std::vector<std::size_t> targets;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string_view line = lines[i];
    const bool include = line.starts_with("@");
    if (!include && !line.starts_with("&")) continue;
    ++(include ? c.includes : c.continuations);
    const std::string_view key = line.substr(1);
    if (key.empty()) {
      c.problems.push_back({i + 1, std::string(include ? "@" : "&") + " ohne Schlüssel"});
    } else if (char_count(key) > kMaxSchluessel) {
      c.problems.push_back({i + 1, std::string(key) + " - Schlüssel länger als 31 Zeichen"});
    } else if (include) {
      // "@" targets are searched from the top of the file; "&" targets are searched only after the
      // current line.
      const std::size_t target = f.find(key);
      if (target == std::string::npos)
        c.problems.push_back({i + 1, std::string(key) + " - nicht gefunden"});
      else
        targets.push_back(target);
    } else if (f.find(key, i + 1) == std::string::npos) {
      c.problems.push_back(
          {i + 1,
           std::string(key) + " - Fortsetzung steht nicht weiter unten, der Abschnitt endet"});
    }
  }
  // Inclusions in a circle: depth-first search over the included sections.
  enum : char { kNew = 0, kOpen = 1, kDone = 2 };
  // The state is indexed by key line; kOpen marks a section on the current search path.
  std::vector<char> state(lines.size(), kNew);
  for (std::size_t start : targets) {
    if (state[start] != kNew) continue;
    // An explicit stack replaces recursion; each frame holds the includes of its section that are
    // still to visit.
    std::vector<std::pair<std::size_t, std::vector<std::size_t>>> stack;
    stack.emplace_back(start, included_sections(f, start));
    state[start] = kOpen;
    while (!stack.empty()) {
      auto& [node, next] = stack.back();
      if (next.empty()) {
        state[node] = kDone;
        stack.pop_back();
        continue;
      }
      const std::size_t t = next.back();
      next.pop_back();
      // A target that is still open closes a circle and is reported at its key line; done sections
      // are skipped, so each section is expanded once.
      if (state[t] == kOpen) {
        c.problems.push_back({t + 1, lines[t] + " - bindet sich über \"@\" selbst ein"});
      } else if (state[t] == kNew) {
        state[t] = kOpen;
        stack.emplace_back(t, included_sections(f, t));
      }
    }
  }
  return c;
}

}  // namespace texts
