#include "engine/platform/detail/X11Watch.h"

#include <dlfcn.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <utility>

#include <X11/Xlib.h>
#include <X11/Xproto.h>

namespace Engine::Platform::Detail {

namespace {

// SDL loads Xlib itself (at run time); these reach the same copy through dlsym.
using SetErrorHandler = XErrorHandler (*)(XErrorHandler);
using SetIOErrorHandler = XIOErrorHandler (*)(XIOErrorHandler);

std::atomic<bool> lost{false};
XErrorHandler previous = nullptr;
std::function<void()>& Hook() {
  static std::function<void()> hook;
  return hook;
}

int OnError(Display* display, XErrorEvent* event) {
  if (event->error_code == BadWindow || event->error_code == BadDrawable) {
    lost = true;
    return 0;
  }
  // After the window went, GLX and friends may complain in their own ways; nothing is left to save.
  if (lost) return 0;
  return previous ? previous(display, event) : 0;
}

int OnConnectionLost(Display*) {
  lost = true;
  if (auto& hook = Hook()) hook();
  std::fflush(nullptr);
  _exit(0);  // Xlib would exit(1) when this returns; the run ends as a quit instead
}

}  // namespace

void WatchX11() {
  static bool installed = false;
  if (installed) return;
  void* xlib = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
  if (!xlib) return;  // SDL did not load Xlib: not an X11 window
  auto setError = reinterpret_cast<SetErrorHandler>(dlsym(xlib, "XSetErrorHandler"));
  auto setIOError = reinterpret_cast<SetIOErrorHandler>(dlsym(xlib, "XSetIOErrorHandler"));
  if (!setError || !setIOError) return;
  installed = true;
  previous = setError(&OnError);
  setIOError(&OnConnectionLost);
}

bool X11WindowLost() { return lost; }

void SetX11ConnectionLostHook(std::function<void()> hook) { Hook() = std::move(hook); }

}  // namespace Engine::Platform::Detail
