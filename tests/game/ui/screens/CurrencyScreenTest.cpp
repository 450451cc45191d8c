// The coin counter as the player sees it: hidden in the tutorial level, shown in the menu with the
// balance; during a race it counts up with ticks at most every 0.02 s and a pulse, elsewhere it
// jumps; reward coins fly to it and credit on arrival; the key bar lights its cells.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Object.h"
#include "engine/ui/Text.h"
#include "framework/core/Events.h"
#include "framework/resources/pools/PoolsManager.h"
#include "framework/resources/pools/TemplatesManager.h"
#include "framework/resources/storage/StorageManager.h"
#include "game/core/Events.h"
#include "game/flow/StatesManager.h"
#include "game/rewards/CounterManager.h"
#include "game/ui/screens/Currency.h"
#include "game/ui/widgets/CurrencyToCounter.h"
#include "game/ui/widgets/KeyCell.h"
#include "game/ui/widgets/KeysProgressBar.h"
#include "tests/game/GameBoot.h"

namespace Kestro::Application {
namespace {

using Kestro::Managers::StorageManager;
using Managers::CounterManager;
using Managers::StatesManager;
using Testing::GameBoot;

// The values are captured by copy and written by the callback GameBoot is given, so a test picks
// its saved level and balance before it has a game to work with. The game is returned as a
// temporary, which is built directly in the caller's variable.
GameBoot AtLevel(int level, int coins) {
  return GameBoot([=] {
    StorageManager::SetInt("values.level", level);
    StorageManager::SetInt("values.currency", coins);
  });
}

// Reads the label's text rather than the stored balance, because the two differ while the counter
// is still counting up.
std::string Shown(GameBoot& game) { return game.Object("currency/coins/count").GetComponent<Engine::UI::Text>()->text; }
Screens::Currency& Counter(GameBoot& game) { return *game.Object("currency").GetComponent<Screens::Currency>(); }

TEST(CurrencyScreen, HiddenInTheTutorialLevelShownInTheMenuWithTheBalance) {
  {
    // The inner block destroys this game before the second one boots, as the managers are reached
    // through static calls and the two must not overlap.
    GameBoot game = AtLevel(0, 25);
    game.ToMenu();
    EXPECT_FALSE(Counter(game).IsShown());
  }
  GameBoot game = AtLevel(3, 1234);
  game.ToMenu();
  EXPECT_TRUE(Counter(game).IsShown());
  EXPECT_EQ(Shown(game), "1.2K");
}

TEST(CurrencyScreen, OutsideTheRaceItJumpsToTheNewBalance) {
  GameBoot game = AtLevel(3, 10);
  game.ToMenu();
  // 10 + 90 = 100, read without advancing a frame, so a count-up would show here as a smaller
  // number.
  CounterManager::AddCurrency(90);
  EXPECT_EQ(Shown(game), "100") << "at once";
}

TEST(CurrencyScreen, InTheRaceItCountsUpWithThrottledTicks) {
  GameBoot game = AtLevel(3, 10);
  game.ToMenu();
  StatesManager::ChangeState(StatesManager::State::Game);
  game.Frames(2);
  const std::size_t mark = game.Mark();
  CounterManager::AddCurrency(50);
  EXPECT_EQ(Shown(game), "10") << "counting starts at the old balance";
  // Three frames are 0.05 s, which must land strictly between 10 and 60. The ten after them bring
  // the total to 13 frames, about 0.22 s, by when the count must have reached 60.
  game.Frames(3);
  const int shown = std::stoi(Shown(game));
  EXPECT_GT(shown, 10);
  EXPECT_LT(shown, 60) << "still counting";
  game.Frames(10);
  EXPECT_EQ(Shown(game), "60");
  // The gain is 50 coins, so the upper bound also rules out one tick per coin.
  const int ticks = game.Count("CoinCounterIncremented", mark);
  EXPECT_GE(ticks, 2);
  EXPECT_LE(ticks, 5) << "at most one tick every 0.02 s over 0.11 s";
}

TEST(CurrencyScreen, ARewardCoinFliesToTheCounterAndCreditsOnArrival) {
  GameBoot game = AtLevel(3, 0);
  game.ToMenu();
  bool credited = false;
  // The counter's own node serves as the starting point, so the checks rest on the flight's
  // duration and not on a distance.
  Kestro::Entities::Node* start = &Counter(game);
  Events::CoinsParticleNodeRequest().Call(start, Callback([&] { credited = true; }));
  const std::size_t mark = game.Mark();
  // The pool's index is that of the last element in use: 0 with one coin out, -1 with none.
  EXPECT_EQ(Kestro::Managers::PoolsManager::GetPool<Entities::CoinToCounter>().GetIndex(), 0) << "one coin in flight";
  // 20 frames are 0.33 s and 40 are 0.67 s, one on either side of the 0.5 s flight.
  game.Frames(20);
  EXPECT_FALSE(credited) << "0.5 s on the way";
  game.Frames(20);
  EXPECT_TRUE(credited);
  EXPECT_EQ(game.Count("CoinToCounterFinish", mark), 1);
  game.Frames(70);
  EXPECT_EQ(Kestro::Managers::PoolsManager::GetPool<Entities::CoinToCounter>().GetIndex(), -1) << "back in its pool";
}

TEST(KeysProgressBar, LightsOneCellPerKeyOneAfterAnother) {
  GameBoot game = AtLevel(3, 0);
  game.ToMenu();
  auto& bar = Kestro::Managers::TemplatesManager::Instantiate<Entities::KeysProgressBar>("UI/Widgets/keys.progress.bar");
  ASSERT_EQ(bar.keyCells.size(), 3u);
  const std::size_t mark = game.Mark();
  // The first cell lights within the call and the second 0.1 s later; the ten frames below are
  // 0.17 s, enough for the second. The third stays dark because the count is 2.
  bar.SetKeysCount(2, true, true, true);
  EXPECT_TRUE(bar.keyCells[0]->isEnabled);
  EXPECT_FALSE(bar.keyCells[1]->isEnabled) << "0.1 s later";
  game.Frames(10);
  EXPECT_TRUE(bar.keyCells[1]->isEnabled);
  EXPECT_FALSE(bar.keyCells[2]->isEnabled);
  EXPECT_EQ(game.Count("KeyActivated", mark), 2);
  game.Frames(30);
  EXPECT_TRUE(bar.keyCells[1]->enabledIcon->object().activeSelf());
  EXPECT_NEAR(bar.keyCells[1]->enabledIcon->GetScaleX(), 1.0f, 1e-3f) << "popped in and settled";
  // Going dark shrinks the key away; setting the same state again animates nothing.
  bar.SetKeysCount(1, true, true, false);
  game.Frames(30);
  EXPECT_FALSE(bar.keyCells[1]->enabledIcon->object().activeSelf());
  const std::size_t again = game.Mark();
  // The bar already shows one key, so no cell changes and no event may follow.
  bar.SetKeysCount(1, true, true, false);
  EXPECT_EQ(game.Count("KeyActivated", again), 0);
}

TEST(KeysProgressBar, AnimateCountFromPreviousLightsOnlyTheNewKey) {
  GameBoot game = AtLevel(3, 0);
  game.ToMenu();
  auto& bar = Kestro::Managers::TemplatesManager::Instantiate<Entities::KeysProgressBar>("UI/Widgets/keys.progress.bar");
  const std::size_t mark = game.Mark();
  // The previous count is 3 - 1 = 2, so the first two cells light within the call. The third waits
  // the 0.2 s passed here, and the 16 frames below are 0.27 s.
  bar.AnimateCountFromPrevious(3, 0.2f);
  EXPECT_TRUE(bar.keyCells[1]->isEnabled) << "the previous count at once, without a sound";
  EXPECT_FALSE(bar.keyCells[2]->isEnabled);
  EXPECT_EQ(game.Count("KeyActivated", mark), 0);
  game.Frames(16);
  EXPECT_TRUE(bar.keyCells[2]->isEnabled);
  EXPECT_EQ(game.Count("KeyActivated", mark), 1);
}

}  // namespace
}  // namespace Kestro::Application
