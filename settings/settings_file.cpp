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

bool alles_schreiben(int fd, std::span<const std::uint8_t> inhalt) {
  return base::write_all(
      fd, std::string_view(reinterpret_cast<const char*>(inhalt.data()), inhalt.size()));
}

// The directory entry of the rename reaches the disk too.
void verzeichnis_sichern(const std::filesystem::path& verzeichnis) {
  const int fd = ::open(verzeichnis.empty() ? "." : verzeichnis.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

std::filesystem::path datei_pfad(std::string_view gespeichert) {
  std::string p(gespeichert);
  for (char& c : p) {
    if (c == '\\') c = '/';
  }
  return std::filesystem::path(p);
}

std::optional<std::vector<std::uint8_t>> datei_lesen(const std::filesystem::path& pfad) {
  // Not blocked by a pipe: it is refused below as no regular file.
  fd_guard fd(::open(pfad.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (fd.get() < 0) return std::nullopt;
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  if (static_cast<std::uintmax_t>(st.st_size) > kMaxEinstellungsDatei) return std::nullopt;
  std::vector<std::uint8_t> bytes;
  bytes.reserve(static_cast<std::size_t>(st.st_size));
  std::uint8_t buffer[4096];
  for (;;) {
    const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      return std::nullopt;
    }
    if (n == 0) break;
    bytes.insert(bytes.end(), buffer, buffer + n);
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

std::optional<std::filesystem::path> neue_datei_neben(const std::filesystem::path& pfad) {
  for (int versuch = 0; versuch < 100; ++versuch) {
    std::filesystem::path neu = pfad;
    neu += "." + std::to_string(::getpid()) + "-" + std::to_string(versuch) + ".neu";
    const int fd = ::open(neu.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
      if (::close(fd) != 0) {
        ::unlink(neu.c_str());
        return std::nullopt;
      }
      return neu;
    }
    if (errno != EEXIST) return std::nullopt;
  }
  return std::nullopt;
}

bool neue_datei_einsetzen(const std::filesystem::path& neu, const std::filesystem::path& pfad) {
  fd_guard datei(::open(neu.c_str(), O_RDONLY | O_CLOEXEC));
  const bool ok = datei.get() >= 0 && ::fsync(datei.get()) == 0;
  if (!ok || !datei.close() || ::rename(neu.c_str(), pfad.c_str()) != 0) {
    ::unlink(neu.c_str());
    return false;
  }
  verzeichnis_sichern(pfad.parent_path());
  return true;
}

bool datei_ersetzen(const std::filesystem::path& ziel, std::span<const std::uint8_t> inhalt) {
  // A link stays a link: the file it points to is replaced.
  std::error_code ec;
  std::filesystem::path pfad = ziel;
  if (std::filesystem::is_symlink(ziel, ec)) {
    pfad = std::filesystem::weakly_canonical(ziel, ec);
    if (ec) return false;
  }
  // A device, pipe or folder is never replaced by a file.
  struct stat st {};
  if (::stat(pfad.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) return false;
  // A name of our own beside the target: same file system, so the rename is atomic.
  std::filesystem::path neu;
  int fd = -1;
  for (int versuch = 0; versuch < 100 && fd < 0; ++versuch) {
    neu = pfad;
    neu += "." + std::to_string(::getpid()) + "-" + std::to_string(versuch) + ".neu";
    fd = ::open(neu.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) return false;
  }
  if (fd < 0) return false;
  fd_guard datei(fd);
  const bool geschrieben = alles_schreiben(datei.get(), inhalt) && ::fsync(datei.get()) == 0;
  if (!datei.close() || !geschrieben || ::rename(neu.c_str(), pfad.c_str()) != 0) {
    ::unlink(neu.c_str());
    return false;
  }
  verzeichnis_sichern(pfad.parent_path());
  return true;
}

}  // namespace storage
