/*
 * Describes a sphere by a centre and a radius, which the setters change through the inherited Set
 * rather than by assignment; the overrides give code that handles any Collider its kind, key and
 * bounds.
 */
#pragma once
#include "engine/physics/Collider.h"

namespace Engine::Physics {

// Under non-uniform scale the radius follows the largest scale component.
class SphereCollider : public Collider {
  KESTRO_REFLECTED(SphereCollider)

 public:
  const glm::vec3& center() const { return center_; }
  float radius() const { return radius_; }
  void SetCenter(const glm::vec3& value) { Set(center_, value); }
  void SetRadius(float value) { Set(radius_, value); }

  ShapeKind shapeKind() const override { return ShapeKind::Sphere; }
  ShapeKey Key(const glm::vec3& scale) const override;
  Bounds bounds() const override;

 private:
  glm::vec3 center_{0.0f};
  float radius_ = 0.5f;
};

}  // namespace Engine::Physics
