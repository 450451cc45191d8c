// A whole round as the player plays it: from the menu into a race that runs to its finish, the
// chest room after it (three keys), the finish screen, and back to the menu on the next level,
// with the level, the coins and the keys saved. The shipped tracks carry no key yet, so the race
// starts with two keys and the third is picked up by raising the pickup during the race.
#include <gtest/gtest.h>

#include "framework/resources/storage/StorageManager.h"
#include "game/core/Events.h"
#include "game/flow/StatesManager.h"
#include "game/rewards/CounterManager.h"
#include "game/rewards/KeysManager.h"
#include "game/ui/popups/Chests.h"
#include "game/ui/screens/Finish.h"
#include "game/ui/widgets/ChestButton.h"
#include "game/ui/widgets/ExtendedButton.h"
#include "game/generation/world/LevelsManager.h"
#include "framework/resources/pools/PoolsManager.h"
#include "game/runners/Bot.h"
#include "game/runners/Player.h"
#include "game/runners/PlayerManager.h"
#include "tests/game/GameBoot.h"

namespace Kestro::Application {
namespace {

using Kestro::Managers::StorageManager;
using Managers::CounterManager;
using Managers::KeysManager;
using Managers::StatesManager;
using Testing::GameBoot;

TEST(RewardsRun, FromTheMenuThroughARaceTheChestRoomAndTheFinishBackToTheMenuWithEverythingSaved) {
  GameBoot game([] {
    StorageManager::SetInt("values.level", 1);
    StorageManager::SetInt("tokensCount", 2);
  });
  game.ToMenu();
  ASSERT_EQ(StatesManager::currentState(), StatesManager::State::Menu);
  game.Tap("menu/start/play");
  game.Frames(2);
  ASSERT_EQ(StatesManager::currentState(), StatesManager::State::Game);
  game.Frames(120);
  Events::PlayerKeyCollected().Call();
  EXPECT_EQ(KeysManager::GetKeysCount(), 3);

  // The shipped levels are full of obstacles that a runner left alone dies on; the finish line is
  // drawn just ahead of the player instead, so the race ends as a race does.
  // The rivals leave the race, so the player's place wins the level.
  for (Entities::Bot* bot : Kestro::Managers::PoolsManager::GetPoolActiveElements<Entities::Bot>()) bot->Destroy();
  const float z = Managers::PlayerManager::GetCurrentPlayer()->transform().position().z;
  Managers::LevelsManager::SetLevelLength(z + 6.0f);
  ASSERT_TRUE(game.RunUntil("LevelFinished", 1, 600)) << "the race runs to its finish";
  ASSERT_EQ(StatesManager::currentState(), StatesManager::State::PreFinish) << "three keys: the chest room";
  auto* chests = game.world().Find("canvas/chests")->GetComponent<Popups::Chests>();
  ASSERT_TRUE(chests->IsShown());
  game.Frames(4 * 60);
  const int before = CounterManager::values().currency;
  int won = 0;
  for (int i : {2, 6, 4}) {
    auto* chest = chests->chestButtons[static_cast<std::size_t>(i)];
    chest->OnPointerClick();
    won += chest->GetReward().amount;
    game.Frames(70);
  }
  EXPECT_EQ(CounterManager::values().currency, before + won);
  game.Frames(200);
  chests->OnNoThanksButtonClicked();
  ASSERT_TRUE(game.RunUntil("FinishState", 1, 60));

  auto* finish = game.world().Find("canvas/finish")->GetComponent<Screens::Finish>();
  ASSERT_TRUE(finish->IsShown());
  for (int i = 0; i < 600 && finish->nextButton->GetScaleX() < 1.0f; ++i) game.Frames(1);
  ASSERT_GE(finish->nextButton->GetScaleX(), 1.0f) << "the next button comes up";
  const int coins = CounterManager::values().currency;
  const int level = CounterManager::values().level;
  game.Tap("finish/next");
  EXPECT_EQ(StatesManager::currentState(), StatesManager::State::Menu);
  game.Frames(40);
  EXPECT_FALSE(finish->IsShown());
  EXPECT_EQ(level, 2) << "a won level moves on";
  EXPECT_EQ(StorageManager::GetInt("values.level", -1), 2);
  EXPECT_EQ(StorageManager::GetInt("values.currency", -1), coins);
  EXPECT_EQ(StorageManager::GetInt("tokensCount", -1), 0);
}

TEST(RewardsRun, AfterARaceEveryRunnerStandsInTheMenuWithItsPole) {
  GameBoot game([] { StorageManager::SetInt("values.level", 1); });
  game.ToMenu();
  game.Tap("menu/start/play");
  game.Frames(120);
  const float z = Managers::PlayerManager::GetCurrentPlayer()->transform().position().z;
  Managers::LevelsManager::SetLevelLength(z + 6.0f);
  ASSERT_TRUE(game.RunUntil("FinishState", 1, 600));
  // The runners finish, and after their finish turn to idle, before they go back to their pools.
  auto* finish = game.world().Find("canvas/finish")->GetComponent<Screens::Finish>();
  for (int i = 0; i < 900 && finish->nextButton->GetScaleX() < 1.0f; ++i) game.Frames(1);
  game.Frames(120);
  game.world().log().ClearRecent();
  game.Tap("finish/next");
  ASSERT_EQ(StatesManager::currentState(), StatesManager::State::Menu);
  game.Frames(40);
  std::vector<Entities::Character*> all;
  for (Entities::Character* bot : Kestro::Managers::PoolsManager::GetPoolActiveElements<Entities::Bot>()) all.push_back(bot);
  for (Entities::Character* p : Kestro::Managers::PoolsManager::GetPoolActiveElements<Entities::Player>()) all.push_back(p);
  int runners = 0;
  for (Entities::Character* runner : all) {
    ++runners;
    EXPECT_TRUE(runner->IsIn<Entities::Character::Idle>()) << runner->object().name();
    EXPECT_TRUE(runner->haveStick()) << runner->object().name() << " holds its pole in the menu";
  }
  EXPECT_EQ(runners, 3);
  for (const std::string& line : game.world().log().Recent())
    EXPECT_EQ(line.find("same state"), std::string::npos) << line;
}

}  // namespace
}  // namespace Kestro::Application
