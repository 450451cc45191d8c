#pragma once
// A hidden window with an OpenGL 3.3 context and our GPU device, for tests that draw. When no
// context can be made (no display and no EGL), `device` is null and `why` says what failed, so the
// test can skip with that reason.
#include <memory>
#include <string>

#include "engine/platform/Window.h"
#include "engine/render/GpuDevice.h"

namespace Kestro::Testing {

struct GlContext {
  std::unique_ptr<Engine::Platform::Window> window;
  Engine::Render::GpuDevicePtr device;
  std::string why;

  GlContext(int width, int height) {
    try {
      Engine::Platform::WindowSettings s;
      s.width = width;
      s.height = height;
      s.hidden = true;
      s.resizable = false;
      s.vsync = false;
      window = std::make_unique<Engine::Platform::Window>(s);
      device = Engine::Render::MakeGpuDevice(window->procLoader());
    } catch (const std::exception& e) {
      why = e.what();
      device.reset();
      window.reset();
    }
  }
  ~GlContext() { device.reset(); }  // before the context goes with the window
};

}  // namespace Kestro::Testing
