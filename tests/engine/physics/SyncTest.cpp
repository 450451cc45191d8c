// The physics world reads transforms and collider fields only when they may have changed (by
// version) and builds plain shapes where it can: every kind of change still reaches Bullet.
#include <functional>
#include <string>
#include <vector>

#include "engine/physics/CapsuleCollider.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace PhysicsTests {

namespace {

using Engine::Physics::BoxCollider;

struct ChangeCase {
  std::string name;
  std::function<void(Engine::Object& box, Engine::Object& parent)> change;
  bool hit;
  float top;  // where the ray from y = 5 straight down meets the box, when it does
};

class ChangesAfterRegistration : public PhysicsTest, public ::testing::WithParamInterface<ChangeCase> {};

// A unit box (top at y = 0.5) under a parent, both registered and stepped once; then one change
// and one step; then a ray down at x = z = 0 against layer 0 without triggers.
TEST_P(ChangesAfterRegistration, TakeEffectAtTheNextStep) {
  const ChangeCase& c = GetParam();
  Engine::Object& parent = world.CreateObject("parent");
  Engine::Object& box = Box("box", {0, 0, 0}, {1, 1, 1});
  box.transform().SetParent(&parent.transform());
  Step();
  ASSERT_TRUE(physics.Raycast({0, 5, 0}, {0, -1, 0}, 10.0f, 1 << 0, Engine::Physics::QueryTriggers::Ignore));
  c.change(box, parent);
  Step();
  auto hit = physics.Raycast({0, 5, 0}, {0, -1, 0}, 10.0f, 1 << 0, Engine::Physics::QueryTriggers::Ignore);
  ASSERT_EQ(hit.has_value(), c.hit);
  if (hit) {
    EXPECT_NEAR(hit->point.y, c.top, 1e-3f);
  }
}

const ChangeCase kChanges[] = {

        ChangeCase{"Nothing", [](auto&, auto&) {}, true, 0.5f},
        ChangeCase{"Size", [](auto& b, auto&) { b.template GetComponent<BoxCollider>()->SetSize({1, 3, 1}); }, true, 1.5f},
        ChangeCase{"CenterUp", [](auto& b, auto&) { b.template GetComponent<BoxCollider>()->SetCenter({0, 1, 0}); }, true,
                   1.5f},
        ChangeCase{"CenterAside", [](auto& b, auto&) { b.template GetComponent<BoxCollider>()->SetCenter({3, 0, 0}); },
                   false, 0.0f},
        ChangeCase{"BecomesATrigger", [](auto& b, auto&) { b.template GetComponent<BoxCollider>()->SetTrigger(true); },
                   false, 0.0f},
        ChangeCase{"Layer", [](auto& b, auto&) { b.SetLayer(4); }, false, 0.0f},
        ChangeCase{"OwnScale", [](auto& b, auto&) { b.transform().SetLocalScale({1, 4, 1}); }, true, 2.0f},
        ChangeCase{"ParentMoves", [](auto&, auto& p) { p.transform().SetPosition({0, 2, 0}); }, true, 2.5f},
        ChangeCase{"ParentScales", [](auto&, auto& p) { p.transform().SetLocalScale({1, 2, 1}); }, true, 1.0f},
        ChangeCase{"MovesAway", [](auto& b, auto&) { b.transform().SetPosition({0, 0, 9}); }, false, 0.0f},
};

INSTANTIATE_TEST_SUITE_P(Changes, ChangesAfterRegistration, ::testing::ValuesIn(kChanges),
                         [](const auto& info) { return info.param.name; });

// The same changes made while the box collider is off (as a pooled track piece is between two
// lays, its body kept aside) take effect when it comes back on.
class ChangesWhileOff : public ChangesAfterRegistration {};

TEST_P(ChangesWhileOff, TakeEffectWhenItIsBackOn) {
  const ChangeCase& c = GetParam();
  Engine::Object& parent = world.CreateObject("parent");
  Engine::Object& box = Box("box", {0, 0, 0}, {1, 1, 1});
  box.transform().SetParent(&parent.transform());
  Step();
  auto& collider = *box.GetComponent<BoxCollider>();
  collider.SetEnabled(false);
  Step();
  ASSERT_FALSE(physics.Raycast({0, 5, 0}, {0, -1, 0}, 10.0f, Engine::Physics::kAllLayers));
  c.change(box, parent);
  Step();
  collider.SetEnabled(true);
  auto hit = physics.Raycast({0, 5, 0}, {0, -1, 0}, 10.0f, 1 << 0, Engine::Physics::QueryTriggers::Ignore);
  ASSERT_EQ(hit.has_value(), c.hit) << "at once, before a step";
  if (hit) {
    EXPECT_NEAR(hit->point.y, c.top, 1e-3f);
  }
  Step();
  hit = physics.Raycast({0, 5, 0}, {0, -1, 0}, 10.0f, 1 << 0, Engine::Physics::QueryTriggers::Ignore);
  ASSERT_EQ(hit.has_value(), c.hit);
  if (hit) {
    EXPECT_NEAR(hit->point.y, c.top, 1e-3f);
  }
}

INSTANTIATE_TEST_SUITE_P(Changes, ChangesWhileOff, ::testing::ValuesIn(kChanges),
                         [](const auto& info) { return info.param.name; });

// The same changes made to a collider that has rested for many steps while a runner moved
// elsewhere (so every step synced, and looked only at what changed): queries see them at once,
// before any step, and after the next step.
class ChangesAfterResting : public ChangesAfterRegistration {};

TEST_P(ChangesAfterResting, AreSeenAtOnceAndAfterTheNextStep) {
  const ChangeCase& c = GetParam();
  Engine::Object& parent = world.CreateObject("parent");
  Engine::Object& box = Box("box", {0, 0, 0}, {1, 1, 1});
  box.transform().SetParent(&parent.transform());
  Engine::Object& runner = Body("runner", {20, 0, 0}, true);
  for (int i = 0; i < 30; ++i) {
    runner.transform().SetPosition({20, 0, 0.5f * static_cast<float>(i)});
    Step();
  }
  ASSERT_TRUE(physics.Raycast({0, 5, 0}, {0, -1, 0}, 10.0f, 1 << 0, Engine::Physics::QueryTriggers::Ignore));
  c.change(box, parent);
  for (const char* when : {"at once", "after a step"}) {
    auto hit = physics.Raycast({0, 5, 0}, {0, -1, 0}, 10.0f, 1 << 0, Engine::Physics::QueryTriggers::Ignore);
    ASSERT_EQ(hit.has_value(), c.hit) << when;
    if (hit) {
      EXPECT_NEAR(hit->point.y, c.top, 1e-3f) << when;
    }
    Step();
  }
}

const ChangeCase kRestingChanges[] = {
    ChangeCase{"GrandparentMoves",
               [](auto&, auto& p) {
                 Engine::Object& grand = p.world().CreateObject("grandparent");
                 p.transform().SetParent(&grand.transform());
                 grand.transform().SetPosition({0, 3, 0});
               },
               true, 3.5f},
    // Turned 45 degrees about x: the ray meets the top edge, sqrt(0.5) up.
    ChangeCase{"ParentTilts", [](auto&, auto& p) { p.transform().SetRotation(glm::quat(glm::vec3(0.7853982f, 0, 0))); },
               true, 0.7071f},
    ChangeCase{"OffAndOn",
               [](auto& b, auto&) {
                 auto* box = b.template GetComponent<BoxCollider>();
                 box->SetEnabled(false);
                 box->SetEnabled(true);
               },
               true, 0.5f},
    ChangeCase{"OffMovedOn",
               [](auto& b, auto&) {
                 auto* box = b.template GetComponent<BoxCollider>();
                 box->SetEnabled(false);
                 b.transform().SetPosition({0, 1, 0});
                 box->SetEnabled(true);
               },
               true, 1.5f},
    ChangeCase{"ObjectOffAndOn",
               [](auto& b, auto&) {
                 b.SetActive(false);
                 b.SetActive(true);
               },
               true, 0.5f},
    ChangeCase{"OffWithItsObject", [](auto& b, auto&) { b.SetActive(false); }, false, 0.0f},
    ChangeCase{"LayerBackAndForth",
               [](auto& b, auto&) {
                 b.SetLayer(4);
                 b.SetLayer(0);
               },
               true, 0.5f},
    ChangeCase{"SizeBackAndForth",
               [](auto& b, auto&) {
                 auto* box = b.template GetComponent<BoxCollider>();
                 box->SetSize({1, 5, 1});
                 box->SetSize({1, 1, 1});
               },
               true, 0.5f},
};

INSTANTIATE_TEST_SUITE_P(Changes, ChangesAfterResting, ::testing::ValuesIn(kChanges),
                         [](const auto& info) { return info.param.name; });
INSTANTIATE_TEST_SUITE_P(MoreChanges, ChangesAfterResting, ::testing::ValuesIn(kRestingChanges),
                         [](const auto& info) { return info.param.name; });

// A trigger that rested while a runner stood still beside it: moved onto the runner, switched off
// and on, given a layer the runner's does not meet and back; each change reaches the runner.
TEST_F(PhysicsTest, ARestingTriggerMovedOntoAStillRunnerTouchesIt) {
  Engine::Object& zone = Box("zone", {0, 0, 0}, {2, 2, 2}, 0, true);
  Engine::Object& runner = Body("runner", {6, 0, 0}, true);
  physics.SetLayerCollision(0, 3, false);
  Step(30);
  ContactRecorder& log = Log(runner);
  ASSERT_TRUE(log.calls.empty());
  zone.transform().SetPosition({6, 0, 0});
  Step();
  EXPECT_EQ(log.calls, (std::vector<std::string>{"TriggerEnter:zone"}));
  Step(10);
  zone.GetComponent<BoxCollider>()->SetEnabled(false);
  Step();
  EXPECT_EQ(log.calls.back(), "TriggerExit:zone");
  zone.GetComponent<BoxCollider>()->SetEnabled(true);
  Step();
  EXPECT_EQ(log.calls.back(), "TriggerEnter:zone");
  Step(10);
  zone.SetLayer(3);
  Step();
  EXPECT_EQ(log.calls.back(), "TriggerExit:zone");
  Step(10);
  EXPECT_EQ(log.calls.back(), "TriggerExit:zone") << "no contact while the layers do not meet";
  zone.SetLayer(0);
  Step();
  EXPECT_EQ(log.calls.back(), "TriggerEnter:zone");
  EXPECT_EQ(log.Count("TriggerEnter:zone"), 3);
  EXPECT_EQ(log.Count("TriggerExit:zone"), 2);
}

// A collider switched off keeps its body aside for its return: no query meets it and it touches
// nothing, however long a runner stands inside it; back on, both again.
TEST_F(PhysicsTest, AColliderThatIsOffMeetsNoQueryAndTouchesNothing) {
  Engine::Object& wall = Box("wall", {0, 0, 0}, {2, 2, 2});
  Engine::Object& runner = Body("runner", {0, 0, 0.5f}, true);
  auto& collider = *wall.GetComponent<BoxCollider>();
  auto metBy = [&] {
    std::vector<std::string> out;
    if (auto hit = physics.Raycast({0, 5, -0.5f}, {0, -1, 0}, 10.0f); hit && hit->collider == &collider)
      out.push_back("ray");
    for (const auto& hit : physics.BoxCastAll({-5, 0, -0.5f}, {0.2f, 0.2f, 0.2f}, {1, 0, 0}, glm::quat(1, 0, 0, 0), 10.0f))
      if (hit.collider == &collider) out.push_back("sweep");
    for (auto* c : physics.OverlapBox({0, 0, -0.5f}, {0.3f, 0.3f, 0.3f})) if (c == &collider) out.push_back("box");
    for (auto* c : physics.OverlapSphere({0, 0, -0.5f}, 0.3f)) if (c == &collider) out.push_back("sphere");
    return out;
  };
  const std::vector<std::string> all{"ray", "sweep", "box", "sphere"};
  Step(3);
  EXPECT_EQ(metBy(), all);
  EXPECT_EQ(Log(runner).Count("CollisionEnter:wall"), 1);
  collider.SetEnabled(false);
  EXPECT_TRUE(metBy().empty());
  Step(20);
  EXPECT_TRUE(metBy().empty());
  EXPECT_EQ(Log(runner).Count("CollisionExit:wall"), 1);
  EXPECT_EQ(Log(runner).Count("CollisionEnter:wall"), 1);
  EXPECT_EQ(physics.contactCount(), 0u);
  collider.SetEnabled(true);
  EXPECT_EQ(metBy(), all);
  Step();
  EXPECT_EQ(Log(runner).Count("CollisionEnter:wall"), 2);
  EXPECT_EQ(physics.contactCount(), 1u);
}

// A collider that was off when a rigid body came to its object belongs to that body once on.
TEST_F(PhysicsTest, ColliderOffWhileARigidBodyArrivesJoinsItWhenBackOn) {
  Engine::Object& box = Box("box", {0, 2, 0}, {1, 1, 1});
  Step();
  auto& collider = *box.GetComponent<BoxCollider>();
  collider.SetEnabled(false);
  Step();
  box.AddComponent<Engine::Physics::Rigidbody>();  // dynamic: it falls
  collider.SetEnabled(true);
  EXPECT_EQ(collider.attachedRigidbody(), box.GetComponent<Engine::Physics::Rigidbody>());
  Step(10);
  EXPECT_LT(box.transform().position().y, 1.9f);
  auto hit = physics.Raycast({0, 5, 0}, {0, -1, 0}, 10.0f);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->rigidbody(), box.GetComponent<Engine::Physics::Rigidbody>());
}

// Colliders destroyed while off (alone, with their object, or with the world) leave nothing behind.
TEST_F(PhysicsTest, CollidersDestroyedWhileOffAreGoneForGood) {
  Engine::Object& a = Box("a", {0, 0, 0}, {1, 1, 1});
  Engine::Object& b = Box("b", {3, 0, 0}, {1, 1, 1});
  Box("c", {6, 0, 0}, {1, 1, 1}).GetComponent<BoxCollider>()->SetEnabled(false);  // ends with the world
  Step();
  a.GetComponent<BoxCollider>()->SetEnabled(false);
  b.GetComponent<BoxCollider>()->SetEnabled(false);
  Step();
  world.Destroy(*a.GetComponent<BoxCollider>());  // at the end of the next frame
  world.DestroyImmediate(b);
  Step();
  EXPECT_FALSE(physics.Raycast({0, 5, 0}, {0, -1, 0}, 10.0f));
  EXPECT_FALSE(physics.Raycast({3, 5, 0}, {0, -1, 0}, 10.0f));
  EXPECT_FALSE(physics.Raycast({6, 5, 0}, {0, -1, 0}, 10.0f));
  auto& again = a.AddComponent<BoxCollider>();
  again.SetSize({1, 2, 1});
  Step();
  auto hit = physics.Raycast({0, 5, 0}, {0, -1, 0}, 10.0f);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, &again);
  EXPECT_NEAR(hit->point.y, 1.0f, 1e-3f);
}

// A collider moved under a kinematic body becomes part of it and moves with it; moved out again
// it is static and stays where it was left.
TEST_F(PhysicsTest, ReparentingBindsAColliderToTheBodyAboveAndFreesIt) {
  Engine::Object& runner = Body("runner", {0, 0, 0}, true);
  Engine::Object& plank = Box("plank", {0, 0, 5}, {1, 1, 1});
  auto* collider = plank.GetComponent<BoxCollider>();
  Step();
  EXPECT_EQ(collider->attachedRigidbody(), nullptr);

  plank.transform().SetParent(&runner.transform());
  Step();
  EXPECT_EQ(collider->attachedRigidbody(), runner.GetComponent<Engine::Physics::Rigidbody>());
  runner.transform().SetPosition({0, 0, 10});
  Step();
  EXPECT_TRUE(physics.Raycast({0, 5, 15}, {0, -1, 0}, 10.0f));
  EXPECT_FALSE(physics.Raycast({0, 5, 5}, {0, -1, 0}, 10.0f));

  plank.transform().SetParent(nullptr);
  Step();
  EXPECT_EQ(collider->attachedRigidbody(), nullptr);
  runner.transform().SetPosition({0, 0, 20});
  Step();
  EXPECT_TRUE(physics.Raycast({0, 5, 15}, {0, -1, 0}, 10.0f));
}

// Bodies with one collider at their origin get a plain shape, others a compound; either way the
// shape sits where the colliders are and follows the body.
struct BodyShapeCase {
  std::string name;
  bool kinematic;
  glm::vec3 center;        // of the body's own box
  glm::vec3 centerOfMass;  // of the body
  bool childCollider;      // a second box on a child, 2 to the right
};

class BodyShapes : public PhysicsTest, public ::testing::WithParamInterface<BodyShapeCase> {};

TEST_P(BodyShapes, SitWhereTheCollidersAreAndFollowTheBody) {
  const BodyShapeCase& c = GetParam();
  world.time().fixedDeltaTime = 0.02f;
  physics.SetGravity({0, 0, 0});
  Engine::Object& o = world.CreateObject("body");
  auto& rb = o.AddComponent<Engine::Physics::Rigidbody>();
  rb.isKinematic = c.kinematic;
  rb.centerOfMass = c.centerOfMass;
  o.AddComponent<BoxCollider>().SetCenter(c.center);
  if (c.childCollider) {
    Engine::Object& child = world.CreateObject("arm", &o.transform());
    child.transform().SetLocalPosition({2, 0, 0});
    child.AddComponent<BoxCollider>();
  }
  o.transform().SetPosition({0, 0, 3});
  Step();
  auto top = [&](float x, float z) {
    auto hit = physics.Raycast({x, 5, z}, {0, -1, 0}, 10.0f);
    return hit ? hit->point.y : -100.0f;
  };
  EXPECT_NEAR(top(c.center.x, 3 + c.center.z), c.center.y + 0.5f, 1e-3f);
  EXPECT_NEAR(top(2, 3), c.childCollider ? 0.5f : -100.0f, 1e-3f);
  o.transform().SetPosition({0, 0, 7});
  Step();
  EXPECT_NEAR(top(c.center.x, 7 + c.center.z), c.center.y + 0.5f, 1e-3f);
  EXPECT_NEAR(top(c.center.x, 3 + c.center.z), -100.0f, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, BodyShapes,
    ::testing::Values(BodyShapeCase{"KinematicPlain", true, {0, 0, 0}, {0, 0, 0}, false},
                      BodyShapeCase{"KinematicWithCenter", true, {0, 1, 0}, {0, 0, 0}, false},
                      BodyShapeCase{"KinematicWithCenterOfMass", true, {0, 0, 0}, {0, 0.5f, 0}, false},
                      BodyShapeCase{"KinematicWithAChild", true, {0, 0, 0}, {0, 0, 0}, true},
                      BodyShapeCase{"Dynamic", false, {0, 0, 0}, {0, 0, 0}, false},
                      BodyShapeCase{"DynamicWithAChild", false, {0, 0, 0}, {0, 0, 0}, true}),
    [](const auto& info) { return info.param.name; });

// How a dynamic body answers a torque does not depend on whether its collider sits exactly at its
// origin (where a plain shape would do for collisions) or a hair away from it, nor on whether it
// was kinematic first: the shape choice must not leak into the inertia. Spheres, whose inertia a
// compound shape changes.
TEST_F(PhysicsTest, ADynamicBodySpinsAlikeWhereverItsColliderSits) {
  physics.SetGravity({0, 0, 0});
  Engine::Object& centred = Body("centred", {0, 5, 0}, false, true);
  Engine::Object& offset = Body("offset", {10, 5, 0}, false, true);
  offset.GetComponent<Engine::Physics::SphereCollider>()->SetCenter({0, 0.01f, 0});
  Engine::Object& wasKinematic = Body("wasKinematic", {20, 5, 0}, true, true);
  Step();
  wasKinematic.GetComponent<Engine::Physics::Rigidbody>()->isKinematic = false;
  Step();
  for (auto* o : {&centred, &offset, &wasKinematic})
    o->GetComponent<Engine::Physics::Rigidbody>()->AddTorque({0, 3, 0}, Engine::Physics::ForceMode::Impulse);
  Step();
  const float w = centred.GetComponent<Engine::Physics::Rigidbody>()->angularVelocity().y;
  EXPECT_GT(std::abs(w), 0.1f);
  EXPECT_NEAR(offset.GetComponent<Engine::Physics::Rigidbody>()->angularVelocity().y, w, 1e-4f);
  EXPECT_NEAR(wasKinematic.GetComponent<Engine::Physics::Rigidbody>()->angularVelocity().y, w, 1e-4f);
}

}  // namespace

}  // namespace PhysicsTests
