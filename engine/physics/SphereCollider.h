#pragma once
#include "engine/physics/Collider.h"

namespace Engine::Physics {

// Under non-uniform scale the radius follows the largest scale component.
class SphereCollider : public Collider {
  KESTRO_REFLECTED(SphereCollider)

 public:
  glm::vec3 center{0.0f};
  float radius = 0.5f;

  ShapeKind shapeKind() const override { return ShapeKind::Sphere; }
  ShapeKey Key(const glm::vec3& scale) const override;
  Bounds bounds() const override;
};

}  // namespace Engine::Physics
