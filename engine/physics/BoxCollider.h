#pragma once
#include "engine/physics/Collider.h"

namespace Engine::Physics {

class BoxCollider : public Collider {
  KESTRO_REFLECTED(BoxCollider)

 public:
  glm::vec3 center{0.0f};
  glm::vec3 size{1.0f};

  ShapeKind shapeKind() const override { return ShapeKind::Box; }
  ShapeKey Key(const glm::vec3& scale) const override;
  Bounds bounds() const override;
};

}  // namespace Engine::Physics
