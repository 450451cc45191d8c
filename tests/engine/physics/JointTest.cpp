// Joints hold one body to another: a rigid ball joint keeps the anchors together, a spring pulls
// them back, joined bodies do not collide, and a joint lets go when either body leaves.
#include <gtest/gtest.h>

#include "engine/physics/Joint.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace PhysicsTests {
namespace {

using Engine::Physics::Joint;
using Engine::Physics::Rigidbody;

class JointTest : public PhysicsTest {
 protected:
  // A fixed anchor body at the origin and a swinging one 2 to its side, joined at the anchor's centre.
  Joint& Pendulum(float spring, Engine::Object*& anchorOut, Engine::Object*& bobOut) {
    Engine::Object& anchor = Body("anchor", {0, 5, 0}, true);
    Engine::Object& bob = Body("bob", {2, 5, 0}, false, true);
    auto& joint = bob.AddComponent<Joint>();
    joint.connectedBody = anchor.GetComponent<Rigidbody>();
    joint.anchor = {-2, 0, 0};
    joint.connectedAnchor = {0, 0, 0};
    joint.spring = spring;
    anchorOut = &anchor;
    bobOut = &bob;
    return joint;
  }
};

TEST_F(JointTest, ABallJointKeepsItsBodyAtTheSameDistanceAsItSwingsDown) {
  Engine::Object *anchor = nullptr, *bob = nullptr;
  Joint& joint = Pendulum(0.0f, anchor, bob);
  Step(50);
  EXPECT_TRUE(joint.IsConnected());
  const glm::vec3 p = bob->transform().position();
  EXPECT_NEAR(glm::distance(p, anchor->transform().position()), 2.0f, 0.05f);
  EXPECT_LT(p.y, 4.0f) << "it swung down under gravity instead of falling freely or floating";
}

TEST_F(JointTest, WithoutAJointTheSameBodyFallsAway) {
  Engine::Object& bob = Body("bob", {2, 5, 0}, false, true);
  Step(50);
  EXPECT_LT(bob.transform().position().y, 0.0f);
}

TEST_F(JointTest, ASpringPullsTheBodyBackTowardsItsRestPlace) {
  Engine::Object *anchor = nullptr, *bob = nullptr;
  Pendulum(2000.0f, anchor, bob);
  bob->GetComponent<Rigidbody>()->useGravity = false;
  Step(2);
  bob->transform().SetPosition({3.0f, 5.0f, 0.0f});  // pulled 1 out
  Step(100);
  EXPECT_NEAR(glm::distance(bob->transform().position(), glm::vec3(2, 5, 0)), 0.0f, 0.1f);
}

TEST_F(JointTest, LetsGoWhenTheConnectedBodyLeavesTheWorld) {
  Engine::Object *anchor = nullptr, *bob = nullptr;
  Joint& joint = Pendulum(0.0f, anchor, bob);
  Step(2);
  ASSERT_TRUE(joint.IsConnected());
  anchor->SetActive(false);
  Step(50);
  EXPECT_FALSE(joint.IsConnected());
  EXPECT_LT(bob->transform().position().y, 0.0f) << "free again, it falls";
}

}  // namespace
}  // namespace PhysicsTests

namespace PhysicsTests {
namespace {

TEST_F(PhysicsTest, ABodyWhoseCollidersAreOffStillFallsAndHoldsItsJoints) {
  Engine::Object& anchor = Body("anchor", {0, 5, 0}, true);
  Engine::Object& bob = Body("bob", {2, 5, 0}, false, true);
  auto& joint = bob.AddComponent<Engine::Physics::Joint>();
  joint.connectedBody = anchor.GetComponent<Engine::Physics::Rigidbody>();
  joint.anchor = {-2, 0, 0};
  bob.GetComponent<Engine::Physics::SphereCollider>()->SetEnabled(false);
  Step(50);
  EXPECT_TRUE(joint.IsConnected());
  EXPECT_NEAR(glm::distance(bob.transform().position(), glm::vec3(0, 5, 0)), 2.0f, 0.05f);
  EXPECT_LT(bob.transform().position().y, 4.0f);
}

}  // namespace
}  // namespace PhysicsTests
