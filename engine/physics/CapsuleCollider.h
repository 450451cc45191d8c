#pragma once
#include "engine/physics/Collider.h"

namespace Engine::Physics {

// `height` is the full length including both caps; `direction` is the axis: 0 = x, 1 = y, 2 = z.
class CapsuleCollider : public Collider {
  KESTRO_REFLECTED(CapsuleCollider)

 public:
  const glm::vec3& center() const { return center_; }
  float radius() const { return radius_; }
  float height() const { return height_; }
  int direction() const { return direction_; }
  void SetCenter(const glm::vec3& value) { Set(center_, value); }
  void SetRadius(float value) { Set(radius_, value); }
  void SetHeight(float value) { Set(height_, value); }
  void SetDirection(int value) { Set(direction_, value); }

  ShapeKind shapeKind() const override { return ShapeKind::Capsule; }
  ShapeKey Key(const glm::vec3& scale) const override;
  Bounds bounds() const override;
  // Scaled radius and length of the straight middle part (never negative).
  void ScaledSize(const glm::vec3& scale, float& scaledRadius, float& cylinderLength) const;

 private:
  glm::vec3 center_{0.0f};
  float radius_ = 0.5f;
  float height_ = 2.0f;
  int direction_ = 1;
};

}  // namespace Engine::Physics
