#pragma once
// The desktop window: SDL2 with an OpenGL 3.3 core context (vsync when offered). It works under
// SDL's "offscreen" video driver (EGL) so headless machines can still draw and take screenshots.
// PumpEvents turns SDL events into the world's input events, in canvas units.
//
// The picture may keep a shape of its own (pictureAspect): the renderer draws it at pictureSize()
// into the bottom-left corner of the back buffer, and ComposePicture() moves it to the centre with
// black bars around it, so a window or a screen of any shape shows the whole picture unclipped.
//
//   Engine::Platform::Window window({});               // throws WindowError when it cannot
//   auto device = Engine::Render::MakeGpuDevice(window.procLoader());
//   World world(seed);  world.SetHeadless(false);
//   auto& renderer = world.AddSubsystem<Engine::Render::Renderer>(world);
//   renderer.SetDevice(&device);
//   Engine::Platform::FrameLoop loop(world, window, renderer, {frames, screenshots});
//   while (loop.Step()) {}
// Destroy the world before the device, and the device before the window.
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/platform/PointerMapping.h"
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
  // A player's window must be seen: refuse a video driver that shows nothing (offscreen, dummy).
  bool mustBeVisible = false;
  // The picture's shape, width:height; {0, 0} fills the window whatever its shape.
  glm::ivec2 pictureAspect{0, 0};
  // F11 (and Alt+Enter) switch full screen on and off.
  bool fullscreenKeys = false;
};

// True for SDL video drivers that open no window anyone can see.
bool ShowsNothing(const std::string& videoDriver);

// Why nobody could see a window here, decided before opening one: SDL_VIDEODRIVER names only
// drivers that show nothing, or no X11 or Wayland display is named. Empty: a window may be seen.
std::string NoDisplayReason();
// The same over given values (null = unset).
std::string NoDisplayReason(const char* videoDriver, const char* display, const char* waylandDisplay);
// The video driver to ask for: "x11" when only an X display is named (SDL would otherwise probe
// Wayland too, which complains on stderr), else SDL's own choice ("").
std::string PreferredVideoDriver(const char* videoDriver, const char* display, const char* waylandDisplay);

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
  // Where the picture sits in the back buffer (pixels) and its size: what the renderer and the
  // canvas draw at.
  PictureRect picture() const;
  glm::ivec2 pictureSize() const { return picture().size; }
  // Full screen on the window's display. Without a window manager (a bare X server) the window is
  // also moved and sized to cover the display itself, so the back buffer follows either way.
  void SetFullscreen(bool on);
  bool fullscreen() const { return fullscreen_; }
  bool vsync() const { return vsync_; }

  // Reads every pending event into input events; returns false once the window was closed or
  // lost (destroyed from outside, which counts as closing it).
  bool PumpEvents(Input& input);
  bool lost() const;
  // Called when the display connection itself is lost: the process ends right after it (status 0),
  // so this is the last chance to write a log line. Empty clears it.
  void SetConnectionLostHook(std::function<void()> hook);
  // Moves the picture drawn at the bottom-left corner to its place and paints the bars black
  // (nothing to do when the picture fills the window). Call after drawing, before reading back.
  void ComposePicture();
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
  bool fullscreen_ = false;
  bool fullscreenKeys_ = false;
  glm::ivec2 pictureAspect_{0, 0};
  glm::ivec2 windowedSize_{540, 960};
  unsigned composeFramebuffer_ = 0, composeRenderbuffer_ = 0;
  glm::ivec2 composeSize_{0, 0};
};

}  // namespace Engine::Platform
