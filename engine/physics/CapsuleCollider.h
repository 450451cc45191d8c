#pragma once
#include "engine/physics/Collider.h"

namespace Engine::Physics {

// `height` is the full length including both caps; `direction` is the axis: 0 = x, 1 = y, 2 = z.
class CapsuleCollider : public Collider {
  KESTRO_REFLECTED(CapsuleCollider)

 public:
  glm::vec3 center{0.0f};
  float radius = 0.5f;
  float height = 2.0f;
  int direction = 1;

  ShapeKind shapeKind() const override { return ShapeKind::Capsule; }
  ShapeKey Key(const glm::vec3& scale) const override;
  Bounds bounds() const override;
  // Scaled radius and length of the straight middle part (never negative).
  void ScaledSize(const glm::vec3& scale, float& scaledRadius, float& cylinderLength) const;
};

}  // namespace Engine::Physics
