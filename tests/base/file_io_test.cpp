/*
 * Checks base::write_output_file, which must put new content into another inode so the old bytes
 * stay complete until the switch. The tests cover a hard link that still sees the old content, a
 * child killed while saving, refused targets that leave nothing behind, devices written in place,
 * links followed to their file, stale leftovers, the file mode under the umask, and the error
 * texts of the overload that takes a message and a SpecialTarget choice.
 */
#include "base/file_io.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "tests/settings/test_support.h"

namespace {

using namespace storage_test;
namespace fs = std::filesystem;

// Counts the folder's direct entries, to show that no temporary file remains.
std::size_t entries_in(const fs::path& dir) {
  std::size_t n = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir)) ++n;
  return n;
}

TEST(FileReplacement, ReplacingWritesANewFileAndNeverTruncatesTheOld) {
  temp_dir dir;
  const fs::path file = dir.path() / "pparam.ini";
  const fs::path old_copy = dir.path() / "alt";
  write_file(file, Bytes(100, 0xAA));
  // A hard link keeps the old inode visible: the new content must arrive in another inode,
  // so a reader (or a crash) at any moment sees the old bytes complete.
  fs::create_hard_link(file, old_copy);
  const Bytes neu{1, 2, 3};
  ASSERT_TRUE(base::write_output_file(file, neu));
  EXPECT_EQ(read_file(file), neu);
  EXPECT_EQ(read_file(old_copy), Bytes(100, 0xAA));
  EXPECT_EQ(entries_in(dir.path()), 2u) << "no temporary file is left behind";
}

TEST(FileReplacement, AProcessKilledWhileSavingLeavesTheOldOrTheNewFileWhole) {
  temp_dir dir;
  const fs::path file = dir.path() / "korr_par.ini";
  // Two sizes 7 bytes apart, filled with different bytes, so a torn or half-replaced file matches
  // neither.
  const Bytes a(1 << 20, 0xA1);
  const Bytes b((1 << 20) + 7, 0xB2);
  ASSERT_TRUE(base::write_output_file(file, a));
  for (int delay_ms : {1, 3, 7, 15}) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // The child saves b and a in turn until it is killed, so the kill lands at varying points of
      // a save.
      for (;;) {
        base::write_output_file(file, b);
        base::write_output_file(file, a);
      }
    }
    // Four delays vary where SIGKILL interrupts; waitpid reaps the child before the file is read.
    std::this_thread::sleep_for(std::chrono::milliseconds(delay_ms));
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    const Bytes now = read_file(file);
    EXPECT_TRUE(now == a || now == b) << "size " << now.size() << " after " << delay_ms << " ms";
  }
}

TEST(FileReplacement, AFailedReplaceLeavesTheOldFileAndNoTemporary) {
  temp_dir dir;
  // The target is a non-empty folder: it is refused before anything is written.
  const fs::path target = dir.path() / "orb_par.ini";
  fs::create_directory(target);
  write_file(target / "inhalt", Bytes{9});
  EXPECT_FALSE(base::write_output_file(target, Bytes{1, 2, 3}));
  EXPECT_TRUE(fs::is_directory(target));
  // Only the folder itself is left, so no temporary was created beside it.
  EXPECT_EQ(entries_in(dir.path()), 1u);
  // A directory that does not exist: nothing is created.
  EXPECT_FALSE(base::write_output_file(dir.path() / "fehlt" / "x.ini", Bytes{1}));
}

TEST(FileReplacement, DevicesAreNeverReplacedAndALinkStaysALink) {
  temp_dir dir;
  // A full device: the write fails, the device stays a device.
  EXPECT_FALSE(base::write_output_file("/dev/full", Bytes{1, 2, 3}));
  // /dev/full takes no data, so the write fails, yet the device node must not be replaced by a
  // regular file.
  EXPECT_TRUE(fs::is_character_file("/dev/full"));
  const fs::path file = dir.path() / "echt.tvc";
  write_file(file, Bytes{1});
  fs::create_symlink(file, dir.path() / "verweis.tvc");
  ASSERT_TRUE(base::write_output_file(dir.path() / "verweis.tvc", Bytes{7, 8}));
  EXPECT_TRUE(fs::is_symlink(dir.path() / "verweis.tvc"));
  // Saving through the link changes the file it names, and the folder still holds only the file
  // and the link.
  EXPECT_EQ(read_file(file), (Bytes{7, 8}));
  EXPECT_EQ(entries_in(dir.path()), 2u);
}

TEST(FileReplacement, ALeftoverFromAnEarlierCrashDoesNotBlockSaving) {
  temp_dir dir;
  const fs::path file = dir.path() / "bild_par.ini";
  for (int i = 0; i < 3; ++i) {
    fs::path stale = file;
    // Names built from this process's id and counters 0 to 2 with the suffix .neu; the save is
    // expected to succeed despite them.
    stale += "." + std::to_string(::getpid()) + "-" + std::to_string(i) + ".neu";
    write_file(stale, Bytes(5, 0));
  }
  ASSERT_TRUE(base::write_output_file(file, Bytes{7}));
  EXPECT_EQ(read_file(file), Bytes{7});
}

TEST(FileReplacement, SavedFilesFollowTheUmaskNotPrivateTemporaryModes) {
  temp_dir dir;
  const fs::path file = dir.path() / "x.ini";
  const mode_t old = ::umask(022);
  ASSERT_TRUE(base::write_output_file(file, Bytes{1}));
  ::umask(old);
  struct stat st {};
  ASSERT_EQ(::stat(file.c_str(), &st), 0);
  // With umask 022, a file created with the usual 0666 gets 0644, the mode expected; a private
  // mode such as 0600 kept from a temporary would not match.
  EXPECT_EQ(st.st_mode & 0777, 0644u);
}

TEST(FileReplacement, ANamedOutputMayBeADeviceButNeverAFolder) {
  temp_dir dir;
  std::string error;
  // This overload accepts devices by default, so /dev/null succeeds; /dev/full fails with its
  // message in error, and a folder is refused.
  EXPECT_TRUE(base::write_output_file("/dev/null", "bytes", error)) << error;
  EXPECT_FALSE(base::write_output_file("/dev/full", "bytes", error));
  EXPECT_NE(error.find("kein Platz mehr"), std::string::npos) << error;
  EXPECT_FALSE(base::write_output_file(dir.path().string(), "bytes", error));
  EXPECT_NE(error.find("ist ein Ordner"), std::string::npos) << error;
  // With SpecialTarget::refuse even /dev/null is rejected as a device.
  EXPECT_FALSE(base::write_output_file("/dev/null", "bytes", error, base::SpecialTarget::refuse));
  EXPECT_NE(error.find("ist ein Gerät"), std::string::npos) << error;
  // None of these calls left anything in the temporary folder.
  EXPECT_EQ(entries_in(dir.path()), 0u);
}

}  // namespace
