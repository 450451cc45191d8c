// Track elements met through the physics, as the runner runs into them: a trampoline throws it up
// and flips it, an acceleration board speeds it up while it stands in it, a slowing wall divides
// its pace, and an obstacle the carried pole hits knocks the pole out of its hands.
#include <gtest/gtest.h>

#include "game/core/ApplicationSettings.h"
#include "game/core/SettingsManager.h"
#include "game/generation/collectables/TrackTriggers.h"
#include "game/generation/obstacles/Obstacles.h"
#include "game/runners/pole/StickSpawner.h"
#include "tests/game/runners/RunnerFixture.h"

namespace Kestro::Application {
namespace {

using Entities::Character;
using Testing::RunnerGame;

class TrackElements : public ::testing::Test {
 protected:
  TrackElements() {
    game.Ground(-20.0f, 400.0f);
    game.StartRace();
    game.Frames(40);
  }
  // A pole-free runner, so it meets the element with its body.
  void Unarmed() {
    game.player().autoStickSpawn = false;
    game.player().stickSpawner->Reset();
  }
  RunnerGame game;
};

TEST_F(TrackElements, ATrampolineThrowsTheRunnerUpAndForward) {
  Unarmed();
  const float z = game.position().z + 8.0f;
  game.Element<Generation::Trampoline>("trampoline", {4.0f, 0.2f, z}, {3.0f, 0.4f, 2.0f});
  const std::size_t mark = game.game.Mark();
  float highest = 0.0f;
  for (int i = 0; i < 240; ++i) {  // a high throw: about two seconds in the air
    game.Frames(1);
    highest = std::max(highest, game.position().y);
  }
  EXPECT_GT(highest, 3.0f) << "up by the trampoline's push";
  EXPECT_GT(game.position().z, z + 5.0f) << "and on over it";
  EXPECT_GE(game.game.Count("CharacterLanded", mark), 1);
  EXPECT_EQ(game.game.Count("CharacterDied", mark), 0);
}

TEST_F(TrackElements, StandingInAnAccelerationBoardRaisesTheForwardMultiplierUpToItsCap) {
  Unarmed();
  game.Element<Generation::AccelerationBoard>("board", game.position() + glm::vec3(0, 0.5f, 10), {6, 1, 60}, true);
  game.Frames(60);
  const auto& s = Managers::SettingsManager::application();
  EXPECT_GT(game.player().zSpeedModification, 1.3f);
  EXPECT_LE(game.player().zSpeedModification, s.characterMaxSpeedModification + 1e-5f);
}

TEST_F(TrackElements, ASlowingWallDividesThePaceAsTheRunnerPassesThroughIt) {
  Unarmed();
  auto& wall = game.Element<Generation::SpeedReducingWall>("wall", game.position() + glm::vec3(0, 1, 6), {6, 2, 0.3f}, true);
  wall.zSpeedReductionFactor = 0.5f;
  float lowest = 1.0f;
  for (int i = 0; i < 40; ++i) {
    game.Frames(1);
    lowest = std::min(lowest, game.player().zSpeedModification);
  }
  EXPECT_LT(lowest, 0.55f);
  EXPECT_TRUE(game.player().IsIn<Character::Run>()) << "a wall that slows does not stop the run";
}

TEST_F(TrackElements, AnObstacleThePoleHitsKnocksThePoleOutOfTheRunnersHands) {
  ASSERT_TRUE(game.player().haveStick());
  game.player().autoStickSpawn = false;
  // A low bar the pole's tip runs into, below the runner's path over it.
  game.Element<Generation::Obstacle>("bar", game.position() + glm::vec3(0, 1.0f, 9), {6, 0.6f, 0.4f});
  for (int i = 0; i < 30 && game.player().haveStick(); ++i) game.Frames(1);
  EXPECT_FALSE(game.player().haveStick());
  EXPECT_FALSE(game.player().IsIn<Character::Dead>()) << "a pole contact never kills";
}

}  // namespace
}  // namespace Kestro::Application
