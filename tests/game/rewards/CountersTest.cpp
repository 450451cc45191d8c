// The player's counters: coins and keys are saved at once and come back after a restart (three
// keys come back as two), the level number moves with the results, and keys are put on the levels
// the drawn gaps give.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "framework/core/Events.h"
#include "framework/resources/storage/StorageManager.h"
#include "game/core/ApplicationSettings.h"
#include "game/core/Events.h"
#include "game/core/SettingsManager.h"
#include "game/generation/world/LevelsManager.h"
#include "game/rewards/CounterManager.h"
#include "game/rewards/KeysManager.h"
#include "framework/core/Director.h"
#include "tests/game/GameBoot.h"
#include "tests/game/generation/TrackFixture.h"

namespace Kestro::Application::Managers {
namespace {

using Kestro::Managers::StorageManager;
using Testing::TrackGame;

TEST(Counters, ANewPlayerStartsAtTheTutorialWithNothing) {
  TrackGame game;
  EXPECT_EQ(CounterManager::values().level, 0);
  EXPECT_EQ(CounterManager::values().currency, 0);
  EXPECT_EQ(KeysManager::GetKeysCount(), 0);
  // Booting to the menu leaves the gap at -1; it is drawn when IsKeyAvailable is first asked.
  EXPECT_EQ(KeysManager::GetLastRandomLevel(), -1) << "no gap drawn";
}

TEST(Counters, CoinsAndKeysAreSavedAtOnceAndRestoredAfterARestart) {
  // Each block below is one run of the game: leaving it destroys the game, and the next block
  // boots from the same preferences file. TempPreferences deletes a leftover file first, so the
  // first run starts empty.
  const auto preferences = Testing::TempPreferences("counters");
  {
    TrackGame game(preferences);
    std::vector<std::int32_t> changes;
    Events::CurrencyChanged() += Kestro::Subscriber<std::int32_t>([&](std::int32_t d) { changes.push_back(d); });
    for (int i = 0; i < 3; ++i) Events::PlayerCoinCollected().Call();
    CounterManager::AddCurrency(40);
    CounterManager::RemoveCurrency(5);
    // Each call reports its own signed difference, not the balance: 1 + 1 + 1 + 40 - 5 gives the
    // 38 below.
    EXPECT_EQ(changes, (std::vector<std::int32_t>{1, 1, 1, 40, -5}));
    EXPECT_EQ(CounterManager::values().currency, 38);
    CounterManager::Save();
    KeysManager::AddKeys(2);  // saved by itself
  }
  {
    TrackGame game(preferences);
    EXPECT_EQ(CounterManager::values().currency, 38);
    EXPECT_EQ(KeysManager::GetKeysCount(), 2);
    KeysManager::AddKeys(5);
    EXPECT_EQ(KeysManager::GetKeysCount(), 3) << "at most three";
  }
  {
    TrackGame game(preferences);
    EXPECT_EQ(KeysManager::GetKeysCount(), 2) << "three keys come back as two";
    // Taking more than is held leaves 0, not 2 - 9 = -7.
    KeysManager::RemoveKeys(9);
    EXPECT_EQ(KeysManager::GetKeysCount(), 0);
  }
  std::filesystem::remove(preferences);
}

TEST(Counters, AResetClearsTheLevelsTallyButNotTheBalance) {
  TrackGame game;
  CounterManager::AddCurrency(12);
  int resets = 0;
  Events::ScoreChanged() += Kestro::Subscriber<>([&] { ++resets; });
  game.Reset();
  EXPECT_EQ(resets, 1);
  EXPECT_EQ(CounterManager::values().currency, 12);
  EXPECT_EQ(CounterManager::values().levelCurrency, 0);
  EXPECT_EQ(CounterManager::values().score.current, 0);
}

// ---- keys on the track -------------------------------------------------------------------------

struct KeyCase {
  const char* name;
  std::int32_t gap;        // min = max
  bool pickUp;             // the player picks up every key offered
  std::int32_t heldKeys;   // keys held all along (each picked-up key is spent again, as in a chest room)
  std::vector<int> keyLevels;  // of levels 0 .. 12, played in order
};

class KeyLevels : public testing::TestWithParam<KeyCase> {};

// Plays levels 0 to 12 in order and notes those that offer a key. With the bounds equal the draw
// has one outcome. A picked-up key starts the next gap, so a gap of 3 gives 3, 6, 9 and 12; a key
// left lying brings no further one, so the same gap yields only 3. With three keys held none is
// offered.
TEST_P(KeyLevels, KeysComeOnTheLevelsTheDrawnGapsGive) {
  const KeyCase& c = GetParam();
  // Runs on the prepared runtime before the boot, so the boot already finds these bounds and the
  // stored key count.
  TrackGame game([&] {
    SettingsManager::application().levelsWithKeysFrequencyMin = c.gap;
    SettingsManager::application().levelsWithKeysFrequencyMax = c.gap;
    StorageManager::SetInt("tokensCount", c.heldKeys);
  });
  if (c.heldKeys == 3) KeysManager::AddKeys(1);  // the stored count comes back as two
  std::vector<int> levels;
  for (int level = 0; level <= 12; ++level) {
    // The counters read the level at load: play it by finishing the previous one.
    while (CounterManager::values().level < level) {
      LevelsManager::SetCurrentLevelSucceed(true);
      Kestro::Events::LevelFinished().Call(CounterManager::values().level);
    }
    game.Reset();
    ASSERT_EQ(LevelsManager::GetCurrentLevel(), level);
    if (KeysManager::IsKeyAvailable()) {
      levels.push_back(level);
      if (c.pickUp) {
        Events::PlayerKeyCollected().Call();  // the chest rewards add the key
        // Spends the key just added, so the held count is the same at the next level: 2 becomes 3
        // and then 2 again. Left at 3, no further key would be offered.
        KeysManager::RemoveKeys(1);
      }
    }
  }
  EXPECT_EQ(levels, c.keyLevels);
}

INSTANTIATE_TEST_SUITE_P(Cases, KeyLevels,
                         testing::Values(KeyCase{"EveryThirdWhenPickedUp", 3, true, 0, {3, 6, 9, 12}},
                                         KeyCase{"EveryFifth", 5, true, 0, {5, 10}},
                                         KeyCase{"MissedKeysAreNotOfferedAgain", 3, false, 0, {3}},
                                         KeyCase{"NeverWithThreeKeys", 2, true, 3, {}},
                                         KeyCase{"TwoKeysStillGetOne", 4, true, 2, {4, 8, 12}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(KeyLevels, TheFirstAskDrawsAGapWithinTheBoundsAndSavesIt) {
  // Several boots, because the gap is drawn at random between 2 and 4. No preferences file is
  // given, so an earlier gap does not carry over.
  for (int seedRun = 0; seedRun < 5; ++seedRun) {
    TrackGame game([] {
      SettingsManager::application().levelsWithKeysFrequencyMin = 2;
      SettingsManager::application().levelsWithKeysFrequencyMax = 4;
    });
    // The question itself draws and saves the gap, so it has to come before the reads below.
    EXPECT_FALSE(KeysManager::IsKeyAvailable()) << "never on the first level";
    const std::int32_t gap = KeysManager::GetLastRandomLevel();
    EXPECT_GE(gap, 2);
    EXPECT_LE(gap, 4);
    // The fallback -9 lies outside 2 to 4, so a gap that was not saved cannot pass.
    EXPECT_EQ(StorageManager::GetInt("lastRandomLevel", -9), gap);
  }
}

// A damaged or hand-edited save: the bad value falls back to its default with one warning, the
// boot reaches the menu, and the rest of the progress stays.
struct HostileSave {
  const char* name;
  const char* key;
  std::int32_t value;
  const char* fellBack;  // what the log names
};

class HostileSaves : public testing::TestWithParam<HostileSave> {};

TEST_P(HostileSaves, FallBackPerValueAndBootToTheMenu) {
  const HostileSave& c = GetParam();
  // The case's value is written last, so it replaces the 120 or the 4 when the damaged key is one
  // of those two.
  Testing::GameBoot game([&] {
    StorageManager::SetInt(CounterManager::currencyKey, 120);
    StorageManager::SetInt(CounterManager::levelKey, 4);
    StorageManager::SetInt(c.key, c.value);
  });
  game.ToMenu();
  ASSERT_TRUE(game.runtime.director().bootError.empty()) << game.runtime.director().bootError;
  int warnings = 0;
  // Searching for the name with both quotes and the word after it counts only the warning about
  // this key; a warning logged twice fails the test.
  for (const std::string& line : game.world().log().Recent())
    warnings += line.find(std::string("\"") + c.fellBack + "\" holds") != std::string::npos;
  EXPECT_EQ(warnings, 1);
  // The healthy values must survive exactly; for a damaged one only the lower bound of 0 below
  // applies. Wrapping the key in std::string makes the comparison one of text, not of pointers.
  if (std::string(c.key) != CounterManager::currencyKey) EXPECT_EQ(CounterManager::values().currency, 120);
  if (std::string(c.key) != CounterManager::levelKey) EXPECT_EQ(CounterManager::values().level, 4);
  EXPECT_GE(CounterManager::values().currency, 0);
  EXPECT_GE(CounterManager::values().level, 0);
}

// The bad key gap is -9 because -1 is a regular value there, meaning that no gap is drawn yet.
INSTANTIATE_TEST_SUITE_P(
    Values, HostileSaves,
    testing::Values(HostileSave{"LocationMinusOne", "currentLocationIndex", -1, "currentLocationIndex"},
                    HostileSave{"LocationMinimum", "currentLocationIndex", std::numeric_limits<std::int32_t>::min(),
                                "currentLocationIndex"},
                    HostileSave{"RandomLocationThatDoesNotExist", "lastSavedLocationIndex", 99,
                                "lastSavedLocationIndex"},
                    HostileSave{"NegativeLevel", "values.level", -3, "values.level"},
                    HostileSave{"NegativeCoins", "values.currency", -50, "values.currency"},
                    HostileSave{"NegativeKeyGap", "lastRandomLevel", -9, "lastRandomLevel"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Counters, AFullPurseStaysFullInsteadOfWrapping) {
  TrackGame game;
  // From 0 this fills the purse to the largest 32-bit value; the 5 added next is dropped. Removing
  // that maximum gives 0, and the further 10 leaves it at 0 instead of -10.
  CounterManager::AddCurrency(std::numeric_limits<std::int32_t>::max());
  CounterManager::AddCurrency(5);
  EXPECT_EQ(CounterManager::values().currency, std::numeric_limits<std::int32_t>::max());
  CounterManager::RemoveCurrency(std::numeric_limits<std::int32_t>::max());
  CounterManager::RemoveCurrency(10);
  EXPECT_EQ(CounterManager::values().currency, 0);
}

}  // namespace
}  // namespace Kestro::Application::Managers
