/*
 * Exercises typed reads and writes of stored values, first against the store that comes with a new
 * Runtime and then against a preferences file on disk. The StorageManager calls are static and act
 * on whichever store is current, so each test keeps a Runtime alive while making them. Initialize,
 * Open and Bind decide which store that is. Where a stored value is expected, the fallback passed
 * to the read mostly differs from it, so an absent key can't pass for a stored one.
 */
#include "framework/resources/storage/StorageManager.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <limits>
#include <string>
#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/io/Preferences.h"
#include "framework/core/KeyValueStore.h"
#include "framework/core/Runtime.h"
#include "framework/resources/Times.h"

namespace Kestro::Managers {
namespace {

namespace fs = std::filesystem;

// GoogleTest builds a new fixture object for each test, so each one starts with its own Runtime.
class StorageOnAFreshStore : public ::testing::Test {
 protected:
  Runtime runtime;
};

// Every key the game reads, with the default its reader passes: a fresh store gives them back.
TEST_F(StorageOnAFreshStore, ReadsEveryCallersDefault) {
  // The non-zero fallbacks, such as 2 for store.selected.itemSkin, show that the caller's value
  // comes back; a plain zero for an absent key would fail on those rows.
  const struct {
    const char* key;
    std::int32_t fallback;
  } ints[] = {
      {"states.ad", 0},
      {"states.gyroscope", 0},
      {"states.music", 1},
      {"states.sound", 0},
      {"states.vibration", 1},
      {"media.review", 0},
      {"values.score.best", 0},
      {"values.level", 0},
      {"values.currency", 0},
      {"tokensCount", 0},
      {"lastLevelCollected", 0},
      {"lastRandomLevel", -1},
      {"lastBonusLevel", 0},
      {"currentLocationIndex", 0},
      {"lastSavedLocationIndex", -1},
      {"lastSavedScheme", -1},
      {"currentUnlockingIndex", -1},
      {"skinUnlockProgress", 0},
      {"store.selected.itemSkin", 2},
      {"store.selected.itemStick", 0},
      {"item.cell.state.3", 1},
  };
  for (const auto& c : ints) EXPECT_EQ(StorageManager::GetInt(c.key, c.fallback), c.fallback) << c.key;
  EXPECT_TRUE(StorageManager::GetBool("isEasyMode", true));
  EXPECT_FALSE(StorageManager::GetBool("previousLevelSkinReady", false));
  EXPECT_FLOAT_EQ(StorageManager::GetFloat("volume", 0.5f), 0.5f);
  EXPECT_EQ(StorageManager::GetString("name", "none"), "none");
}

// A stored 2 reads as false even though the fallback is true: the fallback counts only when the
// key is absent, and a present value must equal 1. SetBool writes plain integers, 0 or 1, which
// GetInt can read.
TEST_F(StorageOnAFreshStore, BoolIsTrueOnlyForAStoredOne) {
  StorageManager::SetInt("flag", 2);
  EXPECT_FALSE(StorageManager::GetBool("flag", true));
  StorageManager::SetInt("flag", 1);
  EXPECT_TRUE(StorageManager::GetBool("flag", false));
  StorageManager::SetBool("flag", false);
  EXPECT_EQ(StorageManager::GetInt("flag", 7), 0);
  StorageManager::SetBool("flag", true);
  EXPECT_EQ(StorageManager::GetInt("flag", 7), 1);
}

// An absent counter counts as 0, so adding 5 and then 3 gives 8, and taking 2 from an unused key
// gives -2 with no floor at zero. The fallback of 100 would show up if the key had not been
// written.
TEST_F(StorageOnAFreshStore, IncreaseAndDecreaseStartFromZero) {
  StorageManager::IncreaseInt("values.currency", 5);
  EXPECT_EQ(StorageManager::GetInt("values.currency", 100), 5);
  StorageManager::IncreaseInt("values.currency", 3);
  EXPECT_EQ(StorageManager::GetInt("values.currency", 100), 8);
  StorageManager::DecreaseInt("lives", 2);
  EXPECT_EQ(StorageManager::GetInt("lives", 100), -2);
}

// Both directions saturate instead of wrapping: the maximum less 1, plus 10, stops at 2147483647,
// and the minimum plus 1, less 10, stops at -2147483648.
TEST_F(StorageOnAFreshStore, CountersStayInsideTheIntegerRange) {
  StorageManager::SetInt("big", std::numeric_limits<std::int32_t>::max() - 1);
  StorageManager::IncreaseInt("big", 10);
  EXPECT_EQ(StorageManager::GetInt("big"), std::numeric_limits<std::int32_t>::max());
  StorageManager::SetInt("small", std::numeric_limits<std::int32_t>::min() + 1);
  StorageManager::DecreaseInt("small", 10);
  EXPECT_EQ(StorageManager::GetInt("small"), std::numeric_limits<std::int32_t>::min());
}

// Reads do not convert between kinds. Text under values.level gives the integer fallback 4 and the
// float fallback 1.5, and a stored float reads as an integer only through its fallback, yet stays
// readable as a float.
TEST_F(StorageOnAFreshStore, AKeyOfAnotherKindReadsAsTheDefault) {
  StorageManager::SetString("values.level", "three");
  EXPECT_EQ(StorageManager::GetInt("values.level", 4), 4);
  EXPECT_FLOAT_EQ(StorageManager::GetFloat("values.level", 1.5f), 1.5f);
  StorageManager::SetFloat("ratio", 0.25f);
  EXPECT_EQ(StorageManager::GetInt("ratio", 9), 9);
  EXPECT_FLOAT_EQ(StorageManager::GetFloat("ratio"), 0.25f);
}

// Clear drops a key that was saved and one that was only set in memory, and it leaves no change
// pending, so no Save has to follow it.
TEST_F(StorageOnAFreshStore, RemoveAndClearDeleteKeysEvenUnsaved) {
  StorageManager::SetInt("saved", 1);
  StorageManager::SetString("other", "x");
  StorageManager::Save();
  StorageManager::Remove("other");
  EXPECT_EQ(StorageManager::GetString("other", "gone"), "gone");
  StorageManager::SetInt("unsaved", 5);
  StorageManager::Clear();
  EXPECT_EQ(StorageManager::GetInt("unsaved", -1), -1);
  EXPECT_EQ(StorageManager::GetInt("saved", -1), -1);
  EXPECT_FALSE(StorageManager::Preferences().hasUnsavedChanges());
}

// The runtime's store is switched over when storage starts (at boot, or when the app opens its file).
TEST_F(StorageOnAFreshStore, TimesSharesTheStoreOnceStorageStarted) {
  StorageManager::Initialize();
  // The clock reports milliseconds while SaveNow stores seconds, so 5000000 is kept as 5000.
  Times::SetClock([] { return std::int64_t{1000} * 5000; });
  Times::SaveNow("stamp");
  EXPECT_EQ(StorageManager::GetInt("stamp", -1), 5000);
  EXPECT_FALSE(StorageManager::Preferences().hasUnsavedChanges());  // SaveNow flushed
  StorageManager::SetInt("other.stamp", 42);
  EXPECT_EQ(Times::Load("other.stamp"), 42);
}

// Bind copies nothing across: the key written beforehand stays out of the bound preferences. The
// runtime's own key-value store is redirected as well, so both ways in see the later value.
TEST_F(StorageOnAFreshStore, BindingCallerPreferencesRoutesEverythingThere) {
  Engine::Log log;
  auto preferences = Engine::IO::Preferences::OpenInMemory(log);
  StorageManager::SetInt("before", 1);
  StorageManager::Bind(*preferences);
  StorageManager::SetInt("after", 2);
  EXPECT_EQ(preferences->GetInt("after"), 2);
  EXPECT_FALSE(preferences->HasKey("before"));
  EXPECT_EQ(runtime.keyValueStore().GetInt("after"), 2);
}

class StorageInAFile : public ::testing::Test {
 protected:
  // The process id in the name keeps test processes running at the same time out of each other's
  // directory.
  fs::path dir = fs::temp_directory_path() / ("kestro-storage-" + std::to_string(::getpid()));
  fs::path file = dir / "preferences.db";
  void SetUp() override {
    // Clears anything left under the same name, so a test can't read values from an earlier run.
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
};

TEST_F(StorageInAFile, SavedValuesSurviveAReopen) {
  {
    // The block ends this Runtime before the file is opened again, so the checks below read what
    // reached the disk and not values still held in memory.
    Runtime runtime;
    StorageManager::Open(file.string());
    StorageManager::SetInt("values.level", 12);
    StorageManager::SetFloat("volume", 0.75f);
    StorageManager::SetString("name", "runner");
    StorageManager::SetBool("isEasyMode", false);
    StorageManager::Save();
    EXPECT_FALSE(StorageManager::Preferences().hasUnsavedChanges());
  }
  Engine::Log log;
  auto reopened = Engine::IO::Preferences::Open(file.string(), log);
  EXPECT_EQ(reopened->GetInt("values.level"), 12);
  EXPECT_FLOAT_EQ(reopened->GetFloat("volume"), 0.75f);
  EXPECT_EQ(reopened->GetString("name"), "runner");
  // The fallback of 1 tells a stored false, which reads as 0, from a key that was never written.
  EXPECT_EQ(reopened->GetInt("isEasyMode", 1), 0);
}

// No Save follows Clear, so the removal itself has to reach the file; otherwise the second Runtime
// would read back the 3 saved earlier.
TEST_F(StorageInAFile, ClearIsDurable) {
  {
    Runtime runtime;
    StorageManager::Open(file.string());
    StorageManager::SetInt("values.level", 3);
    StorageManager::Save();
    StorageManager::Clear();
  }
  Runtime runtime;
  StorageManager::Open(file.string());
  EXPECT_EQ(StorageManager::GetInt("values.level", -1), -1);
}

}  // namespace
}  // namespace Kestro::Managers
