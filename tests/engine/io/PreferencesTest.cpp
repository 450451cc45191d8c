/*
 * Checks that typed settings survive in an SQLite file: what is written is read back by key and
 * kind, and only what was saved outlives the process. Each test gets its own folder and log from
 * the fixture; many write, save, close and reopen the store to see what really reached the disk.
 * The same log shows whether a damaged, unwritable or unreachable file was reported. The damage
 * tests spoil the file before it is opened and expect a fresh store in its place.
 */
#include "engine/io/Preferences.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Log.h"

namespace fs = std::filesystem;
using Engine::IO::Preferences;

namespace {

class PreferencesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Parameterised tests have a slash in their names: the folder stays one folder, so it goes.
    std::string name = fmt::format("kestro-prefs-{}-{}", ::getpid(),
                                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::replace(name.begin(), name.end(), '/', '_');
    dir_ = fs::temp_directory_path() / name;
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    // Expected warnings stay off the terminal, while log_.Contains can still find them.
    log_.SetStderrLevel(Engine::LogLevel::Error);
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string File() const { return (dir_ / "preferences.db").string(); }
  std::unique_ptr<Preferences> OpenFile() { return Preferences::Open(File(), log_); }

  fs::path dir_;
  Engine::Log log_;
};

TEST_F(PreferencesTest, StoresEachKindAndReadsItBack) {
  auto p = Preferences::OpenInMemory(log_);
  // The lowest 32-bit int, written as a subtraction because 2147483648 does not fit an int.
  p->SetInt("i", -2147483647 - 1);
  p->SetFloat("f", 0.1f);
  // The length 8 takes in the zero byte, at which the literal would otherwise end.
  p->SetString("s", std::string("with\0nul", 8));
  p->SetString("empty", "");
  EXPECT_EQ(p->GetInt("i", 7), -2147483647 - 1);
  EXPECT_EQ(p->GetFloat("f", 7.0f), 0.1f);  // a 32-bit float comes back bit for bit
  EXPECT_EQ(p->GetString("s", "d"), std::string("with\0nul", 8));
  EXPECT_EQ(p->GetString("empty", "d"), "");
  EXPECT_TRUE(p->HasKey("empty"));
}

TEST_F(PreferencesTest, AbsentKeysAndValuesOfAnotherKindReadAsTheDefault) {
  auto p = Preferences::OpenInMemory(log_);
  p->SetInt("int", 5);
  p->SetFloat("float", 2.5f);
  p->SetString("string", "12");
  EXPECT_EQ(p->GetInt("missing", -1), -1);
  EXPECT_EQ(p->GetInt("float", -1), -1);
  EXPECT_EQ(p->GetInt("string", -1), -1);
  EXPECT_EQ(p->GetFloat("int", -1.0f), -1.0f);
  EXPECT_EQ(p->GetFloat("string", -1.0f), -1.0f);
  EXPECT_EQ(p->GetString("int", "d"), "d");
  EXPECT_EQ(p->GetString("float", "d"), "d");
  // Writing another kind replaces the value and its kind.
  p->SetString("int", "now text");
  EXPECT_EQ(p->GetInt("int", -1), -1);
  EXPECT_EQ(p->GetString("int"), "now text");
}

TEST_F(PreferencesTest, KeysAreCaseSensitiveAndTakenLiterally) {
  auto p = Preferences::OpenInMemory(log_);
  p->SetInt("Key", 1);
  // The key holds a quote and SQL of its own; "Key" still being there afterwards shows that none
  // of it was run as a statement.
  p->SetInt("x'); DROP TABLE preferences; --", 2);
  EXPECT_FALSE(p->HasKey("key"));
  EXPECT_EQ(p->GetInt("x'); DROP TABLE preferences; --"), 2);
  EXPECT_EQ(p->GetInt("Key"), 1);
}

TEST_F(PreferencesTest, RemoveAndClear) {
  auto p = Preferences::OpenInMemory(log_);
  p->SetInt("a", 1);
  p->SetInt("b", 2);
  p->Remove("a");
  EXPECT_FALSE(p->HasKey("a"));
  EXPECT_EQ(p->GetInt("a", 9), 9);
  EXPECT_TRUE(p->HasKey("b"));
  p->Remove("never there");
  p->Clear();
  EXPECT_FALSE(p->HasKey("b"));
}

TEST_F(PreferencesTest, UnsavedWritesAreVisibleAtOnceAndSavedOnesSurviveAReopen) {
  {
    auto p = OpenFile();
    p->SetInt("level", 3);
    EXPECT_TRUE(p->hasUnsavedChanges());
    EXPECT_EQ(p->GetInt("level"), 3);
    EXPECT_TRUE(p->Save());
    EXPECT_FALSE(p->hasUnsavedChanges());
    p->SetString("name", "kit");
    p->Remove("level");
    p->Save();
  }
  auto again = OpenFile();
  EXPECT_FALSE(again->HasKey("level"));
  EXPECT_EQ(again->GetString("name"), "kit");
  EXPECT_FALSE(log_.Contains("preferences"));
}

TEST_F(PreferencesTest, ACrashLosesOnlyTheUnsavedWrites) {
  // The child opens its own store after the fork, and the parent only after the child has ended,
  // so no SQLite connection is carried across the fork.
  const pid_t child = ::fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    Engine::Log log;
    auto p = Preferences::Open(File(), log);
    p->SetInt("saved", 1);
    p->SetInt("changed", 1);
    p->Save();
    // From here on nothing is saved: the parent must find "changed" at 1, "saved" still present
    // and no "unsaved".
    p->SetInt("changed", 2);
    p->SetInt("unsaved", 3);
    p->Remove("saved");
    ::_exit(0);  // no destructors: as if the process died here
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));

  auto p = OpenFile();
  EXPECT_EQ(p->GetInt("saved"), 1);
  EXPECT_EQ(p->GetInt("changed"), 1);
  EXPECT_FALSE(p->HasKey("unsaved"));
  EXPECT_FALSE(log_.Contains("cannot"));  // the file opened cleanly, nothing was moved aside
  EXPECT_FALSE(fs::exists(File() + ".corrupt-1"));
}

struct Damage {
  const char* name;
  void (*apply)(const std::string& file);
};

void WriteGarbage(const std::string& file) { std::ofstream(file) << "this is not a database file\n"; }

// Overwrites a page in the middle of a real database.
void ScribbleOverAPage(const std::string& file) {
  {
    Engine::Log log;
    auto p = Preferences::Open(file, log);
    for (int i = 0; i < 400; ++i) p->SetString(fmt::format("key.{}", i), std::string(60, 'x'));
    p->Save();
  }
  // The file must reach well past the page overwritten below. The block above has closed the store
  // first, so that SQLite has moved the write-ahead journal's content into this file.
  ASSERT_GT(fs::file_size(file), 4u * 4096u);
  std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
  // Byte 8192 begins the third page of 4096 bytes. The first page, with the file header, stays
  // intact, so the file still looks like a database at its start.
  f.seekp(2 * 4096);
  const std::string junk(4096, '\xA5');
  f.write(junk.data(), static_cast<std::streamsize>(junk.size()));
}

void PrintTo(const Damage& d, std::ostream* os) { *os << d.name; }

class CorruptPreferencesTest : public PreferencesTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(CorruptPreferencesTest, IsReportedMovedAsideAndReplacedByDefaults) {
  GetParam().apply(File());
  // Measured before the open, since afterwards this name belongs to the fresh file.
  const auto damagedSize = fs::file_size(File());

  auto p = OpenFile();
  EXPECT_TRUE(log_.Contains(File())) << "the warning names the file";
  EXPECT_TRUE(log_.Contains("moved it to " + File() + ".corrupt-1"));
  ASSERT_TRUE(fs::exists(File() + ".corrupt-1"));
  EXPECT_EQ(fs::file_size(File() + ".corrupt-1"), damagedSize);
  EXPECT_EQ(p->GetInt("key.1", -1), -1);
  EXPECT_EQ(p->GetString("key.1", "default"), "default");

  // The fresh file works and persists.
  p->SetInt("after", 4);
  p->Save();
  p.reset();
  EXPECT_EQ(OpenFile()->GetInt("after"), 4);
}

TEST_P(CorruptPreferencesTest, ASecondBadFileGetsTheNextFreeName) {
  // The name ending in .corrupt-1 is taken by an earlier file, which must keep its content; the
  // new one goes to .corrupt-2.
  std::ofstream(File() + ".corrupt-1") << "older";
  GetParam().apply(File());
  auto p = OpenFile();
  EXPECT_TRUE(fs::exists(File() + ".corrupt-2"));
  std::ifstream older(File() + ".corrupt-1");
  std::string text;
  older >> text;
  EXPECT_EQ(text, "older");
}

INSTANTIATE_TEST_SUITE_P(Damages, CorruptPreferencesTest,
                         ::testing::Values(Damage{"Garbage", WriteGarbage},
                                           Damage{"ScribbledPage", ScribbleOverAPage}),
                         [](const auto& info) { return std::string(info.param.name); });

// A whole file SQLite cannot open for writing (here its journal cannot be made: a folder stands
// where it goes; a full disk or a read-only file fails the same way) is played from as it is, never
// put aside as damaged, and left untouched.
TEST_F(PreferencesTest, AWholeFileThatCannotBeWrittenIsPlayedFromAndKept) {
  {
    auto p = OpenFile();
    p->SetInt("values.level", 7);
    p->SetString("name", "kept");
    p->Save();
  }
  fs::create_directory(File() + "-wal");
  const auto size = fs::file_size(File());
  auto p = OpenFile();
  EXPECT_EQ(p->GetInt("values.level", -1), 7) << "the progress is there";
  EXPECT_EQ(p->GetString("name"), "kept");
  EXPECT_TRUE(log_.Contains("cannot be written")) << "said once";
  EXPECT_FALSE(fs::exists(File() + ".corrupt-1")) << "not put aside";
  p->SetInt("values.level", 8);
  // Save reports true though nothing can reach the file: the 8 lives only in this store, and the
  // checks below find the old size and the old 7.
  EXPECT_TRUE(p->Save());
  p.reset();
  EXPECT_EQ(fs::file_size(File()), size);
  fs::remove(File() + "-wal");
  EXPECT_EQ(OpenFile()->GetInt("values.level", -1), 7) << "the file is as it was";
}

// Many saves of large values: the write-ahead journal is cut back after its checkpoints instead of
// keeping its largest size on the disk.
TEST_F(PreferencesTest, TheJournalStaysSmallOverManySaves) {
  auto p = OpenFile();
  for (int i = 0; i < 3000; ++i) {
    // Writes to the same key are 50 rounds apart and 50 is no multiple of 26, so the letter
    // differs and every save has a change to write. In all about 6 MB pass through the journal,
    // against a bound of 1 MiB.
    p->SetString(fmt::format("key.{}", i % 50), std::string(2000, static_cast<char>('a' + i % 26)));
    p->Save();
  }
  // The store is still open here; SQLite removes the journal when the last connection closes.
  ASSERT_TRUE(fs::exists(File() + "-wal"));
  EXPECT_LE(fs::file_size(File() + "-wal"), 1u << 20);
}

TEST_F(PreferencesTest, AFolderThatCannotHoldTheFileFallsBackToMemory) {
  const std::string file = (dir_ / "missing" / "preferences.db").string();
  // Open still returns a usable store when the parent folder is missing: values and Save work in
  // memory, and the folder is not created.
  auto p = Preferences::Open(file, log_);
  EXPECT_TRUE(log_.Contains(file));
  p->SetInt("a", 1);
  EXPECT_EQ(p->GetInt("a"), 1);
  EXPECT_TRUE(p->Save());
  EXPECT_FALSE(fs::exists(dir_ / "missing"));
}

}  // namespace
