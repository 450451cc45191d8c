/*
 * Drives real frames through a hidden window and judges them by the returned flags, the frame
 * counts and the pixels of saved PNG files. The world updates, its renderer draws through the
 * device it was given, and the loop saves the picture of the frame asked for. The capture test
 * instead photographs a headless world that has no device of its own. Where the window or OpenGL
 * context can't be made, the constructors throw and the test is skipped rather than failed.
 */
#include <SDL2/SDL.h>

#include <filesystem>
#include <memory>

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/platform/FrameLoop.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/GpuDevice.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/Showcase.h"

namespace {

using namespace Engine;
using namespace Engine::Platform;

// The names are fixed, so two runs at once on one machine would share these files.
std::string TempPng(const char* name) { return (std::filesystem::temp_directory_path() / name).string(); }

TEST(FrameLoop, RunsFramesTakesTheScreenshotOfItsFrameAndStopsOnQuit) {
  std::unique_ptr<Window> window;
  Render::GpuDevicePtr device;
  try {
    WindowSettings s;
    s.hidden = true;
    s.vsync = false;
    window = std::make_unique<Window>(s);
    // The window comes first because the device loads its OpenGL functions through it. The device
    // is declared after the window, so it is also destroyed before it.
    device = Render::MakeGpuDevice(window->procLoader());
  } catch (const std::exception& e) {
    GTEST_SKIP() << "no OpenGL 3.3 context: " << e.what();
  }
  World world;
  world.SetHeadless(false);
  auto& renderer = world.AddSubsystem<Render::Renderer>(world);
  renderer.SetDevice(device.get());
  auto& camera = world.CreateObject("camera").AddComponent<Render::Camera>();
  const std::string path = TempPng("kestro-frame-loop.png");
  // Clears a picture left by an earlier run, so that a successful load below proves this run wrote
  // it.
  std::filesystem::remove(path);

  FrameLoopOptions options;
  // Frames count from 0, so frame 2 is the third Step, and the file is read after three of them.
  options.screenshots = {{2, path}};
  FrameLoop loop(world, *window, renderer, options);
  camera.backgroundColor = Color(0, 1, 0, 1);
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(loop.Step());
  const Render::Image shot = Render::Image::LoadPng(path);
  EXPECT_EQ(shot.width, window->drawableSize().x);
  // Nothing but the camera is in the world, so its green background reaches even this corner
  // pixel.
  EXPECT_NEAR(shot.GetPixel(5, 5).g, 1.0f, 1e-3f);
  std::filesystem::remove(path);

  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  EXPECT_FALSE(loop.Step());  // the close arrives: this frame runs the quit, then the loop ends
  EXPECT_TRUE(world.quitRequested());
  EXPECT_FALSE(loop.Step());
  // Three frames plus the one that handled the quit; the Step after that ran nothing.
  EXPECT_EQ(loop.framesRun(), 4);
}

// The second Step runs its frame and already returns false, because the limit of 2 is reached. The
// third returns false without running one, so the world's count stays at 2. The world stays
// headless, so no device is needed.
TEST(FrameLoop, StopsAfterTheFramesAskedFor) {
  std::unique_ptr<Window> window;
  try {
    WindowSettings s;
    s.hidden = true;
    s.vsync = false;
    window = std::make_unique<Window>(s);
  } catch (const std::exception& e) {
    GTEST_SKIP() << "no window: " << e.what();
  }
  World world;
  auto& renderer = world.AddSubsystem<Render::Renderer>(world);
  FrameLoop loop(world, *window, renderer, FrameLoopOptions{2, {}});
  EXPECT_TRUE(loop.Step());
  EXPECT_FALSE(loop.Step());
  EXPECT_FALSE(loop.Step());
  EXPECT_EQ(world.time().frameCount, 2);
}

TEST(OffscreenCapture, PhotographsAHeadlessWorld) {
  World world;  // headless: its own frames draw nothing
  auto& renderer = world.AddSubsystem<Render::Renderer>(world);
  Render::Showcase showcase;
  showcase.Build(world);
  world.Frame();
  std::unique_ptr<OffscreenCapture> capture;
  try {
    capture = std::make_unique<OffscreenCapture>(270, 480);
  } catch (const std::exception& e) {
    GTEST_SKIP() << "no OpenGL 3.3 context: " << e.what();
  }
  const std::string path = TempPng("kestro-offscreen-capture.png");
  capture->Capture(renderer, path);
  const Render::Image shot = Render::Image::LoadPng(path);
  EXPECT_EQ(shot.width, 270);
  EXPECT_EQ(shot.height, 480);
  // Halfway across the 270 pixel width and close to one end of the height, where the background
  // shows. The tolerance of 0.03 is between seven and eight steps of an 8-bit channel.
  const Color sky = shot.GetPixel(135, 2);
  EXPECT_NEAR(sky.b, showcase.camera->backgroundColor.b, 0.03f);
  EXPECT_EQ(renderer.device(), nullptr);  // handed back as it was
  std::filesystem::remove(path);
}

TEST(FrameLoop, APictureOfAnotherShapeSitsInTheMiddleBetweenBlackBars) {
  std::unique_ptr<Window> window;
  Render::GpuDevicePtr device;
  try {
    // With a drawable of 180 x 160, a 9:16 picture is 160 * 9 / 16 = 90 wide and leaves a bar of
    // 45 on both sides. The sizes are still read back from the window, since a drawable may have
    // more pixels than the window size asked for.
    WindowSettings s;
    s.width = 180;
    s.height = 160;
    s.hidden = true;
    s.resizable = false;
    s.vsync = false;
    s.pictureAspect = {9, 16};
    window = std::make_unique<Window>(s);
    device = Render::MakeGpuDevice(window->procLoader());
  } catch (const std::exception& e) {
    GTEST_SKIP() << "no OpenGL 3.3 context: " << e.what();
  }
  const glm::ivec2 full = window->drawableSize();
  const PictureRect picture = window->picture();
  // Without bars the outer probes below would fall inside the picture or off the image, so the
  // test stops here.
  ASSERT_LT(picture.size.x, full.x) << "a 9:16 picture in a wider window";
  World world;
  world.SetHeadless(false);
  auto& renderer = world.AddSubsystem<Render::Renderer>(world);
  renderer.SetDevice(device.get());
  world.CreateObject("camera").AddComponent<Render::Camera>().backgroundColor = Color(0, 1, 0, 1);
  const std::string path = TempPng("kestro-frame-loop-bars.png");
  FrameLoopOptions options;
  options.screenshots = {{0, path}};
  FrameLoop loop(world, *window, renderer, options);
  ASSERT_TRUE(loop.Step());
  EXPECT_EQ(renderer.screenWidth(), picture.size.x) << "the renderer draws at the picture's size";
  const Render::Image shot = Render::Image::LoadPng(path);
  std::filesystem::remove(path);
  // The saved image covers the whole window, bars included, so the probes use window coordinates.
  ASSERT_EQ(shot.width, full.x);
  const int middle = full.y / 2;
  EXPECT_NEAR(shot.GetPixel(full.x / 2, middle).g, 1.0f, 1e-3f) << "the picture in the middle";
  EXPECT_NEAR(shot.GetPixel(picture.origin.x + 1, middle).g, 1.0f, 1e-3f) << "from its left edge";
  EXPECT_NEAR(shot.GetPixel(picture.origin.x + picture.size.x - 2, middle).g, 1.0f, 1e-3f) << "to its right edge";
  // Probes near both ends of both bars. With the picture at 45 and 90 wide they are x = 1, 43, 136
  // and 178, while the green probes above sit just inside, at 46 and 133.
  for (int x : {1, picture.origin.x - 2, picture.origin.x + picture.size.x + 1, full.x - 2}) {
    const Color bar = shot.GetPixel(x, middle);
    EXPECT_LT(bar.r + bar.g + bar.b, 1e-3f) << "black bar at x = " << x;
  }
}

}  // namespace
