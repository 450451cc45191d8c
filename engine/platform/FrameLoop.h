#pragma once
// The windowed run: each step pumps the window's events into the world's input, runs one world
// frame with the real (paced) frame time, saves any screenshot asked for that frame, and shows
// the picture. The app's main loop is `while (loop.Step()) {}`.
//
// Screenshots name a frame by its index (Time::frameCount of that frame, counted from 0) and are
// read from the back buffer after the frame drew, before it is shown: the whole window, with the
// bars around the picture when the window has another shape.
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/FramePacer.h"

namespace Engine {
class World;
}
namespace Engine::Render {
class Renderer;
class GpuDevice;
}

namespace Engine::Platform {

class Window;

struct Screenshot {
  int frame = 0;
  std::string path;
};

struct FrameLoopOptions {
  int frames = -1;  // stop after this many frames; -1 runs until the world asks to quit
  std::vector<Screenshot> screenshots;
};

class FrameLoop {
 public:
  FrameLoop(World& world, Window& window, Render::Renderer& renderer, FrameLoopOptions options = {});
  // One frame; false once the world asked to quit, the window closed or the frame count is reached.
  // Throws std::runtime_error when a screenshot cannot be written.
  bool Step();
  int framesRun() const { return framesRun_; }

 private:
  World& world_;
  Window& window_;
  Render::Renderer& renderer_;
  FrameLoopOptions options_;
  FramePacer pacer_;
  int framesRun_ = 0;
};

// Draws a world once into an off-screen picture without a visible window (the "offscreen" video
// driver when there is no display) — screenshots of headless runs and tools.
class OffscreenCapture {
 public:
  // Throws WindowError or std::runtime_error when no GL context can be made.
  OffscreenCapture(int width, int height);
  ~OffscreenCapture();
  OffscreenCapture(const OffscreenCapture&) = delete;
  OffscreenCapture& operator=(const OffscreenCapture&) = delete;

  // Renders every camera of the renderer's world now and writes the picture as PNG.
  void Capture(Render::Renderer& renderer, const std::string& path);
  // Its graphics device, current for the whole run: a headless renderer given it can draw
  // off-screen cameras (item pictures) between captures too.
  Render::GpuDevice* device() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace Engine::Platform
