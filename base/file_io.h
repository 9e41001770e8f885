// Files named by the user: bounded reading, checked and atomic writing.
#pragma once

#include <cstddef>
#include <optional>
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

// Writes the bytes under path: into a new file beside the target, flushed to the disk and
// renamed over it, so that the name never holds a partial file. A link is followed to its
// target; a device or pipe is written directly. Every write and the close are checked; false
// with the reason in `error`, and no new file is left behind.
bool write_output_file(const std::string& path, std::string_view bytes, std::string& error);

}  // namespace base
