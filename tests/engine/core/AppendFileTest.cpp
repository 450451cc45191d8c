// The game's own append-only files (the log, the analytics log) in the player's folders: a
// symbolic link planted in their place is not written through, and a file past its size bound is
// kept beside as ".1" and begun again.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/AppendFile.h"

namespace {

namespace fs = std::filesystem;

class AppendFile : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("kestro-append-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string Path(const char* name) const { return (dir_ / name).string(); }
  fs::path dir_;
};

TEST_F(AppendFile, ALinkInTheFilesPlaceIsNotWrittenThrough) {
  std::ofstream(Path("elsewhere.txt")) << "theirs\n";
  fs::create_symlink(Path("elsewhere.txt"), Path("kestro.log"));
  EXPECT_EQ(Engine::OpenAppendFile(Path("kestro.log"), 1000), nullptr);
  EXPECT_EQ(fs::file_size(Path("elsewhere.txt")), 7u) << "untouched";
}

TEST_F(AppendFile, AFilePastItsBoundIsKeptBesideAndBegunAgain) {
  std::ofstream(Path("kestro.log")) << std::string(200, 'x');
  std::FILE* f = Engine::OpenAppendFile(Path("kestro.log"), 100);
  ASSERT_NE(f, nullptr);
  std::fputs("new\n", f);
  std::fclose(f);
  EXPECT_EQ(fs::file_size(Path("kestro.log")), 4u);
  EXPECT_EQ(fs::file_size(Path("kestro.log.1")), 200u);
  f = Engine::OpenAppendFile(Path("kestro.log"), 100);  // under the bound: appended to
  ASSERT_NE(f, nullptr);
  std::fputs("more\n", f);
  std::fclose(f);
  EXPECT_EQ(fs::file_size(Path("kestro.log")), 9u);
}

}  // namespace
