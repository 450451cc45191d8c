/*
 * Switches a pole segment between locked, planar and free motion through its body's constraints.
 * The isFreezed flag follows each switch, and Stick::LateUpdate reads it to ease the start's
 * angle. Contacts go up to the Stick found at creation, while the physics step pulls a segment
 * that strays back towards its neighbour.
 */
#include "game/runners/pole/StickPart.h"

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/TweenManager.h"
#include "framework/scene/TweensManager.h"
#include "game/runners/pole/Stick.h"

namespace Kestro::Application::Entities {

using Engine::Physics::RigidbodyConstraints;

KESTRO_TYPE(StickPart, "Kestro.Application.Entities.StickPart", RagDollPart)
void StickPart::Reflect(Engine::TypeBuilder<StickPart>& t) { t.field("relativePart", &StickPart::relativePart); }

void StickPart::OnCreated() {
  RagDollPart::OnCreated();
  // The search begins at the parent object; with none, parent stays null and the contact handlers
  // do nothing.
  if (Engine::Object* up = object().parent()) parent = up->GetComponentInParent<Stick>();
}

void StickPart::Freeze() {
  if (rigidbody) rigidbody->constraints = RigidbodyConstraints::FreezeAll;
  isFreezed = true;
}

void StickPart::Unfreeze() {
  if (rigidbody)
    rigidbody->constraints = RigidbodyConstraints::FreezePositionX | RigidbodyConstraints::FreezeRotationY |
                             RigidbodyConstraints::FreezeRotationZ;
  isFreezed = false;
}

void StickPart::UnfreezeAll(const glm::vec3& force) {
  EnableCollider();
  if (rigidbody) rigidbody->constraints = RigidbodyConstraints::None;
  isFreezed = false;
  // A tween left running on this transform would keep moving the part against the physics that now
  // drives it.
  Kestro::Managers::TweensManager::Library(world()).Kill(&transform());
  // A force for one physics step, given as the speed it adds: the locks just lifted take effect at
  // the next step, and a force now would still be held back by them.
  if (rigidbody && rigidbody->mass > 0.0f)
    rigidbody->SetVelocity(rigidbody->velocity() + force * (world().time().fixedDeltaTime / rigidbody->mass));
}

void StickPart::UnfreezeAll() { UnfreezeAll(glm::vec3(0.0f)); }

void StickPart::EnableCollider() {
  if (collider) collider->SetEnabled(true);
}

void StickPart::DisableCollider() {
  if (collider) collider->SetEnabled(false);
}

void StickPart::FixedUpdate() {
  if (!relativePart) return;
  const glm::vec3 here = transform().position();
  const glm::vec3 there = relativePart->transform().position();
  const glm::vec3 d = here - there;
  const float len = glm::length(d);
  // Only this part moves, along the line between the two: 4 apart gives a factor of 0.75, so it
  // ends 3 away. The test also keeps a zero len out of the division.
  if (len > resetRadius) transform().SetPosition(there + d * (resetRadius / len));
}

void StickPart::OnCollisionEnter(const Engine::Physics::Collision& collision) {
  if (parent) parent->OnStickInteration(collision.collider, &collision);
}

// A trigger brings no collision record, so the pole gets null in its place and hands that on to
// the runner.
void StickPart::OnTriggerEnter(Engine::Physics::Collider& other) {
  if (parent) parent->OnStickInteration(&other, nullptr);
}

}  // namespace Kestro::Application::Entities
