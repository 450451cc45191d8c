/*
 * Checks the motion of a Rigidbody against results worked out by hand: gravity, forces,
 * explosions, drag, frozen axes, kinematic bodies, centre of mass and sleep. A typical test makes
 * a body with Body, sets its fields, runs a Step, then pushes it and compares velocity or
 * position. Many switch gravity off so that the push under test is the only cause of motion.
 * Expected distances rest on the fixture's step of 0.02 seconds, so 50 steps are one second.
 */
#include "PhysicsFixture.h"
#include "tests/support/ParamName.h"

namespace PhysicsTests {
namespace {

using Engine::Physics::ForceMode;
using Engine::Physics::Rigidbody;
using Engine::Physics::RigidbodyConstraints;

TEST_F(PhysicsTest, FallingBodyComesToRestOnTheGround) {
  Box("ground", {0, 0, 0}, {10, 1, 10});
  Engine::Object& ball = Body("ball", {0, 4, 0}, false, true);
  EXPECT_EQ(physics.gravity(), glm::vec3(0, -9.81f, 0));
  Step(150);
  // The ground's top is at 0.5 and the ball's radius is 0.5, so its centre rests at 1.
  EXPECT_NEAR(ball.transform().position().y, 1.0f, 0.03f);
  EXPECT_LT(glm::length(ball.GetComponent<Rigidbody>()->velocity()), 0.05f);
}

TEST_F(PhysicsTest, GravityIsSettableAndUseGravityOff) {
  Engine::Object& up = Body("up", {0, 0, 0}, false, true);
  Engine::Object& still = Body("still", {10, 0, 0}, false, true);
  still.GetComponent<Rigidbody>()->useGravity = false;
  physics.SetGravity({0, 10, 0});
  Step(50);  // one second
  // Half of 10 * 1 * 1 is 5. The tolerance leaves room for stepping: adding speed before moving in
  // each step would give 5.1.
  EXPECT_NEAR(up.transform().position().y, 5.0f, 0.15f);
  EXPECT_NEAR(still.transform().position().y, 0.0f, 1e-4f);
}

TEST_F(PhysicsTest, ExplosionPushesABodyAwayFallingOffWithDistance) {
  physics.SetGravity({0, 0, 0});
  Engine::Object& nearBox = Body("near", {3, 0, 0}, false);
  Engine::Object& farBox = Body("far", {0, 0, 12}, false);
  auto& rb = *nearBox.GetComponent<Rigidbody>();
  rb.mass = 2.0f;
  rb.angularDrag = 0.0f;
  // Comes between setting the mass and the push, so the result does not hang on when a changed
  // mass takes effect.
  Step();
  rb.AddExplosionForce(10.0f, {0, 0, 0}, 10.0f);
  farBox.GetComponent<Rigidbody>()->AddExplosionForce(10.0f, {0, 0, 0}, 10.0f);
  // Impulse 10 * (1 - 3 / 10) = 7 on mass 2.
  EXPECT_NEAR(rb.velocity().x, 3.5f, 1e-3f);
  EXPECT_NEAR(rb.velocity().y, 0.0f, 1e-4f);
  Step(10);
  // Ten steps at 3.5 carry it about 0.7, from 3 to 3.7.
  EXPECT_GT(nearBox.transform().position().x, 3.5f);
  EXPECT_EQ(farBox.GetComponent<Rigidbody>()->velocity(), glm::vec3(0.0f)) << "beyond the radius";
}

TEST_F(PhysicsTest, UpwardsModifierLiftsTheExplosion) {
  physics.SetGravity({0, 0, 0});
  Engine::Object& box = Body("box", {3, 0, 0}, false);
  Step();
  box.GetComponent<Rigidbody>()->AddExplosionForce(10.0f, {0, 0, 0}, 10.0f, 3.0f);
  const glm::vec3 v = box.GetComponent<Rigidbody>()->velocity();
  EXPECT_GT(v.y, 0.0f);
  EXPECT_NEAR(v.x, v.y, 1e-3f) << "origin 3 below: the push points 45 degrees up";
}

struct ForceCase {
  ForceMode mode;
  glm::vec3 force;
  float mass;
  float expectedVelocityX;  // after one step of 0.02 s
};

void PrintTo(const ForceCase& c, std::ostream* os) {
  // Indexed by the mode's value, so the order has to follow ForceMode's declaration, and a new
  // mode needs a name here.
  const char* names[] = {"Force", "Impulse", "VelocityChange", "Acceleration"};
  *os << names[static_cast<int>(c.mode)];
}

// Takes WithParamInterface because PhysicsTest already derives from gtest's Test; TestWithParam
// would bring in a second Test base.
class ForceModeTest : public PhysicsTest, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(ForceModeTest, ChangesVelocityByTheModeRule) {
  physics.SetGravity({0, 0, 0});
  Engine::Object& box = Body("box", {0, 0, 0}, false);
  auto& rb = *box.GetComponent<Rigidbody>();
  rb.mass = GetParam().mass;
  Step();
  rb.AddForce(GetParam().force, GetParam().mode);
  Step();
  EXPECT_NEAR(rb.velocity().x, GetParam().expectedVelocityX, 1e-3f);
}

// With mass 2 the four rules come apart. Force gives 100 / 2 * 0.02 = 1, Acceleration ignores mass
// and gives 100 * 0.02 = 2, Impulse gives 4 / 2 = 2 with no step time, and VelocityChange gives
// the full 4.
INSTANTIATE_TEST_SUITE_P(Modes, ForceModeTest,
                         ::testing::Values(ForceCase{ForceMode::Force, {100, 0, 0}, 2.0f, 1.0f},
                                           ForceCase{ForceMode::Acceleration, {100, 0, 0}, 2.0f, 2.0f},
                                           ForceCase{ForceMode::Impulse, {4, 0, 0}, 2.0f, 2.0f},
                                           ForceCase{ForceMode::VelocityChange, {4, 0, 0}, 2.0f, 4.0f}),
                         Kestro::Testing::PrintedName());

TEST_F(PhysicsTest, KinematicBodyIsNeverPushedButPushes) {
  physics.SetGravity({0, 0, 0});
  Engine::Object& pusher = Body("pusher", {0, 0, 0}, true);
  Engine::Object& crate = Body("crate", {1.5f, 0, 0}, false);
  for (int i = 1; i <= 20; ++i) {
    pusher.transform().SetPosition({0.05f * static_cast<float>(i), 0, 0});
    Step();
  }
  EXPECT_EQ(pusher.transform().position(), glm::vec3(1.0f, 0, 0));
  // The pusher ends at x = 1 and each box is 1 wide, so the crate has to be near 2 or beyond; the
  // limit allows a little overlap.
  EXPECT_GT(crate.transform().position().x, 1.9f);
  // The push lasts many steps but must count as a single contact.
  EXPECT_EQ(Log(crate).Count("CollisionEnter:pusher"), 1);

  // A dynamic body thrown at a kinematic one bounces off it; the kinematic one stays.
  crate.transform().SetPosition({4, 0, 0});
  // Unhindered, 30 steps at this speed would take the crate from 4 to -2, so ending beyond 2 shows
  // that it was turned back.
  crate.GetComponent<Rigidbody>()->SetVelocity({-10, 0, 0});
  Step(30);
  EXPECT_EQ(pusher.transform().position(), glm::vec3(1.0f, 0, 0));
  EXPECT_GT(crate.transform().position().x, 2.0f);
}

TEST_F(PhysicsTest, FrozenAxesDoNotMove) {
  Engine::Object& box = Body("box", {0, 0, 0}, false);
  auto& rb = *box.GetComponent<Rigidbody>();
  // Gravity stays on in this test, so the frozen y axis has to hold against it as well as against
  // the upward push.
  rb.constraints = RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation;
  Step();
  rb.AddForce({1, 5, 0}, ForceMode::VelocityChange);
  rb.AddTorque({0, 3, 0}, ForceMode::VelocityChange);
  Step(25);
  EXPECT_NEAR(box.transform().position().y, 0.0f, 1e-4f);
  // 25 steps are half a second, at speed 1.
  EXPECT_NEAR(box.transform().position().x, 0.5f, 0.02f);
  EXPECT_NEAR(glm::length(rb.angularVelocity()), 0.0f, 1e-4f);
}

// Freezing a body that is already moving stops it on the frozen axes: it must not drift on at the
// speed it had (a pole's planted tip, frozen while running, slid on into the floor).
TEST_F(PhysicsTest, ABodyFrozenWhileMovingHoldsStillOnTheFrozenAxes) {
  physics.SetGravity({0, 0, 0});
  Engine::Object& box = Body("box", {0, 0, 0}, false);
  auto& rb = *box.GetComponent<Rigidbody>();
  rb.angularDrag = 0.0f;
  Step();
  rb.SetVelocity({3, 0, 12});
  rb.SetAngularVelocity({0, 2, 0});
  // Gets the body moving and turning before the axes are frozen; freezing it at rest would not
  // test the leftover speed.
  Step(5);
  rb.constraints = RigidbodyConstraints::FreezePositionZ | RigidbodyConstraints::FreezeRotation;
  // The new constraints get one step to take effect before the reference position is read.
  Step();
  const glm::vec3 frozenAt = box.transform().position();
  Step(25);
  // At its old speed of 12 the body would have drifted 6 along z in these 25 steps.
  EXPECT_NEAR(box.transform().position().z, frozenAt.z, 1e-4f);
  EXPECT_NEAR(box.transform().position().x, frozenAt.x + 3.0f * 0.5f, 0.02f) << "the free axis keeps its speed";
  EXPECT_NEAR(glm::length(rb.angularVelocity()), 0.0f, 1e-4f);
}

TEST_F(PhysicsTest, TurningKinematicOffLetsTheBodyFall) {
  Engine::Object& pin = Body("pin", {0, 5, 0}, true);
  Step(10);
  EXPECT_EQ(pin.transform().position().y, 5.0f);
  pin.GetComponent<Rigidbody>()->isKinematic = false;
  Step(10);
  // Ten steps of free fall drop it about 0.2, to roughly 4.8.
  EXPECT_LT(pin.transform().position().y, 4.9f);
}

TEST_F(PhysicsTest, DragSlowsTheBody) {
  physics.SetGravity({0, 0, 0});
  Engine::Object& box = Body("box", {0, 0, 0}, false);
  auto& rb = *box.GetComponent<Rigidbody>();
  rb.drag = 5.0f;
  rb.SetVelocity({10, 0, 0});
  Step();
  // The step divides by 1 + drag * time, giving 10 / 1.1 = 9.09. Multiplying by 1 - 0.1 would give
  // 9, which the tolerance rejects.
  EXPECT_NEAR(rb.velocity().x, 10.0f / (1.0f + 5.0f * 0.02f), 1e-3f);
}

TEST_F(PhysicsTest, CenterOfMassMovesTheBodyOrigin) {
  Engine::Object& box = Body("box", {0, 2, 0}, false);
  auto& rb = *box.GetComponent<Rigidbody>();
  rb.centerOfMass = {0, -1, 0};
  // Keeps the body in place, so the offset of the mass centre is the only thing measured.
  rb.useGravity = false;
  Step();
  // The offset is local: 2 - 1 = 1. The box must not shift with it, so its top stays at 2.5.
  EXPECT_NEAR(rb.worldCenterOfMass().y, 1.0f, 1e-4f);
  // The collider stays where the transform puts it.
  auto hit = physics.Raycast({0, 10, 0}, {0, -1, 0}, 20.0f);
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->point.y, 2.5f, 1e-3f);
}

TEST_F(PhysicsTest, SleepingBodyStaysUntilWokenOrPushed) {
  physics.SetGravity({0, 0, 0});
  Engine::Object& box = Body("box", {0, 0, 0}, false);
  auto& rb = *box.GetComponent<Rigidbody>();
  Step();
  rb.Sleep();
  EXPECT_TRUE(rb.IsSleeping());
  rb.WakeUp();
  EXPECT_FALSE(rb.IsSleeping());
  rb.Sleep();
  // No WakeUp before this push: AddForce has to wake the sleeping body itself.
  rb.AddForce({1, 0, 0}, ForceMode::VelocityChange);
  EXPECT_FALSE(rb.IsSleeping());
  Step(5);
  // Five steps at speed 1 cover about 0.1.
  EXPECT_GT(box.transform().position().x, 0.05f);
}

}  // namespace
}  // namespace PhysicsTests
