#pragma once
// The two camera entities of the scene: the main camera and, when a camera stack is made, the
// user-interface camera. Filled by the scenes manager.
#include "framework/scene/Fwd.h"

namespace Kestro::Managers {

class CameraManager {
 public:
  static Entities::Node* camera();
  static Entities::Node* ui();
  static void SetCamera(Entities::Node* node);
  static void SetUI(Entities::Node* node);
  // The engine camera on the main camera entity; nullptr when there is none.
  static Engine::Render::Camera* GetEngineCamera();
};

}  // namespace Kestro::Managers
