// A check of a text-module file for its authors: references that lead nowhere, keys that are
// too long, inclusions in a circle and lines that were cut.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "texts/module_datei.h"

namespace texts {

struct ModuleProblem {
  std::size_t line = 0;  // 1-based
  std::string text;      // German
};

struct ModuleCheck {
  std::size_t lines = 0;
  std::size_t includes = 0;       // "@" lines
  std::size_t continuations = 0;  // "&" lines
  std::vector<ModuleProblem> problems;
};

ModuleCheck module_check(const ModuleFile& f);

}  // namespace texts
