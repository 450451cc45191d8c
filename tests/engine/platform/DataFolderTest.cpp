/*
 * Checks how the data and state folders are chosen from an override, an XDG value and a home
 * folder, and how the chosen folder is created and receives the log. The choice is tested through
 * static functions that take those values as arguments, so the process's own environment need not
 * be changed. Both table tests share one case type and one checking helper. The disk tests use
 * real paths under the temporary directory, with the process id in the name so that parallel runs
 * keep apart.
 */
#include "engine/platform/DataFolder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "engine/core/World.h"

namespace fs = std::filesystem;
using Engine::Platform::DataFolder;

namespace {

// Plain C strings, so that null (variable unset) and "" (set but empty) stay different inputs.
struct Case {
  const char* name;
  const char* overridePath;
  const char* xdg;
  const char* home;
  const char* expected;  // null: unresolved
};

// GoogleTest finds this by argument-dependent lookup and shows the case's name in place of raw
// bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class DataFolderResolveTest : public ::testing::TestWithParam<Case> {};

// A resolved folder against the case's expectation (null: unresolved).
void ExpectResolved(const std::optional<std::filesystem::path>& got, const Case& c) {
  // Must come before the comparison below, which would otherwise build a string from null.
  if (!c.expected) {
    EXPECT_FALSE(got.has_value());
    return;
  }
  ASSERT_TRUE(got.has_value());
  EXPECT_EQ(got->string(), c.expected);
}

TEST_P(DataFolderResolveTest, FollowsTheXdgRules) {
  const Case& c = GetParam();
  ExpectResolved(DataFolder::Resolve(c.overridePath, c.xdg, c.home), c);
}

// A relative XDG value counts as unset. The override is normalised ("/tmp/k/../save" gives
// "/tmp/save") and gets no subfolder appended, unlike the other two sources.
INSTANTIATE_TEST_SUITE_P(
    Cases, DataFolderResolveTest,
    ::testing::Values(Case{"XdgDataHome", "", "/x/data", "/home/p", "/x/data/kestro"},
                      Case{"HomeWhenXdgUnset", "", nullptr, "/home/p", "/home/p/.local/share/kestro"},
                      Case{"HomeWhenXdgEmpty", "", "", "/home/p", "/home/p/.local/share/kestro"},
                      Case{"HomeWhenXdgRelative", "", "rel/data", "/home/p", "/home/p/.local/share/kestro"},
                      Case{"OverrideWins", "/tmp/k/../save", "/x/data", "/home/p", "/tmp/save"},
                      Case{"Nothing", "", nullptr, nullptr, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

class StateFolderResolveTest : public ::testing::TestWithParam<Case> {};

TEST_P(StateFolderResolveTest, FollowsTheXdgRules) {
  const Case& c = GetParam();
  ExpectResolved(DataFolder::ResolveState(c.overridePath, c.xdg, c.home), c);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StateFolderResolveTest,
    ::testing::Values(Case{"XdgStateHome", "", "/x/state", "/home/p", "/x/state/kestro"},
                      Case{"HomeWhenXdgUnset", "", nullptr, "/home/p", "/home/p/.local/state/kestro"},
                      Case{"HomeWhenXdgRelative", "", "rel/state", "/home/p", "/home/p/.local/state/kestro"},
                      Case{"OverrideWins", "/tmp/k/../save", "/x/state", "/home/p", "/tmp/save"},
                      Case{"Nothing", "", nullptr, nullptr, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DataFolderTest, TheLogGoesToTheStateFolderAndThePreferencesToTheDataFolder) {
  const DataFolder folder("/d/kestro", "/s/kestro");
  EXPECT_EQ(folder.PreferencesPath(), fs::path("/d/kestro/preferences.db"));
  EXPECT_EQ(folder.LogFilePath(), fs::path("/s/kestro/kestro.log"));
  EXPECT_EQ(DataFolder("/one").LogFilePath(), fs::path("/one/kestro.log")) << "--data-dir holds both";
}

TEST(DataFolderTest, CreatesTheFolderAndSendsTheLogThere) {
  const fs::path root = fs::temp_directory_path() / fmt::format("kestro-data-{}", ::getpid());
  fs::remove_all(root);
  // Two levels are missing here, so Create has to make the parent as well.
  const DataFolder folder(root / "a" / "kestro");
  std::string error;
  ASSERT_TRUE(folder.Create(error)) << error;
  EXPECT_TRUE(fs::is_directory(folder.path()));
  EXPECT_EQ(folder.LogFilePath(), folder.path() / "kestro.log");
  {
    // The world lives in its own block: the line is read back while the log is open, and the size
    // is checked after the world has gone.
    Engine::World world;
    ASSERT_TRUE(folder.OpenLog(world));
    world.log().Info("hello from the test");
    // Written as it happens, not when the log closes.
    std::ifstream in(folder.LogFilePath());
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "[info] hello from the test");
  }
  EXPECT_GT(fs::file_size(folder.LogFilePath()), 0u);
  fs::remove_all(root);
}

TEST(DataFolderTest, AFileInTheWayIsReported) {
  // A plain file stands where a parent directory is needed, so creation fails whatever the user's
  // permissions.
  const fs::path file = fs::temp_directory_path() / fmt::format("kestro-data-file-{}", ::getpid());
  { std::FILE* f = std::fopen(file.c_str(), "w"); std::fclose(f); }
  std::string error;
  EXPECT_FALSE(DataFolder(file / "kestro").Create(error));
  EXPECT_NE(error.find(file.string()), std::string::npos) << error;
  fs::remove(file);
}

}  // namespace
