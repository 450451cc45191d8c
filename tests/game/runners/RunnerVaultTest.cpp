// The vault and the jump, played with injected touches on a flat fixture track: a held finger
// plants the pole, the pole carries the runner up and forward, lifting the finger throws it off;
// the perfect window, the deferred release, a finger held through a landing, the air jump, and
// a tip over a gap.
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "game/core/ApplicationSettings.h"
#include "game/core/SettingsManager.h"
#include "game/runners/pole/Stick.h"
#include "game/runners/pole/StickPart.h"
#include "game/runners/pole/StickSpawner.h"
#include "tests/game/runners/RunnerFixture.h"

namespace Kestro::Application {
namespace {

using Entities::Character;
using Entities::Player;
using Testing::Payloads;
using Testing::RunnerGame;

// A race on a long flat track, a second in, pole in hand.
class VaultTest : public ::testing::Test {
 protected:
  VaultTest() {
    game.Ground(-20.0f, 400.0f);
    game.StartRace();
    game.Frames(60);
  }
  RunnerGame game;
};

TEST_F(VaultTest, AHeldFingerPlantsThePoleAndTheRunnerIsCarriedUpAndForward) {
  ASSERT_TRUE(game.player().haveStick());
  const std::size_t mark = game.game.Mark();
  const float z0 = game.position().z;
  game.Down();
  game.Frames(1);
  EXPECT_TRUE(game.player().IsIn<Character::Vault>());
  float highest = 0.0f;
  for (int i = 0; i < 30 && !game.player().IsIn<Character::Fall>(); ++i) {
    game.Frames(1);
    highest = std::max(highest, game.position().y);
  }
  EXPECT_TRUE(game.player().IsIn<Character::Fall>()) << "the vault ends by itself at 0.55 of the charge time";
  game.Up();
  ASSERT_TRUE(game.RunUntilIn<Character::Run>(300));
  EXPECT_GT(highest, 1.0f);
  EXPECT_GT(game.position().z, z0 + 8.0f);
  for (const char* e : {"CharacterStickGroundHit", "CharacterStickBendStarted", "CharacterJumped", "PlayerVaulted",
                        "CharacterLanded", "PlayerLanded"})
    EXPECT_EQ(game.game.Count(e, mark), 1) << e;
}

TEST_F(VaultTest, ALiftBeforeTheShortestVaultIsDeferredUntilIt) {
  game.Down();
  game.Frames(1);
  ASSERT_TRUE(game.player().IsIn<Character::Vault>());
  game.Up();
  game.Frames(5);  // 0.083 s
  EXPECT_TRUE(game.player().IsIn<Character::Vault>()) << "a vault lasts at least 0.15 s";
  game.Frames(6);  // past 0.15 s
  EXPECT_TRUE(game.player().IsIn<Character::Fall>());
}

TEST_F(VaultTest, ALiftInsideThePerfectWindowReportsAPerfectVault) {
  const std::size_t mark = game.game.Mark();
  game.Down();
  game.Frames(1);
  ASSERT_TRUE(game.player().IsIn<Character::Vault>());
  game.Frames(15);  // 16 steps of 1/60 s after the plant when the lift arrives: 0.267 s
  game.Up();
  game.Frames(2);
  EXPECT_THAT(Payloads(game.game, "PlayerVaulted", mark), ::testing::ElementsAre("[true]"));
}

TEST_F(VaultTest, AQuickLiftIsNotPerfect) {
  const std::size_t mark = game.game.Mark();
  game.Down();
  game.Frames(10);
  game.Up();
  game.Frames(10);
  EXPECT_THAT(Payloads(game.game, "PlayerVaulted", mark), ::testing::ElementsAre("[false]"));
}

struct WindowCase {
  const char* name;
  float seconds;
  bool perfect;
};
class PerfectWindow : public ::testing::TestWithParam<WindowCase> {};
TEST_P(PerfectWindow, BothBoundsAreExcluded) {
  EXPECT_EQ(Player::Vault::IsPerfect(GetParam().seconds), GetParam().perfect);
}
INSTANTIATE_TEST_SUITE_P(Releases, PerfectWindow,
                         ::testing::Values(WindowCase{"At0_24", 0.24f, false}, WindowCase{"At0_25", 0.25f, false},
                                           WindowCase{"At0_26", 0.26f, true}, WindowCase{"At0_29", 0.29f, true},
                                           WindowCase{"At0_30", 0.30f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

struct LeavingCase {
  const char* name;
  glm::vec3 measured;
  float perfect;
  bool tutorial;
  glm::vec3 leaving;
};
class LeavingSpeed : public ::testing::TestWithParam<LeavingCase> {};
TEST_P(LeavingSpeed, CapsZBeforeThePerfectFactorAndYAfterIt) {
  const LeavingCase& c = GetParam();
  const glm::vec3 v = Character::Vault::LeavingSpeed(c.measured, c.perfect, c.tutorial);
  EXPECT_NEAR(v.x, c.leaving.x, 1e-5f);
  EXPECT_NEAR(v.y, c.leaving.y, 1e-5f);
  EXPECT_NEAR(v.z, c.leaving.z, 1e-5f);
}
INSTANTIATE_TEST_SUITE_P(
    Vaults, LeavingSpeed,
    ::testing::Values(
        LeavingCase{"FastWithBonusIsCappedBeforeTheFactor", {0, 0.4f, 0.5f}, 0.2f, false, {0, 0.6f, 0.57f}},
        LeavingCase{"SlowWithoutBonus", {0.01f, 0.2f, 0.1f}, 0.0f, false, {0.01f, 0.34f, 0.14f}},
        LeavingCase{"DownwardStaysDownward", {0, -0.2f, 0.2f}, 0.1f, false, {0, -0.36f, 0.33f}},
        LeavingCase{"TutorialAlwaysTheSame", {0.02f, 0.1f, 0.9f}, 0.2f, true, {0.02f, 0.7f, 0.4f}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RunnerJump, OffTheGroundAJumpGivesNinetyPercentAndInTheAirTheFullForce) {
  RunnerGame game;
  game.Ground(-20.0f, 400.0f);
  game.StartRace();
  game.Frames(30);
  game.player().stickSpawner->Reset();
  game.player().autoStickSpawn = false;  // no pole: a tap jumps
  game.Frames(2);
  const auto& s = Managers::SettingsManager::application();
  game.Down();
  game.Frames(1);
  EXPECT_NEAR(game.player().GetCurrentSpeed().y, 0.9f * s.characterDoubleJumpForceY, 0.02f);
  game.Up();
  ASSERT_TRUE(game.RunUntilIn<Character::Fall>(10));
  game.Tap();
  // One late step of gravity after the jump set the speed.
  EXPECT_NEAR(game.player().GetCurrentSpeed().y, s.characterDoubleJumpForceY + s.characterGravity, 0.03f);
  EXPECT_FALSE(game.player().IsJumpAvailable()) << "the jump in the air is used up";
  const float vy = game.player().GetCurrentSpeed().y;
  game.Down();
  game.Frames(1);
  EXPECT_LT(game.player().GetCurrentSpeed().y, vy) << "a second tap in the air does not jump";
  EXPECT_TRUE(game.player().IsAutoVaultRequested()) << "it asks for a vault instead";
  game.Up();
  game.Frames(1);
  EXPECT_FALSE(game.player().IsAutoVaultRequested());
}

TEST(RunnerJump, AFingerHeldThroughALandingPlantsThePoleOnTheFirstRunFrame) {
  RunnerGame game;
  game.Ground(-20.0f, 400.0f);
  game.StartRace();
  game.Frames(60);
  // Up in the air with the jump used up, so a finger put down only asks for a vault.
  game.player().Warp(game.position() + glm::vec3(0, 3, 0));
  game.Frames(1);
  game.Tap();
  game.Down();
  game.Frames(1);
  ASSERT_TRUE(game.player().IsIn<Character::Fall>());
  ASSERT_TRUE(game.player().IsAutoVaultRequested());
  int runFrames = 0;
  for (int i = 0; i < 200 && !game.player().IsIn<Character::Vault>(); ++i) {
    game.Frames(1);
    if (game.player().IsIn<Character::Run>()) ++runFrames;
  }
  EXPECT_TRUE(game.player().IsIn<Character::Vault>());
  EXPECT_LE(runFrames, 1) << "planted on the first frame the pole could be planted";
}

TEST(RunnerJump, OnATrackBelowZeroTheNewPoleIsHeldWithinReachOfTheGroundAndPlanted) {
  RunnerGame game;
  game.Ground(-20.0f, 400.0f, -4.3f);
  game.player().transform().SetPosition({4.0f, -4.3f, 0.0f});
  game.player().stickSpawner->Reset();  // a new pole, taken on this track
  game.StartRace();
  game.Frames(60);
  ASSERT_TRUE(game.player().haveStick());
  game.Down();
  game.Frames(1);
  EXPECT_TRUE(game.player().IsIn<Character::Vault>());
}

TEST(RunnerJump, APoleTipOverAGapIsNotPlanted) {
  RunnerGame game;
  game.Ground(-20.0f, 20.0f);
  game.Ground(40.0f, 400.0f);
  game.StartRace();
  // Run until the tip is over the gap (it is held ahead of the runner).
  for (int i = 0; i < 300; ++i) {
    game.Frames(1);
    auto* stick = game.player().stickSpawner->currentStick;
    if (stick && stick->stickEnd->transform().position().z > 22.0f) break;
  }
  ASSERT_LT(game.position().z, 20.0f);
  game.Down();
  game.Frames(1);
  EXPECT_TRUE(game.player().IsIn<Character::Run>());
  EXPECT_TRUE(game.player().IsAutoVaultRequested()) << "the request waits while the finger is held";
}

}  // namespace
}  // namespace Kestro::Application
