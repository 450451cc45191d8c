// The chest room's rewards: nine coin amounts shuffled when the room shows, handed out in the
// order chests are opened; the best reward early in easy mode, with probability (p + 1) % after.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "framework/resources/storage/StorageManager.h"
#include "game/core/ApplicationSettings.h"
#include "game/core/Events.h"
#include "game/core/SettingsManager.h"
#include "game/rewards/ChestRewardsManager.h"
#include "game/rewards/CounterManager.h"
#include "game/rewards/KeysManager.h"
#include "tests/game/GameBoot.h"

namespace Kestro::Application::Managers {
namespace {

using Kestro::Managers::StorageManager;
using Reward = ChestRewardsManager::Reward;
using Testing::GameBoot;

// Where the room's list holds best rewards.
std::vector<int> BestPositions() {
  // Index 0 is the chest opened first, since GetNextScenarioReward hands the list out in this
  // order. A list without a best reward gives an empty vector.
  std::vector<int> best;
  const auto& list = ChestRewardsManager::currentScenario();
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i].isBest) best.push_back(static_cast<int>(i));
  return best;
}

// The order is kept, so two lists hold the same rewards exactly when their sorted amounts match.
std::vector<int> Amounts(const std::deque<Reward>& list) {
  std::vector<int> amounts;
  for (const Reward& r : list) amounts.push_back(r.amount);
  return amounts;
}

TEST(ChestRewards, ANewPlayersFirstRoomHasTheBestRewardAmongTheFirstThreeChests) {
  GameBoot game;
  game.ToMenu();
  ASSERT_TRUE(ChestRewardsManager::isEasyMode());
  // Each call of the event builds a new list. A plain shuffle of nine would put the best reward in
  // the first three chests one time in three, so thirty rooms in a row leave no room for luck.
  for (int room = 0; room < 30; ++room) {
    Events::ChestsPopupShown().Call();
    const std::vector<int> best = BestPositions();
    ASSERT_EQ(best.size(), 1u);
    EXPECT_LT(best[0], 3);
  }
}

TEST(ChestRewards, TheListIsTheNineAmountsShuffledAndHandedOutInOrderThenRebuilt) {
  // The key is written before the boot, so the game starts as it would for a player who is already
  // past easy mode.
  GameBoot game([] { StorageManager::SetBool(ChestRewardsManager::easyModeKey, false); });
  game.ToMenu();
  // (-1 + 1) % is 0, so the list has no best reward and can be compared with the plain pool.
  SettingsManager::application().chestBestRewardProbability = -1;
  Events::ChestsPopupShown().Call();
  // A copy is taken because the draws below empty the manager's own list.
  const std::deque<Reward> list = ChestRewardsManager::currentScenario();
  ASSERT_EQ(list.size(), 9u);
  // Both sides are sorted because the shuffle may change only the order. An amount lost or doubled
  // by it would still show.
  std::vector<int> sorted = Amounts(list), pool = Amounts(ChestRewardsManager::rewardsPool());
  std::sort(sorted.begin(), sorted.end());
  std::sort(pool.begin(), pool.end());
  EXPECT_EQ(sorted, pool);
  for (std::size_t i = 0; i < list.size(); ++i) EXPECT_EQ(ChestRewardsManager::GetNextScenarioReward().amount, list[i].amount);
  EXPECT_TRUE(ChestRewardsManager::currentScenario().empty());
  // The ninth draw left the list empty, so this one first refills it to nine and then takes one: 9
  // - 1 = 8.
  ChestRewardsManager::GetNextScenarioReward();
  EXPECT_EQ(ChestRewardsManager::currentScenario().size(), 8u) << "a tenth draw rebuilds the list first";
}

// A case must give the same count in each of the thirty rooms, so only probabilities with a
// certain outcome fit here.
struct ProbabilityCase {
  const char* name;
  int probability;
  int bestRewards;  // in every room
};

class ChestBestRewardProbability : public testing::TestWithParam<ProbabilityCase> {};

TEST_P(ChestBestRewardProbability, DecidesWhetherARoomHoldsABestReward) {
  const ProbabilityCase& c = GetParam();
  GameBoot game([] { StorageManager::SetBool(ChestRewardsManager::easyModeKey, false); });
  game.ToMenu();
  SettingsManager::application().chestBestRewardProbability = c.probability;
  for (int room = 0; room < 30; ++room) {
    Events::ChestsPopupShown().Call();
    EXPECT_EQ(static_cast<int>(BestPositions().size()), c.bestRewards);
  }
}

// With p + 1, 99 already gives 100 % and 100 gives 101 %, so both are certain, while -1 gives 0 %.
INSTANTIATE_TEST_SUITE_P(Cases, ChestBestRewardProbability,
                         testing::Values(ProbabilityCase{"HundredAlways", 100, 1},
                                         ProbabilityCase{"NinetyNineAlways", 99, 1},
                                         ProbabilityCase{"MinusOneNever", -1, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ChestRewards, TheBestRewardShownIsTheOneCreditedAndEndsEasyModeForGood) {
  GameBoot game;
  game.ToMenu();
  std::vector<int> amounts;
  // The amount is drawn at random, so it is sampled twenty times before the values are checked.
  for (int room = 0; room < 20; ++room) {
    ChestRewardsManager::RefreshCurrentBestCoinsRewardAmount();
    amounts.push_back(ChestRewardsManager::GetBestReward().amount);
  }
  for (int a : amounts) {
    EXPECT_TRUE(a == 100 || a == 200 || a == 300 || a == 400) << a;
  }
  Events::ChestsPopupShown().Call();
  // Read after the room shows and before a chest is opened, so it is the amount that the player
  // was promised.
  const int shown = ChestRewardsManager::GetBestReward().amount;
  Reward opened;
  // Easy mode puts the best reward among the first three chests, so three draws are enough. The
  // loop stops at the best one, which leaves it in `opened`.
  for (int chest = 0; chest < 3 && !opened.isBest; ++chest) opened = ChestRewardsManager::GetNextScenarioReward();
  ASSERT_TRUE(opened.isBest);
  // Taken after the draws, so the difference below is what Receive alone adds.
  const int before = CounterManager::values().currency;
  const std::size_t mark = game.Mark();
  opened.Receive();
  EXPECT_EQ(CounterManager::values().currency - before, shown);
  EXPECT_EQ(game.Count("ChestBestRewardOpened", mark), 1);
  EXPECT_FALSE(ChestRewardsManager::isEasyMode());
  // The default is true, so a missing key fails too: only a stored false passes.
  EXPECT_FALSE(StorageManager::GetBool(ChestRewardsManager::easyModeKey, true)) << "saved";
}

TEST(ChestRewards, APickedUpKeyAddsAKeyAndThreeOpenTheRoom) {
  GameBoot game;
  game.ToMenu();
  for (int k = 0; k < 3; ++k) {
    // Asked before each pick-up, with 0, 1 and 2 keys held, so the room must stay closed until the
    // third key.
    EXPECT_FALSE(ChestRewardsManager::IsChestRoomAvaliable());
    Events::PlayerKeyCollected().Call();
  }
  EXPECT_EQ(KeysManager::GetKeysCount(), 3);
  EXPECT_TRUE(ChestRewardsManager::IsChestRoomAvaliable());
}

}  // namespace
}  // namespace Kestro::Application::Managers
