/*
 * A box given by its centre and full edge lengths in local space. Both setters go through Set, so
 * an equal value does nothing and a new one bumps the revision.
 */
#pragma once
#include "engine/physics/Collider.h"

namespace Engine::Physics {

class BoxCollider : public Collider {
  KESTRO_REFLECTED(BoxCollider)

 public:
  const glm::vec3& center() const { return center_; }
  const glm::vec3& size() const { return size_; }
  void SetCenter(const glm::vec3& value) { Set(center_, value); }
  void SetSize(const glm::vec3& value) { Set(size_, value); }

  ShapeKind shapeKind() const override { return ShapeKind::Box; }
  ShapeKey Key(const glm::vec3& scale) const override;
  Bounds bounds() const override;

 private:
  glm::vec3 center_{0.0f};
  glm::vec3 size_{1.0f};
};

}  // namespace Engine::Physics
