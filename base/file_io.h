// Files named by the user: bounded reading, checked and atomic writing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace base {

// A descriptor closed on every path out.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor();
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const noexcept { return fd_; }
  // Closes now and reports whether the close succeeded.
  bool close();

 private:
  int fd_;
};

// Writes every byte, again after an interruption; false with errno set when a write fails.
bool write_all(int fd, std::string_view bytes);

// The reason of a failed system call (errno) in German.
std::string german_error(int error_number);

// Checks that path names a regular file of at most max_bytes (no folder, device or pipe);
// false with the reason in `error`.
bool check_input_file(const std::string& path, std::size_t max_bytes, std::string& error);

// The whole file, after the same check; reads at most max_bytes.
std::optional<std::string> read_input_file(const std::string& path, std::size_t max_bytes,
                                           std::string& error);

// What becomes of a target that is a device or pipe rather than a file.
enum class SpecialTarget { write_into, refuse };

// Writes the bytes under path: into a new file beside the target, flushed to the disk and
// renamed over it, so that the name never holds a partial file, and a crash leaves the old or
// the new file whole. A link is followed to its target; a folder is refused, a device or pipe
// written directly or refused as `special` says. Every write and the close are checked; false
// with the reason in `error`, the old file untouched and no new file left behind.
bool write_output_file(const std::string& path, std::string_view bytes, std::string& error,
                       SpecialTarget special = SpecialTarget::write_into);

// The same for the program's own stored files (settings, documents): a device or pipe is
// refused; the caller words the failure itself.
bool write_output_file(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

// The two halves of the replacement for a file that another writer fills (a database copy).
// A new empty file of our own beside `path`, created exclusively with the mode of a new file;
// nothing when none can be created.
std::optional<std::filesystem::path> new_file_beside(const std::filesystem::path& path);
// Flushes `new_file` to the disk and renames it over `path`; on failure `new_file` is removed
// and `path` untouched.
bool replace_with_new_file(const std::filesystem::path& new_file,
                           const std::filesystem::path& path);

}  // namespace base
