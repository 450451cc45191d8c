#pragma once
// What a solid contact reports to the components of each of the two objects. Every value is seen
// from the receiving side: `collider` and `rigidbody` are the other side's, normals point from
// the other collider towards the receiver, relativeVelocity is the receiver's velocity minus the
// other's as they met (dynamic bodies: before the step resolved the contact).
#include <vector>

#include <glm/glm.hpp>

#include "engine/physics/Fwd.h"

namespace Engine::Physics {

struct ContactPoint {
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f};
  float separation = 0.0f;  // negative while penetrating
};

struct Collision {
  Collider* collider = nullptr;    // the other collider
  Rigidbody* rigidbody = nullptr;  // its rigid body, or nullptr
  Collider* thisCollider = nullptr;
  std::vector<ContactPoint> contacts;  // empty on exit
  glm::vec3 relativeVelocity{0.0f};

  int contactCount() const { return static_cast<int>(contacts.size()); }
  const ContactPoint& GetContact(int i) const { return contacts.at(static_cast<std::size_t>(i)); }
};

}  // namespace Engine::Physics
