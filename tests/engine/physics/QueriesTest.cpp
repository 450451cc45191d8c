/*
 * Checks rays, box sweeps and overlap queries against small scenes whose hit distances can be
 * worked out by hand. Most tests place colliders with Box and query at once, with no Step between,
 * so the answers must come from the current transforms and not from a simulated frame. Layer masks
 * and the QueryTriggers argument are checked by running the same query with and without the
 * filter. Box sizes are full lengths, while the boxes given to sweeps and overlaps are half
 * lengths, which the expected numbers depend on.
 */
#include "PhysicsFixture.h"

#include "engine/physics/MeshCollider.h"

namespace PhysicsTests {
namespace {

using Engine::Physics::QueryTriggers;

TEST_F(PhysicsTest, RayDownHitsTheTopOfTheBoxAndFindsNothingOverAGap) {
  Engine::Object& first = Box("first", {0, 0, 5}, {4, 1, 10});
  Box("second", {0, 0, 19}, {4, 1, 10});  // gap from z = 10 to z = 14

  auto hit = physics.Raycast({0, 5, 5}, {0, -1, 0}, 10.0f);
  ASSERT_TRUE(hit);
  EXPECT_EQ(&hit->collider->object(), &first);
  // The box is 1 high and centred at 0, so its top is at 0.5 and a ray from y = 5 travels 4.5. A
  // ray of length 4 ends at y = 1, short of it.
  EXPECT_NEAR(hit->distance, 4.5f, 1e-3f);
  EXPECT_NEAR(hit->point.y, 0.5f, 1e-3f);
  EXPECT_NEAR(hit->normal.y, 1.0f, 1e-3f);

  EXPECT_FALSE(physics.Raycast({0, 5, 12}, {0, -1, 0}, 10.0f));
  EXPECT_FALSE(physics.Raycast({0, 5, 5}, {0, -1, 0}, 4.0f)) << "too short to reach the top";
}

TEST_F(PhysicsTest, RayFollowsAColliderMovedByCodeAndThroughItsParent) {
  Engine::Object& parent = world.CreateObject("block");
  Engine::Object& ground = Box("ground", {0, 0, 0}, {2, 1, 2});
  ground.transform().SetParent(&parent.transform());
  ASSERT_TRUE(physics.Raycast({0, 5, 0}, {0, -1, 0}, 10.0f));

  // No Step follows the move: the next ray must already miss the old place and hit the new one.
  ground.transform().SetLocalPosition({0, 0, 10});
  EXPECT_FALSE(physics.Raycast({0, 5, 0}, {0, -1, 0}, 10.0f));
  EXPECT_TRUE(physics.Raycast({0, 5, 10}, {0, -1, 0}, 10.0f));

  // The child keeps its local z of 10, so moving the parent to 20 carries it to 30, although the
  // child's own transform was not touched.
  parent.transform().SetPosition({0, 0, 20});
  EXPECT_FALSE(physics.Raycast({0, 5, 10}, {0, -1, 0}, 10.0f));
  EXPECT_TRUE(physics.Raycast({0, 5, 30}, {0, -1, 0}, 10.0f));

  parent.transform().SetLocalScale({1, 4, 1});  // world scale reaches the shape: top at y = 2
  auto hit = physics.Raycast({0, 5, 30}, {0, -1, 0}, 10.0f);
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->point.y, 2.0f, 1e-3f);
}

TEST_F(PhysicsTest, BoxSweepFindsTheWallAhead) {
  Engine::Object& wall = Box("wall", {0, 0, 10}, {4, 4, 1});
  auto hit = physics.BoxCast({0, 0, 0}, {0.5f, 0.8f, 0.5f}, {0, 0, 1}, glm::quat(1, 0, 0, 0), 20.0f);
  ASSERT_TRUE(hit);
  EXPECT_EQ(&hit->collider->object(), &wall);
  // The swept box's front starts at z = 0.5 and the wall's near face is at 9.5, so it moves 9
  // before touching. A sweep of 7 brings the front only to 7.5.
  EXPECT_NEAR(hit->distance, 9.0f, 0.05f);
  EXPECT_NEAR(hit->normal.z, -1.0f, 1e-2f);

  EXPECT_FALSE(physics.BoxCast({0, 0, 0}, {0.5f, 0.8f, 0.5f}, {0, 0, 1}, glm::quat(1, 0, 0, 0), 7.0f))
      << "the wall lies beyond the sweep";
  // This lane covers x from 9.5 to 10.5, while the wall ends at x = 2.
  EXPECT_FALSE(physics.BoxCast({10, 0, 0}, {0.5f, 0.8f, 0.5f}, {0, 0, 1}, glm::quat(1, 0, 0, 0), 20.0f))
      << "a lane beside the wall";
}

TEST_F(PhysicsTest, BoxSweepListsEveryHitNearestFirstWithTriggersOnlyWhenAsked) {
  Engine::Object& start = Box("start", {0, 0, 0}, {1, 1, 1});  // the box starts inside it
  // Made before the nearer wall, so a list in order of creation would fail the order checks below.
  Engine::Object& far = Box("far", {0, 0, 15}, {4, 4, 1});
  Engine::Object& near = Box("near", {0, 0, 5}, {4, 4, 1});
  Engine::Object& trigger = Box("trigger", {0, 0, 10}, {4, 4, 1}, 0, true);

  auto all = physics.BoxCastAll({0, 0, 0}, {0.5f, 0.5f, 0.5f}, {0, 0, 1}, glm::quat(1, 0, 0, 0), 30.0f);
  ASSERT_EQ(all.size(), 4u);
  EXPECT_EQ(&all[0].collider->object(), &start);
  // An overlap at the start counts as a hit at distance zero instead of being skipped.
  EXPECT_EQ(all[0].distance, 0.0f);
  EXPECT_EQ(&all[1].collider->object(), &near);
  // The near face is at 4.5 and the swept front starts at 0.5, hence 4; the same sum gives 9 and
  // 14 for the two behind it.
  EXPECT_NEAR(all[1].distance, 4.0f, 0.05f);
  EXPECT_EQ(&all[2].collider->object(), &trigger);
  EXPECT_NEAR(all[2].distance, 9.0f, 0.05f);
  EXPECT_EQ(&all[3].collider->object(), &far);
  EXPECT_NEAR(all[3].distance, 14.0f, 0.05f);

  auto solid = physics.BoxCastAll({0, 0, 0}, {0.5f, 0.5f, 0.5f}, {0, 0, 1}, glm::quat(1, 0, 0, 0), 30.0f,
                                  Engine::Physics::kAllLayers, QueryTriggers::Ignore);
  ASSERT_EQ(solid.size(), 3u);
  for (const auto& h : solid) EXPECT_NE(&h.collider->object(), &trigger);
}

TEST_F(PhysicsTest, BoxSweepIntoACallersBufferMatchesTheListAndReplacesWhatTheBufferHeld) {
  Box("start", {0, 0, 0}, {1, 1, 1});
  Box("near", {0, 0, 5}, {4, 4, 1});
  Box("trigger", {0, 0, 10}, {4, 4, 1}, 0, true);
  Box("beside", {10, 0, 5}, {1, 1, 1});

  const auto listed = physics.BoxCastAll({0, 0, 0}, {0.5f, 0.5f, 0.5f}, {0, 0, 1}, glm::quat(1, 0, 0, 0), 30.0f);
  // Five old entries are more than the three hits expected, so both appending and leaving a stale
  // tail would show in the size.
  std::vector<Engine::Physics::RaycastHit> hits(5);  // stale entries from an earlier query
  ASSERT_EQ(physics.BoxCastAll({0, 0, 0}, {0.5f, 0.5f, 0.5f}, {0, 0, 1}, hits, glm::quat(1, 0, 0, 0), 30.0f), 3u);
  ASSERT_EQ(hits.size(), listed.size());
  for (std::size_t i = 0; i < hits.size(); ++i) {
    EXPECT_EQ(hits[i].collider, listed[i].collider) << i;
    EXPECT_EQ(hits[i].distance, listed[i].distance) << i;
  }

  // Again into the same buffer, triggers left out: its storage is reused, not replaced.
  const auto* storage = hits.data();
  EXPECT_EQ(physics.BoxCastAll({0, 0, 0}, {0.5f, 0.5f, 0.5f}, {0, 0, 1}, hits, glm::quat(1, 0, 0, 0), 30.0f,
                               Engine::Physics::kAllLayers, QueryTriggers::Ignore),
            2u);
  EXPECT_EQ(hits.data(), storage);
  EXPECT_EQ(hits[1].collider->name(), "near");
  // Starts at x = 20, well clear of the box beside the lane at x = 10, and leaves rotation, length
  // and filters at their defaults.
  EXPECT_EQ(physics.BoxCastAll({20, 0, 0}, {0.5f, 0.5f, 0.5f}, {0, 0, 1}, hits), 0u);
  EXPECT_TRUE(hits.empty()) << "a sweep that meets nothing empties the buffer";
}

TEST_F(PhysicsTest, RayIgnoresTriggersOnlyWhenAsked) {
  Box("ground", {0, 0, 0}, {4, 1, 4});
  // Its top is at y = 3.5, above the ground's 0.5, so a ray from above meets the trigger first
  // unless triggers are left out.
  Engine::Object& zone = Box("zone", {0, 3, 0}, {4, 1, 4}, 0, true);
  auto with = physics.Raycast({0, 10, 0}, {0, -1, 0}, 20.0f);
  ASSERT_TRUE(with);
  EXPECT_EQ(&with->collider->object(), &zone);
  auto without = physics.Raycast({0, 10, 0}, {0, -1, 0}, 20.0f, Engine::Physics::kAllLayers, QueryTriggers::Ignore);
  ASSERT_TRUE(without);
  EXPECT_EQ(without->collider->name(), "ground");
}

TEST_F(PhysicsTest, LayerMaskSelectsWhatQueriesSee) {
  world.SetLayerName(8, "Ground");
  world.SetLayerName(9, "Interactable");
  Box("ground", {0, 0, 0}, {4, 1, 4}, 8);
  Box("saw", {0, 3, 0}, {1, 1, 1}, 9);
  const int ground = world.GetMask({"Ground"});
  const int both = world.GetMask({"Ground", "Interactable"});

  auto g = physics.Raycast({0, 10, 0}, {0, -1, 0}, 20.0f, ground);
  ASSERT_TRUE(g);
  EXPECT_EQ(g->collider->name(), "ground");
  auto b = physics.Raycast({0, 10, 0}, {0, -1, 0}, 20.0f, both);
  ASSERT_TRUE(b);
  EXPECT_EQ(b->collider->name(), "saw");
  // The shift moves the mask's bit from layer 9 to layer 10, where no box lies, so nothing may be
  // hit.
  EXPECT_FALSE(physics.Raycast({0, 10, 0}, {0, -1, 0}, 20.0f, world.GetMask({"Interactable"}) << 1));

  // The sweep passes through both boxes, so the count depends on the mask alone: one hit for
  // Ground, two with Interactable added.
  EXPECT_EQ(physics.BoxCastAll({0, 10, 0}, {0.2f, 0.2f, 0.2f}, {0, -1, 0}, glm::quat(1, 0, 0, 0), 20.0f, ground).size(), 1u);
  EXPECT_EQ(physics.BoxCastAll({0, 10, 0}, {0.2f, 0.2f, 0.2f}, {0, -1, 0}, glm::quat(1, 0, 0, 0), 20.0f, both).size(), 2u);
}

TEST_F(PhysicsTest, OverlapsFindTouchingCollidersOnly) {
  Box("a", {0, 0, 0}, {1, 1, 1});
  Box("b", {3, 0, 0}, {1, 1, 1});
  Box("zone", {0, 0, 3}, {1, 1, 1}, 0, true);

  // The sphere covers x from -0.1 to 1.1. It touches the first box, which ends at 0.5, but neither
  // the second, which starts at x = 2.5, nor the zone, which starts at z = 2.5.
  auto near = physics.OverlapSphere({0.5f, 0, 0}, 0.6f);
  ASSERT_EQ(near.size(), 1u);
  EXPECT_EQ(near[0]->name(), "a");

  // Half lengths of 2 around 1.5 cover -0.5 to 3.5 in x and z, enough for all three boxes; leaving
  // triggers out drops the zone.
  auto wide = physics.OverlapBox({1.5f, 0, 1.5f}, {2, 1, 2});
  ASSERT_EQ(wide.size(), 3u);
  EXPECT_EQ(physics.OverlapBox({1.5f, 0, 1.5f}, {2, 1, 2}, glm::quat(1, 0, 0, 0), Engine::Physics::kAllLayers,
                               QueryTriggers::Ignore).size(), 2u);
  EXPECT_TRUE(physics.OverlapSphere({10, 10, 10}, 1.0f).empty());
}

TEST_F(PhysicsTest, RayHitsEachColliderOfACompoundBodyAndAMesh) {
  Engine::Object& body = Body("body", {0, 0, 0}, true);
  // The arm gets a collider but no Rigidbody of its own, so it becomes part of its parent's body.
  // A hit on it must name the arm's collider and yet report the parent's Rigidbody.
  Engine::Object& arm = world.CreateObject("arm", &body.transform());
  arm.transform().SetLocalPosition({5, 0, 0});
  arm.AddComponent<Engine::Physics::SphereCollider>().SetRadius(1.0f);

  auto hitArm = physics.Raycast({5, 10, 0}, {0, -1, 0}, 20.0f);
  ASSERT_TRUE(hitArm);
  EXPECT_EQ(hitArm->collider->name(), "arm");
  EXPECT_EQ(hitArm->rigidbody(), body.GetComponent<Engine::Physics::Rigidbody>());
  EXPECT_NEAR(hitArm->point.y, 1.0f, 1e-3f);
  auto hitBody = physics.Raycast({0, 10, 0}, {0, -1, 0}, 20.0f);
  ASSERT_TRUE(hitBody);
  EXPECT_EQ(hitBody->collider->name(), "body");

  Engine::Object& ramp = world.CreateObject("ramp");
  ramp.transform().SetPosition({0, 0, 20});
  auto& mesh = ramp.AddComponent<Engine::Physics::MeshCollider>();
  // Two triangles form a slope from y = 0 at local z = -2 to y = 2 at z = 2, wound so that their
  // normals point up. The ray comes down at the middle, on the diagonal both share, where the
  // height is 1.
  mesh.SetMesh({{-2, 0, -2}, {2, 0, -2}, {2, 2, 2}, {-2, 2, 2}}, {0, 2, 1, 0, 3, 2});
  auto hitRamp = physics.Raycast({0, 10, 20}, {0, -1, 0}, 20.0f);
  ASSERT_TRUE(hitRamp);
  EXPECT_EQ(hitRamp->collider, &mesh);
  EXPECT_NEAR(hitRamp->point.y, 1.0f, 1e-3f);
  // Index 1 points past the only vertex, and the mesh must refuse it.
  EXPECT_THROW(mesh.SetMesh({{0, 0, 0}}, {0, 0, 1}), std::invalid_argument);
}

}  // namespace
}  // namespace PhysicsTests
