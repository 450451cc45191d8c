#pragma once
// The user-interface canvas entity. When the director starts, the canvas is told which engine
// camera renders it: the one of the main camera entity. Our canvases draw as screen overlays, so
// the camera is kept here for whoever maps canvas and world points (renderCamera).
#include "framework/scene/Fwd.h"

namespace Kestro::Managers {

class CanvasManager {
 public:
  // Class initialiser: subscribes to DirectorStarted.
  static void Initialize();
  static void OnDirectorStarted();

  static Entities::Node* canvas();
  static void SetCanvas(Entities::Node* node);
  // The engine canvas on the canvas entity; nullptr when there is none.
  static Engine::UI::Canvas* GetEngineCanvas();
  static Engine::Render::Camera* renderCamera();
};

}  // namespace Kestro::Managers
