// Draws the showcase through a real OpenGL context (SDL's offscreen driver on machines without a
// display) and checks the picture.
#include <cstdlib>
#include <filesystem>
#include <memory>

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/GpuDevice.h"
#include "engine/render/Renderer.h"
#include "engine/render/Showcase.h"

namespace {

using namespace Engine;
using namespace Engine::Render;

struct GlContext {
  std::unique_ptr<Platform::Window> window;
  std::unique_ptr<GpuDevice> device;
  std::string why;
};

GlContext MakeContext(int width, int height) {
  GlContext c;
  try {
    Platform::WindowSettings s;
    s.width = width;
    s.height = height;
    s.hidden = true;
    s.resizable = false;
    s.vsync = false;
    c.window = std::make_unique<Platform::Window>(s);
    c.device = std::make_unique<GpuDevice>(c.window->procLoader());
  } catch (const std::exception& e) {
    c.why = e.what();
    c.device.reset();
    c.window.reset();
  }
  return c;
}

float Distance(const Color& a, const Color& b) {
  return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

TEST(ShowcaseRender, DrawsTheTrackIntoFogUnderThePaleSky) {
  GlContext gl = MakeContext(540, 960);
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
  const char* out = std::getenv("KESTRO_SHOWCASE_PNG");
  const std::string path = out ? out : (std::filesystem::temp_directory_path() / "kestro-showcase.png").string();
  image.WritePng(path);
  std::printf("showcase written to %s (%s)\n", path.c_str(), gl.device->description().c_str());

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

}  // namespace
