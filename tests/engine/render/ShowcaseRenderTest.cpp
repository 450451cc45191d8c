// Draws the showcase through a real OpenGL context (SDL's offscreen driver on machines without a
// display) and checks the picture.
#include <cstdlib>
#include <filesystem>
#include <memory>

#include <glm/gtc/matrix_transform.hpp>

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/GpuDevice.h"
#include "engine/render/Renderer.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRecipes.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PostEffect.h"
#include "engine/render/Shading.h"
#include "engine/render/Showcase.h"
#include "engine/render/Texture.h"
#include "engine/core/Transform.h"
#include "tests/support/GlContext.h"

namespace {

using namespace Engine;
using namespace Engine::Render;

using Kestro::Testing::GlContext;

float Distance(const Color& a, const Color& b) {
  return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

TEST(ShowcaseRender, DrawsTheTrackIntoFogUnderThePaleSky) {
  GlContext gl(540, 960);
  if (!gl.device) GTEST_SKIP() << "no OpenGL 3.3 context: " << gl.why;

  World world;
  world.SetHeadless(false);
  auto& renderer = world.AddSubsystem<Renderer>(world);
  renderer.SetDevice(gl.device.get());
  const glm::ivec2 size = gl.window->drawableSize();
  renderer.SetScreenSize(size.x, size.y);
  Showcase showcase;
  showcase.Build(world);
  for (int i = 0; i < 3; ++i) world.Frame();

  Image image = renderer.ReadScreen();
  // The picture is kept only when asked for (KESTRO_SHOWCASE_PNG=file), so runs leave nothing behind.
  if (const char* out = std::getenv("KESTRO_SHOWCASE_PNG")) {
    image.WritePng(out);
    std::printf("showcase written to %s (%s)\n", out, Engine::Render::DescribeGpuDevice(*gl.device).c_str());
  }

  ASSERT_EQ(image.width, size.x);
  ASSERT_EQ(image.height, size.y);
  EXPECT_GT(renderer.lastFrame().drawCalls, 20u);
  // The top rows are sky: the camera's background colour.
  EXPECT_LT(Distance(image.GetPixel(size.x / 2, 4), showcase.camera->backgroundColor), 0.03f);
  // The near track, bottom middle, is mint: green well above red.
  const Color track = image.GetPixel(size.x / 2, size.y - size.y / 12);
  EXPECT_GT(track.g, track.r + 0.15f) << track.r << "," << track.g << "," << track.b;
  // Far along the track the fog has taken over: close to the sky colour.
  const glm::vec3 far = showcase.camera->WorldToScreenPoint({0.0f, 0.0f, 90.0f});
  const Color fogged = image.GetPixel(static_cast<int>(far.x), size.y - 1 - static_cast<int>(far.y));
  EXPECT_LT(Distance(fogged, showcase.camera->backgroundColor), 0.08f);
}

// A lit world with one camera and a GL device, for the smaller checks below.
struct GlScene {
  GlContext gl;
  World world;
  Renderer* renderer = nullptr;
  Camera* camera = nullptr;
  explicit GlScene(int w = 64, int h = 64) : gl(w, h) {
    world.SetHeadless(false);
    renderer = &world.AddSubsystem<Renderer>(world);
    if (!gl.device) return;
    renderer->SetDevice(gl.device.get());
    const glm::ivec2 size = gl.window->drawableSize();
    renderer->SetScreenSize(size.x, size.y);
    camera = &world.CreateObject("camera").AddComponent<Camera>();
    camera->backgroundColor = Color(0, 0, 0, 1);
  }
};

Color Centre(const Image& image) { return image.GetPixel(image.width / 2, image.height / 2); }

// The GPU fog matches the CPU mirror of the formula that tools and tests rely on.
TEST(GpuShading, UnlitFogMatchesTheCpuFormula) {
  GlScene s;
  if (!s.gl.device) GTEST_SKIP() << "no OpenGL 3.3 context: " << s.gl.why;
  Mesh quad = MeshRecipes::Quad({40, 40});
  Material unlit("Unlit", "unlit");
  unlit.SetColor("_BaseColor", Color(0.9f, 0.1f, 0.1f, 1));
  unlit.SetColor("_FinalColor", Color(0, 0, 1, 0.25f));
  auto& r = s.world.CreateObject("wall").AddComponent<MeshRenderer>();
  r.mesh = &quad;
  r.SetSharedMaterial(&unlit);
  r.transform().SetPosition({0, 0, 20});
  s.renderer->SetGlobalVector("fogDistances", {10, 20, 10, 20});
  s.renderer->SetGlobalColor("startColor", Color(0, 1, 0, 1));
  s.renderer->SetGlobalColor("endColor", Color(1, 1, 1, 1));
  s.world.Frame();
  const Color got = Centre(s.renderer->ReadScreen());

  const Shading::FogValues fog = s.renderer->fogValues();
  const glm::vec3 over = Shading::ApplyOverlay({0.9f, 0.1f, 0.1f}, {0, 0, 1, 0.25f});
  const glm::vec3 want = Shading::ApplyFog(fog, over, {0, 0, 0}, {0, 0, 20});
  EXPECT_NEAR(got.r, want.x, 2.5f / 255);
  EXPECT_NEAR(got.g, want.y, 2.5f / 255);
  EXPECT_NEAR(got.b, want.z, 2.5f / 255);
}

TEST(GpuShading, SunAmbientAndShadowsLightTheFloor) {
  GlScene s;
  if (!s.gl.device) GTEST_SKIP() << "no OpenGL 3.3 context: " << s.gl.why;
  s.renderer->ambient = {{0.2f, 0.2f, 0.2f}, {0.2f, 0.2f, 0.2f}, {0.2f, 0.2f, 0.2f}};
  auto& sun = s.world.CreateObject("sun").AddComponent<Light>();
  sun.transform().SetEulerAngles({90, 0, 0});  // straight down
  sun.intensity = 0.5f;
  sun.color = Color(1, 1, 1, 1);
  sun.shadowStrength = 1.0f;
  Mesh floor = MeshRecipes::Plane({20, 20});
  Mesh block = MeshRecipes::Box({2, 2, 2});
  Material white("Lit", "white");
  auto& f = s.world.CreateObject("floor").AddComponent<MeshRenderer>();
  f.mesh = &floor;
  f.SetSharedMaterial(&white);
  s.camera->transform().SetPosition({0, 10, 0});
  s.camera->transform().SetEulerAngles({90, 0, 0});  // looking down at the floor
  s.world.Frame();
  EXPECT_NEAR(Centre(s.renderer->ReadScreen()).r, 0.7f, 3.0f / 255);  // ambient 0.2 + sun 0.5

  // A block above the floor's centre throws its shadow straight down, seen or not; a block on
  // a layer the camera does not draw throws none.
  auto& b = s.world.CreateObject("block").AddComponent<MeshRenderer>();
  b.mesh = &block;
  b.SetSharedMaterial(&white);
  b.transform().SetPosition({0, 3, 0});
  b.object().SetLayer(3);
  s.camera->transform().SetPosition({0, 1, -6});
  s.camera->transform().LookAt({0, 0, 0});
  s.camera->cullingMask = ~(1 << 3);
  s.world.Frame();
  EXPECT_NEAR(Centre(s.renderer->ReadScreen()).r, 0.7f, 3.0f / 255);
  s.camera->cullingMask = -1;
  s.camera->fieldOfView = 10.0f;  // the block is now above the top of the view
  s.world.Frame();
  EXPECT_NEAR(Centre(s.renderer->ReadScreen()).r, 0.2f, 3.0f / 255);  // ambient only
}

// End to end through the GPU: world +x lands on the right half of the picture, and back faces are
// the ones culled (a box seen from above shows its sunlit top, not the inside of its bottom).
TEST(GpuShading, PlusXIsOnTheRightAndFrontFacesShow) {
  GlScene s(128, 128);
  if (!s.gl.device) GTEST_SKIP() << "no OpenGL 3.3 context: " << s.gl.why;
  s.renderer->ambient = {{0.2f, 0.2f, 0.2f}, {0.2f, 0.2f, 0.2f}, {0.2f, 0.2f, 0.2f}};
  auto& sun = s.world.CreateObject("sun").AddComponent<Light>();
  sun.transform().SetEulerAngles({90, 0, 0});
  sun.intensity = 0.6f;
  sun.color = Color(1, 1, 1, 1);
  sun.shadows = false;
  Mesh box = MeshRecipes::Box({2, 2, 2});
  Material red("Lit", "red"), blue("Lit", "blue");
  red.SetColor("_BaseColor", Color(1, 0, 0, 1));
  blue.SetColor("_BaseColor", Color(0, 0, 1, 1));
  auto add = [&](Material& m, float x) {
    auto& r = s.world.CreateObject("box").AddComponent<MeshRenderer>();
    r.mesh = &box;
    r.SetSharedMaterial(&m);
    r.transform().SetPosition({x, 0, 0});
  };
  add(red, 2.5f);
  add(blue, -2.5f);
  // Looking down from above with +z up the screen, as the game camera tilts down the track.
  s.camera->transform().SetPosition({0, 12, 0});
  s.camera->transform().SetEulerAngles({90, 0, 0});
  s.world.Frame();
  const Image image = s.renderer->ReadScreen();
  const glm::vec3 right = s.camera->WorldToScreenPoint({2.5f, 1, 0});
  const glm::vec3 left = s.camera->WorldToScreenPoint({-2.5f, 1, 0});
  ASSERT_GT(right.x, image.width / 2.0f);
  const Color r = image.GetPixel(static_cast<int>(right.x), image.height - 1 - static_cast<int>(right.y));
  const Color l = image.GetPixel(static_cast<int>(left.x), image.height - 1 - static_cast<int>(left.y));
  EXPECT_NEAR(r.r, 0.8f, 3.0f / 255);  // the top face: ambient 0.2 + sun 0.6
  EXPECT_NEAR(r.b, 0.0f, 1.0f / 255);
  EXPECT_NEAR(l.b, 0.8f, 3.0f / 255);
  EXPECT_NEAR(l.r, 0.0f, 1.0f / 255);
}

TEST(GpuShading, PointLightsBrightenWhatIsNearThem) {
  GlScene s;
  if (!s.gl.device) GTEST_SKIP() << "no OpenGL 3.3 context: " << s.gl.why;
  s.renderer->ambient = {{0.1f, 0.1f, 0.1f}, {0.1f, 0.1f, 0.1f}, {0.1f, 0.1f, 0.1f}};
  Mesh floor = MeshRecipes::Plane({20, 20});
  Material white("Lit", "white");
  auto& f = s.world.CreateObject("floor").AddComponent<MeshRenderer>();
  f.mesh = &floor;
  f.SetSharedMaterial(&white);
  s.camera->transform().SetPosition({0, 10, 0});
  s.camera->transform().SetEulerAngles({90, 0, 0});
  s.world.Frame();
  EXPECT_NEAR(Centre(s.renderer->ReadScreen()).r, 0.1f, 2.0f / 255);
  auto& flash = s.world.CreateObject("flash").AddComponent<Light>();
  flash.type = LightType::Point;
  flash.color = Color(1, 0.5f, 0, 1);
  flash.intensity = 1.0f;
  flash.range = 4.0f;
  flash.transform().SetPosition({0, 1, 0});
  s.world.Frame();
  // Straight below at distance 1 of range 4: (1 - 1/4)^2 of the light, over the ambient.
  const Color lit = Centre(s.renderer->ReadScreen());
  EXPECT_NEAR(lit.r, 0.1f + 0.5625f, 3.0f / 255);
  EXPECT_NEAR(lit.g, 0.1f + 0.28125f, 3.0f / 255);
  EXPECT_NEAR(lit.b, 0.1f, 3.0f / 255);
}

struct QuadOverlay : OverlayPass {
  Mesh quad = MeshRecipes::Quad({1, 1});
  Material material{"Sprite", "overlay"};
  void DrawOverlay(Renderer& renderer) override {
    DrawItem d;
    d.mesh = &quad;
    d.material = &material;
    d.model = glm::scale(glm::mat4(1.0f), glm::vec3(0.5f));  // the middle quarter of the screen
    renderer.DrawOverlay({d}, glm::mat4(1.0f));
  }
};

TEST(GpuOverlays, DrawAfterTheCamerasOverEverything) {
  GlScene s;
  if (!s.gl.device) GTEST_SKIP() << "no OpenGL 3.3 context: " << s.gl.why;
  QuadOverlay overlay;
  overlay.material.SetColor("_BaseColor", Color(1, 0, 0, 0.5f));
  s.renderer->AddOverlay(&overlay);
  s.world.Frame();
  const Image image = s.renderer->ReadScreen();
  EXPECT_NEAR(Centre(image).r, 0.5f, 2.0f / 255);  // half red over the black background
  EXPECT_NEAR(image.GetPixel(2, 2).r, 0.0f, 1e-3f);
  s.renderer->RemoveOverlay(&overlay);
}

TEST(GpuRenderTargets, OffScreenCameraDrawsIntoItsTextureAndReadsBack) {
  GlScene s;
  if (!s.gl.device) GTEST_SKIP() << "no OpenGL 3.3 context: " << s.gl.why;
  auto target = Texture::RenderTarget(32, 16, 24, "preview");
  auto& preview = s.world.CreateObject("preview camera").AddComponent<Camera>();
  preview.targetTexture = target.get();
  preview.backgroundColor = Color(0, 0, 1, 1);
  s.world.Frame();
  const Image image = s.renderer->ReadTarget(*target);
  ASSERT_EQ(image.width, 32);
  ASSERT_EQ(image.height, 16);
  EXPECT_NEAR(image.GetPixel(3, 3).b, 1.0f, 1e-3f);
  EXPECT_NEAR(Centre(s.renderer->ReadScreen()).b, 0.0f, 1e-3f);  // the screen camera cleared to black
}

TEST(GpuPostEffects, ScreenHoleBlacksOutAllButTheCircle) {
  GlScene s(96, 96);
  if (!s.gl.device) GTEST_SKIP() << "no OpenGL 3.3 context: " << s.gl.why;
  s.camera->backgroundColor = Color(1, 1, 1, 1);
  Material hole("ScreenHole", "hole");
  hole.SetVector("_Center", {0.5f, 0.5f, 0, 0});
  auto& effect = s.camera->object().AddComponent<PostEffect>();
  effect.material = &hole;
  s.renderer->SetGlobalFloat("_HoleRadius", 0.3f);
  s.world.Frame();
  Image image = s.renderer->ReadScreen();
  EXPECT_GT(Centre(image).r, 0.99f);
  EXPECT_LT(image.GetPixel(2, 2).r, 0.01f);
  s.renderer->SetGlobalFloat("_HoleRadius", 1.0f);
  s.world.Frame();
  image = s.renderer->ReadScreen();
  EXPECT_GT(image.GetPixel(2, 2).r, 0.99f);
}

}  // namespace
