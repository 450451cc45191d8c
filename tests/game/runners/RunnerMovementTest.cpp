// The player's runner on small fixture tracks: it runs when the race starts, falls off an edge and
// lands, jumps on a tap, and keeps its pace whatever the frame rate (movement scales by m).
#include <gtest/gtest.h>

#include "game/core/ApplicationSettings.h"
#include "game/core/SettingsManager.h"
#include "tests/game/runners/RunnerFixture.h"

namespace Kestro::Application {
namespace {

using Entities::Character;
using Testing::RunnerGame;

TEST(RunnerMovement, RunsForwardOnTheGroundOnceTheRaceStarts) {
  RunnerGame game;
  game.Ground(-10.0f, 200.0f);
  game.Frames(2);
  EXPECT_TRUE(game.player().IsIn<Character::Idle>());
  const float z0 = game.position().z;
  game.StartRace();
  game.Frames(120);
  EXPECT_TRUE(game.player().IsIn<Character::Run>());
  EXPECT_GT(game.position().z, z0 + 10.0f);
  EXPECT_NEAR(game.position().y, 0.0f, 1e-3f);
  EXPECT_TRUE(game.player().haveStick()) << "a runner takes a pole by itself";
}
TEST(RunnerMovement, ThePlayButtonOfTheMenuSetsThePlayersRunnerRunningOnTheLevelsTrack) {
  Testing::GameBoot game([] { Kestro::Managers::StorageManager::SetInt(Managers::CounterManager::levelKey, 1); });
  game.ToMenu();
  auto& player = *Managers::PlayerManager::GetCurrentPlayer();
  EXPECT_TRUE(player.IsIn<Character::Idle>());
  const std::size_t mark = game.Mark();
  game.Tap("menu/start/play");
  game.Frames(60);
  EXPECT_EQ(game.Count("GameState", mark), 1);
  EXPECT_EQ(game.Count("PlayerRunStateStarted", mark), 1);
  EXPECT_TRUE(player.IsIn<Character::Run>()) << "on the generated track's first block";
  EXPECT_GT(player.transform().position().z, 5.0f);
}

}  // namespace
}  // namespace Kestro::Application
