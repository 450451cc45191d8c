#pragma once
// Holds the rigid body on this object to another one. The anchors are points in each body's own
// space that the joint keeps together: rigidly (spring 0, a ball joint) or pulled together by a
// spring. With angularSpring above 0 the two bodies are also turned back towards the relative
// rotation they had when the joint was made. Joined bodies never collide with each other.
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/physics/Fwd.h"

namespace Engine::Physics {

class Joint : public Behaviour {
  KESTRO_REFLECTED(Joint)

 public:
  Rigidbody* connectedBody = nullptr;
  glm::vec3 anchor{0.0f};           // in this object's body space
  glm::vec3 connectedAnchor{0.0f};  // in the connected body's space
  float spring = 0.0f;              // stiffness of the linear spring; 0: rigid
  float angularSpring = 0.0f;       // stiffness towards the rest rotation; 0: free to turn
  float damper = 0.2f;              // damping ratio of both springs (0..1)

  // Whether the joint holds two live bodies in the physics world right now.
  bool IsConnected() const { return connected_; }

 private:
  friend class detail::BulletWorld;
  friend class detail::JointSet;
  bool connected_ = false;
};

}  // namespace Engine::Physics
