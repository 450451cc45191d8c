#pragma once
// Watches the X connection SDL opened, so that a window destroyed from outside ends the run as a
// quit instead of an X error and exit status 1. Errors about a window or drawable that is gone
// are noted and swallowed; other errors go on to the handler that was there before. When the
// connection itself closes, Xlib ends the process after its handler: the hook runs first (the
// app writes its last log line there) and the process ends with status 0.
#include <functional>

namespace Engine::Platform::Detail {

// Installs the handlers once, when SDL's Xlib is loaded; harmless without it.
void WatchX11();
// An X error said that our window or its drawable no longer exists.
bool X11WindowLost();
// Called once when the X connection is lost, just before the process ends.
void SetX11ConnectionLostHook(std::function<void()> hook);

}  // namespace Engine::Platform::Detail
