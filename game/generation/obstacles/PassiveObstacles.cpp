/*
 * Obstacles left to the physics body are put back to rest when they are created or disposed, and
 * react to collisions on top of the common contact handling. They derive from ObstacleBase
 * directly, so they raise the collision events but have no blink, spark or push vector.
 */
#include "game/generation/obstacles/PassiveObstacles.h"

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"

namespace Kestro::Application::Generation {

KESTRO_TYPE(PassiveObstacle, "Kestro.Application.Generation.PassiveObstacle", ObstacleBase)
void PassiveObstacle::Reflect(Engine::TypeBuilder<PassiveObstacle>&) {}

void PassiveObstacle::OnCreate() {
  ObstacleBase::OnCreate();
  ResetVelocity();
}

KESTRO_TYPE(BowlingPin, "Kestro.Application.Generation.BowlingPin", PassiveObstacle)
void BowlingPin::Reflect(Engine::TypeBuilder<BowlingPin>&) {}

void BowlingPin::OnCreate() {
  PassiveObstacle::OnCreate();
  // A pin knocked over in an earlier use was left non-kinematic, so it has to be fixed in place
  // again.
  SetKinematic(true);
}

// The release sits in the collision callback itself, so trigger contacts and contacts handed over
// by a relay raise events without freeing the pin. Layers other than these three, such as that of
// the ground, leave it standing.
void BowlingPin::OnCollisionEnter(const Engine::Physics::Collision& collision) {
  PassiveObstacle::OnCollisionEnter(collision);
  if (!collision.collider) return;
  const int layer = collision.collider->object().layer();
  Engine::World& w = world();
  if (layer == w.NameToLayer("Character") || layer == w.NameToLayer("Interactable") || layer == w.NameToLayer("Stick"))
    SetKinematic(false);
}

KESTRO_TYPE(Box, "Kestro.Application.Generation.Box", PassiveObstacle)
void Box::Reflect(Engine::TypeBuilder<Box>&) {}

void Box::OnCollisionEnter(const Engine::Physics::Collision& collision) {
  PassiveObstacle::OnCollisionEnter(collision);
  if (!collision.collider || collision.collider->object().layer() != world().NameToLayer("Character")) return;
  // The centre lies one unit above the runner's position. A pole touching the box is still
  // reported by the base call but causes no burst.
  SetExplosionForce(collision.collider->transform().position() + glm::vec3(0, 1, 0), explosionRadius, explosionPower);
}

KESTRO_TYPE(ShaftPassive, "Kestro.Application.Generation.ShaftPassive", PassiveObstacle)
void ShaftPassive::Reflect(Engine::TypeBuilder<ShaftPassive>& t) { t.field("shaftBody", &ShaftPassive::shaftBody); }

// Only the y turn is cleared; the x and z angles are kept as they are.
void ShaftPassive::OnDispose() {
  if (shaftBody) {
    shaftBody->ResetVelocity();
    glm::vec3 euler = shaftBody->transform().localEulerAngles();
    euler.y = 0.0f;
    shaftBody->transform().SetLocalEulerAngles(euler);
  }
  PassiveObstacle::OnDispose();
}

}  // namespace Kestro::Application::Generation
