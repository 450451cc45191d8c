/*
 * Owns an SDL window with an OpenGL 3.3 core context, turns SDL events into the game's input, and
 * centres the drawn picture between black bars. In each frame PumpEvents comes first; after
 * drawing, ComposePicture moves the picture into place, ReadBackBuffer may copy it, and Present
 * shows it. FitPicture is worked out afresh wherever the picture's place is needed, in window
 * units for input and in pixels for drawing. closed_ keeps Quit from being sent twice, and
 * pointerDown_ is shared by mouse and touch so that they act as one pointer.
 */
#include "engine/platform/Window.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdlib>

#include <GL/glcorearb.h>
#include <fmt/format.h>

#include "engine/core/Input.h"
#include "engine/platform/PointerMapping.h"
#include "engine/platform/detail/X11Watch.h"

namespace Engine::Platform {

namespace {

// The few GL calls the window makes itself: moving the picture into place, reading it back.
struct WindowGl {
  PFNGLGENFRAMEBUFFERSPROC GenFramebuffers = nullptr;
  PFNGLDELETEFRAMEBUFFERSPROC DeleteFramebuffers = nullptr;
  PFNGLBINDFRAMEBUFFERPROC BindFramebuffer = nullptr;
  PFNGLGENRENDERBUFFERSPROC GenRenderbuffers = nullptr;
  PFNGLDELETERENDERBUFFERSPROC DeleteRenderbuffers = nullptr;
  PFNGLBINDRENDERBUFFERPROC BindRenderbuffer = nullptr;
  PFNGLRENDERBUFFERSTORAGEPROC RenderbufferStorage = nullptr;
  PFNGLFRAMEBUFFERRENDERBUFFERPROC FramebufferRenderbuffer = nullptr;
  PFNGLBLITFRAMEBUFFERPROC BlitFramebuffer = nullptr;
  PFNGLDISABLEPROC Disable = nullptr;
  PFNGLCOLORMASKPROC ColorMask = nullptr;
  PFNGLCLEARCOLORPROC ClearColor = nullptr;
  PFNGLCLEARPROC Clear = nullptr;

  template <class F>
  static void Load(F& f, const char* name) {
    // SDL returns an untyped address, so the name must belong to the function type F; nothing
    // checks that they match.
    f = reinterpret_cast<F>(SDL_GL_GetProcAddress(name));
    if (!f) throw WindowError(fmt::format("{} is not available", name));
  }
  WindowGl() {
    Load(GenFramebuffers, "glGenFramebuffers");
    Load(DeleteFramebuffers, "glDeleteFramebuffers");
    Load(BindFramebuffer, "glBindFramebuffer");
    Load(GenRenderbuffers, "glGenRenderbuffers");
    Load(DeleteRenderbuffers, "glDeleteRenderbuffers");
    Load(BindRenderbuffer, "glBindRenderbuffer");
    Load(RenderbufferStorage, "glRenderbufferStorage");
    Load(FramebufferRenderbuffer, "glFramebufferRenderbuffer");
    Load(BlitFramebuffer, "glBlitFramebuffer");
    Load(Disable, "glDisable");
    Load(ColorMask, "glColorMask");
    Load(ClearColor, "glClearColor");
    Load(Clear, "glClear");
  }
};

const WindowGl& Gl() {
  // Filled on the first call, which must come after SDL has loaded the GL library. If a lookup
  // throws, the table counts as not built and the next call tries again.
  static const WindowGl gl;  // entry points of the one GL library SDL loaded
  return gl;
}

}  // namespace

// Compares one whole driver name; a comma-separated list has to be split first.
bool ShowsNothing(const std::string& videoDriver) {
  return videoDriver == "offscreen" || videoDriver == "dummy" || videoDriver == "evdev";
}

namespace {
// A variable set to an empty string counts as unset.
bool Named(const char* value) { return value && *value; }
}  // namespace

// An empty result means a window can be shown. A named driver decides alone, and the display
// variables are looked at only without one.
std::string NoDisplayReason(const char* videoDriver, const char* display, const char* waylandDisplay) {
  if (Named(videoDriver)) {
    // A list ("x11,wayland") shows something when any of its drivers does.
    const std::string list = videoDriver;
    std::size_t start = 0;
    while (start <= list.size()) {
      // Without a further comma the end of the list is used, and start then passes it and ends the
      // loop. For "offscreen,x11" the pieces are "offscreen" and "x11", and the second makes the
      // result empty.
      const std::size_t comma = std::min(list.find(',', start), list.size());
      const std::string driver = list.substr(start, comma - start);
      if (!driver.empty() && !ShowsNothing(driver)) return {};
      start = comma + 1;
    }
    return fmt::format("SDL_VIDEODRIVER={} shows no window", list);
  }
  if (!Named(display) && !Named(waylandDisplay)) return "no X11 or Wayland display: DISPLAY and WAYLAND_DISPLAY are unset";
  return {};
}

std::string NoDisplayReason() {
  return NoDisplayReason(std::getenv("SDL_VIDEODRIVER"), std::getenv("DISPLAY"), std::getenv("WAYLAND_DISPLAY"));
}

std::string PreferredVideoDriver(const char* videoDriver, const char* display, const char* waylandDisplay) {
  // An empty result leaves the choice to SDL, as when the user named a driver or a Wayland display
  // exists. x11 is asked for only when DISPLAY alone is set.
  if (Named(videoDriver)) return {};
  return Named(display) && !Named(waylandDisplay) ? "x11" : "";
}

Window::Window(const WindowSettings& s) {
  // SDL picks its driver while the video subsystem starts, so a hint given later would have no
  // effect.
  if (!s.videoDriver.empty()) SDL_SetHint(SDL_HINT_VIDEODRIVER, s.videoDriver.c_str());
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    throw WindowError(fmt::format("could not start SDL video: {}", SDL_GetError()));
  if (s.mustBeVisible) {
    // Asked after the start, when the driver SDL really settled on is known.
    const char* chosen = SDL_GetCurrentVideoDriver();
    const std::string driver = chosen ? chosen : "";
    if (ShowsNothing(driver)) {
      // The destructor does not run for a constructor that throws, so each failure from here on
      // undoes the earlier steps itself.
      SDL_QuitSubSystem(SDL_INIT_VIDEO);
      throw WindowError(fmt::format("SDL chose its '{}' video driver, which shows nothing", driver));
    }
  }
  pictureAspect_ = s.pictureAspect;
  fullscreenKeys_ = s.fullscreenKeys;
  windowedSize_ = {s.width, s.height};
  // These must be set before the window is created, because they decide the pixel format and
  // context it gets.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
  // High-DPI mode lets the drawable have more pixels than the window has units, which is why
  // size() and drawableSize() are kept apart.
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (s.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (s.hidden) flags |= SDL_WINDOW_HIDDEN;
  window_ = SDL_CreateWindow(s.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, s.width, s.height, flags);
  if (!window_) {
    // Copied before the cleanup, whose own SDL calls may replace the error text.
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
  // Set explicitly, because a new context may start with an interval of 1 and would then wait for
  // the display.
  if (!s.vsync) SDL_GL_SetSwapInterval(0);
  // Gamepads are optional: their A button stands in for a finger like Space (see Translate).
  gamepads_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
  Detail::WatchX11();
  if (s.fullscreen) SetFullscreen(true);  // also covers the display where no window manager does
}

Window::~Window() {
  // Controllers are closed while their subsystem is still running.
  for (void* pad : pads_) SDL_GameControllerClose(static_cast<SDL_GameController*>(pad));
  if (gamepads_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  // The framebuffer and renderbuffer are made together, so one test covers both, and they go
  // before the context they belong to.
  if (context_ && composeFramebuffer_) {
    Gl().DeleteFramebuffers(1, &composeFramebuffer_);
    Gl().DeleteRenderbuffers(1, &composeRenderbuffer_);
  }
  // A window destroyed from outside is left as it is: tearing it down would ask the X server
  // about a window it no longer has, and SDL's shutdown puts back the X error handler that ends
  // the process with status 1. The process is about to end anyway.
  if (lost()) return;
  if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

Window::ProcLoader Window::procLoader() const { return &SDL_GL_GetProcAddress; }
Window::ProcLoader Window::GlLoader() { return &SDL_GL_GetProcAddress; }

std::string Window::videoDriver() const {
  // SDL returns null when no video driver is running, which a std::string can't be built from.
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
  // Falls back to window units, so callers get a usable size when SDL reports no pixels.
  if (w <= 0 || h <= 0) return size();
  return {w, h};
}

// In drawable pixels; for pointer events Translate fits the picture in window units instead.
PictureRect Window::picture() const { return FitPicture(drawableSize(), pictureAspect_); }

void Window::SetFullscreen(bool on) {
  if (on) {
    // Saved only on the way in: a second request while already full screen would otherwise store
    // the display's size as the size to return to.
    if (!fullscreen_) windowedSize_ = size();
    // A window manager honours the full-screen request; a bare X server has none, so the window
    // is also made borderless and laid over the display's bounds by hand.
    SDL_Rect bounds{};
    // SDL returns a negative index on failure; the first display is used then.
    const int display = std::max(SDL_GetWindowDisplayIndex(window_), 0);
    if (SDL_GetDisplayBounds(display, &bounds) == 0) {
      // SDL does not change the border of a full-screen window, so full screen is switched off
      // before the window is made borderless and resized.
      SDL_SetWindowFullscreen(window_, 0);
      SDL_SetWindowBordered(window_, SDL_FALSE);
      SDL_SetWindowPosition(window_, bounds.x, bounds.y);
      SDL_SetWindowSize(window_, bounds.w, bounds.h);
    }
    SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
  } else {
    SDL_SetWindowFullscreen(window_, 0);
    SDL_SetWindowBordered(window_, SDL_TRUE);
    // The size comes before the position, since centring is worked out from the window's current
    // size.
    SDL_SetWindowSize(window_, windowedSize_.x, windowedSize_.y);
    SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
  }
  fullscreen_ = on;
}

bool Window::lost() const { return Detail::X11WindowLost(); }

void Window::SetConnectionLostHook(std::function<void()> hook) { Detail::SetX11ConnectionLostHook(std::move(hook)); }

bool Window::PumpEvents(Input& input) {
  // Set before events are translated, so the canvas fits the window's current shape. A 1920 x 1080
  // window with a 9:16 picture has a picture 607 x 1080 and a canvas about 1079 x 1920.
  input.SetCanvasSize(CanvasSize(FitPicture(size(), pictureAspect_).size));
  SDL_Event e;
  while (SDL_PollEvent(&e)) Translate(e, input);
  // With closed_ set, the Quit is sent once, while later calls keep returning false.
  if (lost() && !closed_) {
    // Destroyed from outside: the same as closing it.
    input.Inject({InputEvent::Type::Quit, {}, Key::Escape, false});
    closed_ = true;
  }
  return !closed_;
}

void Window::ComposePicture() {
  const glm::ivec2 full = drawableSize();
  const PictureRect p = FitPicture(full, pictureAspect_);
  // Without bars the picture already fills the back buffer, so nothing has to move.
  if (p.size == full) return;
  const WindowGl& gl = Gl();
  // The storage is made again only when the picture's size changes; the two GL objects are created
  // once and reused.
  if (!composeFramebuffer_ || composeSize_ != p.size) {
    if (!composeFramebuffer_) {
      gl.GenFramebuffers(1, &composeFramebuffer_);
      gl.GenRenderbuffers(1, &composeRenderbuffer_);
    }
    gl.BindRenderbuffer(GL_RENDERBUFFER, composeRenderbuffer_);
    gl.RenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, p.size.x, p.size.y);
    gl.BindFramebuffer(GL_FRAMEBUFFER, composeFramebuffer_);
    gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, composeRenderbuffer_);
    composeSize_ = p.size;
  }
  // The picture drawn at the corner goes aside, the screen turns black, the picture comes back
  // to the centre (a framebuffer cannot be blitted onto itself where the two places overlap).
  const int bottom = full.y - p.size.y - p.origin.y;
  // Picture origins count from the top but GL counts from the bottom, so an odd spare pixel
  // matters: a 500 x 1001 drawable with a 1:2 picture has height 1000, origin.y 0 and bottom 1.
  gl.BindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, composeFramebuffer_);
  gl.BlitFramebuffer(0, 0, p.size.x, p.size.y, 0, 0, p.size.x, p.size.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  // A scissor box or colour mask left over from drawing would limit the clear and leave old pixels
  // in the bars.
  gl.Disable(GL_SCISSOR_TEST);
  gl.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  gl.ClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  gl.Clear(GL_COLOR_BUFFER_BIT);
  gl.BindFramebuffer(GL_READ_FRAMEBUFFER, composeFramebuffer_);
  // Source and target have the same size, so each pixel is copied unchanged.
  gl.BlitFramebuffer(0, 0, p.size.x, p.size.y, p.origin.x, bottom, p.origin.x + p.size.x, bottom + p.size.y,
                     GL_COLOR_BUFFER_BIT, GL_NEAREST);
  // Leaves the window's own framebuffer bound for both reading and drawing.
  gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
}

void Window::Translate(const SDL_Event& e, Input& input) {
  // SDL reports the mouse in window units, so the picture is fitted into size() and not into the
  // drawable's pixels.
  const PictureRect picture = FitPicture(size(), pictureAspect_);
  auto mouse = [&](int x, int y) { return WindowToPicture(glm::vec2(x, y), picture); };
  auto finger = [&](float x, float y) {
    // SDL gives finger positions as fractions of the window: x 0.5 in a window 800 wide is 400.
    const glm::ivec2 windowSize = size();
    return WindowToPicture(glm::vec2(x * windowSize.x, y * windowSize.y), picture);
  };
  switch (e.type) {
    // A touch arrives both as a finger event and as a synthesised mouse event: the finger wins.
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
      pointerDown_ = true;
      input.PointerDown(mouse(e.button.x, e.button.y));
      break;
    case SDL_MOUSEBUTTONUP:
      // A release counts only after a press that was passed on, so the game gets no PointerUp
      // without a PointerDown.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !pointerDown_) break;
      pointerDown_ = false;
      input.PointerUp(mouse(e.button.x, e.button.y));
      break;
    case SDL_MOUSEMOTION:
      // Motion is passed on whether or not a button is held.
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
      // Dropping the system's key repeats makes a held key a single KeyDown.
      if (e.key.repeat) break;
      const bool down = e.type == SDL_KEYDOWN;
      const bool fullscreenKey = e.key.keysym.sym == SDLK_F11 ||
                                 (e.key.keysym.sym == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT) != 0);
      // Both press and release end here, so the game sees neither, and only the press toggles.
      if (fullscreenKeys_ && fullscreenKey) {
        if (down) SetFullscreen(!fullscreen_);
        break;
      }
      // SDLK_AC_BACK is the back key, as on Android, and acts as Escape.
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
        // The last value tells the two directions apart: true for focus gained or minimised, false
        // for focus lost or restored. The key is only a filler in these events.
        case SDL_WINDOWEVENT_FOCUS_GAINED: input.Inject({InputEvent::Type::Focus, {}, Key::Escape, true}); break;
        case SDL_WINDOWEVENT_FOCUS_LOST: input.Inject({InputEvent::Type::Focus, {}, Key::Escape, false}); break;
        case SDL_WINDOWEVENT_MINIMIZED: input.Inject({InputEvent::Type::Pause, {}, Key::Escape, true}); break;
        case SDL_WINDOWEVENT_RESTORED: input.Inject({InputEvent::Type::Pause, {}, Key::Escape, false}); break;
        // The picture was fitted at the top of this call from the window's current size, so it
        // already has the new shape.
        case SDL_WINDOWEVENT_SIZE_CHANGED: input.SetCanvasSize(CanvasSize(picture.size)); break;
        case SDL_WINDOWEVENT_CLOSE:
          // Closing the last window makes SDL send both this event and SDL_QUIT; whichever comes
          // first sends the Quit and sets closed_.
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

// With vsync on, the swap can block until the display refreshes, which is what paces the loop.
void Window::Present() { SDL_GL_SwapWindow(window_); }

// Has to run before Present, because the back buffer is undefined after a swap. It needs this
// window's context to be current.
Render::Image Window::ReadBackBuffer() const {
  const glm::ivec2 s = drawableSize();
  Render::Image image(s.x, s.y);
  auto bindFramebuffer = reinterpret_cast<PFNGLBINDFRAMEBUFFERPROC>(SDL_GL_GetProcAddress("glBindFramebuffer"));
  auto pixelStore = reinterpret_cast<PFNGLPIXELSTOREIPROC>(SDL_GL_GetProcAddress("glPixelStorei"));
  auto readPixels = reinterpret_cast<PFNGLREADPIXELSPROC>(SDL_GL_GetProcAddress("glReadPixels"));
  if (!bindFramebuffer || !pixelStore || !readPixels) throw WindowError("glReadPixels is not available");
  bindFramebuffer(GL_FRAMEBUFFER, 0);
  // Rows must follow each other without padding: an alignment of 8 would stretch a row of 5 pixels
  // from 20 to 24 bytes.
  pixelStore(GL_PACK_ALIGNMENT, 1);
  readPixels(0, 0, s.x, s.y, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels.data());
  // GL delivers the bottom row first, while image files start at the top.
  image.FlipVertically();
  return image;
}

}  // namespace Engine::Platform
