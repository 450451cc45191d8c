// What the runner's body and pole touch: which contacts kill and why, with and without the
// all-deadly setting; the hit in the air that gives the jump back; a gap that swallows the runner;
// and the respawn behind the death point.
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "framework/resources/pools/PoolsManager.h"
#include "game/core/ApplicationSettings.h"
#include "game/core/SettingsManager.h"
#include "game/generation/collectables/TrackTriggers.h"
#include "game/generation/obstacles/Obstacles.h"
#include "game/runners/effects/Effects.h"
#include "game/runners/pole/StickSpawner.h"
#include "tests/game/runners/RunnerFixture.h"

namespace Kestro::Application {
namespace {

using Entities::Character;
using Testing::RunnerGame;
using Reason = Character::DeathReason;

enum class Kind { Plain, Deadly, Tesla, Laser, Trampoline };

struct ContactCase {
  const char* name;
  Kind kind;
  bool allDeadly;
  bool isStick;
  bool dies;
  Reason reason;
  const char* event;  // raised by the contact, or "" for none
};

class ObstacleContact : public ::testing::TestWithParam<ContactCase> {};

TEST_P(ObstacleContact, KillsOnlyAsTheObstacleAndTheSettingSay) {
  const ContactCase& c = GetParam();
  RunnerGame game;
  game.Ground(-20.0f, 400.0f);
  Managers::SettingsManager::application().isAllObstaclesDeadly = c.allDeadly;
  game.StartRace();
  game.Frames(30);
  Generation::Obstacle* obstacle = nullptr;
  const glm::vec3 at = game.position() + glm::vec3(0, 1, 20);
  switch (c.kind) {
    case Kind::Plain: obstacle = &game.Element<Generation::Obstacle>("saw", at, {1, 1, 1}); break;
    case Kind::Deadly:
      obstacle = &game.Element<Generation::Obstacle>("saw", at, {1, 1, 1});
      obstacle->isDeadly = true;
      break;
    case Kind::Tesla: obstacle = &game.Element<Generation::TeslaBase>("tesla", at, {1, 1, 1}); break;
    case Kind::Laser: obstacle = &game.Element<Generation::LaserBase>("laser", at, {1, 1, 1}); break;
    case Kind::Trampoline: obstacle = &game.Element<Generation::Trampoline>("trampoline", at, {1, 1, 1}); break;
  }
  game.Frames(1);
  const std::size_t mark = game.game.Mark();
  game.player().OnInteraction(obstacle->GetComponent<Engine::Physics::BoxCollider>(), c.isStick, nullptr);
  EXPECT_EQ(game.player().IsIn<Character::Dead>(), c.dies);
  if (c.dies) {
    EXPECT_EQ(game.player().GetLastDieReason(), c.reason);
  }
  if (*c.event) {
    EXPECT_EQ(game.game.Count(c.event, mark), 1) << c.event;
  }
  if (!c.dies) {
    EXPECT_EQ(game.game.Count("CharacterDied", mark), 0);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Deaths, ObstacleContact,
    ::testing::Values(
        ContactCase{"PlainObstacleHits", Kind::Plain, false, false, false, Reason::Fall, "CharacterHit"},
        ContactCase{"PlainObstacleKillsWhenAllAreDeadly", Kind::Plain, true, false, true, Reason::Weapon,
                    "CharacterDiedFromWeapon"},
        ContactCase{"DeadlyObstacleKills", Kind::Deadly, false, false, true, Reason::Weapon,
                    "CharacterDiedFromWeapon"},
        ContactCase{"DeadlyObstacleTouchedByThePoleDoesNot", Kind::Deadly, true, true, false, Reason::Fall, ""},
        ContactCase{"TeslaKillsWithItsOwnReason", Kind::Tesla, false, false, true, Reason::Tesla,
                    "CharacterDiedFromTesla"},
        ContactCase{"TeslaTouchedByThePoleDoesNot", Kind::Tesla, true, true, false, Reason::Fall, ""},
        ContactCase{"LaserKillsWithItsOwnReason", Kind::Laser, false, false, true, Reason::Laser,
                    "CharacterDiedFromLaser"},
        ContactCase{"LaserTouchedByThePoleDoesNot", Kind::Laser, false, true, false, Reason::Fall, ""},
        ContactCase{"TrampolineNeverKills", Kind::Trampoline, true, false, false, Reason::Fall, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RunnerDeath, RunningIntoADeadlyObstacleLeavesAGravestoneAndComesBackBehindASecondLater) {
  RunnerGame game;
  game.Ground(-20.0f, 400.0f);
  game.StartRace();
  game.Frames(10);
  const float wallZ = game.position().z + 12.0f;
  // Too high to vault over cleanly and right in the lane: a wall of saws.
  auto& saw = game.Element<Generation::Obstacle>("saw", {4.0f, 1.5f, wallZ}, {6.0f, 3.0f, 0.5f});
  saw.isDeadly = true;
  const std::size_t mark = game.game.Mark();
  ASSERT_TRUE(game.RunUntilIn<Character::Dead>(200));
  const float deathZ = game.position().z;
  EXPECT_EQ(game.player().GetLastDieReason(), Reason::Weapon);
  EXPECT_EQ(game.game.Count("CharacterDiedFromWeapon", mark), 1);
  EXPECT_EQ(Kestro::Managers::PoolsManager::GetPoolActiveElements<Entities::Gravestone>().size(), 1u);
  EXPECT_EQ(Kestro::Managers::PoolsManager::GetPoolActiveElements<Entities::CharacterMeat>().size(), 1u);
  game.Frames(30);
  EXPECT_TRUE(game.player().IsIn<Character::Dead>()) << "still dead half a second later";
  game.Frames(40);
  EXPECT_EQ(game.game.Count("CharacterWarped", mark), 1);
  EXPECT_FALSE(game.player().IsIn<Character::Dead>());
  EXPECT_LT(game.position().z, deathZ - 4.0f) << "back behind the point of death";
}

// Ground up to `from` and on from `to`, a gap's volume between, and a runner without a pole, so
// it runs into the gap.
void GapTrack(RunnerGame& game, float from, float to) {
  game.Ground(-20.0f, from);
  game.Ground(to, 400.0f);
  game.player().autoStickSpawn = false;
  game.player().stickSpawner->Reset();
  game.Element<Generation::Gap>("gap", {4.0f, -3.0f, (from + to) * 0.5f}, {6.0f, 6.0f, to - from}, true);
}

TEST(RunnerDeath, AGapSwallowsTheRunnerVisiblyAndGivesControlBackAtTheRespawn) {
  RunnerGame game;
  GapTrack(game, 30.0f, 60.0f);
  game.StartRace();
  const std::size_t mark = game.game.Mark();
  ASSERT_TRUE(game.RunUntilIn<Character::Dead>(400));
  EXPECT_EQ(game.player().GetLastDieReason(), Reason::Fall);
  EXPECT_EQ(game.game.Count("CharacterDiedFromGap", mark), 1);
  EXPECT_EQ(game.game.Count("PlayerLanded", mark), 1) << "the player's fall ends, into the death";
  EXPECT_EQ(game.game.Count("CharacterLanded", mark), 0);
  EXPECT_FALSE(game.player().IsControlAvailable());
  const float y = game.position().y;
  game.Frames(10);
  EXPECT_LT(game.position().y, y) << "the body keeps falling, in sight";
  game.Frames(60);
  EXPECT_EQ(game.game.Count("CharacterWarped", mark), 1);
  EXPECT_TRUE(game.player().IsControlAvailable());
  ASSERT_TRUE(game.RunUntilIn<Character::Run>(120));
  EXPECT_NEAR(game.position().y, 0.0f, 1e-3f) << "back on the ground before the gap";
}

// The body falls on, forward, for a second; the way back is searched from where it died, so a
// narrow gap does not bring it back on the far side.
TEST(RunnerDeath, AGapDeathComesBackBehindTheGapNotAcrossIt) {
  RunnerGame game;
  GapTrack(game, 30.0f, 34.0f);
  game.StartRace();
  const std::size_t mark = game.game.Mark();
  ASSERT_TRUE(game.RunUntilIn<Character::Dead>(400));
  ASSERT_EQ(game.player().GetLastDieReason(), Reason::Fall);
  const float deathZ = game.position().z;
  ASSERT_TRUE(game.game.RunUntil("CharacterWarped", 1, 120));
  EXPECT_LT(game.position().z, 30.0f) << "died at z " << deathZ << ": back before the gap";
  EXPECT_EQ(game.game.Count("CharacterWarped", mark), 1);
}

// A hole in the floor with no gap volume under it (or a push off a ledge) must not lose the runner
// for ever: far enough below its last ground it dies of the fall and comes back on the track.
TEST(RunnerDeath, ARunnerFallingWhereNoGapCatchesItDiesOfTheFallAndComesBack) {
  RunnerGame game;
  game.Ground(-20.0f, 30.0f);
  game.Ground(60.0f, 400.0f);
  game.player().autoStickSpawn = false;
  game.player().stickSpawner->Reset();
  game.StartRace();
  const std::size_t mark = game.game.Mark();
  ASSERT_TRUE(game.RunUntilIn<Character::Dead>(600)) << "still falling at y " << game.position().y;
  EXPECT_EQ(game.player().GetLastDieReason(), Reason::Fall);
  EXPECT_LT(game.position().y, -Character::lostFallDepth + 0.5f) << "not before it was well below the track";
  EXPECT_GT(game.position().y, -Character::lostFallDepth - 3.0f);
  EXPECT_EQ(game.game.Count("CharacterDiedFromGap", mark), 1);
  game.Frames(70);
  EXPECT_EQ(game.game.Count("CharacterWarped", mark), 1);
  ASSERT_TRUE(game.RunUntilIn<Character::Run>(120));
  EXPECT_NEAR(game.position().y, 0.0f, 1e-3f) << "back on the ground before the hole";
}

// A runner falling into a hole at speed drifts on and may leave the hole's volume before it is
// deep enough to die there (here the volume stops short of the hole's far side), then goes on
// under the floor beyond. It must die of the fall all the same, not fall for ever below the track.
TEST(RunnerDeath, ARunnerDriftingUnderTheFloorBeyondAHoleDiesOfTheFall) {
  RunnerGame game;
  game.Ground(-20.0f, 30.0f);
  game.Ground(34.5f, 400.0f);
  game.player().autoStickSpawn = false;
  game.player().stickSpawner->Reset();
  game.Element<Generation::Gap>("gap", {4.0f, -6.0f, 31.5f}, {6.0f, 12.0f, 3.0f}, true);
  game.StartRace();
  const std::size_t mark = game.game.Mark();
  ASSERT_TRUE(game.RunUntilIn<Character::Dead>(400));
  EXPECT_GT(game.position().z, 34.5f) << "it died under the floor beyond the hole";
  EXPECT_EQ(game.player().GetLastDieReason(), Reason::Fall);
  EXPECT_EQ(game.game.Count("CharacterDiedFromGap", mark), 1);
  ASSERT_TRUE(game.RunUntilIn<Character::Run>(200));
  EXPECT_NEAR(game.position().y, 0.0f, 1e-3f) << "back on the track";
}

TEST(RunnerContact, AHitInTheAirGivesTheUsedJumpBack) {
  RunnerGame game;
  game.Ground(-20.0f, 400.0f);
  game.StartRace();
  game.Frames(30);
  game.player().Warp(game.position() + glm::vec3(0, 4, 0));
  game.Frames(1);
  game.Tap();
  ASSERT_FALSE(game.player().IsJumpAvailable());
  auto& box = game.Element<Generation::Obstacle>("bouncer", game.position() + glm::vec3(0, 0, 3), {1, 1, 1});
  game.Frames(1);
  game.player().OnInteraction(box.GetComponent<Engine::Physics::BoxCollider>(), false, nullptr);
  EXPECT_TRUE(game.player().IsIn<Character::Fall>());
  EXPECT_TRUE(game.player().IsJumpAvailable());
}

TEST(RunnerContact, ContactsOffTheInteractableLayerAreDropped) {
  RunnerGame game;
  game.Ground(-20.0f, 400.0f);
  game.StartRace();
  game.Frames(10);
  auto& o = game.Box("deadly on the wrong layer", "Default", game.position() + glm::vec3(0, 1, 3), {1, 1, 1});
  auto& saw = o.AddComponent<Generation::Obstacle>();
  saw.isDeadly = true;
  game.Frames(1);
  game.player().OnInteraction(o.GetComponent<Engine::Physics::BoxCollider>(), false, nullptr);
  EXPECT_FALSE(game.player().IsIn<Character::Dead>());
}

// ---- the respawn point ----------------------------------------------------------------------------

struct RespawnCase {
  const char* name;
  // The track around a death at z = 100: ground pieces [z0, z1], and an obstacle's z (0 for none).
  std::vector<glm::vec2> ground;
  float obstacleZ;
  float expectedZ;  // where the runner comes back
  float expectedY;
};
class RespawnPoint : public ::testing::TestWithParam<RespawnCase> {};

TEST_P(RespawnPoint, WalksBackToWalkableGround) {
  const RespawnCase& c = GetParam();
  RunnerGame game;
  for (const glm::vec2& g : c.ground) game.Ground(g.x, g.y);
  if (c.obstacleZ != 0.0f) game.Element<Generation::Obstacle>("crate", {4.0f, 0.5f, c.obstacleZ}, {6.0f, 1.0f, 1.0f});
  auto& s = Managers::SettingsManager::application();
  s.characterRespawnBackwardOffset = {0.0f, 1.0f, 5.0f};
  game.player().transform().SetPosition({4.0f, 0.0f, 100.0f});
  game.Frames(1);
  const glm::vec3 p = game.player().CalculateRespawnPoint();
  EXPECT_NEAR(p.z, c.expectedZ, 1e-3f);
  EXPECT_NEAR(p.x, 4.0f, 1e-3f);
  EXPECT_NEAR(p.y, c.expectedY, 1e-3f) << "1 above what the last probe found";
}

INSTANTIATE_TEST_SUITE_P(
    Searches, RespawnPoint,
    ::testing::Values(
        // Probes at 2.5 and 5 behind both find ground: 5 behind.
        RespawnCase{"ClearGround", {{0.0f, 200.0f}}, 0.0f, 95.0f, 1.0f},
        // The probe 2.5 behind finds an obstacle: the search goes on to 5 beyond it.
        RespawnCase{"AnObstacleJustBehind", {{0.0f, 200.0f}}, 97.5f, 92.5f, 1.0f},
        // A bad probe 5 or more behind ends the search on it: on top of the obstacle.
        RespawnCase{"AnObstacleFiveBehindIsStoodOn", {{0.0f, 200.0f}}, 95.0f, 95.0f, 2.0f},
        // Ground only 2.5 behind, then nothing: the last probe that found walkable ground, not a
        // point off the track.
        RespawnCase{"NothingFurtherBehind", {{96.0f, 200.0f}}, 0.0f, 97.5f, 1.0f},
        // No probe of the search finds ground: the walk goes on back to the first that does.
        RespawnCase{"GroundOnlyFarBehind", {{0.0f, 81.0f}, {120.0f, 200.0f}}, 0.0f, 80.0f, 1.0f}),
    [](const auto& info) { return std::string(info.param.name); });

// The point the search finds has an obstacle 5 ahead of it, inside the new pole's 7 m sweep: the
// runner comes back further behind, where a pole fits, and has one before it runs on.
TEST(Respawn, ComesBackWhereANewPoleFits) {
  RunnerGame game;
  game.Ground(0.0f, 200.0f);
  auto& s = Managers::SettingsManager::application();
  s.characterRespawnBackwardOffset = {0.0f, 1.0f, 5.0f};
  game.Element<Generation::Obstacle>("crate", {4.0f, 1.0f, 100.0f}, {6.0f, 2.0f, 1.0f});
  game.player().transform().SetPosition({4.0f, 0.0f, 99.0f});
  game.Frames(1);
  const glm::vec3 found = game.player().CalculateRespawnPoint();
  ASSERT_NEAR(found.z, 94.0f, 1e-3f) << "5 behind the death point";
  const glm::vec3 chosen = game.player().ChooseRespawnPoint(game.position());
  EXPECT_LT(chosen.z, found.z);
  EXPECT_NEAR(chosen.y, 1.0f, 1e-3f) << "1 above the ground";
  game.player().stickSpawner->Reset();
  game.player().Warp(chosen);
  ASSERT_TRUE(game.RunUntilIn<Character::Run>(120));
  game.Frames(1);
  EXPECT_NE(game.player().stickSpawner->currentStick, nullptr);
  EXPECT_LT(game.player().transform().position().z, 99.0f);
}

}  // namespace
}  // namespace Kestro::Application
