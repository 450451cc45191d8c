// The race around the runners: the perfect series and its bonus, the race order with its margin
// and the leader's crown, the finish coast, the pace whatever the frame rate, and the reset that
// returns every pooled element.
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "framework/core/Events.h"
#include "framework/resources/pools/PoolsManager.h"
#include "game/core/Events.h"
#include "game/generation/RaceView.h"
#include "game/runners/BotsManager.h"
#include "game/runners/CharactersManager.h"
#include "game/runners/PerfectModeManager.h"
#include "game/runners/effects/Crown.h"
#include "game/runners/effects/Effects.h"
#include "game/runners/pole/Stick.h"
#include "game/runners/pole/StickSpawner.h"
#include "tests/game/runners/RunnerFixture.h"

namespace Kestro::Application {
namespace {

using Entities::Character;
using Managers::CharactersManager;
using Managers::PerfectModeManager;
using Testing::Payloads;
using Testing::RunnerGame;

TEST(PerfectSeries, ThreePerfectVaultsTurnPerfectModeOnAndAMissTurnsItOff) {
  RunnerGame game;
  const std::size_t mark = game.game.Mark();
  for (bool perfect : {true, true, true, false, false}) Events::PlayerVaulted().Call(perfect);
  EXPECT_THAT(Payloads(game.game, "PlayerPerfectSeriesChanged", mark), ::testing::ElementsAre("[1]", "[2]", "[3]", "[0]"))
      << "a miss with the count already at 0 raises nothing";
  EXPECT_EQ(game.game.Count("PlayerPerfectModeEnabled", mark), 1);
  EXPECT_EQ(game.game.Count("PlayerPerfectModeDisabled", mark), 1);
  EXPECT_FALSE(PerfectModeManager::isPerfectModeOn());
}

TEST(PerfectSeries, EveryResetClearsTheSeriesWithoutEvents) {
  RunnerGame game;
  Events::PlayerVaulted().Call(true);
  Events::PlayerVaulted().Call(true);
  const std::size_t mark = game.game.Mark();
  Kestro::Events::Reset().Call();
  EXPECT_EQ(PerfectModeManager::GetPerfectMovesCount(), 0);
  EXPECT_EQ(game.game.Count("PlayerPerfectSeriesChanged", mark), 0);
}

// The bonus of a vault comes from the series before it: none for the first perfect vault, 0.1
// for the second, 0.2 from the third on, none for a vault that breaks the series.
struct BonusCase {
  const char* name;
  int seriesBefore;
  bool perfect;
  float bonus;
};
class PerfectBonus : public ::testing::TestWithParam<BonusCase> {};
TEST_P(PerfectBonus, GrowsWithTheSeriesBeforeTheVault) {
  const BonusCase& c = GetParam();
  RunnerGame game;
  game.Ground(-20.0f, 400.0f);
  game.StartRace();
  game.Frames(60);
  for (int i = 0; i < c.seriesBefore; ++i) Events::PlayerVaulted().Call(true);
  game.Down();
  game.Frames(1);
  ASSERT_TRUE(game.player().IsIn<Character::Vault>());
  auto* vault = dynamic_cast<Character::Vault*>(game.player().GetCurrentState());
  game.Frames(c.perfect ? 15 : 10);
  game.Up();
  game.Frames(2);
  EXPECT_NEAR(vault->perfectModification, c.bonus, 1e-6f);
}
INSTANTIATE_TEST_SUITE_P(Series, PerfectBonus,
                         ::testing::Values(BonusCase{"FirstPerfect", 0, true, 0.0f},
                                           BonusCase{"SecondPerfect", 1, true, 0.1f},
                                           BonusCase{"ThirdPerfect", 2, true, 0.2f},
                                           BonusCase{"FifthPerfect", 4, true, 0.2f},
                                           BonusCase{"MissAfterASeries", 3, false, 0.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

// A race on a long floor with a second runner from the player's pool standing still in for a rival.
Character& StartRaceWithAStandingRival(RunnerGame& game) {
  game.Ground(-20.0f, 400.0f);
  game.StartRace();
  auto& rival = Kestro::Managers::PoolsManager::CreateElement<Entities::Player>();
  rival.SetState<Character::Idle>();
  return rival;
}

TEST(RaceOrder, ARunnerMustLeadByMoreThanHalfAMetreToOvertakeAndTheLeaderGetsTheCrown) {
  RunnerGame game;
  Character& rival = StartRaceWithAStandingRival(game);
  Character& player = game.player();
  ASSERT_THAT(CharactersManager::GetAllCharacters(), ::testing::ElementsAre(&player, &rival));
  auto place = [&](float playerZ, float rivalZ) {
    player.transform().SetPosition({4, 0, playerZ});
    rival.transform().SetPosition({0, 0, rivalZ});
    CharactersManager::OnUpdate();
  };
  place(10.0f, 10.4f);
  EXPECT_EQ(CharactersManager::GetFirstCharacter(), &player) << "0.4 ahead is not enough";
  EXPECT_FALSE(rival.GetCrown()->IsShown());
  place(10.0f, 10.6f);
  EXPECT_EQ(CharactersManager::GetFirstCharacter(), &rival);
  EXPECT_EQ(CharactersManager::GetLastCharacter(), &player);
  EXPECT_EQ(CharactersManager::GetCharacterPosition(&player), 2);
  EXPECT_EQ(CharactersManager::GetPlayerPosition(), 2);
  EXPECT_TRUE(rival.GetCrown()->IsShown());
  EXPECT_FALSE(player.GetCrown()->IsShown());
  place(11.2f, 10.6f);
  EXPECT_EQ(CharactersManager::GetFirstCharacter(), &player);
  EXPECT_TRUE(player.GetCrown()->IsShown());
  EXPECT_FALSE(rival.GetCrown()->IsShown());
}

// The race order stands still once the level is over, while the runners behind race on: the
// track is cleared behind the hindmost runner by z, not behind the last one in that order.
TEST(RaceOrder, TheTrackIsClearedBehindTheHindmostRunnerEvenWhenTheOrderStandsStill) {
  RunnerGame game;
  Character& rival = StartRaceWithAStandingRival(game);
  Character& player = game.player();
  ASSERT_EQ(CharactersManager::GetLastCharacter(), &rival);
  player.transform().SetPosition({4, 0, 5.0f});  // no order pass: the rival stays last in order
  rival.transform().SetPosition({0, 0, 50.0f});
  EXPECT_FLOAT_EQ(Generation::RaceView::LastRunnerZ(), 5.0f);
}

TEST(RaceOrder, ADeadRunnerShowsNoCrown) {
  RunnerGame game;
  game.Ground(-20.0f, 400.0f);
  game.StartRace();
  game.player().Die(Character::DeathReason::Weapon);
  game.player().ShowCrown();
  EXPECT_FALSE(game.player().GetCrown()->IsShown());
}

// The crown comes in with a quick turn (70 degrees in 0.28 s), then turns on slowly for ever
// (70 degrees every 0.6 s).
TEST(RaceOrder, TheCrownOpensWithAQuickTurnThenSpinsOn) {
  RunnerGame game;
  game.Ground(-20.0f, 400.0f);
  game.StartRace();
  Entities::Crown& crown = *game.player().GetCrown();
  ASSERT_NE(crown.mesh, nullptr);
  const float start = crown.mesh->transform().localEulerAngles().y;
  game.player().ShowCrown();
  ASSERT_TRUE(crown.IsShown());
  auto turned = [&] {
    float d = crown.mesh->transform().localEulerAngles().y - start;
    while (d < -1.0f) d += 360.0f;
    return d;
  };
  game.Frames(17);  // 0.283 s
  EXPECT_NEAR(turned(), 70.0f, 8.0f) << "the opening turn";
  game.Frames(36);  // 0.6 s more
  EXPECT_NEAR(turned(), 140.0f, 10.0f) << "then 70 degrees every 0.6 s";
}

TEST(Finish, TheRunnerCoastsToAStopAndStandsStillAfterNineTenthsOfASecond) {
  RunnerGame game;
  game.Ground(-20.0f, 400.0f);
  Managers::LevelsManager::SetLevelLength(40.0f);
  game.StartRace();
  ASSERT_TRUE(game.RunUntilIn<Character::Finished>(400));
  const float mod = game.player().zSpeedModification;
  EXPECT_GT(mod, 0.5f);
  game.Frames(30);
  EXPECT_LT(game.player().zSpeedModification, mod * 0.6f) << "half-way down its one-second fall";
  EXPECT_TRUE(game.player().IsIn<Character::Finished>());
  game.Frames(26);
  EXPECT_TRUE(game.player().IsIn<Character::Idle>());
  const float z = game.position().z;
  game.Frames(30);
  EXPECT_EQ(game.position().z, z);
}

// However the runner crosses the line, it finishes: on the ground at once, in the air (over the
// line on its pole or in a jump) as soon as it is down again, on its first running step.
enum class Across { Running, Vaulting, Jumping };
struct AcrossCase {
  const char* name;
  Across how;
  bool inTheAir;  // over the line off the ground
};
class FinishAcross : public ::testing::TestWithParam<AcrossCase> {};
TEST_P(FinishAcross, TheRunnerFinishesOnTheGroundBeyondTheLine) {
  const AcrossCase& c = GetParam();
  RunnerGame game;
  game.Ground(-20.0f, 400.0f);
  constexpr float line = 40.0f;
  Managers::LevelsManager::SetLevelLength(line);
  if (c.how == Across::Jumping) {
    game.player().autoStickSpawn = false;
    game.player().stickSpawner->Reset();
  }
  game.StartRace();
  const float start = c.how == Across::Running ? 0.0f : line - 4.0f;
  for (int i = 0; i < 600 && game.position().z < start; ++i) game.Frames(1);
  if (c.how == Across::Vaulting) game.Down();
  if (c.how == Across::Jumping) game.Tap();
  float crossingY = -1.0f;
  int heldFrames = 0;
  for (int i = 0; i < 400 && !game.player().IsIn<Character::Finished>(); ++i) {
    game.Frames(1);
    if (c.how == Across::Vaulting && ++heldFrames == 16) game.Up();
    if (crossingY < 0.0f && game.position().z > line) crossingY = game.position().y;
  }
  ASSERT_GE(crossingY, 0.0f) << "the runner crossed the line";
  if (c.inTheAir) EXPECT_GT(crossingY, 0.5f) << "over the line in the air";
  else EXPECT_NEAR(crossingY, 0.0f, 1e-3f);
  ASSERT_TRUE(game.player().IsIn<Character::Finished>());
  EXPECT_TRUE(game.player().IsFinished());
  EXPECT_NEAR(game.position().y, 0.0f, 1e-3f) << "finished on the ground";
  EXPECT_GT(game.position().z, line);
  EXPECT_TRUE(Managers::LevelsManager::IsLevelFinished());
}
INSTANTIATE_TEST_SUITE_P(Ways, FinishAcross,
                         ::testing::Values(AcrossCase{"Running", Across::Running, false},
                                           AcrossCase{"VaultingOverTheLine", Across::Vaulting, true},
                                           AcrossCase{"JumpingOverTheLine", Across::Jumping, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Pace, TheRunnerCoversTheSameGroundPerSecondAtSixtyAndThirtyFramesAndLessBelowFifteen) {
  struct Case {
    float frameTime;
    float shareOfSixty;
  };
  float atSixty = 0.0f;
  for (const Case c : {Case{1.0f / 60.0f, 1.0f}, Case{1.0f / 30.0f, 1.0f}, Case{1.0f / 10.0f, 4.0f / 6.0f}}) {
    RunnerGame game;
    game.Ground(-20.0f, 2000.0f);
    game.player().autoStickSpawn = false;
    for (int i = 0; i < 300; ++i) game.world().Frame(c.frameTime);  // m settles on the frame rate
    game.StartRace();
    for (int i = 0; i < static_cast<int>(2.0f / c.frameTime); ++i) game.world().Frame(c.frameTime);  // full speed
    const float z0 = game.position().z;
    for (int i = 0; i < static_cast<int>(3.0f / c.frameTime + 0.5f); ++i) game.world().Frame(c.frameTime);
    const float perSecond = (game.position().z - z0) / 3.0f;
    if (atSixty == 0.0f) atSixty = perSecond;
    EXPECT_NEAR(perSecond, atSixty * c.shareOfSixty, atSixty * 0.03f) << c.frameTime;
  }
}

TEST(Reset, EveryPooledRunnerPoleAndEffectGoesBackBeforeTheNextLevel) {
  RunnerGame game;
  game.Ground(-20.0f, 400.0f);
  game.StartRace();
  game.Frames(30);
  game.player().Die(Character::DeathReason::Weapon);
  Entities::Player* before = &game.player();
  ASSERT_FALSE(Kestro::Managers::PoolsManager::GetPoolActiveElements<Entities::Gravestone>().empty());
  Kestro::Events::PreReset().Call();
  EXPECT_TRUE(Kestro::Managers::PoolsManager::GetPoolsActiveElements<Entities::Element>().empty());
  Kestro::Events::Reset().Call();
  Kestro::Events::PostReset().Call();
  EXPECT_EQ(CharactersManager::GetAllCharacters().size(), 1u + Managers::BotsManager::botCount)
      << "the player and the level's bots, made anew";
  EXPECT_TRUE(game.player().IsIn<Character::Idle>());
  EXPECT_EQ(game.position(), glm::vec3(4, 0, 0));
  EXPECT_EQ(&game.player(), before) << "the same pooled runner, taken again";
}

}  // namespace
}  // namespace Kestro::Application
