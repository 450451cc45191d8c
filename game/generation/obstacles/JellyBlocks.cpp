/*
 * Makes blocks that wobble when touched and throw a runner up or back, depending on where he
 * stands along z. OnEnable measures the collider for GetPushVector to use later. The dynamic kind
 * also sets itself sliding when touched on its +z side, and its mass grows with its distance from
 * where it was laid.
 */
#include "game/generation/obstacles/JellyBlocks.h"

#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tweener.h"
#include "engine/tween/TweenManager.h"

namespace Kestro::Application::Generation {

using Engine::Tweening::Ease;

KESTRO_TYPE(JellyBlock, "Kestro.Application.Generation.JellyBlock", Obstacle)
void JellyBlock::Reflect(Engine::TypeBuilder<JellyBlock>&) {}

void JellyBlock::OnEnable() {
  Obstacle::OnEnable();
  auto* collider = GetComponentInChildren<Engine::Physics::Collider>(true);
  if (!collider) return;
  const Engine::Physics::Bounds b = collider->bounds();
  // Leads from the transform to the middle of the top face: a centre 1 above it and a half height
  // of 1 give y = 2. GetPushVector uses only the z.
  bottomMidPointOffset = b.center - transform().position() + glm::vec3(0.0f, b.extents.y, 0.0f);
  halfLength = b.extents.z;
}

void JellyBlock::OnDispose() {
  // A wobble stopped halfway leaves the block stretched, so it is killed first and the scale then
  // put back.
  wobble.Kill();
  transform().SetLocalScale(glm::vec3(1.0f));
  Obstacle::OnDispose();
}

glm::vec3 JellyBlock::GetPushVector(const glm::vec3& subjectPos) {
  const float blockZ = transform().position().z + bottomMidPointOffset.z;
  // With the block's middle at z 10 and a half length of 2, a runner at 9 is 1 short of it and
  // goes up, while one at 7 is 3 short and is thrown back. Past the middle the distance is
  // negative, which also means up.
  if (halfLength >= blockZ - subjectPos.z) return {0.0f, 0.5f, 0.05f};
  return {0.0f, 0.0f, -0.7f};
}

void JellyBlock::Wobble() {
  // Keeps two sequences from scaling the same transform.
  wobble.Kill();
  Engine::Random& random = world().random();
  const glm::vec3 squash(random.Range(1.0f, 1.05f), random.Range(1.0f, 1.05f), random.Range(1.0f, 1.05f));
  auto& tweens = Tweens();
  auto& s = tweens.CreateSequence();
  s.Append(tweens.Scale(transform(), squash, 0.1f).SetEase(Ease::OutQuad))
      .Append(tweens.Scale(transform(), glm::vec3(1.0f), 1.5f).SetEase(Ease::OutElastic))
      .SetTarget(this);
  wobble = s.handle();
}

void JellyBlock::OnContactStarted(Engine::Physics::Collider& other, const Engine::Physics::Collision*) {
  Feedback(other);
  Wobble();
}

KESTRO_TYPE(DynamicJellyBlock, "Kestro.Application.Generation.DynamicJellyBlock", JellyBlock)
void DynamicJellyBlock::Reflect(Engine::TypeBuilder<DynamicJellyBlock>& t) {
  t.field("rigidbody", &DynamicJellyBlock::rigidbody)
      .field("defaultMass", &DynamicJellyBlock::defaultMass)
      .field("massIncrementFactor", &DynamicJellyBlock::massIncrementFactor);
}

void DynamicJellyBlock::Awake() {
  JellyBlock::Awake();
  if (!rigidbody) rigidbody = GetComponent<Engine::Physics::Rigidbody>();
}

void DynamicJellyBlock::FinishComposing() {
  JellyBlock::FinishComposing();
  // A reused block may still have the mass it gained by sliding.
  if (rigidbody) rigidbody->mass = defaultMass;
  // Generator has moved the block by now, so this is its final place in the world.
  startZPosition = transform().position().z;
}

void DynamicJellyBlock::OnContactStarted(Engine::Physics::Collider& other, const Engine::Physics::Collision* collision) {
  JellyBlock::OnContactStarted(other, collision);
  // Without a contact point the block still wobbles, but the side that was touched is unknown.
  if (!collision || collision->contacts.empty() || !rigidbody) return;
  auto* collider = GetComponentInChildren<Engine::Physics::Collider>(true);
  const glm::vec3 centre = collider ? collider->bounds().center : transform().position();
  const glm::vec3 to = collision->contacts.front().point - centre;
  // A zero vector has no direction and cannot be normalized.
  if (glm::length(to) <= 0.0f) return;
  // Passes directions within 60 degrees of +z: (0, 1, 1) gives 0.71 and passes, (0, 2, 1) gives
  // 0.45 and does not.
  if (glm::normalize(to).z > 0.5f) {
    rigidbody->SetVelocity({0.0f, 0.0f, slideSpeed});
    // Counted from the default mass, so repeated touches do not pile up: a default of 10, a factor
    // of 2 and 3 units moved give 16.
    rigidbody->mass = defaultMass + std::abs(transform().position().z - startZPosition) * massIncrementFactor;
  }
}

}  // namespace Kestro::Application::Generation

namespace Kestro::Application::Generation {
// Adds nothing to JellyBlock: it wobbles and pushes, without the slide.
KESTRO_TYPE(StaticJellyBlock, "Kestro.Application.Generation.StaticJellyBlock", JellyBlock)
void StaticJellyBlock::Reflect(Engine::TypeBuilder<StaticJellyBlock>&) {}
}  // namespace Kestro::Application::Generation
