/*
 * Checks that a folder can be locked by one holder at a time, within a process and across
 * processes, and that a missing folder is told apart from a busy one. Each test gets a fresh
 * directory named after the process id.
 */
#include "engine/platform/FolderLock.h"

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include <fmt/format.h>
#include <gtest/gtest.h>

namespace fs = std::filesystem;
using Engine::Platform::FolderLock;

namespace {

class FolderLockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / fmt::format("kestro-lock-{}", ::getpid());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

TEST_F(FolderLockTest, OneHolderAtATime) {
  std::string error;
  FolderLock first, second;
  ASSERT_EQ(first.Acquire(dir_, error), FolderLock::Result::Locked) << error;
  EXPECT_TRUE(first.held());
  // A lock owned by the process as a whole, such as a POSIX fcntl record lock, would let this
  // second object in and fail here.
  EXPECT_EQ(second.Acquire(dir_, error), FolderLock::Result::Busy);
  EXPECT_FALSE(second.held());
  first.Release();
  EXPECT_EQ(second.Acquire(dir_, error), FolderLock::Result::Locked) << "free again once released";
}

TEST_F(FolderLockTest, AnotherProcessIsKeptOutWhileTheLockIsHeld) {
  std::string error;
  FolderLock held;
  ASSERT_EQ(held.Acquire(dir_, error), FolderLock::Result::Locked) << error;
  const pid_t child = ::fork();
  // The child leaves through _exit, so neither the inherited lock's destructor nor the fixture's
  // TearDown runs in it.
  if (child == 0) {
    FolderLock other;
    std::string why;
    ::_exit(other.Acquire(dir_, why) == FolderLock::Result::Busy ? 0 : 1);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  // The exit code means something only after a normal exit, so a crashed child fails too.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the other process found the folder busy";
}

TEST_F(FolderLockTest, AMissingFolderIsAFailureWithItsReason) {
  std::string error;
  FolderLock lock;
  EXPECT_EQ(lock.Acquire(dir_ / "none", error), FolderLock::Result::Failed);
  EXPECT_NE(error.find((dir_ / "none").string()), std::string::npos) << error;
}

}  // namespace
