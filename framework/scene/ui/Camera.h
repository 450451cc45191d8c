#pragma once
// A thin node over the engine camera on its object, so managers can reach it as a node.
#include "engine/render/Fwd.h"
#include "framework/scene/Node.h"

namespace Kestro::Entities {

class Camera : public Node {
  KESTRO_REFLECTED(Camera)

 public:
  // The engine camera on this object, or nullptr.
  Engine::Render::Camera* GetCamera() const;
};

}  // namespace Kestro::Entities
