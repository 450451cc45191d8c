#pragma once
// A physical body that can be put back to the pose it had when it was made: the pole's parts and
// the scattered body of a runner are made of these.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/physics/Fwd.h"
#include "framework/scene/Node.h"

namespace Kestro::Application::Entities {

class RagDollPart : public Kestro::Entities::Node {
  KESTRO_REFLECTED(RagDollPart)

 public:
  void Awake() override;
  // Zero velocities, the local pose recorded when made, the centre of mass at the local origin.
  virtual void OnReset();
  Engine::Physics::Rigidbody* body() const { return rigidbody; }
  Engine::Physics::Collider* partCollider() const { return collider; }

 protected:
  // Finds the body and collider on its own object and records the local pose.
  virtual void OnCreated();

  Engine::Physics::Rigidbody* rigidbody = nullptr;
  Engine::Physics::Collider* collider = nullptr;

 private:
  glm::vec3 startPos{0.0f};
  glm::quat startRot{1, 0, 0, 0};
  bool recorded_ = false;
};

}  // namespace Kestro::Application::Entities
