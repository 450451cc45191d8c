/*
 * Drives the game one frame at a time for a visible window, and renders single pictures through a
 * hidden one. FrameLoop::Step fixes the order of a frame: events, picture size, pacing, world
 * frame, bars, screenshots, swap. OffscreenCapture owns its own window and graphics device and
 * lends the device to a renderer for the length of one capture.
 */
#include "engine/platform/FrameLoop.h"

#include <cstdlib>
#include <memory>

#include "engine/core/World.h"
#include "engine/platform/Window.h"
#include "engine/render/GpuDevice.h"
#include "engine/render/Renderer.h"

namespace Engine::Platform {

FrameLoop::FrameLoop(World& world, Window& window, Render::Renderer& renderer, FrameLoopOptions options)
    : world_(world), window_(window), renderer_(renderer), options_(std::move(options)),
      pacer_(world.time().targetFrameRate) {}

bool FrameLoop::Step() {
  // Checked before any work, so a frame count of 0 runs nothing and a call after the end changes
  // nothing.
  if (world_.quitRequested() || (options_.frames >= 0 && framesRun_ >= options_.frames)) return false;
  // Closing the window does not cut the frame short: the world still runs once with the Quit event
  // in its input, and the result is returned at the end.
  const bool open = window_.PumpEvents(world_.input());
  // The renderer draws the picture at its own size; the window puts it in its place.
  const glm::ivec2 size = window_.pictureSize();
  renderer_.SetScreenSize(size.x, size.y);
  // Read again each frame, so a rate the world changes while running takes effect on the next
  // wait.
  pacer_.SetTargetFrameRate(world_.time().targetFrameRate);
  // With vsync the swap already paces us; waiting as well could halve the rate.
  const float dt = window_.vsync() ? pacer_.Measure() : pacer_.WaitForNextFrame();
  // Taken before the world runs, so screenshots are matched against the number this frame started
  // with.
  const int index = world_.time().frameCount;
  world_.Frame(dt);
  ++framesRun_;
  // Must come before the screenshots, which include the bars, and before Present, since the back
  // buffer's content is undefined after a swap.
  window_.ComposePicture();
  for (const auto& shot : options_.screenshots)
    if (shot.frame == index) window_.ReadBackBuffer().WritePng(shot.path);
  window_.Present();
  return open && !world_.quitRequested() && (options_.frames < 0 || framesRun_ < options_.frames);
}

struct OffscreenCapture::Impl {
  std::unique_ptr<Window> window;
  Render::GpuDevicePtr device;
};

OffscreenCapture::OffscreenCapture(int width, int height) : impl_(std::make_unique<Impl>()) {
  WindowSettings s;
  s.width = width;
  s.height = height;
  s.hidden = true;
  s.resizable = false;
  s.vsync = false;
  const char* display = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  // With no display at all the offscreen driver is forced; otherwise an empty answer from
  // PreferredVideoDriver leaves the choice to SDL.
  if (!display && !wayland) s.videoDriver = "offscreen";
  else s.videoDriver = PreferredVideoDriver(std::getenv("SDL_VIDEODRIVER"), display, wayland);
  // The window comes first because the device loads its GL functions through the window's context.
  impl_->window = std::make_unique<Window>(s);
  impl_->device = Render::MakeGpuDevice(impl_->window->procLoader());
}

Render::GpuDevice* OffscreenCapture::device() const { return impl_->device.get(); }

OffscreenCapture::~OffscreenCapture() {
  impl_->device.reset();  // before the context goes
  impl_->window.reset();
}

void OffscreenCapture::Capture(Render::Renderer& renderer, const std::string& path) {
  // The renderer is borrowed: its device and screen size are remembered here and put back once the
  // pixels are read.
  Render::GpuDevice* previous = renderer.device();
  const int oldWidth = renderer.screenWidth(), oldHeight = renderer.screenHeight();
  const glm::ivec2 size = impl_->window->drawableSize();
  renderer.SetDevice(impl_->device.get());
  renderer.SetScreenSize(size.x, size.y);
  renderer.RenderAll();
  Render::Image image = renderer.ReadScreen();
  renderer.SetDevice(previous);
  renderer.SetScreenSize(oldWidth, oldHeight);
  // Written last, so a failed write leaves the renderer with its own device and size again.
  image.WritePng(path);
}

}  // namespace Engine::Platform
