#pragma once
// Base of every collider. A collider lives in the physics world while it is enabled on an active
// object; its layer is its object's layer. A trigger takes part in contacts and queries but never
// pushes anything. A collider belongs to the nearest rigid body on its object or above it; without
// one it is static and follows its transform. Fields change through setters, which tell the
// physics world: it looks again only at colliders that changed.
#include <cstdint>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/physics/Bounds.h"
#include "engine/physics/Fwd.h"

namespace Engine::Physics {

enum class ShapeKind { Box, Sphere, Capsule, Mesh };

// The numbers that define a primitive's Bullet shape once scaled; a change rebuilds the shape.
struct ShapeKey {
  glm::vec3 center{0.0f};
  glm::vec3 dims{0.0f};
  int axis = 0;
  std::uint64_t revision = 0;
  bool operator==(const ShapeKey&) const = default;
};

class Collider : public Behaviour {
  KESTRO_REFLECTED(Collider)

 public:
  bool isTrigger() const { return isTrigger_; }
  void SetTrigger(bool value);

  virtual ShapeKind shapeKind() const = 0;
  // The shape at a given world scale, with the centre offset scaled too.
  virtual ShapeKey Key(const glm::vec3& scale) const = 0;
  // World-space box around the collider, from its transform.
  virtual Bounds bounds() const = 0;

  // The rigid body this collider moves with (own object or nearest ancestor), or nullptr.
  Rigidbody* attachedRigidbody() const;
  int layer() const;
  bool registered() const { return body_ != nullptr; }
  // Bumped by every field change.
  std::uint64_t revision() const { return revision_; }

 protected:
  // Every setter calls it after the change.
  void Changed();
  template <class T>
  void Set(T& field, const T& value) {
    if (field == value) return;
    field = value;
    Changed();
  }

  // Bounds of a local box given in the collider's own space.
  Bounds WorldBoundsOfLocalBox(const glm::vec3& center, const glm::vec3& halfSize) const;

 private:
  friend class detail::BulletWorld;
  bool isTrigger_ = false;
  std::uint64_t revision_ = 0;
  detail::Body* body_ = nullptr;
  Rigidbody* boundRigidbody_ = nullptr;
  detail::Body* parked_ = nullptr;  // its static body, kept out of the world while it is off
};

}  // namespace Engine::Physics
