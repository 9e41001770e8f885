/*
 * Reads whole files through POSIX descriptors that `fd_guard` closes on every return.
 * `datei_lesen` fails silently with nullopt. `datei_lesen_begrenzt` takes a caller's limit and
 * gives a German reason. Both refuse anything but a regular file. Both check the size from `fstat`
 * before reading and again while reading.
 */
#include "settings/settings_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "base/file_io.h"

namespace storage {
namespace {

using fd_guard = base::FileDescriptor;

}  // namespace

std::optional<std::vector<std::uint8_t>> datei_lesen(const std::filesystem::path& pfad) {
  // Not blocked by a pipe: it is refused below as no regular file.
  fd_guard fd(::open(pfad.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (fd.get() < 0) return std::nullopt;
  struct stat st {};
  // `S_ISREG` rejects folders, pipes and devices.
  if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  // Checking before the read also keeps the reservation below the limit.
  if (static_cast<std::uintmax_t>(st.st_size) > kMaxEinstellungsDatei) return std::nullopt;
  std::vector<std::uint8_t> bytes;
  bytes.reserve(static_cast<std::size_t>(st.st_size));
  std::uint8_t buffer[4096];
  for (;;) {
    const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
    if (n < 0) {
      // An interrupted read is retried; any other error gives nullopt.
      if (errno == EINTR) continue;
      return std::nullopt;
    }
    if (n == 0) break;
    bytes.insert(bytes.end(), buffer, buffer + n);
    // The size is checked again because a file that grows while it is read can pass the first
    // test.
    if (bytes.size() > kMaxEinstellungsDatei) return std::nullopt;
  }
  return bytes;
}

std::optional<std::string> datei_lesen_begrenzt(const std::filesystem::path& pfad,
                                                std::uintmax_t grenze, std::string& fehler) {
  fd_guard fd(::open(pfad.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (fd.get() < 0) {
    fehler = "Die Datei '" + pfad.string() + "' kann nicht geöffnet werden.";
    return std::nullopt;
  }
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) {
    fehler = "'" + pfad.string() + "' ist keine gewöhnliche Datei.";
    return std::nullopt;
  }
  if (static_cast<std::uintmax_t>(st.st_size) > grenze) {
    fehler = "Die Datei '" + pfad.string() + "' ist zu groß (mehr als " +
             std::to_string(grenze >> 20) + " MiB).";
    return std::nullopt;
  }
  std::string bytes;
  bytes.reserve(static_cast<std::size_t>(st.st_size));
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
    if (n < 0) {
      // Both EINTR and EAGAIN lead to another read; other errors end with the read message.
      if (errno == EINTR || errno == EAGAIN) continue;
      fehler = "Lesefehler in '" + pfad.string() + "'.";
      return std::nullopt;
    }
    if (n == 0) break;
    bytes.append(buffer, static_cast<std::size_t>(n));
    // A file that grows while it is read stops at the limit too.
    if (bytes.size() > grenze) {
      fehler = "Die Datei '" + pfad.string() + "' ist zu groß (mehr als " +
               std::to_string(grenze >> 20) + " MiB).";
      return std::nullopt;
    }
  }
  return bytes;
}

}  // namespace storage
