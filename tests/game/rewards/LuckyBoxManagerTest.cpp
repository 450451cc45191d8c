// The lucky box's lasting state: which levels offer the coin chest (and how a reset re-arms it),
// the skin progress capped at 100 with the skin then ready, and a new skin after the reveal.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/core/Events.h"
#include "framework/resources/storage/StorageManager.h"
#include "game/core/ApplicationSettings.h"
#include "game/core/Events.h"
#include "game/core/SettingsManager.h"
#include "game/generation/world/LevelsManager.h"
#include "game/rewards/LuckyBoxManager.h"
#include "game/rewards/store/ItemsManager.h"
#include "tests/game/GameBoot.h"

namespace Kestro::Application::Managers {
namespace {

using Kestro::Managers::StorageManager;
using Testing::GameBoot;

// A game booted on `level` with the chest on every fifth level.
struct LuckyGame {
  // The values go into the storage before the game loads them. The lambda copies the arguments, so
  // it does not depend on when it is run.
  explicit LuckyGame(int level, int progress = 0, bool skinReady = false)
      : game([=] {
          StorageManager::SetInt("values.level", level);
          // A skin in progress (the first locked one, skin.mint); with none chosen a stored
          // progress means nothing.
          if (progress > 0) StorageManager::SetInt(LuckyBoxManager::currentUnlockingIndexKey, 1);
          StorageManager::SetInt(LuckyBoxManager::skinUnlockProgressKey, progress);
          // Stands for a skin completed on the level before, without having to play that level.
          StorageManager::SetBool(LuckyBoxManager::previousLevelSkinReadyKey, skinReady);
        }) {
    // With 5 the chest falls on levels 5, 10, 15 and so on. It is set here so that the tests do
    // not depend on the shipped frequency.
    SettingsManager::application().levelsWithLuckyBoxFrequency = 5;
    game.ToMenu();
  }
  GameBoot game;
};

// `skinReady` is the stored flag from the level before, and `offered` is what the level and the
// flag together must give.
struct LevelCase {
  const char* name;
  int level;
  bool skinReady;
  bool offered;
};

class LuckyBoxLevels : public testing::TestWithParam<LevelCase> {};

TEST_P(LuckyBoxLevels, OfferTheChestOnEveryFifthLevelAndAfterACompletedSkin) {
  const LevelCase& c = GetParam();
  // The progress stays at 0, so no skin is in progress and only the level and the flag can decide
  // the offer.
  LuckyGame lucky(c.level, 0, c.skinReady);
  ASSERT_EQ(LevelsManager::GetCurrentLevel(), c.level);
  EXPECT_EQ(LuckyBoxManager::IsLuckyBoxAvailable(), c.offered);
}

// Level 0 is excluded although 0 is a multiple of 5. The flag adds only the level right after a
// chest level: 11 - 1 = 10 is a multiple of 5, so 11 gets the chest, but 12 - 1 = 11 is not, so 12
// gets none even with the flag set.
INSTANTIATE_TEST_SUITE_P(Cases, LuckyBoxLevels,
                         testing::Values(LevelCase{"TheTutorialLevelNever", 0, false, false},
                                         LevelCase{"Level4No", 4, false, false},
                                         LevelCase{"Level5Yes", 5, false, true},
                                         LevelCase{"Level10Yes", 10, false, true},
                                         LevelCase{"Level11No", 11, false, false},
                                         LevelCase{"Level11AfterTheSkinOnLevel10", 11, true, true},
                                         LevelCase{"Level12AfterTheSkinNo", 12, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LuckyBox, RefusingTheChestDisarmsItUntilTheNextReset) {
  LuckyGame lucky(10);
  ASSERT_TRUE(LuckyBoxManager::IsLuckyBoxAvailable());
  // The level is still 10, so the refusal has to be remembered apart from the level rule.
  Events::LuckyBoxRejected().Call();
  EXPECT_FALSE(LuckyBoxManager::IsLuckyBoxAvailable());
  // No level is finished before this reset, so the chest comes back through the re-arming and not
  // through a new level.
  Kestro::Events::RequestReset();  // the same level again, after a lost race
  ASSERT_EQ(LevelsManager::GetCurrentLevel(), 10);
  EXPECT_TRUE(LuckyBoxManager::IsLuckyBoxAvailable()) << "the next reset re-arms it";
  // Collecting disarms the chest just as refusing does.
  Events::LuckyBoxCollected().Call();
  EXPECT_FALSE(LuckyBoxManager::IsLuckyBoxAvailable());
}

TEST(LuckyBox, ACompletedSkinIsCappedAtAHundredAndOffersTheChestOnTheNextLevelUntilHandled) {
  LuckyGame lucky(10, 90);
  // The seeded 90 counts only while a skin is in progress, so the test stops here if there is
  // none.
  ASSERT_NE(LuckyBoxManager::GetCurrentUnlockingSkin(), nullptr);
  const std::size_t mark = lucky.game.Mark();
  // 90 + 20 would be 110. The progress stops at 100, and reaching it marks the skin as ready.
  LuckyBoxManager::AddPercents(20);
  EXPECT_EQ(LuckyBoxManager::GetCurrentUnlockingSkinProgress(), 100);
  EXPECT_EQ(lucky.game.Count("LuckyBoxSkinAvailable", mark), 1);
  EXPECT_EQ(lucky.game.Count("LuckyBoxProgressUpdated", mark), 1);
  EXPECT_EQ(StorageManager::GetInt(LuckyBoxManager::skinUnlockProgressKey), 100) << "saved at once";
  EXPECT_TRUE(StorageManager::GetBool(LuckyBoxManager::previousLevelSkinReadyKey));
  // A further addition to a full skin must leave it at 100 and not start over.
  LuckyBoxManager::AddPercents(20);
  EXPECT_EQ(LuckyBoxManager::GetCurrentUnlockingSkinProgress(), 100) << "capped";

  // Level 11 then offers the chest (the table above) until one is collected or refused.
  EXPECT_TRUE(LuckyBoxManager::isPreviousLevelSkinReady());
  // Handling the chest clears the flag in memory and in the storage, so a restart does not bring
  // the offer back.
  Events::LuckyBoxRejected().Call();
  EXPECT_FALSE(LuckyBoxManager::isPreviousLevelSkinReady());
  // The default is true, so this passes only if false was really written.
  EXPECT_FALSE(StorageManager::GetBool(LuckyBoxManager::previousLevelSkinReadyKey, true));
}

TEST(LuckyBox, AChosenSkinIsKeptUntilRevealedAndThenANewOneStartsAtNothing) {
  LuckyGame lucky(3);
  EXPECT_EQ(LuckyBoxManager::currentUnlockingSkinIndex(), -1) << "none chosen before it is needed";
  // The first request chooses a locked skin and stores its index, so the getter changes state and
  // is not a plain read.
  ItemCell* skin = LuckyBoxManager::GetCurrentUnlockingSkin();
  ASSERT_NE(skin, nullptr);
  EXPECT_EQ(skin->data.itemType, ItemType::Skin);
  EXPECT_TRUE(skin->IsLocked());
  EXPECT_EQ(StorageManager::GetInt(LuckyBoxManager::currentUnlockingIndexKey), skin->index);
  LuckyBoxManager::AddPercents(30);
  // The same cell comes back: progress belongs to one skin, and asking again must not choose
  // another.
  EXPECT_EQ(LuckyBoxManager::GetCurrentUnlockingSkin(), skin);
  EXPECT_EQ(LuckyBoxManager::GetCurrentUnlockingSkinProgress(), 30);
  // The reveal drops both the choice and its progress, 30 here, so the next skin does not inherit
  // them.
  Events::LuckyBoxSkinCollected().Call();
  EXPECT_EQ(LuckyBoxManager::currentUnlockingSkinIndex(), -1);
  EXPECT_EQ(LuckyBoxManager::GetCurrentUnlockingSkinProgress(), 0);
  // The default of -5 tells a saved 0 from a key that was never written.
  EXPECT_EQ(StorageManager::GetInt(LuckyBoxManager::skinUnlockProgressKey, -5), 0);
}

TEST(LuckyBox, WithEverySkinUnlockedThereIsNoSkinAndNoProgress) {
  LuckyGame lucky(3, 40);
  // Locked skins are offered whatever the balance, so one pass over this list leaves none locked.
  for (ItemCell* cell : ItemsManager::GetItemsAvaliableToUnlock(ItemType::Skin)) ItemsManager::UnlockItem(*cell);
  EXPECT_EQ(LuckyBoxManager::GetCurrentUnlockingSkin(), nullptr);
  // The stored 40 belonged to a skin that is no longer locked, so without a skin in progress it
  // reads as 0.
  EXPECT_EQ(LuckyBoxManager::GetCurrentUnlockingSkinProgress(), 0);
}

}  // namespace
}  // namespace Kestro::Application::Managers
