// Collectables and specials: who may take them, what they pay, and the helicopter's flight. Each
// case lays a pooled element from its shipped template beside a booted race.
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "framework/resources/pools/PoolsManager.h"
#include "framework/resources/scenes/CameraManager.h"
#include "game/core/ApplicationSettings.h"
#include "game/core/Events.h"
#include "game/core/SettingsManager.h"
#include "game/generation/collectables/Coin.h"
#include "game/generation/collectables/Helicopter.h"
#include "game/generation/collectables/Key.h"
#include "game/generation/collectables/Plank.h"
#include "game/generation/collectables/Ring.h"
#include "game/generation/collectables/TrackTriggers.h"
#include "game/rewards/CounterManager.h"
#include "game/rewards/KeysManager.h"
#include "game/runners/Character.h"
#include "game/runners/pole/Stick.h"
#include "game/runners/pole/StickPart.h"
#include "game/runners/pole/StickSpawner.h"
#include "tests/game/runners/RunnerFixture.h"

namespace Kestro::Application {
namespace {

using Kestro::Managers::PoolsManager;
using Managers::CounterManager;
using Testing::RunnerGame;
namespace Gen = Generation;

template <class T>
T& Lay(const glm::vec3& at) {
  // The position is set inside the callback, so it is part of laying the element and not a later
  // move. The element belongs to its pool, and the tests hold just a reference to it.
  return PoolsManager::CreateElement<T>([&](T& e) { e.transform().SetPosition(at); });
}

// A runner that is not the player's: a rival's body on the runners' layer.
Engine::Physics::Collider& RivalBody(RunnerGame& game, const glm::vec3& at) {
  Engine::Object& o = game.world().CreateObject("rival");
  o.SetLayer(game.world().NameToLayer("Character"));
  o.transform().SetPosition(at);
  // The Character makes this body count as a runner, yet it is not the race's player. That is the
  // difference the collecting tests turn on.
  o.AddComponent<Entities::Character>();
  auto& body = o.AddComponent<Engine::Physics::CapsuleCollider>();
  return body;
}

// ---- who takes coins and rings --------------------------------------------------------------------

enum class Item { Coin, Ring };
// event is the announcement to count. A rival's case names the same event as the player's and
// expects it zero times.
struct TakeCase {
  const char* name;
  Item item;
  bool byPlayer;
  const char* event;
};

class Collecting : public ::testing::TestWithParam<TakeCase> {};

TEST_P(Collecting, OnlyThePlayersRunnerTakesIt) {
  const TakeCase& c = GetParam();
  RunnerGame game;
  game.StartRace();
  const glm::vec3 at = game.position() + glm::vec3(0, 0, 30);
  Gen::DynamicGenerationElement* item = nullptr;
  if (c.item == Item::Coin) item = &Lay<Gen::Coin>(at);
  else item = &Lay<Gen::Ring>(at);
  // Either way the collider is handed straight to the trigger method below, so the result does not
  // depend on the physics step bringing the two together.
  Engine::Physics::Collider& other = c.byPlayer ? *game.player().collider : RivalBody(game, at);
  // The currency is compared as a difference, so the amount held before the contact does not
  // matter.
  const int coinsBefore = CounterManager::values().currency;
  const std::size_t mark = game.game.Mark();
  item->OnTriggerEnter(other);
  item->OnTriggerEnter(other);  // a second touch takes nothing more
  EXPECT_EQ(game.game.Count(c.event, mark), c.byPlayer ? 1 : 0);
  // A taken item may stay active for a while before it returns to its pool; the wait covers that
  // and also gives a rival's item time to vanish wrongly.
  game.Frames(70);
  EXPECT_EQ(item->object().activeSelf(), !c.byPlayer) << "taken: back to its pool; passed by a rival: left in place";
  // A coin is worth one unit of currency. For a ring, the event and the return to the pool are
  // what is checked.
  if (c.item == Item::Coin) EXPECT_EQ(CounterManager::values().currency - coinsBefore, c.byPlayer ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Runners, Collecting,
                         ::testing::Values(TakeCase{"CoinByThePlayer", Item::Coin, true, "PlayerCoinCollected"},
                                           TakeCase{"CoinByARival", Item::Coin, false, "PlayerCoinCollected"},
                                           TakeCase{"RingByThePlayer", Item::Ring, true, "RingCollected"},
                                           TakeCase{"RingByARival", Item::Ring, false, "RingCollected"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The camera follows the runner through a ring: near the disc's plane the disc is hidden, else its
// tint would fill the whole picture for a few frames.
TEST(Rings, TheDiscHidesWhileTheCameraIsAboutToPassThroughIt) {
  RunnerGame game;
  game.StartRace();
  const Engine::Render::Camera* camera = Kestro::Managers::CameraManager::GetEngineCamera();
  ASSERT_NE(camera, nullptr);
  // The camera moves a little during the frame run below. Distances of 20 and 1 are far enough
  // apart for that not to matter.
  const glm::vec3 lens = camera->transform().position();
  Gen::Ring& far = Lay<Gen::Ring>(lens + glm::vec3(0, 0, 20));
  Gen::Ring& near = Lay<Gen::Ring>(lens + glm::vec3(0, 0, 1));
  // The rings are laid before this frame, which gives them the chance to compare their place with
  // the camera's and switch the disc.
  game.Frames(1);
  ASSERT_NE(far.plane, nullptr);
  ASSERT_NE(near.plane, nullptr);
  EXPECT_TRUE(far.plane->enabled());
  EXPECT_FALSE(near.plane->enabled());
}

// Through a real contact: the ring switches its collider off when it is taken, and the runner
// must still hear the same contact and get its boost.
TEST(Rings, ARingRunThroughGivesItsBoost) {
  RunnerGame game;
  game.Ground(-20.0f, 200.0f);
  game.StartRace();
  game.Frames(30);
  // Its volume is 1.4 to 4.6 m over its foot: laid low, the runner's body runs into it.
  Lay<Gen::Ring>(game.position() + glm::vec3(0, -1.5f, 8));
  const std::size_t mark = game.game.Mark();
  for (int i = 0; i < 120 && game.game.Count("RingCollected", mark) == 0; ++i) game.Frames(1);
  ASSERT_EQ(game.game.Count("RingCollected", mark), 1) << "the runner ran through the ring";
  // The boost lifts the runner: at least its upward speed, however fast it went before.
  const glm::vec3 boost = Managers::SettingsManager::application().characterRingBoost;
  const glm::vec3 speed = game.player().GetTotalSpeed();
  EXPECT_GE(speed.y, boost.y * 0.9f) << "speed (" << speed.x << ", " << speed.y << ", " << speed.z
                                     << ") after the ring";
}

// The launch runs two resets, each laying the track's first blocks; the key decision is made once,
// so the level the game starts on shows its key as it would through the menu.
TEST(Keys, TheLevelALaunchStartsOnShowsItsKey) {
  Testing::GameBoot game([] {
    Kestro::Managers::StorageManager::SetInt(Managers::CounterManager::levelKey, 1);
    Kestro::Managers::StorageManager::SetInt(Managers::KeysManager::lastLevelCollectedKey, 0);
    Kestro::Managers::StorageManager::SetInt(Managers::KeysManager::lastRandomLevelKey, 1);
  });
  game.ToMenu();
  ASSERT_EQ(game.Count("PostReset"), 2) << "the launch's two resets";
  const auto keys = PoolsManager::GetPoolActiveElements<Gen::Key>();
  ASSERT_EQ(keys.size(), 1u) << "level 1's key block is among the first laid";
  EXPECT_TRUE(keys[0]->object().activeSelf());
}

TEST(Keys, InALevelThatIsNotAKeyLevelEveryKeyGoesStraightBackToItsPool) {
  RunnerGame game(1);  // the first key level is drawn two to four levels on
  auto& key = Lay<Gen::Key>({4, 0, 40});
  // No frame is run after the laying, so the key must have gone back while it was being laid. The
  // object is still there to ask, since a pool keeps its elements.
  EXPECT_FALSE(key.object().activeSelf());
  EXPECT_TRUE(PoolsManager::GetPoolActiveElements<Gen::Key>().empty());
}

// ---- planks -----------------------------------------------------------------------------------------

struct PlankCase {
  const char* name;
  float height;   // the bar's height
  float runnerY;  // where the runner is when it reaches the plank
  bool barFirst;  // it touched the bar before it reached the plank's volume
  // The height is rounded down before it is multiplied: 7.9 becomes 7 and pays 35, where rounding
  // 7.9 times 5 would pay 39.
  int coins;
  const char* event;
};

class PlankReward : public ::testing::TestWithParam<PlankCase> {};

TEST_P(PlankReward, PaysFloorOfTheHeightTimesFiveForACleanJumpOnly) {
  const PlankCase& c = GetParam();
  RunnerGame game;
  auto& plank = Lay<Gen::Plank>({0, 0, 60});
  // Laying a plank draws a random height, so the case's own height has to be set afterwards.
  plank.SetHeight(c.height);
  // The runner is put level with the plank along the track, which leaves its height against the
  // bar's to decide: at 9 it clears a bar of 7.9, at 5 it does not.
  game.player().transform().SetPosition({4, c.runnerY, 60});
  const int before = CounterManager::values().currency;
  const std::size_t mark = game.game.Mark();
  // Touching the bar settles the plank as a failure, so entering the volume afterwards at a
  // clearing height pays nothing.
  if (c.barFirst) plank.ContactWithPlayer(game.player(), true);
  plank.OnTriggerEnter(*game.player().collider);
  plank.OnTriggerEnter(*game.player().collider);  // only the first contact counts
  EXPECT_EQ(CounterManager::values().currency - before, c.coins);
  EXPECT_EQ(game.game.Count(c.event, mark), 1);
  // The sum of both reactions is 1 and the expected one was counted just above, so the opposite
  // reaction did not occur.
  EXPECT_EQ(game.game.Count("PlankPositiveReaction", mark) + game.game.Count("PlankNegativeReaction", mark), 1);
  game.Frames(60);
  // The boards appear over the following frames, one event per board, whether the jump was paid or
  // not.
  EXPECT_EQ(game.game.Count("PlankBoardShown", mark), static_cast<int>(plank.boards.size()));
}

// The last two cases keep the bar at 7.9 like the first and change one thing: the runner's height
// in one, the earlier touch of the bar in the other. The 2.5 and 11.25 cases round down to 2 and
// 11, which pays 10 and 55.
INSTANTIATE_TEST_SUITE_P(
    Heights, PlankReward,
    ::testing::Values(PlankCase{"ClearedAt7_9Pays35", 7.9f, 9.0f, false, 35, "PlankPositiveReaction"},
                      PlankCase{"ClearedAtTheLowest", 2.5f, 3.0f, false, 10, "PlankPositiveReaction"},
                      PlankCase{"ClearedAtTheHighest", 11.25f, 12.0f, false, 55, "PlankPositiveReaction"},
                      PlankCase{"UnderTheBarPaysNothing", 7.9f, 5.0f, false, 0, "PlankNegativeReaction"},
                      PlankCase{"BarTouchedFirstPaysNothing", 7.9f, 9.0f, true, 0, "PlankNegativeReaction"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Plank, EachLayingDrawsAHeightInItsRangeAndPaysAgain) {
  RunnerGame game;
  for (int i = 0; i < 5; ++i) {
    auto& plank = Lay<Gen::Plank>({0, 0, 60});
    EXPECT_GE(plank.currentHeight, Gen::Plank::minHeight);
    EXPECT_LE(plank.currentHeight, Gen::Plank::maxHeight);
    // An earlier contact must not carry over into a new laying, or a reused plank would ignore the
    // next runner.
    EXPECT_FALSE(plank.isActivated);
    // Giving the plank back before the next round lets the pool hand the same one out again, which
    // is the case where old state could remain.
    plank.Destroy();
  }
}

// ---- the helicopter -----------------------------------------------------------------------------------

// A helicopter 20 ahead of the player, waited for until it follows the race.
Gen::Helicopter& Pursuing(RunnerGame& game) {
  // The ground is laid before the race starts and reaches far ahead, because the runner keeps
  // going through the long waits that follow.
  game.Ground(-20.0f, 2000.0f);
  game.StartRace();
  auto& heli = Lay<Gen::Helicopter>(game.position() + glm::vec3(-24, 0, 20));
  // The mark comes after the laying, so the flight start is counted within the wait below.
  const std::size_t mark = game.game.Mark();
  // The wait is longer than the take-off, so the helicopter is under way when it is returned.
  game.Frames(200);  // take-off lasts 2 s
  EXPECT_EQ(game.game.Count("HelicopterFlightStarted", mark), 1);
  // Either sign will do: the pursuit flag, or a forward speed already built up.
  EXPECT_TRUE(heli.isPursuitMode || heli.speedZ > 0.0f);
  return heli;
}

TEST(Helicopter, SlowsToAStopWhenThePlayerRunsBackwards) {
  RunnerGame game;
  Gen::Helicopter& heli = Pursuing(game);
  EXPECT_GT(heli.speedZ, 0.0f);
  // The runner is taken out of its running state first, so that running does not work against the
  // speed set in the loop.
  game.player().SetState<Entities::Character::Idle>();
  for (int i = 0; i < 120; ++i) {
    // The speed is written again before each frame, so the helicopter keeps meeting a backward
    // runner whatever the runner's own update does to it.
    game.player().SetCurrentSpeed({0, 0, -0.1f});
    game.Frames(1);
  }
  // The speed settles at 0 and does not follow the player's -0.1 below it: the helicopter waits
  // and does not fly backwards.
  EXPECT_NEAR(heli.speedZ, 0.0f, 1e-3f);
  // Stopping is not leaving, so it must not have gone back to its pool.
  EXPECT_TRUE(heli.object().activeSelf());
}

// The helicopter wanders beside the race for its whole pursuit, even while it keeps changing its
// speed (here the player stands, so it brakes again every second).
TEST(Helicopter, KeepsWanderingWhileItChangesSpeed) {
  RunnerGame game;
  Gen::Helicopter& heli = Pursuing(game);
  game.player().SetState<Entities::Character::Idle>();
  int moving = 0;
  glm::vec3 last = heli.transform().position();
  for (int frame = 0; frame < 8 * 60; ++frame) {
    game.player().SetCurrentSpeed({0, 0, 0});
    game.Frames(1);
    const glm::vec3 now = heli.transform().position();
    if (frame >= 4 * 60 && (std::abs(now.x - last.x) > 1e-4f || std::abs(now.y - last.y) > 1e-4f)) ++moving;
    last = now;
  }
  EXPECT_GT(moving, 60) << "frames of the last 4 s in which it drifted sideways or up and down";
  EXPECT_FALSE(heli.IsFlyingAway());
}

struct FinishCase {
  const char* name;
  bool won;
};

class HelicopterFinish : public ::testing::TestWithParam<FinishCase> {};

TEST_P(HelicopterFinish, FliesOffWhenTheRaceFinishesWhateverTheResult) {
  RunnerGame game;
  Gen::Helicopter& heli = Pursuing(game);
  // The height is read before the finish is announced, as the base for the climb measured below.
  const float y = heli.transform().position().y;
  if (GetParam().won) Events::LevelSucceed().Call(1, 1);
  else Events::LevelFailed().Call(1, 3);
  // The result is announced before the finish in both cases. The finish event is raised directly,
  // with no change of state through StatesManager, and the helicopter must react inside this call,
  // as no frame runs before the next checks.
  Events::FinishState().Call();
  EXPECT_TRUE(heli.IsFlyingAway());
  EXPECT_FALSE(heli.isPursuitMode);
  // The first wait covers the climb and the second the return to the pool; checking the height
  // after both would find an element already put away.
  game.Frames(100);
  EXPECT_GT(heli.transform().position().y, y + 40.0f) << "climbing away";
  game.Frames(100);
  EXPECT_FALSE(heli.object().activeSelf()) << "back in its pool a second after the climb";
}

INSTANTIATE_TEST_SUITE_P(Results, HelicopterFinish,
                         ::testing::Values(FinishCase{"Won", true}, FinishCase{"Lost", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- boards and markers -----------------------------------------------------------------------------

TEST(AccelerationBoard, AnnouncesEveryRunnerThatEntersIt) {
  RunnerGame game;
  auto& board = Lay<Gen::AccelerationBoard>({0, 0, 60});
  const std::size_t mark = game.game.Mark();
  board.OnTriggerEnter(*game.player().collider);
  // Unlike a coin or a ring, the board announces the rival too, so two entries give two events.
  board.OnTriggerEnter(RivalBody(game, {0, 0, 60}));
  EXPECT_EQ(game.game.Count("CharacterBoosted", mark), 2);
}

TEST(TutorialTrigger, AnnouncesAPoleOnceAsItsSegmentsEnterAndAgainAfterTheyLeft) {
  RunnerGame game;
  game.Ground(-20.0f, 400.0f);
  game.StartRace();
  // A few frames of the race pass before the runner's current pole is looked up; the assertion
  // below guards the pointers taken from it.
  game.Frames(5);
  Entities::Stick* stick = game.player().stickSpawner->currentStick;
  ASSERT_NE(stick, nullptr);
  auto& trigger = Lay<Gen::TutorialTrigger>(game.position() + glm::vec3(0, 0, 40));
  // A pole is made of three segments with a collider each, so one pole crossing the trigger causes
  // three contacts that must count as one.
  Engine::Physics::Collider* parts[] = {stick->stickStart->GetComponent<Engine::Physics::Collider>(),
                                        stick->stickCenter->GetComponent<Engine::Physics::Collider>(),
                                        stick->stickEnd->GetComponent<Engine::Physics::Collider>()};
  const std::size_t mark = game.game.Mark();
  trigger.OnTriggerEnter(*game.player().collider);  // the body is no pole
  EXPECT_EQ(game.game.Count("TutorialTriggerEnter", mark), 0);
  for (auto* p : parts) trigger.OnTriggerEnter(*p);
  EXPECT_EQ(game.game.Count("TutorialTriggerEnter", mark), 1);
  // All three segments leave, which empties the trigger. Only then does a new entry count as
  // another pass.
  for (auto* p : parts) trigger.OnTriggerExit(*p);
  // One end segment is enough to announce the pole; the trigger does not wait for the other two.
  trigger.OnTriggerEnter(*parts[2]);
  EXPECT_EQ(game.game.Count("TutorialTriggerEnter", mark), 2);
  stick->isJumpAnimation = true;
  // The segment leaves first, so the trigger is empty again and the entry below would be announced
  // if the pole were not in its jump.
  trigger.OnTriggerExit(*parts[2]);
  trigger.OnTriggerEnter(*parts[2]);
  EXPECT_EQ(game.game.Count("TutorialTriggerEnter", mark), 2) << "a pole in its jump does not count";
}

TEST(SpeedReducers, TakeAllTheSpeedModification) {
  RunnerGame game;
  // A factor of 0 leaves nothing of the speed modification; it does not mean that nothing is taken
  // away. The wall and the reducer must agree on this, and no race is needed to ask them.
  EXPECT_EQ(Lay<Gen::SpeedReducingWall>({0, 0, 60}).GetZSpeedReductionFactor(), 0.0f);
  EXPECT_EQ(Lay<Gen::SpeedReducer>({0, 0, 70}).GetZSpeedReductionFactor(), 0.0f);
}

}  // namespace
}  // namespace Kestro::Application
