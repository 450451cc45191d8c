// A level seen from its rules: it starts once on the game state, ends when the player's z reaches
// its length, and is passed or failed by the player's place; the result is announced, the level
// number moves on only after a pass, and the state moves to the rate popup or the pre-finish.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/core/Events.h"
#include "framework/resources/storage/StorageManager.h"
#include "game/core/ApplicationSettings.h"
#include "game/core/Events.h"
#include "game/core/SettingsManager.h"
#include "game/flow/StatesManager.h"
#include "game/generation/world/LevelsManager.h"
#include "game/rewards/CounterManager.h"
#include "tests/game/generation/TrackFixture.h"

namespace Kestro::Application::Managers {
namespace {

using State = StatesManager::State;
using Testing::TrackGame;

// Every level result and promotion raised while it lives.
struct Results {
  // All handlers write to one list, so the order between different events is recorded as well.
  // Results carry the level and then the place: "Succeed 4 1" is level 4 passed in first place.
  Results() {
    Kestro::Events::LevelSucceed() += Kestro::Subscriber<std::int32_t, std::int32_t>(
        [this](std::int32_t l, std::int32_t p) { seen.push_back("Succeed " + std::to_string(l) + " " + std::to_string(p)); });
    Kestro::Events::LevelFailed() += Kestro::Subscriber<std::int32_t, std::int32_t>(
        [this](std::int32_t l, std::int32_t p) { seen.push_back("Failed " + std::to_string(l) + " " + std::to_string(p)); });
    Kestro::Events::LevelFinished() +=
        Kestro::Subscriber<std::int32_t>([this](std::int32_t l) { seen.push_back("Finished " + std::to_string(l)); });
    Kestro::Events::LevelStarted() +=
        Kestro::Subscriber<std::int32_t>([this](std::int32_t l) { seen.push_back("Started " + std::to_string(l)); });
    Kestro::Events::PublisherAggressivePromotionEnabled() += Kestro::Subscriber<>([this] { seen.push_back("Promotion"); });
    Events::PreFinishState() += Kestro::Subscriber<>([this] { seen.push_back("PreFinish"); });
    Events::RateState() += Kestro::Subscriber<>([this] { seen.push_back("Rate"); });
  }
  std::vector<std::string> seen;
};

struct FinishCase {
  const char* name;
  std::int32_t level;
  std::int32_t place;
  // The full list in order, not a selection: one event too many or out of place fails the case.
  std::vector<std::string> events;  // after "Started"
  std::int32_t nextLevel;
};

class LevelFinish : public testing::TestWithParam<FinishCase> {};

TEST_P(LevelFinish, ThePlayersPlaceDecidesTheResult) {
  const FinishCase& c = GetParam();
  TrackGame game([&] {
    Kestro::Managers::StorageManager::SetInt("values.level", c.level);
    SettingsManager::application().placeToWinMin = 3;
  });
  // Made after the fixture, so nothing raised while the game was being set up gets into the list.
  Results results;
  game.race.All(0.0f);
  game.race.place = c.place;
  StatesManager::ChangeState(State::Game);
  game.Frames(2);
  EXPECT_EQ(game.State(), State::Game) << "not over before the finish";
  // Half a unit short must not end the level, while exactly the length below must: the finish
  // itself belongs to the end.
  game.race.playerZ = LevelsManager::GetLevelLength() - 0.5f;
  game.Frames(1);
  EXPECT_EQ(game.State(), State::Game);
  game.race.playerZ = LevelsManager::GetLevelLength();
  game.Frames(1);
  // Started comes first in each case and carries the level number played, not the one that
  // follows.
  std::vector<std::string> expected{"Started " + std::to_string(c.level)};
  expected.insert(expected.end(), c.events.begin(), c.events.end());
  EXPECT_EQ(results.seen, expected);
  EXPECT_EQ(CounterManager::values().level, c.nextLevel);
  // The default of -1 is no level number, so a value that was never stored cannot pass for a saved
  // one.
  EXPECT_EQ(Kestro::Managers::StorageManager::GetInt("values.level", -1), c.nextLevel) << "saved at once";
}

// With the limit at 3, third place still passes and fourth fails. Only a pass raises the level
// number. A passed level 2 differs twice: the promotion comes before the result, and the rate
// popup takes the place of the pre-finish. Failing the same level brings neither.
INSTANTIATE_TEST_SUITE_P(
    Cases, LevelFinish,
    testing::Values(
        FinishCase{"FirstPasses", 4, 1, {"Succeed 4 1", "Finished 4", "PreFinish"}, 5},
        FinishCase{"ThirdPassesWithThree", 4, 3, {"Succeed 4 3", "Finished 4", "PreFinish"}, 5},
        FinishCase{"FourthFails", 4, 4, {"Failed 4 4", "Finished 4", "PreFinish"}, 4},
        FinishCase{"PassedLevel2AsksForARating", 2, 1, {"Promotion", "Succeed 2 1", "Finished 2", "Rate"}, 3},
        FinishCase{"FailedLevel2DoesNot", 2, 5, {"Failed 2 5", "Finished 2", "PreFinish"}, 2},
        FinishCase{"TheTutorialLevel", 0, 1, {"Succeed 0 1", "Finished 0", "PreFinish"}, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Levels, ALevelStartsOnceHoweverOftenTheGameStateComes) {
  TrackGame game([] { Kestro::Managers::StorageManager::SetInt("values.level", 3); });
  Results results;
  StatesManager::ChangeState(State::Game);
  // Leaving for the store and coming back enters the game state a second time, yet only one start
  // may be recorded.
  StatesManager::ChangeState(State::Store);
  StatesManager::ChangeStateToPrevious();
  EXPECT_EQ(results.seen, (std::vector<std::string>{"Started 3"}));
  EXPECT_TRUE(LevelsManager::IsCurrentLevelStarted());
}

TEST(Levels, ProgressIsThePlayersZOverTheLengthWithItsIndents) {
  TrackGame game([] {
    Kestro::Managers::StorageManager::SetInt("values.level", 5);
    SettingsManager::application().blocksIndent = 3.0f;
  });
  const float length = LevelsManager::GetLevelLength();
  // The length is the divisor of the progress, so a length of zero would make the check below
  // meaningless.
  ASSERT_GT(length, 0.0f);
  // A quarter of the length that already includes the indents. If progress divided by the length
  // of the blocks alone, the result would come out above 0.25.
  game.race.All(length * 0.25f);
  EXPECT_FLOAT_EQ(LevelsManager::GetLevelProgress(), 0.25f);
  EXPECT_FALSE(LevelsManager::IsBonusLevel()) << "never produced";
  EXPECT_FLOAT_EQ(LevelsManager::GetCurrentBlockIndent(), 3.0f);
}

TEST(Levels, ARestartFromTheFinishPlaysTheSameLevelAgain) {
  TrackGame game([] { Kestro::Managers::StorageManager::SetInt("values.level", 6); });
  game.race.All(0.0f);
  StatesManager::ChangeState(State::Game);
  // A player who has already run past the line finishes too, since a frame rarely ends exactly on
  // it.
  game.race.playerZ = LevelsManager::GetLevelLength() + 1.0f;
  game.Frames(1);
  // The pass has already moved the number on and saved it. The restart below must therefore take
  // it back by one, in the counters and in storage, or the next level would be played instead.
  EXPECT_EQ(CounterManager::values().level, 7);
  Events::LevelRestarted().Call();
  EXPECT_EQ(CounterManager::values().level, 6);
  EXPECT_EQ(Kestro::Managers::StorageManager::GetInt("values.level", -1), 6);
}

}  // namespace
}  // namespace Kestro::Application::Managers
