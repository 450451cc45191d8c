// The renderer skips GL calls that would change nothing (state cache, shader variants, grouping of
// draws): these check through real pictures that every draw still gets its own values.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRecipes.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shading.h"
#include "engine/render/Texture.h"
#include "tests/support/GlContext.h"

namespace {

using namespace Engine;
using namespace Engine::Render;

struct Scene {
  Kestro::Testing::GlContext gl{96, 32};
  World world;
  Renderer* renderer = nullptr;
  Camera* camera = nullptr;
  Scene() {
    world.SetHeadless(false);
    renderer = &world.AddSubsystem<Renderer>(world);
    if (!gl.device) return;
    renderer->SetDevice(gl.device.get());
    const glm::ivec2 size = gl.window->drawableSize();
    renderer->SetScreenSize(size.x, size.y);
    camera = &world.CreateObject("camera").AddComponent<Camera>();
    camera->backgroundColor = Color(0, 0, 0, 1);
  }
  MeshRenderer& Quad(Mesh& mesh, Material& material, float x, float yawDegrees = 0.0f) {
    auto& r = world.CreateObject("quad").AddComponent<MeshRenderer>();
    r.mesh = &mesh;
    r.SetSharedMaterial(&material);
    r.transform().SetPosition({x, 0, 5});
    r.transform().SetEulerAngles({0, yawDegrees, 0});
    return r;
  }
  Color At(const Image& image, float x) const {
    const glm::vec3 p = camera->WorldToScreenPoint({x, 0, 5});
    return image.GetPixel(static_cast<int>(p.x), image.height - 1 - static_cast<int>(p.y));
  }
};

void ExpectColor(const Color& got, const Color& want, const std::string& what) {
  EXPECT_NEAR(got.r, want.r, 2.0f / 255) << what;
  EXPECT_NEAR(got.g, want.g, 2.0f / 255) << what;
  EXPECT_NEAR(got.b, want.b, 2.0f / 255) << what;
}

// Six quads in a row, drawn in one frame with materials that follow one another in the opaque
// pass: a textured one, one with no texture after it, a shared material with a per-renderer
// block and without, a two-sided material seen from behind and a culled one seen from behind.
TEST(RendererState, EachDrawGetsItsOwnColourTextureBlockAndCulling) {
  Scene s;
  if (!s.gl.device) GTEST_SKIP() << "no OpenGL 3.3 context: " << s.gl.why;
  Mesh quad = MeshRecipes::Quad({1.2f, 1.2f});
  Image greenPixels(2, 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 2; ++x) greenPixels.SetPixel(x, y, Color(0, 1, 0, 1));
  Texture green(greenPixels, "green");
  Material textured("Unlit", "textured");
  textured.SetTexture("_BaseMap", &green);
  Material plain("Unlit", "plain");
  plain.SetColor("_BaseColor", Color(0, 0, 1, 1));
  Material shared("Unlit", "shared");
  shared.SetColor("_BaseColor", Color(1, 0, 0, 1));
  Material twoSided("Unlit", "two-sided");
  twoSided.cullBack = false;
  twoSided.SetColor("_BaseColor", Color(1, 1, 0, 1));
  Material culled("Unlit", "culled");
  culled.SetColor("_BaseColor", Color(1, 1, 1, 1));

  s.camera->orthographic = true;
  s.camera->orthographicSize = 1.0f;  // 6 units across the 96 x 32 picture
  s.Quad(quad, textured, -2.5f);
  s.Quad(quad, plain, -1.5f);
  auto& tinted = s.Quad(quad, shared, -0.5f);
  MaterialPropertyBlock block;
  block.SetColor("_BaseColor", Color(1, 0, 1, 1));
  tinted.SetPropertyBlock(block);
  s.Quad(quad, shared, 0.5f);
  s.Quad(quad, twoSided, 1.5f, 180.0f);
  s.Quad(quad, culled, 2.5f, 180.0f);
  s.world.Frame();
  s.world.Frame();  // a second frame starts from the state the first one left
  const Image image = s.renderer->ReadScreen();
  ExpectColor(s.At(image, -2.5f), Color(0, 1, 0, 1), "textured");
  ExpectColor(s.At(image, -1.5f), Color(0, 0, 1, 1), "untextured after textured: white texel, own colour");
  ExpectColor(s.At(image, -0.5f), Color(1, 0, 1, 1), "shared material with a block");
  ExpectColor(s.At(image, 0.5f), Color(1, 0, 0, 1), "shared material without the block");
  ExpectColor(s.At(image, 1.5f), Color(1, 1, 0, 1), "two-sided from behind");
  ExpectColor(s.At(image, 2.5f), Color(0, 0, 0, 1), "culled from behind: the background");
}

TEST(RendererState, RawScreenPixelsAreTheSameRowsBottomFirstInOneKeptBuffer) {
  Scene s;
  if (!s.gl.device) GTEST_SKIP() << "no OpenGL 3.3 context: " << s.gl.why;
  Mesh quad = MeshRecipes::Quad({1.2f, 1.2f});
  Material red("Unlit", "red");
  red.SetColor("_BaseColor", Color(1, 0, 0, 1));
  s.camera->orthographic = true;
  s.Quad(quad, red, -2.0f).transform().SetPosition({-2.0f, 0.6f, 5});  // not symmetric top to bottom
  s.world.Frame();
  const Image picture = s.renderer->ReadScreen();
  const std::vector<std::uint8_t>& rows = s.renderer->ReadScreenPixels();
  ASSERT_EQ(rows.size(), picture.pixels.size());
  const std::size_t row = static_cast<std::size_t>(picture.width) * 4;
  for (int y = 0; y < picture.height; ++y)
    ASSERT_TRUE(std::equal(rows.begin() + static_cast<std::ptrdiff_t>((picture.height - 1 - y) * row),
                           rows.begin() + static_cast<std::ptrdiff_t>((picture.height - y) * row),
                           picture.pixels.begin() + static_cast<std::ptrdiff_t>(y * row)))
        << "row " << y;
  const std::uint8_t* first = rows.data();
  s.world.Frame();
  EXPECT_EQ(s.renderer->ReadScreenPixels().data(), first);  // the same buffer again
}

struct ShadowMapCase {
  std::string name;
  bool light;
  bool shadows;
  int resolution;
  int expectedSize;
};

class ShadowMapSize : public ::testing::TestWithParam<ShadowMapCase> {};

TEST_P(ShadowMapSize, IsMadeOnlyForAShadowCastingSunAtItsResolution) {
  const ShadowMapCase& c = GetParam();
  Scene s;
  if (!s.gl.device) GTEST_SKIP() << "no OpenGL 3.3 context: " << s.gl.why;
  Mesh floor = MeshRecipes::Plane({20, 20});
  Material white("Lit", "white");
  auto& f = s.world.CreateObject("floor").AddComponent<MeshRenderer>();
  f.mesh = &floor;
  f.SetSharedMaterial(&white);
  s.camera->transform().SetPosition({0, 10, 0});
  s.camera->transform().SetEulerAngles({90, 0, 0});
  s.renderer->ambient = {{0.2f, 0.2f, 0.2f}, {0.2f, 0.2f, 0.2f}, {0.2f, 0.2f, 0.2f}};
  if (c.light) {
    auto& sun = s.world.CreateObject("sun").AddComponent<Light>();
    sun.transform().SetEulerAngles({90, 0, 0});
    sun.color = Color(1, 1, 1, 1);
    sun.intensity = 0.5f;
    sun.shadows = c.shadows;
    sun.shadowResolution = c.resolution;
  }
  s.world.Frame();
  EXPECT_EQ(s.renderer->lastFrame().shadowMapSize, c.expectedSize);
  // With or without a map the floor is lit the same: nothing stands between it and the sun.
  const Image image = s.renderer->ReadScreen();
  EXPECT_NEAR(image.GetPixel(image.width / 2, image.height / 2).r, c.light ? 0.7f : 0.2f, 3.0f / 255);
}

INSTANTIATE_TEST_SUITE_P(
    Suns, ShadowMapSize,
    ::testing::Values(ShadowMapCase{"NoLight", false, true, 2048, 0},
                      ShadowMapCase{"SunWithoutShadows", true, false, 2048, 0},
                      ShadowMapCase{"SunAt512", true, true, 512, 512},
                      ShadowMapCase{"SunAtTheDefault", true, true, 2048, 2048},
                      ShadowMapCase{"ResolutionOutOfRangeIsClamped", true, true, 1, 16}),
    [](const auto& info) { return info.param.name; });

// Fog code is left out of a frame only when no visible point lies inside the fog: either way the
// picture follows the fog formula.
class FogReach : public ::testing::TestWithParam<float> {};

TEST_P(FogReach, WallFollowsTheFogFormulaWhereverTheFogStarts) {
  const float densityStart = GetParam();
  Scene s;
  if (!s.gl.device) GTEST_SKIP() << "no OpenGL 3.3 context: " << s.gl.why;
  Mesh wall = MeshRecipes::Quad({200, 200});
  Material unlit("Unlit", "unlit");
  unlit.SetColor("_BaseColor", Color(0.9f, 0.1f, 0.1f, 1));
  auto& r = s.world.CreateObject("wall").AddComponent<MeshRenderer>();
  r.mesh = &wall;
  r.SetSharedMaterial(&unlit);
  r.transform().SetPosition({0, 0, 45});
  s.camera->farClipPlane = 50.0f;
  s.renderer->SetGlobalVector("fogDistances", {10, 20, densityStart, 20});
  s.renderer->SetGlobalColor("startColor", Color(0, 1, 0, 1));
  s.renderer->SetGlobalColor("endColor", Color(1, 1, 1, 1));
  s.world.Frame();
  const Image image = s.renderer->ReadScreen();
  const Color got = image.GetPixel(image.width / 2, image.height / 2);
  const glm::vec3 want = Shading::ApplyFog(s.renderer->fogValues(), {0.9f, 0.1f, 0.1f}, {0, 0, 0}, {0, 0, 45});
  EXPECT_NEAR(got.r, want.x, 2.5f / 255);
  EXPECT_NEAR(got.g, want.y, 2.5f / 255);
  EXPECT_NEAR(got.b, want.z, 2.5f / 255);
}

// Inside the wall's distance, just beyond it, just beyond the camera's farthest visible point.
INSTANTIATE_TEST_SUITE_P(DensityStarts, FogReach, ::testing::Values(30.0f, 46.0f, 110.0f, 1000.0f));

}  // namespace
