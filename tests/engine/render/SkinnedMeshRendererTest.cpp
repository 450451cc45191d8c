#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/MeshRecipes.h"
#include "engine/render/SkinnedMeshRenderer.h"

namespace {

using namespace Engine;
using namespace Engine::Render;

struct Pole : ::testing::Test {
  World world;
  Mesh tube = MeshRecipes::BoneChainTube(4.0f, 0.05f, 4, 16, 6);
  SkinnedMeshRenderer& skin = world.CreateObject("pole").AddComponent<SkinnedMeshRenderer>();
  void SetUp() override {
    skin.sharedMesh = &tube;
    skin.bones = SkinnedMeshRenderer::MakeBoneChain(skin.transform(), 4, 1.0f);
  }
  // The centre of the ring of vertices at that height in the rest shape.
  glm::vec3 RingCentre(const Mesh& baked, float restY) {
    glm::vec3 sum(0.0f);
    int n = 0;
    for (std::size_t i = 0; i < tube.vertexCount(); ++i)
      if (std::abs(tube.positions[i].y - restY) < 1e-4f) {
        sum += baked.positions[i];
        ++n;
      }
    return sum / static_cast<float>(std::max(n, 1));
  }
};

TEST_F(Pole, AtRestTheSkinnedShapeIsTheMeshAtTheObject) {
  skin.transform().SetPosition({2, 0, 0});
  Mesh baked;
  skin.BakeMesh(baked);
  for (std::size_t i = 0; i < tube.vertexCount(); ++i) {
    EXPECT_NEAR(baked.positions[i].x, tube.positions[i].x + 2.0f, 1e-4f);
    EXPECT_NEAR(baked.positions[i].y, tube.positions[i].y, 1e-4f);
  }
}

TEST_F(Pole, BendingOneBoneSwingsEverythingAboveIt) {
  // Bone 2 sits at y = 2; turn it 90° about z: the part above now points along -x.
  skin.bones[2]->SetLocalEulerAngles({0, 0, 90});
  Mesh baked;
  skin.BakeMesh(baked);
  const glm::vec3 base = RingCentre(baked, 0.0f);
  const glm::vec3 joint = RingCentre(baked, 2.0f);
  const glm::vec3 tip = RingCentre(baked, 4.0f);
  EXPECT_NEAR(glm::distance(base, glm::vec3(0, 0, 0)), 0.0f, 1e-4f);
  EXPECT_NEAR(glm::distance(joint, glm::vec3(0, 2, 0)), 0.0f, 1e-4f);
  // The last bone (3) is 1 unit from bone 2; the tube's end beyond it rides on bone 3 alone.
  EXPECT_NEAR(glm::distance(tip, glm::vec3(-2, 2, 0)), 0.0f, 1e-3f);
  // Half way from bone 1 to bone 2 the vertex blends both: (0, 1.5) held by bone 1 and (0.5, 2)
  // swung by bone 2, evenly.
  EXPECT_NEAR(glm::distance(RingCentre(baked, 1.5f), glm::vec3(0.25f, 1.75f, 0)), 0.0f, 1e-4f);
}

TEST_F(Pole, NormalsTurnWithTheBones) {
  skin.bones[0]->SetLocalEulerAngles({0, 0, 90});  // the whole pole lies along -x
  Mesh baked;
  skin.BakeMesh(baked);
  for (std::size_t i = 0; i < tube.vertexCount(); ++i) {
    EXPECT_NEAR(glm::length(baked.normals[i]), 1.0f, 1e-4f);
    EXPECT_NEAR(baked.normals[i].x, 0.0f, 1e-4f);  // around the tube, which now runs along x
  }
}

}  // namespace
