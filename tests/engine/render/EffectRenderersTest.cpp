#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/SpriteRecipes.h"
#include "engine/render/Texture.h"

namespace {

using namespace Engine;
using namespace Engine::Render;

struct EffectRenderers : ::testing::Test {
  World world;
  Camera& camera = world.CreateObject("camera").AddComponent<Camera>();
  void SetUp() override { camera.transform().SetPosition({0, 0, -10}); }
};

TEST_F(EffectRenderers, SpriteIsSizedByPixelsPerUnitAndTintedThroughItsBlock) {
  Texture picture(SpriteRecipes::Circle(64), "circle");
  auto& sprite = world.CreateObject("sparkle").AddComponent<SpriteRenderer>();
  sprite.sprite = &picture;
  sprite.pixelsPerUnit = 32.0f;
  sprite.color = Color(1, 0.5f, 0, 0.75f);
  std::vector<DrawItem> items;
  sprite.CollectDraws(camera, items);
  ASSERT_EQ(items.size(), 1u);
  const Bounds b = items[0].mesh->bounds();
  EXPECT_NEAR(b.max.x - b.min.x, 2.0f, 1e-5f);
  EXPECT_TRUE(items[0].material->transparent());  // effects blend without an authored material
  ASSERT_NE(items[0].block, nullptr);
  EXPECT_EQ(items[0].block->GetColor("_BaseColor"), sprite.color);
  EXPECT_EQ(items[0].block->GetTexture("_BaseMap"), &picture);

  MaterialPropertyBlock own;
  own.SetColor("_BaseColor", Color(0, 0, 1, 1));
  sprite.SetPropertyBlock(own);  // a block set on the renderer wins over its colour field
  items.clear();
  sprite.CollectDraws(camera, items);
  EXPECT_EQ(items[0].block->GetColor("_BaseColor"), Color(0, 0, 1, 1));
}

TEST_F(EffectRenderers, LineRunsThroughItsPointsInLocalOrWorldSpace) {
  auto& line = world.CreateObject("aim").AddComponent<LineRenderer>();
  line.SetPosition(0, {0, 0, 0});
  line.SetPosition(2, {2, 0, 0});  // grows the list; point 1 is the origin until set
  line.SetPosition(1, {1, 0, 0});
  line.startWidth = 0.2f;
  line.endWidth = 0.2f;
  line.transform().SetPosition({0, 5, 0});
  std::vector<DrawItem> items;
  line.CollectDraws(camera, items);
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].mesh->vertexCount(), 6u);
  EXPECT_NEAR(items[0].mesh->bounds().center().y, 0.0f, 1e-4f);  // world space: the object does not move it
  line.useWorldSpace = false;
  items.clear();
  line.CollectDraws(camera, items);
  EXPECT_NEAR(items[0].mesh->bounds().center().y, 5.0f, 1e-4f);
  const Mesh& m = *items[0].mesh;
  EXPECT_NEAR(glm::distance(m.positions[0], m.positions[1]), 0.2f, 1e-4f);  // the width across each point
  // The ribbon turns its face to the eye: across it is square to the way to the camera.
  const glm::vec3 across = m.positions[1] - m.positions[0];
  EXPECT_NEAR(glm::dot(across, camera.transform().position() - glm::vec3(0, 5, 0)), 0.0f, 1e-4f);
}

}  // namespace
