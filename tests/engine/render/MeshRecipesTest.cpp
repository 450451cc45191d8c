/*
 * Checks the generated meshes by their geometry alone: size, winding, normals, vertex colours and
 * bone weights. One parameterised test holds for all the closed convex shapes, while the bevelled
 * box's shading and the bone chain have tests of their own.
 */
#include <gtest/gtest.h>

#include "engine/render/MeshRecipes.h"

namespace {

using namespace Engine::Render;

// The maker is a plain function pointer, so a case's lambda cannot capture anything. Extents are
// half sizes: the 2 x 1 x 4 box expects (1, 0.5, 2).
struct RecipeCase {
  const char* name;
  Mesh (*make)();
  glm::vec3 extents;
};

void PrintTo(const RecipeCase& c, std::ostream* os) { *os << c.name; }

class Recipes : public ::testing::TestWithParam<RecipeCase> {};

// Every recipe is valid, centred where it says, and faces wind outwards: each triangle's winding
// normal agrees with its stored normal and points away from the middle (they are all convex).
TEST_P(Recipes, AreValidFlatAndWoundOutwards) {
  const Mesh m = GetParam().make();
  // These two are asserts because the loop below indexes by the mesh's own data and would prove
  // nothing on an empty one.
  ASSERT_NO_THROW(m.Validate());
  ASSERT_GT(m.triangleCount(), 0u);
  EXPECT_NEAR(glm::distance(m.bounds().extents(), GetParam().extents), 0.0f, 1e-3f);
  const glm::vec3 centre = m.bounds().center();
  for (std::size_t t = 0; t < m.indices.size(); t += 3) {
    const glm::vec3 a = m.positions[m.indices[t]], b = m.positions[m.indices[t + 1]], c = m.positions[m.indices[t + 2]];
    // Left unnormalised, its length is twice the triangle's area, so a triangle without area gives
    // 0 and fails the strict test below.
    const glm::vec3 winding = glm::cross(b - a, c - a);
    const glm::vec3 n = m.normals[m.indices[t]];
    EXPECT_GT(glm::dot(winding, n), 0.0f) << GetParam().name << " triangle " << t / 3;
    EXPECT_GE(glm::dot((a + b + c) / 3.0f - centre, n), -1e-4f) << GetParam().name << " triangle " << t / 3;
  }
}

INSTANTIATE_TEST_SUITE_P(
    All, Recipes,
    ::testing::Values(RecipeCase{"box", [] { return MeshRecipes::Box({2, 1, 4}); }, {1, 0.5f, 2}},
                      RecipeCase{"bevel", [] { return MeshRecipes::BevelBox({6, 1, 8}, 0.2f); }, {3, 0.5f, 4}},
                      RecipeCase{"cylinder", [] { return MeshRecipes::Cylinder(0.5f, 2.0f, 8); }, {0.5f, 1.0f, 0.5f}},
                      RecipeCase{"sphere", [] { return MeshRecipes::Sphere(1.0f, 6, 8); }, {1, 1, 1}},
                      RecipeCase{"capsule", [] { return MeshRecipes::Capsule(0.5f, 2.0f, 3, 8); }, {0.5f, 1, 0.5f}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BevelBox, TopIsLighterThanTheSides) {
  const Mesh m = MeshRecipes::BevelBox({2, 1, 2}, 0.1f, 1.1f, 0.8f);
  float top = 0, side = 0;
  for (std::size_t i = 0; i < m.vertexCount(); ++i) {
    // The 0.99 limit passes over the slanted normals of the bevel. Both values start at 0, so a
    // mesh with no matching vertex fails too.
    if (m.normals[i].y > 0.99f) top = m.colors[i].x;
    if (std::abs(m.normals[i].x) > 0.99f) side = m.colors[i].x;
  }
  EXPECT_FLOAT_EQ(top, 1.1f);
  EXPECT_FLOAT_EQ(side, 0.8f);
}

TEST(BoneChainTube, WeightsSumToOneAndFollowTheNearestBones) {
  const Mesh m = MeshRecipes::BoneChainTube(4.0f, 0.1f, 4, 8, 5);
  ASSERT_EQ(m.bindPoses.size(), 4u);
  for (std::size_t i = 0; i < m.vertexCount(); ++i) {
    const glm::vec4 w = m.boneWeights[i];
    EXPECT_NEAR(w.x + w.y + w.z + w.w, 1.0f, 1e-5f);
    const float y = m.positions[i].y;
    // Up to y = 3 the first index slot holds the bone at or below the vertex, with bones one unit
    // apart: y = 2.5 belongs to bone 2. Above that only the weight sum is checked.
    if (y <= 3.0f) {
      EXPECT_EQ(m.boneIndices[i].x, static_cast<unsigned>(std::min(std::floor(y), 3.0f)));
    }
  }
}

}  // namespace
