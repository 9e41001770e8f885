/*
 * Checks two helpers for paths written in the settings: path_from_stored only turns backslashes
 * into slashes, keeping spaces, drive letters and empty input, and with_end_separator appends a
 * separator in the style the path already uses.
 */
#include "base/stored_path.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;

TEST(StoredPath, BackslashesAreReadAsSlashes) {
  const struct {
    const char* stored;
    fs::path expected;
  } cases[] = {
      {".\\program\\pparam.ini", "./program/pparam.ini"},
      {"..\\ephem", "../ephem"},
      {"ephem\\", "ephem/"},
      {"ephem/", "ephem/"},
      {"C:\\Tarvic\\atlas\\", "C:/Tarvic/atlas/"},
      {"mixed\\and/both", "mixed/and/both"},
      {"/srv/atlas", "/srv/atlas"},
      {"  leer  ", "  leer  "},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(base::path_from_stored(c.stored), c.expected) << c.stored;
}

TEST(StoredPath, AnEndSeparatorFollowsThePathsOwnStyle) {
  const struct {
    const char* path;
    char preferred;
    const char* expected;
  } cases[] = {
      {"", '\\', ""},
      {"ephem", '\\', "ephem\\"},  // no separator yet: the preferred one
      {"ephem", '/', "ephem/"},
      {"..\\ephem", '/', "..\\ephem\\"},
      {"/srv/atlas", '\\', "/srv/atlas/"},
      {"a\\b/c", '\\', "a\\b/c\\"},  // both styles: the preferred one
      {"a\\b/c", '/', "a\\b/c/"},
      {"ephem\\", '/', "ephem\\"},
      {"ephem/", '\\', "ephem/"},
  };
  // A separator is added only when missing; the path's own style wins, the preferred character
  // decides when it has none or both, and an empty path stays empty.
  for (const auto& c : cases) {
    EXPECT_EQ(base::with_end_separator(c.path, c.preferred), c.expected)
        << c.path << " " << c.preferred;
  }
}

}  // namespace
