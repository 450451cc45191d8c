// The physics world reads transforms and collider fields only when they may have changed (by
// version) and builds plain shapes where it can: every kind of change still reaches Bullet.
#include <functional>
#include <string>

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

INSTANTIATE_TEST_SUITE_P(
    Changes, ChangesAfterRegistration,
    ::testing::Values(
        ChangeCase{"Nothing", [](auto&, auto&) {}, true, 0.5f},
        ChangeCase{"Size", [](auto& b, auto&) { b.template GetComponent<BoxCollider>()->size = {1, 3, 1}; }, true, 1.5f},
        ChangeCase{"CenterUp", [](auto& b, auto&) { b.template GetComponent<BoxCollider>()->center = {0, 1, 0}; }, true,
                   1.5f},
        ChangeCase{"CenterAside", [](auto& b, auto&) { b.template GetComponent<BoxCollider>()->center = {3, 0, 0}; },
                   false, 0.0f},
        ChangeCase{"BecomesATrigger", [](auto& b, auto&) { b.template GetComponent<BoxCollider>()->isTrigger = true; },
                   false, 0.0f},
        ChangeCase{"Layer", [](auto& b, auto&) { b.SetLayer(4); }, false, 0.0f},
        ChangeCase{"OwnScale", [](auto& b, auto&) { b.transform().SetLocalScale({1, 4, 1}); }, true, 2.0f},
        ChangeCase{"ParentMoves", [](auto&, auto& p) { p.transform().SetPosition({0, 2, 0}); }, true, 2.5f},
        ChangeCase{"ParentScales", [](auto&, auto& p) { p.transform().SetLocalScale({1, 2, 1}); }, true, 1.0f},
        ChangeCase{"MovesAway", [](auto& b, auto&) { b.transform().SetPosition({0, 0, 9}); }, false, 0.0f}),
    [](const auto& info) { return info.param.name; });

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
  o.AddComponent<BoxCollider>().center = c.center;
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
  offset.GetComponent<Engine::Physics::SphereCollider>()->center = {0, 0.01f, 0};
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
