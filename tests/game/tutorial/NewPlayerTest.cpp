// A new player's first minutes, played as a player plays them: from fresh preferences, PLAY on the
// menu, the tutorial level with its hints answered a human moment late, the tutorial's finish
// screen and its button, PLAY again and level 1 with a reactive novice's presses. Nothing is raised
// by hand: the hints come from the level's own triggers.
#include <memory>

#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "game/ValidationPlayers.h"
#include "game/flow/StatesManager.h"
#include "game/generation/DataManager.h"
#include "game/rewards/CounterManager.h"
#include "game/runners/Player.h"
#include "game/runners/PlayerManager.h"
#include "game/tutorial/TutorialManager.h"
#include "tests/game/GameBoot.h"

namespace Kestro::Application {
namespace {

using Managers::StatesManager;
using State = StatesManager::State;
using Testing::GameBoot;

// Plays the current race with `style` until the state is `until`; false if `limit` frames pass.
bool PlayUntil(GameBoot& game, const PlayerStyle& style, std::uint32_t seed, State until, int limit) {
  const std::unique_ptr<ValidationPlayer> hand = MakeValidationPlayer(style, game.world(), 0.8f, seed);
  for (int frame = 0; frame < limit; ++frame) {
    if (StatesManager::currentState() == until) return true;
    if (Entities::Player* player = Managers::PlayerManager::GetCurrentPlayer()) hand->Step(*player, frame);
    game.world().Frame();
  }
  return StatesManager::currentState() == until;
}

class NewPlayer : public ::testing::TestWithParam<std::uint32_t> {};

TEST_P(NewPlayer, FollowsTheHintsThroughTheTutorialAndThenFinishesLevelOne) {
  const std::uint32_t seed = GetParam();
  GameBoot game;
  game.ToMenu();
  ASSERT_TRUE(Managers::TutorialManager::isCurrentLevelTutorial()) << "fresh preferences start in the tutorial";
  game.Tap("menu/start/play");
  ASSERT_TRUE(game.RunUntil("GameState"));

  // Up to a minute of play: the tutorial level is about 30 s long for one who follows its hints.
  const std::size_t race = game.Mark();
  ASSERT_TRUE(PlayUntil(game, PlayerStyle{PlayerPolicy::HintFollower}, seed, State::Finish, 3600))
      << "the tutorial did not end";
  EXPECT_EQ(game.Count("LevelFinished", race), 1);
  EXPECT_GE(game.Count("TutorialPlayerThrowStick", race), 3) << "a hint at both holes and the spikes";
  EXPECT_EQ(game.Count("CharacterDied", race), 0) << "following the hints is enough";
  EXPECT_EQ(Managers::CounterManager::values().level, 1);

  // The tutorial's finish screen, its button, the menu, PLAY: level 1.
  ASSERT_TRUE(game.Object("finish.tutorial").activeInHierarchy());
  // The button grows in once the skin progress has filled.
  Engine::Object& next = game.Object("finish.tutorial/next");
  for (int i = 0; i < 900 && next.transform().localScale().x < 0.999f; ++i) game.world().Frame();
  ASSERT_GE(next.transform().localScale().x, 0.999f) << "the finish screen's button never showed";
  game.Tap("finish.tutorial/next");
  ASSERT_TRUE(game.RunUntil("MenuState", 2, 600));
  game.Frames(40);
  EXPECT_FALSE(Managers::TutorialManager::isCurrentLevelTutorial());
  ASSERT_EQ(Managers::DataManager::GetLevelPath(Managers::DataManager::GetCurrentLevelData()),
            "GenerationData/Levels/level_001");
  game.Tap("menu/start/play");
  ASSERT_TRUE(game.RunUntil("GameState", 2, 600));
  const std::size_t levelOne = game.Mark();
  EXPECT_TRUE(PlayUntil(game, PlayerStyle{PlayerPolicy::Reactive}, seed, State::Finish, 150 * 60))
      << "a reactive novice finishes level 1";
  EXPECT_EQ(game.Count("LevelFinished", levelOne), 1);
}

INSTANTIATE_TEST_SUITE_P(Seeds, NewPlayer, ::testing::Values(1u, 7u, 42u));

}  // namespace
}  // namespace Kestro::Application
