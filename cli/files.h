// Files named on tarvic-cli's command line: bounded reading, checked and atomic writing.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace cli {

// The reason of a failed system call (errno) in German.
std::string german_error(int error_number);

// Checks that path names a regular file of at most max_bytes (no folder, device or pipe);
// false with the reason in `error`.
bool check_input_file(const std::string& path, std::size_t max_bytes, std::string& error);

// The whole file, after the same check; reads at most max_bytes.
std::optional<std::string> read_input_file(const std::string& path, std::size_t max_bytes,
                                           std::string& error);

// Writes the bytes under path: into a new file beside the target, flushed to the disk and
// renamed over it, so that the name never holds a partial file. A link is followed to its
// target; a device or pipe is written directly. Every write and the close are checked; false
// with the reason in `error`, and no new file is left behind.
bool write_output_file(const std::string& path, std::string_view bytes, std::string& error);

}  // namespace cli
