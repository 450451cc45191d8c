#include "engine/platform/Window.h"

#include <SDL2/SDL.h>
#include <GL/glcorearb.h>
#include <fmt/format.h>

#include "engine/core/Input.h"
#include "engine/platform/PointerMapping.h"

namespace Engine::Platform {

Window::Window(const WindowSettings& s) {
  if (!s.videoDriver.empty()) SDL_SetHint(SDL_HINT_VIDEODRIVER, s.videoDriver.c_str());
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    throw WindowError(fmt::format("could not start SDL video: {}", SDL_GetError()));
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (s.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (s.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  if (s.hidden) flags |= SDL_WINDOW_HIDDEN;
  window_ = SDL_CreateWindow(s.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, s.width, s.height, flags);
  if (!window_) {
    const std::string why = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    throw WindowError(fmt::format("could not open a {} x {} window: {}", s.width, s.height, why));
  }
  context_ = SDL_GL_CreateContext(window_);
  if (!context_) {
    const std::string why = SDL_GetError();
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    throw WindowError(fmt::format("could not make an OpenGL 3.3 core context: {}", why));
  }
  // Adaptive vsync first, then plain vsync; without either the frame pacer keeps the rate.
  vsync_ = s.vsync && (SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0);
  if (!s.vsync) SDL_GL_SetSwapInterval(0);
  // Gamepads are optional: their A button stands in for a finger like Space (see Poll).
  gamepads_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
}

Window::~Window() {
  for (void* pad : pads_) SDL_GameControllerClose(static_cast<SDL_GameController*>(pad));
  if (gamepads_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

Window::ProcLoader Window::procLoader() const { return &SDL_GL_GetProcAddress; }
Window::ProcLoader Window::GlLoader() { return &SDL_GL_GetProcAddress; }

std::string Window::videoDriver() const {
  const char* d = SDL_GetCurrentVideoDriver();
  return d ? d : "";
}

glm::ivec2 Window::size() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  return {w, h};
}

glm::ivec2 Window::drawableSize() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  if (w <= 0 || h <= 0) return size();
  return {w, h};
}

void Window::SetFullscreen(bool on) { SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0); }

bool Window::PumpEvents(Input& input) {
  input.SetCanvasSize(CanvasSize(size()));
  SDL_Event e;
  while (SDL_PollEvent(&e)) Translate(e, input);
  return !closed_;
}

void Window::Translate(const SDL_Event& e, Input& input) {
  const glm::ivec2 windowSize = size();
  auto mouse = [&](int x, int y) { return WindowToCanvas(glm::vec2(x, y), windowSize); };
  auto finger = [&](float x, float y) {
    return WindowToCanvas(glm::vec2(x * windowSize.x, y * windowSize.y), windowSize);
  };
  switch (e.type) {
    // A touch arrives both as a finger event and as a synthesised mouse event: the finger wins.
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
      pointerDown_ = true;
      input.PointerDown(mouse(e.button.x, e.button.y));
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !pointerDown_) break;
      pointerDown_ = false;
      input.PointerUp(mouse(e.button.x, e.button.y));
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;
      input.PointerMove(mouse(e.motion.x, e.motion.y));
      break;
    case SDL_FINGERDOWN:
      if (pointerDown_) break;  // one touch only
      pointerDown_ = true;
      input.PointerDown(finger(e.tfinger.x, e.tfinger.y));
      break;
    case SDL_FINGERUP:
      if (!pointerDown_) break;
      pointerDown_ = false;
      input.PointerUp(finger(e.tfinger.x, e.tfinger.y));
      break;
    case SDL_FINGERMOTION:
      input.PointerMove(finger(e.tfinger.x, e.tfinger.y));
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      if (e.key.repeat) break;
      const bool down = e.type == SDL_KEYDOWN;
      if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK)
        down ? input.KeyDown(Key::Escape) : input.KeyUp(Key::Escape);
      else if (e.key.keysym.sym == SDLK_SPACE)
        down ? input.KeyDown(Key::Space) : input.KeyUp(Key::Space);
      break;
    }
    case SDL_CONTROLLERDEVICEADDED:
      // Opened so that its buttons report; closed with the window.
      if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) pads_.push_back(pad);
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      if (e.cbutton.button == SDL_CONTROLLER_BUTTON_A)
        e.type == SDL_CONTROLLERBUTTONDOWN ? input.KeyDown(Key::Space) : input.KeyUp(Key::Space);
      break;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED: input.Inject({InputEvent::Type::Focus, {}, Key::Escape, true}); break;
        case SDL_WINDOWEVENT_FOCUS_LOST: input.Inject({InputEvent::Type::Focus, {}, Key::Escape, false}); break;
        case SDL_WINDOWEVENT_MINIMIZED: input.Inject({InputEvent::Type::Pause, {}, Key::Escape, true}); break;
        case SDL_WINDOWEVENT_RESTORED: input.Inject({InputEvent::Type::Pause, {}, Key::Escape, false}); break;
        case SDL_WINDOWEVENT_SIZE_CHANGED: input.SetCanvasSize(CanvasSize(size())); break;
        case SDL_WINDOWEVENT_CLOSE:
          if (!closed_) input.Inject({InputEvent::Type::Quit, {}, Key::Escape, false});
          closed_ = true;
          break;
        default: break;
      }
      break;
    case SDL_QUIT:
      if (!closed_) input.Inject({InputEvent::Type::Quit, {}, Key::Escape, false});
      closed_ = true;
      break;
    default: break;
  }
}

void Window::Present() { SDL_GL_SwapWindow(window_); }

Render::Image Window::ReadBackBuffer() const {
  const glm::ivec2 s = drawableSize();
  Render::Image image(s.x, s.y);
  auto bindFramebuffer = reinterpret_cast<PFNGLBINDFRAMEBUFFERPROC>(SDL_GL_GetProcAddress("glBindFramebuffer"));
  auto pixelStore = reinterpret_cast<PFNGLPIXELSTOREIPROC>(SDL_GL_GetProcAddress("glPixelStorei"));
  auto readPixels = reinterpret_cast<PFNGLREADPIXELSPROC>(SDL_GL_GetProcAddress("glReadPixels"));
  if (!bindFramebuffer || !pixelStore || !readPixels) throw WindowError("glReadPixels is not available");
  bindFramebuffer(GL_FRAMEBUFFER, 0);
  pixelStore(GL_PACK_ALIGNMENT, 1);
  readPixels(0, 0, s.x, s.y, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels.data());
  image.FlipVertically();
  return image;
}

}  // namespace Engine::Platform
