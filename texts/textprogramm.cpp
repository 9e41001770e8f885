/*
 * Finds a word processor and opens a finished RTF document with it. rtf_oeffnen reads the stored
 * program path and name through the callbacks of TextprogrammUmfeld and starts the program through
 * u.starten with the document's absolute path. If no stored path is an executable, it runs the
 * automatic search once and tries again. The search checks a fixed candidate list against the
 * absolute PATH entries, or asks the user to pick a file, and stores the choice through
 * u.schreiben, with each choice and start logged to "debug.txt". programm_starten spawns a program
 * in its own session with stdin from /dev/null and reaps it on a detached thread.
 */
#include "texts/textprogramm.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

#include "base/file_io.h"
#include "texts/meldungen.h"

// The process environment, passed on so the started program gets the same variables.
extern char** environ;

namespace texts {
namespace {

// Appends lines to "debug.txt"; a failure is reported, the hand-off goes on.
void protokoll(TextprogrammUmfeld& u, std::initializer_list<std::string> zeilen) {
  const std::filesystem::path pfad = u.program_ordner / "debug.txt";
  std::string text;
  for (const auto& z : zeilen) text += z + "\n";
  // O_APPEND adds at the end, O_CREAT makes the file with mode 0644, and O_CLOEXEC keeps the
  // descriptor out of programs started later.
  base::FileDescriptor fd(::open(pfad.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644));
  // A failed open, write or close gives one file-error message, and the caller goes on.
  if (fd.get() < 0 || !base::write_all(fd.get(), text) || !fd.close())
    if (u.meldung) u.meldung(meldung_datei_fehler(pfad.string()));
}

bool uebernehmen(TextprogrammUmfeld& u, const std::filesystem::path& program) {
  const std::string name = program.filename().string();
  // Both settings must be written, the full path under kRtfEdit and the file name under kRtfEdit2.
  // A missing schreiben callback counts as failure, and the second write is skipped when the first
  // fails.
  if (!u.schreiben || !u.schreiben(kRtfEdit, program.string()) || !u.schreiben(kRtfEdit2, name)) {
    if (u.meldung)
      u.meldung("Das Textprogramm " + program.string() +
                " kann nicht in den Einstellungen gespeichert werden.");
    return false;
  }
  protokoll(u, {program.string()});
  return true;
}

}  // namespace

std::string frage_gefunden(std::string_view path) {
  return std::string(path) + " gefunden - Übernehmen?";
}

std::string meldung_kein_programm(std::string_view path) {
  return "Die Datei " + std::string(path) + " ist kein ausführbares Programm.";
}

std::string meldung_start_fehler(std::string_view path, std::string_view reason) {
  return "Das Textprogramm " + std::string(path) + " kann nicht gestartet werden:\n" +
         std::string(reason);
}

const std::vector<Kandidat>& kandidaten() {
  // The order is the search order: the first candidate found in PATH is taken automatically.
  static const std::vector<Kandidat> k{{"lowriter", {}},
                                       {"libreoffice", {"--writer"}},
                                       {"soffice", {"--writer"}},
                                       {"abiword", {}},
                                       {"xdg-open", {}}};
  return k;
}

std::vector<std::string> start_argumente(std::string_view dateiname) {
  // Matched by the stored name, so a program stored under another name gets no extra arguments.
  for (const Kandidat& k : kandidaten())
    if (k.name == dateiname) return k.argumente;
  return {};
}

bool ist_programm(const std::filesystem::path& p) {
  std::error_code ec;
  return !p.empty() && std::filesystem::is_regular_file(p, ec) && ::access(p.c_str(), X_OK) == 0;
}

std::filesystem::path im_pfad_suchen(std::string_view name, std::string_view path_value) {
  // Only a bare name is searched; an empty one or one with '/' gives an empty path.
  if (name.empty() || name.find('/') != std::string_view::npos) return {};
  std::size_t pos = 0;
  // The `<=` reads the entry after the last ':' as well. With "/bin:" the final entry is empty and
  // skipped, and then pos passes the end.
  while (pos <= path_value.size()) {
    auto end = path_value.find(':', pos);
    if (end == std::string_view::npos) end = path_value.size();
    const std::string_view dir = path_value.substr(pos, end - pos);
    // A relative entry (also the empty one, the working directory) would start whatever
    // lies in the folder the program happens to be in.
    if (!dir.empty() && dir.front() == '/') {
      const std::filesystem::path p = std::filesystem::path(dir) / name;
      if (ist_programm(p)) return p;
    }
    pos = end + 1;
  }
  return {};
}

bool programm_starten(const std::filesystem::path& program, const std::string& argv0,
                      const std::vector<std::string>& args, std::string& fehler) {
  std::vector<std::string> all;
  all.push_back(argv0.empty() ? program.filename().string() : argv0);
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // The pointers point into `all`, which outlives the spawn call.
  for (auto& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attr;
  posix_spawn_file_actions_init(&actions);
  posix_spawnattr_init(&attr);
  // Its own session: the program outlives the terminal and does not read from it.
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSID);
  // In the child, descriptor 0 is opened on /dev/null.
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  pid_t pid = 0;
  // posix_spawn does not search PATH, so `program` has to be a path. It returns an error number
  // rather than setting errno.
  const int rc = ::posix_spawn(&pid, program.c_str(), &actions, &attr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  if (rc != 0) {
    fehler = base::german_error(rc);
    return false;
  }
  // Nobody waits for the word processor; this reaps it when it ends.
  std::thread([pid] {
    int status = 0;
    // The wait is retried when a signal interrupts it; the exit status is not used.
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return true;
}

bool textprogramm_suchen(TextprogrammUmfeld& u, Suche art) {
  for (const Kandidat& k : kandidaten()) {
    const std::filesystem::path p = im_pfad_suchen(k.name, u.path_value);
    if (p.empty()) continue;
    // The automatic search takes the first candidate found. The asking search asks for each one,
    // and a "no" goes on to the next.
    if (art == Suche::automatisch || (u.frage && u.frage(frage_gefunden(p.string()))))
      return uebernehmen(u, p);
  }
  // Even the automatic search reaches this question when no candidate was taken; without a
  // question callback the search fails.
  if (!u.frage || !u.frage(std::string(kTextprogrammFrage))) return false;
  if (!u.datei_waehlen) return false;
  std::error_code ec;
  const std::string start = std::filesystem::is_directory("/usr/bin", ec) ? "/usr/bin" : "/";
  const std::string chosen = u.datei_waehlen(kTextprogrammSuchenTitel, start);
  if (chosen.empty()) return false;
  if (!ist_programm(chosen)) {
    if (u.meldung) u.meldung(meldung_kein_programm(chosen));
    return false;
  }
  // The choice is stored as an absolute path.
  return uebernehmen(u, std::filesystem::absolute(chosen, ec));
}

Oeffnen rtf_oeffnen(TextprogrammUmfeld& u, const std::filesystem::path& dokument) {
  // At most two rounds, and the second only after the automatic search stored a program.
  for (int versuch = 0; versuch < 2; ++versuch) {
    const std::string program = u.lesen ? u.lesen(kRtfEdit) : std::string();
    std::string name = u.lesen ? u.lesen(kRtfEdit2) : std::string();
    if (ist_programm(program)) {
      if (name.empty()) name = std::filesystem::path(program).filename().string();
      std::error_code ec;
      // An absolute path: a document name that begins with '-' is no option.
      const std::filesystem::path doc =
          dokument.empty() ? dokument : std::filesystem::absolute(dokument, ec);
      Oeffnen r = Oeffnen::kein_dokument;
      if (!doc.empty() && std::filesystem::is_regular_file(doc, ec)) {
        std::vector<std::string> args = start_argumente(name);
        args.push_back(doc.string());
        std::string fehler;
        if (u.starten(program, name, args, fehler)) {
          r = Oeffnen::gestartet;
        } else {
          r = Oeffnen::start_fehler;
          if (u.meldung) u.meldung(meldung_start_fehler(program, fehler));
        }
      }
      // Logged whatever the outcome, once a stored program was found.
      protokoll(u, {program, doc.string()});
      return r;
    }
    if (versuch > 0 || !textprogramm_suchen(u, Suche::automatisch)) break;
  }
  return Oeffnen::kein_programm;
}

}  // namespace texts
