// The rivals: the rubber band, where and when bots are placed, what their look-ahead acts on,
// their label beside the crown and death, and the race order over three runners.
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/WorldText.h"
#include "framework/resources/scenes/CameraManager.h"
#include "framework/resources/pools/PoolsManager.h"
#include "game/core/ApplicationSettings.h"
#include "game/core/SettingsManager.h"
#include "game/generation/collectables/TrackTriggers.h"
#include "game/generation/obstacles/Obstacles.h"
#include "game/runners/Bot.h"
#include "game/runners/BotsManager.h"
#include "game/runners/CharacterPlace.h"
#include "game/runners/CharactersManager.h"
#include "game/runners/effects/Crown.h"
#include "tests/game/runners/RunnerFixture.h"

namespace Kestro::Application {
namespace {

using Entities::Bot;
using Entities::Character;
using Managers::CharactersManager;
using Testing::RunnerGame;

// ---- the rubber band ---------------------------------------------------------------------------------

struct BandCase {
  const char* name;
  // A negative distance puts the point the bot aims for ahead of the player: with the player at
  // 245 and -5, that point is z = 250.
  float botZ, playerZ, levelLength, randomSpeed, distance;
  float expected;
};
class RubberBand : public ::testing::TestWithParam<BandCase> {};
// RubberBand needs no runner or world, so the formula is checked on plain numbers, apart from the
// per-bot draws of pace and distance.
TEST_P(RubberBand, FollowsPaceTimesOnePlusCatchUp) {
  const BandCase& c = GetParam();
  EXPECT_NEAR(Bot::RubberBand(c.botZ, c.playerZ, c.levelLength, c.randomSpeed, c.distance), c.expected, 1e-5f);
}
INSTANTIATE_TEST_SUITE_P(
    Cases, RubberBand,
    ::testing::Values(
        // distanceToPlayer −5 level with the player: catch-up 0.15 at the start (pace 1).
        BandCase{"AimingFiveAheadLevelWithThePlayer", 0.0f, 0.0f, 500.0f, 1.0f, -5.0f, 1.15f},
        // 70 behind the player: catch-up clamped to 2, so three times the pace.
        BandCase{"SeventyBehindIsClampedToTwo", 0.0f, 70.0f, 500.0f, 1.0f, 0.0f, 3.0f},
        // Far ahead of its point: catch-up clamped to −0.3 (pace 0.92 a fifth of the way).
        BandCase{"FarAheadIsClampedToMinusThreeTenths", 100.0f, 0.0f, 500.0f, 1.0f, 0.0f, 0.92f * 0.7f},
        // At the finish the pace is randomSpeed × 0.6, whatever the player does.
        BandCase{"SlowestBotAtTheFinish", 500.0f, 500.0f, 500.0f, 0.8f, 0.0f, 0.48f},
        BandCase{"FastestBotAtTheFinish", 500.0f, 500.0f, 500.0f, 1.2f, 0.0f, 0.72f},
        BandCase{"BeyondTheFinishTheFractionIsClamped", 800.0f, 800.0f, 500.0f, 1.2f, 0.0f, 0.72f},
        BandCase{"HalfWay", 250.0f, 245.0f, 500.0f, 1.0f, -5.0f, 0.8f}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- placing the bots ------------------------------------------------------------------------------

TEST(BotsManager, TheTutorialLevelHasNoBotsAndThePlayerIsAlwaysFirst) {
  // The first argument is the level, and 0 is the tutorial. With the player as the only character,
  // the place is 1, since places count from 1.
  RunnerGame game(0, true);
  EXPECT_TRUE(Kestro::Managers::PoolsManager::GetPoolActiveElements<Bot>().empty());
  ASSERT_EQ(CharactersManager::GetAllCharacters().size(), 1u);
  EXPECT_EQ(CharactersManager::GetPlayerPosition(), 1);
}

TEST(BotsManager, AnOrdinaryLevelHasTwoNamedColouredBotsOnTheStartLine) {
  RunnerGame game(1, true);
  const auto bots = Kestro::Managers::PoolsManager::GetPoolActiveElements<Bot>();
  ASSERT_EQ(bots.size(), 2u);
  const auto& settings = Managers::SettingsManager::application();
  // Gathered first and compared without order, so the test doesn't depend on which bot the pool
  // lists first.
  std::vector<float> xs;
  for (Bot* bot : bots) {
    xs.push_back(bot->transform().position().x);
    EXPECT_EQ(bot->transform().position().z, 0.0f);
    EXPECT_TRUE(bot->IsIn<Character::Idle>());
    EXPECT_THAT(settings.botNames, ::testing::Contains(bot->characterName));
    EXPECT_THAT(settings.botColors, ::testing::Contains(bot->color()));
    EXPECT_NE(bot->color(), settings.playerColor);
    // Both values are drawn per bot, so only their ranges can be checked. The ends 0.8 and 1.2 are
    // the slowest and fastest bots of the rubber band cases.
    EXPECT_GE(bot->GetRandomSpeedModification(), 0.8f);
    EXPECT_LE(bot->GetRandomSpeedModification(), 1.2f);
    EXPECT_GE(bot->GetDistanceToPlayer(), -13.0f);
    EXPECT_LE(bot->GetDistanceToPlayer(), 0.0f);
  }
  EXPECT_THAT(xs, ::testing::UnorderedElementsAre(-4.0f, 0.0f));
  // Both names come from the same list, so being in it isn't enough: the two rivals must also
  // differ from each other.
  EXPECT_NE(bots[0]->characterName, bots[1]->characterName);
  EXPECT_NE(bots[0]->index, bots[1]->index) << "their sweeps fall on different frames";
  EXPECT_EQ(CharactersManager::GetAllCharacters().size(), 3u);
}

TEST(BotsManager, TheRaceStartsForTheBotsWithThePlayer) {
  RunnerGame game(1, true);
  // Centre 190 and length 420 make the ground run from z = -20 to 400, with its top at y = 0. The
  // 16 units of width carry the bots' lanes at x = -4 and 0 as well as the player's.
  game.Box("wide ground", "Ground", {0.0f, -0.5f, 190.0f}, {16.0f, 1.0f, 420.0f});
  game.StartRace();
  // Half a second at 60 frames per second, enough to leave Idle and cover more than one unit.
  game.Frames(30);
  for (Bot* bot : Kestro::Managers::PoolsManager::GetPoolActiveElements<Bot>()) {
    EXPECT_FALSE(bot->IsIn<Character::Idle>());
    EXPECT_GT(bot->transform().position().z, 1.0f);
  }
}

// The band is the bot's own pace forward. A push backwards is the obstacle's: far behind the
// player, with the band at its largest, it must not throw the bot back three times as far.
TEST(BotPace, TheBandSpeedsTheBotForwardButLeavesAPushBackwardsAsItIs) {
  RunnerGame game(1, true);
  game.Box("wide ground", "Ground", {0.0f, -0.5f, 190.0f}, {16.0f, 1.0f, 420.0f});
  game.StartRace();
  game.Frames(2);
  Bot& bot = *Kestro::Managers::PoolsManager::GetPoolActiveElements<Bot>().front();
  // Fixes the pace at 1 and the aimed distance at 0. With the bot's own draws, the gap to its
  // point, and so the band, would differ from run to run.
  bot.SetRandomDraws(1.0f, 0.0f);
  // The player is moved, not the bot, and one frame then runs before the band is read. At 70
  // behind, the catch-up is at or near its limit of 2.
  game.player().transform().SetPosition({4.0f, 0.0f, bot.transform().position().z + 70.0f});
  game.Frames(1);
  const float band = bot.GetBotSpeedModification();
  ASSERT_GT(band, 2.5f) << "70 behind: close to three times the pace";
  const float global = Managers::SettingsManager::application().botSpeedModification;
  // The same speed is set forwards and then backwards with no frame in between, so the band cannot
  // change and any factor common to both directions cancels in the ratio. What remains is band ×
  // global; if the band also scaled the push backwards, the ratio would come out as 1.
  bot.SetCurrentSpeed({0.0f, 0.0f, 0.2f});
  const float forward = bot.GetTotalSpeed().z;
  bot.SetCurrentSpeed({0.0f, 0.0f, -0.2f});
  const float backward = bot.GetTotalSpeed().z;
  ASSERT_GT(forward, 0.0f);
  EXPECT_NEAR(forward / -backward, band * global, 1e-3f);
}

// ---- the look-ahead ------------------------------------------------------------------------------

enum class Ahead { Plain, Trampoline, Board, PlainAndTrampoline, Nothing };
struct SweepCase {
  const char* name;
  Ahead ahead;
  bool acts;
};
class LookAhead : public ::testing::TestWithParam<SweepCase> {};
TEST_P(LookAhead, ActsOnObstaclesButRunsOntoTrampolinesAndBoards) {
  const SweepCase& c = GetParam();
  RunnerGame game(1, true);
  game.Box("wide ground", "Ground", {0.0f, -0.5f, 50.0f}, {16.0f, 1.0f, 120.0f});
  Bot& bot = *Kestro::Managers::PoolsManager::GetPoolActiveElements<Bot>().front();
  // The sweep goes straight along z, so whatever is put ahead must share the bot's x to be met.
  const float x = bot.transform().position().x;
  // In the combined case the wall's near face is at z = 5.75 and the trampoline's at 3.5, both
  // within the sweep's reach of 10. The nearer one decides: the bot runs onto the trampoline and
  // the wall behind it is not acted on.
  if (c.ahead == Ahead::Plain || c.ahead == Ahead::PlainAndTrampoline)
    game.Element<Generation::Obstacle>("wall", {x, 0.5f, 6.0f}, {1.0f, 1.0f, 0.5f});
  if (c.ahead == Ahead::Trampoline || c.ahead == Ahead::PlainAndTrampoline)
    game.Element<Generation::Trampoline>("trampoline", {x, 0.2f, 4.0f}, {1.0f, 0.4f, 1.0f});
  if (c.ahead == Ahead::Board) game.Element<Generation::AccelerationBoard>("board", {x, 0.1f, 4.0f}, {1.0f, 0.2f, 1.0f}, true);
  game.Frames(2);  // the colliders settle into the physics world
  // The race has not been started, so the bot still stands at z = 0 and the distances above hold.
  EXPECT_EQ(bot.SweepFindsObstacle({0, 0, 1}, 10.0f, true), c.acts);
}
INSTANTIATE_TEST_SUITE_P(Cases, LookAhead,
                         ::testing::Values(SweepCase{"PlainObstacle", Ahead::Plain, true},
                                           SweepCase{"Trampoline", Ahead::Trampoline, false},
                                           SweepCase{"AccelerationBoard", Ahead::Board, false},
                                           SweepCase{"ObstacleBehindATrampoline", Ahead::PlainAndTrampoline, false},
                                           SweepCase{"Nothing", Ahead::Nothing, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LookAhead, ABotWithAPolePlantsItBeforeAWallInItsWay) {
  RunnerGame game(1, true);
  game.Box("wide ground", "Ground", {0.0f, -0.5f, 50.0f}, {16.0f, 1.0f, 120.0f});
  Bot& bot = *Kestro::Managers::PoolsManager::GetPoolActiveElements<Bot>().front();
  const float x = bot.transform().position().x;
  game.Element<Generation::Obstacle>("wall", {x, 1.0f, 12.0f}, {2.0f, 2.0f, 0.5f});
  game.StartRace();
  bool vaulted = false;
  // Looks after every frame and stops at the first Vault, for up to two seconds. The stop matters
  // for the position check below: it has to see where the pole was planted, not where the bot is
  // after the vault.
  for (int i = 0; i < 120 && !vaulted; ++i) {
    game.Frames(1);
    vaulted = bot.IsIn<Character::Vault>();
  }
  EXPECT_TRUE(vaulted);
  EXPECT_LT(bot.transform().position().z, 12.0f) << "planted before reaching the wall";
}

TEST(LookAhead, EachBotSweepsOnOneFrameInSix) {
  RunnerGame game(1, true);
  Bot& bot = *Kestro::Managers::PoolsManager::GetPoolActiveElements<Bot>().front();
  int sweeps = 0;
  // Sixty frames are ten whole rounds of six, so the count is 10 whatever the bot's turn in the
  // round. canRaycast is asked once before each frame, so no frame is counted twice.
  for (int i = 0; i < 60; ++i) {
    if (bot.canRaycast()) ++sweeps;
    game.Frames(1);
  }
  EXPECT_EQ(sweeps, 10);
  // The turns within a round are 0 to 5, so 6 never comes up; twelve frames cover two full rounds.
  // Code that hands out indices must stay within that range or the bot runs blind.
  bot.index = 6;
  bool ever = false;
  for (int i = 0; i < 12; ++i) {
    ever = ever || bot.canRaycast();
    game.Frames(1);
  }
  EXPECT_FALSE(ever) << "an index outside 0-5 never looks ahead";
}

// ---- the label -------------------------------------------------------------------------------------

TEST(BotLabel, ShowsNameAndPlaceInTheRaceOnlyAndNeverWithTheCrown) {
  RunnerGame game(1, true);
  game.Box("wide ground", "Ground", {0.0f, -0.5f, 190.0f}, {16.0f, 1.0f, 420.0f});
  Bot& bot = *Kestro::Managers::PoolsManager::GetPoolActiveElements<Bot>().front();
  // The label exists before the race and is merely hidden, so the checks below are about
  // visibility and not about creation.
  ASSERT_NE(bot.place, nullptr);
  EXPECT_FALSE(bot.place->IsVisible()) << "not in the menu";
  game.StartRace();
  game.Frames(2);
  EXPECT_TRUE(bot.place->IsVisible());
  EXPECT_EQ(bot.place->nickText->text, bot.characterName);
  EXPECT_TRUE((bot.place->nickText->enabled() && bot.place->nickText->object().activeInHierarchy())) << "drawn";
  EXPECT_TRUE(bot.place->nickText->Refresh()) << "with a picture";
  // The expected text is worked out from the current order, as the bot's place after two frames is
  // not fixed.
  EXPECT_EQ(bot.place->placeText->text, std::to_string(CharactersManager::GetCharacterPosition(&bot)));
  // Crown and label exclude each other. No frame runs between these calls and their checks, so
  // ShowCrown and HideCrown must switch the label themselves and at once.
  bot.ShowCrown();
  EXPECT_TRUE(bot.GetCrown()->IsShown());
  EXPECT_FALSE(bot.place->IsVisible());
  bot.HideCrown();
  EXPECT_FALSE(bot.GetCrown()->IsShown());
  EXPECT_TRUE(bot.place->IsVisible());
}

TEST(BotLabel, ADeadBotShowsNoLabelUntilItRespawns) {
  RunnerGame game(1, true);
  game.Box("wide ground", "Ground", {0.0f, -0.5f, 190.0f}, {16.0f, 1.0f, 420.0f});
  Bot& bot = *Kestro::Managers::PoolsManager::GetPoolActiveElements<Bot>().front();
  game.StartRace();
  // The bot has to be running with its label visible, or the hidden label after the death would
  // prove nothing.
  game.Frames(20);
  bot.Die(Character::DeathReason::Weapon);
  EXPECT_FALSE(bot.place->IsVisible());
  // Half a second after the death the bot is still dead, so a label that a frame update switched
  // back on would be caught here. The next 40 frames bring the total to 70, past the respawn at
  // 60.
  game.Frames(30);
  EXPECT_FALSE(bot.place->IsVisible());
  game.Frames(40);  // the respawn comes 1 s after the death
  EXPECT_FALSE(bot.IsIn<Character::Dead>());
  EXPECT_TRUE(bot.place->IsVisible());
}

// A far label keeps its size on screen (it grows with the distance), up to its cap; a near one
// keeps its authored size.
TEST(BotLabel, AFarLabelGrowsWithTheDistanceUpToItsCapAndANearOneDoesNot) {
  RunnerGame game(1, true);
  game.Box("wide ground", "Ground", {0.0f, -0.5f, 190.0f}, {16.0f, 1.0f, 420.0f});
  Bot& bot = *Kestro::Managers::PoolsManager::GetPoolActiveElements<Bot>().front();
  Entities::CharacterPlace& label = *bot.place;
  // The cases describe distance / fullSizeDistance kept between 1 and maxGrowth: half the distance
  // stays at 1, one and a half times gives 1.5.
  const float full = label.fullSizeDistance;
  ASSERT_GT(full, 0.0f);
  ASSERT_GT(label.maxGrowth, 1.0f);
  // The table also limits how the label may be tuned: a maxGrowth below 1.5 fails the third case
  // and one above 100 fails the fourth.
  struct Case { float distance, growth; };
  for (const Case c : {Case{0.5f * full, 1.0f}, Case{full, 1.0f}, Case{1.5f * full, 1.5f},
                       Case{100.0f * full, label.maxGrowth}})
    EXPECT_FLOAT_EQ(label.GrowthAt(c.distance), c.growth) << "at " << c.distance;
  game.StartRace();
  game.Frames(2);
  // Put the bot far down the track: its label's scale follows in the next late step.
  bot.transform().SetPosition(bot.transform().position() + glm::vec3(0.0f, 0.0f, 40.0f));
  game.Frames(1);
  // The distance is measured after the frame, between the camera and the label itself, not the
  // bot. The 0.05 allows for either of them moving a little after the scale was set.
  const Engine::Transform& camera = Kestro::Managers::CameraManager::GetEngineCamera()->transform();
  const float distance = glm::distance(camera.position(), label.transform().position());
  EXPECT_NEAR(label.transform().localScale().x, label.GrowthAt(distance), 0.05f);
  // Without this, a label still within its full-size distance would pass with a scale of 1 and the
  // growth would go untested.
  EXPECT_GT(label.transform().localScale().x, 1.0f);
}

// ---- the race order ---------------------------------------------------------------------------------

struct OrderCase {
  const char* name;
  std::vector<float> start;   // z of runners 0, 1, 2, in list order
  std::vector<float> moved;   // z after the move
  std::vector<int> expected;  // runner indices in race order after one pass
  // Works as a yes or no: the test only tells 0 from anything else.
  int crownChanges;           // leader changes seen
};
class RaceOrderPass : public ::testing::TestWithParam<OrderCase> {};
TEST_P(RaceOrderPass, SwapsRunnersMoreThanHalfAMetreAheadInOnePass) {
  const OrderCase& c = GetParam();
  RunnerGame game(1, true);
  game.StartRace();
  // A copy of the list from before any move. Later calls return the runners in race order, so this
  // copy is what gives the indices 0, 1 and 2 their meaning.
  std::vector<Character*> runners = CharactersManager::GetAllCharacters();
  ASSERT_EQ(runners.size(), 3u);
  // Sets all three positions first and then calls OnUpdate by hand, so exactly one ordering pass
  // sees the complete move. Running a frame instead would also move the runners and blur the
  // half-metre limit.
  auto place = [&](const std::vector<float>& z) {
    for (std::size_t i = 0; i < 3; ++i) runners[i]->transform().SetPosition({runners[i]->transform().position().x, 0, z[i]});
    CharactersManager::OnUpdate();
  };
  place(c.start);
  std::vector<Character*> order = CharactersManager::GetAllCharacters();
  Character* leaderBefore = order.front();
  // Recorded, not assumed: when the leader stays, the crown must be as it was before, shown or
  // not.
  const int shownBefore = leaderBefore->GetCrown()->IsShown();
  place(c.moved);
  order = CharactersManager::GetAllCharacters();
  std::vector<int> got;
  // Turns each runner back into its index in the first list, so the order can be compared with
  // plain numbers.
  for (Character* r : order) got.push_back(static_cast<int>(std::find(runners.begin(), runners.end(), r) - runners.begin()));
  EXPECT_EQ(got, c.expected);
  if (c.crownChanges == 0) {
    EXPECT_EQ(order.front(), leaderBefore);
    EXPECT_EQ(order.front()->GetCrown()->IsShown(), shownBefore != 0) << "no change of leader, no crown change";
  } else {
    EXPECT_TRUE(order.front()->GetCrown()->IsShown());
    for (std::size_t i = 1; i < order.size(); ++i) EXPECT_FALSE(order[i]->GetCrown()->IsShown());
  }
}
INSTANTIATE_TEST_SUITE_P(
    Cases, RaceOrderPass,
    ::testing::Values(OrderCase{"HalfAMetreKeepsTheOrder", {10, 5, 0}, {10, 10.5f, 10.9f}, {0, 1, 2}, 0},
                      OrderCase{"JustOverHalfAMetreOvertakes", {10, 5, 0}, {10, 10.6f, 0}, {1, 0, 2}, 1},
                      OrderCase{"TheLastClimbsTwoPlacesInOnePass", {10, 5, 0}, {10, 5, 20}, {2, 0, 1}, 1},
                      OrderCase{"SecondAndThirdSwapWithoutACrown", {10, 5, 0}, {10, 5, 6}, {0, 2, 1}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Kestro::Application
