/*
 * Drives a trail through whole world frames and checks which points it keeps and the ribbon it
 * builds from them. The tests set the trail's fields first, then move its object one step per
 * frame, since points are added and dropped as frames run. Point 0 is the oldest.
 */
#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/TrailRenderer.h"

namespace {

using namespace Engine;
using namespace Engine::Render;

struct TrailFixture : ::testing::Test {
  World world;
  TrailRenderer& trail = world.CreateObject("trail").AddComponent<TrailRenderer>();
  // The step comes before the frame, so the first point already lies one step from the origin.
  void Move(int frames, glm::vec3 step) {
    for (int i = 0; i < frames; ++i) {
      trail.transform().Translate(step);
      world.Frame();
    }
  }
};

TEST_F(TrailFixture, KeepsThePointsOfTheLastTimeSeconds) {
  // A point 30 frames old (0.5 s) stays and one 31 frames old (about 0.517 s) goes, so rounding
  // cannot change the count.
  trail.time = 0.505f;  // clear of frame boundaries
  trail.minVertexDistance = 0.1f;
  Move(60, {0, 0, 1});
  // One point a frame; those older than the trail's time fell off (born at 0.5 s to 1 s remain).
  ASSERT_EQ(trail.positionCount(), 31);
  EXPECT_FLOAT_EQ(trail.GetPosition(0).z, 30.0f);
  EXPECT_FLOAT_EQ(trail.GetPosition(30).z, 60.0f);
}

TEST_F(TrailFixture, AddsNoPointsWhileStillOrCloserThanTheMinimumDistance) {
  trail.minVertexDistance = 0.5f;
  Move(10, {0, 0, 0});
  EXPECT_EQ(trail.positionCount(), 1);
  // Two steps make 0.4, short of 0.5, and three make 0.6: points at 0.6, 1.2 and 1.8 join the
  // first one.
  Move(10, {0, 0, 0.2f});  // 2 units in steps of 0.2: a point every third frame
  EXPECT_EQ(trail.positionCount(), 4);
}

TEST_F(TrailFixture, EmittingOffAddsNothingAndClearEmpties) {
  trail.time = 10.0f;
  Move(5, {1, 0, 0});
  EXPECT_EQ(trail.positionCount(), 5);
  trail.emitting = false;
  Move(5, {1, 0, 0});
  EXPECT_EQ(trail.positionCount(), 5);
  trail.Clear();
  EXPECT_EQ(trail.positionCount(), 0);
  trail.emitting = true;
  Move(3, {1, 0, 0});
  EXPECT_EQ(trail.positionCount(), 3);
}

TEST_F(TrailFixture, RibbonNarrowsFromHeadToTail) {
  auto& camera = world.CreateObject("camera").AddComponent<Camera>();
  camera.transform().SetPosition({0, 10, 0});
  camera.transform().SetEulerAngles({90, 0, 0});
  trail.time = 10.0f;
  trail.startWidth = 1.0f;
  trail.endWidth = 0.0f;
  Move(10, {0, 0, 1});
  std::vector<DrawItem> items;
  trail.CollectDraws(camera, items);
  ASSERT_EQ(items.size(), 1u);
  const Mesh& m = *items[0].mesh;
  // Vertices come in pairs across the ribbon; with a single pair, head and tail would be the same
  // edge.
  ASSERT_GE(m.vertexCount(), 4u);
  const float head = glm::distance(m.positions[0], m.positions[1]);
  const float tail = glm::distance(m.positions[m.vertexCount() - 2], m.positions[m.vertexCount() - 1]);
  EXPECT_NEAR(head, 1.0f, 1e-4f);
  EXPECT_LT(tail, head);
}

}  // namespace
