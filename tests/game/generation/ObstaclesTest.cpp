// What obstacles do on their side of a contact: which contacts count (the pole rules), the
// feedback, the push they give, and the kinds with a behaviour of their own. Each case lays a
// pooled obstacle from its shipped template beside a booted race.
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render/Light.h"
#include "framework/resources/pools/PoolsManager.h"
#include "game/core/Events.h"
#include "game/generation/obstacles/Obstacles.h"
#include "game/runners/effects/Effects.h"
#include "game/runners/pole/Stick.h"
#include "game/runners/pole/StickPart.h"
#include "game/runners/pole/StickSpawner.h"
#include "tests/game/runners/RunnerFixture.h"

namespace Kestro::Application {
namespace {

using Kestro::Managers::PoolsManager;
using Testing::RunnerGame;
namespace Gen = Generation;

// Takes an element of type T from its pool and places it in the callback, with the angles in
// degrees. The pool keeps ownership: the reference stays usable after Destroy, but a later Lay of
// the same type may hand out the same element.
template <class T>
T& Lay(const glm::vec3& at, const glm::vec3& euler = glm::vec3(0.0f)) {
  return PoolsManager::CreateElement<T>([&](T& e) {
    e.transform().SetPosition(at);
    e.transform().SetEulerAngles(euler);
  });
}

// ---- the pole rules ------------------------------------------------------------------------------

enum class Kind { Saw, Springboard, Trampoline, Tesla };
// JumpingPole is the same collider as Pole, with the pole's isJumpAnimation flag set.
enum class By { Body, Pole, JumpingPole };

// The event counts are exact, so 0 means the contact must raise no event of that sort. A row sets
// either bodyEvents or stickEvents, or neither when the contact is to be ignored.
struct RoutingCase {
  const char* name;
  Kind kind;
  By by;
  int bodyEvents;   // CharacterCollidedObstacle and PlayerCollidedObstacle
  int stickEvents;  // CharacterStickCollidedObstacle and PlayerStickCollidedObstacle
  bool blinks;
};

class ObstacleRouting : public ::testing::TestWithParam<RoutingCase> {};

// Calls OnInteractionEnter directly instead of steering the runner into the obstacle, so the
// result depends only on the kind, the collider and the jump flag.
TEST_P(ObstacleRouting, CountsTheBodyAlwaysAndAPoleOnlyAsTheRulesSay) {
  const RoutingCase& c = GetParam();
  RunnerGame game;
  // The ground, the started race and a few frames come first because the test needs a runner that
  // already holds a pole.
  game.Ground(-20.0f, 400.0f);
  game.StartRace();
  game.Frames(5);
  Entities::Stick* stick = game.player().stickSpawner->currentStick;
  ASSERT_NE(stick, nullptr) << "the runner carries a pole";
  // Far enough ahead that the runner does not reach the obstacle during the frames below, so the
  // contact made by hand is the one that gets counted.
  const glm::vec3 at = game.position() + glm::vec3(0, 0, 60);
  Gen::Obstacle* obstacle = nullptr;
  switch (c.kind) {
    case Kind::Saw: obstacle = &Lay<Gen::SawSlidingHorizontal>(at); break;
    case Kind::Springboard: obstacle = &Lay<Gen::Springboard>(at); break;
    case Kind::Trampoline: obstacle = &Lay<Gen::Trampoline>(at); break;
    case Kind::Tesla: obstacle = &Lay<Gen::Tesla>(at); break;
  }
  game.Frames(1);
  Engine::Physics::Collider* other = game.player().collider;
  // A pole touches with the collider at its end, so that one stands in for the body's collider in
  // both pole cases.
  if (c.by != By::Body) other = stick->stickEnd->GetComponent<Engine::Physics::Collider>();
  // Set in each case, also to false, so the result does not depend on what the pole was doing when
  // the frames stopped.
  stick->isJumpAnimation = c.by == By::JumpingPole;
  ASSERT_NE(other, nullptr);
  // Counting starts from this mark, which keeps events from starting the race and laying the
  // obstacle out of the totals.
  const std::size_t mark = game.game.Mark();
  obstacle->OnInteractionEnter(*other, nullptr);
  // The runner is the player, so a contact that counts raises the general character event and the
  // player event, once each.
  EXPECT_EQ(game.game.Count("CharacterCollidedObstacle", mark), c.bodyEvents);
  EXPECT_EQ(game.game.Count("PlayerCollidedObstacle", mark), c.bodyEvents);
  EXPECT_EQ(game.game.Count("CharacterStickCollidedObstacle", mark), c.stickEvents);
  EXPECT_EQ(game.game.Count("PlayerStickCollidedObstacle", mark), c.stickEvents);
  EXPECT_EQ(obstacle->BlinkAlpha() > 0.0f, c.blinks);
  if (c.blinks) {
    // Thirty frames are half a second at 60 frames a second, twice the time the fade takes.
    game.Frames(30);
    EXPECT_EQ(obstacle->BlinkAlpha(), 0.0f) << "the blink fades out in 0.25 s";
  }
}

// The saw and the tesla react to a pole unless it is in its jump; the springboard and the
// trampoline do not react to a pole even outside a jump. A contact that raises no event must not
// blink either.
INSTANTIATE_TEST_SUITE_P(
    Poles, ObstacleRouting,
    ::testing::Values(RoutingCase{"BodyOnSaw", Kind::Saw, By::Body, 1, 0, true},
                      RoutingCase{"PoleOnSaw", Kind::Saw, By::Pole, 0, 1, true},
                      RoutingCase{"PoleInItsJumpOnSaw", Kind::Saw, By::JumpingPole, 0, 0, false},
                      RoutingCase{"BodyOnSpringboard", Kind::Springboard, By::Body, 1, 0, true},
                      RoutingCase{"PoleOnSpringboard", Kind::Springboard, By::Pole, 0, 0, false},
                      RoutingCase{"PoleOnTrampoline", Kind::Trampoline, By::Pole, 0, 0, false},
                      RoutingCase{"PoleOnTesla", Kind::Tesla, By::Pole, 0, 1, true},
                      RoutingCase{"PoleInItsJumpOnTesla", Kind::Tesla, By::JumpingPole, 0, 0, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ObstacleRouting, AColliderOfNeitherARunnerNorAPoleIsIgnored) {
  RunnerGame game;
  auto& saw = Lay<Gen::SawBig>({0, 0, 50});
  // The box has a collider but belongs to no runner and no pole. It goes through the same entry
  // point as a real contact and must leave no event and no blink.
  Engine::Object& rock = game.Box("rock", "Interactable", {0, 0, 50}, {1, 1, 1});
  game.Frames(1);
  const std::size_t mark = game.game.Mark();
  saw.OnInteractionEnter(*rock.GetComponent<Engine::Physics::Collider>(), nullptr);
  EXPECT_EQ(game.game.Count("CharacterCollidedObstacle", mark), 0);
  EXPECT_EQ(saw.BlinkAlpha(), 0.0f);
}

// ---- push vectors --------------------------------------------------------------------------------

struct JellyCase {
  const char* name;
  float runnerZ;  // the jelly's centre stands at z = 50, 0.8 deep either side
  glm::vec3 push;
};

class JellyPush : public ::testing::TestWithParam<JellyCase> {};

// The height passed in is 1 in all cases, so the distance along the track alone decides. The near
// face is at 50 - 0.8 = 49.2: a runner at 49.2 still gets the upward push, while one at 48.9 is in
// front of the face and is thrown back.
TEST_P(JellyPush, UpFromAboveAndBackFromTheFront) {
  RunnerGame game;
  auto& jelly = Lay<Gen::SmallJellyBoard>({0, 0, 50});
  game.Frames(1);
  // The rows are laid out around a half length of 0.8, so a different collider stops the test
  // before the pushes are compared.
  ASSERT_NEAR(jelly.halfLength, 0.8f, 1e-3f) << "measured from its collider";
  const glm::vec3 push = jelly.GetPushVector({0.0f, 1.0f, GetParam().runnerZ});
  EXPECT_NEAR(push.x, GetParam().push.x, 1e-5f);
  EXPECT_NEAR(push.y, GetParam().push.y, 1e-5f);
  EXPECT_NEAR(push.z, GetParam().push.z, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Jelly, JellyPush,
                         ::testing::Values(JellyCase{"OnTopBehindTheCentre", 49.5f, {0, 0.5f, 0.05f}},
                                           JellyCase{"OnTopPastTheCentre", 50.6f, {0, 0.5f, 0.05f}},
                                           JellyCase{"AtTheNearEdge", 49.2f, {0, 0.5f, 0.05f}},
                                           JellyCase{"IntoTheFrontFace", 48.9f, {0, 0, -0.7f}},
                                           JellyCase{"WellInFront", 45.0f, {0, 0, -0.7f}}),
                         [](const auto& info) { return std::string(info.param.name); });

struct TiltCase {
  const char* name;
  float tilt;  // degrees about x
};

class TrampolinePush : public ::testing::TestWithParam<TiltCase> {};

// The push turns with the trampoline. At 30 degrees (0, 0.6, 0.3) becomes about (0, 0.37, 0.56),
// lower and faster along the track; at -30 it becomes about (0, 0.67, -0.04), almost straight up
// and slightly back.
TEST_P(TrampolinePush, ThrowsAtItsOwnTilt) {
  RunnerGame game;
  const float tilt = GetParam().tilt;
  auto& trampoline = Lay<Gen::Trampoline>({0, 0, 50}, {tilt, 0, 0});
  const float a = glm::radians(tilt);
  // (0, 0.6, 0.3) turned by the tilt about x.
  const glm::vec3 expected(0.0f, 0.6f * std::cos(a) - 0.3f * std::sin(a), 0.6f * std::sin(a) + 0.3f * std::cos(a));
  const glm::vec3 push = trampoline.GetPushVector({0, 0, 49});
  EXPECT_NEAR(push.x, expected.x, 1e-4f);
  EXPECT_NEAR(push.y, expected.y, 1e-4f);
  EXPECT_NEAR(push.z, expected.z, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Tilt, TrampolinePush,
                         ::testing::Values(TiltCase{"Flat", 0.0f}, TiltCase{"TiltedForward30", 30.0f},
                                           TiltCase{"TiltedBack30", -30.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

struct PushCase {
  const char* name;
  // A function and not an obstacle, because the table is built before any test body runs, while an
  // obstacle can be laid only once the test has its game. The lambdas in the table capture
  // nothing, so they convert to this pointer.
  Gen::Obstacle& (*lay)();
  glm::vec3 push;
};

class PushVectors : public ::testing::TestWithParam<PushCase> {};

TEST_P(PushVectors, EachKindGivesItsOwnSpeed) {
  RunnerGame game;
  Gen::Obstacle& obstacle = GetParam().lay();
  const glm::vec3 push = obstacle.GetPushVector({0, 0, 49});
  EXPECT_EQ(push, GetParam().push);
}

// The portals take their push from a field, so their lambda sets pushForce to a value no other row
// uses and expects exactly that back.
INSTANTIATE_TEST_SUITE_P(
    Kinds, PushVectors,
    ::testing::Values(PushCase{"Saw", [] -> Gen::Obstacle& { return Lay<Gen::SawBig>({0, 0, 50}); }, {0, 0, 0}},
                      PushCase{"Bomb", [] -> Gen::Obstacle& { return Lay<Gen::Bomb>({0, 0, 50}); }, {0, 0, -0.7f}},
                      PushCase{"BoxingGlove", [] -> Gen::Obstacle& { return Lay<Gen::BoxingGlove>({0, 0, 50}); }, {0, 0, -0.7f}},
                      PushCase{"Shaft", [] -> Gen::Obstacle& { return Lay<Gen::ShortWideShaft>({0, 0, 50}); }, {0, 0, -0.7f}},
                      PushCase{"Trap", [] -> Gen::Obstacle& { return Lay<Gen::Trap>({0, 0, 50}); }, {0, 0, -0.7f}},
                      PushCase{"Wall", [] -> Gen::Obstacle& { return Lay<Gen::InvisibleWallBouncer>({0, 0, 50}); }, {0, 0, -0.7f}},
                      PushCase{"Portals", [] -> Gen::Obstacle& {
                                 auto& p = Lay<Gen::PortalsPair>({0, 0, 50});
                                 p.pushForce = {0, 0.25f, 0.5f};
                                 return p;
                               }, {0, 0.25f, 0.5f}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- kinds with a behaviour of their own -------------------------------------------------------------

TEST(Trap, SpringsOnceAndNotAgainUntilItHasBeenThroughItsPool) {
  RunnerGame game;
  game.Ground(-20.0f, 400.0f);
  // Takes the pole away and stops new ones from coming, so that it is the runner's body that meets
  // the trap.
  game.player().autoStickSpawn = false;
  game.player().stickSpawner->Reset();
  game.StartRace();
  game.Frames(10);
  auto& trap = Lay<Gen::Trap>(game.position() + glm::vec3(0, 0, 12));
  ASSERT_TRUE(trap.IsArmed());
  // Taken after the trap is laid and before the runner reaches it, so the single contact expected
  // below falls inside the count.
  const std::size_t mark = game.game.Mark();
  game.Frames(180);  // the runner runs into it, is knocked back, runs on over it
  EXPECT_FALSE(trap.IsArmed());
  EXPECT_EQ(game.game.Count("CharacterCollidedObstacle", mark), 1) << "a sprung trap does not spring again";
  // Returns the trap to its pool. From here trap and again name the same object, so the checks on
  // again also show what the pool has reset.
  trap.Destroy();
  auto& again = Lay<Gen::Trap>({0, 0, 300});
  EXPECT_EQ(&again, &trap) << "the pool hands the same trap out again";
  EXPECT_TRUE(again.IsArmed()) << "re-armed by its pool";
  EXPECT_FLOAT_EQ(again.leftPart->transform().localEulerAngles().x, 0.0f);
}

// The side is read from x, and the middle of the track counts with the right: x = 0 turns the same
// way as x = 4.
struct ShaftCase {
  const char* name;
  float x;
  float turn;  // +1 turns one way, -1 the other
};

class RotatingShaftSide : public ::testing::TestWithParam<ShaftCase> {};

TEST_P(RotatingShaftSide, TurnsByItsSideOfTheTrack) {
  RunnerGame game;
  auto& shaft = Lay<Gen::ShortMediumShaft>({GetParam().x, 0, 60});
  const glm::vec3 before = shaft.transform().rotation() * glm::vec3(0, 0, 1);
  game.Frames(10);
  const glm::vec3 after = shaft.transform().rotation() * glm::vec3(0, 0, 1);
  // For a forward axis turned by an angle about +y the cross product's y is the sine of that
  // angle, so its sign gives the direction while the turn stays under half a circle. Multiplied by
  // the expected -1 or +1 it must come out positive.
  const float turned = glm::cross(before, after).y;  // positive: turned about +y
  EXPECT_GT(turned * GetParam().turn, 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Sides, RotatingShaftSide,
                         ::testing::Values(ShaftCase{"Left", -4.0f, -1.0f}, ShaftCase{"Middle", 0.0f, 1.0f},
                                           ShaftCase{"Right", 4.0f, 1.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

// The times in the steps below assume 60 frames a second. Two cannons share the wall, so each
// round of fire adds two events.
TEST(Cannon, FiresEveryThreeSecondsAndAFreshEnablingStartsANewRhythm) {
  RunnerGame game;
  auto& wall = Lay<Gen::CannonWall>({0, 0, 100});
  auto cannons = wall.object().GetComponentsInChildren<Gen::Cannon>(true);
  ASSERT_EQ(cannons.size(), 2u);
  const std::size_t mark = game.game.Mark();
  game.Frames(120);  // 2 s
  EXPECT_EQ(game.game.Count("CannonFired", mark), 0);
  // Both cannons go off and on again with no frame in between, so their timers restart together at
  // the 2 s mark.
  for (Gen::Cannon* c : cannons) c->object().SetActive(false);
  for (Gen::Cannon* c : cannons) c->object().SetActive(true);
  game.Frames(150);  // 4.5 s since laid, 2.5 s since enabled again
  EXPECT_EQ(game.game.Count("CannonFired", mark), 0) << "the old rhythm would have fired at 3 s";
  // This brings the time since enabling to 190 frames, about 3.2 s, just past the first shot at 3
  // s.
  game.Frames(40);
  EXPECT_EQ(game.game.Count("CannonFired", mark), 2) << "each cannon once, 3 s after it was enabled";
  EXPECT_GE(PoolsManager::GetPoolActiveElements<Gen::CannonBall>().size(), 2u);
  // Now 370 frames, about 6.2 s, since enabling: the second shot at 6 s has come and the third at
  // 9 s has not.
  game.Frames(180);
  EXPECT_EQ(game.game.Count("CannonFired", mark), 4);
}

TEST(LasersAndTeslas, AnnounceThemselvesAndFlickerWithinTheirLight) {
  RunnerGame game;
  // Marked before the two are laid, because they announce themselves while being laid and not on a
  // later frame.
  const std::size_t mark = game.game.Mark();
  auto& laser = Lay<Gen::Laser>({0, 0, 60});
  auto& tesla = Lay<Gen::Tesla>({0, 0, 70});
  EXPECT_EQ(game.game.Count("LaserCreated", mark), 1);
  EXPECT_EQ(game.game.Count("TeslaCreated", mark), 1);
  ASSERT_NE(laser.light, nullptr);
  ASSERT_NE(tesla.light, nullptr);
  // Start values beyond any real intensity, so the first sample replaces both of them.
  float low = 1e9f, high = 0.0f;
  for (int i = 0; i < 30; ++i) {
    game.Frames(1);
    low = std::min(low, laser.light->intensity);
    high = std::max(high, laser.light->intensity);
  }
  // The light may drop to 70 percent of its starting intensity but not rise above it; the small
  // margin absorbs rounding.
  EXPECT_GE(low, 0.7f * laser.startLightIntensity - 1e-4f);
  EXPECT_LE(high, laser.startLightIntensity + 1e-4f);
  EXPECT_LT(low, high) << "it flickers";
}

TEST(Bomb, BangsAndGoesBackToItsPoolOnContact) {
  RunnerGame game;
  game.StartRace();
  auto& bomb = Lay<Gen::Bomb>(game.position() + glm::vec3(0, 0, 40));
  bomb.OnInteractionEnter(*game.player().collider, nullptr);
  // The reference is still usable here because the pool only deactivates the bomb and does not
  // delete it.
  EXPECT_FALSE(bomb.object().activeSelf());
  EXPECT_EQ(PoolsManager::GetPoolActiveElements<Entities::BangParticle>().size(), 1u);
}

TEST(Saws, ASlidingSawAnnouncesItsShowingAndItsReturn) {
  RunnerGame game;
  const std::size_t mark = game.game.Mark();
  auto& saw = Lay<Gen::SawSlidingHorizontal>({0, 0, 60});
  EXPECT_EQ(game.game.Count("SawShown", mark), 1);
  saw.Destroy();
  EXPECT_EQ(game.game.Count("SawDestroyed", mark), 1);
}

TEST(Saws, TheAuthoredMotionOfAGuillotineAndASawCallsTheirSoundCues) {
  RunnerGame game;
  const std::size_t mark = game.game.Mark();
  Lay<Gen::Guillotine>({0, 0, 60});
  Lay<Gen::SawBig>({0, 0, 70});
  Lay<Gen::SpikesMoving>({0, 0, 80});
  // Four seconds, enough for each looping motion to pass its cues. The counts are lower bounds, so
  // the length of a loop can be retuned without touching the test.
  game.Frames(240);
  EXPECT_GE(game.game.Count("GuillotineFallen", mark), 1);
  EXPECT_GE(game.game.Count("SawShown", mark), 1);
  EXPECT_GE(game.game.Count("SawHidden", mark), 1);
  EXPECT_GE(game.game.Count("SpikeShown", mark), 1);
  EXPECT_GE(game.game.Count("SpikeHidden", mark), 1);
}

}  // namespace
}  // namespace Kestro::Application
