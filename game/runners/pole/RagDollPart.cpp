/*
 * Records a part's local pose once and puts the part back to it on reset with its motion cleared,
 * so the same body can be used again.
 */
#include "game/runners/pole/RagDollPart.h"

#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace Kestro::Application::Entities {

KESTRO_TYPE(RagDollPart, "Kestro.Application.Entities.RagDollPart", Kestro::Entities::Node)
void RagDollPart::Reflect(Engine::TypeBuilder<RagDollPart>&) {}

void RagDollPart::Awake() {
  Node::Awake();
  OnCreated();
}

void RagDollPart::OnCreated() {
  rigidbody = GetComponent<Engine::Physics::Rigidbody>();
  collider = GetComponent<Engine::Physics::Collider>();
  // A repeated call looks the components up again but keeps the first pose, so a part that has
  // since moved cannot overwrite it.
  if (!recorded_) {
    startPos = transform().localPosition();
    startRot = transform().localRotation();
    recorded_ = true;
  }
}

void RagDollPart::OnReset() {
  if (rigidbody) {
    rigidbody->SetVelocity(glm::vec3(0.0f));
    rigidbody->SetAngularVelocity(glm::vec3(0.0f));
    rigidbody->centerOfMass = glm::vec3(0.0f);
  }
  transform().SetLocalPosition(startPos);
  transform().SetLocalRotation(startRot);
}

}  // namespace Kestro::Application::Entities
