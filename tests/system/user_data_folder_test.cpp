// SPDX-License-Identifier: MIT
// The user's data folder: where the XDG variables point, made when missing, refused when it
// cannot be.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "toolkit/system.h"

namespace {

namespace fs = std::filesystem;

class UserDataFolder : public testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"HOME", "XDG_DATA_HOME"}) {
      const char* value = std::getenv(name);
      saved_.push_back({name, value ? std::optional<std::string>(value) : std::nullopt});
    }
    char pattern[] = "/tmp/user-data-folder-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root_ = pattern;
    fs::create_directory(root_ / "home");
    std::ofstream(root_ / "file") << "not a folder";
  }
  void TearDown() override {
    for (const auto& [name, value] : saved_) {
      if (value)
        setenv(name, value->c_str(), 1);
      else
        unsetenv(name);
    }
    fs::remove_all(root_);
  }
  static void set(const char* name, const std::optional<std::string>& value) {
    if (value)
      setenv(name, value->c_str(), 1);
    else
      unsetenv(name);
  }
  static unsigned mode(const fs::path& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
  }

  fs::path root_;
  std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

TEST_F(UserDataFolder, FollowsTheVariablesAndMakesWhatIsMissingPrivate) {
  const std::string root = root_.string();
  struct Case {
    const char* what;
    std::optional<std::string> dataHome;
    std::string expected;  // relative to the scratch folder
  };
  const unsigned homeMode = mode(root_ / "home");
  const Case cases[] = {
      {"XDG_DATA_HOME", root + "/data", "data/qrgen"},
      {"XDG_DATA_HOME with trailing separators", root + "/slash//", "slash/qrgen"},
      {"XDG_DATA_HOME several folders deep", root + "/deep/er", "deep/er/qrgen"},
      {"unset: under HOME", std::nullopt, "home/.local/share/qrgen"},
      {"empty: under HOME", "", "home/.local/share/qrgen"},
      {"relative, so invalid: under HOME", "relative/data", "home/.local/share/qrgen"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    set("HOME", root + "/home");
    set("XDG_DATA_HOME", c.dataHome);
    const toolkit::Path folder = toolkit::userDataFolder("qrgen");
    const fs::path expected = root_ / c.expected;
    EXPECT_EQ(std::string(folder.view()), expected.string());
    EXPECT_TRUE(fs::is_directory(expected));
    // Every folder it made is the user's alone; the ones that were there keep their mode.
    for (fs::path made = expected; made != root_ && made != root_ / "home";
         made = made.parent_path())
      EXPECT_EQ(mode(made), 0700u) << made;
    EXPECT_EQ(mode(root_ / "home"), homeMode);
    // Asked again, the same folder, and nothing in it was touched.
    std::ofstream(expected / "a.bmp") << "kept";
    EXPECT_EQ(std::string(toolkit::userDataFolder("qrgen").view()), expected.string());
    EXPECT_TRUE(fs::exists(expected / "a.bmp"));
  }
}

TEST_F(UserDataFolder, IsEmptyWhereNoFolderCanBeHad) {
  const std::string root = root_.string();
  struct Case {
    const char* what;
    std::optional<std::string> home, dataHome;
    const char* name;
  };
  const Case cases[] = {
      {"a file where the folder would be", root + "/home", root, "file"},
      {"a file where a parent would be", root + "/home", root + "/file/data", "qrgen"},
      {"a name that is a path", root + "/home", root + "/data", "sub/qrgen"},
      {"a name that climbs", root + "/home", root + "/data", ".."},
      {"no name", root + "/home", root + "/data", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    set("HOME", c.home);
    set("XDG_DATA_HOME", c.dataHome);
    EXPECT_TRUE(toolkit::userDataFolder(c.name).empty());
  }
  EXPECT_FALSE(fs::exists(root_ / "data" / "sub"));
}

}  // namespace
