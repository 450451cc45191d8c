/*
 * Waits with a turning parent and a turning, pulsing mesh, then moves its root transform to the
 * runner frame by frame in Update instead of by tween. OnCreate restores the pose that Awake saved
 * and decides whether the key is shown; Subscribe acts on that decision. A touch sets target and
 * moveToTarget, and Update flies the key until it is close enough, reports the arrival and
 * destroys it.
 */
#include "game/generation/collectables/Key.h"

#include <glm/glm.hpp>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tweener.h"
#include "engine/tween/TweenManager.h"
#include "game/core/Events.h"
#include "game/flow/TimeManager.h"
#include "game/rewards/KeysManager.h"
#include "game/runners/Player.h"

namespace Kestro::Application::Generation {

using Engine::Tweening::Ease;
using Engine::Tweening::LoopType;

KESTRO_TYPE(Key, "Kestro.Application.Generation.Key", DynamicGenerationElement)
void Key::Reflect(Engine::TypeBuilder<Key>& t) {
  t.field("positionCurve", &Key::positionCurve)
      .field("scaleCurve", &Key::scaleCurve)
      .field("keyParent", &Key::keyParent)
      .field("keyMesh", &Key::keyMesh)
      .field("collider", &Key::collider);
}

void Key::Awake() {
  DynamicGenerationElement::Awake();
  if (!collider) collider = GetComponentInChildren<Engine::Physics::Collider>(true);
  // Saved before the key's own tweens touch the parts. OnCreate puts these values back, because a
  // spin or pulse can be stopped halfway.
  if (keyMesh) {
    defaultKeyMeshRotation = keyMesh->transform().localEulerAngles();
    defaultKeyMeshScale = keyMesh->transform().localScale();
  }
  if (keyParent) {
    defaultKeyParentRotation = keyParent->transform().localEulerAngles();
    defaultKeyParentScale = keyParent->transform().localScale();
  }
}

void Key::KillTweens() {
  parentSpin.Kill();
  meshSpin.Kill();
  pulse.Kill();
}

void Key::OnCreate() {
  DynamicGenerationElement::OnCreate();
  KillTweens();
  if (keyMesh) {
    keyMesh->transform().SetLocalEulerAngles(defaultKeyMeshRotation);
    keyMesh->transform().SetLocalScale(defaultKeyMeshScale);
  }
  if (keyParent) {
    keyParent->transform().SetLocalEulerAngles(defaultKeyParentRotation);
    keyParent->transform().SetLocalScale(defaultKeyParentScale);
  }
  transform().SetLocalScale(glm::vec3(1.0f));
  if (collider) collider->SetEnabled(true);
  deltaTime = 0.0f;
  moveToTarget = false;
  target = nullptr;
  // Settled before the tweens are made, so a key that isn't shown leaves with none running.
  shown = Managers::KeysManager::IsKeyAvailable();
  if (!shown) return;  // goes back as soon as its pool has handed it out (Subscribe)
  auto& tweens = Tweens();
  if (keyParent)
    parentSpin = tweens.RotateLocalBy(keyParent->transform(), {0.0f, 360.0f, 0.0f}, 3.0f)
                     .SetEase(Ease::Linear).SetLoops(-1, LoopType::Incremental).SetTarget(this).handle();
  if (keyMesh) {
    meshSpin = tweens.RotateLocalBy(keyMesh->transform(), {0.0f, 0.0f, 360.0f}, 3.0f)
                   .SetEase(Ease::Linear).SetLoops(-1, LoopType::Incremental).SetTarget(this).handle();
    auto& s = tweens.CreateSequence();
    // Swells to 1.2 and returns to 1.0 in 1.5 s each, a 3 s cycle as long as one full turn.
    s.Append(tweens.Scale(keyMesh->transform(), 1.2f, 1.5f).SetEase(Ease::InQuad))
        .Append(tweens.Scale(keyMesh->transform(), 1.0f, 1.5f).SetEase(Ease::OutQuad))
        .SetLoops(-1)
        .SetTarget(this);
    pulse = s.handle();
  }
}

void Key::Subscribe() {
  DynamicGenerationElement::Subscribe();
  // Keys show only in key levels. The pool's bookkeeping of a hand-out ends with Subscribe, so
  // this is the first moment the key may go back.
  if (!shown) Destroy();
}

void Key::OnDispose() {
  KillTweens();
  moveToTarget = false;
  target = nullptr;
  DynamicGenerationElement::OnDispose();
}

void Key::OnTriggerEnter(Engine::Physics::Collider& other) {
  // moveToTarget also keeps a second touch from counting the key twice.
  if (moveToTarget || !other.GetComponent<Entities::Player>()) return;
  target = &other.transform();
  if (collider) collider->SetEnabled(false);
  startPosition = transform().position();
  moveToTarget = true;
  Events::PlayerKeyCollected().Call();
}

void Key::Update() {
  DynamicGenerationElement::Update();
  if (!moveToTarget || !target) return;
  deltaTime += world().time().deltaTime;
  const float m = Managers::TimeManager::GetTimeModification();
  const float t = deltaTime / flightTime;
  const glm::vec3 at = transform().position();
  const glm::vec3 to = target->position();
  // The fraction applies to the gap left from the current position, not to the whole flight. With
  // InQuad after 0.35 s, t is 0.5 and the curve gives 0.25, so at a time factor of 1 this frame
  // covers a quarter of the remaining distance.
  transform().SetPosition(at + (to - at) * (Engine::Tweening::Evaluate(positionCurve, t) * m));
  // The scale, by contrast, is worked out from 1 each time: a curve value of 0.25 gives 0.75. It
  // acts on the root, so the pulse of the mesh goes on undisturbed.
  transform().SetLocalScale(glm::vec3(1.0f + (0.0f - 1.0f) * Engine::Tweening::Evaluate(scaleCurve, t) * m));
  // Arrival is judged by distance, not by flightTime.
  if (glm::distance(transform().position(), to) < arrivalDistance) {
    moveToTarget = false;
    Events::KeyFlewToPlayer().Call();
    Destroy();
  }
}

}  // namespace Kestro::Application::Generation
