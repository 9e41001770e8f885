// The unpacked atlas files stay private to one look-up: parallel look-ups do not meet, and no
// file name that someone else could plant is written through.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "atlas_fixture.h"
#include "places/terrava.h"

namespace {

namespace fs = std::filesystem;
using fixture::record;
using fixture::write_packed;

std::string read_text(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

class Unpack : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string places;
    for (int i = 0; i < 300; ++i) places += record("Ort" + std::to_string(i), "001", "9E1", "50N1");
    places += record("Berlin", "001", "13E24", "52N31");
    write_packed(dir_.path() / "atlas" / "D" / "B.trd", record("Berlin", "001", "13E24", "52N31"));
    write_packed(dir_.path() / "atlas" / "D" / "O.trd", places);
    write_packed(dir_.path() / "atlas" / "D" / "D001.trd",
                 "<\t01011800\tLMT\n01041893\t00.07\t-1.00\n#\n");
    cfg_.wurzel = (dir_.path() / "atlas").string();
    ASSERT_NE(library_.decode, nullptr);
  }

  fixture::temp_dir dir_;
  places::atlas_einstellungen cfg_;
  fixture::decoder_library library_{"libtrva.so"};
  const places::DecodeFunction decode_ = library_.decode;
};

// Before, every look-up unpacked into the one file program/tr.tmp: a second look-up truncated
// or deleted it under the first, which then answered "not found".
TEST_F(Unpack, ParallelLookupsAllAnswer) {
  std::atomic<int> found{0};
  std::atomic<int> wrong{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([&, t] {
      for (int n = 0; n < 20; ++n) {
        fixture::recording_ui ui;
        std::string ort = t % 2 ? "Berlin" : "Ort299";
        std::string land = "D";
        double laenge = 0, breite = 0, diff = 99;
        if (!places::ort_suchen(cfg_, ui, ort, land, laenge, breite, "01.01.2000", 12.0, &diff)) {
          ++wrong;
          continue;
        }
        const bool ok = t % 2 ? laenge == 13.24 && breite == 52.31 : laenge == 9.01;
        (ok && diff == -1.0 ? found : wrong)++;
      }
    });
  }
  for (auto& th : threads) th.join();
  EXPECT_EQ(found, 160);
  EXPECT_EQ(wrong, 0);
}

// Before, the look-up wrote through the fixed name program/tr.tmp (and, without program/,
// through a predictable name in /tmp) without O_EXCL, so a link planted there had its target
// overwritten and then deleted.
TEST_F(Unpack, PlantedLinkIsNotFollowed) {
  const fs::path work = dir_.path() / "work";
  fs::create_directories(work / "program");
  const fs::path victim = dir_.path() / "victim.txt";
  std::ofstream(victim) << "keep me";
  fs::create_symlink(victim, work / "program" / "tr.tmp");
  fs::create_symlink(
      victim, fs::temp_directory_path() / ("tarvic-tr-" + std::to_string(getpid()) + ".tmp"));
  const fs::path before = fs::current_path();
  fs::current_path(work);
  fixture::recording_ui ui;
  std::string ort = "Berlin", land = "D";
  double laenge = 0, breite = 0;
  const bool found =
      places::ort_suchen(cfg_, ui, ort, land, laenge, breite, "01.01.2000", 12.0, nullptr);
  fs::current_path(before);
  fs::remove(fs::temp_directory_path() / ("tarvic-tr-" + std::to_string(getpid()) + ".tmp"));
  EXPECT_TRUE(found);
  EXPECT_EQ(read_text(victim), "keep me");
  EXPECT_TRUE(fs::is_symlink(work / "program" / "tr.tmp"));
}

// Both ways give the unpacked bytes; the private folder is gone afterwards.
TEST_F(Unpack, MemoryAndPrivateFolderGiveTheSameBytes) {
  const fs::path tmp = dir_.path() / "tmp";
  fs::create_directories(tmp);
  const char* old = std::getenv("TMPDIR");
  const std::string saved = old != nullptr ? old : "";
  setenv("TMPDIR", tmp.c_str(), 1);
  const fs::path packed = dir_.path() / "atlas" / "D" / "O.trd";
  const auto in_memory = places::unpack_in_memory(decode_, packed);
  const auto in_folder = places::unpack_in_private_folder(decode_, packed);
  if (old != nullptr) {
    setenv("TMPDIR", saved.c_str(), 1);
  } else {
    unsetenv("TMPDIR");
  }
  ASSERT_TRUE(in_memory);
  ASSERT_TRUE(in_folder);
  EXPECT_EQ(in_memory->size(), 301u * 71u);
  EXPECT_EQ(*in_memory, *in_folder);
  EXPECT_TRUE(fs::is_empty(tmp));
}

// What is not a packed atlas file of a plausible size is not unpacked at all.
TEST_F(Unpack, RefusesWhatIsNoPlausibleAtlasFile) {
  const fs::path huge = dir_.path() / "huge.trd";
  std::ofstream(huge, std::ios::binary).write("\xff\xff\xff\x7f\x00\x00", 6);  // 2 GiB declared
  const fs::path fifo = dir_.path() / "fifo.trd";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  for (const fs::path& p : {huge, fifo, dir_.path() / "atlas", dir_.path() / "fehlt.trd"}) {
    EXPECT_FALSE(places::unpack_atlas_file(decode_, p)) << p;
  }
  const fs::path negative = dir_.path() / "negative.trd";
  std::ofstream(negative, std::ios::binary).write("\x00\x00\x00\x80", 4);
  const auto empty = places::unpack_atlas_file(decode_, negative);
  ASSERT_TRUE(empty);
  EXPECT_TRUE(empty->empty());
}

}  // namespace
