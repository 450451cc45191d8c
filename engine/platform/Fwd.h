#pragma once
// Forward declarations of the platform module.

namespace Engine::Platform {
class Window;
struct WindowSettings;
class FramePacer;
class FrameLoop;
struct FrameLoopOptions;
class OffscreenCapture;
}  // namespace Engine::Platform
