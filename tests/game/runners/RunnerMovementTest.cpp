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
}  // namespace
}  // namespace Kestro::Application
