/*
 * Spins while it waits, then on the runner's touch passes its transform from the endless spin
 * tween to a 0.3 s collect tween. OnTriggerEnter records the target and the start pose, Follow
 * places the coin between the two for each tween value, and the tween's end destroys it. OnCreate
 * and OnDispose both stop the tweens and clear the target, so a reused coin starts uncollected.
 */
#include "game/generation/collectables/Coin.h"

#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/tween/Tweener.h"
#include "engine/tween/TweenManager.h"
#include "game/core/Events.h"
#include "game/runners/Player.h"

namespace Kestro::Application::Generation {

using Engine::Tweening::Ease;
using Engine::Tweening::LoopType;

KESTRO_TYPE(Coin, "Kestro.Application.Generation.Coin", DynamicGenerationElement)
void Coin::Reflect(Engine::TypeBuilder<Coin>& t) { t.field("collider", &Coin::collider); }

void Coin::Awake() {
  DynamicGenerationElement::Awake();
  if (!collider) collider = GetComponentInChildren<Engine::Physics::Collider>(true);
}

void Coin::OnCreate() {
  DynamicGenerationElement::OnCreate();
  spin.Kill();
  collect.Kill();
  target = nullptr;
  if (collider) collider->SetEnabled(true);
  transform().SetLocalScale(glm::vec3(1.0f));
  spin = Tweens()
             .RotateLocalBy(transform(), {0.0f, 360.0f, 0.0f}, 3.0f)
             .SetEase(Ease::Linear)
             .SetLoops(-1, LoopType::Incremental)
             .SetTarget(this)
             .handle();
}

void Coin::OnDispose() {
  spin.Kill();
  collect.Kill();
  target = nullptr;
  DynamicGenerationElement::OnDispose();
}

// The target's position is read afresh on each tick, so the coin lands on a runner who keeps
// moving. At t = 0.5 it is halfway there, at scale 0.5 and one full turn past startAngle; at t = 1
// it has shrunk to nothing after two turns.
void Coin::Follow(float t) {
  if (!target) return;
  const glm::vec3 to = target->position() + glm::vec3(0.0f, 0.7f, 0.3f);
  transform().SetPosition(startPosition + (to - startPosition) * t);
  transform().SetLocalScale(glm::vec3(1.0f - t));
  glm::vec3 euler = transform().localEulerAngles();
  euler.y = startAngle + 720.0f * t;
  transform().SetLocalEulerAngles(euler);
}

void Coin::OnTriggerEnter(Engine::Physics::Collider& other) {
  if (target || !other.GetComponent<Entities::Player>()) return;
  target = &other.transform();
  if (collider) collider->SetEnabled(false);
  // Follow sets the y angle itself, so the spin must stop before the start angle is read.
  spin.Kill();
  startPosition = transform().position();
  startAngle = transform().localEulerAngles().y;
  collect = Tweens()
                .Float(0.0f, 1.0f, collectTime, [this](float t) { Follow(t); }, this)
                .SetEase(Ease::Linear)
                .OnComplete([this] { Destroy(); })
                .handle();
  Events::PlayerCoinCollected().Call();
}

}  // namespace Kestro::Application::Generation
