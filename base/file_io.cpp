/*
 * Reads and writes files with POSIX calls and reports failures as German messages built from
 * errno. Input goes through open_checked, which refuses anything but a regular file within a size
 * limit, and read_input_file checks the limit again while reading. Output goes into a new,
 * exclusively created file beside the target, which is flushed, renamed over the target, and
 * followed by a flush of the folder. Devices and pipes are written in place or refused.
 * FileDescriptor closes its descriptor on every return, while close() lets a caller check the
 * result of closing.
 */
#include "base/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace base {

namespace fs = std::filesystem;

namespace {

std::string with_reason(const std::string& what, int error_number) {
  return what + ": " + german_error(error_number);
}

std::string size_text(std::size_t bytes) {
  // Rounds down to whole mebibytes: a limit of 1.5 MiB reads as 1 MB, and a limit under 1 MiB
  // reads as 0 MB.
  return std::to_string(bytes >> 20) + " MB";
}

// The file kinds that are refused as input, by name.
std::string not_regular(const struct stat& st) {
  if (S_ISDIR(st.st_mode)) return "ist ein Ordner, keine Datei";
  if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) return "ist ein Gerät, keine Datei";
  if (S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode)) return "ist eine Pipe, keine Datei";
  return "ist keine gewöhnliche Datei";
}

// Opens the input without blocking on a pipe and checks its kind and size.
int open_checked(const std::string& path, std::size_t max_bytes, std::string& error) {
  // O_NONBLOCK keeps open from waiting for a writer when the path is a pipe, and O_NOCTTY keeps a
  // terminal from becoming the controlling one. Kind and size then come from fstat on the open
  // descriptor, so the checks apply to the very file that was opened.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) {
    error = with_reason(path + " lässt sich nicht lesen", errno);
    return -1;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    error = with_reason(path + " lässt sich nicht lesen", errno);
  } else if (!S_ISREG(st.st_mode)) {
    error = path + " " + not_regular(st);
  } else if (static_cast<std::uintmax_t>(st.st_size) > max_bytes) {
    error = path + " ist zu groß (höchstens " + size_text(max_bytes) + ")";
  } else {
    // The caller owns the returned descriptor. On every other branch the descriptor is closed
    // here, -1 is returned and `error` is set.
    return fd;
  }
  ::close(fd);
  return -1;
}

}  // namespace

FileDescriptor::~FileDescriptor() {
  if (fd_ >= 0) ::close(fd_);
}

bool FileDescriptor::close() {
  // fd_ is reset before closing, so the destructor cannot close the number again even when this
  // close fails. Calling close twice, or on -1, makes ::close fail and returns false.
  const int fd = fd_;
  fd_ = -1;
  return ::close(fd) == 0;
}

bool write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      // An interrupted write is retried, and a short write just moves on to the remaining bytes.
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) {
      // A write of zero bytes would loop forever; setting EIO gives the caller an errno to report.
      errno = EIO;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

std::string german_error(int error_number) {
  switch (error_number) {
    case ENOSPC:
      return "kein Platz mehr auf dem Datenträger";
    case EDQUOT:
      return "Speicherkontingent erschöpft";
    case EACCES:
    case EPERM:
      return "keine Berechtigung";
    case EROFS:
      return "das Dateisystem ist schreibgeschützt";
    case ENOENT:
      return "Datei oder Ordner nicht vorhanden";
    case ENOTDIR:
      return "ein Teil des Pfads ist kein Ordner";
    case EISDIR:
      return "ist ein Ordner";
    case EIO:
      return "Ein-/Ausgabefehler";
    case EFBIG:
      return "Datei zu groß";
    case ENAMETOOLONG:
      return "Name zu lang";
    case ELOOP:
      return "zu viele symbolische Verknüpfungen";
    case EMFILE:
    case ENFILE:
      return "zu viele offene Dateien";
    default:
      // Codes without a German text keep the number and the system's own text.
      return std::string("Systemfehler ") + std::to_string(error_number) + " (" +
             std::strerror(error_number) + ")";
  }
}

bool check_input_file(const std::string& path, std::size_t max_bytes, std::string& error) {
  const int fd = open_checked(path, max_bytes, error);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

std::optional<std::string> read_input_file(const std::string& path, std::size_t max_bytes,
                                           std::string& error) {
  const FileDescriptor fd(open_checked(path, max_bytes, error));
  if (fd.get() < 0) return std::nullopt;
  std::string out;
  char buf[65536];
  for (;;) {
    const ssize_t n = ::read(fd.get(), buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      error = with_reason(path + " lässt sich nicht lesen", errno);
      return std::nullopt;
    }
    if (n == 0) return out;
    // The size was checked at open, but the file may grow afterwards, so this check keeps the
    // result within max_bytes. Example: with a limit of 100000, a read of 65536 bytes after 65536
    // already read makes 131072, and nothing is returned.
    if (out.size() + static_cast<std::size_t>(n) > max_bytes) {
      error = path + " ist zu groß (höchstens " + size_text(max_bytes) + ")";
      return std::nullopt;
    }
    out.append(buf, static_cast<std::size_t>(n));
  }
}

namespace {

// The new name reaches the disk with its folder.
void sync_folder(const fs::path& folder) {
  // An empty parent (a bare file name) means the current folder. A failure to open or flush the
  // folder is ignored, since the rename has already happened.
  const FileDescriptor dir(
      ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.get() >= 0) ::fsync(dir.get());
}

// Renames the complete, flushed new file over the target; removes it when that fails.
bool rename_into_place(const fs::path& new_file, const fs::path& target) {
  if (::rename(new_file.c_str(), target.c_str()) != 0) {
    // errno is saved across the unlink so that the caller reports why the rename failed, not the
    // unlink.
    const int saved = errno;
    ::unlink(new_file.c_str());
    errno = saved;
    return false;
  }
  sync_folder(target.parent_path());
  return true;
}

}  // namespace

std::optional<fs::path> new_file_beside(const fs::path& path) {
  // Same folder, so the rename is atomic; a name left by an earlier crash is skipped.
  for (int attempt = 0; attempt < 100; ++attempt) {
    fs::path candidate = path;
    // Example: target data.ini in process 1234 tries data.ini.1234-0.neu, then -1 and so on up to
    // -99. O_EXCL makes an existing name fail with EEXIST, which moves on to the next name; any
    // other error ends the search with errno set.
    candidate += "." + std::to_string(::getpid()) + "-" + std::to_string(attempt) + ".neu";
    FileDescriptor fd(::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
    if (fd.get() >= 0) {
      // The file is closed while still empty; the caller opens it again by name to fill it.
      if (fd.close()) return candidate;
      ::unlink(candidate.c_str());
      return std::nullopt;
    }
    if (errno != EEXIST) return std::nullopt;
  }
  return std::nullopt;
}

bool replace_with_new_file(const fs::path& new_file, const fs::path& path) {
  FileDescriptor fd(::open(new_file.c_str(), O_RDONLY | O_CLOEXEC));
  // The file is opened again read-only just to flush its contents. A failed open, flush or close
  // removes the file and leaves path as it was.
  const bool synced = fd.get() >= 0 && ::fsync(fd.get()) == 0;
  if (!synced || !fd.close()) {
    ::unlink(new_file.c_str());
    return false;
  }
  return rename_into_place(new_file, path);
}

bool write_output_file(const std::string& path, std::string_view bytes, std::string& error,
                       SpecialTarget special) {
  fs::path target = path;
  std::error_code ec;
  // A link is resolved so that the rename replaces the file it points to and keeps the link
  // itself.
  if (fs::is_symlink(target, ec)) {
    target = fs::weakly_canonical(target, ec);
    if (ec) {
      error = path + ": die Verknüpfung lässt sich nicht auflösen";
      return false;
    }
  }
  struct stat st {};
  // A stat failure, as for a target that does not exist yet, falls through to creating the file;
  // only an existing non-regular target takes this branch.
  if (::stat(target.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
    if (S_ISDIR(st.st_mode)) {
      error = path + " ist ein Ordner";
      return false;
    }
    if (special == SpecialTarget::refuse) {
      error = path + " " + not_regular(st);
      return false;
    }
    // A device or pipe: no file to replace, the bytes go straight in.
    FileDescriptor fd(::open(target.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY));
    if (fd.get() < 0) {
      error = with_reason(path + " lässt sich nicht öffnen", errno);
      return false;
    }
    if (!write_all(fd.get(), bytes)) {
      error = with_reason(path + " ließ sich nicht schreiben", errno);
      return false;
    }
    if (!fd.close()) {
      error = with_reason(path + " ließ sich nicht schreiben", errno);
      return false;
    }
    return true;
  }
  const auto new_file = new_file_beside(target);
  if (!new_file) {
    error = with_reason(path + " lässt sich nicht anlegen", errno);
    return false;
  }
  FileDescriptor fd(::open(new_file->c_str(), O_WRONLY | O_CLOEXEC));
  const bool written = fd.get() >= 0 && write_all(fd.get(), bytes) && ::fsync(fd.get()) == 0;
  // errno is taken before close, which may overwrite it. When writing failed, that reason is
  // reported; when only the close failed, the close's errno is reported.
  const int write_error = errno;
  if (!fd.close() || !written) {
    error = with_reason(path + " ließ sich nicht schreiben", written ? errno : write_error);
    ::unlink(new_file->c_str());
    return false;
  }
  // On failure rename_into_place has already removed the new file and kept the rename's errno.
  if (!rename_into_place(*new_file, target)) {
    error = with_reason(path + " ließ sich nicht schreiben", errno);
    return false;
  }
  return true;
}

// The error text is dropped because this overload's caller words the failure itself; devices and
// pipes are refused.
bool write_output_file(const fs::path& path, std::span<const std::uint8_t> bytes) {
  std::string ignored;
  return write_output_file(
      path.string(), std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
      ignored, SpecialTarget::refuse);
}

}  // namespace base
