// Paths as the settings files and the user write them: with '\\' separators (the form of the
// program's own files, "..\\ephem", ".\\program\\pparam.ini") or with '/'.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace base {

// The stored form as a path to open: every '\\' read as '/'; nothing else changes.
std::filesystem::path path_from_stored(std::string_view stored);

// The path with a separator at its end in the path's own style: '\\' when it uses only
// backslashes, '/' when it uses only slashes, else `preferred`. An empty path and one that
// already ends in a separator stay as they are.
std::string with_end_separator(std::string path, char preferred);

}  // namespace base
