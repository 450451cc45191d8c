#pragma once
// The desktop window: SDL2 with an OpenGL 3.3 core context (vsync when offered). It works under
// SDL's "offscreen" video driver (EGL) so headless machines can still draw and take screenshots.
// PumpEvents turns SDL events into the world's input events, in canvas units.
//
//   Engine::Platform::Window window({});               // throws WindowError when it cannot
//   auto device = Engine::Render::MakeGpuDevice(window.procLoader());
//   World world(seed);  world.SetHeadless(false);
//   auto& renderer = world.AddSubsystem<Engine::Render::Renderer>(world);
//   renderer.SetDevice(&device);
//   Engine::Platform::FrameLoop loop(world, window, renderer, {frames, screenshots});
//   while (loop.Step()) {}
// Destroy the world before the device, and the device before the window.
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Image.h"

struct SDL_Window;
union SDL_Event;

namespace Engine {
class Input;
}

namespace Engine::Platform {

struct WindowError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct WindowSettings {
  std::string title = "Kestro";
  int width = 540;
  int height = 960;
  bool fullscreen = false;
  bool resizable = true;
  bool vsync = true;
  bool hidden = false;  // tools and tests that only draw off-screen
  // An SDL video driver to ask for ("offscreen" draws without a display: headless screenshots);
  // empty takes SDL's choice (the SDL_VIDEODRIVER variable still wins when set).
  std::string videoDriver;
};

class Window {
 public:
  explicit Window(const WindowSettings& settings);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  using ProcLoader = void* (*)(const char*);
  ProcLoader procLoader() const;
  // The same loader without a window at hand (it answers for whichever GL context is current).
  static ProcLoader GlLoader();
  std::string videoDriver() const;

  glm::ivec2 size() const;          // in window units (pointer coordinates)
  glm::ivec2 drawableSize() const;  // in pixels (the back buffer)
  void SetFullscreen(bool on);
  bool vsync() const { return vsync_; }

  // Reads every pending event into input events; returns false once the window was closed.
  bool PumpEvents(Input& input);
  void Present();
  // The back buffer as drawn this frame (call before Present).
  Render::Image ReadBackBuffer() const;

  // SDL event to input event mapping, public so it can be tested without a display.
  void Translate(const SDL_Event& event, Input& input);

 private:
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  bool vsync_ = false;
  bool closed_ = false;
  bool gamepads_ = false;     // the game controller subsystem started
  std::vector<void*> pads_;   // opened gamepads (SDL_GameController*)
  bool pointerDown_ = false;
};

}  // namespace Engine::Platform
