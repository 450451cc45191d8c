/*
 * Checks how physics components enter, join and leave a world. It covers creation by registered
 * type name, colliders that pass to a Rigidbody on their own object or on a parent, bounds that
 * follow the transform, and bodies made after others have left. Some results must hold at once,
 * such as attachedRigidbody and bounds, while trigger enters are read after a Step. The tests lean
 * on contact logs and rays to confirm that the simulation agrees with the components.
 */
#include "PhysicsFixture.h"

#include "engine/core/Reflection.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"

namespace PhysicsTests {
namespace {

using Engine::Physics::Collider;
using Engine::Physics::Rigidbody;

TEST(PhysicsTypes, TemplatesCanCreateEveryComponentWithItsFields) {
  // These strings are the contract: renaming a registered type or one of the listed fields fails
  // here.
  const std::vector<std::pair<const char*, std::vector<const char*>>> types{
      {"Engine.Physics.BoxCollider", {"isTrigger", "center", "size"}},
      {"Engine.Physics.SphereCollider", {"isTrigger", "center", "radius"}},
      {"Engine.Physics.CapsuleCollider", {"isTrigger", "center", "radius", "height", "direction"}},
      {"Engine.Physics.MeshCollider", {"isTrigger"}},
      {"Engine.Physics.Rigidbody",
       {"mass", "drag", "angularDrag", "useGravity", "isKinematic", "constraints", "centerOfMass"}},
  };
  Engine::World world;
  Engine::Object& o = world.CreateObject("o");
  for (const auto& [name, fields] : types) {
    const Engine::TypeInfo* type = Engine::TypeRegistry::Global().Find(name);
    // An assert and not an expect, since the pointer is dereferenced on the next lines.
    ASSERT_NE(type, nullptr) << name;
    for (const char* f : fields) EXPECT_NE(type->FindField(f), nullptr) << name << "." << f;
    EXPECT_NO_THROW(o.AddComponent(*type)) << name;
  }
  EXPECT_THROW(o.AddComponent(Engine::TypeOf<Collider>()), std::invalid_argument) << "the base is abstract";
}

TEST_F(PhysicsTest, RigidBodyAddedAfterItsColliderTakesItOver) {
  Engine::Object& zone = Box("zone", {0, 0, 0}, {2, 2, 2}, 0, true);
  Engine::Object& runner = Box("runner", {0, 0, 0}, {1, 1, 1});
  runner.AddComponent<ContactRecorder>();
  Step();
  EXPECT_TRUE(Log(runner).calls.empty()) << "two static colliders";

  auto& rb = runner.AddComponent<Rigidbody>();
  rb.isKinematic = true;
  // The collider was there first, so adding the Rigidbody has to claim it right away, before any
  // step runs.
  EXPECT_EQ(runner.GetComponent<Collider>()->attachedRigidbody(), &rb);
  Step();
  EXPECT_EQ(Log(runner).Count("TriggerEnter:zone"), 1);

  world.DestroyImmediate(zone);
  // Destroying the zone has to deliver the exit by itself, as no Step follows.
  EXPECT_EQ(Log(runner).Count("TriggerExit:zone"), 1);
}

TEST_F(PhysicsTest, TriggerOnAChildOfAMovingBodyFollowsIt) {
  Engine::Object& coin = Box("coin", {0, 0, 10}, {1, 1, 1}, 0, true);
  // Box adds no recorder, and Log needs one.
  coin.AddComponent<ContactRecorder>();
  Engine::Object& runner = Body("runner", {0, 0, 0}, true);
  Engine::Object& sensor = world.CreateObject("sensor", &runner.transform());
  sensor.transform().SetLocalPosition({0, 0, 3});
  sensor.AddComponent<Engine::Physics::SphereCollider>().SetTrigger(true);
  EXPECT_EQ(sensor.GetComponent<Collider>()->attachedRigidbody(), runner.GetComponent<Rigidbody>());

  // Puts the sensor at 7 + 3 = 10, the coin's centre. The runner's own box ends at z = 7.5, short
  // of the coin, which starts at 9.5.
  runner.transform().SetPosition({0, 0, 7});
  Step();
  EXPECT_EQ(Log(coin).Count("TriggerEnter:sensor"), 1) << "the sensor reached the coin";
  // The sensor belongs to the runner's body, yet its touch must not appear in the log on the
  // runner itself.
  EXPECT_EQ(Log(runner).Count("TriggerEnter:coin"), 0) << "the runner's own box is still short of it";
}

TEST_F(PhysicsTest, CollidersMadeBeforeThePhysicsWorldAreFound) {
  Engine::World other;
  Engine::Object& ground = other.CreateObject("ground");
  ground.AddComponent<Engine::Physics::BoxCollider>();
  // Added after the collider exists, so the new subsystem has to pick up what the world already
  // holds.
  auto& late = other.AddSubsystem<Engine::Physics::PhysicsWorld>(other);
  EXPECT_TRUE(late.Raycast({0, 5, 0}, {0, -1, 0}, 10.0f));
}

TEST_F(PhysicsTest, BoundsFollowTheTransform) {
  Engine::Object& box = Box("box", {1, 2, 3}, {2, 4, 6});
  box.transform().SetLocalScale({2, 1, 1});
  box.transform().SetEulerAngles({0, 90, 0});  // x and z swap
  const auto b = box.GetComponent<Collider>()->bounds();
  EXPECT_NEAR(b.center.x, 1.0f, 1e-4f);
  // Scaling x by 2 makes the size 4, 4, 6; the quarter turn about y swaps x and z to 6, 4, 4, and
  // halving gives extents of 3, 2, 2.
  EXPECT_NEAR(b.extents.x, 3.0f, 1e-4f);
  EXPECT_NEAR(b.extents.y, 2.0f, 1e-4f);
  EXPECT_NEAR(b.extents.z, 2.0f, 1e-4f);

  Engine::Object& ball = world.CreateObject("ball");
  ball.transform().SetPosition({0, 1, 0});
  ball.transform().SetLocalScale({1, 3, 1});
  auto& sphere = ball.AddComponent<Engine::Physics::SphereCollider>();
  sphere.SetCenter({0, 1, 0});
  // The local centre is scaled too: 1 + 3 * 1 = 4.
  EXPECT_NEAR(sphere.bounds().center.y, 4.0f, 1e-4f);
  // A sphere stays round under uneven scale and takes the largest factor: 0.5 * 3 = 1.5, even
  // along x where the scale is 1.
  EXPECT_NEAR(sphere.bounds().extents.x, 1.5f, 1e-4f);
  // The Bullet shape agrees: the scaled sphere's top is at 4 + 1.5.
  auto hit = physics.Raycast({0, 10, 0}, {0, -1, 0}, 20.0f);
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->point.y, 5.5f, 1e-3f);

  Engine::Object& pill = world.CreateObject("pill");
  pill.transform().SetPosition({20, 0, 0});
  auto& capsule = pill.AddComponent<Engine::Physics::CapsuleCollider>();
  // Direction 2 lays the capsule along z. Its height of 4 includes the round ends, so it reaches 2
  // each way, and the ray along z meets it at -2.
  capsule.SetDirection(2);
  capsule.SetHeight(4.0f);
  EXPECT_NEAR(capsule.bounds().extents.z, 2.0f, 1e-4f);
  EXPECT_NEAR(capsule.bounds().extents.y, 0.5f, 1e-4f);
  auto front = physics.Raycast({20, 0, -10}, {0, 0, 1}, 20.0f);
  ASSERT_TRUE(front);
  EXPECT_NEAR(front->point.z, -2.0f, 1e-3f);
}


// Bodies that leave the world are emptied and reused for the next ones made: none may carry a
// kind, trigger flag, layer or speed over from the body it was before.
TEST_F(PhysicsTest, BodiesMadeAfterOthersLeftStartAfresh) {
  Box("ground", {0, -0.5f, 0}, {20, 1, 20});
  Engine::Object& ball = Body("ball", {0, 3, 0}, false, true);
  for (int round = 0; round < 4; ++round) {
    SCOPED_TRACE(round);
    ball.SetActive(false);  // as a pooled piece goes back to its pool
    // Made while the ball is away: a trigger on another layer and a kinematic body, then gone.
    Engine::Object& zone = Box("zone", {5, 1, 0}, {2, 2, 2}, 3, true);
    Engine::Object& mover = Body("mover", {-5, 1, 0}, true);
    // Lets both be simulated once before they go, so that their bodies have been in real use when
    // they are given up.
    Step();
    world.DestroyImmediate(zone);
    world.DestroyImmediate(mover);
    Step();

    ball.transform().SetPosition({0, 3, 0});
    ball.SetActive(true);
    ball.GetComponent<Rigidbody>()->SetVelocity(glm::vec3(0.0f));
    // Long enough to settle: 120 steps are 2.4 seconds, and the fall of 2.5 takes about 0.7.
    Step(120);
    EXPECT_NEAR(ball.transform().position().y, 0.5f, 0.05f) << "it fell and came to rest on the ground";

    // A solid box made where the trigger was is solid: a ball dropped on it stays on top.
    Engine::Object& block = Box("block", {5, 0.5f, 0}, {2, 1, 2});
    Engine::Object& drop = Body("drop", {5, 3, 0}, false, true);
    Step(120);
    // The block's top is at y = 1 and the ball's radius is 0.5. Had the trigger flag been carried
    // over, the ball would pass through and rest at 0.5 on the ground.
    EXPECT_NEAR(drop.transform().position().y, 1.5f, 0.05f);
    EXPECT_FALSE(block.GetComponent<Collider>()->isTrigger());
    // Removed in each round, so the next one starts from the same scene with more bodies given
    // back.
    world.DestroyImmediate(block);
    world.DestroyImmediate(drop);
  }
}

}  // namespace
}  // namespace PhysicsTests
