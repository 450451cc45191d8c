// The pole: one held at a time unless forced, no new pole right in front of a wall, the vault's
// swing timed by the charge time, the drop as a ragdoll that goes back to its pool 3.5 s later,
// and the bent pole's bones along the curve through its three parts.
#include <algorithm>
#include <string>

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include "engine/physics/Rigidbody.h"
#include "framework/resources/pools/PoolsManager.h"
#include "game/core/ApplicationSettings.h"
#include "game/core/SettingsManager.h"
#include "game/generation/collectables/TrackTriggers.h"
#include "game/generation/obstacles/Obstacles.h"
#include "game/runners/pole/Stick.h"
#include "game/runners/pole/StickPart.h"
#include "game/runners/pole/StickSpawner.h"
#include "tests/game/runners/RunnerFixture.h"

namespace Kestro::Application {
namespace {

using Entities::Character;
using Entities::Stick;
using Testing::RunnerGame;

// Counts every pole out of its pool, so a pole that was let go still counts until it goes back;
// the spawner's currentStick shows only the one in hand.
std::size_t ActivePoles() { return Kestro::Managers::PoolsManager::GetPoolActiveElements<Stick>().size(); }

TEST(Pole, OneIsHeldAtATimeUnlessANewOneIsForced) {
  RunnerGame game;
  game.Ground(-20.0f, 400.0f);
  // No spawn is asked for here: the runner takes its first pole by itself within these two frames,
  // and the assertion on it below depends on that.
  game.Frames(2);
  auto& spawner = *game.player().stickSpawner;
  Stick* first = spawner.currentStick;
  ASSERT_NE(first, nullptr);
  spawner.SpawnStick(false);
  EXPECT_EQ(spawner.currentStick, first);
  EXPECT_EQ(ActivePoles(), 1u);
  // Forcing swaps the pole in hand without waiting for the old one to go back, which is why the
  // count rises to 2 instead of staying at 1.
  spawner.SpawnStick(true);
  EXPECT_NE(spawner.currentStick, first);
  EXPECT_EQ(ActivePoles(), 2u) << "the first is out of the spawner's hands but not yet back in its pool";
}

TEST(Pole, NoNewPoleRightInFrontOfAWall) {
  RunnerGame game;
  game.Ground(-20.0f, 400.0f);
  game.Frames(2);
  auto& spawner = *game.player().stickSpawner;
  spawner.Reset();
  // The wall goes up between the reset and the next frame. On a clear track the runner would pick
  // up a pole by itself in that frame, and the check for no pole would fail.
  game.Element<Generation::Obstacle>("wall", game.position() + glm::vec3(0, 1, 5), {6, 2, 0.5f});
  game.Frames(1);
  EXPECT_FALSE(spawner.IsSpawnAllowed());
  spawner.SpawnStick(false);
  EXPECT_EQ(spawner.currentStick, nullptr);
  // The wall stood 5 ahead, so a move of 20 puts the runner 15 beyond it with a clear track in
  // front.
  game.player().transform().SetPosition(game.position() + glm::vec3(0, 0, 20));  // past the wall
  game.Frames(1);
  EXPECT_TRUE(spawner.IsSpawnAllowed());
}

// What stands 4 ahead of a runner without a pole, and whether it still gets one: walls and
// obstacles (their trigger volumes too) block a pole, the volumes of markers and pick-ups do not.
struct InTheWay {
  const char* name;
  bool trigger;
  bool blocks;
  // A plain function pointer, so one table can lay elements of different classes; each row points
  // at its own instantiation of Lay.
  Generation::DynamicGenerationElement& (*lay)(RunnerGame&, glm::vec3 at, bool trigger);
};
class PoleClearance : public ::testing::TestWithParam<InTheWay> {};

TEST_P(PoleClearance, OnlyWallsAndObstaclesKeepANewPoleAway) {
  const InTheWay& c = GetParam();
  RunnerGame game;
  game.Ground(-20.0f, 400.0f);
  game.Frames(2);
  auto& spawner = *game.player().stickSpawner;
  spawner.Reset();
  c.lay(game, game.position() + glm::vec3(0, 1, 4), c.trigger);
  game.Frames(1);
  // The spawner's answer and the result of a real unforced spawn are both checked, so the two
  // cannot drift apart.
  EXPECT_EQ(spawner.IsSpawnAllowed(), !c.blocks);
  spawner.SpawnStick(false);
  EXPECT_EQ(spawner.currentStick != nullptr, !c.blocks);
}

// The element comes back as its base class, which gives every instantiation the one signature that
// InTheWay::lay needs. The volume is 6 wide, 2 high and 0.5 deep; centred 1 above the runner's
// feet, it reaches from the ground to 2 up.
template <class T>
Generation::DynamicGenerationElement& Lay(RunnerGame& game, glm::vec3 at, bool trigger) {
  return game.Element<T>("thing", at, {6, 2, 0.5f}, trigger);
}

// LaserBase is a trigger that blocks and the four rows after it are triggers that do not, so the
// outcome has to follow from the kind of element and not from the trigger flag. The name of a row
// becomes part of the test's name, so it may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Volumes, PoleClearance,
    ::testing::Values(InTheWay{"SolidObstacle", false, true, &Lay<Generation::Obstacle>},
                      InTheWay{"ObstacleTrigger", true, true, &Lay<Generation::LaserBase>},
                      InTheWay{"BotJumpTrigger", true, false, &Lay<Generation::BotJumpTrigger>},
                      InTheWay{"TutorialTrigger", true, false, &Lay<Generation::TutorialTrigger>},
                      InTheWay{"AccelerationBoard", true, false, &Lay<Generation::AccelerationBoard>},
                      InTheWay{"Gap", true, false, &Lay<Generation::Gap>}),
    [](const auto& info) { return std::string(info.param.name); });

class SwingTime : public ::testing::TestWithParam<float> {};
TEST_P(SwingTime, HalfTheChargeTimeSwingsThePoleHalfWay) {
  const float chargeTime = GetParam();
  RunnerGame game;
  game.Ground(-20.0f, 400.0f);
  // Set before the race and the vault start, so the whole swing runs on the charge time under
  // test.
  Managers::SettingsManager::application().characterStickChargeTimeMax = chargeTime;
  game.StartRace();
  game.Frames(60);
  Stick* stick = game.player().stickSpawner->currentStick;
  ASSERT_NE(stick, nullptr);
  const glm::quat before = stick->transform().rotation();
  game.Down();
  game.Frames(1);
  ASSERT_TRUE(game.player().IsIn<Character::Vault>());
  // Adding 0.5 before the cast rounds to the nearest frame, so a product a hair under a whole
  // number does not lose one: 0.6 s gives 18 frames and 1.2 s gives 36.
  game.Frames(static_cast<int>(chargeTime * 0.5f * 60.0f + 0.5f));
  // The inverse of the old rotation times the new one is the turn between them, and its angle is
  // the size of that turn whatever axis it went around.
  const float swung = glm::degrees(glm::angle(glm::inverse(before) * stick->transform().rotation()));
  // In-out easing is half-way at half time: 67.5 of the 135 degrees (a frame either side).
  EXPECT_NEAR(swung, 67.5f, 135.0f / (chargeTime * 60.0f) * 2.0f) << chargeTime;
}
// The tolerance is two frames of average swing, so it narrows as the charge time grows: 135 / 36 *
// 2 = 7.5 degrees for 0.6 s and 3.75 degrees for 1.2 s.
INSTANTIATE_TEST_SUITE_P(ChargeTimes, SwingTime, ::testing::Values(0.6f, 1.2f),
                         [](const auto& info) { return info.param < 1.0f ? std::string("Short") : std::string("Long"); });

TEST(Pole, ADroppedPoleFallsFreeAndGoesBackToItsPoolAfterThreeAndAHalfSeconds) {
  RunnerGame game;
  game.Ground(-20.0f, 400.0f);
  game.StartRace();
  game.Frames(30);
  // The pointer is kept from before the release, because the spawner forgets the pole when it lets
  // go and the rest of the test still has to watch it.
  Stick* stick = game.player().stickSpawner->currentStick;
  ASSERT_NE(stick, nullptr);
  game.player().stickSpawner->ReleaseStick();
  EXPECT_EQ(game.player().stickSpawner->currentStick, nullptr);
  EXPECT_EQ(stick->linkedCharacter, nullptr);
  for (auto* part : {stick->stickStart, stick->stickCenter, stick->stickEnd}) {
    EXPECT_FALSE(part->isFreezed);
    EXPECT_EQ(part->body()->constraints, Engine::Physics::RigidbodyConstraints::None);
  }
  const float y0 = stick->stickCenter->transform().position().y;
  game.Frames(6);
  EXPECT_GT(stick->stickCenter->transform().position().y, y0) << "thrown up by the drop's force";
  game.Frames(190);  // 3.33 s after the drop
  EXPECT_TRUE(stick->IsCreated());
  // This makes 216 frames since the drop, 3.6 s, just past the 210 frames that 3.5 s takes.
  game.Frames(20);
  EXPECT_FALSE(stick->IsCreated()) << "back in its pool";
}

TEST(Pole, ThePlantedTipStaysWhereItWasPlantedThroughTheSwing) {
  RunnerGame game;
  game.Ground(-20.0f, 400.0f);
  game.StartRace();
  game.Frames(60);
  Stick* stick = game.player().stickSpawner->currentStick;
  ASSERT_NE(stick, nullptr);
  game.Down();
  game.Frames(1);
  ASSERT_TRUE(game.player().IsIn<Character::Vault>());
  // Read after the first frame of the vault, when the tip is already in the ground; a position
  // from before it would be that of a carried pole.
  const glm::vec3 planted = stick->stickEnd->transform().position();
  EXPECT_NEAR(planted.y, -0.05f, 0.02f) << "just into the ground";
  for (int i = 0; i < 18 && game.player().IsIn<Character::Vault>(); ++i) {
    game.Frames(1);
    // Each frame is measured against the first planted position and not against the frame before,
    // so a slow creep adds up and shows.
    EXPECT_LT(glm::distance(stick->stickEnd->transform().position(), planted), 0.02f) << i;
  }
}

// A dropped pole falls to the floor beside the runner and settles there, however it was dropped:
// never thrown high into the air, never through the floor, and still by the time it goes back.
enum class Drop { WhileRunning, AfterAVault, KnockedOffAVaultByAWall, AtADeathOnAnObstacle, RightInFrontOfAWall };
struct DropCase {
  const char* name;
  Drop how;
};
class DroppedPole : public ::testing::TestWithParam<DropCase> {};
TEST_P(DroppedPole, StaysLowAndComesToRestOnTheFloor) {
  const DropCase& c = GetParam();
  RunnerGame game;
  // As long as the ground of the other tests, from z -20 to 400, but 16 wide with its top at y 0,
  // so a pole that tumbles sideways still has floor under it.
  game.Box("wide ground", "Ground", {0.0f, -0.5f, 190.0f}, {16.0f, 1.0f, 420.0f});
  game.StartRace();
  game.Frames(60);
  Stick* stick = game.player().stickSpawner->currentStick;
  ASSERT_NE(stick, nullptr);
  // Stays 0 except in the death case, where the pole is let go some frames before the runner dies.
  int framesSinceDrop = 0;
  // The wall stands on the ground and is 4 high. Its deadly flag decides whether the runner is
  // knocked into a fall or dies on it.
  auto wallAhead = [&](float distance, bool deadly) {
    auto& wall = game.Element<Generation::Obstacle>("wall", game.position() + glm::vec3(0, 2, distance), {6, 4, 0.5f});
    wall.isDeadly = deadly;
  };
  switch (c.how) {
    case Drop::WhileRunning: game.player().stickSpawner->ReleaseStick(); break;
    case Drop::AfterAVault:
      game.Down();
      game.Frames(16);
      game.Up();
      ASSERT_TRUE(game.RunUntilIn<Character::Fall>(5));
      break;
    case Drop::KnockedOffAVaultByAWall:
      game.Down();
      game.Frames(8);
      ASSERT_TRUE(game.player().IsIn<Character::Vault>());
      wallAhead(1.5f, false);
      ASSERT_TRUE(game.RunUntilIn<Character::Fall>(30));
      break;
    case Drop::AtADeathOnAnObstacle:
      // The pole's tip, ahead of the runner, meets the wall first and is let go; the runner dies on it.
      wallAhead(3.0f, true);
      for (int i = 0; i < 60 && !game.player().IsIn<Character::Dead>(); ++i) {
        game.Frames(1);
        // The frame of the drop counts too: a pole let go in frame 20 with a death in frame 30
        // gives 11, and the watch below shrinks from 200 frames to 189.
        if (!stick->linkedCharacter) ++framesSinceDrop;
      }
      ASSERT_TRUE(game.player().IsIn<Character::Dead>());
      break;
    case Drop::RightInFrontOfAWall:
      wallAhead(2.0f, false);
      // One frame with the wall in place before the release, so the pole starts its fall with the
      // wall already in front of it.
      game.Frames(1);
      game.player().stickSpawner->ReleaseStick();
      break;
  }
  ASSERT_EQ(stick->linkedCharacter, nullptr) << "dropped";
  const auto parts = {stick->stickStart, stick->stickCenter, stick->stickEnd};
  // The highest part when the watch begins is the reference for the toss, since the ways of
  // dropping leave the pole at different heights.
  float dropHeight = 0.0f;
  for (auto* part : parts) dropHeight = std::max(dropHeight, part->transform().position().y);
  float highest = dropHeight, lowest = dropHeight, lastSpeed = 0.0f;
  const int frames = 200 - framesSinceDrop;  // to 3.33 s after the drop: just before it goes back to its pool
  for (int i = 0; i < frames; ++i) {
    game.Frames(1);
    // Stops the test at once if the pole has gone back early, as the heights and speeds of a
    // pooled pole would say nothing about its fall.
    ASSERT_TRUE(stick->IsCreated());
    for (auto* part : parts) {
      highest = std::max(highest, part->transform().position().y);
      lowest = std::min(lowest, part->transform().position().y);
      // Only the last 10 frames count, frames 190 to 199 of a full watch, and the fastest part
      // decides, so a pole with one end still swinging is not taken as settled.
      if (i >= frames - 10) lastSpeed = std::max(lastSpeed, glm::length(part->body()->velocity()));
    }
  }
  EXPECT_LT(highest, dropHeight + 2.0f) << "tossed, not thrown into the sky";
  EXPECT_GT(lowest, -0.5f) << "never through the floor";
  EXPECT_LT(lastSpeed, 2.0f) << "settled by the time it goes back";
  for (auto* part : parts) EXPECT_LT(part->transform().position().y, 1.0f) << "lying on the floor";
}
// One row for each way of dropping; a new way needs both a case in the switch above and a row
// here.
INSTANTIATE_TEST_SUITE_P(Ways, DroppedPole,
                         ::testing::Values(DropCase{"WhileRunning", Drop::WhileRunning},
                                           DropCase{"AfterAVault", Drop::AfterAVault},
                                           DropCase{"KnockedOffAVaultByAWall", Drop::KnockedOffAVaultByAWall},
                                           DropCase{"AtADeathOnAnObstacle", Drop::AtADeathOnAnObstacle},
                                           DropCase{"RightInFrontOfAWall", Drop::RightInFrontOfAWall}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Pole, TheBonesLieOnTheCurveThroughTheThreeParts) {
  RunnerGame game;
  game.Ground(-20.0f, 400.0f);
  game.StartRace();
  game.Frames(60);
  game.Down();
  game.Frames(8);  // bent in the vault
  Stick* stick = game.player().stickSpawner->currentStick;
  ASSERT_NE(stick, nullptr);
  const glm::vec3 p0 = stick->stickStart->transform().position();
  const glm::vec3 p1 = stick->stickCenter->transform().position();
  const glm::vec3 p2 = stick->stickEnd->transform().position();
  // Without bones the loop below would run zero times and pass without checking anything.
  ASSERT_FALSE(stick->graphs.empty());
  const std::size_t n = stick->graphs.size();
  for (std::size_t k = 0; k < n; ++k) {
    // Divides by n and not by n - 1, so the first bone sits on the start part but the last one
    // stops short of the end part: four bones lie at t = 0, 0.25, 0.5 and 0.75.
    const float t = static_cast<float>(k) / static_cast<float>(n);
    // Mixing the two mixes gives a quadratic Bezier curve: it starts at p0, heads for p2 and is
    // pulled towards p1 on the way.
    const glm::vec3 expected = glm::mix(glm::mix(p0, p1, t), glm::mix(p1, p2, t), t);
    EXPECT_LT(glm::distance(stick->graphs[k]->position(), expected), 1e-3f) << k;
  }
  // The same curve at t = 0.5, which is a quarter of p0, half of p1 and a quarter of p2, so on a
  // bent pole it lies between the centre part and the straight line joining the ends.
  EXPECT_LT(glm::distance(stick->midPoint, glm::mix(glm::mix(p0, p1, 0.5f), glm::mix(p1, p2, 0.5f), 0.5f)), 1e-3f);
}

}  // namespace
}  // namespace Kestro::Application
