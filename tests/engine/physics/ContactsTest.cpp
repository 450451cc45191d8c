/*
 * Checks which contact callbacks the two sides of a touching pair receive, and in what order. A
 * test places colliders and bodies, moves or changes them, advances the simulation with Step and
 * compares the calls recorded for an object. Changes made between steps, such as disabling,
 * destroying or a new layer rule, must end or begin a contact exactly once, and the same holds
 * when a callback makes them. The later tests cover pairs that end inside their own enter, and
 * triggers around a body that has fallen asleep.
 */
#include <functional>
#include <string>

#include "PhysicsFixture.h"

namespace PhysicsTests {
namespace {

using Engine::Physics::BoxCollider;
using Engine::Physics::Collider;

// Moves a kinematic runner along +z through a trigger at z = 5 (half depth 0.5 each).
TEST_F(PhysicsTest, KinematicRunnerThroughATriggerGetsEnterStayExitOnce) {
  Engine::Object& coin = Box("coin", {0, 0, 5}, {1, 1, 1}, 0, true);
  coin.AddComponent<ContactRecorder>();
  Engine::Object& runner = Body("runner", {0, 0, 0}, true);

  // The runner goes from z = 0 to 9.75 in steps of 0.25. It overlaps the trigger strictly between
  // z = 4 and 6, that is from 4.25 to 5.75, seven steps, so asking for three stays leaves room for
  // how touching faces are counted.
  for (int i = 0; i < 40; ++i) {
    runner.transform().SetPosition({0, 0, 0.25f * static_cast<float>(i)});
    Step();
  }
  const auto& calls = Log(runner).calls;
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls.front(), "TriggerEnter:coin");
  EXPECT_EQ(calls.back(), "TriggerExit:coin");
  EXPECT_EQ(Log(runner).Count("TriggerEnter:coin"), 1);
  EXPECT_EQ(Log(runner).Count("TriggerExit:coin"), 1);
  EXPECT_GE(Log(runner).Count("TriggerStay:coin"), 3);
  EXPECT_EQ(Log(coin).Count("TriggerEnter:runner"), 1);
  EXPECT_EQ(Log(coin).Count("TriggerExit:runner"), 1);
  EXPECT_EQ(Log(coin).Count("TriggerStay:runner"), Log(runner).Count("TriggerStay:coin"));
  EXPECT_EQ(physics.contactCount(), 0u);
}

TEST_F(PhysicsTest, KinematicAgainstKinematicAndStaticSolidsCollideWithoutPushing) {
  Engine::Object& wall = Box("wall", {0, 0, 3}, {4, 4, 1});
  wall.AddComponent<ContactRecorder>();
  Engine::Object& runner = Body("runner", {0, 0, 0}, true);
  Engine::Object& saw = Body("saw", {3, 0, 0}, true);

  // The wall's near face is at z = 2.5 and the runner reaches 2.7, so they overlap by 0.2. Dynamic
  // bodies would be pushed apart, but here the positions must come back exactly as they were set.
  runner.transform().SetPosition({0, 0, 2.2f});  // into the wall
  saw.transform().SetPosition({0.7f, 0, 2.2f});  // into the runner
  Step(3);
  EXPECT_EQ(Log(runner).Count("CollisionEnter:wall"), 1);
  EXPECT_EQ(Log(runner).Count("CollisionEnter:saw"), 1);
  EXPECT_EQ(Log(saw).Count("CollisionEnter:runner"), 1);
  EXPECT_EQ(Log(wall).Count("CollisionEnter:runner"), 1);
  EXPECT_EQ(Log(saw).Count("CollisionEnter:wall"), 1);
  EXPECT_EQ(runner.transform().position(), glm::vec3(0, 0, 2.2f));
  EXPECT_EQ(saw.transform().position(), glm::vec3(0.7f, 0, 2.2f));
}

TEST_F(PhysicsTest, CollidersWithoutRigidBodiesNeverReportContacts) {
  Engine::Object& a = Box("a", {0, 0, 0}, {1, 1, 1});
  a.AddComponent<ContactRecorder>();
  Box("b", {0.5f, 0, 0}, {1, 1, 1});
  Box("zone", {0, 0, 0}, {2, 2, 2}, 0, true);
  Step(3);
  EXPECT_TRUE(Log(a).calls.empty());
}

TEST_F(PhysicsTest, SolidContactReportsPointsAndEndsOnSeparation) {
  Engine::Object& ground = Box("ground", {0, 0, 0}, {10, 1, 10});
  ground.AddComponent<ContactRecorder>();
  Engine::Object& ball = Body("ball", {0, 1.2f, 0}, false, true);

  Step(30);
  ASSERT_EQ(Log(ball).Count("CollisionEnter:ground"), 1);
  // The first record is the enter. An exit is recorded in collisions as well, so hit and seen are
  // read before the ball is moved away.
  const Engine::Physics::Collision& hit = Log(ball).collisions.front();
  EXPECT_EQ(hit.collider, ground.GetComponent<Collider>());
  EXPECT_EQ(hit.rigidbody, nullptr);
  EXPECT_EQ(hit.thisCollider, ball.GetComponent<Collider>());
  ASSERT_GE(hit.contactCount(), 1);
  EXPECT_NEAR(hit.GetContact(0).point.y, 0.5f, 0.05f);
  EXPECT_NEAR(hit.GetContact(0).point.x, 0.0f, 0.05f);
  EXPECT_NEAR(hit.GetContact(0).normal.y, 1.0f, 1e-3f) << "from the ground towards the ball";
  EXPECT_LT(hit.relativeVelocity.y, -0.5f) << "the ball was falling";

  ASSERT_EQ(Log(ground).Count("CollisionEnter:ball"), 1);
  const Engine::Physics::Collision& seen = Log(ground).collisions.front();
  EXPECT_EQ(seen.rigidbody, ball.GetComponent<Engine::Physics::Rigidbody>());
  // The same contact from the other side: the normal points towards the object being told, so for
  // the ground it is reversed.
  EXPECT_NEAR(seen.GetContact(0).normal.y, -1.0f, 1e-3f);

  ball.transform().SetPosition({0, 5, 0});
  Step();
  EXPECT_EQ(Log(ball).calls.back(), "CollisionExit:ground");
  EXPECT_EQ(Log(ground).calls.back(), "CollisionExit:ball");
  EXPECT_EQ(Log(ball).Count("CollisionEnter:ground"), 1) << "resting contact does not flicker";
}

struct EndCase {
  const char* name;
  void (*end)(Engine::World&, Engine::Object& zone);
};

void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }

class ContactEndTest : public PhysicsTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(ContactEndTest, EndingATouchingColliderGivesOneExit) {
  Engine::Object& zone = Box("zone", {0, 0, 0}, {2, 2, 2}, 0, true);
  Engine::Object& runner = Body("runner", {0, 0, 0}, true);
  Step(2);
  ASSERT_EQ(Log(runner).Count("TriggerEnter:zone"), 1);

  // The exit must come inside this call, without a step. In the destroy case zone is gone
  // afterwards, so only the runner's log is read from here on.
  GetParam().end(world, zone);
  EXPECT_EQ(Log(runner).Count("TriggerExit:zone"), 1) << "at once";
  Step(3);
  EXPECT_EQ(Log(runner).Count("TriggerExit:zone"), 1);
  EXPECT_EQ(Log(runner).Count("TriggerEnter:zone"), 1);
  EXPECT_EQ(physics.contactCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Endings, ContactEndTest,
    ::testing::Values(
        EndCase{"ColliderDisabled", [](Engine::World&, Engine::Object& z) { z.GetComponent<BoxCollider>()->SetEnabled(false); }},
        EndCase{"ObjectDeactivated", [](Engine::World&, Engine::Object& z) { z.SetActive(false); }},
        EndCase{"ObjectDestroyed", [](Engine::World& w, Engine::Object& z) { w.DestroyImmediate(z); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, DestroyedAtTheEndOfTheFrameEndsTheContact) {
  Engine::Object& zone = Box("zone", {0, 0, 0}, {2, 2, 2}, 0, true);
  Engine::Object& runner = Body("runner", {0, 0, 0}, true);
  Step();
  // Unlike DestroyImmediate, this removes the object later: the next step must bring the one exit,
  // and a further step no second one.
  world.Destroy(zone);
  Step();
  EXPECT_EQ(Log(runner).Count("TriggerExit:zone"), 1);
  Step();
  EXPECT_EQ(Log(runner).Count("TriggerExit:zone"), 1);
}

TEST_F(PhysicsTest, ReenabledColliderEntersAgain) {
  Engine::Object& zone = Box("zone", {0, 0, 0}, {2, 2, 2}, 0, true);
  Engine::Object& runner = Body("runner", {0, 0, 0}, true);
  Step();
  zone.GetComponent<BoxCollider>()->SetEnabled(false);
  Step();
  zone.GetComponent<BoxCollider>()->SetEnabled(true);
  Step();
  EXPECT_EQ(Log(runner).Count("TriggerEnter:zone"), 2);
  EXPECT_EQ(Log(runner).Count("TriggerExit:zone"), 1);
}

TEST_F(PhysicsTest, ContactsAreDispatchedInColliderCreationOrder) {
  Engine::Object& runner = Body("runner", {0, 0, 0}, true);
  // The names do not give the order: "second" is made first. The boxes lie at z = 0.2, -0.2 and
  // 0.4, so the expected order matches neither position nor name, only creation.
  Box("second", {0, 0, 0.2f}, {1, 1, 1}, 0, true);
  Box("first", {0, 0, -0.2f}, {1, 1, 1}, 0, true);
  Box("third", {0, 0, 0.4f}, {1, 1, 1}, 0, true);
  Step();
  const std::vector<std::string> expected{"TriggerEnter:second", "TriggerEnter:first", "TriggerEnter:third"};
  EXPECT_EQ(Log(runner).calls, expected);
}

TEST_F(PhysicsTest, LayerMatrixFiltersContactsBothWays) {
  world.SetLayerName(8, "Character");
  world.SetLayerName(9, "Coin");
  Engine::Object& coin = Box("coin", {0, 0, 0}, {1, 1, 1}, 9, true);
  Engine::Object& runner = Body("runner", {0, 0, 0}, true);
  runner.SetLayer(8);

  physics.SetLayerCollision(9, 8, false);
  EXPECT_FALSE(physics.GetLayerCollision(8, 9));
  Step(2);
  EXPECT_TRUE(Log(runner).calls.empty());

  // Nothing moves here: a change of the matrix alone must start the contact on the next step.
  physics.SetLayerCollision(8, 9, true);  // while overlapping
  Step();
  EXPECT_EQ(Log(runner).Count("TriggerEnter:coin"), 1);

  coin.SetLayer(8);  // same-layer pairs collide by default
  physics.SetLayerCollision(8, 8, false);
  Step();
  EXPECT_EQ(Log(runner).Count("TriggerExit:coin"), 1);
}

}  // namespace
}  // namespace PhysicsTests

namespace PhysicsTests {
namespace {

// Collects a coin on entry by switching its collider off, as pickups do.
class Collector : public Engine::Behaviour {
  KESTRO_REFLECTED(Collector)

 public:
  // Picks how the contact is ended inside the callback: by destroying the other object or by
  // switching its collider off. CollectTest runs both.
  bool destroy = false;
  void OnTriggerEnter(Engine::Physics::Collider& other) override {
    if (destroy) world().DestroyImmediate(other.object());
    else other.SetEnabled(false);
  }
};

KESTRO_TYPE(Collector, "Tests.Physics.Collector", Engine::Behaviour)
void Collector::Reflect(Engine::TypeBuilder<Collector>&) {}

class CollectTest : public PhysicsTest, public ::testing::WithParamInterface<bool> {};

// Both coins touch the runner in the same step. Each enter ends its own pair, and that exit must
// come before the next coin's enter, not after the whole batch.
TEST_P(CollectTest, EndingAPairInsideItsOwnCallbackKeepsTheOrderEnterThenExit) {
  Engine::Object& runner = Body("runner", {0, 0, 0}, true);
  runner.AddComponent<Collector>().destroy = GetParam();
  Engine::Object& coin = Box("coin", {0, 0, 0}, {1, 1, 1}, 0, true);
  coin.AddComponent<ContactRecorder>();
  Box("coin2", {0, 0, 0.5f}, {1, 1, 1}, 0, true);
  Step();
  const std::vector<std::string> expected{"TriggerEnter:coin", "TriggerExit:coin", "TriggerEnter:coin2",
                                          "TriggerExit:coin2"};
  EXPECT_EQ(Log(runner).calls, expected);
  // With destroy set the coin is gone, and its log with it, so only the disabling run can look at
  // it.
  if (!GetParam()) {
    // The coin's own components heard the contact begin too, before it ended.
    const std::vector<std::string> coinCalls{"TriggerEnter:runner", "TriggerExit:runner"};
    EXPECT_EQ(Log(coin).calls, coinCalls);
  }
  Step(2);
  EXPECT_EQ(Log(runner).calls.size(), expected.size());
}

INSTANTIATE_TEST_SUITE_P(DisableOrDestroy, CollectTest, ::testing::Bool());

// Switches its own collider off when something touches it, as a ring does once passed.
class SelfDisabler : public Engine::Behaviour {
  KESTRO_REFLECTED(SelfDisabler)

 public:
  void OnTriggerEnter(Engine::Physics::Collider&) override { Off(); }
  void OnCollisionEnter(const Engine::Physics::Collision&) override { Off(); }

 private:
  void Off() { GetComponent<Engine::Physics::BoxCollider>()->SetEnabled(false); }
};

KESTRO_TYPE(SelfDisabler, "Tests.Physics.SelfDisabler", Engine::Behaviour)
void SelfDisabler::Reflect(Engine::TypeBuilder<SelfDisabler>&) {}

class SelfEndingTest : public PhysicsTest, public ::testing::WithParamInterface<bool> {};

// The side heard first (made first) ends the pair in its enter; the other side still hears that
// enter, before both hear the exit.
TEST_P(SelfEndingTest, BothSidesHearTheEnterOfAPairTheFirstSideEnds) {
  const bool trigger = GetParam();
  // Made before the runner, so the ring is the side heard first.
  Engine::Object& ring = Box("ring", {0, 0, 0}, {2, 2, 2}, 0, trigger);
  ring.AddComponent<Engine::Physics::Rigidbody>().isKinematic = true;
  // On the ring too, switching off must not cut the enter short: the recorder added next still
  // hears it, and then the exit.
  ring.AddComponent<SelfDisabler>();
  ring.AddComponent<ContactRecorder>();
  Engine::Object& runner = Body("runner", {0, 0, 0.5f}, true);
  Step();
  const std::string kind = trigger ? "Trigger" : "Collision";
  const std::vector<std::string> both{kind + "Enter:ring", kind + "Exit:ring"};
  EXPECT_EQ(Log(runner).calls, both);
  const std::vector<std::string> ringCalls{kind + "Enter:runner", kind + "Exit:runner"};
  EXPECT_EQ(Log(ring).calls, ringCalls);
  // A trigger contact carries no Collision, so there are reports to look at only for the solid
  // ring: one for the enter and one for the exit.
  if (!trigger) {
    ASSERT_EQ(Log(runner).collisions.size(), 2u);
    EXPECT_EQ(Log(runner).collisions[0].collider, ring.GetComponent<BoxCollider>());
    EXPECT_FALSE(Log(runner).collisions[0].contacts.empty()) << "the enter's report keeps its points";
  }
  Step(2);
  EXPECT_EQ(Log(runner).calls, both);
}

INSTANTIATE_TEST_SUITE_P(TriggerOrSolid, SelfEndingTest, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "Trigger" : "Solid"); });

// A dynamic ball asleep on the ground and a static trigger: resting static colliders must still
// report what happens around a sleeping body, whether the trigger stays, comes, goes or grows.
struct SleeperCase {
  std::string name;
  glm::vec3 zoneAt;
  bool zoneOn;  // at the start
  std::function<void(Engine::Object& zone, Engine::Object& ball)> change;
  int entersAfter;  // TriggerEnter:zone calls on the ball after the change
  int exitsAfter;
  bool insideAtEnd;
  friend void PrintTo(const SleeperCase& c, std::ostream* os) { *os << c.name; }
};

class SleepingBodyAndStaticTrigger : public PhysicsTest, public ::testing::WithParamInterface<SleeperCase> {};

// Lets a ball come to rest inside or beside a trigger, makes one change, and expects the same
// calls a waking body would get, without the ball being woken.
TEST_P(SleepingBodyAndStaticTrigger, ReportsAsForAWakingBody) {
  const SleeperCase& c = GetParam();
  Box("ground", {0, 0, 0}, {10, 1, 10});
  Engine::Object& zone = Box("zone", c.zoneAt, {2, 2, 2}, 0, true);
  zone.GetComponent<BoxCollider>()->SetEnabled(c.zoneOn);
  Engine::Object& ball = Body("ball", {0, 1.05f, 0}, false, true);
  auto& body = *ball.GetComponent<Engine::Physics::Rigidbody>();
  // Steps until the ball sleeps, at most 400 times, so a ball that never rests fails the next
  // check instead of looping for ever.
  for (int i = 0; i < 400 && !body.IsSleeping(); ++i) Step();
  ASSERT_TRUE(body.IsSleeping());
  Step();
  // Drops the calls of the fall and of a trigger entered at the start, so the counts below belong
  // to the change alone.
  Log(ball).calls.clear();
  c.change(zone, ball);
  Step(10);
  EXPECT_TRUE(body.IsSleeping()) << "nothing here wakes it";
  EXPECT_EQ(Log(ball).Count("TriggerEnter:zone"), c.entersAfter);
  EXPECT_EQ(Log(ball).Count("TriggerExit:zone"), c.exitsAfter);
  ASSERT_FALSE(Log(ball).calls.empty() && c.insideAtEnd);
  EXPECT_EQ(Log(ball).calls.back() == "TriggerStay:zone", c.insideAtEnd) << Log(ball).calls.back();
  if (c.insideAtEnd) {
    // Ten steps with at most one spent on the enter leave nine stays.
    EXPECT_GE(Log(ball).Count("TriggerStay:zone"), 9);
  }
}

// The ball rests near x = 0. MovedOnto starts with the zone over x = 3 to 5 and then centres it on
// the ball. GrowsOnto covers 1.2 to 3.2 at first; at width 4 around 2.2 it begins at 0.2 and
// reaches the ball. A layer change brings neither enter nor exit: layer 5 still collides, so the
// contact simply goes on.
INSTANTIATE_TEST_SUITE_P(
    Cases, SleepingBodyAndStaticTrigger,
    ::testing::Values(
        SleeperCase{"StaysAround", {0, 1, 0}, true, [](Engine::Object&, Engine::Object&) {}, 0, 0, true},
        SleeperCase{"SwitchedOnAround", {0, 1, 0}, false,
                    [](Engine::Object& z, Engine::Object&) { z.GetComponent<BoxCollider>()->SetEnabled(true); }, 1, 0, true},
        SleeperCase{"SwitchedOff", {0, 1, 0}, true,
                    [](Engine::Object& z, Engine::Object&) { z.GetComponent<BoxCollider>()->SetEnabled(false); }, 0, 1, false},
        SleeperCase{"MovedOnto", {4, 1, 0}, true, [](Engine::Object& z, Engine::Object&) { z.transform().SetPosition({0, 1, 0}); }, 1,
                    0, true},
        SleeperCase{"MovedAway", {0, 1, 0}, true, [](Engine::Object& z, Engine::Object&) { z.transform().SetPosition({4, 1, 0}); }, 0,
                    1, false},
        SleeperCase{"GrowsOnto", {2.2f, 1, 0}, true,
                    [](Engine::Object& z, Engine::Object&) { z.GetComponent<BoxCollider>()->SetSize({4, 2, 2}); }, 1, 0, true},
        SleeperCase{"LayerChanges", {0, 1, 0}, true, [](Engine::Object& z, Engine::Object&) { z.SetLayer(5); }, 0, 0, true},
        SleeperCase{"BallsLayerChanges", {0, 1, 0}, true, [](Engine::Object&, Engine::Object& b) { b.SetLayer(5); }, 0,
                    0, true}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace PhysicsTests
