/*
 * Turns stored settings paths into paths that can be opened, and adds a trailing separator in the
 * path's own style.
 */
#include "base/stored_path.h"

#include <algorithm>

namespace base {

std::filesystem::path path_from_stored(std::string_view stored) {
  std::string path(stored);
  std::replace(path.begin(), path.end(), '\\', '/');
  return std::filesystem::path(std::move(path));
}

std::string with_end_separator(std::string path, char preferred) {
  if (path.empty() || path.back() == '\\' || path.back() == '/') return path;
  const bool backslashes = path.find('\\') != std::string::npos;
  const bool slashes = path.find('/') != std::string::npos;
  // A path with both kinds of separator, or with none, gets `preferred`. For example, "a\\b/c"
  // with '/' gets '/', and "ephem" with '\\' gets '\\'.
  path += backslashes == slashes ? preferred : (backslashes ? '\\' : '/');
  return path;
}

}  // namespace base
